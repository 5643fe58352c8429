#include <new>

#include "acquisition/ChannelOutput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/MFMSettings.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "foundation/Logger.h"

namespace
{
// What the default output channels depend on at the moment they are built.
struct OutputFacts_t
{
    bool bMFM = false;
    bool bElectrochemistryInterface = false;
    bool bMotorApproach = false;
    bool bNCAFMInterface = false;
    bool bLaserPower = false;
    bool bLockIn0 = false;
    bool bLockIn1 = false;
    double lfBiasGain = 1.0;
};

OutputFacts_t ReadOutputFacts()
{
    OutputFacts_t facts;
    if (const CElectronics* pUnit = GetElectronics())
    {
        facts.bLockIn0 = pUnit->IsLockInPresent(0);
        facts.bLockIn1 = pUnit->IsLockInPresent(1);
    }
    const bool bLockIn0 = facts.bLockIn0;
    ReadActiveHead(
        [&facts, bLockIn0](const CHeadSettings& head)
        {
            const CString strApproach = head.GetApproach();
            facts.bMFM = head.IsMFM();
            facts.bElectrochemistryInterface =
                head.IsMolecularImagingApproach() && head.m_bElectrochemistryMode;
            facts.bMotorApproach = strApproach == "Burleigh" || strApproach == "DC Motor";
            facts.bNCAFMInterface = strApproach == "NC-AFM Interface";
            facts.bLaserPower = strApproach == "Omicron NC-AFM" && bLockIn0 && head.m_bLaserPowerControl;
            facts.lfBiasGain = head.GetBiasGain();
        });
    return facts;
}

// One unit before the closing "V".
struct OutputUnit_t
{
    const char* pszName = nullptr;
    double lfFactor = 1.0;
    double lfOffset = 0.0;
};

struct DefaultOutput_t
{
    CString strName;
    OutputUnit_t unit;
    double lfVoltsFactor = 1.0;
};

// The outputs whose default does not depend on the hardware: name (null: the fallback name), the
// unit before "V" in nm (or none) and the factor of "V".
struct FixedOutput_t
{
    int i;
    const char* pszName;
    bool bNanometres;
    double lfVoltsFactor;
};
constexpr FixedOutput_t FIXED_OUTPUTS[] = {
    {1, "X scan", true, 1.0},   {2, "Y scan", true, 1.0},   {3, "Z", true, 1.0},
    {5, "Y offset", true, 1.0}, {6, "X offset", true, 1.0}, {7, "Z offset", true, 1.0},
    {8, nullptr, false, 1.0},   {13, nullptr, false, -1.0}, {14, nullptr, false, -1.0},
    {15, nullptr, false, 1.0},
};

// Micrometres per second of the coarse motor for one output volt, and the speed at 0 V.
constexpr double MOTOR_SPEED_PER_VOLT = 8.9583;
constexpr double MOTOR_SPEED_OFFSET = -5.1389;
constexpr double LASER_PERCENT_PER_VOLT = -10.0;

// The output the coil of an MFM head is wired to: the output bearing the MFM settings' name.
int MfmOutputNumber(const CChannelsManagerOutput& manager, const OutputFacts_t& facts)
{
    constexpr int DEFAULT_MFM_OUTPUT = 12;
    const CMFMSettings* pMfm = GetMFMSettings();
    if (!facts.bMFM || !pMfm)
        return DEFAULT_MFM_OUTPUT;
    const CChannel* pNamed = manager.GetChannelByName(pMfm->GetOutputChannelName(), true);
    return pNamed ? pNamed->GetDataIndex(false) + 1 : DEFAULT_MFM_OUTPUT;
}

DefaultOutput_t OutputDefault(int i, const OutputFacts_t& facts, int iMfmOutput, bool bMagneticFieldName)
{
    DefaultOutput_t output;
    if (i == iMfmOutput && facts.bMFM && bMagneticFieldName)
        output.strName = "Magnetic Field";
    else
        output.strName.Format("CH %d", i);
    for (const FixedOutput_t& row : FIXED_OUTPUTS)
        if (row.i == i)
        {
            if (row.pszName)
                output.strName = row.pszName;
            if (row.bNanometres)
                output.unit.pszName = "nm";
            output.lfVoltsFactor = row.lfVoltsFactor;
            return output;
        }
    switch (i)
    {
    case 4:
        output.strName = facts.bElectrochemistryInterface ? "Sample Voltage" : "Bias";
        output.unit = {"mV", facts.lfBiasGain * 1000.0, 0.0};
        output.lfVoltsFactor = facts.lfBiasGain;
        break;
    case 9:
        if (facts.bMotorApproach)
        {
            output.strName = "Motor Approach";
            output.unit = {"\xB5m/s", MOTOR_SPEED_PER_VOLT, MOTOR_SPEED_OFFSET};
        }
        else if (facts.bElectrochemistryInterface)
        {
            output.strName = "Tip Voltage";
            output.unit = {"mV", 1000.0, 0.0};
        }
        break;
    case 10:
        if (facts.bLaserPower)
        {
            output.strName = "Laser power";
            output.unit = {"%", LASER_PERCENT_PER_VOLT, 0.0};
            output.lfVoltsFactor = -1.0;
        }
        break;
    case 11:
        if (facts.bLockIn1)
            output.strName = "Amplitude (2nd)";
        break;
    case 12:
        if (facts.bNCAFMInterface)
            output.strName = "Fiber voltage";
        output.lfVoltsFactor = -1.0;
        break;
    case 16:
        if (facts.bLockIn0)
            output.strName = "Amplitude";
        break;
    default:
        break;
    }
    return output;
}
} // namespace

CChannel* CChannelsManagerOutput::CreateDefaultChannel(const CString& strPrimaryName, bool bMagneticFieldName,
                                                       bool bCreateAndAdd)
{
    CChannelPrimary* pPrimary = GetPrimaryChannel(strPrimaryName);
    if (!pPrimary)
        return nullptr;
    pPrimary->m_bDefaultChannels = true;
    int iOutput = 0;
    for (int i = 1; i <= GetPhysicalChannelCount() && iOutput == 0; ++i)
    {
        CString strName;
        strName.Format("Channel %d", i);
        if (strName == strPrimaryName)
            iOutput = i;
    }
    if (iOutput == 0)
        return nullptr;
    const OutputFacts_t facts = ReadOutputFacts();
    const DefaultOutput_t output =
        OutputDefault(iOutput, facts, MfmOutputNumber(*this, facts), bMagneticFieldName);

    std::unique_ptr<CChannel> pMade;
    CChannel* pChannel = nullptr;
    if (bCreateAndAdd)
    {
        pMade = NewChannel();
        pChannel = pMade.get();
    }
    else
        pChannel = GetChannelByName(strPrimaryName, false);
    if (!pChannel)
    {
        LogMessage("[CChannelsManagerOutput::CreateDefaultChannel] No channel of %s to rebuild",
                   strPrimaryName.GetString());
        return nullptr;
    }
    pChannel->RemoveAllUnits();
    if (output.unit.pszName)
        pChannel->SetUnit(output.unit.pszName, output.unit.lfFactor, output.unit.lfOffset, -1);
    pChannel->SetUnit("V", output.lfVoltsFactor, 0.0, -1);
    pChannel->SetUnitIndex(0);
    pChannel->SetNameAndPrimary(output.strName, pPrimary);
    if (pMade)
        AddChannel(std::move(pMade));
    AdjustMfmChannel(pChannel);
    return pChannel;
}

void CChannelsManagerOutput::AdjustMfmChannel(CChannel* pChannel) const
{
    const CMFMSettings* pMfm = GetMFMSettings();
    if (!pChannel || !pMfm || pMfm->m_iChannelPrimaryIndex.load() != pChannel->GetDataIndex(false) + 1)
        return;
    bool bMFM = false;
    ReadActiveHead([&bMFM](const CHeadSettings& head) { bMFM = head.IsMFM(); });
    if (!bMFM)
        return;
    const bool bInPlane = pMfm->m_bInPlaneField.load();
    const bool bCustom =
        bInPlane ? pMfm->m_bInPlaneCustomCalibration.load() : pMfm->m_bOutOfPlaneCustomCalibration.load();
    if (!bCustom)
        return;
    const int iUnit = pChannel->GetUnitIndex();
    pChannel->SetUnitName("mT", iUnit);
    pChannel->SetFactor(bInPlane ? pMfm->m_lfInPlaneFactor.load() : pMfm->m_lfOutOfPlaneFactor.load(), iUnit);
    pChannel->SetName(pMfm->GetOutputChannelName());
}
