#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// Where the system lists its PCI devices: one folder per device, holding the files "vendor" and
// "device" with the ids in hexadecimal ("0x104c").
inline constexpr char PCI_DEVICES_ROOT[] = "/sys/bus/pci/devices";

struct PciDevice_t
{
    WORD wVendorId;
    WORD wDeviceId;
    // The device's folder name, its bus address ("0000:03:00.0").
    CString strSlot;
};

// The devices under the root in the order of their folder names; a folder whose two ids cannot be
// read is left out, and a root that cannot be read gives no devices. Tests give a tree of their own.
std::vector<PciDevice_t> EnumeratePciDevices(const CString& strRoot = PCI_DEVICES_ROOT);
