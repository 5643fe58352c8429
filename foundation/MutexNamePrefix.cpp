#include "foundation/MutexNamePrefix.h"

#include <cstdlib>

CString GetMutexNamePrefix()
{
    static const int number = std::rand();
    CString prefix;
    prefix.Format("%d ", number);
    return prefix;
}
