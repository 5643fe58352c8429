#pragma once

#include "foundation/StringsArray.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// A snapshot, taken at construction, of the machine's devices by display name, in the device
// tree's order. A terminal device that a COM number of the settings points at is named
// "<USB product string of its adapter> (COMn)" ("Unknown Device (COMn)" without one); any other
// device by its own product string, or "Unknown Device". A new snapshot needs a new object.
class CDeviceManager
{
public:
    CDeviceManager();

    // The index of the first device of exactly that name (case counts), or -1.
    int FindDevice(const CString& strName) const;
    bool HasDevice(const CString& strName) const;
    // Empties the list, then fills it in order with every name that begins with the prefix (both
    // in upper case first unless bCaseSensitive); their number. An empty prefix takes every name.
    int FindDevicesByPrefix(const CString& strPrefix, CStringsArray* pNames, bool bCaseSensitive) const;

private:
    CStringsArray m_arrDeviceNames;
};
