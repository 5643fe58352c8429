#include "devices/EnvironmentDataQvrn.h"

#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "devices/Tessarel.h"

CEnvironmentDataQvrn::CEnvironmentDataQvrn() : CEnvironmentData("Environment Data Qvrn") {}

CEnvironmentDataQvrn::~CEnvironmentDataQvrn()
{
    StopPolling();
}

double CEnvironmentDataQvrn::Ask(const char* pszQuestion)
{
    CString strReply;
    CTessarel* pUnit = GetTessarel();
    if (pUnit && IsTessarelModel(pUnit->GetModelName()))
        pUnit->AskCommand(pszQuestion, strReply);
    return ParseReading(strReply);
}

double CEnvironmentDataQvrn::GetTemperature()
{
    m_lfTemperature[0] = Ask("Ambiente:Temperatura?");
    return m_lfTemperature[0];
}

double CEnvironmentDataQvrn::GetHumidity()
{
    StoreHumidity(Ask("Ambiente:Humedad?"));
    return m_lfHumidity;
}
