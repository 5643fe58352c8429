#include "acquisition/GainsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "acquisition/AcquisitionFace.h"
#include "acquisition/DADoc.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "devices/Electronics.h"
#include "dsp/Dsp.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/RealPoint.h"

namespace
{
// More gain than needed only makes the steps coarser: it comes down below this share of it.
constexpr double LOWER_USE = 0.7;
constexpr double HEADROOM = 1.2;

bool IsXYClosedLoopOn()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc && pDoc->m_pFeedbackXY && pDoc->m_pFeedbackXY->IsOn();
}

double MaxXGain()
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit ? pUnit->GetMaxXGainValue() : 15.0;
}
} // namespace

CGainsManager::CGainsManager()
{
    if (CIniFile* pIni = GetIniFile())
        m_bAutomatic = pIni->GetBool(SECTION, KEY_AUTOMATIC);
}

CGainsManager::~CGainsManager()
{
    if (CIniFile* pIni = GetIniFile())
        pIni->SetBool(SECTION, KEY_AUTOMATIC, m_bAutomatic);
}

void CGainsManager::SetAutomatic(bool bOn)
{
    // The tip-position view that would show the gain layer does not exist yet.
    m_bAutomatic = bOn;
    if (bOn)
        UpdateXYGains();
}

void CGainsManager::UpdateXYGains()
{
    const CMicro* pMicro = GetMicro();
    const CTopo* pTopo = GetTopo();
    const CScanOptions* pOptions = GetScanOptions();
    if (!pMicro || !pTopo || !pOptions)
        return;
    SetScanWindow(std::fabs(pMicro->GetFastScanSize().GetValue("nm")), pTopo->m_lfAngle,
                  pOptions->m_lfRoundPercent);
}

void CGainsManager::SetScanWindow(double lfSize, double lfAngle, double lfRoundPercent)
{
    // A coarse motion on the X and Y outputs needs the gain it started with.
    const CAcquisitionFace* pFace = GetAcquisitionFace();
    if (!m_bAutomatic || !pFace || pFace->IsCoarseMotionOnXY())
        return;
    m_lfScanSize = lfSize;
    m_lfScanAngle = lfAngle;
    m_lfRoundPercent = lfRoundPercent;
    CMicro* pMicro = GetMicro();
    if (!pMicro || !IsXYGainChangeNeeded())
        return;
    const BOOL bStopped = pMicro->StopThread(TRUE, TRUE, TRUE);
    pMicro->ChangeXYGain(ChooseXYGain(), 0);
    if (bStopped)
        pMicro->RestartThread();
}

double CGainsManager::GetCurrentXYGain() const
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit ? pUnit->GetXGainValue() : 0.0;
}

double CGainsManager::ComputeRequiredXYGain() const
{
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    if (!pPiezo)
        return -1.0;
    const double lfXCalibration = pPiezo->GetXCalibration(m_lfScanSize);
    const double lfYCalibration = pPiezo->GetYCalibration(m_lfScanSize);
    const double lfHalf = m_lfScanSize * 0.5;
    const double lfHalfWidth = lfHalf * (m_lfRoundPercent / 200.0 + 1.0);
    double lfMinX = std::numeric_limits<double>::max();
    double lfMaxX = -std::numeric_limits<double>::max();
    double lfMinY = lfMinX;
    double lfMaxY = lfMaxX;
    for (const auto& [lfX, lfY] : {std::pair{lfHalfWidth, lfHalf}, std::pair{-lfHalfWidth, lfHalf},
                                   std::pair{lfHalfWidth, -lfHalf}, std::pair{-lfHalfWidth, -lfHalf}})
    {
        CRealPoint corner(lfX, lfY);
        corner.Rotate(pPiezo->GetAngle() + m_lfScanAngle);
        const double lfVoltsX = corner.x / lfXCalibration;
        const double lfVoltsY = corner.y / lfYCalibration;
        lfMinX = std::min(lfMinX, lfVoltsX);
        lfMaxX = std::max(lfMaxX, lfVoltsX);
        lfMinY = std::min(lfMinY, lfVoltsY);
        lfMaxY = std::max(lfMaxY, lfVoltsY);
    }
    const double lfSpan = std::max(std::fabs(lfMaxX - lfMinX), std::fabs(lfMaxY - lfMinY));
    if (!std::isfinite(lfSpan))
    {
        LogMessage("[CGainsManager::ComputeRequiredXYGain] No gain for calibrations %g and %g nm/V",
                   lfXCalibration, lfYCalibration);
        return -1.0;
    }
    return CElectronics::RoundGainValue(lfSpan / CDsp::GetDACRangeVolts(), true);
}

bool CGainsManager::IsXYGainChangeNeeded() const
{
    const double lfNeed = ComputeRequiredXYGain();
    if (lfNeed < 0.0)
        return false;
    const double lfCurrent = GetCurrentXYGain();
    if (IsXYClosedLoopOn() && lfCurrent != MaxXGain())
        return true;
    return lfNeed > lfCurrent || lfNeed < lfCurrent * LOWER_USE;
}

double CGainsManager::ChooseXYGain() const
{
    if (IsXYClosedLoopOn())
        return MaxXGain();
    // The headroom must not ask for more than the unit's amplifiers give.
    return std::min(std::max(ComputeRequiredXYGain() * HEADROOM, MINIMUM_GAIN), MaxXGain());
}
