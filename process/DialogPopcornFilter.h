#pragma once

#include <memory>
#include <vector>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"

class CImageSTM;
class CNumericEdit;

// The count of replaced values that the dialog showed before a step, restored by Undo.
struct FilterParameters_t
{
    int iCount = 0;
};

// "Filtering: Popcorn": removes isolated spikes step by step from a working copy of an image,
// either over the whole image or tile by tile, showing the image before and after the last step
// with the number of values replaced; every earlier state stays for an unlimited undo. Everything
// runs on the GUI thread. GUI thread only.
class CDialogPopcornFilter : public CDialogResizing
{
public:
    static constexpr const char* TITLE = "Filtering: Popcorn";
    static constexpr int MODE_LOCAL = 0;
    static constexpr int MODE_GLOBAL = 1;
    // The tiles' shape: a square window, a line of columns, a column of rows.
    static constexpr int APPLY_XY = 0;
    static constexpr int APPLY_X = 1;
    static constexpr int APPLY_Y = 2;

    explicit CDialogPopcornFilter(CWnd* pParent = nullptr);
    ~CDialogPopcornFilter() override;

    const char* GetRuntimeClassName() const override { return "CDialogPopcornFilter"; }

    // Copies of the image become the working image, the first state of the undo stack and the
    // image before the last step.
    void SetImage(const CImageSTM* pImage);
    // A new copy of the working image, owned by the caller; null without one.
    CImageSTM* GetResult() const;

    CImageSTM* GetCurrent() const { return m_pCurrent.get(); }
    CImageSTM* GetPrevious() const { return m_pPrevious.get(); }
    CString GetNumberText() const { return m_strNumber; }
    int GetUndoDepth() const { return static_cast<int>(m_listImages.size()); }
    CNumericEdit* GetCutoffEdit() const { return m_pEditCutoff.get(); }
    CNumericEdit* GetWindowEdit() const { return m_pEditWindow.get(); }

    // The handlers' work, public for the tests that drive the dialog.
    void OnGo();
    void OnUndo();
    void OnLocal();
    void OnGlobal();
    void OnPopcornOk();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ReadControls();
    void EnableLocalControls();
    void RefreshPreviews();
    // A copy of the image, or null with a log line.
    static std::unique_ptr<CImageSTM> Copy(const CImageSTM* pImage);

    CButtonPreview m_previewPrevious;
    CButtonPreview m_previewCurrent;
    int m_iCorrelation = -1;
    int m_iApplyTo = APPLY_XY;
    CString m_strNumber = "0 ";
    std::unique_ptr<CImageSTM> m_pPrevious;
    std::unique_ptr<CImageSTM> m_pCurrent;
    std::vector<std::unique_ptr<CImageSTM>> m_listImages;
    std::vector<FilterParameters_t> m_listParameters;
    std::unique_ptr<CNumericEdit> m_pEditCutoff;
    std::unique_ptr<CNumericEdit> m_pEditWindow;
};
