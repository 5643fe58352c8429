#include "devices/TemperatureController.h"

#include <cmath>

#include "foundation/CommonThread.h"
#include "foundation/IniFile.h"
#include "platform/ui/WindowHandles.h"
#include "platform/win/Time.h"

namespace
{
constexpr char SECTION_ENVIRONMENT[] = "Environment";
constexpr char KEY_UPDATE_PERIOD[] = "Update period";
} // namespace

CTemperatureController::CTemperatureController(const CString& strName) : m_strName(strName)
{
    // Whole seconds: a stored 2.7 polls every 2 s.
    CIniFile* pIni = GetIniFile();
    if (pIni && pIni->HasKey(SECTION_ENVIRONMENT, KEY_UPDATE_PERIOD))
        m_lfUpdatePeriod = std::trunc(pIni->GetNumber(SECTION_ENVIRONMENT, KEY_UPDATE_PERIOD));
}

CTemperatureController::~CTemperatureController()
{
    StopPolling();
    if (CIniFile* pIni = GetIniFile())
        pIni->SetInt(SECTION_ENVIRONMENT, KEY_UPDATE_PERIOD, static_cast<int>(m_lfUpdatePeriod.load()));
}

CString CTemperatureController::GetThreadName() const
{
    CString strName;
    strName.Format("%s (%s)", "Temperature Controller", m_strName.GetString());
    return strName;
}

double CTemperatureController::GetStoredTemperature(int iChannel) const
{
    return iChannel >= 0 && iChannel < TEMPERATURE_CHANNELS ? m_lfTemperature[iChannel].load() : -1.0;
}

bool CTemperatureController::IsTemperatureValid(int iChannel) const
{
    return iChannel >= 0 && iChannel < TEMPERATURE_CHANNELS && m_bTemperatureValid[iChannel];
}

bool CTemperatureController::GetValues(double* plfTemperature, double* plfSecondValue)
{
    GetTemperature();
    GetSecondValue();
    if (plfTemperature)
        *plfTemperature = m_lfTemperature[0];
    if (plfSecondValue)
        *plfSecondValue = m_lfSecondValue;
    return true;
}

BOOL CTemperatureController::StartPolling()
{
    if (m_pThread)
        return TRUE;
    m_pThread = new (std::nothrow) CCommonThread(GetThreadName());
    if (!m_pThread)
        return FALSE;
    m_pThread->SetFunction(&CTemperatureController::PollThreadProc, this);
    if (m_pThread->Start())
        return TRUE;
    delete m_pThread;
    m_pThread = nullptr;
    return FALSE;
}

void CTemperatureController::StopPolling()
{
    if (m_pThread)
        CCommonThread::EndAndDelete(m_pThread);
    m_pThread = nullptr;
}

UINT CTemperatureController::PollThreadProc(CCommonThread* pThread)
{
    auto* pSource = static_cast<CTemperatureController*>(pThread->m_pData);
    bool bFirst = true;
    ULONGLONG ulLast = 0;
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        const ULONGLONG ulNow = GetTickCount64();
        const double lfPeriodMs = pSource->m_lfUpdatePeriod * 1000.0;
        const bool bDue = bFirst || (lfPeriodMs > 0.0 && static_cast<double>(ulNow - ulLast) >= lfPeriodMs);
        if (bDue && pSource->IsConnected())
        {
            bFirst = false;
            ulLast = ulNow;
            if (pSource->IsEnabled())
            {
                pSource->GetValues(nullptr, nullptr);
                const HWND hPanel = pSource->GetPanelWindow();
                if (hPanel)
                    ::PostMessage(hPanel, WM_TEMPERATURE_VALUES_UPDATED, 0, 0);
                if (const HWND hWatcher = pSource->m_hWatcher; hWatcher && hWatcher != hPanel)
                    ::PostMessage(hWatcher, WM_TEMPERATURE_VALUES_UPDATED, 0, 0);
            }
        }
        Sleep(TEMPERATURE_POLL_MS);
    }
    return 0;
}
