#pragma once

#include "platform/win/String.h"

// Where one serial accessory answered: the port name as in the port list ("COM3") and the speed;
// a device's connection opens its port with these.
class CSerialDeviceDetectionInfo
{
public:
    CSerialDeviceDetectionInfo() = default;
    virtual ~CSerialDeviceDetectionInfo() = default;

    bool m_bDetected = false;
    int m_iSpeed = 0;
    CString m_strPort;
    // The positioner controller's model the detection used: 1 for an ANC 150, else 0.
    int m_iAttocubeModel = 0;
};
