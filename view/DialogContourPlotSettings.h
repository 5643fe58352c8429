#pragma once

#include "controls/ColorButton.h"
#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "platform/win/String.h"

class CGraphicLayerContours;
class CImageSTM;
class CSTMView;

// "Contour Plot Settings": the colours of the contour lines and of their background, whether the
// image shows through, the lowest and highest levels and the intermediate contours of the view's
// "Contours" layer. Values reach the layer as they are edited; "Preview" paints them in the 2D
// view. The opener keeps a copy of the layer for Cancel. GUI thread only.
class CDialogContourPlotSettings : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Contour Plot Settings";
    static constexpr int MAXIMUM_CONTOURS = 256;

    explicit CDialogContourPlotSettings(CSTMView* pView);
    ~CDialogContourPlotSettings() override;

    const char* GetRuntimeClassName() const override { return "CDialogContourPlotSettings"; }
    // Preview was used: the view may show another type than before.
    bool HasChangedView() const { return m_bChangedView; }
    CGraphicLayerContours* GetLayer() const { return m_pLayer; }
    // What the dialog shows as the height between two levels.
    const CString& GetHeightPerContourText() const { return m_strHeightPerContour; }

protected:
    BOOL OnInitDialog() override;
    void OnTransparent();
    void OnContourColor();
    void OnBackgroundColor();
    void OnPreview();
    LRESULT OnEditChange(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CImageSTM* GetImage() const;
    // The colour dialog from the colour with a first custom colour; false when cancelled.
    bool ChooseColor(COLORREF* pColor, COLORREF firstCustom);

    CNumericEdit m_editContours;
    CNumericEdit m_editMinimum;
    CNumericEdit m_editMaximum;
    CGraphicLayerContours* m_pLayer = nullptr;
    CColorButton m_buttonContourColor;
    CColorButton m_buttonBackgroundColor;
    CString m_strHeightPerContour;
    CSTMView* m_pView;
    bool m_bChangedView = false;
};
