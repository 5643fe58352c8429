#pragma once

#include <memory>

#include "console/CurveFZPropertyPage.h"

class CCurveAcqSettings;
class CNumericColorEdit;
class CScrollBar;

// The "Extra Settings" page of a curve sheet (Advanced and PFM levels): curves taken where the
// tip stands or at the main viewer's acquisition points, and atom tracking before each curve for a
// time, in the kind's advanced settings; its "Do Curve" starts and stops the run as the settings
// page's button does. GUI thread only.
class CPageDAExtraSettings : public CCurveFZPropertyPage
{
public:
    static constexpr const char* DEFAULT_TIP = "Acquire curves in a single point";
    static constexpr const char* USE_POINTS_TIP = "Acquire curves in selected acquisition points";
    // "3d Modes cannot be active." and "Scanning size cannot be zero.".
    static constexpr int NO_3D_MODES = 3;
    static constexpr int SCAN_SIZE_NOT_ZERO = 207;

    explicit CPageDAExtraSettings(const CString& strKind);
    ~CPageDAExtraSettings() override;
    const char* GetRuntimeClassName() const override { return "CPageDAExtraSettings"; }
    BOOL OnInitDialog() override;
    CNumericColorEdit* GetTimeEdit() const { return m_pTimeEdit.get(); }

    void OnCheckActiveAtomTracking();
    void OnRadioDefault();
    void OnRadioUseAcquisitionPoints();
    void OnButtonDoIt();

protected:
    LRESULT OnNumericValueChanged(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    // The kind's advanced settings; null without the display data.
    CCurveAcqSettings* GetSettings() const;
    // The settings page shows the times that follow.
    void UpdateKindPageTimes() const;

    bool m_bInitializing = true;
    std::unique_ptr<CNumericColorEdit> m_pTimeEdit;
};
