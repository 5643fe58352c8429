#include "litho/LithoCodeView.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/FileFolderHelpers.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/StringHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/WindowPlacementText.h"
#include "foundation/ZoltMessages.h"
#include "litho/LithoCodeDoc.h"
#include "litho/LithoColorSettings.h"
#include "litho/LithoFrame.h"
#include "litho/MainLithoFrame.h"
#include "litho/RichEditBarCompilingLithography.h"
#include "litho/compiler/LithoCompiler.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/StandardCommands.h"
#include "platform/ui/ToolBarTypes.h"
#include "platform/win/File.h"
#include "resources/Resource.h"
#include "shell/ZoltFileDialog.h"
#include "shell/ZoltToolBar.h"

IMPLEMENT_DYNCREATE(CLithoCodeView)

BEGIN_MESSAGE_MAP(CLithoCodeView, CRichEditView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_DROPFILES()
ON_CONTROL_REFLECT(EN_CHANGE, &CLithoCodeView::OnEditChange)
ON_COMMAND(ID_LITHO_FILE_NEW, &CLithoCodeView::OnLithoFileNew)
ON_COMMAND(ID_LITHO_FILE_LOAD, &CLithoCodeView::OnLithoFileLoad)
ON_COMMAND(ID_LITHO_FILE_SAVE, &CLithoCodeView::OnLithoFileSave)
ON_COMMAND(ID_LITHO_FILE_SAVE_AS, &CLithoCodeView::OnLithoFileSaveAs)
ON_COMMAND(ID_FILE_SAVE_AS, &CLithoCodeView::OnFileSaveAs)
ON_COMMAND(ID_LITHO_CODE_APPLY, &CLithoCodeView::OnLithoCodeApply)
ON_COMMAND(ID_FONT, &CLithoCodeView::OnFont)
ON_UPDATE_COMMAND_UI(ID_LITHO_CODE_APPLY, &CLithoCodeView::OnUpdateLithoCodeApply)
ON_COMMAND(ID_VIEW_COMPILATION_RESULTS_WINDOW, &CLithoCodeView::OnViewCompilationResults)
ON_UPDATE_COMMAND_UI(ID_VIEW_COMPILATION_RESULTS_WINDOW, &CLithoCodeView::OnUpdateViewCompilationResults)
ON_MESSAGE(WM_CLOSE_VIEW_WINDOW, &CLithoCodeView::OnCloseViewWindow)
ON_MESSAGE(WM_LITHO_CLEAR_MARK, &CLithoCodeView::OnClearHighlight)
ON_MESSAGE(WM_LITHO_MARK_RANGE, &CLithoCodeView::OnHighlightRange)
END_MESSAGE_MAP()

namespace
{
constexpr const char* WINDOWS_SECTION = "Lithography Windows Position";
constexpr const char* SOURCE_CODE_TITLE = "Source code";
constexpr const char* LOAD_FILTER =
    "Lithography session files (*.litho)|*.litho|Bitmap files (*.bmp)|*.bmp|All Files (*.*)|*.*||";
constexpr const char* SAVE_FILTER = "Lithography session files (*.litho)|*.litho|All Files (*.*)|*.*||";
constexpr DWORD LITHO_DIALOG_FLAGS = 6;
constexpr const char* PENDING_QUESTION =
    "Last changes in the source code are about to be lost. Do you want to "
    "apply this changes before continue?";
constexpr const char* BITMAP_DROPPED =
    "It's not posible drag and drop a bitmap file in the source code window.";
// The executed instructions' colour while the face has no colour settings.
constexpr COLORREF EXECUTED_COLOR = RGB(252, 40, 40);
constexpr UINT DROPPED_NAME_LENGTH = 260;
constexpr UINT DROPPED_HEAD_BYTES = 260;
constexpr int FONT_POINTS = 10;
constexpr int POINTS_PER_INCH = 72;

// The answer to the pending-changes question, kept for the run once "do not ask again" is ticked.
bool s_bDontAskPending = false;
bool s_bPendingAnswerYes = false;

CString FormatPath(const char* pszFormat, const CString& path)
{
    CString text;
    text.Format(pszFormat, path.GetString());
    return text;
}

// True when, after leading white space, the lower-cased text begins with "//", "/*" or "begin".
bool IsLithoSourceText(CString text)
{
    text.TrimLeft();
    text.MakeLower();
    return text.Left(2) == "//" || text.Left(2) == "/*" || text.Left(5) == "begin";
}
} // namespace

CLithoCodeView::CLithoCodeView()
{
    m_logFont = LOGFONT{};
    m_logFont.lfHeight = -FONT_POINTS;
    m_logFont.lfOutPrecision = OUT_TT_PRECIS;
    m_logFont.lfQuality = PROOF_QUALITY;
    m_logFont.lfPitchAndFamily = 0x22;
    std::strncpy(m_logFont.lfFaceName, "Courier New", LF_FACESIZE - 1);
}

CLithoCodeView::~CLithoCodeView()
{
    if (m_pCompileBar && m_pCompileBar->GetSafeHwnd())
        m_pCompileBar->DestroyWindow();
    delete m_pCompileBar;
}

CLithoCodeDoc* CLithoCodeView::GetCodeDocument() const
{
    return dynamic_cast<CLithoCodeDoc*>(GetDocument());
}

UINT CLithoCodeView::GetToolBarId() const
{
    return IDR_LITHO_CODE;
}

int CLithoCodeView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CRichEditView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateEditorToolBar();
    SetSourceText(NEW_PROGRAM);
    MarkTextApplied();
    m_pCompileBar =
        new CRichEditBarCompilingLithography(IDC_RICH_EDIT_BAR_COMPILING_LITHO, "Compilation results");
    if (!m_pCompileBar->CreateInFrame(GetMainLithoFrame()))
    {
        LogMessage("[CLithoCodeView::OnCreate] The compile-results bar could not be made");
        return -1;
    }
    if (m_pToolBar && m_pToolBar->GetSafeHwnd())
        m_pToolBar->SendMessage(TB_CHECKBUTTON, ID_LITHO_DEBUG, TRUE);
    return 0;
}

void CLithoCodeView::CreateEditorToolBar()
{
    m_pToolBar = std::make_unique<CZoltToolBar>(GetToolBarId());
    if (!m_pToolBar->Create(GetParentFrame()))
        LogMessage("[CLithoCodeView::CreateEditorToolBar] The editor's toolbar %u could not be made",
                   GetToolBarId());
    ApplyEditorFont(FontInPixels());
    // Files dropped on the text come to OnDropFiles, which refuses bitmaps by their content.
    DragAcceptFiles(TRUE);
}

int CLithoCodeView::GetScreenDotsPerInch()
{
    CClientDC dc(this);
    return dc.GetDeviceCaps(LOGPIXELSY);
}

LOGFONT CLithoCodeView::FontInPixels()
{
    LOGFONT font = m_logFont;
    font.lfHeight =
        -MulDiv(std::abs(static_cast<int>(m_logFont.lfHeight)), GetScreenDotsPerInch(), POINTS_PER_INCH);
    return font;
}

void CLithoCodeView::ApplyEditorFont(const LOGFONT& font)
{
    // The window takes a copy of the font: the object goes at once.
    CFont editorFont;
    if (editorFont.CreateFontIndirect(&font))
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(editorFont)), TRUE);
}

void CLithoCodeView::OnFont()
{
    const LOGFONT font = FontInPixels();
    CFontDialog dialog(&font, CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT, nullptr, this);
    if (dialog.DoModal() != IDOK)
        return;
    LOGFONT chosen;
    dialog.GetCurrentFont(&chosen);
    ApplyEditorFont(chosen);
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    m_logFont = chosen;
    m_logFont.lfHeight =
        -MulDiv(std::abs(static_cast<int>(chosen.lfHeight)), POINTS_PER_INCH, GetScreenDotsPerInch());
}

void CLithoCodeView::OnDestroy()
{
    if (GetLithoCodeViewWindow() == GetSafeHwnd())
        SetLithoCodeViewWindow(nullptr);
    CRichEditView::OnDestroy();
    SaveWindowPosition();
}

void CLithoCodeView::OnInitialUpdate()
{
    CRichEditView::OnInitialUpdate();
    if (auto* pFrame = dynamic_cast<CLithoFrame*>(GetParentFrame()))
        pFrame->SetView(this);
}

void CLithoCodeView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (pFrame && bActivate)
    {
        pFrame->SetToolBarsForResource(IDR_LITHO_CODE, false);
        RefreshStatusLine();
    }
    else if (pFrame)
    {
        pFrame->SetStatusText("", 0, TRUE);
        pFrame->SetStatusText("", 1, TRUE);
    }
    CRichEditView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CLithoCodeView::OnSelChange()
{
    // Only the window in front writes its line: a figure the design window writes into this text
    // leaves the design's prompt standing.
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (pFrame && pFrame->MDIGetActive() == GetParentFrame())
        RefreshStatusLine();
}

void CLithoCodeView::ShowEditorWindow()
{
    if (CMainLithoFrame* pFrame = GetMainLithoFrame(); pFrame && !pFrame->IsCodeVisible())
        pFrame->OnViewCodeWindow();
}

void CLithoCodeView::UpdateStatusLine(long iLine)
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    if (!pFrame)
        return;
    CString line;
    line.Format("Line %ld", iLine);
    pFrame->SetStatusText("Editing lithography code.", 0, TRUE);
    pFrame->SetStatusText(line, 1, TRUE);
}

void CLithoCodeView::SaveWindowPosition()
{
    CIniFile* pIni = GetIniFile();
    const CMainLithoFrame* pFrame = GetMainLithoFrame();
    CWnd* pChild = GetParent();
    if (!pIni || !pFrame)
        return;
    pIni->SetBool(WINDOWS_SECTION, "Code window visible", pFrame->IsCodeVisible());
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!pChild || !pChild->GetWindowPlacement(&placement))
        return;
    if (!pFrame->IsCodeVisible())
        placement.showCmd = 0;
    pIni->SetString(WINDOWS_SECTION, "Position of the code window", FormatWindowPlacement(placement));
}

CString CLithoCodeView::GetTitleText() const
{
    return HasFile() ? CString(SOURCE_CODE_TITLE) + " - " + m_strFilePath : CString(SOURCE_CODE_TITLE);
}

void CLithoCodeView::UpdateTitle()
{
    CLithoCodeDoc* pDoc = GetCodeDocument();
    if (!pDoc)
        return;
    pDoc->SetTitle(GetTitleText() + (pDoc->IsModified() ? "*" : ""));
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->OnUpdateFrameTitle(TRUE);
}

CString CLithoCodeView::GetSourceText() const
{
    CString text;
    GetWindowText(text);
    text.Replace("\r\n", "\n");
    return text;
}

void CLithoCodeView::SetSourceText(const CString& text)
{
    CString source = text;
    source.Replace("\r\n", "\n");
    source.Replace("\n", "\r\n");
    SetWindowText(source);
}

void CLithoCodeView::MarkTextApplied()
{
    m_strAppliedText = GetSourceText();
}

bool CLithoCodeView::HasPendingChanges() const
{
    return m_strAppliedText != GetSourceText();
}

void CLithoCodeView::OnEditChange()
{
    SetLithoCodeViewText(GetSourceText());
    if (m_bRecolouring)
        return;
    // An edit may move the marked characters: the next clear takes the whole text.
    m_iMarkedFirst = 0;
    m_iMarkedEnd = -1;
    if (CLithoCodeDoc* pDoc = GetCodeDocument())
        pDoc->SetModifiedFlag(TRUE);
    UpdateTitle();
}

void CLithoCodeView::RefreshStatusLine()
{
    if (m_bRecolouring)
        return;
    long nStart = 0;
    long nEnd = 0;
    GetSel(nStart, nEnd);
    const long nReference = nStart < nEnd ? nEnd - 1 : nEnd;
    UpdateStatusLine(LineFromChar(static_cast<int>(nReference)) + 1);
}

void CLithoCodeView::Recolour(int iFirst, int iEnd, COLORREF crColor, bool bAuto)
{
    CLithoCodeDoc* pDoc = GetCodeDocument();
    const BOOL bModified = pDoc ? pDoc->IsModified() : FALSE;
    HideSelection(TRUE);
    m_bRecolouring = true;
    long nStart = 0;
    long nEnd = 0;
    GetSel(nStart, nEnd);
    SetSel(iFirst, iEnd);
    CHARFORMAT2 cf;
    cf.dwMask = CFM_COLOR;
    cf.dwEffects = bAuto ? CFE_AUTOCOLOR : 0;
    cf.crTextColor = crColor;
    SetSelectionCharFormat(cf);
    SetSel(nStart, nEnd);
    m_bRecolouring = false;
    HideSelection(FALSE);
    Invalidate(TRUE);
    if (pDoc)
        pDoc->SetModifiedFlag(bModified);
}

void CLithoCodeView::ClearHighlight()
{
    // A run marks one instruction a step: only the characters marked since the last clear are
    // recoloured, which keeps a step short in a long program.
    if (m_iMarkedEnd == m_iMarkedFirst)
        return;
    Recolour(m_iMarkedFirst, m_iMarkedEnd, 0, true);
    m_iMarkedFirst = 0;
    m_iMarkedEnd = 0;
}

void CLithoCodeView::HighlightRange(int iFirst, int iLast)
{
    if (m_iMarkedEnd == m_iMarkedFirst)
    {
        m_iMarkedFirst = iFirst;
        m_iMarkedEnd = iLast + 1;
    }
    else if (m_iMarkedEnd >= 0)
    {
        m_iMarkedFirst = std::min(m_iMarkedFirst, iFirst);
        m_iMarkedEnd = std::max(m_iMarkedEnd, iLast + 1);
    }
    const CLithoColorSettings* pColors = GetLithoColorSettings();
    Recolour(iFirst, iLast + 1, pColors ? pColors->GetExecutedColor() : EXECUTED_COLOR, false);
    UpdateTitle();
}

LRESULT CLithoCodeView::OnClearHighlight(WPARAM, LPARAM)
{
    ClearHighlight();
    return 0;
}

LRESULT CLithoCodeView::OnHighlightRange(WPARAM wParam, LPARAM lParam)
{
    HighlightRange(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
}

LRESULT CLithoCodeView::OnCloseViewWindow(WPARAM, LPARAM)
{
    if (CMainLithoFrame* pFrame = GetMainLithoFrame())
        pFrame->OnViewCodeWindow();
    return 0;
}

void CLithoCodeView::OnLithoFileNew()
{
    SetSourceText(NEW_PROGRAM);
    MarkTextApplied();
    m_strFilePath = NO_FILE;
    if (CLithoCodeDoc* pDoc = GetCodeDocument())
        pDoc->SetModifiedFlag(FALSE);
    Compile(false, true);
    UpdateTitle();
}

void CLithoCodeView::SetLoadedText(const CString& path, const CString& text, const CString& folder)
{
    m_strFilePath = path;
    m_strFolder = folder;
    SetSourceText(text);
    if (CLithoCodeDoc* pDoc = GetCodeDocument())
        pDoc->SetModifiedFlag(FALSE);
    UpdateTitle();
    ShowEditorWindow();
}

BOOL CLithoCodeView::LoadFile(const CString& path, const CString& folder)
{
    CString text;
    const bool bRead = ReadFileToString(path, &text);
    bool bLoaded = bRead && IsLithoSourceText(text);
    bool bCancelled = false;
    if (bLoaded)
        SetLoadedText(path, text, folder);
    else if (bRead && EndsWith(path, ".bmp", false))
        bLoaded = ImportBitmap(path, &bCancelled);
    m_bNeedsCompile = true;
    // A cancelled import has said nothing is done; any other failure is an error.
    if (!bLoaded && !bCancelled)
        ShowMessage(FormatPath("Error. Could not open %s", path));
    return bLoaded ? TRUE : FALSE;
}

void CLithoCodeView::OnLithoFileLoad()
{
    CZoltFileDialog dialog(TRUE, "litho", nullptr, LITHO_DIALOG_FLAGS, LOAD_FILTER, this, 1);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    LoadFile(dialog.GetPathName(), dialog.GetChosenFolder());
    UpdateTitle();
}

void CLithoCodeView::OnDropFiles(HDROP hDropInfo)
{
    char szName[DROPPED_NAME_LENGTH + 1] = {};
    const bool bHasFile = DragQueryFile(hDropInfo, 0, szName, sizeof szName) > 0;
    DragFinish(hDropInfo);
    if (!bHasFile)
        return;
    const CString path = szName;
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return;
    char head[DROPPED_HEAD_BYTES] = {};
    const UINT nRead = file.Read(head, sizeof head);
    file.Close();
    if (nRead >= 2 && head[0] == 'B' && head[1] == 'M')
    {
        ShowMessageBox(BITMAP_DROPPED, MB_ICONINFORMATION);
        return;
    }
    LoadFile(path, GetFolderOfPath(path));
}

bool CLithoCodeView::WriteSource(const CString& path, const CString& folder, CString* pWritten)
{
    *pWritten = WriteTextFile(WithSlashes(path), GetSourceText(), WithSlashes(folder));
    if (!pWritten->IsEmpty())
        return true;
    ShowErrorMessage(FormatPath("Error saving %s", path), "", false, false);
    return false;
}

BOOL CLithoCodeView::SaveSource()
{
    if (!HasFile())
        return SaveSourceAs();
    CString written;
    const bool bSaved = WriteSource(m_strFilePath, m_strFolder, &written);
    // A failed save keeps the document modified: the old file is still the one on disk.
    if (bSaved)
    {
        if (CLithoCodeDoc* pDoc = GetCodeDocument())
            pDoc->SetModifiedFlag(FALSE);
        m_bNeedsCompile = true;
    }
    UpdateTitle();
    return bSaved ? TRUE : FALSE;
}

BOOL CLithoCodeView::SaveSourceAs()
{
    CZoltFileDialog dialog(FALSE, "litho", nullptr, LITHO_DIALOG_FLAGS, SAVE_FILTER, this, 1);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return FALSE;
    const CString path = dialog.GetPathName();
    CString written;
    if (!WriteSource(path, dialog.GetChosenFolder(), &written))
    {
        UpdateTitle();
        return FALSE;
    }
    m_strFilePath = written;
    m_strFolder = dialog.GetChosenFolder();
    if (CLithoCodeDoc* pDoc = GetCodeDocument())
        pDoc->SetModifiedFlag(FALSE);
    m_bNeedsCompile = true;
    UpdateTitle();
    return TRUE;
}

void CLithoCodeView::OnLithoFileSave()
{
    SaveSource();
}

void CLithoCodeView::OnLithoFileSaveAs()
{
    SaveSourceAs();
}

void CLithoCodeView::OnFileSaveAs()
{
    if (CMainLithoFrame* pFrame = GetMainLithoFrame())
        pFrame->OnFileSaveAs();
}

bool CLithoCodeView::ConfirmPendingChanges()
{
    if (!HasPendingChanges())
        return true;
    if (!s_bDontAskPending)
    {
        const int iAnswer =
            ShowMessageBoxParent(PENDING_QUESTION, MB_YESNOCANCEL, &s_bDontAskPending, 0, nullptr) &
            ~static_cast<int>(MB_CHECKBOXCHECKED);
        if (iAnswer == IDCANCEL || iAnswer == 0)
            return false;
        s_bPendingAnswerYes = iAnswer == IDYES;
    }
    if (s_bPendingAnswerYes)
    {
        CMainLithoFrame* pFrame = GetMainLithoFrame();
        CLithoCodeView* pView = pFrame ? pFrame->GetCodeView() : nullptr;
        return (pView ? pView : this)->Compile(true, true) != FALSE;
    }
    if (s_bDontAskPending)
        LogMessage("[CLithoCodeView::ConfirmPendingChanges] The unapplied changes of the source code are "
                   "discarded without asking, as the user chose");
    SetSourceText(m_strAppliedText);
    return true;
}

void CLithoCodeView::OnLithoCodeApply()
{
    Compile(true, true);
}

void CLithoCodeView::OnUpdateLithoCodeApply(CCmdUI* pCmdUI)
{
    CLithoThread* pThread = GetLithoThread();
    pCmdUI->Enable(!pThread || pThread->IsStopped() || pThread->IsPaused() ? TRUE : FALSE);
}

void CLithoCodeView::OnViewCompilationResults()
{
    if (CMainLithoFrame* pFrame = GetMainLithoFrame())
        pFrame->OnViewCompilationResults();
}

void CLithoCodeView::OnUpdateViewCompilationResults(CCmdUI* pCmdUI)
{
    CMainLithoFrame* pFrame = GetMainLithoFrame();
    pCmdUI->SetCheck(pFrame && pFrame->IsCompilationResultsVisible() ? 1 : 0);
}

void RefreshRunHighlight()
{
    const CLithoThread* pThread = GetLithoThread();
    if (pThread && pThread->m_pNext)
        LithoNotifyProgress(nullptr);
}
