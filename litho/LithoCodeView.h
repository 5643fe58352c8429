#pragma once

#include <memory>
#include <vector>

#include "litho/RichEditFormat.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/RichEditView.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCmdUI;
class CLithoInstruction;
class CLithoInstBlock;
class CLithoDrawingConfig;
class CLithoCodeDoc;
class CLithoCompiler;
class CRichEditBarCompilingLithography;
class CZoltToolBar;

// The kinds of the compile report's pieces, which fix their colour and boldness.
enum LithoReportKind_t
{
    LITHO_REPORT_PLAIN = 0,
    LITHO_REPORT_HEADING = 1,
    LITHO_REPORT_SUCCESS = 5,
    LITHO_REPORT_ERRORS = 3,
    LITHO_REPORT_WARNINGS = 4,
    LITHO_REPORT_RUNTIME_ERRORS = 6
};

// The source-code window of the lithography face: a plain-text editor of the lithography program,
// which loads and saves ".litho" files, applies the text (compiles it into the program that the
// design window shows and the run thread runs), writes the compile report into its compile-results
// bar, and marks the instruction the run executes. It is the one place where the program's source
// lives. Its text has CR LF line ends; everything that leaves it (the applied text, the compile
// input, the files, the token positions) has LF line ends, so a position counts a line end as one
// character in both. The text, the applied text and the file are three things: the applied text
// follows successful compiles and New, the file follows Save and Save As, and a load sets the text
// and the file but not the applied text. GUI thread only. Files: LithoCodeView.cpp,
// LithoCodeViewCompile.cpp, LithoCodeViewSync.cpp.
class CLithoCodeView : public CRichEditView
{
    DECLARE_DYNCREATE(CLithoCodeView)

public:
    // The text of a new program.
    static constexpr const char* NEW_PROGRAM = "begin\r\nend\r\n";
    // The file path that stands for no file.
    static constexpr const char* NO_FILE = ":";

    CLithoCodeView();
    ~CLithoCodeView() override;

    CLithoCodeDoc* GetCodeDocument() const;
    CRichEditBarCompilingLithography* GetCompileBar() const { return m_pCompileBar; }

    // The window text with every CR LF replaced by LF.
    CString GetSourceText() const;
    // The text with its line ends made CR LF; raises EN_CHANGE like typing.
    void SetSourceText(const CString& text);
    const CString& GetAppliedText() const { return m_strAppliedText; }
    void MarkTextApplied();
    bool HasPendingChanges() const;
    // Before a run or a transformation: unapplied edits are applied (Yes), dropped for the applied
    // text (No) or kept with the command cancelled (Cancel, false). A ticked "do not ask again"
    // repeats the last answer for the rest of the run.
    bool ConfirmPendingChanges();
    bool NeedsCompile() const { return m_bNeedsCompile; }
    // The editor's font, its height in points (negative).
    const LOGFONT& GetEditorFont() const { return m_logFont; }
    // "Source code", with " - " and the path when there is a file; UpdateTitle adds "*" while
    // modified.
    virtual CString GetTitleText() const;
    void UpdateTitle();
    // The highlight of the executed instruction goes; the modified flag stays as it was.
    void ClearHighlight();
    // The characters from first to last inclusive take the executed instructions' colour.
    void HighlightRange(int iFirst, int iLast);
    // The line of the selection in the status bar.
    void RefreshStatusLine();
    bool HasFile() const { return m_strFilePath != NO_FILE; }
    const CString& GetFilePath() const { return m_strFilePath; }
    // A text read from a file: the file becomes the editor's, the text a pending change.
    void SetLoadedText(const CString& path, const CString& text, const CString& folder);
    // Lithography source, or a bitmap imported as points; "Error. Could not open %s" otherwise.
    BOOL LoadFile(const CString& path, const CString& folder);
    // The bitmap's black pixels as the points of a new program: true when one was built; false
    // with *pbCancelled set when the user cancelled, false with it clear when the file cannot be
    // read as a bitmap. Until the face imports bitmaps no file can.
    // The bitmap's black samples become the program and its text, after the distance between
    // points is asked: false with *pbCancelled set on Cancel, false with it clear when the file is
    // not a readable bitmap. On success *pCopy (when given) receives a copy of the new program.
    bool ImportBitmap(const CString& path, bool* pbCancelled,
                      std::unique_ptr<CLithoInstBlock>* pCopy = nullptr);
    BOOL SaveSource();
    BOOL SaveSourceAs();

    // The text compiled into the program (when due, or always with bForce), the drawing
    // configurations compiled again, and with bReport the report written into the compile-results
    // bar. FALSE when the text did not compile into a program, or when unsaved text was not saved.
    BOOL Compile(bool bReport, bool bForce);
    void WriteCompileReport(bool bMainCompiled, bool bMainSaved, bool bConfigurations, bool bStartSaved,
                            bool bFinishSaved);
    // The messages of the main program (no configuration) or of one part of a configuration;
    // TRUE when there are none.
    BOOL WriteCompileSection(const CLithoDrawingConfig* pConfig, bool bStart, CString* pReport,
                             int* piPosition, std::vector<CRichEditFormat>* pFormats);
    // Appends the piece with the format of its kind.
    static void AppendReportText(CString* pReport, const CString& strPiece, int* piPosition,
                                 std::vector<CRichEditFormat>* pFormats, int iKind);

    // The design window's edits reach the text here without a compile: only the figure's
    // stretch of the text changes, and the tokens behind it move with it.
    // The LF text from the position on; "" for a negative position.
    CString GetTextFrom(int iPosition) const;
    // The LF text's characters first to last inclusive; "" when first is negative or last is not
    // below the length.
    CString GetTextRange(int iFirst, int iLast) const;
    // The position of the program's final token and its line; -1 without a program or when the
    // program has fewer than two tokens.
    int GetProgramEndPosition(int* piLine = nullptr) const;
    void ShiftProgramEnd(int iDelta);
    // The new figure's text before the program's final token, the figure appended to the
    // program: true. False, with the text unchanged, when it cannot be placed; the caller keeps
    // the figure then.
    bool InsertInstructionText(CLithoInstruction* pInstruction);
    // The figure's stretch of the text regenerated in place: 0; -1 without tokens or when the new
    // text does not scan.
    int ReplaceInstructionText(CLithoInstruction* pInstruction);
    // The figures' stretches of a copy of the editor's text (LF line ends) regenerated in one
    // pass: the number replaced. Each figure's tokens follow its new text; the rest of the
    // program keeps its old token places, so the caller sets the text and compiles it. The
    // editor is not touched. With pbTied, every token of the program is made to follow the new
    // text when each figure's text compiles alone into the figure's own instructions: *pbTied
    // then says that the program and the new text are in step without a compile.
    int ReplaceInstructionTexts(const std::vector<CLithoInstruction*>& figures, CString* pSource,
                                bool* pbTied = nullptr);
    // The figure's stretch from its first token to its last character removed: true.
    bool RemoveInstructionText(CLithoInstruction* pInstruction);

    void OnLithoFileNew();

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    virtual UINT GetToolBarId() const;
    virtual void ShowEditorWindow();
    virtual void UpdateStatusLine(long iLine);
    virtual void SaveWindowPosition();

    // The status line follows the selection.
    void OnSelChange() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // The editor's toolbar (GetToolBarId) in its frame, the editor's font and dropped files.
    void CreateEditorToolBar();
    void OnDestroy();
    void OnDropFiles(HDROP hDropInfo);
    void OnEditChange();
    void OnLithoFileLoad();
    void OnLithoFileSave();
    void OnLithoFileSaveAs();
    void OnFileSaveAs();
    void OnLithoCodeApply();
    // The editor's font chosen in the font dialog, for this window only.
    void OnFont();
    void OnUpdateLithoCodeApply(CCmdUI* pCmdUI);
    void OnViewCompilationResults();
    void OnUpdateViewCompilationResults(CCmdUI* pCmdUI);
    LRESULT OnCloseViewWindow(WPARAM wParam, LPARAM lParam);
    LRESULT OnClearHighlight(WPARAM wParam, LPARAM lParam);
    LRESULT OnHighlightRange(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // Recolours [first, end) (the whole text for -1) with the colour, leaving the selection and
    // the modified flag as they were.
    void Recolour(int iFirst, int iEnd, COLORREF crColor, bool bAuto);
    int GetScreenDotsPerInch();
    // The editor's font with its height in pixels of the screen.
    LOGFONT FontInPixels();
    void ApplyEditorFont(const LOGFONT& font);
    // Writes the text to the path through a temporary file; "Error saving %s" on failure.
    bool WriteSource(const CString& path, const CString& folder, CString* pWritten);

    bool m_bNeedsCompile = true;
    CString m_strAppliedText;
    bool m_bRecolouring = false;
    // The characters [first, end) marked since the last clear; end -1 for the whole text, which
    // holds until the first clear and after any edit.
    int m_iMarkedFirst = 0;
    int m_iMarkedEnd = -1;
    std::unique_ptr<CZoltToolBar> m_pToolBar;
    CString m_strFilePath = NO_FILE;
    CString m_strFolder;
    CRichEditBarCompilingLithography* m_pCompileBar = nullptr;
    // Compiles moved figures' texts alone, with a symbol table of its own; made on first use.
    std::unique_ptr<CLithoCompiler> m_pFigureCompiler;
    // The height in points, negative.
    LOGFONT m_logFont;
};

// The run's current instruction marked again in the code window (after its colour changed); nothing
// without a run thread or an instruction it is at.
void RefreshRunHighlight();
