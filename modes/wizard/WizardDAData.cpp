#include "modes/wizard/WizardDAData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "acquisition/AcquiredImagesHold.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "controls/WizardMessageBoxes.h"
#include "data/ImageSTMAcquired.h"
#include "devices/CommonLockIn.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ActionNames.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/Rounding.h"
#include "foundation/SystemHelpers.h"
#include "modes/wizard/WizardMessages.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/kits/ProgressCtrlX.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ShellExecute.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ZoltFileDialog.h"
#include "shell/ZoltToolBar.h"
#include "shell/ZoltWaitCursor.h"

namespace
{
constexpr const char* SETTINGS_SECTION = "Wizard Settings";
constexpr const char* QUALITY_KEY = "Quality";
constexpr const char* INFO_CAPTION = "Acquisition Wizard - Info";
// The maker's address in the missing-video message.
constexpr const char* VIDEO_DOWNLOAD_ADDRESS = "https://www.zolt-solutions.example/videos";
// The kind of file the help videos are.
constexpr const char* VIDEO_EXTENSION = ".avi";

// Samples of each tilt sweep, and the Z gain the sweeps run at.
constexpr int TILT_SAMPLES = 4096;
constexpr double TILT_SWEEP_Z_GAIN = 15.0;
// The wait for the first data after the sweeps, in 1 ms rounds.
constexpr int NEW_DATA_ROUNDS = 3000;
// Physical inputs of the photodiode's normal, lateral and sum signals.
constexpr int PHOTODIODE_NORMAL_INPUT = 1;
constexpr int PHOTODIODE_LATERAL_INPUT = 2;
constexpr int PHOTODIODE_SUM_INPUT = 3;

// The first image the live windows show and save: the main channel viewer's, forward before
// backward.
const CImageSTMAcquired* ShownImage()
{
    const CChannelsViewerManager* pViewers = GetChannelsViewerManager();
    if (!pViewers)
        return nullptr;
    std::vector<CImageSTMAcquired*> arrImages;
    std::vector<CChannelInput*> arrChannels;
    pViewers->GetDisplayedImages(arrImages, arrChannels);
    return arrImages.empty() ? nullptr : arrImages.front();
}

void PostToWizardBar(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (CZoltDialogBar* pBar = CWizardDAData::GetWizardBar(); pBar && pBar->GetSafeHwnd())
        ::PostMessage(pBar->GetSafeHwnd(), message, wParam, lParam);
}

CParentChannelsView* GetMainChannelViewer()
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->GetChannelViewer(0) : nullptr;
}

CWizardDAData* MakeWizardDAData()
{
    return new (std::nothrow) CWizardDAData;
}

void DeleteWizardDAData(CWizardDAData* pData)
{
    delete pData;
}

constexpr WizardDADataFactory_t FACTORY = {&MakeWizardDAData, &DeleteWizardDAData};
} // namespace

int ShowWizardBox(const CString& strText, const CString& strCaption, UINT uiButtons, UINT uiIcon, int iKind)
{
    return ShowWizardMessageBox(strText, strCaption, uiButtons, uiIcon, IDI_ICON_WIZARD, iKind, nullptr);
}

void RegisterWizardDAData(bool bRegister)
{
    SetWizardDADataFactory(bRegister ? &FACTORY : nullptr);
}

CWizardDAData::CWizardDAData()
{
    if (CIniFile* pIni = GetIniFile())
        m_iQuality = static_cast<int>(pIni->GetNumber(SETTINGS_SECTION, QUALITY_KEY));
}

CWizardDAData::~CWizardDAData()
{
    if (CIniFile* pIni = GetIniFile())
        pIni->SetInt(SETTINGS_SECTION, QUALITY_KEY, m_iQuality);
}

void CWizardDAData::ApplyOffsets(double lfX, double lfY)
{
    if (CParentChannelsView* pViewer = GetMainChannelViewer())
        pViewer->Enable3DImageLayer(true);
    SetScanningXYOffsets(lfX, lfY, true);
    if (CTopo* pTopo = GetTopo())
        pTopo->DoThreadAction(THREAD_DO_UP);
}

void CWizardDAData::MoveOffsets(bool bXAxis, bool bIncrease)
{
    CZoltWaitCursor wait;
    double lfX = GetXOffset();
    double lfY = GetYOffset();
    const CTopo* pTopo = GetTopo();
    const double lfStep = 0.1 * (pTopo ? pTopo->GetSize() : 0.0) * (bIncrease ? 1.0 : -1.0);
    (bXAxis ? lfX : lfY) += lfStep;
    CString strLog;
    strLog.Format("[WIZARD] Dialog: Offsets X:%lf, Y:%lf", lfX, lfY);
    LogMessage(strLog);
    ApplyOffsets(lfX, lfY);
}

void CWizardDAData::CenterOffsets()
{
    CZoltWaitCursor wait;
    LogMessage("[WIZARD] Dialog: Offsets Center X:0, Y:0");
    ApplyOffsets(0.0, 0.0);
}

int CWizardDAData::RoundWizardNumPoints(int n)
{
    if (std::abs(n - 512) >= std::abs(n - 256))
        return 256;
    return std::abs(n - 1024) < std::abs(n - 512) ? 1024 : 512;
}

void CWizardDAData::AdjustWizardNumPoints()
{
    CTopo* pTopo = GetTopo();
    if (!pTopo)
        return;
    const int iPoints = RoundWizardNumPoints(pTopo->m_iPoints);
    if (iPoints == pTopo->m_iPoints)
        return;
    CString strLog;
    strLog.Format("[WIZARD] Dialog: AdjustWizardNumPoints:%i", iPoints);
    LogMessage(strLog);
    pTopo->m_iPoints = iPoints;
    if (CTopoDlgBar* pBar = GetTopoDlgBar())
    {
        if (CNumericColorEdit* pEdit = pBar->GetEditByName("Points"))
            pEdit->SetValue(iPoints);
        pBar->OnSend();
    }
}

double CWizardDAData::ZGainForSpan(int iSpan)
{
    const double lfGain = std::abs(iSpan) * 10.0 * TILT_SWEEP_Z_GAIN / 65536.0;
    return lfGain > 1.0 ? lfGain : 1.0;
}

int CWizardDAData::RoundedMean(long long llSum, int iCount)
{
    return iCount > 0 ? static_cast<int>(std::floor(static_cast<double>(llSum) / iCount + 0.5)) : 0;
}

void CWizardDAData::SetMainViewerStopped(bool bStop)
{
    if (auto* pScreen = dynamic_cast<CGeneralScreenView*>(GetMainChannelViewer()))
        pScreen->SetStopGo(bStop);
}

bool CWizardDAData::AdjustTiltAfterScanChange(bool bReportProgress)
{
    const CDsp* pDsp = GetDsp();
    if (!pDsp || pDsp->IsSimulation())
    {
        LogMessage("[WIZARD] No tilt adjustment without a board that measures");
        return false;
    }
    AdjustTilt(bReportProgress);
    return true;
}

void CWizardDAData::AdjustTilt(bool bReportProgress)
{
    CMicro* pMicro = GetMicro();
    CTopo* pTopo = GetTopo();
    if (!pMicro || !pTopo || pMicro->IsFastAmplitudeNull())
        return;
    LogMessage("[WIZARD] AdjustTilt");
    const auto progressStep = [bReportProgress]
    {
        if (bReportProgress)
            PostToWizardBar(WM_WIZARD_PROGRESS, 2, 0);
    };
    CDsp* pDsp = GetDsp();
    const int iPoints = pDsp ? pDsp->m_iNumPoints.load() : pTopo->m_iPoints.load();
    const int iCentre = iPoints / 2;
    const double lfSpeed = 2.0 * pTopo->GetSize();
    SetMainViewerStopped(true);

    const double lfOldZGain = pTopo->GetZGain();
    if (lfOldZGain != TILT_SWEEP_Z_GAIN)
    {
        pMicro->ChangeZGain(TILT_SWEEP_Z_GAIN, 1, TRUE);
        auto* pGain = new (std::nothrow) double(TILT_SWEEP_Z_GAIN);
        if (pGain &&
            !PostToDspWindow(DSP_WINDOW_SCAN_BAR, WM_SHOW_Z_GAIN, reinterpret_cast<WPARAM>(pGain), 1))
            delete pGain;
    }
    if (CScanningOffsets* pOffsets = GetScanningOffsets())
        pOffsets->ChangeZOffset(0.0, true);
    progressStep();

    pMicro->ChangeTiltXY(0.0, 0.0, TRUE);
    CString strLog;
    strLog.Format("[WIZARD] Tilt X (speed = %.3lf)", lfSpeed);
    LogMessage(strLog);
    pMicro->MoveXYToColumnRow(0, iCentre, FALSE, lfSpeed);
    const POINT endX = pMicro->PixelToDACPoint(iPoints, iCentre);
    std::unique_ptr<int[]> pX =
        pMicro->MoveXYToDACPointAndReadChannelData(endX.x, endX.y, lfSpeed, TILT_SAMPLES, 0);
    LogMessage("[WIZARD] MoveXYToDACPointAndReadChannelData X finished");
    std::unique_ptr<int[]> pY;
    CFeedback* pFeedback = GetFeedback();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    const double lfPolarity = pPiezo ? pPiezo->GetZPolarity() : 1.0;
    CRealPoint tilt;
    // The profiles as the fit takes them: raw 16-bit Z values.
    std::vector<short> arrX(TILT_SAMPLES), arrY(TILT_SAMPLES);
    if (pX)
    {
        for (int i = 0; i < TILT_SAMPLES; ++i)
            arrX[i] = static_cast<short>(pX[i]);
        if (pFeedback)
            tilt = pFeedback->EstimateTilt(arrX.data(), TILT_SAMPLES, 0.0) * lfPolarity;
        progressStep();
        pMicro->MoveXYToColumnRow(iCentre, 0, FALSE, lfSpeed);
        strLog.Format("[WIZARD] Tilt Y (speed = %.3lf)", lfSpeed);
        LogMessage(strLog);
        const POINT endY = pMicro->PixelToDACPoint(iCentre, iPoints);
        pY = pMicro->MoveXYToDACPointAndReadChannelData(endY.x, endY.y, lfSpeed, TILT_SAMPLES, 0);
        LogMessage("[WIZARD] MoveXYToDACPointAndReadChannelData Y finished");
    }
    if (pX && pY)
    {
        for (int i = 0; i < TILT_SAMPLES; ++i)
            arrY[i] = static_cast<short>(pY[i]);
        if (pFeedback)
        {
            tilt = tilt + pFeedback->EstimateTilt(arrY.data(), TILT_SAMPLES, 90.0) * lfPolarity;
            progressStep();
            pFeedback->ApplyTilt(tilt.x, tilt.y);
        }
        else
            progressStep();
        int iMax = arrX[0];
        int iMin = arrX[0];
        long long llSum = 0;
        for (const std::vector<short>* pProfile : {&arrX, &arrY})
            for (const short sValue : *pProfile)
            {
                iMax = std::max<int>(iMax, sValue);
                iMin = std::min<int>(iMin, sValue);
                llSum += sValue;
            }
        if (iMax == iMin)
        {
            const int iAnswer =
                ShowWizardBox("\nThe sample has not been dectected, the 'Wizard Mode' would recommend you\n"
                              "to start Zolt Acquisition Wizard. Would you like to start the Wizard?",
                              INFO_CAPTION, MB_YESNO, MB_USERICON, WIZARD_BUTTONS_START_CANCEL);
            if (iAnswer == IDYES)
            {
                pMicro->ChangeZGain(lfOldZGain, 1, TRUE);
                SetMainViewerStopped(false);
                CMainDAFrame* pFrame = GetMainDAFrame();
                if (pFrame && pFrame->m_bIsWizardDAFrame)
                    PostToWizardBar(WM_WIZARD_PROGRESS, 1, 1);
                if (pFrame && pFrame->GetSafeHwnd())
                    pFrame->SendMessage(WM_COMMAND, ID_SET_START_WIZARD, 0);
                return;
            }
        }
        LogMessage("[WIZARD] AutoScale");
        if (CParentChannelsView* pViewer = GetMainChannelViewer())
            pViewer->UpdateChannelsAndRedraw(0, arrX.data());
        const double lfGain = ZGainForSpan(iMax - iMin);
        double lfZ = pMicro->ZDACToNanometers(RoundedMean(llSum, 2 * TILT_SAMPLES), -1.0, false);
        progressStep();
        const double lfRange = pMicro->GetZRange(lfGain);
        lfZ = std::clamp(lfZ, -lfRange, lfRange);
        strLog.Format("[WIZARD] ChangeZOffset: %lf", lfZ);
        LogMessage(strLog);
        if (CScanningOffsets* pOffsets = GetScanningOffsets())
            pOffsets->ChangeZOffset(lfZ, true);
        strLog.Format("[WIZARD] SetNewZGain: %lf", lfGain);
        LogMessage(strLog);
        pMicro->ChangeZGain(lfGain, 0, TRUE);
    }
    else
        pMicro->ChangeZGain(lfOldZGain, 1, TRUE);

    SetMainViewerStopped(false);
    for (int i = 0; i < NEW_DATA_ROUNDS && pDsp && !pDsp->HasNewData(); ++i)
        Sleep(1);
    // The button's click, as the bar receives it.
    if (CZoltDialogBar* pBar = GetWizardBar(); pBar && pBar->GetSafeHwnd())
        if (CWnd* pButton = pBar->GetDlgItem(IDC_BUTTON_AUTO_FB))
            ::PostMessage(pBar->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_BUTTON_AUTO_FB, BN_CLICKED),
                          reinterpret_cast<LPARAM>(pButton->GetSafeHwnd()));
}

int CWizardDAData::ClassifyPhotodiode(double lfNormal, double lfLateral, double lfSum)
{
    if (std::fabs(lfNormal) > 0.5)
        return WIZARD_PHOTODIODE_BAD;
    if (std::fabs(lfSum) >= 5.0)
    {
        if (std::fabs(lfLateral) <= 0.5)
            return WIZARD_PHOTODIODE_GOOD;
        m_iPhotodiodeWarningReason = WIZARD_REASON_LATERAL;
        return WIZARD_PHOTODIODE_ACCEPTABLE;
    }
    if (std::fabs(lfSum) >= 3.0 && std::fabs(lfLateral) <= 0.5)
    {
        m_iPhotodiodeWarningReason = WIZARD_REASON_LOW_POWER;
        return WIZARD_PHOTODIODE_ACCEPTABLE;
    }
    return WIZARD_PHOTODIODE_BAD;
}

bool CWizardDAData::AcceptPhotodiodeState(int iState, bool bAsk)
{
    if (iState >= 5 && iState <= 7)
        return true;
    if (iState < 8 || iState > 10 || !bAsk)
        return false;
    CString strText = "Zolt Acquisition Wizard recommends to you to verify all the parameters.\n";
    strText += m_iPhotodiodeWarningReason == WIZARD_REASON_LOW_POWER
                   ? "The blue bar should be higher, there is not enough optical power.\n"
                   : "The lateral force (vertical green bar), should be centered.\n";
    strText += "If you would like to continue it will be under your own risk. Do you want to continue?";
    return ShowWizardBox(strText, "Acquisition Wizard - Warning", MB_YESNO, MB_USERICON, 1) == IDYES;
}

bool CWizardDAData::CheckPhotodiode(bool bAsk)
{
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pInputs)
        return false;
    pInputs->ReadAllValues();
    double tlfValues[3] = {};
    const int tiInputs[3] = {PHOTODIODE_NORMAL_INPUT, PHOTODIODE_LATERAL_INPUT, PHOTODIODE_SUM_INPUT};
    for (int i = 0; i < 3; ++i)
    {
        const CChannel* pChannel = pInputs->GetChannelByNumber(tiInputs[i]);
        const double lfRaw = pInputs->GetLastValue(tiInputs[i]);
        tlfValues[i] =
            RoundToSignificantDigits(pChannel ? pChannel->DACToPhysical(lfRaw) : lfRaw / 3276.8, 2);
    }
    const int iState = ClassifyPhotodiode(tlfValues[0], tlfValues[1], tlfValues[2]);
    return AcceptPhotodiodeState(iState, bAsk);
}

bool CWizardDAData::IsResonanceInWizardRange()
{
    const CCommonLockIn* pLockIn = GetLockIn(0);
    if (!pLockIn || !pLockIn->IsAllowDynamic())
        return false;
    const double lfResonance = pLockIn->GetResonanceFrequency();
    return lfResonance >= WIZARD_MIN_RESONANCE && lfResonance <= WIZARD_MAX_RESONANCE;
}

bool CWizardDAData::CheckReadyForPage(const CWizardPropertySheet* pSheet, int iPage)
{
    // The simulated board has no photodiode or cantilever to check.
    if (!pSheet || pSheet->IsMultiPage() || CWizardPropertySheet::IsSimulated())
        return true;
    bool bReady = true;
    if (iPage == WIZARD_STEP_DYNAMIC)
        bReady = CheckPhotodiode(false);
    else if (iPage == WIZARD_STEP_APPROACH && pSheet->m_bAFM)
        bReady = CheckPhotodiode(false) && IsResonanceInWizardRange();
    if (bReady)
        return true;
    LogMessage("[WIZARD] CWizardDAData: not ready for page %d", iPage);
    if (!AskStartWizard())
        return true;
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && pFrame->GetSafeHwnd())
        pFrame->PostMessage(WM_COMMAND, ID_SET_START_WIZARD, 0);
    return false;
}

bool CWizardDAData::AskStartWizard()
{
    return ShowWizardBox("\nThe ' Wizard Mode ' would recomend you to start Zolt Acquisition Wizard,\n"
                         "because some initializations are still needed.Would you like to start the Wizard?",
                         INFO_CAPTION, MB_YESNO, MB_USERICON, WIZARD_BUTTONS_START_CANCEL) == IDYES;
}

CZoltDialogBar* CWizardDAData::GetWizardBar()
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->m_pWizardDialogDA : nullptr;
}

CString CWizardDAData::GetNextFreeFileName(const CString& strFolder, const CString& strBase)
{
    CString strNumber = "0000";
    CString strPath;
    for (int i = 0; i <= 9999; ++i)
    {
        strNumber.Format("%04d", i);
        strPath.Format("%s/%s_%s.top", static_cast<const char*>(strFolder), static_cast<const char*>(strBase),
                       static_cast<const char*>(strNumber));
        if (!FileExists(strPath))
            break;
    }
    CString strName;
    strName.Format("%s_%s.top", static_cast<const char*>(strBase), static_cast<const char*>(strNumber));
    return strName;
}

bool CWizardDAData::IsSavingAll()
{
    const CMicro* pMicro = GetMicro();
    const CSavingOptions* pOptions = GetSavingOptions();
    return pMicro && pOptions && pMicro->m_bSaveImageToDisk &&
           pOptions->m_iSavingType == SAVING_TYPE_CONTINUOUS;
}

void CWizardDAData::StyleProgressBar(CProgressCtrlX& bar)
{
    bar.SetGradientColors(RGB(255, 214, 72), RGB(243, 166, 5));
    bar.SetBkColor(RGB(192, 192, 192));
}

void CWizardDAData::SetToolbarButtonImage(UINT nCommandID, UINT nBitmapID)
{
    CMainDAFrame* pFrame = GetMainDAFrame();
    if (!pFrame || !pFrame->GetSafeHwnd())
        return;
    CZoltToolBar* pBar = FindToolbarWithCommand(&pFrame->GetToolBars(), nCommandID);
    const int iButton = pBar ? pBar->CommandToIndex(nCommandID) : -1;
    if (iButton < 0)
        return;
    ::PostMessage(pFrame->GetSafeHwnd(), WM_SET_TOOLBAR_BUTTON_IMAGE, reinterpret_cast<WPARAM>(pBar),
                  MakeToolbarButtonImage(iButton, nBitmapID));
}

void CWizardDAData::ShowSaveButtonsState()
{
    const CMicro* pMicro = GetMicro();
    const CSavingOptions* pOptions = GetSavingOptions();
    if (!pMicro || !pOptions)
        return;
    const bool bContinuous = pOptions->m_iSavingType == SAVING_TYPE_CONTINUOUS;
    if (!pMicro->m_bSaveImageToDisk)
    {
        if (bContinuous)
            SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE_ALL, IDB_BITMAP_WIZARD_SAVE_CONT);
        else
            SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVE);
    }
    else if (bContinuous)
        SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE_ALL, IDB_BITMAP_WIZARD_SAVING_CONT);
    else
    {
        PostToWizardBar(WM_WIZARD_PROGRESS, 0, 1);
        SetToolbarButtonImage(ID_BUTTON_WIZARD_SAVE, IDB_BITMAP_WIZARD_SAVING);
    }
}

void CWizardDAData::SaveData()
{
    const CSavingOptions* pOptions = GetSavingOptions();
    if (pOptions && pOptions->m_iSavingType == SAVING_TYPE_CONTINUOUS)
    {
        LogMessage("[WIZARD] SaveAllData");
        const CString strFolder = pOptions->GetFolder();
        SaveImageAs(strFolder + "/" + GetNextFreeFileName(strFolder, pOptions->GetName()));
        return;
    }
    LogMessage("[WIZARD] SaveOneData");
    // The image as it ended: the scan goes on over it while the user names the file.
    const std::unique_ptr<CImageSTMAcquired> pEnded = CopyShownImage();
    CString strFilter;
    strFilter.Format("Topography files (*.%s)|*.%s||", "top", "top");
    CZoltFileDialog dialog(FALSE, "top", "Topography.top", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, strFilter,
                           nullptr, 1);
    dialog.m_strTitle = "Zolt Acquisition Wizard Save";
    if (dialog.DoModal() == IDOK && !dialog.GetPathName().IsEmpty())
        SaveImageAs(dialog.GetPathName(), pEnded.get());
    PostToWizardBar(WM_WIZARD_PROGRESS, 1, 1);
}

std::unique_ptr<CImageSTMAcquired> CWizardDAData::CopyShownImage()
{
    CDADoc* pDoc = GetDADoc();
    if (!pDoc)
        return nullptr;
    const CAcquiredImagesHold hold(*pDoc, true, "CWizardDAData::CopyShownImage");
    const CImageSTMAcquired* pImage = hold.IsHeld() ? ShownImage() : nullptr;
    return std::unique_ptr<CImageSTMAcquired>(pImage ? new (std::nothrow) CImageSTMAcquired(pImage)
                                                     : nullptr);
}

bool CWizardDAData::SaveImageAs(const CString& strFileName, const CImageSTMAcquired* pImage)
{
    CDADoc* pDoc = GetDADoc();
    CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    if (!pImage)
        pImage = ShownImage();
    if (!pDoc || !pImage || !pInputs)
    {
        LogMessage("[WIZARD] SaveImageAs: no image to save");
        return false;
    }
    const CString strWritten =
        pDoc->SaveAcquiredChannel(pImage, pInputs->GetInputChannel(0), strFileName, false, nullptr);
    PlayBeep(MB_OK);
    return !strWritten.IsEmpty();
}

void CWizardDAData::PlayHelpVideo(const CString& strFileName)
{
    CString strPath;
    strPath.Format("%s/%s", static_cast<const char*>(GetAcquisitionWizardVideoPath()),
                   static_cast<const char*>(strFileName));
    if (!FileExists(strPath))
    {
        CString strText;
        strText.Format("The video file '%s' doesn't exist.\nYou can download it from <a href=\"%s\">%s</a>.",
                       static_cast<const char*>(strFileName), VIDEO_DOWNLOAD_ADDRESS, VIDEO_DOWNLOAD_ADDRESS);
        ShowWizardBox(strText, INFO_CAPTION, MB_OK, MB_USERICON, 1);
        return;
    }
    // The desktop's player for the kind, which the wizard does not wait for.
    if (!ShellOpenFileOfKind(strPath, VIDEO_EXTENSION))
        ShowWizardBox("Unable to start the video", INFO_CAPTION, MB_OK, MB_USERICON, 1);
}
