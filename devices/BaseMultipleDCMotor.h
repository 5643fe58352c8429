#pragma once

#include "devices/BaseMultipleMotor.h"

// The driver of the heads with three DC motors under the stage (and X and Y on some): the board
// switches the motors a selection word names; their direction and speed travel in the motor's
// own parameters.
class CBaseMultipleDCMotor : public CBaseMultipleMotor
{
public:
    // The board's parameter of the word: bit 0 Z1, 1 Z2, 2 Z3, 3 X, 4 Y, set for a motor that moves.
    static constexpr int SELECTION_PARAMETER = 281;

    ~CBaseMultipleDCMotor() override;

    static int SelectionWord(const int (&tiZDirections)[Z_MOTORS], int iXDirection, int iYDirection);
    void SendMotorSelection(const int (&tiZDirections)[Z_MOTORS], int iXDirection, int iYDirection) override;
};
