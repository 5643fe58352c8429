#pragma once

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "remote/HapticDataSets.h"
#include "remote/NmbDevice.h"
#include "remote/NmmPayloads.h"

class CManipulationInstrument;

// The most points a drawing routine visits: each is a DSP round trip, and a client's step is
// not to keep the tip busy without bound.
inline constexpr int NMM_MAX_DRAWING_POINTS = 10000;
// The grid a new client starts from.
inline constexpr int NMM_INITIAL_GRID = 300;
// The most fields of a line report.
inline constexpr int NMM_MAX_LINE_FIELDS = 6;

// Whether a manipulation client is connected to the server now; any thread.
bool IsManipulationClientConnected();

// The microscope "nmm_Microscope" of the manipulation protocol: it registers the protocol's
// message types, answers a new client with the instrument's state, runs the client's control
// messages on the instrument (moves with readings, lines, sweeps, arcs, region, rate, feedback
// modes) and reports the program's changes. Everything runs on the thread of the connection's
// main loop.
class CNmbMicroscopeKorvane : public CNmbDevice
{
public:
    CNmbMicroscopeKorvane(const char* pName, CVrpnConnection* pConnection, CManipulationInstrument* pOwner);
    ~CNmbMicroscopeKorvane() override;

    // One turn: the connection's, then the buffered scan message.
    void mainloop();

    // The program's changes: an acquired line (the six buffers of iResolution points each), the
    // edited scan and feedback, the dynamic mode switched.
    void ReportLine(const std::vector<std::vector<float>>& buffers, int iRow, int iResolution);
    void CheckForChanges();
    void SetDynamicMode(bool bDynamic);
    // The client-lost sequence without its first text (the server stopping).
    void ClientLost(bool bAnnounced);

    int RunBufferedScanMessage();
    int GoToPoint(float fX, float fY);
    int spm_sweep_step(float fX, float fY, float fAngle, float fWidth);
    void spm_sharp_line(float fX0, float fY0, float fX1, float fY1, float fStep);
    void spm_sweep_line(const float tfValues[9]);
    void spm_sweepAngle(const float tfValues[7]);

    int GetMode() const { return m_iMode; }
    float GetLastX() const { return m_fLastX; }
    float GetLastY() const { return m_fLastY; }
    const CHapticRequestDataSets& GetRequestedScanSets() const { return m_requestScan; }
    const CHapticRequestPointSets& GetRequestedPointSets() const { return m_requestPoint; }

private:
    using ControlHandler = void (CNmbMicroscopeKorvane::*)(const VrpnMessage_t& message);
    struct Control_t
    {
        const char* pName;
        // The bytes the layout reads; -1 for a payload read by its own decoder.
        int iLength;
        ControlHandler pHandler;
    };
    static const Control_t CONTROLS[];

    static int OnControl(void* pUserData, const VrpnMessage_t& message);
    static int OnAnyMessage(void* pUserData, const VrpnMessage_t& message);
    static int OnGotConnection(void* pUserData, const VrpnMessage_t& message);
    static int OnDroppedLastConnection(void* pUserData, const VrpnMessage_t& message);

    void OnGetNewPointDatasets(const VrpnMessage_t& message);
    void OnGetNewScanDatasets(const VrpnMessage_t& message);
    void OnResumeWindowScan(const VrpnMessage_t& message);
    void OnPauseScanning(const VrpnMessage_t& message);
    void OnDrawSharpLine(const VrpnMessage_t& message);
    void OnDrawSweepLineCenter(const VrpnMessage_t& message);
    void OnDrawSweepArcCenter(const VrpnMessage_t& message);
    void OnScanTo(const VrpnMessage_t& message);
    void OnSetRegionNM(const VrpnMessage_t& message);
    void OnSetRateNM(const VrpnMessage_t& message);
    void OnMarkModify(const VrpnMessage_t& message);
    void OnMarkImage(const VrpnMessage_t& message);
    void OnZagToCenter(const VrpnMessage_t& message);
    void OnSetScanAngle(const VrpnMessage_t& message);
    void OnEnterContactMode(const VrpnMessage_t& message);
    void OnEnterOscillatingMode(const VrpnMessage_t& message);
    void OnIgnored(const VrpnMessage_t& message);
    // The floats of a message, or false (logged) when it does not hold them finite.
    bool ReadFloats(const VrpnMessage_t& message, float* pfValues, int iCount);

    void stm_init();
    int Send(int iType, const std::string& payload);
    int report_selected_scanner_desc();
    int spm_report_latest_data_sets();
    int spm_report_latest_resolution(int iResolution);
    int spm_report_latest_region();
    int spm_report_region_clipped(const float tfRegion[4]);
    int spm_report_point_datasets(float fX, float fY);
    int spm_report_scan_rate();
    int spm_report_contact_mode();
    int spm_report_oscillating_mode();
    int ReportMode();
    int spm_report_window_line_data(const std::vector<std::vector<float>>& buffers, int iRow);
    // Waits the stabilization time, ending early when the worker is to stop.
    void Stabilize();
    // False, logged and the switched mode reported with the values in force, for values the bars
    // would refuse.
    bool AreFeedbackValuesAllowed(float fP, float fI, float fSetPoint);

    CManipulationInstrument* m_pOwner;
    int m_iPointResultData = -1;
    int m_iScanTo = -1;
    int m_tiAfmReports[10] = {};
    int m_tiSpmReports[23] = {};
    std::map<int, const Control_t*> m_controls;

    CHapticRequestDataSets m_requestScan;
    CHapticRequestPointSets m_requestPoint;
    CHapticSetOfDataSets m_scanSets;
    CHapticSetOfPointSets m_pointSets;
    float m_fPointValues[HAPTIC_MAX_POINT_SETS] = {};
    NmmFeedback_t m_feedback;

    int m_iGridX = NMM_INITIAL_GRID;
    int m_iGridY = NMM_INITIAL_GRID;
    float m_fRegion[4] = {};
    float m_fScanRate = 0;
    float m_fLastX = 0;
    float m_fLastY = 0;
    int m_iLastLine = 0;
    int m_iMode = 2;
    bool m_bModeReports = true;
    // No message sets it: ZagToCenter runs at once.
    bool m_bUpdatableQueue = false;
    int m_iBufferedType = -1;
    double m_lfBufferedX = 0;
    double m_lfBufferedY = 0;
    float m_fBufferedAngle = 0;
    float m_fBufferedWidth = 0;
};
