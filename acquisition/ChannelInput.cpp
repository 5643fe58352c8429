#include "acquisition/ChannelInput.h"

int CChannelInput::PhysicalToDAC(double lfValue, const CString& strUnit) const
{
    const int iUnit = strUnit.IsEmpty() ? -1 : FindUnit(strUnit);
    return PhysicalToDACForUnit(lfValue, iUnit >= 0 ? iUnit : GetUnitIndex());
}
