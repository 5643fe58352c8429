#include <cmath>
#include <new>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/JumpingSettings.h"
#include "devices/Electronics.h"
#include "dsp/DspAccessors.h"
#include "foundation/Logger.h"

namespace
{
// What the default channel of a primary depends on at the moment it is built.
struct DefaultFacts_t
{
    bool bSTM = false;
    bool bAFMOrMFM = false;
    bool bLockIn0 = false;
    bool bLockIn1 = false;
    bool bC6678 = false;
};

DefaultFacts_t ReadDefaultFacts()
{
    DefaultFacts_t facts;
    ReadActiveHead(
        [&facts](const CHeadSettings& head)
        {
            facts.bSTM = head.GetType() == HEAD_TYPE_STM;
            facts.bAFMOrMFM = head.GetType() == HEAD_TYPE_AFM || head.GetType() == HEAD_TYPE_MFM;
        });
    if (const CElectronics* pUnit = GetElectronics())
    {
        facts.bLockIn0 = pUnit->IsLockInPresent(0);
        facts.bLockIn1 = pUnit->IsLockInPresent(1);
    }
    facts.bC6678 = IsDspC6678();
    return facts;
}

// A default channel: its name, its units (unit 0 first, each factor 1 unless given), whether it
// is acquired and the physical input whose variable-gain converter units go before its last unit
// (0 none).
struct DefaultChannel_t
{
    CString strName;
    const char* tpszUnits[3] = {};
    double tlfFactors[3] = {1.0, 1.0, 1.0};
    bool bEnable = true;
    int iConverterInput = 0;
};

CString NumberedName(int n)
{
    CString strName;
    strName.Format("CH %d", n);
    return strName;
}

// The named channels of the physical inputs; the others are named by their number.
struct InputRow_t
{
    int n;
    // Which lock-in board names the input (-1 none) and whether the input is acquired only with it.
    int iLockIn;
    const char* pszSTM;
    const char* pszOther;
};
constexpr InputRow_t INPUT_ROWS[] = {
    {1, -1, "Current", "Normal force"},
    {2, -1, nullptr, "Lateral force"},
    {3, -1, nullptr, "Sum"},
    {13, 1, "X (2nd Dynamic)", "Amplitude (2nd Dynamic)"},
    {14, 1, "Y (2nd Dynamic)", "Phase (2nd Dynamic)"},
    {15, 0, "X", "Amplitude"},
    {16, 0, "Y", "Phase"},
    {17, 0, "Ampl. (module)", "Ampl. (module)"},
    {18, 1, "Ampl. 2nd (module)", "Ampl. 2nd (module)"},
};
constexpr int FREQUENCY_INPUT = 12;

bool HasLockIn(const DefaultFacts_t& facts, int iLockIn)
{
    return iLockIn == 0 ? facts.bLockIn0 : facts.bLockIn1;
}

DefaultChannel_t PhysicalInput(int n, const DefaultFacts_t& facts)
{
    DefaultChannel_t channel;
    channel.strName = NumberedName(n);
    channel.tpszUnits[0] = "V";
    channel.iConverterInput = n;
    if (n == FREQUENCY_INPUT && facts.bLockIn0)
    {
        channel.strName = facts.bC6678 ? "Frequency shift" : "Excitation frequency";
        channel.tpszUnits[0] = "Hz";
        channel.tpszUnits[1] = "V";
    }
    for (const InputRow_t& row : INPUT_ROWS)
    {
        if (row.n != n)
            continue;
        const bool bNamed = row.iLockIn < 0 || HasLockIn(facts, row.iLockIn);
        const char* pszName = facts.bSTM ? row.pszSTM : row.pszOther;
        if (bNamed && pszName)
            channel.strName = pszName;
        channel.bEnable = bNamed;
    }
    if (n == 1 && facts.bSTM)
    {
        channel.tpszUnits[0] = "nA";
        channel.tpszUnits[1] = "V";
    }
    return channel;
}

// The number of a name "Channel n" with the suffix, 0 for any other name.
int InputNumber(const CString& strName, const char* pszSuffix)
{
    for (int n = 1; n <= INPUT_PHYSICAL_CHANNELS; ++n)
        if (strName == GetForwardChannelName(n) + pszSuffix)
            return n;
    return 0;
}

// The streams that carry their primary's name in volts, with each of their suffixes.
constexpr const char* PLAIN_STANDARD[] = {"Digital", "2nd Feedback Out", "3rd Feedback Out",
                                          "4th Feedback Out", "Digital PLL"};
constexpr const char* PLAIN_AIR[] = {
    "Stiffness",      "Adhesion", "2nd Feedback Out Air", "3rd Feedback Out Air", "4th Feedback Out Air",
    "Digital PLL Air"};
constexpr const char* PLAIN_RETRACE[] = {"Digital Retrace", "2nd Feedback Out Retrace",
                                         "3rd Feedback Out Retrace", "4th Feedback Out Retrace",
                                         "Digital PLL Retrace"};

template <std::size_t N> bool IsOneOf(const CString& strName, const char* const (&tpszNames)[N])
{
    for (const char* pszName : tpszNames)
        if (strName == pszName)
            return true;
    return false;
}

// The virtual streams, in the order their rows are tried, and what lists them.
struct VirtualRow_t
{
    const char* pszName;
    int iNeed;
};
constexpr int NEED_AFM_OR_MFM = 0;
constexpr int NEED_LOCK_IN_0 = 1;
constexpr int NEED_LOCK_IN_1 = 2;
constexpr VirtualRow_t VIRTUAL_ROWS[] = {{"Decoupled Lateral Force", NEED_AFM_OR_MFM},
                                         {"Phase Shift", NEED_LOCK_IN_0},
                                         {"Phase Shift (2)", NEED_LOCK_IN_1},
                                         {"X Calibrated", NEED_LOCK_IN_1},
                                         {"Y Calibrated", NEED_LOCK_IN_1}};
// Degrees per volt of the phase streams.
constexpr double PHASE_DEGREES_PER_VOLT = 20.0;

bool FindVirtual(const CString& strName, const DefaultFacts_t& facts, DefaultChannel_t* pChannel)
{
    for (const VirtualRow_t& row : VIRTUAL_ROWS)
    {
        const CString strBase = row.pszName;
        const bool bAir = strName == strBase + " Air";
        if (strName != strBase && strName != strBase + " Retrace" && !(bAir && !facts.bSTM))
            continue;
        const bool bNeed = row.iNeed == NEED_AFM_OR_MFM  ? facts.bAFMOrMFM
                           : row.iNeed == NEED_LOCK_IN_0 ? facts.bLockIn0
                                                         : facts.bLockIn1;
        if (!bNeed)
            return false;
        pChannel->strName = strName;
        if (row.iNeed == NEED_AFM_OR_MFM)
            pChannel->tpszUnits[0] = "V";
        else
        {
            pChannel->tpszUnits[0] = "Deg";
            pChannel->tlfFactors[0] = PHASE_DEGREES_PER_VOLT;
        }
        return true;
    }
    return false;
}
// Volts per DAC count times the counts of a full-scale step, over nm: the stiffness units' base.
constexpr double STIFFNESS_COUNTS = 3276.8;

// The stiffness stream in mV/nm and V/nm by the jumping settings' normalization factor, then in
// volts; a factor that gives no finite value leaves the volts only.
void StiffnessUnits(DefaultChannel_t* pChannel)
{
    const CJumpingSettings* pJumping = GetJumpingSettings();
    const double lfNormalization = pJumping ? pJumping->m_lfStiffnessNormalization.load() : 0.0;
    const double lfVoltsPerNm = STIFFNESS_COUNTS / (lfNormalization * 1e6);
    if (!pJumping || !std::isfinite(lfVoltsPerNm))
    {
        if (pJumping)
            LogMessage("[CChannelsManagerInput::CreateDefaultChannel] Stiffness normalization %g gives no "
                       "stiffness unit",
                       lfNormalization);
        return;
    }
    pChannel->tpszUnits[0] = "mV/nm";
    pChannel->tlfFactors[0] = lfVoltsPerNm * 1000.0;
    pChannel->tpszUnits[1] = "V/nm";
    pChannel->tlfFactors[1] = lfVoltsPerNm;
    pChannel->tpszUnits[2] = "V";
}
} // namespace

void CChannelsManagerInput::AddVariableGainConverterUnits(CChannel* pChannel) const
{
    const CIVVariableGainSettings* pConverter = GetIVVariableGainSettings();
    if (!pChannel || !pConverter)
        return;
    CString strKind;
    bool bSTM = false;
    ReadActiveHead(
        [&strKind, &bSTM](const CHeadSettings& head)
        {
            strKind = head.GetPreamplifier();
            bSTM = head.IsSTM();
        });
    if (strKind == PREAMPLIFIER_IV_CONVERTER || strKind == PREAMPLIFIER_TUNA)
        pChannel->SetUnit("nA", -pConverter->GetGain("nA/V"), 0.0, -1);
    else if (strKind == PREAMPLIFIER_DLPCA200 && !bSTM)
        pChannel->SetUnit("nA", pConverter->GetGain("V/nA"), 0.0, -1);
    else if (strKind == PREAMPLIFIER_DLPCA200 || strKind == PREAMPLIFIER_TOLVEX)
    {
        // These rescale the channel's first unit; a channel without one keeps its units aligned.
        if (pChannel->GetUnitCount() == 0)
        {
            LogMessage("[CChannelsManagerInput::AddVariableGainConverterUnits] %s has no unit to rescale",
                       pChannel->GetName().GetString());
            return;
        }
        pChannel->SetFactor(pConverter->GetGain(strKind == PREAMPLIFIER_TOLVEX ? "nA/V" : "V/nA"), 0);
    }
}

CChannel* CChannelsManagerInput::CreateDefaultChannel(const CString& strPrimaryName,
                                                      bool /*bMagneticFieldName*/, bool bCreateAndAdd)
{
    RemoveChannelsOfPrimary(strPrimaryName);
    CChannelPrimary* pPrimary = GetPrimaryChannel(strPrimaryName);
    if (!pPrimary)
        return nullptr;
    pPrimary->m_bDefaultChannels = true;
    const DefaultFacts_t facts = ReadDefaultFacts();
    // The Air and Retrace versions of an input take the name of the channel at its number's place;
    // a list that does not reach that place builds nothing.
    bool bBeyondList = false;
    const auto derived = [this, &bBeyondList](int n, const char* pszSuffix)
    {
        if (n >= GetChannelCount())
        {
            bBeyondList = true;
            return CString();
        }
        return GetChannel(n)->GetName() + pszSuffix;
    };
    DefaultChannel_t channel;
    channel.tpszUnits[0] = "V";
    if (strPrimaryName == "Topography")
    {
        channel.strName = strPrimaryName;
        channel.tpszUnits[0] = "nm";
        channel.tpszUnits[1] = "pm";
        channel.tpszUnits[2] = "V";
    }
    else if (const int n = InputNumber(strPrimaryName, ""); n > 0)
        channel = PhysicalInput(n, facts);
    else if (IsOneOf(strPrimaryName, PLAIN_STANDARD) || IsOneOf(strPrimaryName, PLAIN_RETRACE) ||
             (!facts.bSTM && IsOneOf(strPrimaryName, PLAIN_AIR)))
        channel.strName = strPrimaryName;
    else if (const int iAir = facts.bSTM ? 0 : InputNumber(strPrimaryName, " Air"); iAir > 0)
    {
        channel.strName = derived(iAir, " Air");
        channel.iConverterInput = iAir;
        if (iAir == FREQUENCY_INPUT && facts.bLockIn0)
        {
            channel.tpszUnits[0] = "Hz";
            channel.tpszUnits[1] = "V";
        }
    }
    else if (strPrimaryName == "Topography Retrace")
    {
        channel.strName = strPrimaryName;
        channel.tpszUnits[1] = "nm";
    }
    else if (const int iRetrace = InputNumber(strPrimaryName, " Retrace"); iRetrace > 0)
    {
        channel.strName = derived(iRetrace, " Retrace");
        channel.iConverterInput = iRetrace;
        if (iRetrace == FREQUENCY_INPUT && facts.bLockIn0)
        {
            channel.tpszUnits[0] = "Hz";
            channel.tpszUnits[1] = "V";
        }
    }
    else if (!FindVirtual(strPrimaryName, facts, &channel))
        return nullptr;
    if (strPrimaryName == "Stiffness")
        StiffnessUnits(&channel);
    if (bBeyondList)
    {
        LogMessage(
            "[CChannelsManagerInput::CreateDefaultChannel] %s: the channel list is too short to name it",
            strPrimaryName.GetString());
        return nullptr;
    }

    std::unique_ptr<CChannel> pMade;
    CChannelInput* pChannel = nullptr;
    if (bCreateAndAdd)
    {
        pMade.reset(new (std::nothrow) CChannelInput);
        pChannel = static_cast<CChannelInput*>(pMade.get());
    }
    else
        pChannel = dynamic_cast<CChannelInput*>(GetChannelByName(strPrimaryName, true));
    if (!pChannel)
        return nullptr;
    pChannel->RemoveAllUnits();
    int iUnits = 0;
    while (iUnits < 3 && channel.tpszUnits[iUnits])
        ++iUnits;
    const CIVVariableGainSettings* pConverter = GetIVVariableGainSettings();
    const bool bConverter = channel.iConverterInput > 0 && pConverter &&
                            CIVVariableGainSettings::HasVariableGainIVConverter() &&
                            pConverter->m_iPhysicalInput == channel.iConverterInput;
    for (int i = 0; i < iUnits; ++i)
    {
        if (bConverter && i == iUnits - 1)
            AddVariableGainConverterUnits(pChannel);
        pChannel->SetUnit(channel.tpszUnits[i], channel.tlfFactors[i], 0.0, -1);
    }
    pChannel->SetUnitIndex(0);
    pChannel->SetReverse(false);
    pChannel->SetNameAndPrimaryAndEnable(channel.strName, pPrimary, channel.bEnable);
    if (pMade)
        AddChannel(std::move(pMade));
    return pChannel;
}
