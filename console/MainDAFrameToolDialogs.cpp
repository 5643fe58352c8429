// The acquisition frame's modeless tool dialogs, each shown by its command and gone when the
// command comes again; the open ones hear the frame's broadcasts.
#include "acquisition/AtomTrackingData.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/OpticalFiberEtchingData.h"
#include "acquisition/PhotodiodeData.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogAtomTracking.h"
#include "console/DialogForceCalibration.h"
#include "console/DialogInputGainsAndOffsets.h"
#include "console/DialogOpticalFiberEtching.h"
#include "console/DialogPhotodiode.h"
#include "console/DialogTessarelDigitalSignals.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "movies/DialogMovieAcquisition.h"
#include "movies/DialogMovieAcquisitionInProgress.h"
#include "platform/ui/CmdUI.h"
#include "resources/Resource.h"

template <typename T> void CMainDAFrame::ToggleToolDialog(T*& pMember, UINT nIDTemplate)
{
    if (pMember)
    {
        T* pGone = pMember;
        pMember = nullptr;
        RemoveToolDialog(pGone);
        return;
    }
    CWnd* pParent = GetSafeHwnd() ? this : nullptr;
    T* pDialog = new (std::nothrow) T(pParent);
    if (!pDialog || !pDialog->Create(nIDTemplate, pParent))
    {
        LogMessage("[CMainDAFrame::ToggleToolDialog] The dialog %s could not be made",
                   pDialog ? pDialog->GetRuntimeClassName() : "");
        delete pDialog;
        return;
    }
    AddToolDialog(pDialog);
    pMember = pDialog;
}

void CMainDAFrame::AddToolDialog(CDialog* pDialog)
{
    pDialog->ShowWindow(SW_SHOW);
    std::lock_guard<std::mutex> lock(m_mxDialogBars);
    m_arrayDialog.Add(pDialog);
}

void CMainDAFrame::RemoveToolDialog(CDialog* pGone)
{
    {
        std::lock_guard<std::mutex> lock(m_mxDialogBars);
        for (int i = 0; i < m_arrayDialog.GetSize(); ++i)
            if (m_arrayDialog[i] == pGone)
            {
                m_arrayDialog.RemoveAt(i);
                break;
            }
    }
    if (pGone->GetSafeHwnd())
        pGone->DestroyWindow();
    delete pGone;
}

void CMainDAFrame::ToggleDialogTessarelDigitalSignals()
{
    ToggleToolDialog(m_pDialogTessarelDigitalSignals, IDD_DIALOG_TESSAREL_DIGITAL_SIGNALS);
}

void CMainDAFrame::OnTessarelDigitalSignals()
{
    ToggleDialogTessarelDigitalSignals();
}

void CMainDAFrame::OnUpdateTessarelDigitalSignals(CCmdUI* pCmdUI)
{
    const CWnd* pWindow = m_pDialogTessarelDigitalSignals;
    pCmdUI->Enable(m_pDADoc != nullptr ? TRUE : FALSE);
    pCmdUI->SetCheck(pWindow && pWindow->GetSafeHwnd() && pWindow->IsWindowVisible() ? 1 : 0);
}

void CMainDAFrame::ToggleDialogInputGainsAndOffsets()
{
    ToggleToolDialog(m_pDialogInputGainsAndOffsets, IDD_DIALOG_INPUT_GAINS_AND_OFFSETS);
}

void CMainDAFrame::OnInputGainsAndOffsets()
{
    // A close of the dialog asks for this too: only an open dialog goes then.
    if (m_pDialogInputGainsAndOffsets || (m_pDADoc != nullptr && GetTessarel()))
        ToggleDialogInputGainsAndOffsets();
}

void CMainDAFrame::OnUpdateInputGainsAndOffsets(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDialogInputGainsAndOffsets || (m_pDADoc != nullptr && GetTessarel()) ? TRUE : FALSE);
    pCmdUI->SetCheck(m_pDialogInputGainsAndOffsets ? 1 : 0);
}

void CMainDAFrame::ToggleDialogPhotodiode()
{
    CDADoc* pDoc = m_pDADoc;
    // The tune lives with its window: closed by its command as by its close box, the window gives
    // the DSP thread back what it did before the tune, or the scan would never go on.
    if (m_pDialogPhotodiode && pDoc && pDoc->m_pPhotodiodeData)
        pDoc->m_pPhotodiodeData->StopTuneIfRunning();
    ToggleToolDialog(m_pDialogPhotodiode, IDD_DIALOG_PHOTODIODE);
    // A closed window leaves the first head's channels for the next tune.
    if (!m_pDialogPhotodiode && pDoc && pDoc->m_pPhotodiodeData)
    {
        pDoc->m_pPhotodiodeData->SetHead(0);
        pDoc->m_pPhotodiodeData->UpdateChannels();
    }
}

void CMainDAFrame::ToggleDialogAtomTracking()
{
    ToggleToolDialog(m_pDialogAtomTracking, IDD_DIALOG_ATOM_TRACKING);
    SetDialogAtomTracking(m_pDialogAtomTracking);
}

void CMainDAFrame::OnAtomTracking()
{
    const CAtomTrackingData* pData = GetAtomTrackingData();
    if (m_pDialogAtomTracking && pData && pData->m_bTrackingOn)
    {
        ShowMessageBox(CDialogAtomTracking::STOP_BEFORE_CLOSING, MB_ICONINFORMATION);
        return;
    }
    if (m_pDialogAtomTracking || pData)
        ToggleDialogAtomTracking();
}

void CMainDAFrame::OnUpdateAtomTracking(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDialogAtomTracking || GetAtomTrackingData() ? TRUE : FALSE);
    pCmdUI->SetCheck(m_pDialogAtomTracking ? 1 : 0);
}

void CMainDAFrame::ToggleDialogForceCalibration()
{
    ToggleToolDialog(m_pDialogForceCalibration, IDD_DIALOG_CALIBRATE);
}

void CMainDAFrame::OnForceCalibration()
{
    // A close of the dialog asks for this too: only an open dialog goes then.
    if (m_pDialogForceCalibration || (m_pDADoc != nullptr && GetForceCaliData() && !IsActiveHeadSTM()))
        ToggleDialogForceCalibration();
}

void CMainDAFrame::OnUpdateForceCalibration(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDialogForceCalibration ||
                           (m_pDADoc != nullptr && GetForceCaliData() && !IsActiveHeadSTM())
                       ? TRUE
                       : FALSE);
    pCmdUI->SetCheck(m_pDialogForceCalibration ? 1 : 0);
}

void CMainDAFrame::ToggleDialogOpticalFiberEtching()
{
    ToggleToolDialog(m_pDialogOpticalFiberEtching, IDD_DIALOG_OPTICAL_FIBER_ETCHING);
    SetDialogOpticalFiberEtching(m_pDialogOpticalFiberEtching);
}

void CMainDAFrame::OnOpticalFiberEtching()
{
    if (m_pDialogOpticalFiberEtching && CDialogOpticalFiberEtching::IsDetecting())
    {
        ShowMessageBox(CDialogOpticalFiberEtching::CANNOT_CLOSE, MB_ICONINFORMATION);
        return;
    }
    if (m_pDialogOpticalFiberEtching || GetOpticalFiberEtchingData())
        ToggleDialogOpticalFiberEtching();
}

void CMainDAFrame::OnUpdateOpticalFiberEtching(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pDialogOpticalFiberEtching || GetOpticalFiberEtchingData() ? TRUE : FALSE);
    pCmdUI->SetCheck(m_pDialogOpticalFiberEtching ? 1 : 0);
}

void CMainDAFrame::DestroyToolDialogs()
{
    if (m_pDialogForceCalibration)
        ToggleDialogForceCalibration();
    if (m_pDialogOpticalFiberEtching)
    {
        // The acquisition ends: a detection still running ends with it.
        if (COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData())
        {
            pData->SetOpenDetection(false);
            pData->SetCloseDetection(false);
        }
        ToggleDialogOpticalFiberEtching();
    }
    if (m_pDialogPhotodiode)
        ToggleDialogPhotodiode();
    if (m_pDialogAtomTracking)
        ToggleDialogAtomTracking();
    if (m_pDialogTessarelDigitalSignals)
        ToggleDialogTessarelDigitalSignals();
    if (m_pDialogInputGainsAndOffsets)
        ToggleDialogInputGainsAndOffsets();
    CloseCoarseXYMotion();
    if (m_pDialogJoystickHelp)
        OnJoystickHelp();
    EndMovieAcquisition();
}

void CMainDAFrame::EndMovieAcquisition()
{
    if (m_pDialogMovieAcquisition)
        ToggleDialogMovieAcquisition();
    // A run still going keeps the frames it stored.
    if (m_pDialogMovieAcquisitionInProgress && m_pDialogMovieAcquisitionInProgress->GetSafeHwnd())
        m_pDialogMovieAcquisitionInProgress->OnButtonStopAndSave();
}

void CMainDAFrame::ToggleDialogMovieAcquisition()
{
    ToggleToolDialog(m_pDialogMovieAcquisition, IDD_DIALOG_MOVIE_ACQUISITION);
}

void CMainDAFrame::OnMovieAcquisition()
{
    if (m_pDialogMovieAcquisition || (GetMovieAcquisitionData() && !m_pDialogMovieAcquisitionInProgress))
        ToggleDialogMovieAcquisition();
}

void CMainDAFrame::OnUpdateMovieAcquisition(CCmdUI* pCmdUI)
{
    const bool bOpen = m_pDialogMovieAcquisition != nullptr;
    pCmdUI->Enable(bOpen || (GetMovieAcquisitionData() && !m_pDialogMovieAcquisitionInProgress) ? TRUE
                                                                                                : FALSE);
    pCmdUI->SetCheck(bOpen || m_pDialogMovieAcquisitionInProgress ? 1 : 0);
}

void CMainDAFrame::StartMovieAcquisitionProgress()
{
    if (m_pDialogMovieAcquisitionInProgress)
        return;
    CWnd* pParent = GetSafeHwnd() ? this : nullptr;
    auto* pDialog = new (std::nothrow) CDialogMovieAcquisitionInProgress(pParent);
    if (!pDialog)
        return;
    // Before the window: its start already counts on the member.
    m_pDialogMovieAcquisitionInProgress = pDialog;
    for (int i = 0; i < 3; ++i)
        if (CParentChannelsView* pViewer = GetChannelViewer(i); pViewer && pViewer->GetSafeHwnd())
            pViewer->EnableWindow(FALSE);
    if (!pDialog->Create(pParent))
    {
        LogMessage("[CMainDAFrame::StartMovieAcquisitionProgress] The progress dialog could not be made");
        delete pDialog;
        return;
    }
    if (pDialog->GetSafeHwnd())
        pDialog->ShowWindow(SW_SHOW);
}
