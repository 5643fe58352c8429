#include "remote/NmbMicroscopeKorvane.h"

#include <cmath>

#include "foundation/Logger.h"
#include "platform/win/Time.h"
#include "remote/ConsoleLog.h"
#include "remote/ManipulationInstrument.h"

namespace
{
std::atomic<bool> s_bClientConnected{false};
// The slice of the stabilization wait after which the stop flag is looked at again.
constexpr DWORD STABILIZATION_SLICE_MS = 10;
} // namespace

bool IsManipulationClientConnected()
{
    return s_bClientConnected.load();
}

// Every control message with the bytes its layout reads; the ignored ones are only checked.
const CNmbMicroscopeKorvane::Control_t CNmbMicroscopeKorvane::CONTROLS[] = {
    {NMM_AFM_CONTROL_NAMES[0], 20, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_AFM_CONTROL_NAMES[1], 38, &CNmbMicroscopeKorvane::OnEnterOscillatingMode},
    {NMM_AFM_CONTROL_NAMES[2], 16, &CNmbMicroscopeKorvane::OnEnterContactMode},
    {NMM_AFM_CONTROL_NAMES[3], 44, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_AFM_CONTROL_NAMES[4], 20, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_AFM_CONTROL_NAMES[5], 28, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_AFM_CONTROL_NAMES[6], 68, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[0], -1, &CNmbMicroscopeKorvane::OnGetNewPointDatasets},
    {NMM_SPM_CONTROL_NAMES[1], -1, &CNmbMicroscopeKorvane::OnGetNewScanDatasets},
    {NMM_SPM_CONTROL_NAMES[2], 0, &CNmbMicroscopeKorvane::OnResumeWindowScan},
    {NMM_SPM_CONTROL_NAMES[3], 0, &CNmbMicroscopeKorvane::OnPauseScanning},
    {NMM_SPM_CONTROL_NAMES[4], 0, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[5], 20, &CNmbMicroscopeKorvane::OnDrawSharpLine},
    {NMM_SPM_CONTROL_NAMES[6], 36, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[7], 28, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[8], 36, &CNmbMicroscopeKorvane::OnDrawSweepLineCenter},
    {NMM_SPM_CONTROL_NAMES[9], 28, &CNmbMicroscopeKorvane::OnDrawSweepArcCenter},
    {NMM_SPM_CONTROL_NAMES[10], 8, &CNmbMicroscopeKorvane::OnScanTo},
    {NMM_SPM_CONTROL_NAMES[11], 12, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[12], 28, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[13], 16, &CNmbMicroscopeKorvane::OnSetRegionNM},
    {NMM_SPM_CONTROL_NAMES[14], 4, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[15], 16, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[16], 4, &CNmbMicroscopeKorvane::OnSetRateNM},
    {NMM_SPM_CONTROL_NAMES[17], 0, &CNmbMicroscopeKorvane::OnMarkModify},
    {NMM_SPM_CONTROL_NAMES[18], 0, &CNmbMicroscopeKorvane::OnMarkImage},
    {NMM_SPM_CONTROL_NAMES[19], 20, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[20], 20, &CNmbMicroscopeKorvane::OnZagToCenter},
    {NMM_SPM_CONTROL_NAMES[21], 8, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[22], 8, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[23], 4, &CNmbMicroscopeKorvane::OnSetScanAngle},
    {NMM_SPM_CONTROL_NAMES[24], 4, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[25], 4, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[26], 48, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[27], 4, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[28], 0, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[29], 2, &CNmbMicroscopeKorvane::OnIgnored},
    {NMM_SPM_CONTROL_NAMES[30], 0, &CNmbMicroscopeKorvane::OnIgnored},
};

CNmbMicroscopeKorvane::CNmbMicroscopeKorvane(const char* pName, CVrpnConnection* pConnection,
                                             CManipulationInstrument* pOwner)
    : CNmbDevice(pName, pConnection), m_pOwner(pOwner)
{
    if (!m_pConnection)
    {
        // The server makes no device without a working connection; this one only stays silent.
        ConsoleLog(2, "Could not connect to \"%s\".", GetName().c_str());
        return;
    }
    m_iPointResultData = RegisterType(NMM_POINT_RESULT_DATA);
    for (int i = 0; i < 10; ++i)
        m_tiAfmReports[i] = RegisterType(NMM_AFM_REPORT_NAMES[i]);
    for (int i = 0; i < 23; ++i)
        m_tiSpmReports[i] = RegisterType(NMM_SPM_REPORT_NAMES[i]);
    for (const Control_t& control : CONTROLS)
    {
        const int iType = RegisterType(control.pName);
        m_controls[iType] = &control;
        AddHandler(iType, OnControl, this);
    }
    m_iScanTo = RegisterType(NMM_SPM_CONTROL_NAMES[SPM_SCAN_TO]);
    AddHandler(m_iDroppedLastConnection, OnDroppedLastConnection, this);
    AddHandler(m_iGotConnection, OnGotConnection, this);
    AddHandler(VRPN_ANY_TYPE, OnAnyMessage, this);
}

CNmbMicroscopeKorvane::~CNmbMicroscopeKorvane() = default;

void CNmbMicroscopeKorvane::mainloop()
{
    if (m_pConnection)
        m_pConnection->Mainloop();
    RunBufferedScanMessage();
}

int CNmbMicroscopeKorvane::OnControl(void* pUserData, const VrpnMessage_t& message)
{
    auto* pThis = static_cast<CNmbMicroscopeKorvane*>(pUserData);
    const auto found = pThis->m_controls.find(message.iType);
    if (found == pThis->m_controls.end())
        return 0;
    const Control_t& control = *found->second;
    if (message.iLength < control.iLength)
    {
        LogMessage("[CNmbMicroscopeKorvane::OnControl] \"%s\" of %d bytes dropped: its layout reads %d",
                   control.pName, message.iLength, control.iLength);
        return 0;
    }
    (pThis->*control.pHandler)(message);
    return 0;
}

int CNmbMicroscopeKorvane::OnAnyMessage(void* pUserData, const VrpnMessage_t& message)
{
    auto* pThis = static_cast<CNmbMicroscopeKorvane*>(pUserData);
    if (message.iType != pThis->m_iScanTo)
        pThis->RunBufferedScanMessage();
    return 0;
}

int CNmbMicroscopeKorvane::OnGotConnection(void* pUserData, const VrpnMessage_t&)
{
    auto* pThis = static_cast<CNmbMicroscopeKorvane*>(pUserData);
    ConsoleLog(1, "%s", "");
    ConsoleLog(1, "-------------------------------------------------");
    ConsoleLog(1, "Connection between client and server established.");
    ConsoleLog(1, "CNmbMicroscopeKorvane::helpGetConnection(): Connection established");
    s_bClientConnected = true;
    pThis->stm_init();
    pThis->m_pOwner->SetClientConnected(true);
    return 0;
}

int CNmbMicroscopeKorvane::OnDroppedLastConnection(void* pUserData, const VrpnMessage_t&)
{
    ConsoleLog(2, "Shutdown command received");
    static_cast<CNmbMicroscopeKorvane*>(pUserData)->ClientLost(true);
    return 0;
}

void CNmbMicroscopeKorvane::ClientLost(bool bAnnounced)
{
    const bool bWasConnected = s_bClientConnected.exchange(false);
    m_iBufferedType = -1;
    if (m_pConnection && (bAnnounced || bWasConnected))
    {
        ConsoleLog(1, "%s", "");
        ConsoleLog(1, "SHUTDOWN SESSION");
        m_pOwner->SetClientConnected(false);
    }
}

void CNmbMicroscopeKorvane::stm_init()
{
    m_iGridX = NMM_INITIAL_GRID;
    m_iGridY = NMM_INITIAL_GRID;
    m_iMode = m_pOwner->IsDynamicMode() ? 1 : 2;
    report_selected_scanner_desc();
    m_pOwner->FillScanDataSets(&m_scanSets);
    spm_report_latest_data_sets();
    spm_report_latest_resolution(m_pOwner->GetLineResolution());
    spm_report_latest_region();
    m_requestPoint = CHapticRequestPointSets();
    m_requestPoint.iCount = 4;
    const CHapticPDataUnit DEFAULT_POINT_SETS[] = {
        {"Topography", 90}, {"Internal Sensor", 10}, {"Lateral Force", 10}, {"Z Piezo", 10}};
    for (int i = 0; i < 4; ++i)
        m_requestPoint.tUnits[i] = DEFAULT_POINT_SETS[i];
    m_pOwner->FillPointDataSets(&m_pointSets);
    if (Send(m_tiSpmReports[SPM_POINT_DATASET], EncodePointDataset(m_pointSets)) != 0)
    {
        ConsoleLog(1, "CNmbMicroscopeKorvane::stm_init:  Couldn't pack message to send to client.\n");
        return;
    }
    ReportMode();
    spm_report_scan_rate();
}

int CNmbMicroscopeKorvane::Send(int iType, const std::string& payload)
{
    if (!IsConnected())
        ConsoleLog(2, "CNmbMicroscopeKorvane::Send():  Not connected, sending anyway.");
    if (!m_pConnection || !m_pConnection->IsWorking())
        ConsoleLog(2, "CNmbMicroscopeKorvane::Send():  connection is not ok!!!");
    return SendNow(iType, payload) == 0 ? 0 : -1;
}

int CNmbMicroscopeKorvane::report_selected_scanner_desc()
{
    const std::string strDescription = m_pOwner->GetScannerDescription();
    ConsoleLog(1, "Reporting Selected Scanner Description");
    ConsoleLog(2, "%s", strDescription.c_str());
    if (Send(m_tiSpmReports[SPM_HELLO_MESSAGE], EncodeHelloMessage(strDescription.c_str())) != 0)
    {
        ConsoleLog(
            1,
            "CNmbMicroscopeKorvane::report_selected_scanner_desc:  Couldn't pack messge to send to client.");
        return -1;
    }
    return 0;
}

int CNmbMicroscopeKorvane::spm_report_latest_data_sets()
{
    if (Send(m_tiSpmReports[SPM_SCAN_DATASET], EncodeScanDataset(m_scanSets)) != 0)
    {
        ConsoleLog(
            1, "CNmbMicroscopeKorvane::spm_report_latest_data_sets: Couldn't pack messge to send to client.");
        return -1;
    }
    return 0;
}

int CNmbMicroscopeKorvane::spm_report_latest_resolution(int iResolution)
{
    if (!s_bClientConnected)
        return 0;
    ConsoleLog(1, "REPORT_LATEST_RESOLUTION - Reporting in progress");
    m_iGridX = iResolution;
    m_iGridY = iResolution;
    if (Send(m_tiSpmReports[SPM_REPORT_GRID_SIZE], EncodeReportGridSize(iResolution, iResolution)) != 0)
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
    if (!s_bClientConnected)
        return 0;
    ConsoleLog(1, "REPORT_LATEST_REGION - Reporting in progress");
    float tfRegion[4] = {};
    m_pOwner->GetScanRegion(tfRegion);
    std::copy(tfRegion, tfRegion + 4, m_fRegion);
    return spm_report_region_clipped(m_fRegion);
}

int CNmbMicroscopeKorvane::spm_report_region_clipped(const float tfRegion[4])
{
    ConsoleLog(1, "CNmbMicroscopeKorvane::spm_report_region_clipped: Reporting the scan region");
    if (Send(m_tiSpmReports[SPM_SET_REGION_CLIPPED], EncodeRegion(tfRegion)) != 0)
    {
        ConsoleLog(
            1,
            "CNmbMicroscopeKorvane::spm_report_region_clipped:  Couldn't pack message to send to client.\n");
        return -1;
    }
    ConsoleLog(2, "X-min : %f", tfRegion[0]);
    ConsoleLog(2, "Y-min : %f", tfRegion[1]);
    ConsoleLog(2, "X-max : %f", tfRegion[2]);
    ConsoleLog(2, "Y-max : %f", tfRegion[3]);
    return 0;
}

int CNmbMicroscopeKorvane::spm_report_point_datasets(float fX, float fY)
{
    if (!s_bClientConnected)
        return 0;
    std::int32_t iSeconds = 0;
    std::int32_t iMicroseconds = 0;
    CVrpnConnection::GetTime(&iSeconds, &iMicroseconds);
    ConsoleLog(1, "Send in spm_report_point_datasets: (%f, %f, %f)", fX, fY, m_fPointValues[0]);
    if (Send(m_iPointResultData,
             EncodePointResultData(fX, fY, iSeconds, iMicroseconds, m_fPointValues, m_pointSets.iCount)) != 0)
    {
        ConsoleLog(
            2, "CNmbMicroscopeKorvane::spm_report_point_datasets:  Couldn't pack message to send to client.");
        return -1;
    }
    return 0;
}

int CNmbMicroscopeKorvane::spm_report_scan_rate()
{
    m_fScanRate = static_cast<float>(m_pOwner->GetScanRate());
    ConsoleLog(2, "report_scan_rate: reporting in progress");
    if (Send(m_tiSpmReports[SPM_SCANRATE_PARAMETER], EncodeScanrateParameter(m_fScanRate)) != 0)
    {
        ConsoleLog(3,
                   "CNmbMicroscopeKorvane::spm_report_scan_rate:  Couldn't pack message to send to client.");
        return -1;
    }
    return 0;
}

int CNmbMicroscopeKorvane::spm_report_contact_mode()
{
    if (!s_bClientConnected || !m_bModeReports)
        return 0;
    m_feedback = m_pOwner->ReadFeedbackValues(false);
    ConsoleLog(2, "report_contact_mode: reporting in progress");
    if (Send(m_tiAfmReports[AFM_IN_CONTACT_MODE], EncodeContactMode(m_feedback)) != 0)
    {
        ConsoleLog(
            3, "CNmbMicroscopeKorvane::spm_report_contact_mode:  Couldn't pack message to send to client.");
        return -1;
    }
    return 0;
}

int CNmbMicroscopeKorvane::spm_report_oscillating_mode()
{
    if (!s_bClientConnected || !m_bModeReports)
        return 0;
    m_feedback = m_pOwner->ReadFeedbackValues(true);
    const NmmFeedback_t& f = m_feedback;
    ConsoleLog(2, "report_oscillating_mode: reporting in progress");
    ConsoleLog(2, "P %g I %g D %g Spt %g Damp %g Freq %g IG %d P/A %d Attn %d Ph %g", f.fP, f.fI, 0.0,
               f.fSetPoint, f.fAmplitude, f.fFrequency, f.iInputGain, 0, 0, f.fPhase);
    if (Send(m_tiAfmReports[AFM_IN_OSCILLATING_MODE], EncodeOscillatingMode(f)) != 0)
    {
        ConsoleLog(
            3,
            "CNmbMicroscopeKorvane::spm_report_oscillating_mode:  Couldn't pack message to send to client.");
        return -1;
    }
    return 0;
}

int CNmbMicroscopeKorvane::ReportMode()
{
    return m_iMode == 1 ? spm_report_oscillating_mode() : spm_report_contact_mode();
}

int CNmbMicroscopeKorvane::spm_report_window_line_data(const std::vector<std::vector<float>>& buffers,
                                                       int iRow)
{
    if (!s_bClientConnected)
        return 0;
    const int iFields = std::min<int>(static_cast<int>(buffers.size()), NMM_MAX_LINE_FIELDS);
    const int iPoints = m_iGridX;
    const float* tpfFields[NMM_MAX_LINE_FIELDS] = {};
    for (int i = 0; i < iFields; ++i)
    {
        if (static_cast<int>(buffers[i].size()) < iPoints)
            return -1;
        tpfFields[i] = buffers[i].data();
    }
    m_iLastLine = m_iGridX - 1 - iRow;
    std::int32_t iSeconds = 0;
    std::int32_t iMicroseconds = 0;
    CVrpnConnection::GetTime(&iSeconds, &iMicroseconds);
    const std::string payload =
        EncodeWindowLineData(0, m_iLastLine, 1, 0, iPoints, iFields, iSeconds, iMicroseconds, tpfFields);
    if (static_cast<int>(payload.size()) > VRPN_MAX_MESSAGE_LENGTH - VRPN_HEADER_SIZE)
    {
        ConsoleLog(2, "CNmbMicroscopeKorvane::spm_report_window_line_data: Buffer overflow!!");
        return -1;
    }
    if (Send(m_tiSpmReports[SPM_WINDOW_LINE_DATA], payload) != 0)
    {
        ConsoleLog(
            2,
            "CNmbMicroscopeKorvane::spm_report_window_line_data:  Couldn't pack message to send to client.");
        return -1;
    }
    return 0;
}

void CNmbMicroscopeKorvane::ReportLine(const std::vector<std::vector<float>>& buffers, int iRow,
                                       int iResolution)
{
    if (iResolution != m_iGridX)
        spm_report_latest_resolution(iResolution);
    if (iRow >= 0 && iRow < m_iGridX)
        spm_report_window_line_data(buffers, iRow);
}

void CNmbMicroscopeKorvane::CheckForChanges()
{
    const NmmFeedback_t now = m_pOwner->ReadFeedbackValues(m_iMode == 1);
    const bool bFeedback =
        now.fP != m_feedback.fP || now.fI != m_feedback.fI || now.fSetPoint != m_feedback.fSetPoint;
    const bool bLockIn =
        m_iMode == 1 && (now.fAmplitude != m_feedback.fAmplitude || now.iInputGain != m_feedback.iInputGain ||
                         now.fPhase != m_feedback.fPhase || now.fFrequency != m_feedback.fFrequency);
    if (bFeedback || bLockIn)
        ReportMode();
    float tfRegion[4] = {};
    m_pOwner->GetScanRegion(tfRegion);
    const bool bRegion = !std::equal(tfRegion, tfRegion + 4, m_fRegion);
    if (bRegion)
        spm_report_latest_region();
    if (bRegion || static_cast<float>(m_pOwner->GetScanRate()) != m_fScanRate)
        spm_report_scan_rate();
}

void CNmbMicroscopeKorvane::SetDynamicMode(bool bDynamic)
{
    m_iMode = bDynamic ? 1 : 2;
    ReportMode();
}

int CNmbMicroscopeKorvane::RunBufferedScanMessage()
{
    const int iType = m_iBufferedType;
    if (iType < 0)
        return 0;
    m_iBufferedType = -1;
    if (iType == SPM_SCAN_TO)
    {
        if (GoToPoint(static_cast<float>(m_lfBufferedX), static_cast<float>(m_lfBufferedY)) != 0)
        {
            ConsoleLog(1, "***ERROR***: stm_scan_point_nm");
            ConsoleLog(1, "DoScanTo failed");
            return -1;
        }
        return 0;
    }
    if (iType == SPM_ZAG_TO_CENTER)
    {
        m_pOwner->StopScanning();
        if (spm_sweep_step(static_cast<float>(m_lfBufferedX), static_cast<float>(m_lfBufferedY),
                           m_fBufferedAngle, m_fBufferedWidth) != 0)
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
    if (m_pOwner->IsStopping())
        return -1;
    m_pOwner->StopScanning();
    if (!m_pOwner->MoveTipTo(fX, fY, m_fScanRate, m_fPointValues, m_pointSets.iCount))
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

namespace
{
// The points of a line at the step, or -1 for a count the drawing routines refuse.
int LinePoints(float fLength, float fStep)
{
    const float fPoints = std::floor(fLength / fStep);
    if (!(fPoints <= static_cast<float>(NMM_MAX_DRAWING_POINTS)))
        return -1;
    return fPoints < 0 ? 0 : static_cast<int>(fPoints);
}
} // namespace

void CNmbMicroscopeKorvane::spm_sharp_line(float fX0, float fY0, float fX1, float fY1, float fStep)
{
    ConsoleLog(2, "DrawSharpLine(%f,%f - %f,%f; %f)", fX0, fY0, fX1, fY1, fStep);
    const float fDX = fX1 - fX0;
    const float fDY = fY1 - fY0;
    const float fLength = std::sqrt(fDX * fDX + fDY * fDY);
    const int iPoints = fStep == 0 || (fX0 == fX1 && fY0 == fY1) ? -1 : LinePoints(fLength, fStep);
    if (iPoints < 0)
    {
        ConsoleLog(1, "***ERROR***: DrawSharpLine(): Bad parameters");
        return;
    }
    const float fSX = fDX / fLength * fStep;
    const float fSY = fDY / fLength * fStep;
    for (int i = 0; i < iPoints; ++i)
        if (GoToPoint(fX0 + fSX * static_cast<float>(i), fY0 + fSY * static_cast<float>(i)) != 0)
        {
            ConsoleLog(1, "**ERROR**: spm_sharp_line can't get to a point");
            return;
        }
    if (GoToPoint(fX1, fY1) != 0)
        ConsoleLog(1, "**ERROR**: spm_sharp_line can't get to the last point");
}

void CNmbMicroscopeKorvane::spm_sweep_line(const float tfValues[9])
{
    const float fX0 = tfValues[0], fY0 = tfValues[1], fAngle0 = tfValues[2], fWidth0 = tfValues[3];
    const float fX1 = tfValues[4], fY1 = tfValues[5], fAngle1 = tfValues[6], fWidth1 = tfValues[7];
    const float fStep = tfValues[8];
    ConsoleLog(2, "spm_sweep_line(%f,%f - %f,%f; %f)", fX0, fY0, fX1, fY1, fStep);
    const float fDX = fX1 - fX0;
    const float fDY = fY1 - fY0;
    const float fLength = std::sqrt(fDX * fDX + fDY * fDY);
    const int iPoints = fStep == 0 || (fX0 == fX1 && fY0 == fY1) ? -1 : LinePoints(fLength, fStep);
    if (iPoints < 0)
    {
        ConsoleLog(1, "***ERROR***: spm_sweep_line(): Bad parameters");
        return;
    }
    m_pOwner->StopScanning();
    // Without points between the ends only the final step runs: the increments divide by the count.
    if (iPoints > 0)
    {
        const float fSX = fDX / fLength * fStep;
        const float fSY = fDY / fLength * fStep;
        const float fDA = (fAngle1 - fAngle0) / static_cast<float>(iPoints);
        const float fDW = (fWidth1 - fWidth0) / static_cast<float>(iPoints);
        for (int i = 0; i < iPoints; ++i)
        {
            const auto f = static_cast<float>(i);
            if (spm_sweep_step(fX0 + fSX * f, fY0 + fSY * f, fAngle0 + fDA * f, fWidth0 + fDW * f) != 0)
                return;
        }
    }
    spm_sweep_step(fX1, fY1, fAngle1, fWidth1);
}

void CNmbMicroscopeKorvane::spm_sweepAngle(const float tfValues[7])
{
    const float fX = tfValues[0], fY = tfValues[1], fAngle0 = tfValues[2], fWidth0 = tfValues[3];
    const float fAngle1 = tfValues[4], fWidth1 = tfValues[5], fStep = tfValues[6];
    ConsoleLog(2, "spm_sweepAngle(%f,%f: %f - %f; %f)", fX, fY, fAngle0, fAngle1, fStep);
    const int iPoints =
        fStep == 0 || fAngle0 == fAngle1 ? -1 : LinePoints(std::fabs(fAngle1 - fAngle0) * fWidth0, fStep);
    if (iPoints < 0)
    {
        ConsoleLog(1, "**ERROR**: spm_sharpAngle(): Bad parameters");
        return;
    }
    m_pOwner->StopScanning();
    if (iPoints > 0)
    {
        const float fDA = (fAngle1 - fAngle0) / static_cast<float>(iPoints);
        const float fDW = (fWidth1 - fWidth0) / static_cast<float>(iPoints);
        for (int i = 0; i < iPoints; ++i)
        {
            const auto f = static_cast<float>(i);
            if (spm_sweep_step(fX, fY, fAngle0 + fDA * f, fWidth0 + fDW * f) != 0)
                return;
        }
    }
    spm_sweep_step(fX, fY, fAngle1, fWidth1);
}

bool CNmbMicroscopeKorvane::ReadFloats(const VrpnMessage_t& message, float* pfValues, int iCount)
{
    if (DecodeFloats(message.pBuffer, message.iLength, pfValues, iCount))
        return true;
    LogMessage(
        "[CNmbMicroscopeKorvane::ReadFloats] A message of type %d with a value that is not finite dropped",
        message.iType);
    return false;
}

void CNmbMicroscopeKorvane::OnIgnored(const VrpnMessage_t&) {}

void CNmbMicroscopeKorvane::OnGetNewPointDatasets(const VrpnMessage_t& message)
{
    int iCount = 0;
    CHapticRequestPointSets request;
    if (!DecodePointDatasets(message.pBuffer, message.iLength, &iCount, &request))
    {
        LogMessage(
            "[CNmbMicroscopeKorvane::OnGetNewPointDatasets] A request of %d bytes that does not hold dropped",
            message.iLength);
        return;
    }
    if (iCount < 10)
        ConsoleLog(2, "CNmbMicroscopeKorvane::spm_request_point_datasets(): # of data sets requested: %i",
                   iCount);
    else
        ConsoleLog(2, "spm_request_point_datasets: Too many data sets");
    m_requestPoint = request;
    for (int i = 0; i < request.iCount; ++i)
        ConsoleLog(2, "point data sets: %s", request.tUnits[i].strName.c_str());
}

void CNmbMicroscopeKorvane::OnGetNewScanDatasets(const VrpnMessage_t& message)
{
    int iCount = 0;
    CHapticRequestDataSets request;
    ConsoleLog(2, "spm_request_scan_datasets: request data sets cmd rcvd");
    if (!DecodeScanDatasets(message.pBuffer, message.iLength, &iCount, &request))
    {
        LogMessage(
            "[CNmbMicroscopeKorvane::OnGetNewScanDatasets] A request of %d bytes that does not hold dropped",
            message.iLength);
        return;
    }
    if (iCount < 19)
        ConsoleLog(2, "# of data sets requested: %i", iCount);
    else
        ConsoleLog(2, "CNmbMicroscopeKorvane::spm_request_scan_datasets: Too many data sets");
    m_requestScan = request;
    for (int i = 0; i < request.iCount; ++i)
        ConsoleLog(2, "Data sets %i : %s", i, request.tstrNames[i].c_str());
}

void CNmbMicroscopeKorvane::OnResumeWindowScan(const VrpnMessage_t&)
{
    ConsoleLog(2, "ResumeWindowScan: Resume window scan cmd rcvd");
    m_pOwner->StartScanning();
}

void CNmbMicroscopeKorvane::OnPauseScanning(const VrpnMessage_t&)
{
    ConsoleLog(2, "PauseScanning rcvd");
    m_pOwner->StopScanning();
}

void CNmbMicroscopeKorvane::OnDrawSharpLine(const VrpnMessage_t& message)
{
    float tfValues[5] = {};
    if (ReadFloats(message, tfValues, 5))
        spm_sharp_line(tfValues[0], tfValues[1], tfValues[2], tfValues[3], tfValues[4]);
}

void CNmbMicroscopeKorvane::OnDrawSweepLineCenter(const VrpnMessage_t& message)
{
    float tfValues[9] = {};
    if (ReadFloats(message, tfValues, 9))
        spm_sweep_line(tfValues);
}

void CNmbMicroscopeKorvane::OnDrawSweepArcCenter(const VrpnMessage_t& message)
{
    float tfValues[7] = {};
    if (ReadFloats(message, tfValues, 7))
        spm_sweepAngle(tfValues);
}

void CNmbMicroscopeKorvane::OnScanTo(const VrpnMessage_t& message)
{
    float tfValues[2] = {};
    if (!ReadFloats(message, tfValues, 2))
        return;
    m_iBufferedType = SPM_SCAN_TO;
    m_lfBufferedX = tfValues[0];
    m_lfBufferedY = tfValues[1];
    ConsoleLog(3, "DoScanTo: %lf, %lf", m_lfBufferedX, m_lfBufferedY);
}

void CNmbMicroscopeKorvane::OnSetRegionNM(const VrpnMessage_t& message)
{
    float tfValues[4] = {};
    if (!ReadFloats(message, tfValues, 4))
        return;
    ConsoleLog(2, "SetRegionNM: Set region(nm) cmd rcvd");
    if (tfValues[2] <= tfValues[0])
    {
        LogMessage("[CNmbMicroscopeKorvane::OnSetRegionNM] A region without width refused");
        spm_report_latest_region();
        return;
    }
    ConsoleLog(3, "X-min received : %f", tfValues[0]);
    ConsoleLog(3, "Y-min received : %f", tfValues[1]);
    ConsoleLog(3, "X-max received : %f", tfValues[2]);
    ConsoleLog(3, "Y-max received : %f", tfValues[3]);
    if (!m_pOwner->SetScanRegion(tfValues[0], tfValues[2], tfValues[1], tfValues[3]))
    {
        LogMessage("[CNmbMicroscopeKorvane::OnSetRegionNM] The region (%g, %g) - (%g, %g) nm refused",
                   tfValues[0], tfValues[1], tfValues[2], tfValues[3]);
        spm_report_latest_region();
        return;
    }
    std::copy(tfValues, tfValues + 4, m_fRegion);
    spm_report_region_clipped(m_fRegion);
}

void CNmbMicroscopeKorvane::OnSetRateNM(const VrpnMessage_t& message)
{
    float fRate = 0;
    if (!ReadFloats(message, &fRate, 1))
        return;
    if (fRate <= 0 || !m_pOwner->SetScanRate(fRate))
    {
        LogMessage("[CNmbMicroscopeKorvane::OnSetRateNM] The rate %g nm/s refused", fRate);
        spm_report_scan_rate();
    }
}

void CNmbMicroscopeKorvane::OnMarkModify(const VrpnMessage_t&)
{
    ConsoleLog(2, "CNmbMicroscopeKorvane::spm_echo_ModifyMode(): Client wants to go into Modify mode");
    if (Send(m_tiAfmReports[AFM_IN_MOD_MODE], "") != 0)
        ConsoleLog(2,
                   "CNmbMicroscopeKorvane::spm_echo_ModifyMode:  Couldn't pack message to send to client.");
}

void CNmbMicroscopeKorvane::OnMarkImage(const VrpnMessage_t&)
{
    ConsoleLog(2, "CNmbMicroscopeKorvane::spm_echo_ImageMode(): Client wants to go into Image mode");
    if (Send(m_tiAfmReports[AFM_IN_IMG_MODE], "") != 0)
        ConsoleLog(2, "CNmbMicroscopeKorvane::spm_echo_ImageMode:  Couldn't pack message to send to client.");
}

void CNmbMicroscopeKorvane::OnZagToCenter(const VrpnMessage_t& message)
{
    float tfValues[5] = {};
    if (!ReadFloats(message, tfValues, 5))
        return;
    if (m_bUpdatableQueue)
    {
        m_iBufferedType = SPM_ZAG_TO_CENTER;
        m_lfBufferedX = tfValues[0];
        m_lfBufferedY = tfValues[1];
        m_fBufferedAngle = tfValues[2];
        m_fBufferedWidth = tfValues[3];
        return;
    }
    m_pOwner->StopScanning();
    spm_sweep_step(tfValues[0], tfValues[1], tfValues[2], tfValues[3]);
}

void CNmbMicroscopeKorvane::OnSetScanAngle(const VrpnMessage_t& message)
{
    float fAngle = 0;
    if (ReadFloats(message, &fAngle, 1))
        LogMessage("[CNmbMicroscopeKorvane::OnSetScanAngle] %g degrees asked for; the scan angle stays",
                   fAngle * 360.0f / 6.2831855f);
}

bool CNmbMicroscopeKorvane::AreFeedbackValuesAllowed(float fP, float fI, float fSetPoint)
{
    if (m_pOwner->AreFeedbackValuesAllowed(fP, fI, fSetPoint))
        return true;
    // A gain or set point the bars would not take typed could drive the tip into the sample: the
    // feedback keeps its own, and the client hears them.
    LogMessage("[CNmbMicroscopeKorvane::AreFeedbackValuesAllowed] The gains (P %g, I %g) or the set point %g "
               "lie beyond what the bars accept: they are refused",
               fP, fI, fSetPoint);
    m_bModeReports = true;
    ReportMode();
    return false;
}

void CNmbMicroscopeKorvane::Stabilize()
{
    const ULONGLONG ulEnd =
        GetTickCount64() + static_cast<ULONGLONG>(std::max(m_pOwner->GetStabilizationTime(), 0));
    while (GetTickCount64() < ulEnd && !m_pOwner->IsStopping())
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(ulEnd - GetTickCount64(), STABILIZATION_SLICE_MS)));
}

void CNmbMicroscopeKorvane::OnEnterContactMode(const VrpnMessage_t& message)
{
    float tfValues[4] = {};
    if (!ReadFloats(message, tfValues, 4))
        return;
    ConsoleLog(2, "EnterContactMode: P: %f, I: %f, D: %f", tfValues[0], tfValues[1], tfValues[2]);
    ConsoleLog(2, "EnterContactMode: Set Point: %f", tfValues[3]);
    m_bModeReports = false;
    m_pOwner->PrepareContactMode();
    m_iMode = 2;
    // Judged once the mode is switched: the set point is read in the unit the mode gives the bar.
    if (!AreFeedbackValuesAllowed(tfValues[0], tfValues[1], tfValues[3]))
        return;
    m_pOwner->SetGains(tfValues[0], tfValues[1]);
    m_pOwner->SetSetPoint(tfValues[3]);
    m_pOwner->ApplyTopography();
    Stabilize();
    m_bModeReports = true;
    spm_report_contact_mode();
}

void CNmbMicroscopeKorvane::OnEnterOscillatingMode(const VrpnMessage_t& message)
{
    NmmFeedback_t f;
    if (!DecodeOscillatingMode(message.pBuffer, message.iLength, &f))
    {
        LogMessage("[CNmbMicroscopeKorvane::OnEnterOscillatingMode] A message that does not hold dropped");
        return;
    }
    ConsoleLog(2, "EnterOscillatingMode: P %g I %g D %g Spt %g Damp %g Freq %g IG %d P/A %d Attn %d Ph %g",
               f.fP, f.fI, f.fD, f.fSetPoint, f.fAmplitude, f.fFrequency, f.iInputGain, f.iAmplitudeOrPhase,
               f.iAttenuation, f.fPhase);
    m_bModeReports = false;
    if (!m_pOwner->PrepareOscillatingMode())
    {
        m_bModeReports = true;
        spm_report_contact_mode();
        return;
    }
    m_iMode = 1;
    if (!AreFeedbackValuesAllowed(f.fP, f.fI, f.fSetPoint))
        return;
    m_pOwner->SetGains(f.fP, f.fI);
    m_pOwner->SetSetPoint(f.fSetPoint);
    m_pOwner->ApplyTopography();
    Stabilize();
    m_bModeReports = true;
    spm_report_oscillating_mode();
}
