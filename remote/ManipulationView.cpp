#include "remote/ManipulationView.h"

#include <atomic>
#include <memory>
#include <utility>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LithoCurvesBaseImage.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/SavingOptions.h"
#include "console/ConsoleAccessors.h"
#include "console/DAFrame.h"
#include "console/MainDAFrame.h"
#include "data/Curve.h"
#include "data/LithoCurves.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspFirmware.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/WindowPlacementText.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/run/LithoRunData.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WindowHandles.h"
#include "platform/win/LogSink.h"
#include "remote/DialogNanomanipulationSettings.h"
#include "remote/ManipulationDoc.h"
#include "remote/ManipulationRamp.h"
#include "remote/ManipulationToolBar.h"
#include "resources/Resource.h"

namespace
{
std::atomic<CManipulationView*> s_pView{nullptr};
// The view's window, for the workers that post to it: a handle outlives its window safely.
std::atomic<HWND> s_hViewWindow{nullptr};

// Between the tries of an action the board has to echo.
constexpr int ECHO_POLL_MS = 5;
// The DSP parameter that tells the manipulation which drawing configuration it runs.
constexpr int MANIPULATION_CONFIG_PARAMETER = 285;
constexpr int SCROLL_SIZE = 100;
// How long the saved file's name stays on the screen.
constexpr int SAVED_MESSAGE_MS = 2000;

CManipulationSettings* Settings()
{
    return GetManipulationSettings();
}

// A configuration added in the lithography face is listed in the toolbar too.
void RefillToolBarConfigs()
{
    const CManipulationView* pView = s_pView.load(std::memory_order_acquire);
    if (CManipulationToolBar* pToolBar = pView ? pView->GetToolBar() : nullptr)
        pToolBar->FillConfigCombo();
}
} // namespace

IMPLEMENT_DYNCREATE(CManipulationView)

BEGIN_MESSAGE_MAP(CManipulationView, CScrollView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_COMMAND(ID_MANIPULATION_ACTIVE, &CManipulationView::OnManipulationActive)
ON_COMMAND(ID_MANIPULATION_APPLY, &CManipulationView::OnManipulationApply)
ON_COMMAND(ID_MANIPULATION_MODIFY_ON_MOVE, &CManipulationView::OnManipulationModifyOnMove)
ON_COMMAND(ID_MANIPULATION_SAVE, &CManipulationView::OnManipulationSave)
ON_COMMAND(ID_MANIPULATION_SETTINGS, &CManipulationView::OnManipulationSettings)
ON_CONTROL(CBN_SELCHANGE, IDC_MANIPULATION_COMBO_CONFIG, &CManipulationView::OnConfigChange)
ON_CONTROL(CBN_SELCHANGE, IDC_MANIPULATION_COMBO_INPUT_CHANNEL, &CManipulationView::OnInputChannelChange)
ON_UPDATE_COMMAND_UI(ID_MANIPULATION_APPLY, &CManipulationView::OnUpdateApply)
ON_UPDATE_COMMAND_UI(ID_MANIPULATION_MODIFY_ON_MOVE, &CManipulationView::OnUpdateModifyOnMove)
ON_UPDATE_COMMAND_UI(ID_MANIPULATION_SETTINGS, &CManipulationView::OnUpdateSettings)
ON_UPDATE_COMMAND_UI(ID_MANIPULATION_COMBO_INPUT_CHANNEL, &CManipulationView::OnUpdateSettings)
ON_UPDATE_COMMAND_UI(ID_MANIPULATION_COMBO_CONFIG, &CManipulationView::OnUpdateSettings)
ON_UPDATE_COMMAND_UI(ID_MANIPULATION_SAVE, &CManipulationView::OnUpdateSave)
ON_MESSAGE(WM_MANIPULATION_NEW_CURVE, &CManipulationView::OnNewCurve)
ON_MESSAGE(WM_MANIPULATION_CURVE_DATA, &CManipulationView::OnCurveData)
ON_MESSAGE(WM_MANIPULATION_CURVE_END, &CManipulationView::OnCurveEnd)
ON_MESSAGE(WM_CHILD_FRAME_CLOSE, &CManipulationView::OnChildFrameClose)
END_MESSAGE_MAP()

CManipulationView::CManipulationView()
{
    s_pView.store(this, std::memory_order_release);
}

CManipulationView::~CManipulationView()
{
    CManipulationView* pThis = this;
    s_pView.compare_exchange_strong(pThis, nullptr);
}

CManipulationView* GetManipulationView()
{
    return s_pView.load(std::memory_order_acquire);
}

BOOL PostToManipulationView(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(s_hViewWindow.load(std::memory_order_acquire), message, wParam, lParam);
}

CManipulationDoc* CManipulationView::GetManipulationDocument() const
{
    return dynamic_cast<CManipulationDoc*>(GetDocument());
}

int CManipulationView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    s_hViewWindow.store(GetSafeHwnd(), std::memory_order_release);
    CIniFile* pIni = GetIniFile();
    if (CManipulationSettings* pSettings = Settings())
        if (CChannelsManagerInput* pChannels = GetChannelsManagerInput())
        {
            const CString strName =
                pIni ? pIni->GetString(CManipulationSettings::SECTION, "Input Channel") : CString();
            CChannel* pChannel = strName.IsEmpty() ? nullptr : pChannels->FindChannel(strName);
            if (!pChannel)
                pChannel = pChannels->GetNextAcquiredChannel(1);
            pSettings->m_pInputChannel = pChannel;
        }
    m_pToolBar = std::make_unique<CManipulationToolBar>();
    if (!m_pToolBar->Create(GetParentFrame()))
        m_pToolBar.reset();
    SetManipulationConfigsRefill(&RefillToolBarConfigs);
    if (CWnd* pFrame = GetParentFrame(); pIni && pFrame && pIni->HasKey(PLACEMENT_SECTION, PLACEMENT_KEY))
    {
        WINDOWPLACEMENT placement{};
        if (ParseWindowPlacement(pIni->GetString(PLACEMENT_SECTION, PLACEMENT_KEY), &placement) &&
            placement.rcNormalPosition.left >= 0 && placement.rcNormalPosition.top >= 0)
            pFrame->SetWindowPlacement(&placement);
    }
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->LoadDrawingConfigs();
    if (m_pToolBar)
        m_pToolBar->FillConfigCombo();
    return 0;
}

void CManipulationView::OnDestroy()
{
    CIniFile* pIni = GetIniFile();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (CWnd* pFrame = GetParentFrame(); pIni && pFrame && pFrame->GetWindowPlacement(&placement))
        pIni->SetString(PLACEMENT_SECTION, PLACEMENT_KEY, FormatWindowPlacement(placement));
    CManipulationView* pThis = this;
    if (s_pView.compare_exchange_strong(pThis, nullptr))
        s_hViewWindow.store(nullptr, std::memory_order_release);
    CScrollView::OnDestroy();
}

void CManipulationView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    if (CDocument* pDoc = GetDocument())
        pDoc->SetTitle(TITLE);
    SetScrollSizes(MM_TEXT, CSize(SCROLL_SIZE, SCROLL_SIZE));
}

void CManipulationView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    // The drawing fills the window whatever its size.
    Invalidate();
}

void CManipulationView::OnDraw(CDC* pDC)
{
    const CManipulationDoc* pDoc = GetManipulationDocument();
    const CCurve* pShown = pDoc ? pDoc->GetCurve(pDoc->GetSelected()) : nullptr;
    if (!pShown || !pDC)
        return;
    CRect rect;
    GetClientRect(&rect);
    SIZE size = {rect.Width(), rect.Height()};
    // Drawing does not change the curve; its drawing entry is not const.
    const_cast<CCurve*>(pShown)->Draw(pDC, size, POINT{rect.left, rect.top}, true);
}

bool CManipulationView::IsIdleAndActive() const
{
    const CManipulationSettings* pSettings = Settings();
    return pSettings && pSettings->m_bActive && !m_bRunning;
}

void CManipulationView::ToggleActive()
{
    CManipulationSettings* pSettings = Settings();
    if (!pSettings)
        return;
    if (pSettings->m_bActive)
    {
        Deactivate();
        return;
    }
    pSettings->m_bActive = true;
    // The code manager now runs the manipulation's configuration.
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->SetManipulationDrawingConfig(pSettings->m_strDrawingConfig,
                                               pManager->GetManipulationDrawingConfigIndex());
    if (CDPRam* pDPRam = GetDPRam())
        pDPRam->SetAction(DO_NOTHING);
    if (CLithoThread* pThread = GetLithoThread())
        pThread->DownloadProgram();
}

bool CManipulationView::Deactivate()
{
    CManipulationSettings* pSettings = Settings();
    CManipulationDoc* pDoc = GetManipulationDocument();
    if (!pSettings)
        return false;
    if (pDoc && pDoc->IsModified())
    {
        const int iAnswer = ShowMessageBox(TEXT_SAVE_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (iAnswer == IDCANCEL)
            return false;
        if (iAnswer == IDNO)
            pDoc->DiscardCurves();
        else if (!SaveCurves())
            return false;
    }
    pSettings->m_bActive = false;
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->SetLithoDrawingConfig(pManager->GetLithoDrawingConfigName(),
                                        pManager->GetLithoDrawingConfigIndex());
    Invalidate();
    return true;
}

bool CManipulationView::Apply()
{
    CManipulationSettings* pSettings = Settings();
    CLithoCodeManager* pManager = GetLithoCodeManager();
    CLithoThread* pThread = GetLithoThread();
    const CLithoDrawingConfig* pConfig =
        pSettings && pManager ? pManager->FindDrawingConfig(pSettings->m_strDrawingConfig) : nullptr;
    if (!pConfig || !pThread)
        return false;
    if (!pConfig->HasBothBlocks())
    {
        ShowMessageBox(TEXT_INVALID_CONFIG, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam || !GetDsp())
    {
        // Nothing would end the run: without a board no ramp comes back.
        LogMessage("[CManipulationView::Apply] A manipulation needs the DSP board");
        return false;
    }
    if (FindManipulationRampChannels(pConfig, &pSettings->m_iRampInputChannel,
                                     &pSettings->m_iRampOutputChannel))
        PostMessage(WM_MANIPULATION_NEW_CURVE, 0, 0);
    pDPRam->SetAction(DO_NOTHING);
    if (!pThread->DownloadProgram())
    {
        LogMessage("[CManipulationView::Apply] The lithography program could not be downloaded");
        return false;
    }
    pDPRam->SetActionAndWait(DO_NOTHING, ECHO_POLL_MS);
    LithoNode_t* pScratch = nullptr;
    LithoRestartProgram(pThread->GetProgram(), &pScratch);
    pThread->RunManipulation();
    m_bRunning = true;
    pDPRam->SetAction(DO_LITHO_RUN);
    return true;
}

bool CManipulationView::SaveCurves()
{
    CManipulationDoc* pDoc = GetManipulationDocument();
    CSavingOptions* pOptions = GetSavingOptions();
    if (!pDoc || pDoc->GetCurveCount() == 0 || !pOptions)
        return false;
    // The file takes copies: a failed save keeps the recorded curves and the modified flag.
    CLithoCurves curves;
    for (int i = 0; i < pDoc->GetCurveCount(); ++i)
        curves.AddCurve(std::make_unique<CCurve>(pDoc->GetCurve(i)));
    const CString path = LithoCurvesFilePath();
    if (!SaveLithoCurvesOverAcquisition(&curves, path))
    {
        ShowMessageBox(CLithoCurves::MESSAGE_SAVE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    ShowInfoMessage(path + "\nSaved successfully", "", SAVED_MESSAGE_MS);
    pOptions->IncrementFileNumber();
    pDoc->DiscardCurves();
    Invalidate();
    return true;
}

void CManipulationView::SelectConfig(const CString& strName, int iIndex)
{
    CManipulationSettings* pSettings = Settings();
    CLithoCodeManager* pManager = GetLithoCodeManager();
    if (!pSettings || !pManager)
        return;
    pSettings->m_strDrawingConfig = strName;
    pManager->SetManipulationDrawingConfig(strName, iIndex);
    const CLithoDrawingConfig* pConfig = pManager->FindDrawingConfig(strName);
    if (!pConfig || !pConfig->HasBothBlocks())
        ShowMessageBox(TEXT_INVALID_CONFIG, MB_OK | MB_ICONEXCLAMATION);
    // The DSP is told the index even of a configuration that cannot run.
    if (CDPRam* pDPRam = GetDPRam())
    {
        pDPRam->SetActionAndWait(DO_NOTHING, ECHO_POLL_MS);
        pDPRam->SetDPRamParameter(iIndex, MANIPULATION_CONFIG_PARAMETER);
        pDPRam->SetAction(DO_MANIPULATION_SET_SETTINGS);
    }
}

void CManipulationView::OnManipulationActive()
{
    ToggleActive();
}

void CManipulationView::OnManipulationApply()
{
    Apply();
}

void CManipulationView::OnManipulationModifyOnMove()
{
    if (CManipulationSettings* pSettings = Settings())
        pSettings->m_bModifyOnMove = !pSettings->m_bModifyOnMove;
}

void CManipulationView::OnManipulationSave()
{
    SaveCurves();
}

void CManipulationView::OnManipulationSettings()
{
    CDialogNanomanipulationSettings dialog(Settings(), this);
    dialog.DoModal();
}

void CManipulationView::OnConfigChange()
{
    CString strName;
    const int iIndex = m_pToolBar ? m_pToolBar->GetSelectedConfig(&strName) : -1;
    if (iIndex >= 0)
        SelectConfig(strName, iIndex);
}

void CManipulationView::OnInputChannelChange()
{
    if (CManipulationSettings* pSettings = Settings(); pSettings && m_pToolBar)
        pSettings->m_pInputChannel = m_pToolBar->GetSelectedInputChannel();
}

void CManipulationView::OnUpdateApply(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdleAndActive() ? TRUE : FALSE);
}

void CManipulationView::OnUpdateModifyOnMove(CCmdUI* pCmdUI)
{
    const CManipulationSettings* pSettings = Settings();
    pCmdUI->Enable(IsIdleAndActive() ? TRUE : FALSE);
    pCmdUI->SetCheck(pSettings && pSettings->m_bModifyOnMove ? 1 : 0);
}

void CManipulationView::OnUpdateSettings(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsIdleAndActive() ? TRUE : FALSE);
}

void CManipulationView::OnUpdateSave(CCmdUI* pCmdUI)
{
    const CManipulationDoc* pDoc = GetManipulationDocument();
    pCmdUI->Enable(pDoc && pDoc->GetCurveCount() > 0 && IsIdleAndActive() ? TRUE : FALSE);
}

LRESULT CManipulationView::OnNewCurve(WPARAM, LPARAM)
{
    if (CManipulationDoc* pDoc = GetManipulationDocument())
        pDoc->StartCurve();
    return 0;
}

LRESULT CManipulationView::OnCurveData(WPARAM wParam, LPARAM)
{
    std::unique_ptr<CCurve> pRamp(reinterpret_cast<CCurve*>(wParam));
    if (CManipulationDoc* pDoc = GetManipulationDocument())
        pDoc->AddCurveData(std::move(pRamp));
    return 0;
}

LRESULT CManipulationView::OnCurveEnd(WPARAM, LPARAM)
{
    if (CManipulationDoc* pDoc = GetManipulationDocument())
        pDoc->EndCurve();
    m_bRunning = false;
    Invalidate();
    UpdateWindow();
    return 0;
}

LRESULT CManipulationView::OnChildFrameClose(WPARAM, LPARAM)
{
    if (CMainDAFrame* pFrame = GetMainDAFrame())
        pFrame->OnManipulation();
    return 0;
}
