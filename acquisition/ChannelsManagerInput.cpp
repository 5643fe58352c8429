#include "acquisition/ChannelsManagerInput.h"

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"

namespace
{
enum eSlotCondition
{
    SLOT_AFM_OR_MFM,
    SLOT_LOCK_IN_0,
    SLOT_LOCK_IN_1
};
// The slots of group 3: what makes each acquired, and whether an STM head never acquires it.
struct Group3Slot_t
{
    int iSlot;
    eSlotCondition eCondition;
    bool bNeverSTM;
};
constexpr Group3Slot_t GROUP_3_SLOTS[] = {
    {72, SLOT_AFM_OR_MFM, false}, {82, SLOT_AFM_OR_MFM, false}, {77, SLOT_AFM_OR_MFM, true},
    {73, SLOT_LOCK_IN_0, false},  {83, SLOT_LOCK_IN_0, false},  {78, SLOT_LOCK_IN_0, true},
    {74, SLOT_LOCK_IN_1, false},  {75, SLOT_LOCK_IN_1, false},  {76, SLOT_LOCK_IN_1, false},
    {84, SLOT_LOCK_IN_1, false},  {85, SLOT_LOCK_IN_1, false},  {86, SLOT_LOCK_IN_1, false},
    {79, SLOT_LOCK_IN_1, true},   {80, SLOT_LOCK_IN_1, true},   {81, SLOT_LOCK_IN_1, true}};

bool IsLockInPresent(int iIndex)
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit && pUnit->IsLockInPresent(iIndex);
}

CString ActiveHeadType()
{
    CString strType;
    ReadActiveHead([&strType](const CHeadSettings& head) { strType = head.GetType(); });
    return strType;
}

// Whether the head type or the lock-in boards make a stream of that condition acquired.
bool ConditionHolds(eSlotCondition eCondition, const CString& strType)
{
    switch (eCondition)
    {
    case SLOT_AFM_OR_MFM:
        return strType == HEAD_TYPE_AFM || strType == HEAD_TYPE_MFM;
    case SLOT_LOCK_IN_0:
        return IsLockInPresent(0);
    case SLOT_LOCK_IN_1:
        return IsLockInPresent(1);
    }
    return false;
}

bool IsGroup3SlotAcquired(int iSlot, const CString& strType)
{
    for (const Group3Slot_t& slot : GROUP_3_SLOTS)
        if (slot.iSlot == iSlot)
            return !(slot.bNeverSTM && strType == HEAD_TYPE_STM) && ConditionHolds(slot.eCondition, strType);
    return false;
}

// The standard streams after the 18 inputs, and their Air and Retrace versions.
constexpr const char* FEEDBACK_OUTS[] = {"2nd Feedback Out", "3rd Feedback Out", "4th Feedback Out"};
constexpr const char* VIRTUAL_NAMES[] = {"Decoupled Lateral Force", "Phase Shift", "Phase Shift (2)",
                                         "X Calibrated", "Y Calibrated"};
// What makes a virtual stream listed: an AFM or MFM head, or lock-in board 0 or 1.
constexpr eSlotCondition VIRTUAL_CONDITIONS[] = {SLOT_AFM_OR_MFM, SLOT_LOCK_IN_0, SLOT_LOCK_IN_1,
                                                 SLOT_LOCK_IN_1, SLOT_LOCK_IN_1};

bool IsVirtualListed(int i, const CString& strType)
{
    return ConditionHolds(VIRTUAL_CONDITIONS[i], strType);
}

// The names of one group in table order: topography (not for Air), the 18 inputs, the Jumping+
// pair (Air only), "Digital" (not Air), the feedback outs and the digital PLL, each with the suffix.
void AppendGroupNames(CStringsArray& arrNames, const char* pszSuffix, bool bAir)
{
    if (!bAir)
        arrNames.Add(CString("Topography") + pszSuffix);
    for (int n = 1; n <= INPUT_PHYSICAL_CHANNELS; ++n)
        arrNames.Add(GetForwardChannelName(n) + pszSuffix);
    if (bAir)
    {
        arrNames.Add("Stiffness");
        arrNames.Add("Adhesion");
    }
    else
        arrNames.Add(CString("Digital") + pszSuffix);
    for (const char* pszName : FEEDBACK_OUTS)
        arrNames.Add(CString(pszName) + pszSuffix);
    arrNames.Add(CString("Digital PLL") + pszSuffix);
}

constexpr char FEEDBACK_SECTION[] = "Feedback";
constexpr char DEFAULT_FEEDBACK_KEY[] = "Default feedback channel";
constexpr int DEFAULT_FEEDBACK_INPUT = 1;
constexpr int DEFAULT_DYNAMIC_INPUT = 15;
constexpr int DEFAULT_DYNAMIC_INPUT_C6678 = 17;
constexpr int DEFAULT_DYNAMIC_INPUT_NO_LOCK_IN = 3;
constexpr int LAST_CHANNEL_NUMBER = 23;
constexpr const char* WIZARD_CHANNELS[] = {"Topography", "Channel 1", "Channel 2", "Channel 3", "Channel 17"};
} // namespace

const char* CChannelsManagerInput::DynamicFeedbackKey()
{
    return IsDspC6678() ? "Default feedback channel for dynamic mode (Harvinex)"
                        : "Default feedback channel for dynamic mode";
}

CStringsArray CChannelsManagerInput::GetPrimaryChannelNames() const
{
    const CString strType = ActiveHeadType();
    const bool bSTM = strType == HEAD_TYPE_STM;
    CStringsArray arrNames;
    AppendGroupNames(arrNames, "", false);
    if (!bSTM)
        AppendGroupNames(arrNames, " Air", true);
    AppendGroupNames(arrNames, " Retrace", false);
    for (const char* pszSuffix : {"", " Air", " Retrace"})
    {
        if (bSTM && CString(pszSuffix) == " Air")
            continue;
        for (int i = 0; i < static_cast<int>(std::size(VIRTUAL_NAMES)); ++i)
            if (IsVirtualListed(i, strType))
                arrNames.Add(CString(VIRTUAL_NAMES[i]) + pszSuffix);
    }
    return arrNames;
}

void CChannelsManagerInput::CreatePrimaryChannels()
{
    // The table order: each primary's data index is its position.
    const auto add =
        [this](const CString& strName, const char* pszGroup, int iPhysical, bool bVirtual, int iNumber)
    {
        const int d = GetPrimaryChannelCount();
        AddPrimary(
            std::make_unique<CChannelInputPrimary>(strName, pszGroup, d, d, iPhysical, bVirtual, iNumber));
    };
    add("Topography", PRIMARY_GROUP_STANDARD, -1, false, 0);
    for (int n = 1; n <= INPUT_PHYSICAL_CHANNELS; ++n)
        add(GetForwardChannelName(n), PRIMARY_GROUP_STANDARD, n, false, n);
    add("Digital", PRIMARY_GROUP_STANDARD, -1, false, 19);
    for (int i = 0; i < 3; ++i)
        add(FEEDBACK_OUTS[i], PRIMARY_GROUP_STANDARD, -1, false, 20 + i);
    add("Digital PLL", PRIMARY_GROUP_STANDARD, -1, false, LAST_CHANNEL_NUMBER);
    for (int n = 1; n <= INPUT_PHYSICAL_CHANNELS; ++n)
        add(GetAirChannelName(n), PRIMARY_GROUP_JUMPING_PLUS, -1, false, -1);
    add("Stiffness", PRIMARY_GROUP_JUMPING_PLUS, -1, false, -1);
    add("Adhesion", PRIMARY_GROUP_JUMPING_PLUS, -1, false, -1);
    for (const char* pszName : FEEDBACK_OUTS)
        add(CString(pszName) + " Air", PRIMARY_GROUP_JUMPING_PLUS, -1, false, -1);
    add("Digital PLL Air", PRIMARY_GROUP_JUMPING_PLUS, -1, false, -1);
    add("Topography Retrace", PRIMARY_GROUP_RETRACE, -1, false, -1);
    for (int n = 1; n <= INPUT_PHYSICAL_CHANNELS; ++n)
        add(GetRetraceChannelName(n), PRIMARY_GROUP_RETRACE, -1, false, -1);
    add("Digital Retrace", PRIMARY_GROUP_RETRACE, -1, false, -1);
    for (const char* pszName : FEEDBACK_OUTS)
        add(CString(pszName) + " Retrace", PRIMARY_GROUP_RETRACE, -1, false, -1);
    add("Digital PLL Retrace", PRIMARY_GROUP_RETRACE, -1, false, -1);
    for (const auto& [pszSuffix, pszGroup] :
         {std::pair{"", PRIMARY_GROUP_STANDARD}, std::pair{" Air", PRIMARY_GROUP_JUMPING_PLUS},
          std::pair{" Retrace", PRIMARY_GROUP_RETRACE}})
        for (const char* pszName : VIRTUAL_NAMES)
            add(CString(pszName) + pszSuffix, pszGroup, -1, true, -1);
}

void CChannelsManagerInput::Initialize()
{
    CChannelsManager::Initialize();
    for (std::atomic<short>& sValue : m_arrLastValues)
        sValue = 0;
    CIniFile* pIni = GetIniFile();
    const auto read = [this, pIni](const char* pszKey, int iFallback)
    {
        const int n = pIni ? static_cast<int>(pIni->GetNumber(FEEDBACK_SECTION, pszKey)) : 0;
        return n >= 1 && n <= GetPhysicalChannelCount() ? n : iFallback;
    };
    const int iDynamicFallback = !GetLockIn(0)  ? DEFAULT_DYNAMIC_INPUT_NO_LOCK_IN
                                 : IsDspC6678() ? DEFAULT_DYNAMIC_INPUT_C6678
                                                : DEFAULT_DYNAMIC_INPUT;
    m_pDefaultFeedbackChannel =
        dynamic_cast<CChannelInput*>(GetChannelByNumber(read(DEFAULT_FEEDBACK_KEY, DEFAULT_FEEDBACK_INPUT)));
    if (!m_pDefaultFeedbackChannel)
        SetDefaultFeedbackChannel(nullptr);
    m_pDefaultDynamicFeedbackChannel =
        dynamic_cast<CChannelInput*>(GetChannelByNumber(read(DynamicFeedbackKey(), iDynamicFallback)));
    if (!m_pDefaultDynamicFeedbackChannel)
        SetDefaultDynamicFeedbackChannel(nullptr);
}

void CChannelsManagerInput::SaveAndRelease()
{
    if (CIniFile* pIni = GetIniFile())
    {
        if (m_pDefaultFeedbackChannel)
            pIni->SetInt(FEEDBACK_SECTION, DEFAULT_FEEDBACK_KEY,
                         m_pDefaultFeedbackChannel->GetPrimaryNumber());
        if (m_pDefaultDynamicFeedbackChannel)
            pIni->SetInt(FEEDBACK_SECTION, DynamicFeedbackKey(),
                         m_pDefaultDynamicFeedbackChannel->GetPrimaryNumber());
    }
    m_pDefaultFeedbackChannel = nullptr;
    m_pDefaultDynamicFeedbackChannel = nullptr;
    CChannelsManager::SaveAndRelease();
}

void CChannelsManagerInput::NotifyChannelsChanged(bool bAll)
{
    if (CChannelsViewerManager* pViewers = GetChannelsViewerManager())
        pViewers->ReassignChannels();
    CChannelsManager::NotifyChannelsChanged(bAll);
}

void CChannelsManagerInput::ReadExtraKeys(CChannel* pChannel, const CString& strLine) const
{
    auto* pInput = dynamic_cast<CChannelInput*>(pChannel);
    if (!pInput)
        return;
    const bool bTrue = strLine.Find("true") >= 0;
    if (strLine.Find("Enable") >= 0)
        pInput->SetEnabled(bTrue);
    else if (strLine.Find("Reverse") >= 0)
        pInput->SetReverse(bTrue);
}

CString CChannelsManagerInput::WriteExtraKeys(const CChannel* pChannel) const
{
    const auto* pInput = dynamic_cast<const CChannelInput*>(pChannel);
    if (!pInput)
        return CString();
    CString strLines;
    strLines.Format("    Enable: %s\r\n    Reverse: %s\r\n", pInput->IsEnabled() ? "true" : "false",
                    pInput->IsReverse() ? "true" : "false");
    return strLines;
}

CString CChannelsManagerInput::GetDefaultFileName() const
{
    return IsActiveHeadSTM() ? "stm.cma" : "afm.cma";
}

std::unique_ptr<CChannel> CChannelsManagerInput::NewChannel() const
{
    return std::unique_ptr<CChannel>(new (std::nothrow) CChannelInput);
}

int CChannelsManagerInput::SelectDefaultChannel()
{
    for (int i = 0; i < GetChannelCount(); ++i)
        if (const CChannelInput* pChannel = GetInputChannel(i); pChannel && pChannel->IsEnabled())
        {
            m_iReferenceDataIndex = pChannel->GetDataIndex(false);
            return 0;
        }
    return -1;
}

CChannelInput* CChannelsManagerInput::GetInputChannel(int iIndex) const
{
    return dynamic_cast<CChannelInput*>(GetChannel(iIndex));
}

CChannelInput* CChannelsManagerInput::GetChannelByPrimaryNumber(int iNumber) const
{
    if (iNumber < 0 || iNumber > LAST_CHANNEL_NUMBER)
        return nullptr;
    for (int i = 0; i < GetChannelCount(); ++i)
        if (CChannelInput* pChannel = GetInputChannel(i);
            pChannel && pChannel->GetPrimaryChannelNumber() == iNumber)
            return pChannel;
    return nullptr;
}

bool CChannelsManagerInput::IsPrimaryAcquired(const CString& strPrimaryName) const
{
    for (int i = 0; i < GetChannelCount(); ++i)
        if (const CChannelInput* pChannel = GetInputChannel(i);
            pChannel && pChannel->GetPrimaryChannelName() == strPrimaryName && pChannel->IsAcquired())
            return true;
    return false;
}

CChannelInput* CChannelsManagerInput::GetNextAcquiredChannel(int n)
{
    const int iCount = GetPhysicalChannelCount();
    if (n < 1 || n > iCount)
        n = 1;
    for (int i = 0; i < iCount; ++i)
    {
        const int iNumber = (n - 1 + i) % iCount + 1;
        if (auto* pChannel = dynamic_cast<CChannelInput*>(GetChannelByNumber(iNumber));
            pChannel && pChannel->IsAcquired())
            return pChannel;
    }
    auto* pChannel = dynamic_cast<CChannelInput*>(GetChannelByNumber(n));
    if (pChannel)
        pChannel->SetEnabled(true);
    return pChannel;
}

CChannelInput* CChannelsManagerInput::GetAcquiredChannelFrom(int k, bool bSkipTopography)
{
    if (k < 0 || k > LAST_CHANNEL_NUMBER)
        k = bSkipTopography ? 1 : 0;
    int iNumber = k;
    for (int i = 0; i <= LAST_CHANNEL_NUMBER; ++i)
    {
        if (iNumber != 0 || !bSkipTopography)
            if (CChannelInput* pChannel = GetChannelByPrimaryNumber(iNumber);
                pChannel && pChannel->IsAcquired())
                return pChannel;
        iNumber = iNumber >= LAST_CHANNEL_NUMBER ? 1 : iNumber + 1;
        if (iNumber == k)
            break;
    }
    CChannelInput* pChannel = GetChannelByPrimaryNumber(k);
    if (pChannel)
        pChannel->SetEnabled(true);
    return pChannel;
}

short CChannelsManagerInput::GetLastValue(int n) const
{
    return n >= 1 && n <= INPUT_PHYSICAL_CHANNELS ? m_arrLastValues[n - 1].load() : short{0};
}

void CChannelsManagerInput::SetLastValue(int n, short sValue)
{
    if (n >= 1 && n <= INPUT_PHYSICAL_CHANNELS)
        m_arrLastValues[n - 1] = sValue;
}

void CChannelsManagerInput::ReadAllValues()
{
    CMicro* pMicro = GetMicro();
    if (!pMicro)
        return;
    float tfValues[INPUT_PHYSICAL_CHANNELS] = {};
    if (pMicro->ReadAllChannelsFloat(tfValues, INPUT_PHYSICAL_CHANNELS, TRUE, 0.001, 0) > 0)
        for (int n = 1; n <= INPUT_PHYSICAL_CHANNELS; ++n)
            SetLastValue(n, static_cast<short>(CChannel::VoltsToDAC(tfValues[n - 1], 1.0,
                                                                    "CChannelsManagerInput::ReadAllValues")));
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetActionAndWait(DO_NOTHING, -1);
}

void CChannelsManagerInput::SetDefaultFeedbackChannel(CChannelInput* pChannel)
{
    m_pDefaultFeedbackChannel =
        pChannel ? pChannel : dynamic_cast<CChannelInput*>(GetChannelByNumber(DEFAULT_FEEDBACK_INPUT));
}

void CChannelsManagerInput::SetDefaultDynamicFeedbackChannel(CChannelInput* pChannel)
{
    m_pDefaultDynamicFeedbackChannel =
        pChannel ? pChannel : dynamic_cast<CChannelInput*>(GetChannelByNumber(DEFAULT_DYNAMIC_INPUT));
}

void CChannelsManagerInput::EnableWizardChannels()
{
    for (const char* pszName : WIZARD_CHANNELS)
        if (auto* pChannel = dynamic_cast<CChannelInput*>(GetChannelByName(pszName, false)))
            pChannel->SetEnabled(true);
    NotifyChannelsChanged(true);
}

int CChannelsManagerInput::GetDataIndex(int iSlot, int iPrevious, int iGroup, bool bStrict)
{
    if (bStrict && iPrevious >= iSlot)
        return -1;
    const CString strType = ActiveHeadType();
    bool bAcquired = false;
    switch (iGroup)
    {
    case 0:
    case 2:
        bAcquired = true;
        break;
    case 1:
        bAcquired = strType != HEAD_TYPE_STM;
        break;
    case 3:
        bAcquired = IsGroup3SlotAcquired(iSlot, strType);
        break;
    default:
        break;
    }
    return bAcquired ? iSlot : -1;
}

int CChannelsManagerInput::GetBlockColumnDataIndex(int iColumn, bool bRetrace) const
{
    if (iColumn < 0 || iColumn >= static_cast<int>(m_arrBlockColumns.size()))
        return -1;
    const BlockColumn_t& column = m_arrBlockColumns[static_cast<std::size_t>(iColumn)];
    return bRetrace ? column.iRetraceDataIndex : column.iDataIndex;
}

void SendPhysicalChannelCount(int n)
{
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    if (!pMicro || !pDPRam)
        return;
    const BOOL bStopped = pMicro->StopThread(TRUE, TRUE, TRUE);
    pMicro->DoDSPAction(DO_PAUSE_DSP);
    pDPRam->SetDPRamParameter(n, 1, TRUE);
    pMicro->DoDSPAction(DO_SET_NUM_PHYSICAL_CHANNELS);
    if (bStopped)
        pMicro->RestartThread();
}
