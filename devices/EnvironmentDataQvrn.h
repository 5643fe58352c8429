#pragma once

#include "devices/EnvironmentData.h"

// The head's sensors as the maker's control unit answers for them: one text question each, asked
// only of that unit (or its simulation); any other unit reads 0 for both.
class CEnvironmentDataQvrn : public CEnvironmentData
{
public:
    CEnvironmentDataQvrn();
    ~CEnvironmentDataQvrn() override;

    double GetTemperature() override;
    double GetSecondValue() override { return GetHumidity(); }
    double GetHumidity() override;

private:
    static double Ask(const char* pszQuestion);
};
