#include "devices/BaseMultipleStepMotor.h"

CBaseMultipleStepMotor::CBaseMultipleStepMotor(CEnvironmentData* pEnvironmentData)
    : m_pEnvironmentData(pEnvironmentData)
{
}

CBaseMultipleStepMotor::~CBaseMultipleStepMotor() = default;
