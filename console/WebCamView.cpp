#include "console/WebCamView.h"

#include <cmath>

#include "acquisition/SavingOptions.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogWebCamAdvancedSettings.h"
#include "console/DialogWebCamCompression.h"
#include "console/MainDAFrame.h"
#include "controls/WizardMessageBoxes.h"
#include "devices/DirectXPreviewHelper.h"
#include "devices/WebCamCaptureGraph.h"
#include "devices/WebCamDx.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "platform/kits/xImage.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/DC.h"
#include "platform/ui/Document.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ToolbarHelpers.h"
#include "shell/ZoltFileDialog.h"
#include "shell/ZoltToolBar.h"

namespace
{
// How long the saved snapshot's name stays on the screen.
constexpr int SAVED_MESSAGE_MS = 1000;

bool IsWizard()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp && pApp->IsAcquisitionWizard();
}

// In the wizard's own box while the wizard runs.
void ShowError(const CString& strText)
{
    if (IsWizard())
        ShowWizardMessageBox(strText, "Acquisition Wizard - Error", MB_OK, MB_ICONERROR, 0, 0, nullptr);
    else
        ShowMessageBox(strText, MB_ICONERROR);
}
} // namespace

IMPLEMENT_DYNCREATE(CWebCamView)

BEGIN_MESSAGE_MAP(CWebCamView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_MESSAGE(WM_WEBCAM_GRAPH_NOTIFY, &CWebCamView::OnWebcamGraphNotify)
ON_COMMAND(ID_WEBCAM_RESET_SIZE, &CWebCamView::OnWebcamResetSize)
ON_COMMAND(ID_WEBCAM_KEEP_ASPECT_RATIO, &CWebCamView::OnWebcamKeepAspectRatio)
ON_COMMAND(ID_WEBCAM_START, &CWebCamView::OnWebcamStart)
ON_COMMAND(ID_WEBCAM_PAUSE, &CWebCamView::OnWebcamPause)
ON_COMMAND(ID_WEBCAM_STOP, &CWebCamView::OnWebcamStop)
ON_COMMAND(ID_WEBCAM_RECORD, &CWebCamView::OnWebcamRecord)
ON_COMMAND(ID_BUTTON_WEBCAM_SAVE_PICTURE, &CWebCamView::OnButtonWebcamSavePicture)
ON_COMMAND(ID_WEBCAM_VIDEO_COMPRESSION, &CWebCamView::OnWebcamVideoCompression)
ON_COMMAND(ID_WEBCAM_VIDEO_ADVANCED_SETTINGS, &CWebCamView::OnWebcamVideoAdvancedSettings)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_RESET_SIZE, &CWebCamView::OnUpdateConnectedIdle)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_KEEP_ASPECT_RATIO, &CWebCamView::OnUpdateConnectedIdle)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_RECORD, &CWebCamView::OnUpdateConnectedIdle)
ON_UPDATE_COMMAND_UI(ID_BUTTON_WEBCAM_SAVE_PICTURE, &CWebCamView::OnUpdateConnectedIdle)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_VIDEO_COMPRESSION, &CWebCamView::OnUpdateConnectedIdle)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_START, &CWebCamView::OnUpdateStart)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_PAUSE, &CWebCamView::OnUpdatePause)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_STOP, &CWebCamView::OnUpdateStop)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_VIDEO_ADVANCED_SETTINGS, &CWebCamView::OnUpdateNotRecording)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_VIDEO_SOURCE, &CWebCamView::OnUpdateDriverDialogs)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_VIDEO_FORMAT, &CWebCamView::OnUpdateDriverDialogs)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_VIDEO_DISPLAY, &CWebCamView::OnUpdateDriverDialogs)
ON_UPDATE_COMMAND_UI(ID_WEBCAM_DX_CONFIGURATION, &CWebCamView::OnUpdateDriverDialogs)
END_MESSAGE_MAP()

CWebCamView::CWebCamView() : m_pCamera(std::make_unique<CWebCamDx>()) {}

CWebCamView::~CWebCamView()
{
    if (CIniFile* pIni = GetIniFile())
        pIni->SetString(SECTION, KEY_CODEC, m_pCamera->GetCompression());
}

bool CWebCamView::IsPreviewing() const
{
    return m_pCamera->IsPreviewing();
}

bool CWebCamView::IsRecording() const
{
    return m_pCamera->IsRecording();
}

int CWebCamView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pToolBar = std::make_unique<CZoltToolBar>(IDR_WEBCAM);
    if (!m_pToolBar->Create(GetParentFrame()))
        m_pToolBar.reset();
    else
        ApplyToolbarHideShowSettings(m_pToolBar.get(), IDR_WEBCAM);
    return 0;
}

void CWebCamView::ApplyToolbarSettings()
{
    if (!m_pToolBar)
        return;
    ApplyToolbarHideShowSettings(m_pToolBar.get(), IDR_WEBCAM);
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->RecalcLayout();
}

void CWebCamView::OnInitialUpdate()
{
    if (CDocument* pDoc = GetDocument())
        pDoc->SetTitle(TITLE);
    CView::OnInitialUpdate();
    ConnectFromSettings();
}

void CWebCamView::ConnectFromSettings()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    const bool bWizard = IsWizard();
    m_pCamera->SetCompression(pIni->HasKey(SECTION, KEY_CODEC)
                                  ? pIni->GetString(SECTION, KEY_CODEC, "String", true)
                                  : CString(CWebCamCaptureGraph::NO_COMPRESSION));
    CString strDriver = pIni->GetString(SECTION, KEY_DEFAULT_DRIVER);
    const int iSaved = strDriver == NO_DRIVER ? -1 : m_pCamera->FindDevice(strDriver);
    bool bConnected = iSaved >= 0 && ConnectDriver(iSaved, !bWizard);
    if (!bConnected && bWizard)
    {
        CStringsArray arrNames;
        m_pCamera->GetDeviceNames(&arrNames);
        for (int i = 0; i < arrNames.GetSize() && !bConnected; ++i)
            if (ConnectDriver(i, false))
            {
                bConnected = true;
                strDriver = arrNames[i];
            }
    }
    m_bUseDefaultFileNames = !bWizard && pIni->GetBool(SECTION, KEY_DEFAULT_NAMES);
    if (bWizard)
    {
        if (bConnected)
            pIni->SetString(SECTION, KEY_DEFAULT_DRIVER, strDriver);
        else
            ShowWizardMessageBox(
                "Is not possible to connect to the optical microscope,\nplease verify the camera "
                "and the drivers.",
                "Acquisition Wizard - Info", MB_OK, MB_USERICON, IDI_ICON_WIZARD, 0, nullptr);
    }
    pIni->SetBool(SECTION, KEY_DEFAULT_NAMES, m_bUseDefaultFileNames);
}

bool CWebCamView::ConnectDriver(int iIndex, bool bShowErrors)
{
    if (!m_pCamera->IsCreated())
        m_pCamera->Create(GetSafeHwnd());
    if (!m_pCamera->IsCreated())
        return false;
    if (m_pCamera->IsConnected())
        m_pCamera->Disconnect();
    m_iDeviceIndex = -1;
    Invalidate(TRUE);
    if (iIndex == -1)
        return true;
    CWaitCursor wait;
    if (!m_pCamera->Connect(iIndex))
    {
        if (bShowErrors)
            ShowError(TEXT_CANNOT_CONNECT);
        return false;
    }
    m_iDeviceIndex = iIndex;
    m_pCamera->StartPreview();
    FitFrameToVideo(false);
    return true;
}

CSize CWebCamView::FitToAspectRatio(int iVideoWidth, int iVideoHeight, int iClientWidth, int iClientHeight)
{
    if (iVideoWidth <= 0 || iVideoHeight <= 0)
        return CSize(iClientWidth, iClientHeight);
    const double lfRatio = static_cast<double>(iVideoWidth) / iVideoHeight;
    const int iWidth = static_cast<int>(std::lround(lfRatio * iClientHeight));
    if (iWidth > iClientWidth)
        return CSize(iWidth, iClientHeight);
    return CSize(iClientWidth, static_cast<int>(std::lround(iClientWidth / lfRatio)));
}

void CWebCamView::FitFrameToVideo(bool bAspectRatio)
{
    int iWidth = 0;
    int iHeight = 0;
    // Nothing is known of a video that has not shown a frame.
    if (!m_pCamera->GetVideoSize(&iWidth, &iHeight) || iWidth <= 0 || iHeight <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    if (bAspectRatio)
    {
        const CSize fitted = FitToAspectRatio(iWidth, iHeight, client.Width(), client.Height());
        iWidth = fitted.cx;
        iHeight = fitted.cy;
    }
    CFrameWnd* pFrame = GetParentFrame();
    if (!pFrame)
        return;
    // The frame keeps what lies around the view's client area: its border and the toolbar.
    CRect frame;
    pFrame->GetWindowRect(&frame);
    pFrame->SetWindowPos(nullptr, 0, 0, frame.Width() + iWidth - client.Width(),
                         frame.Height() + iHeight - client.Height(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CWebCamView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (!m_pCamera->IsRecording())
        Invalidate(FALSE);
}

void CWebCamView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    CxImage frame;
    if (m_pCamera->GetLastFrame(&frame))
    {
        frame.Draw(pDC->GetSafeHdc(), client, nullptr, true);
        return;
    }
    pDC->FillSolidRect(&client, RGB(0, 0, 0));
    CStringsArray arrNames;
    m_pCamera->GetDeviceNames(&arrNames);
    const char* pszText = arrNames.GetSize() == 0     ? TEXT_NO_CAMERA
                          : !m_pCamera->IsConnected() ? TEXT_NOT_CONNECTED
                                                      : TEXT_NO_PICTURE;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(RGB(255, 255, 255));
    pDC->DrawText(CString(pszText), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

LRESULT CWebCamView::OnWebcamGraphNotify(WPARAM, LPARAM)
{
    m_pCamera->HandleGraphNotify();
    Invalidate(FALSE);
    return 0;
}

void CWebCamView::SetWindowTitle(const char* pszFormat)
{
    CString strTitle;
    strTitle.Format(pszFormat, TITLE);
    if (CDocument* pDoc = GetDocument())
        pDoc->SetTitle(strTitle);
}

void CWebCamView::ShowWriteError(const CString& strPath)
{
    ShowError("Cannot write to \"" + strPath + "\"");
}

void CWebCamView::OnWebcamResetSize()
{
    FitFrameToVideo(false);
}

void CWebCamView::OnWebcamKeepAspectRatio()
{
    FitFrameToVideo(true);
}

void CWebCamView::OnWebcamStart()
{
    if (!m_pCamera->IsConnected())
        return;
    m_pCamera->StartPreview();
    SetWindowTitle("%s");
    Invalidate(FALSE);
}

void CWebCamView::OnWebcamPause()
{
    if (!m_pCamera->IsConnected())
        return;
    m_pCamera->PausePreview();
    SetWindowTitle("%s (Paused)");
    Invalidate(FALSE);
}

void CWebCamView::OnWebcamRecord()
{
    const CString strPath = ChooseOutputFile(".avi");
    if (strPath.IsEmpty())
        return;
    if (!m_pCamera->SetRecordingFile(strPath))
    {
        ShowWriteError(strPath);
        return;
    }
    if (!m_pCamera->StartRecording())
        return;
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->ModifyStyle(WS_THICKFRAME | WS_MAXIMIZEBOX, 0);
    SetWindowTitle("%s (Recording...)");
}

void CWebCamView::StopRecording()
{
    if (!m_pCamera->IsRecording())
        return;
    if (!m_pCamera->StopRecording())
        ShowError("The movie could not be written whole.");
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->ModifyStyle(0, WS_THICKFRAME | WS_MAXIMIZEBOX);
    SetWindowTitle("%s");
}

void CWebCamView::OnWebcamStop()
{
    StopRecording();
}

void CWebCamView::OnButtonWebcamSavePicture()
{
    const CString strPath = ChooseOutputFile(".bmp");
    if (strPath.IsEmpty())
        return;
    if (!m_pCamera->SaveSnapshot(strPath))
    {
        ShowWriteError(strPath);
        return;
    }
    if (!IsWizard())
        ShowInfoMessage(strPath + "\nSaved successfully", TITLE, SAVED_MESSAGE_MS);
}

CString CWebCamView::ChooseOutputFile(const CString& strExtension)
{
    if (CSavingOptions* pOptions = m_bUseDefaultFileNames ? GetSavingOptions() : nullptr)
    {
        CString strPath = pOptions->GetFolder();
        if (strPath.IsEmpty() || (strPath.Right(1) != "/" && strPath.Right(1) != "\\"))
            strPath += "/";
        strPath += pOptions->GetNameWithNumber() + strExtension;
        pOptions->IncrementFileNumber();
        return strPath;
    }
    const bool bBitmap = strExtension == ".bmp";
    CZoltFileDialog dialog(FALSE, strExtension.Right(3), nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           bBitmap ? "Bitmap Files (*.bmp)|*.bmp||" : "Movie Files (*.avi)|*.avi||", nullptr,
                           1);
    if (dialog.DoModal() != IDOK)
        return CString();
    return dialog.GetPathName();
}

void CWebCamView::OnWebcamVideoCompression()
{
    if (!m_pCamera->IsConnected())
        return;
    CDialogWebCamCompression dialog(m_pCamera->GetCompressors(), m_pCamera->GetCompression());
    if (dialog.DoModal() == IDOK && dialog.GetCompression() != m_pCamera->GetCompression())
        m_pCamera->SetCompression(dialog.GetCompression());
}

void CWebCamView::OnWebcamVideoAdvancedSettings()
{
    CDialogWebCamAdvancedSettings dialog(m_iDeviceIndex, this);
    if (dialog.DoModal() != IDOK)
        return;
    if (CIniFile* pIni = GetIniFile())
        SetUseDefaultFileNames(pIni->GetBool(SECTION, KEY_DEFAULT_NAMES));
}

void CWebCamView::OnUpdateConnectedIdle(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCamera->IsConnected() && !m_pCamera->IsRecording() ? TRUE : FALSE);
}

void CWebCamView::OnUpdateStart(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(
        m_pCamera->IsConnected() && !m_pCamera->IsPreviewing() && !m_pCamera->IsRecording() ? TRUE : FALSE);
}

void CWebCamView::OnUpdatePause(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(
        m_pCamera->IsConnected() && m_pCamera->IsPreviewing() && !m_pCamera->IsRecording() ? TRUE : FALSE);
}

void CWebCamView::OnUpdateStop(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCamera->IsConnected() && m_pCamera->IsRecording() ? TRUE : FALSE);
}

void CWebCamView::OnUpdateNotRecording(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCamera->IsRecording() ? FALSE : TRUE);
}

void CWebCamView::OnUpdateDriverDialogs(CCmdUI* pCmdUI)
{
    // A kernel capture device has no driver dialogs or property pages of its own.
    pCmdUI->Enable(FALSE);
}

void CWebCamView::OnDestroy()
{
    ConnectDriver(-1, false);
    m_pCamera->Destroy();
    if (CMainDAFrame* pFrame = GetMainDAFrame())
    {
        pFrame->m_pWebCamDoc = nullptr;
        pFrame->UpdateAntiNoiseThread();
    }
    CView::OnDestroy();
}
