#include <cmath>

#include "acquisition/2ndFeedback.h"
#include "acquisition/3dModes.h"
#include "acquisition/AntiParachutingSettings.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/Comments.h"
#include "acquisition/DADoc.h"
#include "acquisition/FastAcqModeImageInfo.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoresponseSettings.h"
#include "acquisition/RearBNCData.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "data/ImageSTMAcquired.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "devices/PLL.h"
#include "dsp/Dsp.h"
#include "dsp/HardwareChoices.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "foundation/ProgramVersion.h"

namespace
{
constexpr const char* SECTION_GENERAL_INFO = CZoltImage::SECTION_GENERAL_INFO;
constexpr const char* SECTION_CONTROL = CZoltImage::SECTION_CONTROL;
constexpr const char* SECTION_HEAD_SETTINGS = CZoltImage::SECTION_HEAD_SETTINGS;
constexpr const char* SECTION_MISCELLANEOUS = CZoltImage::SECTION_MISCELLANEOUS;

// Calibrations are kept in nm/V and recorded in Angstrom per volt (0xC5 is the Angstrom sign).
constexpr const char* UNIT_ANGSTROM_PER_VOLT = "\xC5/V";
constexpr double ANGSTROMS_PER_NANOMETER = 10.0;
// The limits an image keeps when it has no samples to scan.
constexpr double EMPTY_IMAGE_MAXIMUM = -32767.0;
constexpr double EMPTY_IMAGE_MINIMUM = 32767.0;
constexpr const char* IMAGE_FORMAT_VERSION = "1.0 (April 2000)";
constexpr int CONVERSION_KEY_DIGITS = 2;
constexpr int LOCK_IN_UNITS = 2;
constexpr const char* LOCK_IN_SECTIONS[LOCK_IN_UNITS] = {"Dynamic settings", "Second Dynamic settings"};
constexpr int AUXILIARY_LOOPS = 3;
constexpr const char* AUXILIARY_LOOP_SECTIONS[AUXILIARY_LOOPS] = {"2nd Feedback", "3rd Feedback",
                                                                  "4th Feedback"};

CString ChannelName(const CChannel* pChannel)
{
    return pChannel ? pChannel->GetName() : CString();
}

// One section per lock-in unit that exists and is active.
void FillLockInSections(CImageHeader& header)
{
    for (int i = 0; i < LOCK_IN_UNITS; ++i)
    {
        const CCommonLockIn* pLockIn = GetLockIn(i);
        if (!pLockIn || !pLockIn->IsActive())
            continue;
        const char* pszSection = LOCK_IN_SECTIONS[i];
        header.SetMeasure(pszSection, "Amplitude", CMeasure(pLockIn->GetAmplitude(), "V"));
        header.SetMeasure(pszSection, "Phase", CMeasure(pLockIn->GetPhase(), "Deg"));
        // The board's own oscillator is stepped by a shift count, a separate board by a scale.
        if (pLockIn->IsComputedInDsp())
            header.SetString(pszSection, "Frq. Range and resolution",
                             CLockIn::FrequencyShiftRangeText(pLockIn->GetOutputAttenuationIndex()));
        else
            header.SetMeasure(pszSection, "Frq. Scan Sensitivity",
                              CMeasure(pLockIn->GetOutputAttenuation(), "KHz/V"));
        header.SetInt(pszSection, "Gain in", pLockIn->m_iGainIn);
        header.SetInt(pszSection, "Gain out X", pLockIn->m_iGainOutX);
        header.SetInt(pszSection, "Gain out Y", pLockIn->m_iGainOutY);
        header.SetMeasure(pszSection, "Resonance frequency", CMeasure(pLockIn->GetFrequency(), "Hz"));
        header.SetNumber(pszSection, "Quality factor (Q)", pLockIn->GetQ());
        header.SetNumber(pszSection, "Bandwidth", pLockIn->GetBandwidth());
        header.SetMeasure(pszSection, "Filter Out", CMeasure(pLockIn->GetFilterOut(), "Hz"));
    }
}

// While piezoresponse runs: its excitation, the first unit's time constant and the amplifier.
void FillPiezoresponseSection(CImageHeader& header)
{
    const CPiezoresponseSettings* pPFM = GetPiezoresponseSettings();
    if (!pPFM || !pPFM->IsActive())
        return;
    constexpr const char* SECTION = "PFM settings";
    header.SetMeasure(SECTION, "Bias AC Amplitude", CMeasure(pPFM->GetBiasACAmplitude() * 1000.0, "mV"));
    header.SetMeasure(SECTION, "Bias AC Frequency", CMeasure(pPFM->GetBiasACFrequency() / 1000.0, "KHz"));
    header.SetMeasure(SECTION, "Time constant", CMeasure(pPFM->GetTimeConstant(), "ms"));
    header.SetBool(SECTION, "Amplifier", pPFM->IsAmplifier());
}

// The non-contact channels of jumping mode are the sixteen numbered inputs taken in the air.
bool IsNonContactChannel(const CString& strPrimary)
{
    constexpr int NON_CONTACT_CHANNELS = 16;
    for (int n = 1; n <= NON_CONTACT_CHANNELS; ++n)
    {
        CString strName;
        strName.Format("Channel %d Air", n);
        if (strPrimary == strName)
            return true;
    }
    return false;
}

// While the scan jumps: how it jumps, and what the image's own channel was computed from.
void FillJumpingSection(const CImageSTMAcquired& image, CImageHeader& header)
{
    const CScanOptions* pOptions = GetScanOptions();
    const CJumpingSettings* pJumping = GetJumpingSettings();
    if (!pOptions || !pOptions->m_bJumpingMode || !pJumping)
        return;
    constexpr const char* SECTION = "Jumping settings";
    const int iOffset = pJumping->m_iOffsetCorrection;
    header.SetMeasure(SECTION, "Jump off", CMeasure(pJumping->m_lfJumpOff, "nm"));
    header.SetInt(SECTION, "Jump sample", pJumping->GetJumpSample());
    header.SetInt(SECTION, "Control cycles", pJumping->GetControlCycles());
    header.SetString(SECTION, "Offset correction",
                     iOffset == CJumpingSettings::OFFSET_FAST   ? "Fast"
                     : iOffset == CJumpingSettings::OFFSET_SLOW ? "Slow"
                                                                : "None");
    header.SetBool(SECTION, "Bias Always On", pJumping->m_bBiasAlwaysOn);
    header.SetMeasure(SECTION, "Adhesion region", CMeasure(pJumping->m_lfAdhesionRegion, "nm"));
    header.SetBool(SECTION, "Z constant speed", pJumping->m_bConstantSpeed);
    header.SetBool(SECTION, "Z stop moving if limit reached", pJumping->m_bStopAtLimit);
    header.SetMeasure(SECTION, "Z stop moving limit", pJumping->GetLimit());
    header.SetNumber(SECTION, "Z stop moving dragging factor", pJumping->m_lfDraggingFactor);
    const CString strPrimary = image.GetAcquisitionPrimaryChannel();
    if (image.IsTopography())
        header.SetString(SECTION, "Topo data from", pJumping->GetDataSource());
    if (IsNonContactChannel(strPrimary))
    {
        header.SetMeasure(SECTION, "Non contact distance", CMeasure(pJumping->m_lfNonContactDistance, "nm"));
        header.SetInt(SECTION, "Non contact delay", pJumping->GetNonContactDelay());
    }
    if (strPrimary == "Stiffness")
    {
        if (!pJumping->m_bStiffnessAuto)
        {
            header.SetInt(SECTION, "Number of points for stiffness", pJumping->m_iStiffnessPoints);
            header.SetInt(SECTION, "First points for stiffness", pJumping->m_iStiffnessFirstPoint);
        }
        header.SetNumber(SECTION, "Stiffness normalization factor", pJumping->m_lfStiffnessNormalization);
    }
}

void FillAuxiliaryLoopSections(CImageHeader& header)
{
    for (int i = 0; i < AUXILIARY_LOOPS; ++i)
    {
        const C2ndFeedback* pLoop = Get2ndFeedback(i);
        if (!pLoop || !pLoop->IsOn())
            continue;
        const char* pszSection = AUXILIARY_LOOP_SECTIONS[i];
        header.SetNumber(pszSection, "Proportional", pLoop->GetP());
        header.SetNumber(pszSection, "Integral", pLoop->GetI());
        header.SetNumber(pszSection, "Set Point", pLoop->GetSetPoint());
        header.SetString(pszSection, "Input channel", ChannelName(pLoop->GetInputChannel()));
        header.SetString(pszSection, "Output channel", ChannelName(pLoop->GetOutputChannel()));
    }
}

void FillPLLSection(CImageHeader& header)
{
    const CCommonLockIn* pLockIn = GetLockIn(0);
    const CPLL* pPLL = pLockIn ? pLockIn->GetPLL() : nullptr;
    if (!pPLL || !pPLL->IsActive())
        return;
    header.SetNumber("PLL Settings", "Proportional", pPLL->GetP());
    header.SetNumber("PLL Settings", "Integral", pPLL->GetI());
}

// Each rear output whose channel exists, as the rear BNC bar shows it, under the channel's name
// (with the output's label when the names differ).
void FillRearBNCSection(CImageHeader& header, const CChannelsManagerOutput& outputs)
{
    constexpr int FIRST_CHANNEL = 12;
    for (unsigned k = 0; k < CRearBNCData::OUTPUTS; ++k)
    {
        double lfValue = 0.0;
        if (!CRearBNCData::ReadBarValue(k, &lfValue))
            return;
        const int iChannel = FIRST_CHANNEL + static_cast<int>(k);
        const CChannel* pChannel = outputs.FindChannel(GetChannelName(iChannel), false);
        if (!pChannel)
            continue;
        CString strLabel;
        strLabel.Format("CH %d", iChannel);
        CString strKey = pChannel->GetName();
        if (strKey != strLabel)
            strKey.Format("%s (%s)", pChannel->GetName().GetString(), strLabel.GetString());
        CString strValue;
        strValue.Format("%5lf %s", lfValue, pChannel->GetUnitName().GetString());
        header.SetString(SECTION_MISCELLANEOUS, strKey, strValue);
    }
}

// With the feedback off the image records nothing of it; the Z value the program holds then is
// not kept by any object yet, so it is left out too.
void FillFeedbackSection(CImageSTMAcquired* pImage)
{
    const CFeedback* pFeedback = GetFeedback();
    if (!pFeedback || !pFeedback->IsOn())
        return;
    pImage->SetProportionalGain(pFeedback->m_lfP);
    pImage->SetIntegralGain(pFeedback->m_lfI);
    pImage->SetTiltX(pFeedback->m_fTiltX);
    pImage->SetTiltY(pFeedback->m_fTiltY);
    pImage->SetFeedbackInputChannel(pFeedback->GetChannelName());
}

// Only a switched-on correction is recorded, with the values of its type.
void FillAntiParachutingSection(CImageHeader& header)
{
    const CFeedback* pFeedback = GetFeedback();
    const CAntiParachutingSettings* pSettings =
        pFeedback ? pFeedback->m_pAntiParachutingSettings.get() : nullptr;
    if (!pSettings || !pSettings->m_bEnabled)
        return;
    constexpr const char* SECTION = "Feedback settings";
    header.SetBool(SECTION, "Antiparachuting Active", true);
    if (pSettings->m_bCubic)
    {
        header.SetNumber(SECTION, "Antiparachuting Cubic Gain 1", pSettings->m_lfCubicGain1);
        header.SetNumber(SECTION, "Antiparachuting Cubic Gain 2", pSettings->m_lfCubicGain2);
    }
    else
    {
        header.SetNumber(SECTION, "Antiparachuting Threshold Min", pSettings->m_lfThresholdMin);
        header.SetNumber(SECTION, "Antiparachuting Threshold Max", pSettings->m_lfThresholdMax);
        header.SetNumber(SECTION, "Antiparachuting G Below Min", pSettings->m_lfGainBelowMin);
        header.SetNumber(SECTION, "Antiparachuting G Above Max", pSettings->m_lfGainAboveMax);
    }
    header.SetString(SECTION, "Antiparachuting Type",
                     pSettings->m_bCubic ? CAntiParachutingSettings::TYPE_CUBIC
                                         : CAntiParachutingSettings::TYPE_LINEAR);
}

void FillPiezoCalibrations(CImageSTMAcquired* pImage)
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return;
    pImage->SetXCalibration(CMeasure(
        pPiezo->GetXCalibration(PIEZO_SIZE_PRESENT_SCAN) * ANGSTROMS_PER_NANOMETER, UNIT_ANGSTROM_PER_VOLT));
    pImage->SetYCalibration(CMeasure(
        pPiezo->GetYCalibration(PIEZO_SIZE_PRESENT_SCAN) * ANGSTROMS_PER_NANOMETER, UNIT_ANGSTROM_PER_VOLT));
    pImage->SetZCalibration(
        CMeasure(pPiezo->GetZCalibration() * ANGSTROMS_PER_NANOMETER, UNIT_ANGSTROM_PER_VOLT));
    CString strFormula;
    strFormula.Format("%g + %g(1/V)*XScan(V)", pPiezo->GetRawXCalibration(), pPiezo->m_lfXCalibrationSize);
    pImage->GetHeader()->SetString(SECTION_HEAD_SETTINGS, "X Calibration formula ({nm/V})", strFormula);
    strFormula.Format("%g + %g(1/V)*YScan(V)", pPiezo->GetRawYCalibration(), pPiezo->m_lfYCalibrationSize);
    pImage->GetHeader()->SetString(SECTION_HEAD_SETTINGS, "Y Calibration formula ({nm/V})", strFormula);
}

// "Up" for 1, "Down" otherwise: the fast frame's own direction, else the DSP thread's current one.
void FillYScanDirection(CImageSTMAcquired* pImage, const CFastAcqModeImageInfo* pImageInfo)
{
    int iDirection = 0;
    if (pImageInfo)
        iDirection = pImageInfo->GetYDirection();
    else if (const CThreadDSP* pThread = GetThreadDSP())
        iDirection = pThread->GetUpdateLineSentido() > 0 ? 1 : -1;
    else
        return;
    pImage->SetYScanDirection(iDirection == 1 ? 1 : -1);
}
} // namespace

void FillChannelConversionKeys(CImageHeader& header, const CChannel& channel)
{
    int iNumber = 0;
    const auto write = [&](double lfFactor, double lfOffset, const CString& strUnit)
    {
        const CString strNumber = Int64ToZeroPaddedString(iNumber++, CONVERSION_KEY_DIGITS);
        header.SetMeasure(SECTION_GENERAL_INFO, "Conversion Factor " + strNumber,
                          CMeasure(lfFactor, strUnit));
        header.SetMeasure(SECTION_GENERAL_INFO, "Conversion Offset " + strNumber,
                          CMeasure(lfOffset, strUnit));
    };
    write(channel.GetCurrentFactor(), channel.GetCurrentOffset(), channel.GetUnitName());
    for (int j = 0; j < channel.GetUnitCount(); ++j)
        if (j != channel.GetUnitIndex())
            write(channel.GetFactor(j), channel.GetOffset(j), channel.GetUnitName(j));
}

void CDADoc::FillAcquisitionHeader(CImageSTMAcquired* pImage, CChannel* pChannel,
                                   CFastAcqModeImageInfo* pImageInfo)
{
    if (!pImage || !pChannel)
        return;
    CImageHeader& header = *pImage->GetHeader();
    const CTopo* pTopo = GetTopo();
    const CMicro* pMicro = GetMicro();
    const CDsp* pDsp = GetDsp();
    const CScanOptions* pScanOptions = GetScanOptions();
    // The frame's unit and mode are recorded only while the acquisition face runs.
    const bool bFace = GetAcquisitionFace() != nullptr;
    CHeadSettings head;
    const bool bHead = CopyActiveHead(&head);

    if (const CScanningOffsets* pOffsets = GetScanningOffsets())
    {
        pImage->SetXOffset(CMeasure(pOffsets->GetXOffset(), "nm"));
        pImage->SetYOffset(CMeasure(pOffsets->GetYOffset(), "nm"));
        pImage->SetZOffset(CMeasure(pOffsets->GetZOffset(), "nm"));
    }
    header.SetMeasure(SECTION_MISCELLANEOUS, "DSP voltage range", CMeasure(CDsp::GetDACRangeVolts(), "V"));
    pImage->SetMaximum(EMPTY_IMAGE_MAXIMUM);
    pImage->SetMinimum(EMPTY_IMAGE_MINIMUM);
    if (pTopo)
    {
        pImage->SetZGain(pTopo->GetZGain(false));
        pImage->SetXYGain(pTopo->GetXYGain());
    }
    pImage->SetVersion(IMAGE_FORMAT_VERSION);
    pImage->SetChannelInverted(IsReverseChannel(pChannel));
    if (pMicro)
    {
        pImage->SetXAmplitude(pMicro->GetFastScanSize().GetNormalized());
        pImage->SetYAmplitude(pMicro->GetSlowScanSize().GetNormalized());
    }
    // A 3D-mode image names its two axes and where each sweep starts.
    if (const C3dModes* p3dModes = Get3dModes(); p3dModes && p3dModes->IsActive())
    {
        header.SetString(CZoltImage::SECTION_3D_MODES_SETTINGS, "Fast Scan Channel",
                         p3dModes->m_iFastChannelCode == C3dModes::CODE_Z ? CString("Z")
                                                                          : p3dModes->GetFastChannel());
        header.SetString(CZoltImage::SECTION_3D_MODES_SETTINGS, "Slow Scan Channel",
                         p3dModes->m_iSlowChannelCode == C3dModes::CODE_Z ? CString("Z")
                                                                          : p3dModes->GetSlowChannel());
        header.SetMeasure(SECTION_GENERAL_INFO, "X starting offset", p3dModes->GetFastScanStart());
        header.SetMeasure(SECTION_GENERAL_INFO, "Y starting offset", p3dModes->GetSlowScanStart());
    }
    // A retrace image carries the bias of the retrace pass, whose settings do not exist yet.
    if (pTopo && pImage->m_iLineKind != CImageSTMAcquired::LINE_KIND_RETRACE)
        header.SetMeasure(SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS, CMeasure(pTopo->m_lfBias, "mV"));
    if (pTopo)
        header.SetBool(SECTION_GENERAL_INFO, "Y scan", pTopo->m_bYScan);
    FillYScanDirection(pImage, pImageInfo);
    if (pTopo)
        pImage->SetAngle(pTopo->m_lfAngle);
    pImage->SetXScanDirection(pImage->m_bMirrorX ? 1 : -1);
    if (pMicro)
        pImage->SetXFrequency(pMicro->GetScanFrequency());
    if (m_pComments)
        pImage->SetComments(m_pComments->Consume());
    FillPiezoCalibrations(pImage);
    pImage->SetSignalGain(GetInputGain());
    // Only heads that feed back on a current have a preamplifier worth recording; the force
    // constant of the other heads belongs to the active lever, which does not exist yet.
    if (bHead && (head.IsSTM() || head.IsTuningFork()))
        pImage->SetPreampGain(CMeasure(head.GetPreamplifierGain(), "mV/nA"));
    FillLockInSections(header);
    FillPiezoresponseSection(header);
    FillJumpingSection(*pImage, header);
    FillFeedbackSection(pImage);
    FillAntiParachutingSection(header);
    if (int iSerialNumber = 0; GetControlUnitSerialNumber(&iSerialNumber) && iSerialNumber > 0)
        header.SetInt(SECTION_MISCELLANEOUS, "Tessarel serial number", iSerialNumber);
    FillAuxiliaryLoopSections(header);
    FillScannerHeaderSections(header);
    FillPLLSection(header);
    pImage->WriteEnvironmentInfo(-1);
    if (bHead)
    {
        header.SetString(SECTION_HEAD_SETTINGS, "Head Name", head.GetName(false));
        pImage->SetHeadType(head.GetType());
    }
    if (pDsp)
        pImage->SetSamplingFrequency(pDsp->GetSamplingFrequency());
    if (const CElectronics* pElectronics = bFace ? GetElectronics() : nullptr)
        header.SetBool(SECTION_MISCELLANEOUS, "Laser On", pElectronics->IsLaserOn());
    pImage->SetAcquisitionTime(CDateTime());

    pImage->UpdateLimits();
    header.SetNumber(SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM, pImage->GetMaximum());
    header.SetNumber(SECTION_MISCELLANEOUS, CZoltImage::KEY_MINIMUM, pImage->GetMinimum());
    FillChannelConversionKeys(header, *pChannel);
    pImage->SetZAmplitude(CMeasure(pChannel->DACToPhysical(pImage->GetMaximum()) -
                                       pChannel->DACToPhysical(pImage->GetMinimum()),
                                   pChannel->GetUnitName()));
    header.SetString(SECTION_MISCELLANEOUS, "Acquired with version", GetProgramVersion());
    if (bFace)
        header.SetString(SECTION_MISCELLANEOUS, "Acquisition mode",
                         IsWizardAcquisition() ? "Wizard" : "Advanced");
    if (m_pChannelsManagerOutput)
        FillRearBNCSection(header, *m_pChannelsManagerOutput);
    // No non-linear correction of the scan exists yet, so it is never active.
    header.SetBool("Non linear correction", "Active", false);
    if (pScanOptions)
    {
        header.SetNumber(SECTION_GENERAL_INFO, "Round percent", pScanOptions->m_lfRoundPercent);
        header.SetInt(SECTION_GENERAL_INFO, "X Delay", pScanOptions->m_iXDelay);
        header.SetInt(SECTION_GENERAL_INFO, "Y Delay", pScanOptions->m_iYDelay);
    }
}
