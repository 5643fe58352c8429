#include <memory>
#include <vector>

#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/WindowPlacementText.h"
#include "litho/DialogLithoSettings.h"
#include "litho/LithoCodeView.h"
#include "litho/LithoConfigView.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/LithoSettings.h"
#include "litho/MainLithoFrame.h"
#include "litho/RichEditBarCompilingLithography.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltFileDialog.h"
#include "shell/ZoltMultiDocTemplate.h"

namespace
{
constexpr const char* WINDOWS_SECTION = "Lithography Windows Position";
constexpr const char* CODE_VISIBLE_KEY = "Code window visible";
constexpr const char* START_VISIBLE_KEY = "Start Draw configuration window visible";
constexpr const char* FINISH_VISIBLE_KEY = "Finish Draw configuration window visible";
constexpr const char* DESIGN_VISIBLE_KEY = "Design window visible";
constexpr const char* CODE_POSITION_KEY = "Position of the code window";
constexpr const char* DESIGN_POSITION_KEY = "Position of the design window";
constexpr const char* START_POSITION_KEY = "Position of the start draw configuration window";
// Two blanks, as the settings files have always had it.
constexpr const char* FINISH_POSITION_KEY = "Position of the  finish draw configuration window";
constexpr const char* SOURCE_CODE_TITLE = "Source code";
constexpr const char* LITHO_FILTER = "Lithography session files (*.litho)|*.litho|All Files (*.*)|*.*||";
// Hide read-only, overwrite prompt.
constexpr DWORD LITHO_DIALOG_FLAGS = 6;

bool ReadVisible(CIniFile* pIni, const char* pszKey, bool bDefault)
{
    return pIni && pIni->HasKey(WINDOWS_SECTION, pszKey) ? pIni->GetBool(WINDOWS_SECTION, pszKey) : bDefault;
}

// The placement stored under the key is given to the view's MDI child when it parses and its
// normal position starts inside the client area.
void RestorePlacement(CWnd* pView, const char* pszKey)
{
    CIniFile* pIni = GetIniFile();
    CWnd* pChild = pView ? pView->GetParent() : nullptr;
    if (!pIni || !pChild || !pIni->HasKey(WINDOWS_SECTION, pszKey))
        return;
    WINDOWPLACEMENT placement{};
    if (ParseWindowPlacement(pIni->GetString(WINDOWS_SECTION, pszKey), &placement) &&
        placement.rcNormalPosition.left >= 0 && placement.rcNormalPosition.top >= 0)
        pChild->SetWindowPlacement(&placement);
}
} // namespace

template <class TView>
TView* CMainLithoFrame::OpenLithoWindow(UINT nIDResource, bool bVisible, const CString& strTitle)
{
    const CCommonApp* pApp = GetCommonApp();
    std::vector<CZoltMultiDocTemplate*> arrTemplates;
    if (!pApp || !pApp->GetTemplatesOfMenu(nIDResource, &arrTemplates) || arrTemplates.empty() ||
        !arrTemplates.front())
    {
        LogMessage("[CMainLithoFrame::InitLithoWindows] No document template %u", nIDResource);
        return nullptr;
    }
    CDocument* pDoc = arrTemplates.front()->OpenDocumentFile(nullptr, bVisible ? TRUE : FALSE);
    if (!pDoc)
        return nullptr;
    pDoc->SetTitle(strTitle);
    return dynamic_cast<TView*>(pDoc->GetFirstView());
}

CLithoCodeView* CMainLithoFrame::CreateCodeView(bool bVisible)
{
    CLithoCodeView* pView = OpenLithoWindow<CLithoCodeView>(IDR_LITHO_CODE, bVisible, SOURCE_CODE_TITLE);
    if (pView)
        pView->UpdateTitle();
    return pView;
}

CLithoDesignView* CMainLithoFrame::CreateDesignView(bool bVisible)
{
    // The design window shows its background from the start: an empty image until one is chosen.
    auto* pView = OpenLithoWindow<CLithoDesignView>(IDR_LITHO_DESIGN, bVisible, "Lithography design");
    if (!pView)
        return nullptr;
    if (CLithoDesignDoc* pDoc = pView->GetDesignDocument(); pDoc && !pDoc->m_pGraph)
        pDoc->m_pGraph = new CImageSTM();
    if (m_pLithoSettings)
    {
        pView->SetDesignSize(m_pLithoSettings->GetSize());
        pView->SetDesignTitle(m_pLithoSettings->GetSize());
    }
    return pView;
}

CLithoConfigView* CMainLithoFrame::CreateConfigView(bool bStart, bool bVisible)
{
    auto* pView = OpenLithoWindow<CLithoConfigView>(IDR_LITHO_DRAW_CONFIG, bVisible,
                                                    bStart ? "Start Drawing configuration"
                                                           : "Finish Drawing configuration");
    if (!pView)
        return nullptr;
    pView->SetStartEditor(bStart);
    pView->UpdateTitle();
    return pView;
}

void CMainLithoFrame::LoadConfigurationInEditors(const CString& strName)
{
    for (CLithoConfigView* pEditor : {m_pConfigViewStartDrawConf, m_pConfigViewFinishDrawConf})
        if (pEditor)
            pEditor->LoadConfiguration(strName);
}

void CMainLithoFrame::InitLithoWindows()
{
    if (m_bWindowsMade)
        return;
    m_bWindowsMade = true;
    CIniFile* pIni = GetIniFile();
    const bool bCode = ReadVisible(pIni, CODE_VISIBLE_KEY, false);
    const bool bStart = ReadVisible(pIni, START_VISIBLE_KEY, false);
    const bool bFinish = ReadVisible(pIni, FINISH_VISIBLE_KEY, false);
    const bool bDesign = ReadVisible(pIni, DESIGN_VISIBLE_KEY, true);
    if (!m_pDialogLithoSettings)
        CreateSettingsBar();
    if (!m_pCodeView)
    {
        m_pCodeView = CreateCodeView(bCode);
        RestorePlacement(m_pCodeView, CODE_POSITION_KEY);
        if (m_pCodeView)
            m_pCodeView->OnLithoFileNew();
    }
    if (!m_pDesignView)
    {
        m_pDesignView = CreateDesignView(bDesign);
        RestorePlacement(m_pDesignView, DESIGN_POSITION_KEY);
    }
    if (!m_pConfigViewStartDrawConf)
    {
        m_pConfigViewStartDrawConf = CreateConfigView(true, bStart);
        RestorePlacement(m_pConfigViewStartDrawConf, START_POSITION_KEY);
    }
    if (!m_pConfigViewFinishDrawConf)
    {
        m_pConfigViewFinishDrawConf = CreateConfigView(false, bFinish);
        RestorePlacement(m_pConfigViewFinishDrawConf, FINISH_POSITION_KEY);
    }
    // The bar lists the configurations and has both editors load the chosen one.
    if (m_pDialogLithoSettings)
        m_pDialogLithoSettings->InitToolTips();
    m_bCodeVisible = bCode && m_pCodeView;
    FollowRunInCodeView();
    m_bStartDrawConfVisible = bStart && m_pConfigViewStartDrawConf;
    m_bFinishDrawConfVisible = bFinish && m_pConfigViewFinishDrawConf;
    m_bDesignVisible = bDesign && m_pDesignView;
}

BOOL CMainLithoFrame::ToggleWindow(CWnd* pView, bool* pbVisible, int nPanesCleared)
{
    CWnd* pChild = pView ? pView->GetParent() : nullptr;
    auto* pChildFrame = dynamic_cast<CMDIChildWnd*>(pChild);
    if (!pChildFrame)
        return FALSE;
    if (*pbVisible)
    {
        for (int i = 0; i < nPanesCleared; ++i)
            SetStatusText("", i, TRUE);
        pChildFrame->ShowWindow(SW_HIDE);
        *pbVisible = false;
        return TRUE;
    }
    pChildFrame->ShowWindow(SW_SHOW);
    MDIActivate(pChildFrame);
    *pbVisible = true;
    return TRUE;
}

void CMainLithoFrame::OnViewCodeWindow()
{
    if (!m_pCodeView)
    {
        m_pCodeView = CreateCodeView(false);
        if (m_pCodeView)
            m_pCodeView->OnLithoFileNew();
        m_bCodeVisible = false;
    }
    if (ToggleWindow(m_pCodeView, &m_bCodeVisible, 2) && m_bCodeVisible)
        m_pCodeView->RefreshStatusLine();
    FollowRunInCodeView();
}

void CMainLithoFrame::FollowRunInCodeView()
{
    // The run marks its instruction in the code window while the window shows.
    SetLithoCodeViewWindow(m_bCodeVisible && m_pCodeView ? m_pCodeView->GetSafeHwnd() : nullptr);
}

void CMainLithoFrame::OnViewDesignWindow()
{
    if (!m_pDesignView)
    {
        m_pDesignView = CreateDesignView(false);
        m_bDesignVisible = false;
        if (m_pDesignView)
            m_pDesignView->Invalidate(TRUE);
    }
    if (ToggleWindow(m_pDesignView, &m_bDesignVisible, 3) && m_bDesignVisible)
        m_pDesignView->ShowIdlePrompts();
}

void CMainLithoFrame::OnStartDrawConf()
{
    if (ToggleWindow(m_pConfigViewStartDrawConf, &m_bStartDrawConfVisible, 2) && m_bStartDrawConfVisible)
        m_pConfigViewStartDrawConf->RefreshStatusLine();
}

void CMainLithoFrame::OnFinishDrawConf()
{
    if (ToggleWindow(m_pConfigViewFinishDrawConf, &m_bFinishDrawConfVisible, 2) && m_bFinishDrawConfVisible)
        m_pConfigViewFinishDrawConf->RefreshStatusLine();
}

void CMainLithoFrame::OnUpdateViewDesignWindow(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bDesignVisible ? 1 : 0);
}

void CMainLithoFrame::OnUpdateViewCodeWindow(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bCodeVisible ? 1 : 0);
}

void CMainLithoFrame::OnUpdateStartDrawConf(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bStartDrawConfVisible ? 1 : 0);
}

void CMainLithoFrame::OnUpdateFinishDrawConf(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bFinishDrawConfVisible ? 1 : 0);
}

bool CMainLithoFrame::IsCompilationResultsVisible()
{
    const CRichEditBarCompilingLithography* pBar = m_pCodeView ? m_pCodeView->GetCompileBar() : nullptr;
    m_bCompilationResultsVisible = pBar && pBar->GetSafeHwnd() && pBar->IsWindowVisible();
    return m_bCompilationResultsVisible;
}

void CMainLithoFrame::OnViewCompilationResults()
{
    CRichEditBarCompilingLithography* pBar = m_pCodeView ? m_pCodeView->GetCompileBar() : nullptr;
    if (!pBar)
        return;
    // The bar's own state counts: the user may have closed it.
    pBar->ShowBar(IsCompilationResultsVisible() ? SW_HIDE : SW_SHOW);
    m_bCompilationResultsVisible = !m_bCompilationResultsVisible;
}

void CMainLithoFrame::OnUpdateViewCompilationResults(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsCompilationResultsVisible() ? 1 : 0);
}

void CMainLithoFrame::OnFileSaveAs()
{
    CZoltFileDialog dialog(FALSE, "litho", nullptr, LITHO_DIALOG_FLAGS, LITHO_FILTER, this, 1);
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    if (path.IsEmpty() || !m_pCodeView)
        return;
    // Written beside the file first, so a failed save leaves the old file as it was.
    if (WriteTextFile(WithSlashes(path), m_pCodeView->GetSourceText(), "").IsEmpty())
    {
        CString message;
        message.Format("Error saving %s", path.GetString());
        ShowMessage(message);
        return;
    }
    SetWindowText(CString(SOURCE_CODE_TITLE) + " - " + path);
}

void CMainLithoFrame::SetDesignImage(const CGraph* pGraph)
{
    if (!m_pDesignView)
        OnViewDesignWindow();
    if (!m_pDesignView)
        return;
    std::unique_ptr<CImageSTM> pCopy;
    if (const auto* pImage = dynamic_cast<const CImageSTM*>(pGraph); pImage && pImage->IsImageSTM())
    {
        pCopy = std::make_unique<CImageSTM>(*pImage);
        pCopy->LoadDefaultPalette();
    }
    m_pDesignView->SetBackgroundImage(pCopy.get());
}
