#pragma once

#include "devices/TemperatureController.h"
#include "platform/win/String.h"

// The temperature (degrees Celsius) and relative humidity (percent) sensors of the microscope
// head, read through the control unit; the humidity is also the source's second value, which the
// environment bar shows. The control unit owns the one object, of the variant its motor hardware
// speaks. Read in the polling thread.
class CEnvironmentData : public CTemperatureController
{
public:
    explicit CEnvironmentData(const CString& strName);
    ~CEnvironmentData() override;

    // The sensors answer through the control unit that owns them: there is no link of their own
    // to lose, so they are read on every pass that is due; a unit that answers nothing reads 0.
    bool IsConnected() const override { return true; }
    // The reply's leading number in the C conventions; 0 for an empty or non-numeric text.
    static double ParseReading(CString strText);

protected:
    void StoreHumidity(double lfPercent);
};

// The control unit's environment sensors; null without a unit or sensors. Any thread.
CEnvironmentData* GetEnvironmentData();
