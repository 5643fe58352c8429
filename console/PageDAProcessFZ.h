#pragma once

#include <memory>

#include "console/CurveFZPropertyPage.h"
#include "data/CurveButtonPreviewWithTools.h"

class CCurve;
class CNumericColorEdit;

// The Process tab of a curve sheet at the Advanced and PFM levels: after a run, a copy of the
// curve of the view double-clicked on the Curves tab, which the user reverses, smooths, calibrates,
// sets to zero at its Z minimum or maximum, shows as derivative, logarithm or histogram of the
// run's curves, annotates, redraws and saves. The acquired curves are never changed: the page
// works on a base copy (which the processes of the normal state change) and keeps a second copy
// for Reset. GUI thread only.
class CPageDAProcessFZ : public CCurveFZPropertyPage
{
public:
    static constexpr const char* PROCESS_ERROR_TEXT = "Error doing process in curve\n";

    explicit CPageDAProcessFZ(const CString& strKind);
    ~CPageDAProcessFZ() override;

    const char* GetRuntimeClassName() const override { return "CPageDAProcessFZ"; }
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;

    // Set by the Curves tab when a run has ended, cleared by the sheet when its level or views
    // change; the next activation then takes the selected view's curve afresh.
    void SetNewData(bool bNewData) { m_bNewData = bNewData; }
    bool HasNewData() const { return m_bNewData; }
    CCurve* GetShownCurve() const { return m_pShown.get(); }
    CCurve* GetBaseCurve() const { return m_pBase.get(); }
    CCurveButtonPreviewWithTools& GetPreview() { return m_preview; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnButtonInfo();
    void OnButtonReset();
    void OnButtonReverse();
    void OnButtonSmooth();
    void OnButtonDrawingSettings();
    void OnButtonSave();
    void OnButtonFitZeroZMinimum();
    void OnButtonFitZeroZMaximum();
    void OnButtonCalibrate();
    void OnButtonHistogram();
    void OnButtonDerivate();
    void OnButtonLogarize();
    void OnRadioHistogramDirection(UINT nID);
    LRESULT OnHistogramValueChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSavingNumberChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    enum
    {
        EDIT_MINIMUM,
        EDIT_MAXIMUM,
        EDIT_INTERVALS,
        EDITS
    };
    CNumericColorEdit& Edit(int iEdit) const { return *m_tpEdits[static_cast<std::size_t>(iEdit)]; }
    // The shown curve becomes pCurve (owned), the preview shows it.
    void ReplaceShown(std::unique_ptr<CCurve> pCurve);
    void RefreshPreview();
    // Which buttons the kind of the shown curve offers, and the process buttons a histogram
    // disables.
    void ArrangeButtons();
    void EnableHistogramControls(bool bEnable);
    void ApplyNamedProcess(const char* pszName);
    // A copy of the base copy with the shown curve's drawing settings, processed by pszName.
    void ShowProcessedBase(const char* pszName);
    void ShowNormal();
    // The derivative or logarithm button: back to normal while in its state (the button reads
    // pszText), else the base copy processed by pszProcess (the button reads "Normal").
    void ToggleDerived(bool bInState, const char* pszProcess, UINT nButton, const char* pszText);
    void MakeHistogram();
    void RecomputeHistogram();
    void Reset(bool bRefresh);
    void UpdateSaveToolTip();

    CCurveButtonPreviewWithTools m_preview;
    std::unique_ptr<CNumericColorEdit> m_tpEdits[EDITS];
    std::unique_ptr<CCurve> m_pShown;
    std::unique_ptr<CCurve> m_pBase;
    std::unique_ptr<CCurve> m_pReset;
    bool m_bNewData = false;
    // The curve previews' mode when the page was made, given back when it goes; -1 before.
    int m_iPreviewModeAtStart = -1;
};
