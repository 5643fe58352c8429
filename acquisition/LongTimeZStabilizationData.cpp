#include "acquisition/LongTimeZStabilizationData.h"

#include <algorithm>
#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ThreadDSP.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "platform/win/Time.h"

namespace
{
constexpr char KEY_PERCENTAGE[] = "Percentage";
constexpr char KEY_TIME[] = "Time";
constexpr double Z_RANGE = 32767.0;
constexpr DWORD MS_PER_SECOND = 1000;

int Truncated(double lfValue)
{
    return std::isfinite(lfValue) ? static_cast<int>(std::trunc(std::clamp(lfValue, -1e9, 1e9))) : 0;
}
} // namespace

CLongTimeZStabilizationData::CLongTimeZStabilizationData()
{
    if (CIniFile* pIni = GetIniFile())
    {
        SetPercentage(Truncated(pIni->GetNumber(SECTION, KEY_PERCENTAGE)));
        m_iTime = Truncated(pIni->GetNumber(SECTION, KEY_TIME));
    }
}

CLongTimeZStabilizationData::~CLongTimeZStabilizationData()
{
    WriteSettings();
}

void CLongTimeZStabilizationData::WriteSettings() const
{
    CIniFile* pIni = GetIniFile();
    if (!pIni)
        return;
    pIni->SetNumber(SECTION, KEY_PERCENTAGE, m_iPercentage);
    pIni->SetNumber(SECTION, KEY_TIME, m_iTime);
}

void CLongTimeZStabilizationData::SetPercentage(int iPercentage)
{
    m_iPercentage = std::clamp(iPercentage, 0, 100);
}

bool CLongTimeZStabilizationData::SwitchThreadAction(int iAction)
{
    CMicro* pMicro = GetMicro();
    return pMicro && pMicro->SetThreadActionAndWait(THREAD_DO_NOTHING) &&
           pMicro->SetThreadActionAndWait(iAction);
}

bool CLongTimeZStabilizationData::SetActive(bool bOn)
{
    CMicro* pMicro = GetMicro();
    const CThreadDSP* pThread = GetThreadDSP();
    if (!bOn)
    {
        m_bActive = false;
        if (!SwitchThreadAction(m_iSavedAction))
            LogMessage(
                "[CLongTimeZStabilizationData::SetActive] The DSP thread did not take its action back");
        return true;
    }
    if (m_bActive)
        return true;
    m_iSavedAction = pThread ? pThread->GetAction() : THREAD_DO_NOTHING;
    m_bThreadWasRunning = pMicro && pMicro->StopThread(TRUE, TRUE, TRUE);
    m_bActive = true;
    if (SwitchThreadAction(THREAD_DO_GET_Z))
        return true;
    // A thread that does not watch leaves the scan as it was.
    LogMessage("[CLongTimeZStabilizationData::SetActive] The DSP thread did not start watching Z: the "
               "stabilisation stays off");
    m_bActive = false;
    SwitchThreadAction(m_iSavedAction);
    return false;
}

bool CLongTimeZStabilizationData::CheckZ(int iZ, const std::function<void()>& fnEachSlice)
{
    if (!m_bActive)
        return false;
    const double lfThreshold = m_iPercentage / 100.0 * Z_RANGE;
    if (iZ <= lfThreshold && iZ >= -lfThreshold)
        return false;
    // The step is the panel's, on its own thread.
    PostToDspWindow(DSP_WINDOW_APPROACH_MOTOR_DIALOG, WM_LONG_TIME_Z_STEP, iZ < -lfThreshold ? 1 : 0, 0);
    Wait(fnEachSlice);
    return true;
}

void CLongTimeZStabilizationData::Wait(const std::function<void()>& fnEachSlice) const
{
    const ULONGLONG ulEnd =
        GetTickCount64() + static_cast<ULONGLONG>(std::max(m_iTime.load(), 0)) * MS_PER_SECOND;
    while (m_bActive && GetTickCount64() < ulEnd)
    {
        Sleep(static_cast<DWORD>(std::min<ULONGLONG>(WAIT_SLICE_MS, ulEnd - GetTickCount64())));
        if (fnEachSlice)
            fnEachSlice();
    }
}
