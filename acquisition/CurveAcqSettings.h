#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "acquisition/CurveAcquisitionInitialState.h"
#include "acquisition/CurveDAArray.h"
#include "acquisition/CurveRampBlock.h"
#include "platform/ui/WindowTypes.h"
#include "platform/win/String.h"

class CChannel;
class CCommonThread;
class CCurveWithIVsAcqSettings;
class CFZDAData;
class CIniFile;

// The kind names of the five curve acquisitions, in the order of every kind test.
inline constexpr char CURVE_KIND_NAME_FZ[] = "FZ Acquisition";
inline constexpr char CURVE_KIND_NAME_IZ[] = "IZ Acquisition";
inline constexpr char CURVE_KIND_NAME_IV[] = "IV Acquisition";
inline constexpr char CURVE_KIND_NAME_ZV[] = "ZV Acquisition";
inline constexpr char CURVE_KIND_NAME_GC[] = "Generic Curves Acquisition";

// The sample buffers of one curve: 24 acquired channels and 5 virtual ones of 4096 words each.
inline constexpr int CURVE_CHANNEL_BUFFERS = 29;
inline constexpr int CURVE_ACQUIRED_BUFFERS = 24;
inline constexpr int CURVE_BUFFER_WORDS = 4096;
// IV slots of the kinds that take no IV curves at the points of a curve.
inline constexpr int CURVE_DEFAULT_IV_SLOTS = 128;

// Acquisition states of a run: idle, starting, running, finishing.
inline constexpr int CURVE_STATE_STARTING = 1;
inline constexpr int CURVE_STATE_RUNNING = 2;
inline constexpr int CURVE_STATE_FINISHING = 3;
inline constexpr int CURVE_STATE_IDLE = 4;

// Limit types of a ramp.
inline constexpr int CURVE_LIMIT_ABSOLUTE = 1;
inline constexpr int CURVE_LIMIT_RELATIVE = 2;
inline constexpr int CURVE_LIMIT_RELATIVE_TO_MIN = 3;

// What every kind of curve acquisition shares: the ramped output, the counts, limits, restore and
// recover options and the second output, and the resources of one run of the kind (its DSP block,
// worker, sample buffers, per-curve tables and initial states). The kinds read and write their own
// sections. The pages edit the members in place on the GUI thread; during a run only the worker
// writes the state, the tables and the buffers.
class CCurveAcqSettings
{
public:
    explicit CCurveAcqSettings(const CString& strName);
    virtual ~CCurveAcqSettings();
    CCurveAcqSettings(const CCurveAcqSettings&) = delete;
    CCurveAcqSettings& operator=(const CCurveAcqSettings&) = delete;

    virtual void ReadBasicSettings() {}
    virtual void ReadSettings() {}
    virtual void ReadExtraSettings() {}
    virtual bool UseOutputChannel() const { return true; }
    // 0 the basic section, any other value the dialog section (2 the PFM section of generic curves).
    virtual void WriteSettings(int /*iSection*/) {}
    virtual bool IsFZ() const { return false; }
    virtual bool IsIZ() const { return false; }
    virtual bool IsIV() const { return false; }
    virtual bool IsZV() const { return false; }
    virtual bool IsGC() const { return false; }
    virtual bool IsRampMode() const { return true; }
    virtual bool IsTimeMode() const { return false; }
    virtual bool IsInFieldLoopsMode() const { return false; }
    virtual bool IsRemanentLoopsMode() const { return false; }
    virtual bool IsDVCurvesMode() const { return false; }
    // The two ends of the sweep the DSP runs.
    virtual double GetStartBias() = 0;
    virtual double GetEndBias() = 0;
    // The IV data of the kinds that take IV curves at the points of a curve; null for the others.
    virtual CCurveWithIVsAcqSettings* GetCurveWithIVs() { return nullptr; }
    const CCurveWithIVsAcqSettings* GetCurveWithIVs() const
    {
        return const_cast<CCurveAcqSettings*>(this)->GetCurveWithIVs();
    }

    CString GetName() const { return m_strName; }
    // 0 FZ, 1 IZ, 2 IV, 3 ZV, 4 GC; -1 for the base.
    int GetKindNumber() const;

    // Null stands for output channel index 3 of the output channels manager (none without it).
    void SetOutputChannel(CChannel* pChannel);
    CChannel* GetOutputChannel() const { return m_pOutputChannel; }
    // Null also switches the limit and the IV limit off.
    void SetLimitChannel(CChannel* pChannel);
    CChannel* GetLimitChannel() const { return m_pLimitChannel; }
    bool IsForwardAndBackward() const;
    void SetLimitType(int iType) { m_iLimitType = iType; }
    int GetLimitType() const { return m_iLimitType; }
    CString GetUnits() const { return m_strUnits; }
    bool IsAcquisitionPointDefault() const { return m_bAcquisitionPointDefault; }
    void SetAcquisitionPointDefault(bool bDefault) { m_bAcquisitionPointDefault = bDefault; }

    // The limit type stored in the kind's dialog section (FZ, IZ and GC); 1 for IV, ZV and without
    // the settings pair. "Limit type" decides when present, else the older flag "Limit relative".
    int ReadLimitType() const;
    CString GetLimitTypeText() const;
    static int ParseRestoreBias(const CString& strText);
    // -1 stands for m_iRestoreBias.
    CString GetRestoreBiasText(int iValue = -1) const;

    // m_iCurveTime from the samples and points of both ramps at the DSP loop frequency.
    void ComputeCurveTime();
    // IV only: the order of the sweep, the end nearer the present bias first (Voltage 1 first with
    // m_bKeepIVOrder, on a tie, or when the distances cannot be compared); without bRecompute the
    // stored pair. Null outputs do nothing.
    void GetIVBiasLimits(double* plfStart, double* plfEnd, bool bRecompute);
    // The limit value in DAC units of the limit channel, its offset taken with bAbsolute.
    double GetLimitInDAC(bool bAbsolute) const;
    // The Z excursion from iZ fits the DAC; otherwise the message is shown and false returned.
    bool CheckZRange(int iZ, int iForward, int iBackward, bool bFirstForward) const;
    // The settings fit the present configuration; needs ramp words 4 and 5 filled.
    bool CheckSettings();

    CFZDAData* GetCurveDAData() const;

    // Ends a run early: waits for a starting run, tells a running one through the ramp block, then
    // stops the worker and waits for it; every wait bounded by the board's response time.
    void StopAcquisition();
    // The worker stopped and the board idle (DO_NOTHING).
    void StopAndIdle();

    int GetForwardPoints(int i) const;
    int GetBackwardPoints(int i) const;
    int GetMaxForwardPoints() const;
    int GetMaxBackwardPoints() const;
    int GetIVPoints(int i, int j) const;
    bool IsIVLimitReachedEarly() const;

    // The four per-curve tables for m_iNumberOfCurvesToAcquire curves.
    void AllocateCurveTables();
    void FreeCurveTables();
    // The initial states, one per curve to acquire, remade empty.
    void AllocateInitialStates();
    // Waits for one curve block of iPoints x 12 words (12 channel pairs, a pair's words point
    // after point, the pair's first channel in the low half) and scatters its samples,
    // sign-extended, into the first 24 sample buffers: pair k into channels 2k and 2k + 1. False,
    // logged, for points outside 1 to 4096 and for a block missing or short; surplus words are
    // ignored, logged.
    bool ReadCurveData(int iPoints, CCommonThread* pThread);
    // Waits for the 4-word block of X, Y, Z and bias in DAC units and keeps it as curve iCurve's
    // initial state in nm and mV. False for a block missing or short (logged) and for a curve
    // outside the run's.
    bool ReadInitialState(int iCurve, CCommonThread* pThread);
    // A default state outside the run's curves.
    CCurveAcquisitionInitialState GetInitialState(int iCurve) const;

    // The run (CurveAcqSettingsRun.cpp). GUI thread: checks the settings (refusing, with a message
    // and before anything is stopped or sent, counts the sample buffers or the IV tables cannot
    // hold, a GC ramp of speed 0 and arrays that cannot be made), fills the block and starts the
    // worker, whose messages go to the caller's window while it exists.
    void PrepareAcquisition(HWND hCaller);
    // Words 0 to 45 and 52 to 57 of the block, zeroed first; false for an object of no kind.
    bool FillRampBlock();
    // FZ and IZ: the iIV-th IV curve of row iRow from the sample buffers, point by point through
    // pfnStore: buffer iDataIndex as it is, or with bVirtual the virtual value of buffers
    // piSources[0] and [1] named by strName (0 when they are not resolved; nothing for a name
    // that is none of the virtual ones).
    void ComputeVirtualChannels(bool bVirtual, bool bResolved, const CString& strName, int iRow, int iIV,
                                int iDataIndex, const int* piSources, CCurveDAArray::StoreValue_t pfnStore);
    // The caller's window, taken by the preparation: posts to it are dropped once it is gone.
    HWND GetCallerWindow() const { return m_hCallerWnd; }

    // Process-wide: the user ticked "Do not show again" on the IV-limit message of a run.
    static std::atomic<bool> s_bDontShowIVLimitMessage;

    CCurveDAArray* m_pCurveDAArray = nullptr;
    CChannel* m_pOutputChannel = nullptr;
    double m_lfFinalValue = 0.0;
    double m_lfInitialValue = 0.0;
    int m_iNumberOfCurves = 0;
    int m_iNumberOfCurvesToAcquire = 0;
    int m_iNumberOfPoints = 0;
    int m_iNumberOfSamples = 0;
    bool m_bFirstForward = true;
    bool m_bForwardAndBackward = true;
    double m_lfInitialZMotion = 0.0;
    double m_lfInitialWaitTime = 0.0;
    double m_lfWaitTime = 0.0;
    unsigned char m_cWaitMode = 0;
    bool m_bKeepFeedbackActive = false;
    bool m_bLimitEnable = false;
    int m_iLimitType = CURVE_LIMIT_ABSOLUTE;
    double m_lfLimitValue = 0.0;
    CChannel* m_pLimitChannel = nullptr;
    double m_lfIVStartBias = 0.0;
    double m_lfIVEndBias = 0.0;
    bool m_bIVLimitEnable = false;
    int m_iRestoreBias = 0;
    int m_iOvervoltage = 0;
    bool m_bSmoothAcquiredData = false;
    bool m_bStairs = false;
    bool m_bEnabled = true;
    float m_fAmplitudeStepPercent = 0.0f;
    bool m_bAmplitudeRamp = false;
    bool m_bAtomTrackingActive = false;
    bool m_bRecoverTimeEnable = false;
    int m_iRecoverTime = 0;
    double m_lfRecoverTimeFeedbackOff = 0.0;
    bool m_b2ndOutputChannelEnabled = false;
    CChannel* m_p2ndOutputChannel = nullptr;
    double m_lf2ndInitialValue = 0.0;
    double m_lf2ndFinalValue = 0.0;
    std::atomic<int> m_iAcquisitionState{CURVE_STATE_IDLE};
    bool m_bKeepIVOrder = false;
    CString m_strUnits = "a.u.";
    int m_iCurveTime = 0;
    int m_iPageCurveTime = 0;
    int m_iAtomTrackingTime = 0;
    double m_lfSpeed = 0.0;
    std::unique_ptr<CurveRampBlock_t> m_pRampBlock;
    std::vector<int> m_piForwardPoints;
    std::vector<int> m_piBackwardPoints;
    std::vector<std::vector<int>> m_ppiIVPoints;
    std::vector<std::vector<int>> m_ppiIVPointsBackward;
    int m_iNumberOfTableCurves = 0;
    int m_iNumberOfIVSlots = 0;
    std::vector<std::vector<int>> m_ppChannelData;
    CCommonThread* m_pThread = nullptr;
    CString m_strName;
    std::vector<CCurveAcquisitionInitialState> m_pInitialStates;
    bool m_bAcquisitionPointDefault = false;
    // The run's collected curves all came (the remote command's answer).
    std::atomic<bool> m_bAllCurvesAcquired{false};

protected:
    // The kind's settings pair; null without it.
    CIniFile* GetIniFile() const;
    // The values every reader of the main sections sets without reading them: no waits, limits,
    // IV limit, overvoltage, smoothing, stairs, decay, atom tracking, recover times, speed, IV
    // order or second output; both ramps, the oscillation on, restore-bias 2, the curves at the
    // tip. Each reader then reads its own keys over these.
    void SetUnreadValues();
    // The atom-tracking keys of the kind's extra section ("<prefix> Dialog Extra Settings").
    void ReadAtomTracking(CIniFile& ini, const CString& strExtraSection);
    void WriteAtomTracking(CIniFile& ini, const CString& strExtraSection) const;
    // "Channel limit" (only with a limit channel), "Limit value", "Limit type".
    void WriteLimit(CIniFile& ini, const CString& strSection) const;
    // The limit flag, value, type and channel of the kind's dialog section.
    void ReadLimit(CIniFile& ini, const CString& strSection);

private:
    // The steps of the preparation and the worker (CurveAcqSettingsRun.cpp).
    bool RefuseUnfitCounts();
    bool UseAcquisitionPoints() const;
    void FillPositions(bool bAcquisitionPoints);
    void FillKindRamp();
    int SamplesPerPoint();

    HWND m_hCallerWnd = nullptr;
};

// The worker of a run: its data pointer is the settings object; returns 0.
UINT CurveAcquisitionThreadProc(CCommonThread* pThread);

// The settings of a kind by its name; null for any other text. The caller owns the object.
CCurveAcqSettings* CreateCurveAcqSettings(const CString& strKind);
// The worker of the Advanced-level settings of any kind's display data still runs; the other
// two levels are not asked.
bool IsAnyCurveAcquisitionRunning();
// The end of a run as its caller sees it on the GUI thread: waits, in 10 ms steps bounded by the
// board's time-out, for the settings' worker to stop, then gives the DSP thread its action back and
// enables the scan bar again. False, logged under pszCaller, when the worker did not stop in time.
bool EndCurveRun(CCurveAcqSettings* pSettings, const char* pszCaller);
// The process-wide permission to start curve runs (true at start); the movie acquisition takes it
// away while it records.
void EnableCurveAcquisitionButtons(bool bEnable);
bool IsCurveAcquisitionEnabled();
