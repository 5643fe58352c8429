#pragma once

#include <memory>

#include "controls/ColorButton.h"
#include "controls/DialogResizing.h"
#include "data/ButtonPreview.h"
#include "platform/ui/ComboBox.h"

class CCurve;

// "Extract Line From Curve": one line, every line, or the average line of a curve, each into a
// curve of its own opened as a new document. "Extract" leaves the dialog open; "Exit" closes it.
// The source curve is not changed; the preview shows a copy with the lines to be extracted.
class CDialogExtractLineFromCurve : public CDialogResizing
{
public:
    static constexpr int MODE_ONE_LINE = 0;
    static constexpr int MODE_ALL_LINES = 1;

    CDialogExtractLineFromCurve(const CCurve* pSource, CWnd* pParent);
    ~CDialogExtractLineFromCurve() override;

    const char* GetRuntimeClassName() const override { return "CDialogExtractLineFromCurve"; }

    int GetMode() const { return m_iMode; }
    int GetSelected() const { return m_iSelected; }
    const CCurve* GetPreviewCurve() const { return m_pPreviewCopy.get(); }
    // The line (-1: the average) as a new curve, opened as a new document.
    void ExtractLine(int iLine);

protected:
    BOOL OnInitDialog() override;
    // "Extract".
    void OnOK() override;
    void OnSelectLine();
    void OnOneLine();
    void OnAllLines();

    DECLARE_MESSAGE_MAP()

private:
    bool SourceShowsAverage() const;
    bool IsAverageSelected() const;
    void SetMode(int iMode);
    void PaintSwatch();
    void UpdatePreview();

    const CCurve* m_pSource;
    std::unique_ptr<CCurve> m_pPreviewCopy;
    CButtonPreview m_preview;
    CComboBox* m_pLines = nullptr;
    CColorButton m_swatch;
    int m_iSelected = 0;
    int m_iMode = MODE_ONE_LINE;
};
