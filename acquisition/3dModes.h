#pragma once

#include <atomic>

#include "foundation/Measure.h"
#include "platform/win/String.h"

class CDPRam;

// The 3D-mode acquisition, which sweeps two chosen axes instead of the XY raster: the XY scan
// ("X-Y"), an output channel, or a lock-in's excitation frequency. Written by the GUI thread;
// the DSP thread reads it when it writes the scan parameters, and the writers that change what
// the board runs hold the DSP thread meanwhile.
class C3dModes
{
public:
    static constexpr const char* SECTION = "3D Modes";
    static constexpr const char* AXIS_XY = "X-Y";
    static constexpr const char* AXIS_FREQUENCY = "Frequency";
    static constexpr const char* AXIS_FREQUENCY_2ND = "Frequency (2nd)";
    // Board axis codes: an output's physical number minus 1, a frequency, the XY raster, and any
    // name the program does not know.
    static constexpr int CODE_Z = 2;
    static constexpr int CODE_UNKNOWN = 3;
    static constexpr int CODE_FREQUENCY = 14;
    static constexpr int CODE_XY = 23;
    // The outputs in volts (primaries "Channel 16" and "Channel 11").
    static constexpr int CODE_OUTPUT_16 = 15;
    static constexpr int CODE_OUTPUT_11 = 10;

    // Reads the "3D Modes" section of the main settings file.
    C3dModes();
    // Writes it back, unless an axis is a frequency: a run with a frequency axis is not kept.
    virtual ~C3dModes();
    C3dModes(const C3dModes&) = delete;
    C3dModes& operator=(const C3dModes&) = delete;

    bool IsActive() const { return m_b3dModesActive.load(); }

    void SetFastChannel(const CString& strName);
    void SetSlowChannel(const CString& strName);
    CString GetFastChannel() const { return m_strFastChannel; }
    CString GetSlowChannel() const { return m_strSlowChannel; }
    CString GetFastScanUnits() const { return m_strFastScanUnits; }
    CString GetSlowScanUnits() const { return m_strSlowScanUnits; }
    void SetFastScanUnits(const CString& strUnits) { m_strFastScanUnits = strUnits; }
    void SetSlowScanUnits(const CString& strUnits) { m_strSlowScanUnits = strUnits; }
    // Lines per second; the DSP thread recomputes its pacing.
    void SetFrequency(double lfFrequency);

    static int GetChannelCode(const CString& strName);
    // An output whose range is a start and a finish value (the bias and the other auxiliary
    // outputs), not an amplitude around an offset.
    static bool IsStartFinishChannel(const CString& strName);
    static bool IsFrequency(const CString& strName)
    {
        return strName == AXIS_FREQUENCY || strName == AXIS_FREQUENCY_2ND;
    }
    bool HasFrequencyAxis() const { return IsFrequency(m_strFastChannel) || IsFrequency(m_strSlowChannel); }
    bool HasZAxis() const { return m_iFastChannelCode == CODE_Z || m_iSlowChannelCode == CODE_Z; }

    double GetFastAmplitude() const;
    double GetSlowAmplitude() const;
    double GetFastCenter() const;
    double GetSlowCenter() const;
    CMeasure GetFastScanSize() const;
    CMeasure GetSlowScanSize() const;
    CMeasure GetFastScanStart() const;
    CMeasure GetSlowScanStart() const;

    // The span of an amplitude on the axis in DAC units (at least 1 and within +-65536 with
    // bAmplitude), and the position of a centre value; 0 without a microscope object.
    double ValueToDAC(const CString& strName, double lfValue, bool bAmplitude) const;
    double OffsetToDAC(const CString& strName, double lfValue) const;
    bool IsFastAmplitudeNull() const;
    bool IsSlowAmplitudeNull() const;
    int GetFastAmplitudeDAC(bool bAmplitude) const;
    int GetSlowAmplitudeDAC(bool bAmplitude) const;
    int GetFastOffsetDAC() const;
    int GetSlowOffsetDAC() const;
    // The largest amplitude whose sweep around the centre stays inside the DAC range; 0 when a
    // unit of the axis converts to nothing.
    double GetMaximumAmplitude(const CString& strName, double lfCenter) const;

    // The parameter block: the whole block while the mode is active, else the ordinary raster's
    // four words.
    void WriteToBoard(CDPRam& dpram, int iPoints, double lfFastSlowRatio, int iFeedbackOn) const;
    static void WriteOffWords(CDPRam& dpram);

    // Starts or ends the mode on the board, with the DSP thread held. A start the board does not
    // acknowledge leaves the mode off, array 68 and the feedback as before. False then.
    bool Activate(bool bOn);
    // Before an operation that moves Z itself: a running mode with a Z axis is ended once the
    // user agrees ("do not ask again" keeps the answer for the run), and its panel told. False
    // when the operation must not go on.
    bool AskStopIfZAxis();
    // New ranges to the running mode (the caller holds the DSP thread). False when the board did
    // not take them.
    bool Resize();
    // The lock-in's attenuation may have changed: a running mode takes it. The panel is asked to
    // keep its amplitude field valid.
    void OnOutputAttenuationChanged();
    // The lock-in whose frequency is an axis: lock-in 1 for "Frequency (2nd)" alone, else 0.
    int GetFrequencyLockIn() const;
    // The attenuation of that lock-in; 1 without it. An attenuation of 0 or not finite is not
    // taken.
    void TakeOutputAttenuation();

    bool m_bFeedbackClosedBeforeEachLine = false;
    double m_lfFastScanAmplitude = 0.0;
    double m_lfSlowScanAmplitude = 0.0;
    // Lines per second while the mode runs; it replaces the scan's line frequency.
    std::atomic<double> m_lfScanFrequency{0.0};
    double m_lfFeedbackOnTopTime = 0.0;
    int m_iFeedbackTimeEachLine = 0;
    int m_iFastChannelCode = CODE_XY;
    int m_iSlowChannelCode = CODE_XY;
    std::atomic<bool> m_b3dModesActive{false};
    bool m_bFeedbackOnTopEnable = false;
    bool m_bFeedbackBeforeStart = false;
    double m_lfFastScanStart = 0.0;
    double m_lfFastScanFinish = 0.0;
    double m_lfSlowScanStart = 0.0;
    double m_lfSlowScanFinish = 0.0;
    double m_lfFastScanOffset = 0.0;
    double m_lfSlowScanOffset = 0.0;
    bool m_bXYScanDirectionIsFast = false;
    bool m_bOffsetCorrectionZFast = false;
    float m_fSavedMoveValue68 = 1.0f;
    double m_lfOutputAttenuation = 1.0;
    int m_iInitialColumn = 0;
    int m_iInitialLine = 0;
    bool m_bAutomaticInitialPosition = false;

private:
    bool m_bDontAskStopForZ = false;
    // The last answer to that question; none (as No) before it is asked.
    int m_iStopForZAnswer = 0;

    // Places the tip for the acquisition; true when the thread's start line is left as it is.
    bool PlaceTip() const;
    bool Start();
    void Finish();
    // The move words of a mode change around the action: array 68 keeps its old value while the
    // board takes the action, then gets the move's. False when the board did not echo.
    bool SendWithMoveStep(int iAction);
    void RestoreFeedback() const;
    bool IsStartFinish(bool bFast) const;

    CString m_strFastChannel;
    CString m_strSlowChannel;
    CString m_strFastScanUnits;
    CString m_strSlowScanUnits;
};
