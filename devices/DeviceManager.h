#pragma once

#include "foundation/StringsArray.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The machine's serial adapters by display name: the adapter's USB product string ("Unknown
// Device" without one), followed by " (COMn)" when a COM number of the settings points at it.
class CDeviceManager
{
public:
    CDeviceManager();

    // Clears the list and fills it with every display name that begins with the text (both in
    // upper case first unless bExactCase), in enumeration order; their number.
    int FindDevices(const CString& strText, CStringsArray& arrNames, BOOL bExactCase) const;

private:
    CStringsArray m_arrNames;
};
