#include "acquisition/ChannelInput.h"

#include <cmath>

#include "acquisition/2ndFeedback.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelNames.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/OmicronGains.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanOptions.h"
#include "data/ImageSTMAcquired.h"
#include "devices/CommonLockIn.h"
#include "devices/Electronics.h"
#include "devices/PLL.h"
#include "dsp/Dsp.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "foundation/Units.h"

namespace
{
// Data indices of the input primaries (their place in the manager's list).
constexpr int TOPOGRAPHY = 0;
constexpr int TOPOGRAPHY_RETRACE = 48;
constexpr int FIRST_AIR = 24;
constexpr int FIRST_RETRACE = 49;
constexpr int PHYSICAL_INPUTS = 18;
constexpr int ADHESION = 43;
constexpr int FIRST_VIRTUAL = 72;
constexpr int LAST_VIRTUAL = 86;
constexpr int PLL_OUTPUT_CHANNEL_POSITION = 14;
constexpr int CHANNEL_1 = 1;
constexpr int CHANNEL_8 = 8;

bool IsAnyOf(int d, std::initializer_list<int> values)
{
    for (const int v : values)
        if (v == d)
            return true;
    return false;
}

// The conversion of a unit text into another, -1 when they do not convert.
double Conversion(const char* pszFrom, const CString& strTo)
{
    return ConvertUnitFactor(pszFrom, strTo);
}

double NonZeroGain(double lfGain, const CString& strChannel)
{
    if (lfGain != 0.0)
        return std::fabs(lfGain);
    LogMessage("[CChannelInput::GetDACScale] %s: an input gain of 0 counts as 1", strChannel.GetString());
    return 1.0;
}

bool IsPLLActive()
{
    const CCommonLockIn* pLockIn = GetLockIn(0);
    const CPLL* pPLL = pLockIn ? pLockIn->GetPLL() : nullptr;
    return pPLL && pPLL->IsActive();
}

bool IsLockInPresent(int iIndex)
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit && pUnit->IsLockInPresent(iIndex);
}

// The volts per DAC count of the output channel that auxiliary loop i drives.
double LoopOutputScale(int iLoop)
{
    const C2ndFeedback* pLoop = Get2ndFeedback(iLoop);
    const CChannel* pOutput = pLoop ? pLoop->GetOutputChannel() : nullptr;
    return pOutput ? pOutput->GetDACScale() : CDsp::GetVoltsPerDACUnit();
}

struct CurrentHead_t
{
    bool bSTM = false;
    double lfPreamplifierGain = 1.0;
    bool bInverted = false;
};

CurrentHead_t ReadCurrentHead()
{
    CurrentHead_t head;
    ReadActiveHead(
        [&head](const CHeadSettings& active)
        {
            head.bSTM = active.IsSTM();
            head.bInverted = active.m_bPreamplifierInverted;
            if (head.bSTM)
                head.lfPreamplifierGain = active.GetPreamplifierGain();
        });
    return head;
}

// The Z calibration (nm/V) of the scanner that does Z: the auxiliary one in modes 1 and 2.
double ZCalibration(const CPiezoSettings& piezo)
{
    return piezo.IsAuxZScannerInUse() ? piezo.GetAuxZScannerCalibration(true) : piezo.GetZCalibration();
}
// The converter's chosen gain as the nA one volt stands for; its tables are in nA/V or in V/A.
// 0 when the table has no unit of current.
double ConverterNanoampsPerVolt(const CIVVariableGainSettings& gain)
{
    if (const double lfGain = gain.GetGain("nA/V"); lfGain > 0.0)
        return lfGain;
    const double lfInverse = gain.GetGain("V/nA");
    return lfInverse > 0.0 ? 1.0 / lfInverse : 0.0;
}
} // namespace

void CChannelInput::CopyFrom(const CChannel& source)
{
    if (const auto* pInput = dynamic_cast<const CChannelInput*>(&source))
    {
        m_bEnable = pInput->m_bEnable.load();
        m_bReverse = pInput->m_bReverse.load();
    }
    CChannel::CopyFrom(source);
}

void CChannelInput::SetNameAndPrimaryAndEnable(const CString& strName, CChannelPrimary* pPrimary,
                                               bool bEnable)
{
    SetNameAndPrimary(strName, pPrimary);
    m_bEnable = bEnable;
}

CChannelInputPrimary* CChannelInput::GetInputPrimary() const
{
    return dynamic_cast<CChannelInputPrimary*>(GetPrimary());
}

int CChannelInput::GetPrimaryChannelNumber() const
{
    const CChannelInputPrimary* pPrimary = GetInputPrimary();
    return pPrimary ? pPrimary->m_iChannelNumber : -1;
}

CString CChannelInput::GetPrimaryGroup() const
{
    const CChannelInputPrimary* pPrimary = GetInputPrimary();
    return pPrimary ? pPrimary->m_strGroup : CString();
}

int CChannelInput::GetPhysicalInputIndex() const
{
    const int d = ForwardIndex();
    if (d >= 1 && d <= PHYSICAL_INPUTS)
        return d - 1;
    if (d >= FIRST_AIR && d < FIRST_AIR + PHYSICAL_INPUTS)
        return d - FIRST_AIR;
    if (d >= FIRST_RETRACE && d < FIRST_RETRACE + PHYSICAL_INPUTS)
        return d - FIRST_RETRACE;
    return -1;
}

double CChannelInput::InputGain(int iInput)
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit ? pUnit->GetInputGain(iInput) : 1.0;
}

double CChannelInput::GetDACScale() const
{
    const double v = CDsp::GetVoltsPerDACUnit();
    const int d = ForwardIndex();
    // The Omicron interface's current range divides the tunnel current.
    if (d == CHANNEL_1 && ReadCurrentHead().bSTM)
    {
        const COmicronGains* pGains = GetOmicronGains();
        return pGains ? v / NonZeroGain(pGains->GetIGain(), GetName()) : v;
    }
    if (d >= CHANNEL_1 && d <= CHANNEL_8)
        return v / NonZeroGain(InputGain(d - 1), GetName());
    if (d == ADHESION)
        return v / NonZeroGain(InputGain(0), GetName());
    if (IsAnyOf(d, {20, 44, 68}))
        return LoopOutputScale(0);
    if (IsAnyOf(d, {21, 45, 69}))
        return LoopOutputScale(1);
    if (IsAnyOf(d, {22, 46, 70}))
        return LoopOutputScale(2);
    if (IsAnyOf(d, {23, 47, 71}))
    {
        const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
        const CChannel* pOutput = pOutputs ? pOutputs->GetChannel(PLL_OUTPUT_CHANNEL_POSITION) : nullptr;
        return pOutput ? pOutput->GetDACScale() : v;
    }
    if (d >= FIRST_VIRTUAL && d <= LAST_VIRTUAL)
        return v / NonZeroGain(InputGain(GetDataIndex(false) - 1), GetName());
    if (d == TOPOGRAPHY || d == TOPOGRAPHY_RETRACE)
    {
        const CPiezoSettings* pPiezo = GetActivePiezoSettings();
        if (pPiezo && pPiezo->IsAuxZScannerInUse())
            return v * pPiezo->m_lfAuxZScannerAnalogGain;
        const CElectronics* pUnit = GetElectronics();
        return pUnit ? v * pUnit->GetZGainValue() : v;
    }
    for (int n = 2; n <= 9; ++n)
        if (d == n + 23 || d == n + 48)
            return v / NonZeroGain(InputGain(n - 1), GetName());
    return v;
}

double CChannelInput::GetFactor(int iUnit, bool bAfterGain) const
{
    if (bAfterGain)
    {
        const int iInput = GetPhysicalInputIndex();
        return GetFactor(iUnit, false) / (iInput >= 0 ? NonZeroGain(InputGain(iInput), GetName()) : 1.0);
    }
    const int d = ForwardIndex();
    const CString strUnit = GetUnitName(iUnit);
    if (d == TOPOGRAPHY || d == TOPOGRAPHY_RETRACE)
    {
        const double lfConversion = Conversion("nm", strUnit);
        const CPiezoSettings* pPiezo = GetActivePiezoSettings();
        if (lfConversion != -1.0 && pPiezo)
            return std::fabs(ZCalibration(*pPiezo)) * lfConversion;
    }
    if (const double lfConversion = Conversion("nA", strUnit); lfConversion != -1.0)
    {
        const CurrentHead_t head = ReadCurrentHead();
        if (head.bSTM && head.lfPreamplifierGain != 0.0)
            return 1000.0 / head.lfPreamplifierGain * lfConversion * (head.bInverted ? -1.0 : 1.0);
        if (!head.bSTM && IsVariableGainConverterChannel())
            if (const CIVVariableGainSettings* pGain = GetIVVariableGainSettings())
                if (const double lfNanoampsPerVolt = ConverterNanoampsPerVolt(*pGain);
                    lfNanoampsPerVolt > 0.0)
                    return lfNanoampsPerVolt * lfConversion;
    }
    if (const CCommonLockIn* pLockIn = GetLockIn(0); pLockIn && IsAnyOf(d, {12, 35, 60}))
        if (const double lfConversion = Conversion("KHz", strUnit); lfConversion != -1.0)
        {
            if (!IsPLLActive())
                return lfConversion;
            const double lfScale = IsLockInPresent(0) ? pLockIn->GetFrequencyShiftHzPerVolt() / 1000.0 : 0.0;
            return lfScale * lfConversion;
        }
    return GetStoredFactor(iUnit);
}

double CChannelInput::GetOffset(int iUnit) const
{
    const int d = ForwardIndex();
    if (const CCommonLockIn* pLockIn = GetLockIn(0); pLockIn && IsAnyOf(d, {12, 35, 60}))
        if (Conversion("KHz", GetUnitName(iUnit)) != -1.0)
        {
            if (!IsPLLActive() || IsDspC6678())
                return 0.0;
            return pLockIn->GetFrequency() * Conversion("Hz", GetUnitName(iUnit));
        }
    return GetStoredOffset(iUnit);
}

bool CChannelInput::IsAcquired() const
{
    if (!m_bEnable)
        return false;
    const CScanOptions* pOptions = GetScanOptions();
    const bool bRetrace = pOptions && pOptions->m_bRetraceMode;
    const bool bJumping = pOptions && pOptions->m_bJumpingMode;
    const int d = ForwardIndex();
    bool bAcquired = true;
    if (d == TOPOGRAPHY)
    {
        const CFeedback* pFeedback = GetFeedback();
        bAcquired = (pFeedback && pFeedback->m_iFeedback == 1) || bRetrace;
    }
    else if (IsAnyOf(d, {20, 44, 68}) || IsAnyOf(d, {21, 45, 69}) || IsAnyOf(d, {22, 46, 70}))
    {
        const int iLoop = IsAnyOf(d, {20, 44, 68}) ? 0 : IsAnyOf(d, {21, 45, 69}) ? 1 : 2;
        const CRetraceSettings* pRetrace = GetRetraceSettings();
        const C2ndFeedback* pLoop = Get2ndFeedback(iLoop);
        bAcquired =
            pRetrace && pLoop && (pLoop->IsOn() || (pRetrace->m_tbAuxiliaryFeedback[iLoop] && bRetrace));
    }
    else if (d == 23 || d == 71)
        bAcquired = IsPLLActive();
    else if (IsAnyOf(d, {73, 78, 83}))
        bAcquired = IsLockInPresent(0);
    else if (IsAnyOf(d, {74, 75, 76, 79, 80, 81, 84, 85, 86}))
        bAcquired = IsLockInPresent(1);
    const CString strGroup = GetPrimaryGroup();
    if (strGroup == PRIMARY_GROUP_JUMPING_PLUS)
        bAcquired = bAcquired && bJumping;
    else if (strGroup == PRIMARY_GROUP_RETRACE)
        bAcquired = bAcquired && bRetrace;
    return bAcquired;
}

bool CChannelInput::IsVariableGainConverterChannel() const
{
    const CIVVariableGainSettings* pSettings = GetIVVariableGainSettings();
    if (!pSettings || !GetLockIn(0))
        return false;
    bool bInUse = false;
    ReadActiveHead([&bInUse](const CHeadSettings& head)
                   { bInUse = head.m_strPreamplifier != PREAMPLIFIER_FIXED; });
    if (!bInUse)
        return false;
    int k = pSettings->m_iPhysicalInput;
    if (k < 1 || k > PHYSICAL_INPUTS)
        k = 1;
    const CString strPrimary = GetPrimaryChannelName();
    return GetPrimaryNumber() == k || strPrimary == GetAirChannelName(k) ||
           strPrimary == GetRetraceChannelName(k);
}

void CChannelInput::UpdateAcquiredImages(bool bAllocate)
{
    CDADoc* pDoc = GetDADoc();
    if (!pDoc)
        return;
    const CChannelsManagerInput* pManager = pDoc->GetChannelsManagerInput();
    const CImageSTMAcquired* pReference =
        pManager ? pDoc->GetAcquiredImage(true, pManager->GetReferenceDataIndex()) : nullptr;
    const int iRows = bAllocate && m_bEnable && pReference ? pReference->GetRows() : 0;
    CMutexHold hold(*pDoc, DADOC_MUTEX_LINE_COPY, "CChannelInput::UpdateAcquiredImages");
    if (!hold.IsHeld())
        return;
    for (const bool bForward : {true, false})
        CDADoc::ResizeAcquiredImageSquare(pDoc->GetAcquiredImage(bForward, GetMainDataIndex()), iRows);
}
