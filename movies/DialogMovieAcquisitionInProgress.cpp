#include "movies/DialogMovieAcquisitionInProgress.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/TopoDlgBar.h"
#include "controls/ProgressInStatus.h"
#include "data/ImageMovie.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"
#include "resources/Resource.h"

namespace
{
constexpr int HUNDREDTHS_PER_DAY = 8640000;
constexpr int VIEWERS = 3;

std::vector<CDialog::UnitItem_t> MakeTemplate(bool bSmall)
{
    const DWORD text = ES_LEFT | WS_BORDER | ES_READONLY;
    std::vector<CDialog::UnitItem_t> items = {
        {"Static", "Number of frames:", SS_LEFT, 8, 10, 80, 10, IDC_STATIC},
        {"Edit", "", text, 92, 8, 50, 12, IDC_EDIT_NUMBEROFFRAMES},
        {"Static", "Current frame:", SS_LEFT, 8, 26, 80, 10, IDC_STATIC},
        {"Edit", "", text, 92, 24, 50, 12, IDC_EDIT_CURRENTFRAME},
        {"Static", "Delay time (ms):", SS_LEFT, 8, 42, 80, 10, IDC_STATIC},
        {"Edit", "", text, 92, 40, 50, 12, IDC_EDIT_MA_DELAY_TIME},
        {"Static", "Start time:", SS_LEFT, 8, 58, 80, 10, IDC_STATIC},
        {"Edit", "", text, 92, 56, 70, 12, IDC_EDIT_STARTTIME},
        {"Static", "Current time:", SS_LEFT, 8, 74, 80, 10, IDC_STATIC},
        {"Edit", "", text, 92, 72, 70, 12, IDC_EDIT_CURRENTTIME},
        {"Static", "Finish time:", SS_LEFT, 8, 90, 80, 10, IDC_STATIC},
        {"Edit", "", text, 92, 88, 70, 12, IDC_EDIT_FINISHTIME},
        {"Button", "Parameter evolution", BS_AUTOCHECKBOX | WS_DISABLED, 8, 106, 120, 10,
         IDC_CHECK_IN_PROGRESS_PARAMETER_EVOLUTION},
        {"Static", "Final bias (mV):", SS_LEFT, 8, 122, 80, 10, IDC_STATIC},
        {"Edit", "", text, 92, 120, 70, 12, IDC_EDIT_IN_PROGRESS_FINAL_BIAS},
        {"Static", "Final set point(V):", SS_LEFT, 8, 138, 80, 10, IDC_STATIC_FINAL_SET_POINT},
        {"Edit", "", text, 92, 136, 70, 12, IDC_EDIT_IN_PROGRESS_FINAL_SET_POINT},
        {"Static", "Bias increment(mV):", SS_LEFT, 8, 154, 80, 10, IDC_STATIC},
        {"Edit", "", text, 92, 152, 70, 12, IDC_EDIT_MOV_ACQUISITION_BIAS_INCREMENT},
        {"Static", "Set Point increment(V):", SS_LEFT, 8, 170, 80, 10,
         IDC_STATIC_MOV_ACQUSITION_SET_POINT_INCREMENT},
        {"Edit", "", text, 92, 168, 70, 12, IDC_EDIT_MOV_ACQUISITION_SET_POINT_INCREMENT},
        {"Static", "XY drift correction:", SS_LEFT, 8, 186, 80, 10, IDC_STATIC},
        {"Edit", "", text, 92, 184, 90, 12, IDC_EDIT_XYDRIFTCORRECTION},
        {"Button", "Stop && Save", BS_PUSHBUTTON | WS_TABSTOP, 20, 204, 70, 16, ID_BUTTON_STOPANDSAVE},
        {"Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 100, 204, 70, 16, ID_BUTTON_CANCEL},
    };
    if (!bSmall)
    {
        const std::vector<CDialog::UnitItem_t> drift = {
            {"Static", "Max drift allowed (nm):", SS_LEFT, 196, 10, 80, 10, IDC_STATIC},
            {"Edit", "", text, 280, 8, 50, 12, IDC_EDIT_MAX_DRIFT_CORRECTION_ALLOWED},
            {"Button", "Enable", BS_AUTOCHECKBOX | WS_DISABLED, 196, 26, 60, 10,
             IDC_CHECK_ENABLE_MAX_DRIFT_CORRECTION},
            {"Static", "Start offset (nm):", SS_LEFT, 196, 42, 80, 10, IDC_STATIC},
            {"Edit", "", text, 280, 40, 40, 12, IDC_EDIT_STARTXOFFSET},
            {"Edit", "", text, 322, 40, 40, 12, IDC_EDIT_STARTYOFFSET},
            {"Static", "Current offset (nm):", SS_LEFT, 196, 58, 80, 10, IDC_STATIC},
            {"Edit", "", text, 280, 56, 40, 12, IDC_EDIT_CURRENTXOFFSET},
            {"Edit", "", text, 322, 56, 40, 12, IDC_EDIT_CURRENTYOFFSET},
            {"Edit", "", text, 196, 74, 166, 12, IDC_EDIT_MAXPOSITION},
            {"Button", "", BS_OWNERDRAW, 196, 90, 120, 120, IDC_BUTTON_CORRELATION},
        };
        items.insert(items.end(), drift.begin(), drift.end());
    }
    return items;
}

int Hundredths(const SYSTEMTIME& time)
{
    return ((time.wHour * 60 + time.wMinute) * 60 + time.wSecond) * 100 + time.wMilliseconds / 10;
}

CString DriftMethodText(int iMethod)
{
    return iMethod == 0 ? "Correlate first frame" : iMethod == 1 ? "Correlate succesive frames" : "OFF";
}

CString FormatNumber(const char* pszFormat, double lfValue)
{
    CString text;
    text.Format(pszFormat, lfValue);
    return text;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogMovieAcquisitionInProgress, CDialogResizing)
ON_WM_DESTROY()
ON_COMMAND(ID_BUTTON_STOPANDSAVE, &CDialogMovieAcquisitionInProgress::OnButtonStopAndSave)
ON_COMMAND(ID_BUTTON_CANCEL, &CDialogMovieAcquisitionInProgress::OnButtonCancel)
ON_MESSAGE(WM_MOVIE_FRAME_ACQUIRED, &CDialogMovieAcquisitionInProgress::OnMovieFrameAcquired)
END_MESSAGE_MAP()

CDialogMovieAcquisitionInProgress::CDialogMovieAcquisitionInProgress(CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_MOVIE_ACQUISITION_INPROGRESS, pParent)
{
    SetPlacementKey(PLACEMENT_KEY);
    if (const CMovieAcquisitionData* pData = GetMovieAcquisitionData())
        m_iDriftMethod = pData->GetXYDriftCorrectionMethod() == 0 || pData->GetXYDriftCorrectionMethod() == 1
                             ? pData->GetXYDriftCorrectionMethod()
                             : -1;
}

CDialogMovieAcquisitionInProgress::~CDialogMovieAcquisitionInProgress()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame();
        pFrame && pFrame->m_pDialogMovieAcquisitionInProgress == this)
    {
        pFrame->m_pDialogMovieAcquisitionInProgress = nullptr;
        EnableViewers(true);
    }
}

BOOL CDialogMovieAcquisitionInProgress::Create(CWnd* pParent)
{
    const bool bSmall = !IsDriftCorrectionOn();
    SetTemplateInDialogUnits(bSmall ? 190 : 370, 228, MakeTemplate(bSmall));
    return CDialogResizing::Create(bSmall ? IDD_DIALOG_MOVIE_ACQUISITION_INPROGRESS_SMALL
                                          : IDD_DIALOG_MOVIE_ACQUISITION_INPROGRESS,
                                   pParent);
}

double CDialogMovieAcquisitionInProgress::ElapsedSeconds(const SYSTEMTIME& start, const SYSTEMTIME& now)
{
    int iHundredths = Hundredths(now) - Hundredths(start);
    if (iHundredths < 0)
        iHundredths += HUNDREDTHS_PER_DAY;
    return iHundredths / 100.0;
}

CString CDialogMovieAcquisitionInProgress::FormatTime(const SYSTEMTIME& time)
{
    CString text;
    text.Format("%02d:%02d:%02d.%02d", time.wHour, time.wMinute, time.wSecond, time.wMilliseconds / 10);
    return text;
}

void CDialogMovieAcquisitionInProgress::EnableViewers(bool bEnable)
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    for (int i = 0; pFrame && i < VIEWERS; ++i)
        if (CParentChannelsView* pViewer = pFrame->GetChannelViewer(i); pViewer && pViewer->GetSafeHwnd())
            pViewer->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogMovieAcquisitionInProgress::RefillImages()
{
    m_arrImages.clear();
    m_arrChannels.clear();
    if (const CDADoc* pDoc = GetDADoc(); pDoc && pDoc->m_pChannelsViewerManager)
        pDoc->m_pChannelsViewerManager->GetDisplayedImages(m_arrImages, m_arrChannels);
    // The channels recorded are those of the start.
    if (static_cast<int>(m_arrImages.size()) > m_iChannelCount && m_iChannelCount > 0)
    {
        m_arrImages.resize(static_cast<std::size_t>(m_iChannelCount));
        m_arrChannels.resize(static_cast<std::size_t>(m_iChannelCount));
    }
}

BOOL CDialogMovieAcquisitionInProgress::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(IsDriftCorrectionOn() ? CAPTION : CAPTION_SMALL);
    CMovieAcquisitionData* pData = GetMovieAcquisitionData();
    const int nFrames = pData ? pData->GetNumberOfFrames() : 0;
    CString text;
    text.Format("%d", nFrames);
    SetDlgItemText(IDC_EDIT_NUMBEROFFRAMES, text);
    text.Format("%d", pData ? pData->GetTimeDelay() : 0);
    SetDlgItemText(IDC_EDIT_MA_DELAY_TIME, text);
    if (const CTopoDlgBar* pBar = GetTopoDlgBar(); pBar && !pBar->m_strSetPointUnit.IsEmpty())
        m_strSetPointUnit = pBar->m_strSetPointUnit;
    SetDlgItemText(IDC_STATIC_FINAL_SET_POINT, "Final set point(" + m_strSetPointUnit + "):");
    SetDlgItemText(IDC_STATIC_MOV_ACQUSITION_SET_POINT_INCREMENT,
                   "Set Point increment(" + m_strSetPointUnit + "):");
    SetDlgItemText(IDC_EDIT_XYDRIFTCORRECTION, DriftMethodText(m_iDriftMethod));

    if (!BringScanToFrameStart())
    {
        ShowMessageBox(NOT_STARTED, MB_ICONEXCLAMATION | MB_OK);
        m_bDeleteFiles = false;
        m_bNoConfirmation = true;
        PostMessage(WM_CLOSE, 0, 0);
        return TRUE;
    }

    const bool bEvolution = pData && pData->IsParameterEvolutionAllowed();
    const CTopo* pTopo = GetTopo();
    const double lfFinalSetPoint = pData ? DSPVoltsToUnit(pData->GetFinalSetPoint(), m_strSetPointUnit) : 0.0;
    CheckDlgButton(IDC_CHECK_IN_PROGRESS_PARAMETER_EVOLUTION, bEvolution ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_EDIT_IN_PROGRESS_FINAL_BIAS,
                   FormatNumber("%.2f", pData ? pData->GetFinalBias() : 0.0));
    SetDlgItemText(IDC_EDIT_IN_PROGRESS_FINAL_SET_POINT, FormatNumber("%.2f", lfFinalSetPoint));
    const int iDivisor = nFrames - 1 >= 1 ? nFrames - 1 : 1;
    if (bEvolution && pTopo)
    {
        m_lfBiasIncrement = (pData->GetFinalBias() - pTopo->m_lfBias) / iDivisor;
        m_lfSetPointIncrement = (lfFinalSetPoint - pTopo->GetSetPoint(m_strSetPointUnit)) / iDivisor;
    }
    SetDlgItemText(IDC_EDIT_MOV_ACQUISITION_BIAS_INCREMENT, FormatNumber("%.4f", m_lfBiasIncrement));
    SetDlgItemText(IDC_EDIT_MOV_ACQUISITION_SET_POINT_INCREMENT, FormatNumber("%.4f", m_lfSetPointIncrement));
    if (IsDriftCorrectionOn() && pData && pData->IsMaximumDriftCorrection())
    {
        SetDlgItemText(IDC_EDIT_MAX_DRIFT_CORRECTION_ALLOWED,
                       FormatNumber("%.3lf", pData->GetMaximumDriftCorrectionValue()));
        CheckDlgButton(IDC_CHECK_ENABLE_MAX_DRIFT_CORRECTION, BST_CHECKED);
    }

    if (!PrepareFiles())
        return TRUE;
    GetLocalTime(&m_tCurrent);
    SetDlgItemText(IDC_EDIT_STARTTIME, FormatTime(m_tStart));
    UpdateFinishTime();
    if (const CScanningOffsets* pOffsets = GetScanningOffsets(); pOffsets && IsDriftCorrectionOn())
    {
        SetDlgItemText(IDC_EDIT_STARTXOFFSET, FormatNumber("%.2f", pOffsets->GetXOffset()));
        SetDlgItemText(IDC_EDIT_STARTYOFFSET, FormatNumber("%.2f", pOffsets->GetYOffset()));
    }
    if (IsDriftCorrectionOn())
    {
        m_previewCorrelation.SubclassDlgItem(IDC_BUTTON_CORRELATION, this);
        m_previewCorrelation.InitPreview();
        if (CDriftCorrectionSettings* pDrift = pData ? pData->GetDriftCorrectionSettings() : nullptr)
            pDrift->ResetReference();
    }
    if (const CSavingOptions* pSaving = GetSavingOptions())
        m_pProgress.reset(new (std::nothrow) CProgressInStatus(
            "Saving " + pSaving->GetNameWithNumber() + "_(...)." + MOVIE_EXTENSION, nFrames));
    // A frame end posted to an earlier run's dialog that went before taking it holds no claim.
    if (pData)
        pData->ReleaseFramePost();
    SetDspWindow(DSP_WINDOW_MOVIE_PROGRESS_DIALOG, GetSafeHwnd());
    if (pData)
        pData->SetState(MOVIE_STATE_RUNNING);
    ShowTexts();
    return TRUE;
}

bool CDialogMovieAcquisitionInProgress::BringScanToFrameStart()
{
    // The frames begin where a frame of the scan begins: the last line for an upward scan.
    const CScanOptions* pOptions = GetScanOptions();
    CTopo* pTopo = GetTopo();
    CMicro* pMicro = GetMicro();
    if (!pTopo || !pMicro ||
        !pTopo->DoThreadAction(pOptions && pOptions->m_iYScanMode == 1 ? THREAD_DO_DOWN : THREAD_DO_UP))
        return false;
    // The board acknowledges its idle action with the thread held; every wait is bounded.
    const BOOL bStopped = pMicro->StopThread(FALSE, TRUE, TRUE);
    const BOOL bAcknowledged = pMicro->DoDSPAction(DO_NOTHING);
    if (bStopped)
        pMicro->RestartThread();
    if (!bAcknowledged)
        LogMessage(
            "[CDialogMovieAcquisitionInProgress::BringScanToFrameStart] The board did not acknowledge");
    return bAcknowledged != FALSE;
}

bool CDialogMovieAcquisitionInProgress::PrepareFiles()
{
    RefillImages();
    m_iChannelCount = static_cast<int>(m_arrImages.size());
    const CSavingOptions* pSaving = GetSavingOptions();
    for (int i = 0; i < m_iChannelCount; ++i)
    {
        const CImageSTMAcquired* pImage = m_arrImages[static_cast<std::size_t>(i)];
        const CChannelInput* pChannel = m_arrChannels[static_cast<std::size_t>(i)];
        const CString strChannel = pChannel ? pChannel->GetName() : pImage->GetAcquisitionPrimaryChannel();
        const CString strPath =
            (pSaving ? pSaving->GetChannelFilePath(pImage->m_bMirrorX != 0, pImage->m_iLineKind, strChannel)
                     : CString("movie")) +
            "." + MOVIE_EXTENSION;
        m_arrPaths.push_back(strPath);
        if (FileExists(strPath))
        {
            PlayBeep(MB_OK);
            if (ShowMessageBox(strPath + EXISTS_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
            {
                m_bDeleteFiles = false;
                m_bNoConfirmation = true;
                PostMessage(WM_CLOSE, 0, 0);
                return false;
            }
        }
        auto pMovie = std::make_unique<CImageMovie>();
        pMovie->ReserveHeaderSpace();
        m_arrMovies.push_back(std::move(pMovie));
    }
    GetLocalTime(&m_tStart);
    m_tCurrent = m_tStart;
    CImageSTMAcquired* pTopography = nullptr;
    if (const CDADoc* pDoc = GetDADoc(); pDoc && GetChannelsManagerInput())
        if (const CChannel* pChannel = GetChannelsManagerInput()->FindChannel("Topography"))
            pTopography = pDoc->GetAcquiredImage(true, pChannel->GetMainDataIndex());
    for (int i = 0; i < m_iChannelCount; ++i)
    {
        const CString& strPath = m_arrPaths[static_cast<std::size_t>(i)];
        CFile file;
        if (!file.Open(strPath,
                       CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyWrite | CFile::typeBinary))
        {
            PlayBeep(MB_ICONHAND);
            ShowMessageBox(CANNOT_CREATE + strPath, MB_ICONERROR | MB_OK);
            m_arrPaths.resize(static_cast<std::size_t>(i));
            PostMessage(WM_CLOSE, 0, 0);
            return false;
        }
        file.Close();
        CImageMovie& movie = *m_arrMovies[static_cast<std::size_t>(i)];
        // Without a topography channel the first image stands in.
        const CImageSTMAcquired* pSource =
            pTopography ? pTopography : m_arrImages[static_cast<std::size_t>(i)];
        WriteFrameHeader(movie, *pSource, nullptr);
        BOOL bWritten = movie.WriteFileHeader(strPath);
        movie.SetMaximum(-32768.0);
        movie.SetMinimum(32767.0);
        bWritten = bWritten && CImageMovie::UpdateFileHeader(strPath, *movie.GetHeader());
        if (!bWritten)
            LogMessage("[CDialogMovieAcquisitionInProgress::PrepareFiles] %s took no header",
                       strPath.GetString());
    }
    return true;
}

LRESULT CDialogMovieAcquisitionInProgress::OnMovieFrameAcquired(WPARAM wParam, LPARAM lParam)
{
    return OnFrameAcquired(wParam, lParam);
}

LRESULT CDialogMovieAcquisitionInProgress::OnFrameAcquired(WPARAM wParam, LPARAM lParam)
{
    CMovieAcquisitionData* pData = GetMovieAcquisitionData();
    // The next frame end may be posted from here on.
    if (pData)
        pData->ReleaseFramePost();
    if (m_bClosing || !pData || pData->GetState() != MOVIE_STATE_RUNNING)
        return 0;
    const int k = m_iFrameCounter;
    const int nFrames = pData->GetNumberOfFrames();
    SetFrameOffsets(static_cast<int>(static_cast<LPARAM>(wParam)), static_cast<int>(lParam));
    GetLocalTime(&m_tCurrent);
    SetDlgItemText(IDC_EDIT_CURRENTTIME, FormatTime(m_tCurrent));
    RefillImages();
    if (IsDriftCorrectionOn())
        CorrectDrift();
    if (const CScanningOffsets* pOffsets = GetScanningOffsets(); pOffsets && IsDriftCorrectionOn())
    {
        SetDlgItemText(IDC_EDIT_CURRENTXOFFSET, FormatNumber("%.2f", pOffsets->GetXOffset()));
        SetDlgItemText(IDC_EDIT_CURRENTYOFFSET, FormatNumber("%.2f", pOffsets->GetYOffset()));
    }
    if (pData->IsParameterEvolutionAllowed() && k < nFrames - 1)
        if (CTopo* pTopo = GetTopo())
        {
            const double lfBias = pTopo->m_lfBias + m_lfBiasIncrement;
            const double lfSetPoint = pTopo->GetSetPoint(m_strSetPointUnit) + m_lfSetPointIncrement;
            pTopo->SetBias(lfBias);
            pTopo->SetSetPoint(lfSetPoint, m_strSetPointUnit);
            if (CTopoDlgBar* pBar = GetTopoDlgBar())
            {
                pBar->SetBiasEdit(lfBias, false, false);
                pBar->RefreshSetPoint();
            }
        }
    CDADoc* pDoc = GetDADoc();
    const int iChannels = std::min(m_iChannelCount, static_cast<int>(m_arrImages.size()));
    for (int i = 0; i < iChannels; ++i)
    {
        const CImageSTMAcquired* pImage = m_arrImages[static_cast<std::size_t>(i)];
        if (!pImage || pImage->GetColumns() == 0 || pImage->GetRows() == 0)
            continue;
        // The next frame is under way: its lines go into the image meanwhile.
        std::unique_ptr<CImageSTMAcquired> pCopy;
        if (pDoc && pDoc->LockMutex(DADOC_MUTEX_RESIZE, "CDialogMovieAcquisitionInProgress::OnFrameAcquired"))
        {
            pCopy.reset(new (std::nothrow) CImageSTMAcquired(pImage));
            pDoc->ReleaseMutex(DADOC_MUTEX_RESIZE);
        }
        const CString& strPath = m_arrPaths[static_cast<std::size_t>(i)];
        CImageMovie& movie = *m_arrMovies[static_cast<std::size_t>(i)];
        bool bWritten = pCopy && CImageMovie::WriteFrameToFile(strPath, *pCopy, k, pCopy->m_bMirrorX == 0);
        if (bWritten)
        {
            WriteFrameHeader(movie, *pCopy, m_arrChannels[static_cast<std::size_t>(i)]);
            bWritten = CImageMovie::UpdateFileHeader(strPath, *movie.GetHeader()) != FALSE;
        }
        if (!bWritten)
        {
            LogMessage("[CDialogMovieAcquisitionInProgress::OnFrameAcquired] Frame %d of %s not written; the "
                       "run stops",
                       k, strPath.GetString());
            OnButtonStopAndSave();
            return 0;
        }
    }
    if (m_pProgress)
        m_pProgress->StepIt();
    m_iFrameCounter = k + 1;
    UpdateFinishTime();
    ShowTexts();
    if (m_iFrameCounter >= nFrames)
        OnButtonStopAndSave();
    return 0;
}

void CDialogMovieAcquisitionInProgress::CorrectDrift()
{
    const CMovieAcquisitionData* pData = GetMovieAcquisitionData();
    CDriftCorrectionSettings* pDrift = pData ? pData->GetDriftCorrectionSettings() : nullptr;
    CDADoc* pDoc = GetDADoc();
    if (!pDrift || !pDoc)
        return;
    const CImageSTMAcquired* pFrame = nullptr;
    bool bTopography = false;
    for (std::size_t i = 0; i < m_arrImages.size() && i < m_arrChannels.size(); ++i)
    {
        const bool bIsTopography = m_arrChannels[i] && m_arrChannels[i]->GetName() == "Topography";
        if (m_arrImages[i] && (!pFrame || bIsTopography))
        {
            pFrame = m_arrImages[i];
            bTopography = bIsTopography;
        }
    }
    if (!pFrame)
        return;
    // The next frame is under way: its lines go into the image meanwhile.
    std::unique_ptr<CImageSTMAcquired> pCopy;
    if (pDoc->LockMutex(DADOC_MUTEX_RESIZE, "CDialogMovieAcquisitionInProgress::CorrectDrift"))
    {
        pCopy.reset(new (std::nothrow) CImageSTMAcquired(pFrame));
        pDoc->ReleaseMutex(DADOC_MUTEX_RESIZE);
    }
    CString strMaximum;
    std::unique_ptr<CImageSTMAcquired> pCorrelation;
    const bool bCorrelated = pCopy && pDrift->CorrectMovieFrame(*pCopy, &strMaximum, &pCorrelation);
    // Only the topography tells the sample's height.
    if (pCopy && bTopography)
        pDrift->CorrectMovieHeight(*pCopy);
    if (!bCorrelated)
        return;
    SetDlgItemText(IDC_EDIT_MAXPOSITION, strMaximum);
    if (!pCorrelation || !m_previewCorrelation.GetSafeHwnd())
        return;
    m_previewCorrelation.SetGraph(pCorrelation.get());
    m_pCorrelation = std::move(pCorrelation);
    m_previewCorrelation.InitPreview();
    m_previewCorrelation.Refresh(FALSE, TRUE);
}

void CDialogMovieAcquisitionInProgress::UpdateFinishTime()
{
    const CMovieAcquisitionData* pData = GetMovieAcquisitionData();
    const CMicro* pMicro = GetMicro();
    const CTopo* pTopo = GetTopo();
    const int nFrames = pData ? pData->GetNumberOfFrames() : 0;
    const double lfFrameMs =
        (pTopo ? pTopo->m_iPoints.load() : 0) * (pMicro ? pMicro->GetLineTime() : 0.0) * 1000.0 +
        (pData ? pData->GetTimeDelay() : 0);
    const double lfRemaining = lfFrameMs * std::max(nFrames - m_iFrameCounter, 0);
    SYSTEMTIME finish = m_tCurrent;
    const long long llMs = static_cast<long long>(Hundredths(m_tCurrent)) * 10 +
                           (m_tCurrent.wMilliseconds % 10) +
                           (std::isfinite(lfRemaining) ? static_cast<long long>(lfRemaining) : 0LL);
    const long long llDay = llMs % (static_cast<long long>(HUNDREDTHS_PER_DAY) * 10);
    finish.wHour = static_cast<WORD>(llDay / 3600000);
    finish.wMinute = static_cast<WORD>(llDay / 60000 % 60);
    finish.wSecond = static_cast<WORD>(llDay / 1000 % 60);
    finish.wMilliseconds = static_cast<WORD>(llDay % 1000);
    SetDlgItemText(IDC_EDIT_FINISHTIME, FormatTime(finish));
}

void CDialogMovieAcquisitionInProgress::ShowTexts()
{
    CString text;
    text.Format("%d", m_iFrameCounter);
    SetDlgItemText(IDC_EDIT_CURRENTFRAME, text);
    SetDlgItemText(IDC_EDIT_CURRENTTIME, FormatTime(m_tCurrent));
}

void CDialogMovieAcquisitionInProgress::OnButtonStopAndSave()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    if (CSavingOptions* pSaving = GetSavingOptions())
        pSaving->IncrementFileNumber();
    DestroyWindow();
}

void CDialogMovieAcquisitionInProgress::OnButtonCancel()
{
    if (m_bClosing)
        return;
    if (!m_bNoConfirmation && ShowMessageBox(CANCEL_QUESTION, MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    m_bClosing = true;
    if (m_bDeleteFiles)
        for (const CString& strPath : m_arrPaths)
            if (FileExists(strPath) && !DeleteFileA(strPath))
                LogMessage("[CDialogMovieAcquisitionInProgress::OnButtonCancel] %s could not be deleted",
                           strPath.GetString());
    DestroyWindow();
}

void CDialogMovieAcquisitionInProgress::OnCancel()
{
    OnButtonCancel();
}

void CDialogMovieAcquisitionInProgress::OnDestroy()
{
    // No more frame messages reach the window from here on.
    if (GetDspWindow(DSP_WINDOW_MOVIE_PROGRESS_DIALOG) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_MOVIE_PROGRESS_DIALOG, nullptr);
    if (CMovieAcquisitionData* pData = GetMovieAcquisitionData())
        pData->SetState(MOVIE_STATE_IDLE);
    m_previewCorrelation.SetGraph(nullptr);
    CDialogResizing::OnDestroy();
    // The scan goes on with the parameters of the bar again.
    if (CTopoDlgBar* pBar = GetTopoDlgBar(); pBar && pBar->GetSafeHwnd())
        pBar->OnSend();
}

void CDialogMovieAcquisitionInProgress::PostNcDestroy()
{
    delete this;
}
