#include "acquisition/PlaneScan.h"

#include <cmath>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Logger.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/MessageBox.h"

namespace
{
// The Z DAC units of a height on the main scanner, unclamped; 0 without a microscope object.
double ZDAC(double lfNanometers)
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->ZNanometersToDACMainScanner(lfNanometers, true, false) : 0.0;
}

// The X DAC units of 1 nm; 0 without a microscope object.
double XDACPerNanometer()
{
    const CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->XNanometersToDAC(1.0) : 0.0;
}

double DACSlope(double lfZ, double lfX, const char* pszAxis)
{
    if (lfX == 0.0 || !std::isfinite(lfZ / lfX))
    {
        LogMessage("[CPlaneScan] The %s slope has no DAC form without an X conversion: 0", pszAxis);
        return 0.0;
    }
    return lfZ / lfX;
}

// The plane's own actions: with a real board the echo is awaited (5 ms polls within the board's
// bound); FALSE when it did not come.
BOOL BoardAction(int iCode)
{
    CDPRam* pDPRam = GetDPRam();
    return pDPRam && pDPRam->SetActionAndWait(iCode, 5);
}

} // namespace

void CPlaneScan::SetSlopeX(double lfSlope)
{
    m_lfSlopeX = lfSlope;
    m_lfSlopeXDAC = DACSlope(ZDAC(lfSlope), XDACPerNanometer(), "X");
}

void CPlaneScan::SetSlopeY(double lfSlope)
{
    m_lfSlopeY = lfSlope;
    const CTopo* pTopo = GetTopo();
    const double lfRatio = pTopo ? pTopo->m_lfXYCalibrationRatio.load() : 1.0;
    m_lfSlopeYDAC = -DACSlope(ZDAC(lfSlope) * lfRatio, XDACPerNanometer(), "Y");
}

void CPlaneScan::SetStartupHeight(double lfHeight)
{
    m_lfStartupHeight = lfHeight;
    m_lfStartupHeightDAC = ZDAC(lfHeight);
}

void CPlaneScan::RefreshDACForms()
{
    SetStartupHeight(m_lfStartupHeight);
    SetSlopeX(m_lfSlopeX);
    SetSlopeY(m_lfSlopeY);
}

void CPlaneScan::WriteToBoard(CDPRam& dpram) const
{
    dpram.SetDPRamParameter(GetPlaneZ(0, 0), 87, TRUE);
    dpram.SetDPRamArrayValue(static_cast<float>(m_lfSlopeXDAC.load()), 12);
    dpram.SetDPRamArrayValue(static_cast<float>(m_lfSlopeYDAC.load()), 13);
}

int CPlaneScan::GetTopographyOffset()
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const auto* pChannel =
        pInputs ? dynamic_cast<const CChannelInput*>(pInputs->FindChannel("Topography")) : nullptr;
    const CDADoc* pDoc = GetDADoc();
    const CImageSTMAcquired* pImage =
        pDoc && pChannel ? pDoc->GetAcquiredImage(true, pChannel->GetMainDataIndex()) : nullptr;
    const long long llCount = pImage ? static_cast<long long>(pImage->GetRows()) * pImage->GetColumns() : 0;
    if (llCount <= 0)
        return 0;
    long long llSum = 0;
    for (int r = 0; r < pImage->GetRows(); ++r)
        for (int c = 0; c < pImage->GetColumns(); ++c)
            llSum += pImage->m_mxData[r][c];
    return static_cast<int>(-(llSum / llCount));
}

void CPlaneScan::SetActive(bool bActive)
{
    if (bActive == m_bActive)
        return;
    CMicro* pMicro = GetMicro();
    CFeedback* pFeedback = GetFeedback();
    const BOOL bStopped = pMicro && pMicro->StopThread(FALSE, TRUE, TRUE);
    if (bActive)
    {
        m_bFeedbackWasOn = pFeedback && pFeedback->IsOn() ? 1 : 0;
        if (pMicro)
            pMicro->DoDSPAction(DO_CONTROL_OPENED_LOOP);
        if (pFeedback)
            pFeedback->SetFeedback(0, true);
        m_iZOffsetDAC = GetTopographyOffset();
        if (CDPRam* pDPRam = GetDPRam())
            WriteToBoard(*pDPRam);
        if (!BoardAction(DO_ACTIVATE_PLANE_SCAN))
            LogMessage("[CPlaneScan::SetActive] The board did not take the plane");
    }
    else
    {
        const bool bWasOn = m_bFeedbackWasOn != 0;
        if (pFeedback)
            pFeedback->SetFeedback(bWasOn ? 1 : 0, true);
        if (bWasOn)
        {
            if (pMicro)
                pMicro->DoDSPAction(DO_CONTROL_FEEDBACK);
        }
        else
        {
            // The paused tip keeps its height: Z moves from the plane at its point to where the
            // open loop leaves it.
            CDPRam* pDPRam = GetDPRam();
            if (pMicro && pMicro->m_bAcquisitionStopped && pDPRam)
            {
                const POINT point = pMicro->GetCurrentPoint();
                const PlaneDAC_t plane = GetPlaneDAC();
                const double lfMove = plane.ZAt(0, 0) - plane.ZAt(point.x, point.y) - m_lfStartupHeightDAC;
                pDPRam->SetDPRamParameter(static_cast<int>(lfMove), 1, TRUE);
                pDPRam->SetDPRamParameter(10000, 2, TRUE);
                pDPRam->SetDPRamWord2(0);
                if (!BoardAction(DO_ZMOVE))
                    LogMessage("[CPlaneScan::SetActive] The Z move was not echoed; the loop opens anyway");
            }
            if (pMicro)
                pMicro->DoDSPAction(DO_CONTROL_OPENED_LOOP);
        }
    }
    m_bActive = bActive;
    BroadcastToAcquisitionPanels(WM_THREAD_UPDATE, 0, 0, false);
    if (bStopped && pMicro)
        pMicro->RestartThread();
    if (const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
        pSettings && pSettings->m_bBeepWhenUpdateControlData)
        PlayBeep(MB_OK);
}

void CPlaneScan::SetLastCalculatedPlane(int iZx, int iZy)
{
    const CTopo* pTopo = GetTopo();
    const CMicro* pMicro = GetMicro();
    const double lfSize = pTopo ? pTopo->GetSize() : 0.0;
    if (lfSize == 0.0 || !pMicro)
    {
        m_lfLastSlopeX = 0.0;
        m_lfLastSlopeY = 0.0;
    }
    else
    {
        const int iPolarity = pTopo->m_iZPolarity.load();
        m_lfLastSlopeX = iPolarity * pMicro->ZDACToNanometers(iZx, -1, false) / lfSize;
        m_lfLastSlopeY = iPolarity * pMicro->ZDACToNanometers(iZy, -1, false) / lfSize;
    }
    PostToDspWindow(DSP_WINDOW_ACQUISITION_FRAME, WM_RELAY_TO_PANELS, WM_LAST_PLANE_CHANGED, 0);
}
