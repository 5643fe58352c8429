#pragma once

#include <array>
#include <memory>

#include "devices/SerialDeviceDetectionInfo.h"
#include "platform/win/Types.h"

class CCAL9500;
class CMinichiller;
class CSerialDevice;

// The serial accessories, each at its fixed index.
inline constexpr int SERIAL_DEVICE_MINICHILLER = 0;
inline constexpr int SERIAL_DEVICE_CAL9500 = 1;
inline constexpr int SERIAL_DEVICE_ATTOCUBE = 2;
inline constexpr int SERIAL_DEVICES = 3;
// The CAL 9500 speaks Modbus RTU at this speed.
inline constexpr int CAL9500_BAUD_RATE = 9600;
// The positioner controller's speeds: an ANC 150's, and every other model's.
inline constexpr int ATTOCUBE_ANC150_BAUD_RATE = 38400;
inline constexpr int ATTOCUBE_BAUD_RATE = 9600;

// Finds which serial accessory answers on which COM port, keeps one detection record per
// accessory for the whole run, and owns the device objects of the detected ones. Detection never
// clears a record: an accessory found once stays found. GUI thread.
class CSerialDeviceManager
{
public:
    CSerialDeviceManager();
    // The devices still present go with it.
    virtual ~CSerialDeviceManager();
    CSerialDeviceManager(const CSerialDeviceManager&) = delete;
    CSerialDeviceManager& operator=(const CSerialDeviceManager&) = delete;

    // The probes of the accessories of the head: on an "Attocube" head only its positioner
    // controller (of the model), otherwise the chiller, then the CAL 9500.
    void Detect(bool bAttocubeHead = false, int iAttocubeModel = 0);
    // The first port of the list whose reply to the identification frame at 9600 baud is a
    // chiller's.
    void DetectMinichiller();
    // The first port of the list that answers the controller's connection probe at 9600 baud.
    void DetectCAL9500();
    // The first port that answers "ver" with anything; an ANC 150 (model 1) at 38400 baud, its
    // queued bytes read and dropped first, any other at 9600.
    void DetectAttocube(int iModel);
    // False for an index out of range.
    bool IsDetected(int iIndex) const;
    bool HasDevice(int iIndex) const;
    // The device object of a detected accessory that has none yet; its own start-up connects it.
    void CreateDevice(int iIndex);
    void DeleteDevice(int iIndex);
    // Null without a device, or for an index out of range.
    CSerialDevice* GetDevice(int iIndex) const;
    const CSerialDeviceDetectionInfo* GetDetectionInfo(int iIndex) const;

private:
    // Writes the request to each port of the list in turn and records the first whose reply is
    // accepted, at the speed.
    void Probe(int iIndex, int iSpeed, const BYTE* pRequest, DWORD dwLength,
               bool (*pfnAccept)(const BYTE*, DWORD), bool bDropQueued = false);

    std::array<std::unique_ptr<CSerialDevice>, SERIAL_DEVICES> m_tpDevices;
    std::array<CSerialDeviceDetectionInfo, SERIAL_DEVICES> m_tpDetectionInfo;
};

// The application's manager, registered at start-up (null before and after).
CSerialDeviceManager* GetSerialDeviceManager();
void SetSerialDeviceManager(CSerialDeviceManager* pManager);
// The manager's temperature controller; null when it was not detected or not created.
CCAL9500* GetCAL9500();
// The manager's chiller; null when it was not detected or not created.
CMinichiller* GetMinichiller();
