#pragma once

#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The machine's device tree as the kernel shows it in sysfs: every folder below "<root>/devices"
// is a node; a node that names its subsystem (the class of the device) is a listed device.
inline constexpr char DEVICE_TREE_DEFAULT_ROOT[] = "/sys";

struct DeviceNode_t
{
    // The node's path below "<root>/devices" ("pci0000:00/0000:00:14.0/usb1/1-2").
    CString strDeviceId;
    // The last parts of the node's "subsystem" and "driver" links ("tty", "cdc_acm").
    CString strClass;
    CString strDriver;
    // The USB strings of the node itself, empty where it has none.
    CString strProduct;
    CString strManufacturer;
    // The node's name under /dev ("ttyACM0", "pts/3"), from DEVNAME of its "uevent"; empty for
    // a node without a device file.
    CString strDevName;
    // The product string of the nearest node above that has one: the USB adapter of a terminal.
    CString strParentProduct;
};

// The listed devices in depth-first pre-order, each folder's entries in name order; links are
// not followed, so every node is visited once. A root that cannot be read gives no devices and
// one log line.
std::vector<DeviceNode_t> EnumerateDeviceTree();
// The sysfs root of the next enumerations; empty for the system's own. Tests give a tree of their
// own.
void SetDeviceTreeRoot(const CString& strRoot);
