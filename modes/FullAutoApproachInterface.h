#pragma once

#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CApproachMotor;
class CApproachMultipleMotor;
class CButtonMaxMinLevel;
class CCurveButtonPreviewWithTools;
class CDialogMotor;
class CToolTipInterface;
class CWnd;

// The one-button approach from far away into the middle of the Z range: the coarse motor runs
// until the engine reports the surface, the feedback settles, the Z piezo's position is judged,
// and the procedure accepts it, approaches again with a raised stop threshold, or makes single
// steps forward or backward with a shrinking step time. The window that offers it implements the
// virtual operations with its controls, parameter sets, thresholds and messages. Driven by the
// engine's messages, which the host hands to OnInRange, OnStepDone and OnCurveUpdate; GUI thread
// only (the settling and clearing waits block it, as the procedure must not be disturbed).
class CFullAutoApproachInterface
{
public:
    enum Result_t
    {
        RESULT_IN_RANGE = 0,
        RESULT_AGAIN = 1,
        RESULT_ERROR = 2,
        RESULT_STOP = 3
    };
    enum Phase_t
    {
        PHASE_NONE = 0,
        PHASE_APPROACHING = 1,
        PHASE_STEP_FORWARD = 2,
        PHASE_STEP_BACKWARD = 3
    };
    struct StaticAfmParameters_t
    {
        CMeasure speed;
        int iStepTimeMs = 0;
        double lfForceSlopeToStop = 0.0;  // mV/nm
        double lfSetPointIncrement = 0.0; // mV
        bool bPILinked = false;
        double lfIPRatio = 0.0;
        double lfP = 0.0;
        double lfI = 0.0;
    };
    struct DynamicAfmParameters_t
    {
        CMeasure speed;
        int iStepTimeMs = 0;
        double lfAmplitudeReductionToStop = 0.0;     // %
        double lfAmplitudeReductionToSlowDown = 0.0; // %
        double lfLastZIncrement = 0.0;               // nm
        bool bPILinked = false;
        double lfIPRatio = 0.0;
        double lfP = 0.0;
        double lfI = 0.0;
    };
    struct StmParameters_t
    {
        double lfPreamplifierGain = 0.0;
        bool bPreamplifierInverted = false;
        double lfBiasMillivolts = 0.0;
        double lfRoundPercent = 0.0;
        bool bPILinked = false;
        double lfIPRatio = 0.0;
        double lfP = 0.0;
        double lfI = 0.0;
    };
    struct Thresholds_t
    {
        double lfUpperPositionLimit = 0.0;
        double lfMiddleUpperLimit = 0.0;
        double lfMiddleLowerLimit = 0.0;
        double lfLargestAmplitudeReduction = 0.0; // %
        double lfLargestForceSlope = 0.0;         // mV/nm
        double lfForceSlopeGrowth = 0.0;
        double lfAmplitudeAndStepTimeFactor = 0.0;
        double lfSmallestStepTimeMs = 0.0;
        int iSettlingTimeMs = 0;
    };

    static constexpr int CLEARING_ROUNDS = 10;
    static constexpr DWORD CLEARING_ROUND_MS = 1000;
    static constexpr double CLEARING_LIMIT = 0.85 * 65536.0;
    static constexpr int DEFAULT_NEEDED_Z_GAIN = 15;
    static constexpr double STM_WAIT_GROWTH = 0.5;
    // The engine keeps its wait time as a signed 32-bit count of milliseconds.
    static constexpr double STM_WAIT_LIMIT_MS = 2147483647.0;
    static const char* const APPROACH_TIP;
    static const char* const APPROACH_RUNNING_TIP;
    static const char* const WITHDRAW_TIP;
    static const char* const WITHDRAW_RUNNING_TIP;

    CFullAutoApproachInterface(CWnd* pHost, CToolTipInterface* pToolTips);
    virtual ~CFullAutoApproachInterface() = default;
    CFullAutoApproachInterface(const CFullAutoApproachInterface&) = delete;
    CFullAutoApproachInterface& operator=(const CFullAutoApproachInterface&) = delete;

    virtual int GetPreviewId() const = 0;
    virtual int GetBarId() const = 0;
    virtual int GetApproachButtonId() const = 0;
    virtual int GetWithdrawButtonId() const = 0;
    virtual int GetScaleBarId() const = 0;
    virtual CButtonMaxMinLevel& GetZBar() = 0;
    virtual CCurveButtonPreviewWithTools& GetCurvePreview() = 0;
    virtual void GetStaticAfmParameters(StaticAfmParameters_t& parameters) const = 0;
    virtual void GetDynamicAfmParameters(DynamicAfmParameters_t& parameters) const = 0;
    virtual void GetStmParameters(StmParameters_t& parameters) const = 0;
    virtual void ReportNotInRange() = 0;
    virtual void SetDone(bool bDone) = 0;
    virtual void ShowResult(bool bInRange) = 0;
    virtual void OnSuccess() = 0;
    // False when the host has none: the evaluation then fails.
    virtual bool GetThresholds(Thresholds_t& thresholds) const = 0;
    virtual void BeforeStmEvaluation() = 0;
    virtual void EnableNavigation(bool bEnable) = 0;
    virtual CString GetApproachCaption() const = 0;
    virtual bool UpdatesApproachSign() const = 0;
    virtual void OnResult(int iCode) = 0;
    virtual bool DrivesButtonTexts() const = 0;
    virtual bool EchoesThresholds() const = 0;
    virtual void SetStatusText(const CString& strText) = 0;
    // True when the current Z gain is high enough; iNeeded comes in as the default and leaves as
    // the gain the host wants.
    virtual bool CheckZGain(int& iNeeded) const = 0;
    virtual bool AskLowZGain(int iNeeded) = 0;
    virtual void NotifyNavigation(bool /*bDone*/, bool /*bRunning*/) {}
    virtual void RefreshEdits() {}
    // The Z bar drawn at the current Z; the host owns the drawing.
    virtual void DrawHostZBar() = 0;

    // The approach button was clicked (bChecked: its new state); true when the procedure started.
    bool OnApproachButton(bool bAfm, bool bChecked);
    void OnWithdrawButton(bool bAfm, bool bChecked);
    void OnInRange(int iKind);
    void OnStepDone(bool bAfm);
    void OnCurveUpdate();
    void ResetButtons();
    static void LogFullAutoApproachResult(int iCode);
    // The verdict on the position and the next motion it starts.
    int CalculateFullAutoApproach(bool bAfm, const Thresholds_t* pThresholds);
    // The Z piezo's position from the board, 0 to 65534; high values: stretched towards the sample.
    static int ReadPosition();
    // 0 below the range, 1 far (stretched out), 2 a little far, 3 too close, 4 in the middle.
    static int PositionClass(double lfPosition, const Thresholds_t& thresholds);

    int GetPhase() const { return m_iPhase; }
    bool IsStopRequested() const { return m_bStopRequest; }

protected:
    // The engine of the frame's motor panel (the host itself when it is one).
    CApproachMotor* GetEngine() const;
    CDialogMotor* GetMotorDialog() const;
    bool ClearApproachRoom(bool bAfm);
    void PrepareFullAutoApproach(bool bAfm);
    // The STM set: feedback, the acquisition parameters, the head's preamplifier, the current
    // input's offset when it reads near 0 V, the bias and the round percent.
    void PrepareStm();
    void Evaluate(bool bAfm);
    // A stop the user asked for is consumed: the approach stopped, the phase none; false when
    // there was none.
    bool TakeStopRequest();
    // The engine's continuous motion; see ApproachOrWithdraw.
    void Move(bool bForward, bool bStart) const;
    // On a step or piezo-motor head: two samples a step and all three Z motors on towards the
    // sample (bForward) or away; that head's engine, null on any other head.
    CApproachMultipleMotor* ReadyMultiMotorPair(bool bForward) const;
    // The Z gain check and, when it is low, the question; false when the user refused.
    bool CheckOrAskZGain(int& iNeeded, bool& bLow);
    static void RaiseZGain(int iNeeded);
    void SetButtonTip(int nID, const char* pszText) const;
    void CheckHostButton(int nID, bool bChecked) const;
    void EnableHostButton(int nID, bool bEnable) const;
    void SetHostButtonText(int nID, const CString& strText) const;
    static void SetGamepadPolling(bool bOn);
    static bool IsMultiMotorPair();
    static bool IsDynamic();

    CWnd* m_pHost;
    CToolTipInterface* m_pToolTips;
    int m_iPhase = PHASE_NONE;
    bool m_bStopRequest = false;
};
