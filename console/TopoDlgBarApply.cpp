#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogOpticalFiberEtching.h"
#include "console/DialogPlaneScan.h"
#include "console/DialogTipSafeSettings.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "devices/Electronics.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardDAData.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/Threads.h"
#include "platform/win/Time.h"
#include "remote/DialogNanoManipulator.h"

namespace
{
// Pi over 180 as the scan's angle conversions take it.
constexpr double DEGREES_TO_RADIANS = 0.017453293005625408;
// The slowest line frequency at which Update waits for the line to end without asking.
constexpr double LOW_FREQUENCY_HZ = 0.1;
// The DAC range of the Z output.
constexpr double Z_DAC_LIMIT = 32767.0;
// More nested withdrawals than any caller opens.
constexpr int MAX_WITHDRAWAL_LEVELS = 64;

double MountingAngle()
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    return pPiezo ? pPiezo->GetAngle() : 0.0;
}

bool IsAcquisitionStopped()
{
    const CMicro* pMicro = GetMicro();
    return pMicro && pMicro->m_bAcquisitionStopped;
}

// Waits, bounded, until the DSP thread acknowledges the action, giving it again each try.
bool WaitForAck(CThreadDSP* pThread, int iAction, DWORD dwBoundMs)
{
    const ULONGLONG ulStart = GetTickCount64();
    while (pThread->GetAck() != iAction)
    {
        if (GetTickCount64() - ulStart > dwBoundMs)
        {
            LogMessage("[CTopoDlgBar::ApplyAll] The DSP thread did not take action %d within %lu ms", iAction,
                       static_cast<unsigned long>(dwBoundMs));
            return false;
        }
        pThread->SetAction(iAction);
        Sleep(1);
    }
    return true;
}
} // namespace

bool CTopoDlgBar::CheckRange(const CString& strName, double lfValue)
{
    const double lfAngle = (GetEdit(EDIT_ANGLE)->GetValue() + MountingAngle()) * DEGREES_TO_RADIANS;
    if (CTopo::IsChangeAllowed(strName, lfValue, GetEdit(EDIT_SIZE)->GetValue(),
                               GetEdit(EDIT_XY_GAIN)->GetValue(), GetEdit(EDIT_X_OFFSET)->GetValue(),
                               GetEdit(EDIT_Y_OFFSET)->GetValue(), lfAngle))
        return true;
    m_strLastError = strName + " not allowed";
    return false;
}

double CTopoDlgBar::GetTypedSize() const
{
    return GetEdit(EDIT_SIZE)->GetValue();
}

bool CTopoDlgBar::CheckBiasValue(const CString& strName, double lfValue)
{
    bool bOutOfRange = false;
    if (CheckBias(strName, lfValue, &bOutOfRange) == 1)
        return true;
    if (bOutOfRange)
        m_strLastError = "Bias out of range.";
    return false;
}

bool CTopoDlgBar::CheckSetPointValue(const CString& strName, double lfValue)
{
    bool bOutOfRange = false;
    if (CTopo::CheckSetPoint(strName, lfValue, GetEdit(EDIT_SET_POINT)->GetValue(),
                             GetEdit(EDIT_SIGNAL_GAIN)->GetValue(), "Set Point", "Signal Gain",
                             m_strSetPointUnit, &bOutOfRange, false) == 1)
        return true;
    if (bOutOfRange)
        m_strLastError = strName == "Signal Gain" ? "Signal Gain Too High." : "Set Point Too Big.";
    return false;
}

bool CTopoDlgBar::ApplyParameter(const CString& strName, double lfValue, bool bWriteEdit)
{
    CNumericColorEdit* pEdit = GetEditByName(strName);
    if (!pEdit)
        return true;
    const int iPoints = static_cast<int>(GetEdit(EDIT_POINTS)->GetValue());
    bool bAllowed = true;
    if (strName == "Size" || strName == "Angle" || strName == "X Offset" || strName == "Y Offset" ||
        strName == "XY Gain" || strName == "Z Offset")
        bAllowed = CheckRange(strName, lfValue);
    else if (strName == "Set Point" || strName == "Signal Gain")
        bAllowed = CheckSetPointValue(strName, lfValue);
    else if (strName == "Bias")
        bAllowed = CheckBiasValue(strName, lfValue);
    else if (strName == "Frequency")
    {
        CTopo::SetQuantizedFrequency(pEdit, lfValue, iPoints);
        return true;
    }
    else if (strName == "Points")
    {
        const int iNewPoints = static_cast<int>(lfValue);
        pEdit->SetValue(iNewPoints);
        CNumericColorEdit* pFrequency = GetEdit(EDIT_FREQUENCY);
        CTopo::SetQuantizedFrequency(pFrequency, pFrequency->GetValue(), iNewPoints);
        return true;
    }
    else if (strName == "Z Gain")
    {
        pEdit->SetValue(lfValue);
        RefreshZOffsetRange();
        return true;
    }
    if (bAllowed && bWriteEdit)
        pEdit->SetValue(lfValue);
    return bAllowed;
}

int CTopoDlgBar::Ask(const char* pszQuestion, bool* pbDontAsk, int* piLastAnswer)
{
    if (*pbDontAsk)
        return *piLastAnswer;
    *piLastAnswer = ShowMessageBoxEx(pszQuestion, MB_YESNO | MB_ICONQUESTION, "", pbDontAsk, 0) &
                    ~static_cast<int>(MB_CHECKBOXCHECKED);
    return *piLastAnswer;
}

bool CTopoDlgBar::OnSend()
{
    // The continuous corrections would move the offsets while Update sets them: they pause.
    CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    const int iType = pDrift ? pDrift->m_iType.load() : 0;
    const bool bContinuousXY = pDrift && pDrift->m_bContinuousXY;
    const bool bContinuousZ = pDrift && pDrift->m_bContinuousZ;
    if (bContinuousXY)
    {
        pDrift->SetContinuousXYCorrection(false, true, false, false);
        pDrift->SetType(CDriftCorrectionSettings::SUSPENDED, true);
    }
    if (bContinuousZ)
    {
        pDrift->SetContinuousZCorrection(false, true, false);
        pDrift->m_iTypeZ = CDriftCorrectionSettings::SUSPENDED;
    }
    // The offsets the board drifted to are the scan's now, unless the user typed others.
    if (bContinuousXY || bContinuousZ)
        ShowScanningOffsets(true);
    // Refused or applied, the corrections go on: a refused Update changed nothing to keep them
    // from.
    const auto Resume = [=]
    {
        if (bContinuousXY)
        {
            pDrift->SetType(iType, true);
            pDrift->SetContinuousXYCorrection(true, false, false, false);
        }
        if (bContinuousZ)
        {
            pDrift->m_iTypeZ = 1;
            pDrift->SetContinuousZCorrection(true, false, false);
        }
    };
    if (!ApplyAll())
    {
        Resume();
        return false;
    }
    const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    if (pSettings && pSettings->m_bBeepWhenUpdateControlData)
        PlayBeep(MB_OK);
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        if (pEdit->IsModified())
            pEdit->RefreshColor(false, true);
    Broadcast(WM_SCAN_PARAMETERS_APPLIED);
    UpdateToolTips();
    // The wizard bar shows what the scan took.
    if (auto* pWizardBar = dynamic_cast<CDialogWizardDA*>(CWizardDAData::GetWizardBar()))
    {
        pWizardBar->RefreshValues();
        pWizardBar->UpdateTooltips();
    }
    // A manipulation client hears of the new region, rate and feedback.
    TellNanoManipulatorOfChanges();
    // The Z gain sets how far the tip-safe bar may lift the tip.
    if (CDialogTipSafeSettings* pTipSafe = GetDialogTipSafeSettings())
        pTipSafe->UpdateZLiftRange();
    Resume();
    if (pDrift)
    {
        // The offsets may have moved: the references wait for two new images.
        pDrift->m_iXYCountdown = 2;
        pDrift->m_iZCountdown = 2;
    }
    CDialogOpticalFiberEtching::FollowScanPanels();
    return true;
}

bool CTopoDlgBar::HoldScan(bool bDiscardLine)
{
    CThreadDSP* pThread = GetThreadDSP();
    CDPRam* pDPRam = GetDPRam();
    if (!pThread)
        return true;
    const int iPrevious = pThread->GetAction();
    pThread->SetAction(THREAD_DO_NOTHING);
    if (bDiscardLine && pDPRam)
        pDPRam->SetDPRamWord7(1);
    const bool bHeld = WaitForAck(pThread, THREAD_DO_NOTHING, m_dwThreadHoldBoundMs);
    if (bDiscardLine && pDPRam)
        pDPRam->SetDPRamWord7(0);
    if (!bHeld)
    {
        // Nothing was applied: the thread keeps what it was doing.
        pThread->SetAction(iPrevious);
        return false;
    }
    if (pDPRam)
        pDPRam->SetActionAndWait(DO_PAUSE_DSP, 5);
    return true;
}

bool CTopoDlgBar::ResumeScan()
{
    CThreadDSP* pThread = GetThreadDSP();
    const CTopo* pTopo = GetTopo();
    if (!pThread || IsAcquisitionStopped() || !pTopo || !pTopo->m_bResumeScan)
        return true;
    pThread->SetAction(THREAD_DO_SCANXY);
    return WaitForAck(pThread, THREAD_DO_SCANXY, m_dwThreadHoldBoundMs);
}

void CTopoDlgBar::ApplySize(double lfSize)
{
    CTopo* pTopo = GetTopo();
    if (!pTopo || lfSize == pTopo->GetSize())
        return;
    pTopo->SetSize(lfSize);
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        if (auto* pScreen = dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0)))
            pScreen->OnScanSizeChanged(lfSize);
    CMicro* pMicro = GetMicro();
    const CThreadDSP* pThread = GetThreadDSP();
    if (!pMicro || !CDPRam::IsDspBoardPresent() || IsAcquisitionStopped())
        return;
    // The tip goes to the start of the line it scans, or to the centre when the scan is a point.
    if (pMicro->IsFastAmplitudeNull() && pMicro->IsSlowAmplitudeNull())
        pMicro->MoveXYToColumnRow(pTopo->m_iPoints / 2, pTopo->m_iPoints / 2, FALSE);
    else
        pMicro->MoveXYToColumnRow(0, pThread ? pThread->GetCurrentLine() : 0, FALSE);
}

bool CTopoDlgBar::ApplyAll()
{
    CTopo* pTopo = GetTopo();
    CMicro* pMicro = GetMicro();
    if (!pTopo || !pMicro)
        return false;
    const CWaitCursor wait;
    SetButtonCheck(IDC_CHECK_TOPO_TUNE_ANGLE, false);
    const double lfZGain = GetEdit(EDIT_Z_GAIN)->GetValue();
    const double lfXYGain = GetEdit(EDIT_XY_GAIN)->GetValue();
    const double lfSignalGain = GetEdit(EDIT_SIGNAL_GAIN)->GetValue();

    // A Z gain change can throw Z out of the converter's range: the user decides.
    const double lfOldZGain = pTopo->GetZGain(false);
    if (std::fabs(lfZGain - lfOldZGain) > std::pow(10.0, -GetEdit(EDIT_Z_GAIN)->GetDecimals()))
    {
        const int iZ = GetCurrentZ();
        const CFeedback* pFeedback = GetFeedback();
        const CScanOptions* pOptions = GetScanOptions();
        const bool bOpen = !pFeedback || !pFeedback->IsOn() || (pOptions && pOptions->m_bJumpingMode);
        if (iZ < 0 && bOpen && Ask(Z_POSITION_QUESTION, &m_bNoZPositionWarning, &m_iZPositionAnswer) != IDYES)
            return false;
        const double lfRatio = lfZGain > 0.0 ? lfOldZGain / lfZGain : 0.0;
        if (lfRatio > 1.0 && std::fabs(iZ * lfRatio) > Z_DAC_LIMIT &&
            Ask(Z_GAIN_QUESTION, &m_bZGainWarning, &m_iZGainAnswer) != IDYES)
            return false;
    }
    if (const CPiezoSettings* pPiezo = GetActivePiezoSettings())
        pTopo->m_iZPolarity = pPiezo->GetZCalibration() > 0.0 ? 1 : -1;

    CScanningOffsets* pOffsets = GetScanningOffsets();
    const CDriftCorrectionSettings* pDrift = GetDriftCorrectionSettings();
    const bool bDiscrete = pDrift && pDrift->m_bDiscrete;
    const bool bBoard = CDPRam::IsDspBoardPresent() != FALSE;
    CDPRam* pDPRam = GetDPRam();
    // The offsets' move pads the images itself.
    bool bOffsetsMoved = false;
    if (!m_bStarted)
    {
        if (bBoard)
        {
            SendPhysicalChannelCount(INPUT_PHYSICAL_CHANNELS);
            if (pDPRam)
                pDPRam->SetActionAndWait(DO_PAUSE_DSP, -1);
            CPio* pPio = GetPio();
            if (!pPio || !pPio->SetAmplifierGains(static_cast<float>(lfZGain), static_cast<float>(lfXYGain),
                                                  static_cast<float>(lfSignalGain)))
            {
                ShowMessageBox(GAINS_REFUSED_TEXT, MB_ICONERROR);
                return false;
            }
            if (CElectronics* pUnit = GetElectronics())
            {
                GetEdit(EDIT_Z_GAIN)->SetValue(pUnit->GetZGainValue());
                GetEdit(EDIT_XY_GAIN)->SetValue(pUnit->GetXGainValue());
                pUnit->SetZOffset(0.0, true, true, false, false);
            }
            if (!bDiscrete && pOffsets)
                pMicro->ChangeOffset(pOffsets->GetXOffset(), pOffsets->GetYOffset(), true, true, false,
                                     false);
        }
        m_bStarted = TRUE;
    }
    else
    {
        const bool bDiscard =
            pTopo->m_lfFrequency <= LOW_FREQUENCY_HZ &&
            Ask(LOW_FREQUENCY_QUESTION, &m_bNoLowFrequencyQuestion, &m_iLowFrequencyAnswer) == IDYES;
        if (!HoldScan(bDiscard))
            return false;
        pMicro->ChangeZGain(lfZGain, 1, TRUE);
        pMicro->ChangeInputGain(lfSignalGain);
        // The automatic gain follows the scan being applied, not the edit.
        CGainsManager* pGains = GetGainsManager();
        const CScanOptions* pOptions = GetScanOptions();
        if (pGains && pGains->IsAutomatic() && pOptions)
            pGains->SetScanWindow(GetEdit(EDIT_SIZE)->GetValue(), GetEdit(EDIT_ANGLE)->GetValue(),
                                  pOptions->m_lfRoundPercent);
        else
            pMicro->ChangeXYGain(lfXYGain, 0);
        const double lfZRange = pMicro->GetZRange(lfZGain);
        CNumericColorEdit* pZOffset = GetEdit(EDIT_Z_OFFSET);
        pZOffset->SetMinimum(-lfZRange, true);
        pZOffset->SetMaximum(lfZRange, true);
        pZOffset->SetValue(std::clamp(pZOffset->GetValue(), -lfZRange, lfZRange));
        // Only offsets the user changed move the scan.
        const double lfX = GetEdit(EDIT_X_OFFSET)->GetValue();
        const double lfY = GetEdit(EDIT_Y_OFFSET)->GetValue();
        if (!bDiscrete && pOffsets &&
            (GetEdit(EDIT_X_OFFSET)->IsModified() || GetEdit(EDIT_Y_OFFSET)->IsModified()))
            bOffsetsMoved = pOffsets->ChangeXYOffset(lfX, lfY, false, 1);
        if (pOffsets && pZOffset->GetValue() != pZOffset->GetAppliedValue())
            pOffsets->ChangeZOffset(pZOffset->GetValue(), true);
    }

    // A plane scan that the scan turned under starts its line again once the scan is set; the
    // plane itself is kept on the sample by the plane-scan panel.
    const double lfAngle = GetEdit(EDIT_ANGLE)->GetValue();
    const CPlaneScan* pPlaneScan = GetPlaneScan();
    const bool bPlaneScanRestart = pPlaneScan && pPlaneScan->IsActive() && lfAngle != pPlaneScan->GetAngle();
    if (CDialogPlaneScan* pPlaneBar = GetDialogPlaneScan())
        pPlaneBar->OnScanAngleChanged(lfAngle);

    const double lfBias = GetEdit(EDIT_BIAS)->GetValue();
    if (IsAcquisitionStopped() && lfBias != pTopo->m_lfBias)
        pMicro->ChangeBias(lfBias, FALSE, 10, FALSE);
    pTopo->SetBias(lfBias);
    pTopo->SetSetPoint(static_cast<float>(GetEdit(EDIT_SET_POINT)->GetValue()), m_strSetPointUnit);
    pMicro->ChangeSetPoint(pTopo->GetSetPoint("DSP V"));
    pTopo->m_bSetPointSent = true;
    pTopo->SetFrequency(GetEdit(EDIT_FREQUENCY)->GetValue());

    if (CDADoc* pDoc = GetDADoc(); pDoc && !bOffsetsMoved)
        pDoc->SetPaddedImageAfterChange(GetXOffset(), GetYOffset(), GetXOffset(), GetYOffset(),
                                        pTopo->GetSize(), GetEdit(EDIT_SIZE)->GetValue(), pTopo->m_lfAngle,
                                        lfAngle, 1);
    pTopo->SetAngleAndPoints(lfAngle, static_cast<int>(GetEdit(EDIT_POINTS)->GetValue()));
    if (bBoard && pDPRam)
    {
        pDPRam->SetActionAndWait(DO_NOTHING, 5);
        pDPRam->SetDPRamArrayValue(static_cast<float>(lfAngle + MountingAngle()), 0);
        pDPRam->SetActionAndWait(DO_UPDATE_ANGLE, 5);
    }
    ApplySize(GetEdit(EDIT_SIZE)->GetValue());
    // While 3D modes run, their line frequency is the scan's.
    if (CThreadDSP* pThread = GetThreadDSP())
        pThread->UpdateSleepTime(pMicro->GetScanFrequency().GetValue("Hz"));
    if (bPlaneScanRestart)
        pMicro->MoveXYToLineLeft();

    const bool bResumed = ResumeScan();
    // Update ends a secure withdrawal, every level of it.
    if (pMicro->IsWithdrawing())
    {
        for (int iLevel = 0; iLevel < MAX_WITHDRAWAL_LEVELS && pMicro->IsWithdrawing(); ++iLevel)
            pMicro->EndZWithdraw(TRUE, FALSE, FALSE);
        pMicro->RestoreZGainAfterSecureWithdraw();
    }
    pTopo->WriteSettings();
    return bResumed;
}

bool CTopoDlgBar::DisarmZoom()
{
    return std::exchange(m_bZoomArmed, false);
}

bool CTopoDlgBar::ArmCentre()
{
    return !std::exchange(m_bCentreArmed, true);
}

bool CTopoDlgBar::DisarmCentre()
{
    return std::exchange(m_bCentreArmed, false);
}

void CTopoDlgBar::CancelZoom()
{
    PlayBeep(MB_ICONEXCLAMATION);
    if (!DisarmZoom())
        PlayBeep(MB_ICONEXCLAMATION);
}

void CTopoDlgBar::CancelCentre()
{
    PlayBeep(MB_ICONEXCLAMATION);
    if (!DisarmCentre())
        PlayBeep(MB_ICONEXCLAMATION);
}

double CTopoDlgBar::CurrentLineShift(double lfSize) const
{
    const CDPRam* pDPRam = GetDPRam();
    const double lfPoints = GetEdit(EDIT_POINTS)->GetValue();
    return pDPRam && lfPoints > 0.0 ? lfSize / lfPoints * pDPRam->GetDPRamWord6() : 0.0;
}

void CTopoDlgBar::ShiftOffsetEdits(double lfDx, double lfDy)
{
    const double lfAngle = (GetEdit(EDIT_ANGLE)->GetValue() + MountingAngle()) * DEGREES_TO_RADIANS;
    const double lfX = std::cos(lfAngle) * lfDx + std::sin(lfAngle) * lfDy;
    const double lfY = std::cos(lfAngle) * lfDy - std::sin(lfAngle) * lfDx;
    GetEdit(EDIT_X_OFFSET)->SetValue(GetEdit(EDIT_X_OFFSET)->GetAppliedValue() + lfX);
    GetEdit(EDIT_Y_OFFSET)->SetValue(GetEdit(EDIT_Y_OFFSET)->GetAppliedValue() + lfY);
}

bool CTopoDlgBar::FinishSelection(bool bAllowed, bool bRestoreSize)
{
    if (bAllowed && OnSend())
    {
        if (CTopo* pTopo = GetTopo())
            pTopo->m_bOffsetsMoved = true;
        return true;
    }
    PlayBeep(MB_ICONEXCLAMATION);
    for (const int iEdit : {EDIT_X_OFFSET, EDIT_Y_OFFSET, EDIT_SIZE})
        if (iEdit != EDIT_SIZE || bRestoreSize)
            GetEdit(iEdit)->SetValue(GetEdit(iEdit)->GetAppliedValue());
    ShowLastError();
    return false;
}

bool CTopoDlgBar::OnZoomSelected(CPoint centre, CPoint corner, const CRect& image, bool bUseCurrentLine)
{
    const double lfWidth = image.Width();
    if (!m_bZoomArmed || lfWidth <= 0.0 || image.Height() <= 0)
        return false;
    m_bZoomArmed = false;
    const double lfSize = GetEdit(EDIT_SIZE)->GetValue();
    const double lfHalfExtent = std::max(std::abs(corner.x - centre.x), std::abs(corner.y - centre.y));
    const double lfNewSize = lfSize * 2.0 * lfHalfExtent / lfWidth;
    const double lfCentreX = image.left + lfWidth / 2.0;
    const double lfCentreY = image.top + image.Height() / 2.0;
    const double lfDx = lfSize / lfWidth * (centre.x - lfCentreX);
    double lfDy = bUseCurrentLine ? CurrentLineShift(lfSize) : -(centre.y - lfCentreY) * lfSize / lfWidth;
    if (const CTopo* pTopo = GetTopo(); pTopo && !pTopo->m_bYScan)
        lfDy = CurrentLineShift(lfSize - lfNewSize);
    ShiftOffsetEdits(lfDx, lfDy);
    m_strLastError.Empty();
    const bool bAllowed = CheckRange("Size", lfNewSize);
    if (!bAllowed)
        m_strLastError = ZOOM_REFUSED_TEXT;
    GetEdit(EDIT_SIZE)->SetValue(lfNewSize);
    return FinishSelection(bAllowed, true);
}

bool CTopoDlgBar::OnCentreSelected(CPoint point, const CRect& image, bool bUseCurrentLine)
{
    const double lfWidth = image.Width();
    if (!m_bCentreArmed || lfWidth <= 0.0 || image.Height() <= 0)
        return false;
    m_bCentreArmed = false;
    const double lfSize = GetEdit(EDIT_SIZE)->GetValue();
    const double lfDx = lfSize / lfWidth * (point.x - (image.left + lfWidth / 2.0));
    double lfDy = bUseCurrentLine ? CurrentLineShift(lfSize)
                                  : -(point.y - (image.top + image.Height() / 2.0)) * lfSize / lfWidth;
    if (const CTopo* pTopo = GetTopo(); pTopo && !pTopo->m_bYScan)
        lfDy = 0.0;
    ShiftOffsetEdits(lfDx, lfDy);
    m_strLastError.Empty();
    const bool bAllowed = CheckRange("Size", lfSize);
    if (!bAllowed)
        m_strLastError = CENTRE_REFUSED_TEXT;
    return FinishSelection(bAllowed, false);
}
