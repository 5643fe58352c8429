#pragma once

#include "modes/DialogMotor.h"
#include "modes/FullAutoApproachInterface.h"

// The approach panel of heads with one coarse-approach motor or an external approach controller:
// the motor panel plus the single forward step and the full automatic approach, which it offers
// on AFM heads with its own parameter sets, thresholds and messages. GUI thread only.
class CDialogSingleMotor : public CDialogMotor, public CFullAutoApproachInterface
{
public:
    static constexpr const char* IN_RANGE_TEXT = "The system is in range!";
    static constexpr const char* NOT_IN_RANGE_TEXT = "The system is not able to get in range!";
    static constexpr const char* RESULT_CAPTION = "Full Auto Approach";
    static constexpr const char* ERROR_CAPTION = "Full Auto Approach - Error";
    // The set point an STM position is judged at.
    static constexpr double STM_EVALUATION_SET_POINT_NA = 2.0;

    CDialogSingleMotor();

    BOOL OnInitDialog() override;
    const char* GetRuntimeClassName() const override { return "CDialogSingleMotor"; }

    int GetPreviewId() const override;
    int GetBarId() const override;
    int GetApproachButtonId() const override;
    int GetWithdrawButtonId() const override;
    int GetScaleBarId() const override;
    CButtonMaxMinLevel& GetZBar() override { return CDialogMotor::GetZBar(); }
    CCurveButtonPreviewWithTools& GetCurvePreview() override { return GetApproachCurvePreview(); }
    void GetStaticAfmParameters(StaticAfmParameters_t& parameters) const override;
    void GetDynamicAfmParameters(DynamicAfmParameters_t& parameters) const override;
    void GetStmParameters(StmParameters_t& parameters) const override;
    void ReportNotInRange() override;
    void SetDone(bool /*bDone*/) override {}
    void ShowResult(bool bInRange) override;
    void OnSuccess() override;
    bool GetThresholds(Thresholds_t& thresholds) const override;
    void BeforeStmEvaluation() override;
    void EnableNavigation(bool /*bEnable*/) override {}
    CString GetApproachCaption() const override { return "F&ull Auto Approach"; }
    bool UpdatesApproachSign() const override { return false; }
    void OnResult(int iCode) override;
    // The motor panel's update of its buttons sets their texts.
    bool DrivesButtonTexts() const override { return false; }
    bool EchoesThresholds() const override { return true; }
    void SetStatusText(const CString& strText) override;
    bool CheckZGain(int& iNeeded) const override;
    bool AskLowZGain(int iNeeded) override;
    void RefreshEdits() override;
    void DrawHostZBar() override { DrawZBar(); }

protected:
    void OnFullAutoApproach();
    void OnStepForward();
    LRESULT OnFullAutoInRange(WPARAM wParam, LPARAM lParam);
    LRESULT OnFullAutoStep(WPARAM wParam, LPARAM lParam);
    LRESULT OnFullAutoUpdate(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static bool IsAfmHead();
};
