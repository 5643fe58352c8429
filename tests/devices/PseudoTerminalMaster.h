#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

// The master side of a new pseudo-terminal, its slave's path in *pstrSlavePath; -1 when none
// could be made.
inline int OpenPseudoTerminalMaster(std::string* pstrSlavePath)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128] = {};
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, name, sizeof(name)) != 0)
    {
        if (master >= 0)
            close(master);
        return -1;
    }
    *pstrSlavePath = name;
    return master;
}
