#pragma once

#include <memory>

#include "controls/ButtonMaxMinLevel.h"
#include "data/Curve.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "modes/FullAutoApproachInterface.h"
#include "modes/wizard/WizardPropertyPage.h"
#include "resources/Resource.h"

// The wizard's approach step: the full automatic approach of the approach engine brings the tip
// into range, with the wizard's parameters; the page answers the engine's questions and reports
// the result to the process list. While it approaches the page takes the engine's notices in
// place of the approach panel. GUI thread only.
class CWizardPropertyPageApproach : public CWizardPropertyPage, public CFullAutoApproachInterface
{
public:
    CWizardPropertyPageApproach();
    ~CWizardPropertyPageApproach() override;

    const char* GetRuntimeClassName() const override { return "CWizardPropertyPageApproach"; }
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    void PageDone() override;
    void StopProcess() override;

    int GetPreviewId() const override { return IDC_BUTTON_TARGET; }
    int GetBarId() const override { return IDC_BUTTON_APPROACH_BAR; }
    int GetApproachButtonId() const override { return IDC_BUTTON_APPROACH; }
    int GetWithdrawButtonId() const override { return IDC_BUTTON_WITHDRAW; }
    int GetScaleBarId() const override { return IDC_STATIC_SCALE_BAR_WIZARD_APPROACH; }
    CButtonMaxMinLevel& GetZBar() override { return m_zBar; }
    CCurveButtonPreviewWithTools& GetCurvePreview() override { return m_preview; }
    void GetStaticAfmParameters(StaticAfmParameters_t& parameters) const override;
    void GetDynamicAfmParameters(DynamicAfmParameters_t& parameters) const override;
    void GetStmParameters(StmParameters_t& parameters) const override;
    void ReportNotInRange() override;
    void SetDone(bool bDone) override;
    void ShowResult(bool bInRange) override;
    void OnSuccess() override;
    bool GetThresholds(Thresholds_t& thresholds) const override;
    void BeforeStmEvaluation() override;
    void EnableNavigation(bool bEnable) override;
    CString GetApproachCaption() const override { return "&Approach"; }
    bool UpdatesApproachSign() const override { return true; }
    void OnResult(int iCode) override;
    bool DrivesButtonTexts() const override { return true; }
    bool EchoesThresholds() const override { return false; }
    void SetStatusText(const CString& strText) override;
    bool CheckZGain(int& iNeeded) const override;
    bool AskLowZGain(int /*iNeeded*/) override { return true; }
    void DrawHostZBar() override;

    // The buttons of the step: in range (the step done) and busy.
    void UpdateButtons(bool bInRange, bool bBusy);
    // The process list hears of the result; else the user reads it in a box.
    void ReportInRange(bool bInRange);

    bool m_bApproaching = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnApproach();
    void OnWithdraw();
    LRESULT OnFullAutoInRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnFullAutoStep(WPARAM wParam, LPARAM lParam);
    LRESULT OnFullAutoUpdate(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    bool IsAFM() const;
    // The engine's notices come to the page while it approaches.
    void TakeNotices(bool bTake);
    // Starts or stops the engine's full automatic approach; true when it runs.
    bool RunApproach(bool bStart);

    CButtonMaxMinLevel m_zBar;
    CCurveButtonPreviewWithTools m_preview;
    // The copy of the engine's approach curve that the preview shows.
    std::unique_ptr<CCurve> m_pShownCurve;
    HWND m_hPanelWindow = nullptr;
    bool m_bTakingNotices = false;
    bool m_bFirstActivation = true;
    bool m_bPrepared = false;
};
