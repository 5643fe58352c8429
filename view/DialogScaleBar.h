#pragma once

#include <memory>

#include "controls/ColorButton.h"
#include "controls/DialogResizing.h"
#include "data/ButtonPreviewWithTools.h"
#include "foundation/RealPoint.h"
#include "platform/win/String.h"

class CComboBox;
class CGraphicLayerScalebar;
class CImageSTM;
class CNumericColorEdit;
class CSTMView;

// "Edit Scale Bar": whether the view's scale bar shows, its colour, its length along X (and Y for
// a bar of two arms) in percent of the image or as a length, and its place, stepped with the
// arrow buttons or clicked in a preview of the image. Each change reaches the view's layer at
// once; Cancel puts back the copy of the layer taken at opening. GUI thread only.
class CDialogScaleBar : public CDialogResizing
{
public:
    static constexpr const char* CAPTION = "Edit Scale Bar";
    static constexpr const char* TYPE_PERCENT = "Percent";
    static constexpr const char* TYPE_ABSOLUTE = "Absolute";
    // One arrow step, in fractions of the image.
    static constexpr double STEP = 0.01;
    // The repeated moves (corners, push-backs) give up after this many steps.
    static constexpr int MAX_STEPS = 100;
    static constexpr double MINIMUM_PERCENT = 10.0;
    static constexpr double MAXIMUM_PERCENT = 60.0;
    // Amplitudes below this in their own unit offer percentages only.
    static constexpr double SMALLEST_ABSOLUTE_AMPLITUDE = 0.001;

    explicit CDialogScaleBar(CSTMView* pView);
    ~CDialogScaleBar() override;

    const char* GetRuntimeClassName() const override { return "CDialogScaleBar"; }

    // The place is stored; with bApply and the bar shown it also goes, held to 0 … 1, to the view
    // and to the preview.
    void SetPosition(const CRealPoint& point, bool bApply);
    CRealPoint GetPosition() const { return m_ptPosition; }
    // Steps away from the side (BAND_TOP to BAND_RIGHT of the preview) while the preview refuses
    // the place there.
    void PushInside(int iSide);
    double GetSizeXPercent() const { return m_lfSizeXPercent; }
    double GetSizeYPercent() const { return m_lfSizeYPercent; }
    bool HasTwoAxes() const { return m_bTwoAxes; }
    CButtonPreviewWithTools& GetPicker() { return m_picker; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnDestroy();
    void OnScaleOK();
    void OnShowScaleBar();
    void OnUseDefaultColor();
    void OnScaleBarColor();
    void OnScaleTypeChanged();
    void OnMove(UINT nID);
    LRESULT OnSizeCommitted(WPARAM wParam, LPARAM lParam);
    LRESULT OnSizeReformatted(WPARAM wParam, LPARAM lParam);
    LRESULT OnPickerClicked(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    CGraphicLayerScalebar* GetLayer() const;
    bool IsAbsolute() const;
    // |amplitude| of the image along X or Y in its normalised unit.
    double GetAmplitude(bool bX) const;
    // The edit's value in percent of the image.
    double ReadPercent(const CNumericColorEdit* pEdit, bool bX) const;
    // Labels, units, rounding and limits of the size type; with bConvert the shown values change
    // to it as well.
    void ApplySizeType(bool bConvert);
    // The preview's refused bands and the marker's size from the sizes in percent.
    void ApplyMargins();
    // The check boxes and the colour swatch follow the layer.
    void UpdateControls();
    void RefreshPicker();
    // One step towards the preview's band (BAND_TOP to BAND_RIGHT) when the preview allows it
    // from the current place; false when refused or already at the image's edge.
    bool Step(int iDirection);
    CPoint ToClient(const CRealPoint& point);
    void ClearStatusText();
    // At once, not at the next paint: the bar follows the dialog while it is open.
    void RedrawView();

    CSTMView* m_pView;
    CRealPoint m_ptPosition;
    CButtonPreviewWithTools m_picker;
    CColorButton m_buttonColor;
    std::unique_ptr<CImageSTM> m_pPreviewImage;
    std::unique_ptr<CGraphicLayerScalebar> m_pBackup;
    CString m_strXUnit;
    CString m_strYUnit;
    std::unique_ptr<CNumericColorEdit> m_pEditX;
    std::unique_ptr<CNumericColorEdit> m_pEditY;
    CComboBox* m_pComboType = nullptr;
    bool m_bCancelled = false;
    double m_lfSizeXPercent = 20.0;
    double m_lfSizeYPercent = 20.0;
    // Off while a move of several steps is under way: the steps between only store the place.
    bool m_bApplyPositions = true;
    bool m_bTwoAxes = false;
};
