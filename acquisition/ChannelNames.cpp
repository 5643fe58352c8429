#include "acquisition/ChannelNames.h"

namespace
{
constexpr int PHYSICAL_INPUTS = 18;

CString NumberedName(int n, const char* pszSuffix)
{
    CString strName;
    strName.Format("Channel %d%s", n >= 1 && n <= PHYSICAL_INPUTS ? n : 1, pszSuffix);
    return strName;
}

} // namespace

CString GetForwardChannelName(int n)
{
    return NumberedName(n, "");
}

CString GetAirChannelName(int n)
{
    return NumberedName(n, " Air");
}

CString GetRetraceChannelName(int n)
{
    return NumberedName(n, " Retrace");
}

CString GetChannelName(int n)
{
    return NumberedName(n, "");
}
