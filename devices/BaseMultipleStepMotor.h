#pragma once

#include <memory>

#include "devices/BaseMultipleMotor.h"
#include "devices/EnvironmentData.h"

// The drivers whose motor hardware also carries the head's temperature and humidity sensors,
// which the driver owns.
class CBaseMultipleStepMotor : public CBaseMultipleMotor
{
public:
    ~CBaseMultipleStepMotor() override;

    CEnvironmentData* GetEnvironmentData() const override { return m_pEnvironmentData.get(); }

protected:
    explicit CBaseMultipleStepMotor(CEnvironmentData* pEnvironmentData);

private:
    std::unique_ptr<CEnvironmentData> m_pEnvironmentData;
};
