#pragma once

#include <memory>

#include "data/ButtonPreview.h"
#include "foundation/Measure.h"
#include "shell/ZoltDialog.h"
#include "view/ButtonLUTDraw.h"

class CNumericColorEdit;
class CScrollBar;
class CZoltImage;

// "Z scale control": the height range the palette spans in a view, as a user Z amplitude and
// offset or as the heights at the bottom and the top of the colour bar, all in the normalised unit
// of the image's Z amplitude. It works on a copy of the image; each update sends the copy to the
// view (WM_APPLY_Z_SCALE), whose image takes its Z scale factor and offset. OK keeps the last
// update; Cancel gives the view back what it had at opening. Either way the dialog answers
// IDCANCEL.
class CDialogZScaleControl : public CZoltDialog
{
public:
    static constexpr const char* MESSAGE_COPIED = "Palette copied to clipboard";

    // The view that shows the image, and the image's data minimum in its Z unit.
    CDialogZScaleControl(CWnd* pView, const CZoltImage* pImage, double lfMinimum);
    ~CDialogZScaleControl() override;

    const char* GetRuntimeClassName() const override { return "CDialogZScaleControl"; }

    // The edits' values are applied: from the minimum and the maximum, or from the amplitude and
    // the offset. A user amplitude not above 0 (or not a number) is refused with a beep and its
    // edit goes back to the value last applied. False when refused.
    bool UpdateZScale(bool bFromMinMax);
    void RestoreImageZScale();
    const CZoltImage* GetWorkingImage() const { return m_pWorking.get(); }
    CNumericColorEdit* GetUserAmplitudeEdit() const { return m_pUserAmplitude.get(); }
    CNumericColorEdit* GetUserOffsetEdit() const { return m_pUserOffset.get(); }
    CNumericColorEdit* GetUserMinimumEdit() const { return m_pUserMinimum.get(); }
    CNumericColorEdit* GetUserMaximumEdit() const { return m_pUserMaximum.get(); }
    CString GetUnit() const { return m_strUnit; }

protected:
    BOOL OnInitDialog() override;
    // Enter applies the focused edit.
    void OnOK() override;
    void OnCancel() override;
    void OnApply();
    void OnRestore();
    void OnCopyToClipboard();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    void SendToView();
    // The data minimum in the edits' unit; 0 for relative heights.
    double MinimumInUnit() const;

    CString m_strUnit;
    CButtonLUTDraw m_lut;
    CButtonPreview m_preview;
    CMeasure m_amplitude;
    double m_lfFactorToUnit = 1.0;
    std::unique_ptr<CNumericColorEdit> m_pImageAmplitude;
    std::unique_ptr<CNumericColorEdit> m_pUserAmplitude;
    std::unique_ptr<CNumericColorEdit> m_pUserOffset;
    std::unique_ptr<CNumericColorEdit> m_pUserMinimum;
    std::unique_ptr<CNumericColorEdit> m_pUserMaximum;
    CWnd* m_pView = nullptr;
    std::unique_ptr<CZoltImage> m_pWorking;
    double m_lfMinimum = 0.0;
    bool m_bRelative = true;
    double m_lfOpeningFactor = 1.0;
    double m_lfOpeningOffset = 0.0;
};
