#pragma once

#include "acquisition/ApproachMultipleDCMotor.h"

// The engine of the Pellumar head: three DC motors as the multiple DC-motor heads, its own class
// so that its limit switches and centring can tell it apart.
class CApproachPellumar : public CApproachMultipleDCMotor
{
public:
    CApproachPellumar() = default;
    ~CApproachPellumar() override;
};
