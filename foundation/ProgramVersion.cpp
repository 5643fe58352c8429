#include "foundation/ProgramVersion.h"

namespace
{
const char PROGRAM_VERSION[] = "5.0 Develop 9.1";
const char PROGRAM_VERSION_DATE[] = "January 2018";
} // namespace

CString GetProgramVersion()
{
    return PROGRAM_VERSION;
}

CString GetProgramVersionDate()
{
    return PROGRAM_VERSION_DATE;
}
