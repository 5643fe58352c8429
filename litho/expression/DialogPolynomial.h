#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreview.h"
#include "foundation/CommonThread.h"
#include "litho/expression/FunctionGeneration.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/SpinButtonCtrl.h"

class CFunctionGeneratorCompiler;
class CGraph;
class CProgressInterface;

// The "Function generator" dialog: a formula of x (a curve), of x and y (an image) or of r and
// theta (an image in polar coordinates) is compiled with the main frame's generator compiler and
// computed over the grid of the limits and points on the "Function Generator" worker; the result
// shows in the preview and "Create Window" opens a copy as a new document. The graph the dialog
// was opened from gives the defaults and the default object of the formula. The limits, points,
// expression and units are kept for the next opening. Run modally, so that no graph the formula
// binds can close while it is computed. GUI thread; the worker reaches it by posted messages.
class CDialogPolynomial : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Function generator";

    CDialogPolynomial(CGraph* pSource, CWnd* pParent = nullptr);
    ~CDialogPolynomial() override;
    CDialogPolynomial(const CDialogPolynomial&) = delete;
    CDialogPolynomial& operator=(const CDialogPolynomial&) = delete;

    const char* GetRuntimeClassName() const override { return "CDialogPolynomial"; }
    BOOL OnInitDialog() override;

    int GetMode() const { return m_iMode; }
    // The limits as the edits hold them now.
    double GetMinX() const;
    double GetMaxX() const;
    double GetMinY() const;
    double GetMaxY() const;
    // The source graph's serial number; -1 without one.
    int GetDefaultObjectNumber() const;
    // The last generated curve or image, the dialog's; null before a run succeeded.
    CGraph* GetPreviewGraph() const { return m_pPreviewGraph.get(); }
    bool IsRunning() const;
    CString GetResults() const { return m_strResults; }

    // What a calculator button or the list puts into the expression at its selection.
    void InsertText(const CString& strText);

    // The main frame's compiler, which it makes and initialises once.
    static void SetCompiler(CFunctionGeneratorCompiler* pCompiler);
    static CFunctionGeneratorCompiler* GetCompiler();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
    void OnMode(UINT nID);
    void OnApply();
    void OnCreateWindow();
    void OnReset();
    void OnCalculator(UINT nID);
    void OnSymbolDoubleClick();
    void OnSymbolSelected();
    void OnKeepAspectRatio();
    void OnUnitChanged(UINT nID);
    // "3d"/"2d": the preview image in 3D or flat.
    void OnView3D();
    // "Original"/"Default" of the curve settings, the palette and the 3D settings: the generated
    // object takes them from the source graph or the defaults.
    void OnLookChoice(UINT nID);
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnRunDone(WPARAM wParam, LPARAM lParam);
    void OnExpressionChanged();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    DECLARE_MESSAGE_MAP()

private:
    enum eEdit
    {
        EDIT_MIN_X,
        EDIT_MAX_X,
        EDIT_X_POINTS,
        EDIT_MIN_Y,
        EDIT_MAX_Y,
        EDIT_Y_POINTS,
        EDITS
    };

    static UINT GenerateProc(CCommonThread* pThread);
    void TakeSourceDefaults();
    void ApplyMode();
    void KeepAspectRatio(int iChanged);
    FunctionGeneratorRun_t ReadRun() const;
    double GetEditValue(int iEdit) const;
    void ShowResults(const CString& strText, bool bError);
    void EnableItem(UINT nID, bool bEnable);
    // The expression in plain black with its link words as links and, at a caret just after a
    // parenthesis, the pair in bold magenta; the user's selection stays.
    void FormatExpression();
    // Characters [iFirst, iEnd) of the expression take the format; the selection stays.
    void FormatExpressionRange(int iFirst, int iEnd, const CHARFORMAT2& format);
    // A press on the link word [iFirst, iEnd) of the expression: a curve, image or movie link
    // offers the open graphs of its kind, and the one chosen takes its place as a reference
    // ("crv_", "spm_" or "mov_" and its number). True when the press was the link's.
    bool OnLinkPressed(int iFirst, int iEnd);
    // The generated object takes the looks the choices say: palette, 3D settings and view of an
    // image, drawing settings of a curve.
    void ApplyLooks(CGraph* pGraph) const;
    // The look buttons' captions, checks and enabled states after the mode and the source.
    void ShowLookChoices();
    // The end of the progress in the status bar, once its steps are over.
    void EndProgress();
    // The expression and the results box, the template's own controls (whose notices a
    // subclassing object would not hear).
    CRichEditCtrl* Expression() const;
    CRichEditCtrl* Results() const;

    CGraph* m_pSource;
    std::array<std::unique_ptr<CNumericEdit>, EDITS> m_tpEdits;
    std::array<CSpinButtonCtrl, EDITS> m_tSpins;
    CComboBox m_comboUnits[3];
    CListBox m_listSymbols;
    // The status bar's "Calculating..." while a run computes; its steps come from the worker.
    std::unique_ptr<CProgressInterface> m_pProgress;
    CButtonPreview m_preview;
    std::unique_ptr<CGraph> m_pPreviewGraph;
    CCommonThread m_thread;
    // The run the worker computes and what it gave, under the lock.
    std::mutex m_mxRun;
    FunctionGeneratorRun_t m_run;
    FunctionGeneratorResult_t m_result;
    CString m_strResults;
    int m_iMode = FUNCTION_GENERATOR_FXY;
    bool m_bInitialised = false;
    bool m_bInAspectUpdate = false;
    bool m_bFormatting = false;
    bool m_bView3D = false;
    // "Original": the generated object takes the source's curve settings, palette, 3D settings.
    bool m_bOriginalCurve = true;
    bool m_bOriginalPalette = true;
    bool m_bOriginal3D = true;
};
