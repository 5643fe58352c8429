#pragma once

#include <array>
#include <memory>

#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/win/Array.h"
#include "process/GraphProcessMultipleInterface.h"
#include "process/GraphProcessRemoveLines.h"

class CImageSTM;
class CNumericEdit;

// "Remove Lines": the user builds a list of blocks of spoiled lines on a live preview, with undo
// and redo, and OK repairs a copy of the image with the blocks applied. Lines are counted from the
// top of the displayed image (matrix row 0 is its bottom line), columns from the left. The
// process of the last OK stays with the dialog, so that it can be applied to other images. GUI
// thread only.
class CDialogRemoveLines : public CDialogResizing, public CGraphProcessMultipleInterface
{
public:
    static constexpr const char* TITLE = "Remove Lines";
    static constexpr const char* MESSAGE_TOO_SMALL = "Minimun size of the image is 2x2";
    // The column selection in the horizontal slider's channel.
    static constexpr COLORREF SELECTION_COLOR = RGB(10, 36, 106);
    enum Edit_e
    {
        EDIT_NUMBER_OF_LINES,
        EDIT_FIRST_LINE,
        EDIT_NUMBER_OF_COLUMNS,
        EDIT_FIRST_COLUMN,
        EDIT_COUNT
    };

    CDialogRemoveLines(const CImageSTM* pImage, CWnd* pParent = nullptr);
    ~CDialogRemoveLines() override;

    const char* GetRuntimeClassName() const override { return "CDialogRemoveLines"; }

    // The repaired copy made by OK, owned by the caller from here on; null before OK.
    CImageSTM* ReleaseResult() { return m_pResult.release(); }
    CImageSTM* GetPreview() const { return m_pPreview.get(); }
    const _RemoveLinesInfo_t& GetPendingBlock() const { return m_pending; }
    const CArray<_RemoveLinesInfo_t>& GetBlocks() const { return m_arrLines; }
    int GetCurrent() const { return m_iCurrent; }
    CNumericEdit* GetEdit(Edit_e edit) const { return m_arrEdits[edit].get(); }
    CSliderCtrl& GetFirstLineSlider() { return m_sliderFirstLine; }
    CSliderCtrl& GetFirstColumnSlider() { return m_sliderFirstColumn; }
    CButtonPreview& GetPreviewButton() { return m_preview; }

    // The handlers' work, public for the tests that drive the dialog.
    void OnApply();
    void OnUndo();
    void OnRedo();
    void OnAverage();
    void OnSetZero();
    void OnSelectionBegin();
    void OnSelectionEnd();
    // Keeps the process of the applied blocks; with more than one image listed (SelectGraphs) it
    // keeps no result, the caller applying the process to every listed image (ApplyAndOpen).
    void OnRemoveLinesOk();
    // The first line as the vertical slider sets it.
    void OnFirstLineSlider(int iPosition);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnVScrollMessage(WPARAM wParam, LPARAM lParam);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    int Value(Edit_e edit) const;
    void SetEditValue(Edit_e edit, int value);
    bool IsAverage() const;
    void ComputePendingBlock();
    // The preview from the applied blocks up to the undo position plus the pending block.
    void RefreshPreview();
    void UpdateButtons();
    // The sliders along the image as the square preview draws it: the first lines' down its right
    // side, the columns' under it.
    void LayoutSliders();
    void SetMode(bool bAverage);
    // The checks of a changed value; true when one value had to be corrected (its own change then
    // carried the rest).
    bool CorrectValues();
    // A repaired copy of the source by the blocks given; null on failure.
    CImageSTM* Run(const CArray<_RemoveLinesInfo_t>& arrLines);

    std::unique_ptr<CImageSTM> m_pSource;
    std::unique_ptr<CImageSTM> m_pPreview;
    std::unique_ptr<CImageSTM> m_pResult;
    std::array<std::unique_ptr<CNumericEdit>, EDIT_COUNT> m_arrEdits;
    int m_iCurrent = 0;
    _RemoveLinesInfo_t m_pending;
    CArray<_RemoveLinesInfo_t> m_arrLines;
    bool m_bInitialized = false;
    bool m_bFromSlider = false;
    // The column selection of the horizontal slider.
    int m_iSelectionStart = 0;
    int m_iSelectionEnd = 0;
    CButtonPreview m_preview;
    CSliderCtrl m_sliderFirstLine;
    CSliderCtrl m_sliderFirstColumn;
};
