#include "devices/BaseMultipleMotor.h"

#include <new>

#include "devices/BaseMultipleDCMotor.h"
#include "devices/BaseMultipleMotorQvrn.h"
#include "devices/BaseMultiplePiezomotor.h"
#include "devices/EnvironmentData.h"

CBaseMultipleMotor::~CBaseMultipleMotor() = default;

std::unique_ptr<CBaseMultipleMotor> CBaseMultipleMotor::Create(const CString& strApproachType)
{
    if (strApproachType == "Multiple Piezomotor")
        return std::unique_ptr<CBaseMultipleMotor>(new (std::nothrow) CBaseMultiplePiezomotor);
    if (strApproachType == "Multiple Motor")
        return std::unique_ptr<CBaseMultipleMotor>(new (std::nothrow) CBaseMultipleMotorQvrn);
    if (strApproachType == "Multiple DC Motor" || strApproachType == "Multiple DC Motor B" ||
        strApproachType == "Pellumar")
        return std::unique_ptr<CBaseMultipleMotor>(new (std::nothrow) CBaseMultipleDCMotor);
    return nullptr;
}

void CBaseMultipleMotor::SendMotorSelection(const int (&/*tiZDirections*/)[Z_MOTORS], int /*iXDirection*/,
                                            int /*iYDirection*/)
{
}
