#include "foundation/SystemInformation.h"

#include "platform/win/SystemInfo.h"

CString GetWindowsVersionName()
{
    SystemVersion_t version;
    if (!GetSystemVersion(&version))
        return CString();
    CString name;
    name.Format("%s %s (%s)", version.strSystem.GetString(), version.strRelease.GetString(),
                version.strMachine.GetString());
    return name;
}
