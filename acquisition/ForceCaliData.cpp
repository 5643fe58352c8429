#include "acquisition/ForceCaliData.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "acquisition/ActiveLever.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/FZSettings.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/Topo.h"
#include "data/CurveFZ.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Units.h"
#include "platform/ui/MessageBox.h"

namespace
{
constexpr double DAC_UNITS_PER_VOLT = 3276.8;
constexpr int DAC_LIMIT = 32767;
constexpr char DEFLECTION_CHANNEL[] = "Channel 1";
constexpr char STIFFNESS_CHANNEL[] = "Stiffness";
constexpr char UNIT_DSP_VOLTS[] = "DSP V";

// One answer for the whole run.
bool s_bDoNotAskAgain = false;

// The factor that takes the calibrated unit's values into the unit's own, when it converts.
bool ConvertsTo(const CString& strUnit, const char* pszCalibrated, double* plfFactor)
{
    *plfFactor = ConvertUnitFactor(pszCalibrated, strUnit);
    return *plfFactor != -1.0;
}

double FirstLeverForceConstant()
{
    const CActiveLever* pLever = GetActiveLever(0);
    return pLever ? pLever->GetForceConstant() : 0.0;
}

// Each unit of the channel that converts into one of the names takes the calibrated factor of
// that name (times the conversion) and the offset of the level, or goes when switching off; a
// name no unit converted into is appended when switching on.
struct CalibratedUnit_t
{
    const char* pszName;
    double lfFactor;
    double lfOffsetLevel;
    bool bRename;
};

void CalibrateUnits(CChannel& channel, const CalibratedUnit_t* pUnits, int iUnits, bool bOn)
{
    std::vector<bool> arrFound(static_cast<std::size_t>(iUnits), false);
    for (int i = 0; i < channel.GetUnitCount();)
    {
        bool bRemoved = false;
        for (int u = 0; u < iUnits && !bRemoved; ++u)
        {
            double lfConversion = 0.0;
            if (!ConvertsTo(channel.GetUnitName(i), pUnits[u].pszName, &lfConversion))
                continue;
            arrFound[static_cast<std::size_t>(u)] = true;
            if (!bOn)
            {
                channel.RemoveUnit(i);
                bRemoved = true;
                continue;
            }
            const double lfFactor =
                pUnits[u].bRename ? pUnits[u].lfFactor : lfConversion * pUnits[u].lfFactor;
            channel.SetFactor(lfFactor, i);
            channel.SetOffset(pUnits[u].lfOffsetLevel * lfFactor, i);
            if (pUnits[u].bRename)
                channel.SetUnitName(pUnits[u].pszName, i);
            break;
        }
        if (!bRemoved)
            ++i;
    }
    if (!bOn)
        return;
    for (int u = 0; u < iUnits; ++u)
        if (!arrFound[static_cast<std::size_t>(u)])
            channel.SetUnit(pUnits[u].pszName, pUnits[u].lfFactor,
                            pUnits[u].lfOffsetLevel * pUnits[u].lfFactor, -1);
}
} // namespace

CForceCaliData::CForceCaliData()
{
    m_pFZSettings.reset(CreateCurveAcqSettings(CURVE_KIND_NAME_FZ));
    if (auto* pFZ = dynamic_cast<CFZSettings*>(m_pFZSettings.get()))
        pFZ->ReadForceCalibrationSettings();
}

CForceCaliData::~CForceCaliData() = default;

int CForceCaliData::GetZeroForceLevelDAC() const
{
    return static_cast<int>(m_lfZeroForceLevel.load() * DAC_UNITS_PER_VOLT);
}

CCurveFZ* CForceCaliData::GetCalibrationCurve()
{
    if (m_pCalibrationCurve)
        m_pCalibrationCurve->UpdateLimits(false);
    return m_pCalibrationCurve.get();
}

void CForceCaliData::SetCalibrationCurve(CCurveFZ* pCurve)
{
    if (pCurve)
        pCurve->UpdateLimits(false);
    // The caller deleted the previous curve.
    (void)m_pCalibrationCurve.release();
    m_pCalibrationCurve.reset(pCurve);
}

void CForceCaliData::UpdateChannelUnits(bool bOn)
{
    CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pManager)
        return;
    const double k = FirstLeverForceConstant();
    const double lfLevel = m_lfZeroForceLevel;
    const CJumpingSettings* pJumping = GetJumpingSettings();
    const double lfNormalization = pJumping ? pJumping->m_lfStiffnessNormalization.load() : 0.0;
    const double lfStiffness = k * m_lfConversionFactor * DAC_UNITS_PER_VOLT / (lfNormalization * 1000000.0);
    const CalibratedUnit_t DEFLECTION_UNITS[] = {
        {"nm", m_lfConversionFactor, lfLevel, false},
        {"nN", k * m_lfConversionFactor, lfLevel, false},
    };
    const CalibratedUnit_t STIFFNESS_UNITS[] = {{"nN/nm", lfStiffness, 0.0, true}};
    // Without a normalization factor the stiffness has no calibrated unit to take.
    const bool bStiffness = std::isfinite(lfStiffness);
    if (!bStiffness)
        LogMessage("[CForceCaliData::UpdateChannelUnits] Stiffness normalization %g gives no stiffness unit",
                   lfNormalization);
    for (int i = 0; i < pManager->GetChannelCount(); ++i)
    {
        CChannel* pChannel = pManager->GetChannel(i);
        if (!pChannel)
            continue;
        const CString strPrimary = pChannel->GetPrimaryChannelName();
        if (strPrimary == DEFLECTION_CHANNEL)
            CalibrateUnits(*pChannel, DEFLECTION_UNITS, 2, bOn);
        else if (strPrimary == STIFFNESS_CHANNEL && bStiffness)
            CalibrateUnits(*pChannel, STIFFNESS_UNITS, 1, bOn);
    }
}

void CForceCaliData::SetCalibrationOn(bool bOn, bool bAsk)
{
    if (bOn == m_bCalibrationOn)
        return;
    if (bAsk && !s_bDoNotAskAgain)
        ShowMessageBoxEx(bOn ? SUBTRACT_TEXT : ADD_TEXT, MB_ICONINFORMATION, "", &s_bDoNotAskAgain, 0);
    CTopo* pTopo = GetTopo();
    CRetraceSettings* pRetrace = GetRetraceSettings();
    const double lfShift = bOn ? -m_lfZeroForceLevel.load() : m_lfZeroForceLevel.load();
    const double lfUpper = UnitToDSPVolts(DAC_LIMIT, "DAC");
    const double lfLower = UnitToDSPVolts(-DAC_LIMIT, "DAC");
    auto limit = [lfLower, lfUpper](double v)
    { return std::min(std::max(v, std::min(lfLower, lfUpper)), std::max(lfLower, lfUpper)); };
    const double lfTopo = pTopo ? limit(pTopo->GetSetPoint(UNIT_DSP_VOLTS) + lfShift) : 0.0;
    const double lfRetrace = pRetrace ? limit(pRetrace->GetSetPoint(UNIT_DSP_VOLTS) + lfShift) : 0.0;
    if (!bOn)
        NotifyPanel(PANEL_NOTICE_FORCE_CLAMP_VOLTS);
    UpdateChannelUnits(bOn);
    // DSP volts are shifted by a DSP voltage: written back as such, whatever the input gain.
    if (pTopo)
        pTopo->SetSetPoint(lfTopo, UNIT_DSP_VOLTS);
    if (pRetrace)
        pRetrace->SetSetPoint(lfRetrace, UNIT_DSP_VOLTS);
    m_bCalibrationOn = bOn;
    NotifyPanel(PANEL_NOTICE_RETRACE_SET_POINT);
    NotifyPanel(PANEL_NOTICE_SET_POINT_UNITS);
    if (CForceClampSettings* pClamp = GetForceClampSettings())
        pClamp->ShiftSetPoints(lfShift);
    NotifyPanel(PANEL_NOTICE_FORCE_CLAMP_SET_POINTS);
}

void CForceCaliData::ApplyCalibration(double lfConversionFactor, double lfZeroForceLevel, bool bAsk)
{
    // Off with the old level and on with the new: the set points end shifted by the new level. A
    // calibration already in use stays in use for the user, who is not asked again.
    const bool bWasOn = IsCalibrationOn();
    SetCalibrationOn(false, false);
    m_lfConversionFactor = lfConversionFactor;
    m_lfZeroForceLevel = lfZeroForceLevel;
    SetCalibrationOn(true, bAsk && !bWasOn);
}
