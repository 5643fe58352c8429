#pragma once

#include <memory>

#include "console/CurveFZPropertyPage.h"
#include "data/CurveButtonPreviewWithTools.h"

class CCurveAcqSettings;
class CCurveDAArray;
class CCurveIV;
class CNumericColorEdit;

// The IV tab of an FZ or IZ sheet at the Advanced level: after a run with IV curves at its points
// it shows one IV curve (curve number, IV number), the mean of a curve's IV curves, of one IV
// number over the curves or of all of them, optionally as derivative, and saves the shown one or
// a curve's IV curves. It reads the display data's advanced settings and fills its single IV
// curve. GUI thread only.
class CPageDAFZ_IV : public CCurveFZPropertyPage
{
public:
    explicit CPageDAFZ_IV(const CString& strKind);
    ~CPageDAFZ_IV() override;

    const char* GetRuntimeClassName() const override { return "CPageDAFZ_IV"; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // True once a run with IV curves has ended, until the sheet shows the page again.
    void SetNewData(bool bNewData) { m_bNewData = bNewData; }
    bool HasNewData() const { return m_bNewData; }
    bool IsDerivate() const { return m_bDerivate; }
    // The displayed IV curve (IV number - 1 of curve number - 1, as shown) again from the run.
    void ShowIVCurve();
    // IV curve iIV of curve iCurve (-1 the mean over that index) into pCurve, derivative as shown.
    void FillIVCurve(int iCurve, int iIV, CCurveIV* pCurve);
    // "Save this": the path the shown curve is written to.
    CString GetSaveThisPath();
    void UpdateSaveToolTips();
    int GetCurveNumber() const;
    int GetIVNumber() const;
    CNumericColorEdit* GetCurveEdit() const { return m_pCurveEdit.get(); }
    CNumericColorEdit* GetIVEdit() const { return m_pIVEdit.get(); }
    CCurveButtonPreviewWithTools& GetPreview() { return m_preview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy();
    void OnButtonDoIt();
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnButtonAverage();
    void OnButtonAverageIV();
    void OnButtonAverageCurve();
    void OnButtonDerivate();
    void OnButtonIVSave();
    void OnButtonIVSaveThis();
    void OnCheckIVSaveFlags(UINT nID);
    LRESULT OnNumericValueValidated(WPARAM wParam, LPARAM lParam);
    LRESULT OnSavingNumberChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The save icons and the saving check boxes' pictures, at the buttons' present sizes.
    void SetButtonIcons();
    CCurveAcqSettings* GetSettings() const;
    CCurveDAArray* GetAcquiredCurves() const;
    // The display IV curve filled with (iCurve, iIV) and shown.
    void ShowAverage(int iCurve, int iIV, bool bCurveEdit, bool bIVEdit);
    void ShowInPreview();
    // A hidden number stands for a mean over it.
    void ShowEdits(bool bCurveEdit, bool bIVEdit);
    // The edits' maxima: the run's curves and IV curves a point.
    void SetRunMaxima();
    void LoadIVSaveFlags();
    void StoreIVSaveFlags();

    CCurveButtonPreviewWithTools m_preview;
    std::unique_ptr<CNumericColorEdit> m_pCurveEdit;
    std::unique_ptr<CNumericColorEdit> m_pIVEdit;
    bool m_bNewData = false;
    bool m_bDerivate = false;
    bool m_bNotInitialized = true;
    bool m_bCurveEditShown = true;
    bool m_bIVEditShown = true;
};
