#include "platform/win/SystemInfo.h"

#include <sys/utsname.h>

BOOL GetSystemVersion(SystemVersion_t* pVersion)
{
    struct utsname names = {};
    if (!pVersion || uname(&names) != 0)
        return FALSE;
    pVersion->strSystem = names.sysname;
    pVersion->strRelease = names.release;
    pVersion->strMachine = names.machine;
    return TRUE;
}
