#include "remote/NmbMicroscopeKorvane.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>

#include "foundation/Logger.h"
#include "platform/kits/VrpnBuffer.h"
#include "platform/win/Time.h"
#include "remote/ConsoleLog.h"
#include "remote/NmmPayloads.h"

namespace
{
std::atomic<bool> s_bClientConnected{false};

constexpr const char* AFM_CONTROL_NAMES[] = {
    "nmm Microscope AFM EnterDynamicMode",      "nmm Microscope AFM EnterOscillatingMode",
    "nmm Microscope AFM EnterContactMode",      "nmm Microscope AFM EnterGuardedScanMode",
    "nmm Microscope AFM EnterDirectZControl",   "nmm Microscope AFM EnterSewingStyle",
    "nmm Microscope AFM EnterSpectroscopyMode",
};

void Now(std::int32_t* piSeconds, std::int32_t* piMicroseconds)
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(since).count();
    *piSeconds = static_cast<std::int32_t>(micro / 1000000);
    *piMicroseconds = static_cast<std::int32_t>(micro % 1000000);
}

// A text cut to a name field of the records.
void CopyName(char* pszField, const char* pszText)
{
    std::strncpy(pszField, pszText, HAPTIC_NAME_SIZE - 1);
    pszField[HAPTIC_NAME_SIZE - 1] = '\0';
}
} // namespace

const char* const CNmbMicroscopeKorvane::REPORT_NAMES[NMM_REPORT_TYPE_COUNT] = {
    "nmm Microscope PointResultData",
    "nmm Microscope AFM InContactMode",
    "nmm Microscope AFM InGuardedScanMode",
    "nmm Microscope AFM InDynamicMode",
    "nmm Microscope AFM InOscillatingMode",
    "nmm Microscope AFM InSewingStyle",
    "nmm Microscope AFM InSpectroscopyMode",
    "nmm Microscope AFM InDirectZControl",
    "nmm Microscope AFM InModMode",
    "nmm Microscope AFM InImgMode",
    "nmm Microscope AFM FinishedFreehand",
    "nmm Microscope HelloMessage",
    "nmm Microscope ScanrateParameter",
    "nmm Microscope PidParameters",
    "nmm Microscope ReportGridSize",
    "nmm Microscope SetRegionClipped",
    "nmm Microscope ScanRange",
    "nmm Microscope ReportScanAngle",
    "nmm Microscope ReportSlowScan",
    "nmm Microscope Scanning",
    "nmm Microscope ScanDataset",
    "nmm Microscope WindowLineData",
    "nmm Microscope PointDataset",
    "nmm Microscope ForceCurveData",
    "nmm Microscope RelaxSet",
    "nmm Microscope StartingToRelax",
    "nmm Microscope TopoFileHeader",
    "nmm Microscope SuspendCommands",
    "nmm Microscope ResumeCommands",
    "nmm Microscope MaxSetpointExceeded",
    "nmm Microscope InScanlineMode",
    "nmm Microscope ScanlineData",
    "nmm Microscope BeginFeelTo",
    "nmm Microscope EndFeelTo",
};

// A control message: its name, the bytes its layout needs at least, and what it does (none:
// decoded and ignored).
struct CNmbMicroscopeKorvane::Control_t
{
    const char* pszName;
    int iMinimumLength;
    void (CNmbMicroscopeKorvane::*pHandler)(CVrpnReader& reader);
};

const CNmbMicroscopeKorvane::Control_t CNmbMicroscopeKorvane::CONTROLS[] = {
    {AFM_CONTROL_NAMES[0], 20, nullptr},
    {AFM_CONTROL_NAMES[1], 38, &CNmbMicroscopeKorvane::OnEnterOscillatingMode},
    {AFM_CONTROL_NAMES[2], 16, &CNmbMicroscopeKorvane::OnEnterContactMode},
    {AFM_CONTROL_NAMES[3], 44, nullptr},
    {AFM_CONTROL_NAMES[4], 20, nullptr},
    {AFM_CONTROL_NAMES[5], 28, nullptr},
    {AFM_CONTROL_NAMES[6], 68, nullptr},
    {"nmm Microscope GetNewPointDatasets", 4, &CNmbMicroscopeKorvane::OnGetNewPointDatasets},
    {"nmm Microscope GetNewScanDatasets", 4, &CNmbMicroscopeKorvane::OnGetNewScanDatasets},
    {"nmm Microscope ResumeWindowScan", 0, &CNmbMicroscopeKorvane::OnResumeWindowScan},
    {"nmm Microscope PauseScanning", 0, &CNmbMicroscopeKorvane::OnPauseScanning},
    {"nmm Microscope WithdrawTip", 0, nullptr},
    {"nmm Microscope DrawSharpLine", 20, &CNmbMicroscopeKorvane::OnDrawSharpLine},
    {"nmm Microscope DrawSweepLine", 36, nullptr},
    {"nmm Microscope DrawSweepArc", 28, nullptr},
    {"nmm Microscope DrawSweepLineCenter", 36, &CNmbMicroscopeKorvane::OnDrawSweepLineCenter},
    {"nmm Microscope DrawSweepArcCenter", 28, &CNmbMicroscopeKorvane::OnDrawSweepArcCenter},
    {"nmm Microscope ScanTo", 8, &CNmbMicroscopeKorvane::OnScanTo},
    {"nmm Microscope ScanToZ", 12, nullptr},
    {"nmm Microscope FeelTo", 28, nullptr},
    {"nmm Microscope SetRegionNM", 16, &CNmbMicroscopeKorvane::OnSetRegionNM},
    {"nmm Microscope SetScanStyle", 4, nullptr},
    {"nmm Microscope SetScanWindow", 16, nullptr},
    {"nmm Microscope SetRateNM", 4, &CNmbMicroscopeKorvane::OnSetRateNM},
    {"nmm Microscope MarkModify", 0, &CNmbMicroscopeKorvane::OnMarkModify},
    {"nmm Microscope MarkImage", 0, &CNmbMicroscopeKorvane::OnMarkImage},
    {"nmm Microscope ZagTo", 20, nullptr},
    {"nmm Microscope ZagToCenter", 20, &CNmbMicroscopeKorvane::OnZagToCenter},
    {"nmm Microscope SetRelax", 8, nullptr},
    {"nmm Microscope SetGridSize", 8, nullptr},
    {"nmm Microscope SetScanAngle", 4, &CNmbMicroscopeKorvane::OnSetScanAngle},
    {"nmm Microscope SetSlowScan", 4, nullptr},
    {"nmm Microscope EnterScanlineMode", 4, nullptr},
    {"nmm Microscope RequestScanLine", 48, nullptr},
    {"nmm Microscope JumpToScanLine", 4, nullptr},
    {"nmm Microscope QueryScanRange", 0, nullptr},
    {"nmm Microscope EnableUpdatableQueue", 2, nullptr},
    {"nmm Microscope MarkFinishFreehand", 0, nullptr},
};

CNmbMicroscopeKorvane::CNmbMicroscopeKorvane(const char* pszName, CVrpnConnection* pConnection,
                                             CManipulationInstrument* pInstrument)
    : CNmbDevice(pszName, pConnection), m_pInstrument(pInstrument)
{
    if (!m_pConnection)
    {
        ConsoleLog(2, "Could not connect to \"%s\".", pszName);
        return;
    }
    for (int i = 0; i < NMM_REPORT_TYPE_COUNT; ++i)
        m_arrReportTypes[i] = m_pConnection->RegisterMessageType(REPORT_NAMES[i]);
    for (const Control_t& control : CONTROLS)
        m_arrControlTypes.push_back(m_pConnection->RegisterMessageType(control.pszName));
    m_iScanToType = m_pConnection->FindMessageType("nmm Microscope ScanTo");
    // Before the control handlers, so that a waiting move runs before the message that follows it.
    AddAnyTypeHandler(
        [this](const VrpnMessage_t& message)
        {
            if (message.iType != m_iScanToType)
                RunBufferedScanMessage();
            return 0;
        });
    for (std::size_t i = 0; i < std::size(CONTROLS); ++i)
    {
        const Control_t& control = CONTROLS[i];
        AddHandler(m_arrControlTypes[i],
                   [this, &control](const VrpnMessage_t& message)
                   {
                       if (message.iLength < control.iMinimumLength)
                       {
                           LogMessage("[CNmbMicroscopeKorvane] \"%s\" of %d bytes, not %d, is dropped",
                                      control.pszName, message.iLength, control.iMinimumLength);
                           return -1;
                       }
                       if (control.pHandler)
                       {
                           CVrpnReader reader(message.pBuffer, static_cast<std::size_t>(message.iLength));
                           (this->*control.pHandler)(reader);
                       }
                       return 0;
                   });
    }
    AddHandler(m_iDroppedLastConnection,
               [this](const VrpnMessage_t&)
               {
                   OnClientLost(true);
                   return 0;
               });
    AddHandler(m_iGotConnection,
               [this](const VrpnMessage_t&)
               {
                   OnClientConnected();
                   return 0;
               });
}

CNmbMicroscopeKorvane::~CNmbMicroscopeKorvane() = default;

bool CNmbMicroscopeKorvane::IsClientConnected()
{
    return s_bClientConnected;
}

void CNmbMicroscopeKorvane::mainloop()
{
    if (!m_pConnection)
        return;
    m_pConnection->Mainloop();
    RunBufferedScanMessage();
}

int CNmbMicroscopeKorvane::Send(const std::vector<char>& payload, eNmmReportType eType)
{
    if (!s_bClientConnected)
        ConsoleLog(2, "CNmbMicroscopeKorvane::Send():  Not connected, sending anyway.");
    if (!m_pConnection || !m_pConnection->DoingOkay())
        ConsoleLog(2, "CNmbMicroscopeKorvane::Send():  connection is not ok!!!");
    return SendNow(payload, m_arrReportTypes[eType]);
}

void CNmbMicroscopeKorvane::OnClientConnected()
{
    ConsoleLog(1, "%s", "");
    ConsoleLog(1, "-------------------------------------------------");
    ConsoleLog(1, "Connection between client and server established.");
    ConsoleLog(1, "CNmbMicroscopeKorvane::helpGetConnection(): Connection established");
    s_bClientConnected = true;
    stm_init();
    if (m_pInstrument)
        m_pInstrument->SetClientConnected(true);
}

void CNmbMicroscopeKorvane::OnClientLost(bool bLog)
{
    if (bLog)
        ConsoleLog(2, "Shutdown command received");
    s_bClientConnected = false;
    m_eBuffered = BUFFERED_NONE;
    ConsoleLog(1, "%s", "");
    ConsoleLog(1, "SHUTDOWN SESSION");
    if (m_pInstrument)
        m_pInstrument->SetClientConnected(false);
}

void CNmbMicroscopeKorvane::stm_init()
{
    m_iGridX = m_iGridY = 300;
    m_iMode = m_pInstrument && m_pInstrument->IsDynamicMode() ? 1 : 2;
    m_bFeedbackRead = false;
    report_selected_scanner_desc();
    m_scanDataSets = CHapticSetOfDataSets();
    if (m_pInstrument)
        m_pInstrument->FillScanDataSets(&m_scanDataSets);
    spm_report_latest_data_sets();
    spm_report_latest_resolution();
    spm_report_latest_region();
    m_requestPointSets = CHapticRequestPointSets();
    const struct
    {
        const char* pszName;
        int iSamples;
    } defaults[] = {{"Topography", 90}, {"Internal Sensor", 10}, {"Lateral Force", 10}, {"Z Piezo", 10}};
    for (const auto& entry : defaults)
    {
        CHapticPDataUnit& unit = m_requestPointSets.m_arrUnits[m_requestPointSets.m_iCount++];
        CopyName(unit.m_szName, entry.pszName);
        unit.m_iNumSamples = entry.iSamples;
    }
    m_pointDataSets = CHapticSetOfPointSets();
    if (m_pInstrument)
        m_pInstrument->FillPointDataSets(&m_pointDataSets);
    if (Send(EncodePointDataset(m_pointDataSets), NMM_POINT_DATASET) != 0)
    {
        ConsoleLog(1, "CNmbMicroscopeKorvane::stm_init:  Couldn't pack message to send to client.\n");
        return;
    }
    ReportMode();
    spm_report_scan_rate();
}

int CNmbMicroscopeKorvane::report_selected_scanner_desc()
{
    const CString strDescription = m_pInstrument ? m_pInstrument->GetScannerDescription() : CString();
    ConsoleLog(1, "Reporting Selected Scanner Description");
    ConsoleLog(2, "%s", strDescription.GetString());
    if (Send(EncodeHelloMessage(strDescription), NMM_HELLO_MESSAGE) == 0)
        return 0;
    ConsoleLog(
        1, "CNmbMicroscopeKorvane::report_selected_scanner_desc:  Couldn't pack messge to send to client.");
    return -1;
}

int CNmbMicroscopeKorvane::spm_report_latest_data_sets()
{
    if (Send(EncodeScanDataset(m_scanDataSets), NMM_SCAN_DATASET) == 0)
        return 0;
    ConsoleLog(1,
               "CNmbMicroscopeKorvane::spm_report_latest_data_sets: Couldn't pack messge to send to client.");
    return -1;
}

int CNmbMicroscopeKorvane::spm_report_scan_rate()
{
    m_fScanRate = m_pInstrument ? static_cast<float>(m_pInstrument->GetScanRate()) : 0.0f;
    ConsoleLog(2, "report_scan_rate: reporting in progress");
    if (Send(EncodeFloats({m_fScanRate}), NMM_SCANRATE_PARAMETER) == 0)
        return 0;
    ConsoleLog(3, "CNmbMicroscopeKorvane::spm_report_scan_rate:  Couldn't pack message to send to client.");
    return -1;
}

int CNmbMicroscopeKorvane::spm_report_latest_resolution()
{
    if (!s_bClientConnected)
        return -1;
    ConsoleLog(1, "REPORT_LATEST_RESOLUTION - Reporting in progress");
    const int iResolution = m_pInstrument ? m_pInstrument->GetLineResolution() : 0;
    m_iGridX = m_iGridY = iResolution;
    if (Send(EncodeReportGridSize(iResolution, iResolution), NMM_REPORT_GRID_SIZE) != 0)
    {
        ConsoleLog(
            1,
            "CNmbMicroscopeKorvane::spm_report_latest_resolution:  Couldn't pack messge to send to client.");
        return -1;
    }
    ConsoleLog(2, "Resolution : %i", iResolution);
    return 0;
}

int CNmbMicroscopeKorvane::spm_report_latest_region()
{
    if (!s_bClientConnected || !m_pInstrument)
        return -1;
    ConsoleLog(1, "REPORT_LATEST_REGION - Reporting in progress");
    double lfXMin = 0, lfXMax = 0, lfYMin = 0, lfYMax = 0;
    m_pInstrument->GetScanRegion(&lfXMin, &lfXMax, &lfYMin, &lfYMax);
    m_fRegion[0] = static_cast<float>(lfXMin);
    m_fRegion[1] = static_cast<float>(lfYMin);
    m_fRegion[2] = static_cast<float>(lfXMax);
    m_fRegion[3] = static_cast<float>(lfYMax);
    return spm_report_region_clipped(m_fRegion[0], m_fRegion[1], m_fRegion[2], m_fRegion[3]);
}

int CNmbMicroscopeKorvane::spm_report_region_clipped(float fXMin, float fYMin, float fXMax, float fYMax)
{
    ConsoleLog(1, "CNmbMicroscopeKorvane::spm_report_region_clipped: Reporting the scan region");
    if (Send(EncodeFloats({fXMin, fYMin, fXMax, fYMax}), NMM_SET_REGION_CLIPPED) != 0)
    {
        ConsoleLog(
            1,
            "CNmbMicroscopeKorvane::spm_report_region_clipped:  Couldn't pack message to send to client.\n");
        return -1;
    }
    ConsoleLog(2, "X-min : %f", fXMin);
    ConsoleLog(2, "Y-min : %f", fYMin);
    ConsoleLog(2, "X-max : %f", fXMax);
    ConsoleLog(2, "Y-max : %f", fYMax);
    return 0;
}

int CNmbMicroscopeKorvane::spm_report_point_datasets(float fX, float fY)
{
    if (!s_bClientConnected)
        return -1;
    std::int32_t iSeconds = 0, iMicroseconds = 0;
    Now(&iSeconds, &iMicroseconds);
    ConsoleLog(1, "Send in spm_report_point_datasets: (%f, %f, %f)", fX, fY, m_fPointValues[0]);
    const int iCount = std::min(m_pointDataSets.m_iCount, HAPTIC_MAX_POINT_SETS);
    if (Send(EncodePointResultData(fX, fY, iSeconds, iMicroseconds, m_fPointValues, iCount),
             NMM_POINT_RESULT_DATA) == 0)
        return 0;
    ConsoleLog(2,
               "CNmbMicroscopeKorvane::spm_report_point_datasets:  Couldn't pack message to send to client.");
    return -1;
}

int CNmbMicroscopeKorvane::ReportMode()
{
    return m_iMode == 1 ? spm_report_oscillating_mode() : spm_report_contact_mode();
}

int CNmbMicroscopeKorvane::spm_report_contact_mode()
{
    if (!s_bClientConnected || !m_bModeReports || !m_pInstrument)
        return -1;
    m_lastFeedback = m_pInstrument->ReadFeedbackValues(false);
    m_bFeedbackRead = true;
    ConsoleLog(2, "report_contact_mode: reporting in progress");
    if (Send(EncodeFloats({static_cast<float>(m_lastFeedback.lfP), static_cast<float>(m_lastFeedback.lfI),
                           0.0f, static_cast<float>(m_lastFeedback.lfSetPoint)}),
             NMM_IN_CONTACT_MODE) == 0)
        return 0;
    ConsoleLog(3,
               "CNmbMicroscopeKorvane::spm_report_contact_mode:  Couldn't pack message to send to client.");
    return -1;
}

int CNmbMicroscopeKorvane::spm_report_oscillating_mode()
{
    if (!s_bClientConnected || !m_bModeReports || !m_pInstrument)
        return -1;
    const ManipulationFeedback_t values = m_lastFeedback = m_pInstrument->ReadFeedbackValues(true);
    m_bFeedbackRead = true;
    ConsoleLog(2, "report_oscillating_mode: reporting in progress");
    ConsoleLog(2, "P %g I %g D %g Spt %g Damp %g Freq %g IG %d P/A %d Attn %d Ph %g", values.lfP, values.lfI,
               0.0, values.lfSetPoint, values.lfAmplitude, values.lfFrequency, values.iInputGain, 0, 0,
               values.lfPhase);
    if (Send(EncodeInOscillatingMode(static_cast<float>(values.lfP), static_cast<float>(values.lfI), 0.0f,
                                     static_cast<float>(values.lfSetPoint),
                                     static_cast<float>(values.lfAmplitude),
                                     static_cast<float>(values.lfFrequency), values.iInputGain, 0,
                                     static_cast<float>(values.lfPhase), 0),
             NMM_IN_OSCILLATING_MODE) == 0)
        return 0;
    ConsoleLog(
        3, "CNmbMicroscopeKorvane::spm_report_oscillating_mode:  Couldn't pack message to send to client.");
    return -1;
}

int CNmbMicroscopeKorvane::spm_report_window_line_data(const std::vector<const float*>& arrFields,
                                                       int iPoints, int iRow)
{
    if (!s_bClientConnected || arrFields.size() > MAX_LINE_FIELDS)
        return -1;
    m_iLastLine = m_iGridX - 1 - iRow;
    std::int32_t iSeconds = 0, iMicroseconds = 0;
    Now(&iSeconds, &iMicroseconds);
    if (Send(EncodeWindowLineData(0, m_iLastLine, 1, 0, iPoints, arrFields, iSeconds, iMicroseconds),
             NMM_WINDOW_LINE_DATA) == 0)
        return 0;
    ConsoleLog(
        2, "CNmbMicroscopeKorvane::spm_report_window_line_data:  Couldn't pack message to send to client.");
    return -1;
}

void CNmbMicroscopeKorvane::OnLineAcquired(const std::vector<std::vector<float>>& arrBuffers, int iRow)
{
    if (m_pInstrument && m_pInstrument->GetLineResolution() != m_iGridX)
        spm_report_latest_resolution();
    if (!s_bClientConnected || arrBuffers.empty())
        return;
    std::vector<const float*> arrFields;
    std::size_t nPoints = static_cast<std::size_t>(std::max(m_iGridX, 0));
    for (const std::vector<float>& buffer : arrBuffers)
    {
        arrFields.push_back(buffer.data());
        nPoints = std::min(nPoints, buffer.size());
    }
    spm_report_window_line_data(arrFields, static_cast<int>(nPoints), iRow);
}

void CNmbMicroscopeKorvane::CheckForChanges()
{
    if (!m_pInstrument)
        return;
    const bool bOscillating = m_iMode == 1;
    const ManipulationFeedback_t now = m_pInstrument->ReadFeedbackValues(bOscillating);
    const bool bFeedbackChanged =
        !m_bFeedbackRead || now.lfP != m_lastFeedback.lfP || now.lfI != m_lastFeedback.lfI ||
        now.lfSetPoint != m_lastFeedback.lfSetPoint ||
        (bOscillating &&
         (now.lfAmplitude != m_lastFeedback.lfAmplitude || now.iInputGain != m_lastFeedback.iInputGain ||
          now.lfPhase != m_lastFeedback.lfPhase || now.lfFrequency != m_lastFeedback.lfFrequency));
    if (bFeedbackChanged)
        ReportMode();
    double lfXMin = 0, lfXMax = 0, lfYMin = 0, lfYMax = 0;
    m_pInstrument->GetScanRegion(&lfXMin, &lfXMax, &lfYMin, &lfYMax);
    const bool bRegionChanged =
        static_cast<float>(lfXMin) != m_fRegion[0] || static_cast<float>(lfYMin) != m_fRegion[1] ||
        static_cast<float>(lfXMax) != m_fRegion[2] || static_cast<float>(lfYMax) != m_fRegion[3];
    if (bRegionChanged)
        spm_report_latest_region();
    if (bRegionChanged || static_cast<float>(m_pInstrument->GetScanRate()) != m_fScanRate)
        spm_report_scan_rate();
}

void CNmbMicroscopeKorvane::SetDynamicMode(bool bDynamic)
{
    m_iMode = bDynamic ? 1 : 2;
    ReportMode();
}

int CNmbMicroscopeKorvane::RunBufferedScanMessage()
{
    const eBuffered eKind = m_eBuffered;
    m_eBuffered = BUFFERED_NONE;
    switch (eKind)
    {
    case BUFFERED_NONE:
        return 0;
    case BUFFERED_SCAN_TO:
        if (GoToPoint(m_fBuffered[0], m_fBuffered[1]) != 0)
        {
            ConsoleLog(1, "***ERROR***: stm_scan_point_nm");
            ConsoleLog(1, "DoScanTo failed");
            return -1;
        }
        return 0;
    case BUFFERED_ZAG_TO_CENTER:
        if (m_pInstrument)
            m_pInstrument->StopScanning();
        if (spm_sweep_step(m_fBuffered[0], m_fBuffered[1], m_fBuffered[2], m_fBuffered[3]) != 0)
        {
            ConsoleLog(1, "DoZagToCenter failed");
            return -1;
        }
        return 0;
    }
    ConsoleLog(1, "Unknown scan message type buffered");
    return -1;
}

int CNmbMicroscopeKorvane::GoToPoint(float fX, float fY)
{
    if (!m_pInstrument)
        return -1;
    m_pInstrument->StopScanning();
    const int iCount = std::min(m_pointDataSets.m_iCount, HAPTIC_MAX_POINT_SETS);
    if (!m_pInstrument->MoveTipTo(fX, fY, m_fScanRate, m_fPointValues, iCount))
        return -1;
    if (spm_report_point_datasets(fX, fY) != 0)
        return -1;
    m_fLastX = fX;
    m_fLastY = fY;
    return 0;
}

int CNmbMicroscopeKorvane::spm_sweep_step(float fX, float fY, float fAngle, float fWidth)
{
    const float fMidX = (m_fLastX + fX) * 0.5f;
    const float fMidY = (m_fLastY + fY) * 0.5f;
    const float fDX = std::cos(fAngle) * fWidth * 0.5f;
    const float fDY = std::sin(fAngle) * fWidth * 0.5f;
    if (GoToPoint(fMidX + fDX, fMidY + fDY) != 0)
    {
        ConsoleLog(1, "**ERROR**: spm_sweep_step: Cannot go to first far point and scan it");
        return -1;
    }
    if (GoToPoint(fMidX - fDX, fMidY - fDY) != 0)
    {
        ConsoleLog(1, "**ERROR**: spm_sweep_step: Cannot go to second far point and scan it");
        return -1;
    }
    if (GoToPoint(fX, fY) != 0)
    {
        ConsoleLog(1, "**ERROR**: spm_sweep_step: Cannot go to end point and scan it");
        return -1;
    }
    return 0;
}

int CNmbMicroscopeKorvane::spm_sharp_line(float fX0, float fY0, float fX1, float fY1, float fStep)
{
    ConsoleLog(2, "DrawSharpLine(%f,%f - %f,%f; %f)", fX0, fY0, fX1, fY1, fStep);
    const float fDX = fX1 - fX0;
    const float fDY = fY1 - fY0;
    const float fLength = std::sqrt(fDX * fDX + fDY * fDY);
    const float fPoints = fStep != 0.0f ? std::floor(fLength / fStep) : 0.0f;
    if (fStep == 0.0f || (fX0 == fX1 && fY0 == fY1) || fPoints > MAX_DRAWING_POINTS)
    {
        ConsoleLog(1, "***ERROR***: DrawSharpLine(): Bad parameters");
        return -1;
    }
    const int n = static_cast<int>(fPoints);
    const float fSX = fDX / fLength * fStep;
    const float fSY = fDY / fLength * fStep;
    for (int i = 0; i < n; ++i)
        if (GoToPoint(fX0 + fSX * static_cast<float>(i), fY0 + fSY * static_cast<float>(i)) != 0)
        {
            ConsoleLog(1, "**ERROR**: spm_sharp_line can't get to a point");
            return -1;
        }
    if (GoToPoint(fX1, fY1) != 0)
    {
        ConsoleLog(1, "**ERROR**: spm_sharp_line can't get to the last point");
        return -1;
    }
    return 0;
}

int CNmbMicroscopeKorvane::spm_sweep_line(const float* pf)
{
    const float fX0 = pf[0], fY0 = pf[1], fA0 = pf[2], fW0 = pf[3], fX1 = pf[4], fY1 = pf[5], fA1 = pf[6],
                fW1 = pf[7], fStep = pf[8];
    ConsoleLog(2, "spm_sweep_line(%f,%f - %f,%f; %f)", fX0, fY0, fX1, fY1, fStep);
    const float fDX = fX1 - fX0;
    const float fDY = fY1 - fY0;
    const float fLength = std::sqrt(fDX * fDX + fDY * fDY);
    const float fPoints = fStep != 0.0f ? std::floor(fLength / fStep) : 0.0f;
    if (fStep == 0.0f || (fX0 == fX1 && fY0 == fY1) || fPoints > MAX_DRAWING_POINTS)
    {
        ConsoleLog(1, "***ERROR***: spm_sweep_line(): Bad parameters");
        return -1;
    }
    m_pInstrument->StopScanning();
    const int n = std::max(static_cast<int>(fPoints), 0);
    const float fSX = fDX / fLength * fStep;
    const float fSY = fDY / fLength * fStep;
    // Without a whole step only the end is swept: the increments would divide by 0.
    const float fDA = n > 0 ? (fA1 - fA0) / static_cast<float>(n) : 0.0f;
    const float fDW = n > 0 ? (fW1 - fW0) / static_cast<float>(n) : 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const auto f = static_cast<float>(i);
        if (spm_sweep_step(fX0 + fSX * f, fY0 + fSY * f, fA0 + fDA * f, fW0 + fDW * f) != 0)
            return -1;
    }
    return spm_sweep_step(fX1, fY1, fA1, fW1);
}

int CNmbMicroscopeKorvane::spm_sweepAngle(const float* pf)
{
    const float fX = pf[0], fY = pf[1], fA0 = pf[2], fW0 = pf[3], fA1 = pf[4], fW1 = pf[5], fStep = pf[6];
    ConsoleLog(2, "spm_sweepAngle(%f,%f: %f - %f; %f)", fX, fY, fA0, fA1, fStep);
    const float fPoints = fStep != 0.0f ? std::floor(std::fabs(fA1 - fA0) * fW0 / fStep) : 0.0f;
    if (fStep == 0.0f || fA0 == fA1 || fPoints > MAX_DRAWING_POINTS)
    {
        ConsoleLog(1, "**ERROR**: spm_sharpAngle(): Bad parameters");
        return -1;
    }
    m_pInstrument->StopScanning();
    const int n = std::max(static_cast<int>(fPoints), 0);
    const float fDA = n > 0 ? (fA1 - fA0) / static_cast<float>(n) : 0.0f;
    const float fDW = n > 0 ? (fW1 - fW0) / static_cast<float>(n) : 0.0f;
    for (int i = 0; i < n; ++i)
    {
        const auto f = static_cast<float>(i);
        if (spm_sweep_step(fX, fY, fA0 + fDA * f, fW0 + fDW * f) != 0)
            return -1;
    }
    return spm_sweep_step(fX, fY, fA1, fW1);
}

void CNmbMicroscopeKorvane::Stabilize()
{
    // The bar's time, in short steps so that a stopping server does not wait it out.
    const ULONGLONG ulEnd =
        GetTickCount64() + static_cast<ULONGLONG>(std::max(m_pInstrument->GetStabilizationTime(), 0));
    while (GetTickCount64() < ulEnd && !m_pInstrument->IsStopping())
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(ulEnd - GetTickCount64(), 10)));
}

void CNmbMicroscopeKorvane::OnGetNewPointDatasets(CVrpnReader& reader)
{
    constexpr std::size_t ENTRY_SIZE = HAPTIC_NAME_SIZE + 4;
    std::int32_t iCount = 0;
    reader.ReadInt32(iCount);
    if (iCount < 0 || static_cast<std::size_t>(iCount) > reader.Remaining() / ENTRY_SIZE)
    {
        LogMessage("[CNmbMicroscopeKorvane] A point data set request of %d entries is dropped", iCount);
        return;
    }
    if (iCount < 10)
        ConsoleLog(2, "CNmbMicroscopeKorvane::spm_request_point_datasets(): # of data sets requested: %i",
                   iCount);
    else
        ConsoleLog(2, "spm_request_point_datasets: Too many data sets");
    m_requestPointSets.m_iCount = std::min(iCount, HAPTIC_MAX_REQUESTED_SETS);
    for (int i = 0; i < m_requestPointSets.m_iCount; ++i)
    {
        CHapticPDataUnit& unit = m_requestPointSets.m_arrUnits[i];
        reader.ReadBytes(unit.m_szName, HAPTIC_NAME_SIZE);
        unit.m_szName[HAPTIC_NAME_SIZE - 1] = '\0';
        reader.ReadInt32(unit.m_iNumSamples);
        ConsoleLog(2, "point data sets: %s", unit.m_szName);
    }
}

void CNmbMicroscopeKorvane::OnGetNewScanDatasets(CVrpnReader& reader)
{
    ConsoleLog(2, "spm_request_scan_datasets: request data sets cmd rcvd");
    std::int32_t iCount = 0;
    reader.ReadInt32(iCount);
    if (iCount < 0 || static_cast<std::size_t>(iCount) > reader.Remaining() / HAPTIC_NAME_SIZE)
    {
        LogMessage("[CNmbMicroscopeKorvane] A scan data set request of %d entries is dropped", iCount);
        return;
    }
    if (iCount < 19)
        ConsoleLog(2, "# of data sets requested: %i", iCount);
    else
        ConsoleLog(2, "CNmbMicroscopeKorvane::spm_request_scan_datasets: Too many data sets");
    m_requestDataSets.m_iCount = std::min(iCount, HAPTIC_MAX_REQUESTED_SETS);
    for (int i = 0; i < m_requestDataSets.m_iCount; ++i)
    {
        reader.ReadBytes(m_requestDataSets.m_arrNames[i], HAPTIC_NAME_SIZE);
        m_requestDataSets.m_arrNames[i][HAPTIC_NAME_SIZE - 1] = '\0';
        ConsoleLog(2, "Data sets %i : %s", i, m_requestDataSets.m_arrNames[i]);
    }
}

void CNmbMicroscopeKorvane::OnResumeWindowScan(CVrpnReader&)
{
    ConsoleLog(2, "ResumeWindowScan: Resume window scan cmd rcvd");
    m_pInstrument->StartScanning();
}

void CNmbMicroscopeKorvane::OnPauseScanning(CVrpnReader&)
{
    ConsoleLog(2, "PauseScanning rcvd");
    m_pInstrument->StopScanning();
}

void CNmbMicroscopeKorvane::OnDrawSharpLine(CVrpnReader& reader)
{
    float f[5];
    if (DecodeFloats(reader, f, 5))
        spm_sharp_line(f[0], f[1], f[2], f[3], f[4]);
    else
        LogMessage("[CNmbMicroscopeKorvane] A sharp line with a value that is not a number is dropped");
}

void CNmbMicroscopeKorvane::OnDrawSweepLineCenter(CVrpnReader& reader)
{
    float f[9];
    if (DecodeFloats(reader, f, 9))
        spm_sweep_line(f);
    else
        LogMessage("[CNmbMicroscopeKorvane] A sweep line with a value that is not a number is dropped");
}

void CNmbMicroscopeKorvane::OnDrawSweepArcCenter(CVrpnReader& reader)
{
    float f[7];
    if (DecodeFloats(reader, f, 7))
        spm_sweepAngle(f);
    else
        LogMessage("[CNmbMicroscopeKorvane] A sweep arc with a value that is not a number is dropped");
}

void CNmbMicroscopeKorvane::OnScanTo(CVrpnReader& reader)
{
    float f[2];
    if (!DecodeFloats(reader, f, 2))
    {
        LogMessage("[CNmbMicroscopeKorvane] A move with a value that is not a number is dropped");
        return;
    }
    m_eBuffered = BUFFERED_SCAN_TO;
    m_fBuffered[0] = f[0];
    m_fBuffered[1] = f[1];
    ConsoleLog(3, "DoScanTo: %lf, %lf", static_cast<double>(f[0]), static_cast<double>(f[1]));
}

void CNmbMicroscopeKorvane::OnZagToCenter(CVrpnReader& reader)
{
    float f[5];
    if (!DecodeFloats(reader, f, 5))
    {
        LogMessage("[CNmbMicroscopeKorvane] A sweep step with a value that is not a number is dropped");
        return;
    }
    if (m_bUpdatableQueue)
    {
        m_eBuffered = BUFFERED_ZAG_TO_CENTER;
        std::copy(f, f + 5, m_fBuffered);
        return;
    }
    m_pInstrument->StopScanning();
    if (spm_sweep_step(f[0], f[1], f[2], f[3]) != 0)
        ConsoleLog(1, "DoZagToCenter failed");
}

void CNmbMicroscopeKorvane::OnSetRegionNM(CVrpnReader& reader)
{
    ConsoleLog(2, "SetRegionNM: Set region(nm) cmd rcvd");
    float f[4];
    if (!DecodeFloats(reader, f, 4) || f[2] <= f[0])
    {
        LogMessage("[CNmbMicroscopeKorvane] A region that is not a square of positive size is not applied");
        spm_report_latest_region();
        return;
    }
    std::copy(f, f + 4, m_fRegion);
    ConsoleLog(3, "X-min received : %f", f[0]);
    ConsoleLog(3, "Y-min received : %f", f[1]);
    ConsoleLog(3, "X-max received : %f", f[2]);
    ConsoleLog(3, "Y-max received : %f", f[3]);
    m_pInstrument->SetScanRegion(f[0], f[2], f[1], f[3]);
    spm_report_region_clipped(m_fRegion[0], m_fRegion[1], m_fRegion[2], m_fRegion[3]);
}

void CNmbMicroscopeKorvane::OnSetRateNM(CVrpnReader& reader)
{
    float fRate = 0;
    if (!DecodeFloats(reader, &fRate, 1) || fRate <= 0 || !m_pInstrument->SetScanRate(fRate))
    {
        LogMessage("[CNmbMicroscopeKorvane] A scan rate that cannot be applied is reported back as it is");
        spm_report_scan_rate();
    }
}

void CNmbMicroscopeKorvane::OnMarkModify(CVrpnReader&)
{
    ConsoleLog(2, "CNmbMicroscopeKorvane::spm_echo_ModifyMode(): Client wants to go into Modify mode");
    if (Send({}, NMM_IN_MOD_MODE) != 0)
        ConsoleLog(2,
                   "CNmbMicroscopeKorvane::spm_echo_ModifyMode:  Couldn't pack message to send to client.");
}

void CNmbMicroscopeKorvane::OnMarkImage(CVrpnReader&)
{
    ConsoleLog(2, "CNmbMicroscopeKorvane::spm_echo_ImageMode(): Client wants to go into Image mode");
    if (Send({}, NMM_IN_IMG_MODE) != 0)
        ConsoleLog(2, "CNmbMicroscopeKorvane::spm_echo_ImageMode:  Couldn't pack message to send to client.");
}

void CNmbMicroscopeKorvane::OnSetScanAngle(CVrpnReader& reader)
{
    // The angle is read as the client means it; the instrument's scan angle stays.
    float fAngle = 0;
    if (DecodeFloats(reader, &fAngle, 1))
        ConsoleLog(3, "SetScanAngle: %f degrees", fAngle * 360.0f / 6.2831855f);
}

void CNmbMicroscopeKorvane::OnEnterContactMode(CVrpnReader& reader)
{
    float f[4];
    if (!DecodeFloats(reader, f, 4))
    {
        LogMessage("[CNmbMicroscopeKorvane] A contact mode with a value that is not a number is dropped");
        return;
    }
    ConsoleLog(2, "EnterContactMode: P: %f, I: %f, D: %f", f[0], f[1], f[2]);
    ConsoleLog(2, "EnterContactMode: Set Point: %f", f[3]);
    m_bModeReports = false;
    m_pInstrument->PrepareContactMode();
    m_pInstrument->SetGains(f[0], f[1]);
    m_pInstrument->SetSetPoint(f[3]);
    m_iMode = 2;
    m_pInstrument->ApplyTopography();
    Stabilize();
    m_bModeReports = true;
    spm_report_contact_mode();
}

void CNmbMicroscopeKorvane::OnEnterOscillatingMode(CVrpnReader& reader)
{
    float f[6];
    std::int32_t iInputGain = 0, iAttenuation = 0;
    std::int16_t iAmplitudeOrPhase = 0;
    float fPhase = 0;
    if (!DecodeFloats(reader, f, 6) || !reader.ReadInt32(iInputGain) || !reader.ReadInt32(iAttenuation) ||
        !reader.ReadFloat32(fPhase) || !reader.ReadInt16(iAmplitudeOrPhase))
    {
        LogMessage(
            "[CNmbMicroscopeKorvane] An oscillating mode with a value that is not a number is dropped");
        return;
    }
    ConsoleLog(2, "EnterOscillatingMode: P %g I %g D %g Spt %g Damp %g Freq %g IG %d P/A %d Attn %d Ph %g",
               f[0], f[1], f[2], f[3], f[4], f[5], iInputGain, iAmplitudeOrPhase, iAttenuation, fPhase);
    m_bModeReports = false;
    if (!m_pInstrument->PrepareOscillatingMode())
    {
        m_bModeReports = true;
        spm_report_contact_mode();
        return;
    }
    m_pInstrument->SetGains(f[0], f[1]);
    m_pInstrument->SetSetPoint(f[3]);
    m_iMode = 1;
    m_pInstrument->ApplyTopography();
    Stabilize();
    m_bModeReports = true;
    spm_report_oscillating_mode();
}
