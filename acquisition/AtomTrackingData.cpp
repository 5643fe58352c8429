#include "acquisition/AtomTrackingData.h"

#include <cmath>

#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/MutexHold.h"
#include "foundation/Rounding.h"
#include "platform/ui/GuiThread.h"

namespace
{
constexpr int SAMPLES_MUTEX = 0;
// The circumference needs at least three board samples per tracking point.
constexpr int MIN_CIRCLE_SAMPLES = 3;
constexpr int MS_PER_SECOND = 1000;
constexpr int ACTION_WAIT_MS = 5;

struct NumberSetting_t
{
    const char* pszKey;
    double CAtomTrackingData::*pMember;
};
const NumberSetting_t NUMBER_SETTINGS[] = {
    {"Radius", &CAtomTrackingData::m_lfRadius},
    {"Frequency", &CAtomTrackingData::m_lfFrequency},
    {"Step", &CAtomTrackingData::m_lfStep},
    {"Circle Cte Prop", &CAtomTrackingData::m_lfCircleCteProp},
};
// Read as numbers, kept and written as ints.
struct IntSetting_t
{
    const char* pszKey;
    int CAtomTrackingData::*pMember;
};
const IntSetting_t INT_SETTINGS[] = {
    {"Iterations", &CAtomTrackingData::m_iIterations},
    {"Points", &CAtomTrackingData::m_iPoints},
};
struct BoolSetting_t
{
    const char* pszKey;
    bool CAtomTrackingData::*pMember;
};
const BoolSetting_t BOOL_SETTINGS[] = {
    {"Algorithm", &CAtomTrackingData::m_bAlgorithm},
    {"Algorithm Circle Sign", &CAtomTrackingData::m_bAlgorithmCircleSign},
};

void RefreshOnButton()
{
    NotifyPanel(PANEL_NOTICE_ATOM_TRACKING_BUTTON);
}
} // namespace

CAtomTrackingData::CAtomTrackingData() : CObjectWithMutex("Zolt Atom Tracking", 1)
{
    SetLockedByCurves(false, false);
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const NumberSetting_t& setting : NUMBER_SETTINGS)
        this->*setting.pMember = pIni->GetNumber(ATOM_TRACKING_SECTION, setting.pszKey);
    for (const IntSetting_t& setting : INT_SETTINGS)
        this->*setting.pMember = SaturateToInt(pIni->GetNumber(ATOM_TRACKING_SECTION, setting.pszKey));
    for (const BoolSetting_t& setting : BOOL_SETTINGS)
        this->*setting.pMember = pIni->GetBool(ATOM_TRACKING_SECTION, setting.pszKey);
}

CAtomTrackingData::~CAtomTrackingData()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    for (const NumberSetting_t& setting : NUMBER_SETTINGS)
        pIni->SetNumber(ATOM_TRACKING_SECTION, setting.pszKey, this->*setting.pMember);
    for (const IntSetting_t& setting : INT_SETTINGS)
        pIni->SetInt(ATOM_TRACKING_SECTION, setting.pszKey, this->*setting.pMember);
    for (const BoolSetting_t& setting : BOOL_SETTINGS)
        pIni->SetBool(ATOM_TRACKING_SECTION, setting.pszKey, this->*setting.pMember);
}

void CAtomTrackingData::SetLockedByCurves(bool bActive, bool bRefreshPanel)
{
    m_bCurveAcquisitionActive = bActive;
    if (!bRefreshPanel)
        return;
    // The curve worker calls from its own thread, and a worker never touches a window.
    if (IsGuiThread())
        RefreshOnButton();
    else
        PostToGuiThread(RefreshOnButton);
}

void CAtomTrackingData::SendParameters()
{
    // Not "<= 0": a frequency that is not a number is refused as well.
    if (!(m_lfFrequency > 0.0))
    {
        LogMessage("[CAtomTrackingData::SendParameters] Frequency %g Hz is not above 0: no parameter "
                   "written",
                   m_lfFrequency);
        return;
    }
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    const CMicro* pMicro = GetMicro();
    const double lfUnitsPerNanometer = pMicro ? pMicro->XNanometersToDAC(1.0) : 0.0;
    const CDsp* pDsp = GetDsp();
    const double lfSamplingFrequency = pDsp ? pDsp->GetSamplingFrequency() : 0.0;
    int iSamples = RoundToNearestInt(m_bAlgorithm ? lfSamplingFrequency / m_lfFrequency
                                                  : lfSamplingFrequency / (2.0 * m_lfFrequency));
    if (m_bAlgorithm && iSamples < MIN_CIRCLE_SAMPLES)
        iSamples = MIN_CIRCLE_SAMPLES;
    pDPRam->SetDPRamArrayValue(static_cast<float>(lfUnitsPerNanometer * m_lfRadius),
                               ATOM_TRACKING_PARAMETER_RADIUS);
    pDPRam->SetDPRamArrayValue(static_cast<float>(lfUnitsPerNanometer * m_lfStep),
                               ATOM_TRACKING_PARAMETER_STEP);
    pDPRam->SetDPRamArrayValue(
        static_cast<float>(m_bAlgorithmCircleSign ? m_lfCircleCteProp : -m_lfCircleCteProp),
        ATOM_TRACKING_PARAMETER_CIRCLE_CONSTANT);
    pDPRam->SetDPRamParameter(iSamples, ATOM_TRACKING_PARAMETER_SAMPLES, TRUE);
    pDPRam->SetDPRamParameter(m_iPoints, ATOM_TRACKING_PARAMETER_POINTS, TRUE);
    pDPRam->SetDPRamParameter(m_iIterations, ATOM_TRACKING_PARAMETER_ITERATIONS, TRUE);
    pDPRam->SetDPRamParameter(m_bAlgorithm ? 1 : 0, ATOM_TRACKING_PARAMETER_ALGORITHM, TRUE);
}

void CAtomTrackingData::Start()
{
    CDPRam* pDPRam = GetDPRam();
    if (!pDPRam)
        return;
    pDPRam->SetActionAndWait(DO_NOTHING, ACTION_WAIT_MS);
    SendParameters();
    pDPRam->SetActionAndWait(DO_ATOM_TRACKING, ACTION_WAIT_MS);
}

void CAtomTrackingData::AddPoint(int iX, int iY, int iTimeMs, int iDriftX, int iDriftY)
{
    // Before the lock: the conversions read other objects.
    const CMicro* pMicro = GetMicro();
    const double lfXNanometersPerUnit = pMicro ? pMicro->XDACToNanometers(1.0) : 0.0;
    const double lfYNanometersPerUnit = pMicro ? pMicro->YDACToNanometers(1.0) : 0.0;
    CMutexHold hold(*this, SAMPLES_MUTEX, "CAtomTrackingData::AddPoint");
    if (!hold.IsHeld())
        return;
    m_arrX.Add(iX * lfXNanometersPerUnit);
    m_arrY.Add(iY * lfYNanometersPerUnit);
    m_arrDriftX.Add(iDriftX * lfXNanometersPerUnit);
    m_arrDriftY.Add(iDriftY * lfYNanometersPerUnit);
    // Whole seconds, truncated as the board's clock is read.
    m_arrTime.Add(static_cast<double>(iTimeMs / MS_PER_SECOND));
    ++m_iNumSamples;
}

void CAtomTrackingData::EstimateDriftRate()
{
    CMutexHold hold(*this, SAMPLES_MUTEX, "CAtomTrackingData::EstimateDriftRate");
    if (!hold.IsHeld())
        return;
    const int iCount = m_iNumSamples;
    if (iCount < 2)
        return;
    const int iFirst = iCount / 3;
    const int iLast = iCount - 1;
    const double lfElapsed = m_arrTime[iLast] - m_arrTime[iFirst];
    if (!(std::fabs(lfElapsed) > 0.0))
        return;
    double lfSlopeX = 0.0;
    double lfInterceptX = 0.0;
    double lfSlopeY = 0.0;
    double lfInterceptY = 0.0;
    if (FitLineRange(m_arrTime, m_arrDriftX, iFirst, iCount, &lfSlopeX, &lfInterceptX) != 0 ||
        FitLineRange(m_arrTime, m_arrDriftY, iFirst, iCount, &lfSlopeY, &lfInterceptY) != 0)
        return;
    // The change of the fitted line between the two times over the time elapsed.
    const double lfVx =
        ((lfSlopeX * m_arrTime[iLast] + lfInterceptX) - (lfInterceptX + lfSlopeX * m_arrTime[iFirst])) /
        lfElapsed;
    const double lfVy =
        ((lfSlopeY * m_arrTime[iLast] + lfInterceptY) - (lfInterceptY + lfSlopeY * m_arrTime[iFirst])) /
        lfElapsed;
    m_lfDriftVelocityX = lfVx;
    m_lfDriftVelocityY = lfVy;
    NotifyPanel(PANEL_NOTICE_DRIFT_VELOCITY);
}

void CAtomTrackingData::ApplyDrift(bool bUseTrackedOffsets)
{
    double lfDx = 0.0;
    double lfDy = 0.0;
    {
        CMutexHold hold(*this, SAMPLES_MUTEX, "CAtomTrackingData::ApplyDrift");
        if (!hold.IsHeld() || m_arrDriftX.GetSize() < 2 || m_arrDriftY.GetSize() < 2)
            return;
        lfDx = m_arrDriftX[m_arrDriftX.GetUpperBound()] - m_arrDriftX[0];
        lfDy = m_arrDriftY[m_arrDriftY.GetUpperBound()] - m_arrDriftY[0];
    }
    // The board and the drift correction are called without mutex 0, which the board's data
    // thread takes inside the board's own lock.
    const double lfX = lfDx + m_lfStartOffsetX;
    const double lfY = lfDy + m_lfStartOffsetY;
    const CMicro* pMicro = GetMicro();
    if (CDsp* pDsp = GetDsp())
        pDsp->SetOffsetDAC(SaturateToInt(pMicro ? pMicro->XNanometersToDAC(lfX) : 0.0),
                           SaturateToInt(pMicro ? pMicro->YNanometersToDAC(lfY) : 0.0));
    if (CDriftCorrectionSettings* pSettings = GetDriftCorrectionSettings())
        pSettings->MoveScanOffsets(bUseTrackedOffsets, lfX, lfY);
}

void CAtomTrackingData::Reset(bool bApply, bool bUseTrackedOffsets)
{
    if (bApply)
    {
        ApplyDrift(bUseTrackedOffsets);
        m_lfStartOffsetX = GetXOffset();
        m_lfStartOffsetY = GetYOffset();
    }
    CMutexHold hold(*this, SAMPLES_MUTEX, "CAtomTrackingData::Reset");
    if (!hold.IsHeld())
        return;
    m_iNumSamples = 0;
    m_arrX.RemoveAll();
    m_arrY.RemoveAll();
    m_arrTime.RemoveAll();
    m_arrDriftX.RemoveAll();
    m_arrDriftY.RemoveAll();
}

void CAtomTrackingData::SetActive(bool bOn)
{
    m_bTrackingOn = bOn;
    if (bOn)
    {
        Reset(false, true);
        m_lfStartOffsetX = GetXOffset();
        m_lfStartOffsetY = GetYOffset();
    }
    else
        ApplyDrift(true);
}
