#pragma once

#include <memory>

#include "spectroscopy/DialogSpectroscopyImagingSettingsPage.h"

class CCmdUI;
class CNumericColorEdit;
class CScrollBar;

// The "Topo" page of the spectroscopy-imaging settings bar: the points of a scan line (powers of
// two from 8 to 4096, stepped with the scroll bar), the samples and stabilization samples of each
// topography point, smoothing and how the feedback runs between and during the ramps. While the
// mode runs Update applies the points at once; the sample counts wait for the next switch-on.
// GUI thread only.
class CDialogSpectroscopyImagingTopography : public CDialogSpectroscopyImagingSettingsPage
{
public:
    static constexpr int MIN_TOPOGRAPHY_POINTS = 8;
    static constexpr int MAX_TOPOGRAPHY_POINTS = 4096;

    explicit CDialogSpectroscopyImagingTopography(CDialogSpectroscopyImagingSettings* pBar);
    ~CDialogSpectroscopyImagingTopography() override;
    const char* GetRuntimeClassName() const override { return "CDialogSpectroscopyImagingTopography"; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void Apply(bool bSwitchingOn) override;
    void Commit() override;
    void Revert() override;
    void UpdateFromSettings() override;
    // In "Force Volume": no feedback during the ramp, and exactly one of the two lateral motions.
    void CheckModeRules() override;

    // The edits' values, applied or not.
    int GetTopographyPointsEdit() const;
    int GetSamplesPerTopoPointEdit() const;
    int GetStabilizationSamplesEdit() const;
    // Shows the points (the scan bar's while it is edited); the settings' points stay the applied.
    void SetTopographyPointsEdit(int iPoints, bool bRefreshColour);
    CNumericColorEdit* GetTopographyPointsEditControl() const { return m_pEditPoints.get(); }
    CNumericColorEdit* GetSamplesEditControl() const { return m_pEditSamples.get(); }

    void OnFeedbackOnBetweenPoints();
    void OnFeedbackOnBetweenRamps();

protected:
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSmooth();
    void OnFeedbackOnDuringRamp();
    void OnGoBack();
    void OnNormalForceOffsetCorrection();
    void OnUpdateSmooth(CCmdUI* pCmdUI);
    void OnUpdateFeedbackOnBetweenPoints(CCmdUI* pCmdUI);
    void OnUpdateFeedbackOnDuringRamp(CCmdUI* pCmdUI);
    void OnUpdateFeedbackOnBetweenRamps(CCmdUI* pCmdUI);
    void OnUpdateGoBack(CCmdUI* pCmdUI);
    void OnUpdateStabilization(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    // The points shown go to the scan bar's edit and, in CITS mode, to the CITS bar, while active.
    static void MirrorPoints(int iPoints);
    // One of the two lateral motions toggled; in "Force Volume" the other too, and the ramp turns.
    void ToggleLateralMotion(bool bBetweenPoints);

    std::unique_ptr<CNumericColorEdit> m_pEditPoints;
    std::unique_ptr<CNumericColorEdit> m_pEditSamples;
    std::unique_ptr<CNumericColorEdit> m_pEditStabilization;
    int m_iLastTopographyPoints = 0;
    int m_iLastSamplesPerTopoPoint = 0;
    int m_iLastStabilizationSamples = 0;
};
