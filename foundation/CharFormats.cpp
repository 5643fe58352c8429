#include "foundation/CharFormats.h"

#include <cstring>

#include "platform/ui/ClientDC.h"

namespace
{
constexpr int TWIPS_PER_INCH = 1440;
constexpr int BOLD_WEIGHT = 700;
constexpr int DEFAULT_PIXELS_PER_INCH = 96;
} // namespace

void LogFontToCharFormat(CHARFORMAT2& cf, const LOGFONT& lf)
{
    if (lf.lfHeight != 0)
    {
        HDC hScreen = GetDC(nullptr);
        int iPixelsPerInch = hScreen ? GetDeviceCaps(hScreen, LOGPIXELSY) : 0;
        if (hScreen)
            ReleaseDC(nullptr, hScreen);
        if (iPixelsPerInch <= 0)
            iPixelsPerInch = DEFAULT_PIXELS_PER_INCH;
        cf.dwMask |= CFM_SIZE;
        cf.yHeight = lf.lfHeight * -TWIPS_PER_INCH / iPixelsPerInch;
    }
    if (lf.lfWeight != 0 || lf.lfItalic)
    {
        cf.dwMask |= CFM_BOLD | CFM_ITALIC;
        cf.dwEffects &= ~(CFE_BOLD | CFE_ITALIC);
        if (lf.lfWeight == BOLD_WEIGHT)
            cf.dwEffects |= CFE_BOLD;
        if (lf.lfItalic)
            cf.dwEffects |= CFE_ITALIC;
    }
    if (lf.lfUnderline || lf.lfStrikeOut)
    {
        cf.dwMask |= CFM_COLOR | CFM_UNDERLINE | CFM_STRIKEOUT;
        cf.dwEffects &= ~(CFE_UNDERLINE | CFE_STRIKEOUT);
        if (lf.lfUnderline)
            cf.dwEffects |= CFE_UNDERLINE;
        if (lf.lfStrikeOut)
            cf.dwEffects |= CFE_STRIKEOUT;
    }
    cf.dwMask |= CFM_COLOR | CFM_CHARSET;
    cf.dwEffects &= ~CFE_AUTOCOLOR;
    cf.bCharSet = lf.lfCharSet;
    cf.yOffset = 0;
    if (lf.lfFaceName[0] != '\0')
    {
        cf.dwMask |= CFM_FACE;
        std::memset(cf.szFaceName, 0, sizeof(cf.szFaceName));
        std::strncpy(cf.szFaceName, lf.lfFaceName, sizeof(cf.szFaceName) - 1);
    }
}
