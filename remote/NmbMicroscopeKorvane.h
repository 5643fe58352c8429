#pragma once

#include <cstdint>

#include "remote/HapticDataSets.h"
#include "remote/ManipulationInstrument.h"
#include "remote/NmbDevice.h"

class CVrpnReader;

// The types of the microscope messages, in the order they reach the connection.
enum eNmmReportType
{
    NMM_POINT_RESULT_DATA,
    NMM_IN_CONTACT_MODE,
    NMM_IN_GUARDED_SCAN_MODE,
    NMM_IN_DYNAMIC_MODE,
    NMM_IN_OSCILLATING_MODE,
    NMM_IN_SEWING_STYLE,
    NMM_IN_SPECTROSCOPY_MODE,
    NMM_IN_DIRECT_Z_CONTROL,
    NMM_IN_MOD_MODE,
    NMM_IN_IMG_MODE,
    NMM_FINISHED_FREEHAND,
    NMM_HELLO_MESSAGE,
    NMM_SCANRATE_PARAMETER,
    NMM_PID_PARAMETERS,
    NMM_REPORT_GRID_SIZE,
    NMM_SET_REGION_CLIPPED,
    NMM_SCAN_RANGE,
    NMM_REPORT_SCAN_ANGLE,
    NMM_REPORT_SLOW_SCAN,
    NMM_SCANNING,
    NMM_SCAN_DATASET,
    NMM_WINDOW_LINE_DATA,
    NMM_POINT_DATASET,
    NMM_FORCE_CURVE_DATA,
    NMM_RELAX_SET,
    NMM_STARTING_TO_RELAX,
    NMM_TOPO_FILE_HEADER,
    NMM_SUSPEND_COMMANDS,
    NMM_RESUME_COMMANDS,
    NMM_MAX_SETPOINT_EXCEEDED,
    NMM_IN_SCANLINE_MODE,
    NMM_SCANLINE_DATA,
    NMM_BEGIN_FEEL_TO,
    NMM_END_FEEL_TO,
    NMM_REPORT_TYPE_COUNT
};

// The device "nmm_Microscope" a manipulation client drives: it answers a new client with the
// scanner, its data sets, grid, region, mode and rate, runs the client's control messages on the
// instrument (tip moves point by point, region, rate, feedback mode) and reports lines and changes.
// A control message shorter than its layout, or carrying a float that is not finite, is dropped
// with a log line and changes nothing. Runs on the server's worker only.
class CNmbMicroscopeKorvane : public CNmbDevice
{
public:
    static constexpr const char* DEVICE_NAME = "nmm_Microscope";
    static const char* const REPORT_NAMES[NMM_REPORT_TYPE_COUNT];
    // The most points a drawing routine visits: each is a round trip to the DSP.
    static constexpr int MAX_DRAWING_POINTS = 10000;
    static constexpr int MAX_LINE_FIELDS = 6;

    CNmbMicroscopeKorvane(const char* pszName, CVrpnConnection* pConnection,
                          CManipulationInstrument* pInstrument);
    ~CNmbMicroscopeKorvane() override;

    // One turn of the connection, then the buffered scan message.
    virtual void mainloop();

    // The reports; 0 when sent, -1 otherwise.
    int ReportMode();
    int spm_report_scan_rate();
    int spm_report_latest_resolution();
    int spm_report_latest_region();
    int spm_report_region_clipped(float fXMin, float fYMin, float fXMax, float fYMax);
    int spm_report_point_datasets(float fX, float fY);
    int spm_report_contact_mode();
    int spm_report_oscillating_mode();
    // The fields (at most six) of one acquired row, reported as line res - 1 - row.
    int spm_report_window_line_data(const std::vector<const float*>& arrFields, int iPoints, int iRow);

    // The program-side triggers, run on the worker.
    void OnLineAcquired(const std::vector<std::vector<float>>& arrBuffers, int iRow);
    void CheckForChanges();
    void SetDynamicMode(bool bDynamic);
    // What the client lost does; also when the server stops.
    void OnClientLost(bool bLog);

    static bool IsClientConnected();
    int GetMode() const { return m_iMode; }
    int GetGridX() const { return m_iGridX; }
    const float* GetRegion() const { return m_fRegion; }
    float GetLastX() const { return m_fLastX; }
    float GetLastY() const { return m_fLastY; }
    const CHapticRequestDataSets& GetRequestedScanSets() const { return m_requestDataSets; }
    const CHapticRequestPointSets& GetRequestedPointSets() const { return m_requestPointSets; }
    std::int32_t GetReportType(eNmmReportType eType) const { return m_arrReportTypes[eType]; }

    // The drawing routines (nm, radians); each stops at the first failed move.
    int spm_sharp_line(float fX0, float fY0, float fX1, float fY1, float fStep);
    int spm_sweep_line(const float* pfValues);
    int spm_sweepAngle(const float* pfValues);
    int spm_sweep_step(float fX, float fY, float fAngle, float fWidth);
    int GoToPoint(float fX, float fY);

private:
    enum eBuffered
    {
        BUFFERED_NONE,
        BUFFERED_SCAN_TO,
        BUFFERED_ZAG_TO_CENTER
    };
    struct Control_t;
    static const Control_t CONTROLS[];

    int Send(const std::vector<char>& payload, eNmmReportType eType);
    void stm_init();
    int report_selected_scanner_desc();
    int spm_report_latest_data_sets();
    int RunBufferedScanMessage();
    void Stabilize();
    void OnClientConnected();

    void OnGetNewPointDatasets(CVrpnReader& reader);
    void OnGetNewScanDatasets(CVrpnReader& reader);
    void OnResumeWindowScan(CVrpnReader& reader);
    void OnPauseScanning(CVrpnReader& reader);
    void OnDrawSharpLine(CVrpnReader& reader);
    void OnDrawSweepLineCenter(CVrpnReader& reader);
    void OnDrawSweepArcCenter(CVrpnReader& reader);
    void OnScanTo(CVrpnReader& reader);
    void OnSetRegionNM(CVrpnReader& reader);
    void OnSetRateNM(CVrpnReader& reader);
    void OnMarkModify(CVrpnReader& reader);
    void OnMarkImage(CVrpnReader& reader);
    void OnZagToCenter(CVrpnReader& reader);
    void OnSetScanAngle(CVrpnReader& reader);
    void OnEnterContactMode(CVrpnReader& reader);
    void OnEnterOscillatingMode(CVrpnReader& reader);

    CManipulationInstrument* m_pInstrument;
    std::int32_t m_arrReportTypes[NMM_REPORT_TYPE_COUNT] = {};
    std::vector<std::int32_t> m_arrControlTypes;
    std::int32_t m_iScanToType = -1;
    int m_iGridX = 300;
    int m_iGridY = 300;
    float m_fRegion[4] = {};
    float m_fScanRate = 0;
    float m_fLastX = 0;
    float m_fLastY = 0;
    int m_iLastLine = 0;
    int m_iMode = 2;
    bool m_bModeReports = true;
    // No message of the protocol sets it: ZagToCenter runs at once.
    std::int16_t m_bUpdatableQueue = 0;
    eBuffered m_eBuffered = BUFFERED_NONE;
    float m_fBuffered[5] = {};
    float m_fPointValues[HAPTIC_MAX_POINT_SETS] = {};
    // The values the last mode report carried.
    ManipulationFeedback_t m_lastFeedback;
    bool m_bFeedbackRead = false;
    CHapticRequestDataSets m_requestDataSets;
    CHapticRequestPointSets m_requestPointSets;
    CHapticSetOfDataSets m_scanDataSets;
    CHapticSetOfPointSets m_pointDataSets;
};
