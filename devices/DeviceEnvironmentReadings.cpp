#include "devices/DeviceEnvironmentReadings.h"

#include "devices/CAL9500.h"
#include "devices/EnvironmentData.h"
#include "devices/Minichiller.h"
#include "devices/SerialDeviceManager.h"
#include "devices/ZoltSolutionsTM.h"

namespace
{
void Add(CArray<EnvironmentReading_t>& readings, const char* pszSection, const CString& strKey,
         double lfValue, const char* pszUnit)
{
    readings.Add(EnvironmentReading_t{pszSection, strKey, CMeasure(lfValue, pszUnit)});
}
} // namespace

void AddDeviceEnvironmentReadings(CArray<EnvironmentReading_t>& readings)
{
    if (const CCAL9500* pController = GetCAL9500())
    {
        Add(readings, "CAL9500 temperature controller", "Temperature", pController->GetStoredTemperature(),
            "*C");
        Add(readings, "CAL9500 temperature controller", "Set Point", pController->GetStoredSetPoint(), "*C");
    }
    if (const CMinichiller* pChiller = GetMinichiller())
        Add(readings, "Minichiller", "Temperature", pChiller->GetStoredTemperature(), "*C");
    if (const CEnvironmentData* pSensors = GetEnvironmentData())
    {
        Add(readings, "Environment", "Temperature", pSensors->GetStoredTemperature(), "*C");
        Add(readings, "Environment", "Relative humidity", pSensors->GetStoredHumidity(), "%");
    }
    const CZoltSolutionsTM* pMonitor = GetZoltSolutionsTM();
    if (!pMonitor)
        return;
    for (int i = 0; i < TEMPERATURE_CHANNELS; ++i)
        if (pMonitor->IsTemperatureValid(i))
        {
            CString strKey;
            strKey.Format("Temperature %d", i + 1);
            Add(readings, "Temperature monitor", strKey, pMonitor->GetStoredTemperature(i), "K");
        }
    if (pMonitor->GetStoredCurrent() >= 0.0)
        Add(readings, "Power Source Controller", "Current", pMonitor->GetStoredCurrent(), "mA");
    if (pMonitor->GetStoredVoltage() >= 0.0)
        Add(readings, "Power Source Controller", "Voltage", pMonitor->GetStoredVoltage(), "V");
}
