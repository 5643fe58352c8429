#pragma once

#include "devices/SerialDevice.h"

// The attocube positioner's controller on a serial line: made by the serial-device manager once
// the detection found it, it opens its port at the speed the detection used and keeps the model
// the detection probed (1 the ANC 150, 0 the others). Its positioner commands are not driven here.
class CAttocubeUnit : public CSerialDevice
{
public:
    CAttocubeUnit();

    const char* GetRuntimeClassName() const override { return "CAttocubeUnit"; }
    int GetAttocubeModel() const { return m_iAttocubeModel; }

private:
    int m_iAttocubeModel = 0;
};
