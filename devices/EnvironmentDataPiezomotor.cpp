#include "devices/EnvironmentDataPiezomotor.h"

#include <cmath>

#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"

namespace
{
constexpr double DROPOUT = 0.01;
constexpr double TEMPERATURE_JUMP = 2.0;
constexpr double HUMIDITY_JUMP = 5.0;

bool IsPlausible(double lfValue, double lfPrevious, double lfJump)
{
    return std::fabs(lfValue) > DROPOUT || std::fabs(lfValue - lfPrevious) <= lfJump;
}
} // namespace

CEnvironmentDataPiezomotor::CEnvironmentDataPiezomotor() : CEnvironmentData("Environment Data Piezomotor") {}

CEnvironmentDataPiezomotor::~CEnvironmentDataPiezomotor()
{
    StopPolling();
}

bool CEnvironmentDataPiezomotor::GetValues(double* plfTemperature, double* plfHumidity)
{
    CString strReply;
    if (CElectronics* pUnit = GetElectronics(); pUnit && !pUnit->QueryMotor("TH?", strReply))
        strReply.Empty();
    if (!ApplyReply(strReply))
        return false;
    if (plfTemperature)
        *plfTemperature = m_lfTemperature[0];
    if (plfHumidity)
        *plfHumidity = m_lfHumidity;
    return true;
}

bool CEnvironmentDataPiezomotor::ApplyReply(CString strReply)
{
    const int iT = strReply.Find('T');
    const int iH = strReply.Find('H');
    if (iT < 0 || iH < 0 || iH < iT)
        return false;
    strReply.Replace(",", ".");
    const double lfT = ParseReading(strReply.Mid(iT + 1, iH - iT - 1));
    const double lfH = ParseReading(strReply.Mid(iH + 1));
    const bool bTemperature = IsPlausible(lfT, m_lfTemperature[0], TEMPERATURE_JUMP);
    const bool bHumidity = IsPlausible(lfH, m_lfHumidity, HUMIDITY_JUMP);
    if (bTemperature || m_bLastReadingSuspect)
        m_lfTemperature[0] = lfT;
    if (bHumidity || m_bLastReadingSuspect)
        StoreHumidity(lfH);
    m_bLastReadingSuspect = !(bTemperature && bHumidity);
    return true;
}
