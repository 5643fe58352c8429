#include "files/NativeHeaderCounts.h"

#include <cmath>
#include <limits>

#include "data/ZoltImage.h"
#include "foundation/ImageHeader.h"

int ReadNativeHeaderCount(CImageHeader* pHeader, const char* pKey)
{
    if (!pHeader || !pHeader->HasKey(CZoltImage::SECTION_GENERAL_INFO, pKey))
        return 0;
    const double lfCount = std::trunc(pHeader->GetNumber(CZoltImage::SECTION_GENERAL_INFO, pKey));
    if (!(lfCount >= 1.0 && lfCount <= static_cast<double>(std::numeric_limits<int>::max())))
        return 0;
    return static_cast<int>(lfCount);
}
