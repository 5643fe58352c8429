#include "acquisition/2ndHeadSettings.h"

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"

C2ndHeadSettings* Get2ndHeadSettings()
{
    const CDADoc* pDoc = GetDADoc();
    return pDoc ? pDoc->m_p2ndHeadSettings.get() : nullptr;
}
