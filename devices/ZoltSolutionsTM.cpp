#include "devices/ZoltSolutionsTM.h"

#include <atomic>
#include <cstdlib>

#include "devices/SlotsManager.h"
#include "foundation/NumberTexts.h"

namespace
{
std::atomic<CZoltSolutionsTM*> g_pMonitor{nullptr};

// The number between the first of the delimiters after the position and the next of the stops;
// false when either is missing. The position moves past the stop.
bool TakeField(const CString& strText, int& iPos, char cAfter, const char* pszStops, CString& strField)
{
    const int iStart = strText.Find(cAfter, iPos);
    if (iStart < 0)
        return false;
    int iEnd = -1;
    for (const char* p = pszStops; *p; ++p)
    {
        const int iFound = strText.Find(*p, iStart + 1);
        if (iFound >= 0 && (iEnd < 0 || iFound < iEnd))
            iEnd = iFound;
    }
    if (iEnd < 0)
        return false;
    strField = strText.Mid(iStart + 1, iEnd - iStart - 1);
    iPos = iEnd + 1;
    return true;
}
} // namespace

CZoltSolutionsTM* GetZoltSolutionsTM()
{
    return g_pMonitor.load();
}

void SetZoltSolutionsTM(CZoltSolutionsTM* pMonitor)
{
    g_pMonitor.store(pMonitor);
}

PanelWindowSlot_t& CZoltSolutionsTM::PanelWindow()
{
    static PanelWindowSlot_t s_slot;
    return s_slot;
}

CZoltSolutionsTM::CZoltSolutionsTM() : CTemperatureController("Zolt Temperature Monitor")
{
    MarkNotReported(0, TEMPERATURE_CHANNELS);
    m_bConnected = Connect();
    if (m_bConnected)
        GetTemperature();
}

CZoltSolutionsTM::~CZoltSolutionsTM()
{
    StopPolling();
}

bool CZoltSolutionsTM::Connect()
{
    CSlotsManager* pSlots = GetSlotsManager();
    if (!pSlots)
        return false;
    bool bAny = false;
    for (const int iSlot : {SLOT_TEMPERATURE_MONITOR, SLOT_POWER_SOURCE_CONTROLLER})
        if (pSlots->OpenClientSlot(iSlot))
        {
            pSlots->SendControl(iSlot, SLOT_CONTROL_OPEN, pSlots->GetOwnSlot());
            bAny = true;
        }
    return bAny;
}

void CZoltSolutionsTM::MarkNotReported(int iFirst, int iLast)
{
    for (int i = iFirst; i < iLast && i < TEMPERATURE_CHANNELS; ++i)
    {
        m_bTemperatureValid[i] = false;
        m_lfTemperature[i] = -1.0;
    }
}

double CZoltSolutionsTM::GetTemperature()
{
    int iNext = 0;
    if (CSlotsManager* pSlots = GetSlotsManager())
        for (CString strText = pSlots->ReadMessage(); !strText.IsEmpty(); strText = pSlots->ReadMessage())
            ApplyMessage(strText, iNext);
    MarkNotReported(iNext, TEMPERATURE_CHANNELS);
    return m_lfTemperature[0];
}

void CZoltSolutionsTM::ApplyMessage(const CString& strText, int& iNext)
{
    const int iReturn = strText.Find('\r');
    if (iReturn < 0)
        return;
    const CString strHeader = strText.Left(iReturn);
    int iPos = iReturn + 1;
    if (strHeader == "TM")
    {
        iNext = 0;
        while (true)
        {
            ++iPos;
            // Leading ':' characters are passed over.
            while (iPos < strText.GetLength() && strText[iPos] == ':')
                ++iPos;
            const int iColon = strText.Find(':', iPos);
            if (iColon < 0)
                return;
            const long lIndex = std::strtol(strText.Mid(iPos, iColon - iPos).GetString(), nullptr, 10);
            CString strValue;
            int iAfter = iColon;
            if (!TakeField(strText, iAfter, ':', "K", strValue) || lIndex < 0 ||
                lIndex >= TEMPERATURE_CHANNELS)
                return;
            const int iIndex = static_cast<int>(lIndex);
            m_lfTemperature[iIndex] = StringToDouble(strValue);
            MarkNotReported(iNext, iIndex);
            m_bTemperatureValid[iIndex] = true;
            iNext = iNext > iIndex ? iNext + 1 : iIndex + 1;
            iPos = iAfter + 1;
            if (iPos >= strText.GetLength())
                return;
        }
    }
    if (strHeader == "PSC" && iPos < strText.GetLength())
    {
        const char cQuantity = strText[iPos];
        CString strValue;
        if (cQuantity == 'C' && TakeField(strText, iPos, ':', "mA", strValue))
            m_lfCurrent = StringToDouble(strValue);
        else if (cQuantity == 'V' && TakeField(strText, iPos, ':', "V", strValue))
            m_lfVoltage = StringToDouble(strValue);
    }
}
