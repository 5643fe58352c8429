#pragma once

#include <memory>

#include "platform/win/String.h"

class CEnvironmentData;

// The motor driver of a head with several coarse motors: it turns the engine's motor selection
// (the three Z directions and the two lateral ones; 0 off, else the signed direction) into the
// commands of the head's motor hardware. The control unit owns the one driver of its head. The
// base drives nothing. Runs on the caller's thread.
class CBaseMultipleMotor
{
public:
    static constexpr int Z_MOTORS = 3;

    virtual ~CBaseMultipleMotor();

    // The driver of the approach type: the DC, step-motor or piezo-motor one; null for a head
    // without several motors.
    static std::unique_ptr<CBaseMultipleMotor> Create(const CString& strApproachType);

    // The motors stopped after an approach loop, and every motor stopped.
    virtual void Stop() {}
    virtual void StopAll() {}
    virtual void SendMotorSelection(const int (&tiZDirections)[Z_MOTORS], int iXDirection, int iYDirection);
    // The head's temperature and humidity sensors on the driver's hardware; null without them.
    virtual CEnvironmentData* GetEnvironmentData() const { return nullptr; }
};
