#include "litho/LithoConfigView.h"

#include "controls/DialogWithEdit.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/WindowPlacementText.h"
#include "litho/DialogLithoSettings.h"
#include "litho/DialogSelectLithoDrawConfig.h"
#include "litho/LithoCodeDoc.h"
#include "litho/LithoCodeManager.h"
#include "litho/LithoDrawingConfig.h"
#include "litho/LithoFrame.h"
#include "litho/LithoSettings.h"
#include "litho/MainLithoFrame.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/instructions/LithoInstBlock.h"
#include "resources/Resource.h"

IMPLEMENT_DYNCREATE(CLithoConfigView)

BEGIN_MESSAGE_MAP(CLithoConfigView, CLithoCodeView)
ON_WM_CREATE()
ON_MESSAGE(WM_CLOSE_VIEW_WINDOW, &CLithoConfigView::OnCloseViewWindow)
ON_COMMAND(ID_LITHO_CONFIG_OPEN, &CLithoConfigView::OnLithoConfigOpen)
ON_COMMAND(ID_LITHO_CONFIG_SAVE, &CLithoConfigView::OnLithoConfigSave)
ON_COMMAND(ID_LITHO_CONFIG_SAVE_AS, &CLithoConfigView::OnLithoConfigSaveAs)
ON_COMMAND(ID_LITHO_CONFIG_COMPILE, &CLithoConfigView::OnLithoConfigCompile)
ON_COMMAND(ID_LITHO_CODE_APPLY, &CLithoConfigView::OnLithoCodeApply)
END_MESSAGE_MAP()

namespace
{
constexpr const char* WINDOWS_SECTION = "Lithography Windows Position";

CString HalfFileName(const CString& name, bool bStart)
{
    return name + (bStart ? LITHO_START_SUFFIX : LITHO_FINISH_SUFFIX) + ".conf";
}

CDialogLithoSettings* SettingsBar()
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    return pFrame ? pFrame->GetSettingsBar() : nullptr;
}

CString SettingsConfigName()
{
    const CLithoSettings* pSettings = GetLithoSettings();
    return pSettings ? pSettings->GetDrawingConfig() : CString();
}
} // namespace

CLithoConfigView::CLithoConfigView() = default;

void CLithoConfigView::SetStartEditor(bool bStart)
{
    m_bStartEditor = bStart;
    m_bFinishEditor = !bStart;
}

UINT CLithoConfigView::GetToolBarId() const
{
    return IDR_LITHO_DRAW_CONFIG;
}

int CLithoConfigView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // The editor of a half has no compile-results bar and starts empty.
    if (CRichEditView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateEditorToolBar();
    return 0;
}

CLithoConfigView* CLithoConfigView::GetOtherEditor() const
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!pFrame)
        return nullptr;
    return m_bStartEditor ? pFrame->GetFinishConfigView() : pFrame->GetStartConfigView();
}

void CLithoConfigView::ToggleWindow() const
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!pFrame)
        return;
    if (m_bStartEditor)
        pFrame->OnStartDrawConf();
    else if (m_bFinishEditor)
        pFrame->OnFinishDrawConf();
}

void CLithoConfigView::ShowEditorWindow()
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    const bool bVisible =
        pFrame && (m_bStartEditor ? pFrame->IsStartConfigVisible() : pFrame->IsFinishConfigVisible());
    if (!bVisible)
        ToggleWindow();
}

LRESULT CLithoConfigView::OnCloseViewWindow(WPARAM, LPARAM)
{
    ToggleWindow();
    return 0;
}

void CLithoConfigView::UpdateStatusLine(long iLine)
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!pFrame)
        return;
    const char* pszText = m_bStartEditor    ? "Editing litho start drawing configuration"
                          : m_bFinishEditor ? "Editing litho finish drawing configuration"
                                            : "";
    CString line;
    line.Format("Line %ld", iLine);
    pFrame->SetStatusText(pszText, 0, TRUE);
    pFrame->SetStatusText(line, 1, TRUE);
}

void CLithoConfigView::SaveWindowPosition()
{
    CIniFile* pIni = GetIniFile();
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    CWnd* pChild = GetParent();
    if (!pIni || !pFrame || (!m_bStartEditor && !m_bFinishEditor))
        return;
    const bool bVisible = m_bStartEditor ? pFrame->IsStartConfigVisible() : pFrame->IsFinishConfigVisible();
    pIni->SetBool(WINDOWS_SECTION,
                  m_bStartEditor ? "Start Draw configuration window visible"
                                 : "Finish Draw configuration window visible",
                  bVisible);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!pChild || !pChild->GetWindowPlacement(&placement))
        return;
    if (!bVisible)
        placement.showCmd = 0;
    // The finish key has two blanks, as the settings files have always had it.
    pIni->SetString(WINDOWS_SECTION,
                    m_bStartEditor ? "Position of the start draw configuration window"
                                   : "Position of the  finish draw configuration window",
                    FormatWindowPlacement(placement));
}

CString CLithoConfigView::GetTitleText() const
{
    const CString title = m_bStartEditor ? "Start Drawing configuration" : "Finish Drawing configuration";
    return HasFile() ? title + " - " + GetFilePath() : title;
}

bool CLithoConfigView::ConfigurationFilesExist(const CString& strName)
{
    CStringArray start;
    CStringArray finish;
    FindLithoConfigurationFiles(strName, true, &start);
    FindLithoConfigurationFiles(strName, false, &finish);
    return !start.IsEmpty() && !finish.IsEmpty();
}

void CLithoConfigView::LoadConfiguration(const CString& strName)
{
    CString text;
    if (strName == CDialogLithoSettings::NEW_ENTRY)
        text = NEW_PROGRAM;
    else if (!ReadFileToString(GetLithoConfigurationFile(strName, m_bStartEditor), &text))
        text.Empty();
    SetSourceText(text);
    if (CLithoCodeDoc* pDoc = GetCodeDocument())
        pDoc->SetModifiedFlag(FALSE);
    CString error;
    bool bStartSaved = false;
    bool bFinishSaved = false;
    CLithoInstBlock* pBlock = CompileConfiguration(&error, &bStartSaved, &bFinishSaved);
    if (CLithoCodeManager* pManager = GetLithoCodeManager())
        pManager->SetDrawingConfigPart(strName, pBlock, m_bStartEditor);
    else
        delete pBlock;
    UpdateTitle();
}

CLithoInstBlock* CLithoConfigView::CompileConfiguration(CString* pError, bool* pbStartSaved,
                                                        bool* pbFinishSaved)
{
    bool bStartSaved = false;
    bool bFinishSaved = false;
    if (pbStartSaved)
        *pbStartSaved = false;
    if (pbFinishSaved)
        *pbFinishSaved = false;
    CLithoCodeDoc* pDoc = GetCodeDocument();
    if (!pDoc)
        return nullptr;
    if (pDoc->IsModified())
    {
        if (!ConfigurationFilesExist(SettingsConfigName()))
            ShowMessage(m_bStartEditor
                            ? "Start drawing configuration code has changed. You must save it to disk "
                              "before continuing."
                            : "Finish drawing configuration code has changed. You must save it to disk "
                              "before continuing.");
        SaveCurrentConfiguration(&bStartSaved, &bFinishSaved, false);
        if (pbStartSaved)
            *pbStartSaved = bStartSaved;
        if (pbFinishSaved)
            *pbFinishSaved = bFinishSaved;
        if (pDoc->IsModified())
            return nullptr;
    }
    CString text = GetSourceText();
    if (text.IsEmpty())
        return nullptr;
    if (text.Right(1) != "\n")
        text += "\n";
    CLithoCompiler* pCompiler = GetLithoCompiler();
    if (!pCompiler)
        return nullptr;
    pCompiler->Reset();
    CLithoInstBlock* pBlock = pCompiler->Compile(text, true);
    if (pBlock && pBlock->HasDrawing())
    {
        delete pBlock;
        if (pError)
            *pError = CLithoDrawingConfig::FIGURES_REFUSED;
        return nullptr;
    }
    return pBlock;
}

bool CLithoConfigView::SaveConfiguration(const CString& strName, bool bCompile)
{
    CLithoCodeDoc* pDoc = GetCodeDocument();
    bool bSaved = false;
    if (pDoc && pDoc->IsModified())
    {
        // An existing file of the half is rewritten whatever the case of its name.
        const CString path = GetLithoConfigurationFile(strName, m_bStartEditor);
        bSaved = !WriteTextFile(path, GetSourceText(), "").IsEmpty();
        if (bSaved)
            pDoc->SetModifiedFlag(FALSE);
        else
        {
            CString message;
            message.Format("Error saving %s", HalfFileName(strName, m_bStartEditor).GetString());
            ShowErrorMessage(message, "", false, false);
        }
    }
    if (bCompile)
    {
        CString error;
        CLithoInstBlock* pBlock = CompileConfiguration(&error, nullptr, nullptr);
        CLithoCodeManager* pManager = GetLithoCodeManager();
        if (pManager)
            pManager->SetDrawingConfigPart(strName, pBlock, m_bStartEditor);
        else
            delete pBlock;
        // The half's variables, declared by the last compile, make its own compile refuse them:
        // the configurations compile again from their files, the one just written among them.
        if (pManager && bSaved)
            pManager->CompileDrawingConfigs();
    }
    UpdateTitle();
    return bSaved;
}

void CLithoConfigView::SaveConfigurationAs(const CString& strName, bool* pbStartSaved, bool* pbFinishSaved,
                                           bool bCompile)
{
    if (!pbStartSaved || !pbFinishSaved)
        return;
    *pbStartSaved = false;
    *pbFinishSaved = false;
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    CLithoConfigView* pStart = pFrame ? pFrame->GetStartConfigView() : nullptr;
    CLithoConfigView* pFinish = pFrame ? pFrame->GetFinishConfigView() : nullptr;
    if (!pStart || !pFinish)
        return;
    CString name = strName;
    if (ConfigurationFilesExist(name))
    {
        *pbStartSaved = pStart->SaveConfiguration(name, bCompile);
        *pbFinishSaved = pFinish->SaveConfiguration(name, bCompile);
    }
    else
    {
        CDialogWithEdit dialog("Add Litho Configuration", "New configuration name:", this, "");
        if (dialog.DoModal() != IDOK)
            return;
        name = dialog.GetText();
        if (!CDialogLithoSettings::AcceptNewConfigName(name))
            return;
        CLithoCodeManager* pManager = GetLithoCodeManager();
        if (pManager && !pManager->FindDrawingConfig(name))
            pManager->AddDrawingConfig(new CLithoDrawingConfig(name));
        RefillManipulationConfigs();
        // Both halves are written, whether edited or not.
        for (CLithoConfigView* pEditor : {pStart, pFinish})
        {
            if (CLithoCodeDoc* pDoc = pEditor->GetCodeDocument())
                pDoc->SetModifiedFlag(TRUE);
            pEditor->SaveConfiguration(name, bCompile);
        }
    }
    if (CDialogLithoSettings* pBar = SettingsBar())
    {
        pBar->RefillConfigurations();
        pBar->SelectConfiguration(name);
    }
}

void CLithoConfigView::SaveCurrentConfiguration(bool* pbStartSaved, bool* pbFinishSaved, bool bCompile)
{
    SaveConfigurationAs(SettingsConfigName(), pbStartSaved, pbFinishSaved, bCompile);
}

void CLithoConfigView::OpenConfiguration(const CString& strName)
{
    // The program keeps its variables: a run after the opening still finds them. Once the halves
    // are loaded, every configuration compiles again behind them, so none holds a place another
    // has taken.
    CLithoCodeManager* pManager = GetLithoCodeManager();
    if (pManager)
        pManager->DropConfigurationSymbols();
    LoadConfiguration(strName);
    if (CLithoConfigView* pOther = GetOtherEditor())
        pOther->LoadConfiguration(strName);
    if (pManager)
        pManager->CompileDrawingConfigs();
    if (CDialogLithoSettings* pBar = SettingsBar())
        pBar->SelectConfiguration(strName);
}

void CLithoConfigView::OnLithoConfigOpen()
{
    CDialogSelectLithoDrawConfig dialog(this);
    // An empty list yields no name, which counts as Cancel.
    if (dialog.DoModal() == IDOK && !dialog.GetSelectedName().IsEmpty())
        OpenConfiguration(dialog.GetSelectedName());
    UpdateTitle();
}

void CLithoConfigView::OnLithoConfigSave()
{
    bool bStartSaved = false;
    bool bFinishSaved = false;
    SaveCurrentConfiguration(&bStartSaved, &bFinishSaved, true);
}

void CLithoConfigView::OnLithoConfigSaveAs()
{
    CDialogSelectLithoDrawConfig dialog(this);
    if (dialog.DoModal() != IDOK || dialog.GetSelectedName().IsEmpty())
        return;
    bool bStartSaved = false;
    bool bFinishSaved = false;
    SaveConfigurationAs(dialog.GetSelectedName(), &bStartSaved, &bFinishSaved, true);
}

void CLithoConfigView::OnLithoConfigCompile()
{
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (CLithoCodeView* pCode = pFrame ? pFrame->GetCodeView() : nullptr)
        pCode->Compile(true, false);
}

void CLithoConfigView::OnLithoCodeApply()
{
    // The code menu's Apply applies the program, not this half as if it were one.
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (CLithoCodeView* pCode = pFrame ? pFrame->GetCodeView() : nullptr)
        pCode->Compile(true, true);
}
