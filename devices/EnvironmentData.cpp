#include "devices/EnvironmentData.h"

#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "foundation/NumberTexts.h"

CEnvironmentData* GetEnvironmentData()
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit ? pUnit->GetEnvironmentData() : nullptr;
}

CEnvironmentData::CEnvironmentData(const CString& strName) : CTemperatureController(strName) {}

CEnvironmentData::~CEnvironmentData()
{
    StopPolling();
}

double CEnvironmentData::ParseReading(CString strText)
{
    strText.Trim();
    if (strText.IsEmpty())
        return 0.0;
    const char ch = strText[0];
    const bool bNumber = (ch >= '0' && ch <= '9') || ch == '-' || ch == '+' || ch == '.';
    return bNumber ? StringToDouble(strText) : 0.0;
}

void CEnvironmentData::StoreHumidity(double lfPercent)
{
    m_lfHumidity = lfPercent;
    m_lfSecondValue = lfPercent;
}
