#pragma once

#include <atomic>
#include <memory>

#include "modes/DialogApproachBeetle.h"

// The Move panel that slides the sample, the optical fibre or a mirror coarsely in X and Y with
// the inertial panel's machinery, beside the frame's approach panel. Its kind follows the head:
// "Optical Fiber Motion" also sets the fibre's voltage, "Mirror motion" moves the cantilever's or
// the photodiode's mirror, each with settings of its own; the X and Y signs turn the direction
// buttons of their axis. GUI thread, but for the slow frequency the motion's writers read.
class CDialogCoarseXYMotion : public CDialogApproachBeetle
{
public:
    static constexpr const char* SECTION = "Coarse XY motion";
    static constexpr const char* LEVER_MIRROR_SECTION = "Coarse XY motion Lever Mirror";
    static constexpr const char* POSITIVE = "Positive";
    static constexpr const char* NEGATIVE = "Negative";
    // The fibre is driven through a DAC output and the x15 high-voltage amplifier.
    static constexpr int FIBER_DAC_OUTPUT = 11;
    static constexpr double FIBER_AMPLIFIER_GAIN = 15.0;

    CDialogCoarseXYMotion();
    ~CDialogCoarseXYMotion() override;

    BOOL OnInitDialog() override;
    const char* GetRuntimeClassName() const override { return "CDialogCoarseXYMotion"; }
    // The coarse kind of the head's approach type.
    static CString CoarseKindOf(const CString& strHeadApproach);
    CString GetApproachType() const override { return m_strCoarseKind; }
    void WriteMotionParameters(int iDirection) override;

    CString GetXSign() const { return m_strXSign; }
    CString GetYSign() const { return m_strYSign; }
    CString GetMirror() const { return m_strMirror; }
    double GetJoystickSlowFrequency() const { return m_lfJoystickFrequency; }
    double GetFiberVoltage() const;
    // The fibre's DAC output set to the voltage; a running motion goes on with it.
    void SetFiberVoltage(double lfVolts);
    static int FiberVoltageToDac(double lfVolts);
    void EnableSignButtons(bool bEnable);
    // The section of the coarse settings: the lever mirror's while "Cantilever" is chosen.
    CString GetCoarseSection() const;
    void SaveCoarseSettings(const CString& strSection);
    void LoadCoarseSettings(const CString& strSection);

protected:
    bool IsCoarseXYPanel() const override { return true; }
    int ApplyAxisSigns(int iDirection) const override;
    void OnMotionRunning(bool bRunning) override;
    double GetGamepadSlowFrequency(double lfSlowFrequency) const override;
    const char* GetWaveKindKey() const override;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnClose();
    void OnSign(UINT nID);
    void OnMirrorChanged();
    LRESULT OnNumericChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNumericEntered(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickPov(WPARAM wParam, LPARAM lParam);
    LRESULT OnJoystickButton10(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ShowSigns();
    void SaveOwnSettings();

    CString m_strCoarseKind;
    CString m_strMirror;
    CString m_strXSign = POSITIVE;
    CString m_strYSign = POSITIVE;
    std::atomic<bool> m_bXNegative{false};
    std::atomic<bool> m_bYNegative{false};
    std::atomic<double> m_lfJoystickFrequency{0.0};
    double m_lfAppliedFiberVoltage = 0.0;
    std::unique_ptr<CNumericColorEdit> m_pEditFiberVoltage;
    std::unique_ptr<CNumericColorEdit> m_pEditJoystickFrequency;
    CComboBox m_comboMirror;
};
