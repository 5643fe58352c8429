#include "platform/ui/Font.h"

#include <cstring>

#include "platform/ui/DC.h"
#include "platform/ui/GdiObjectData.h"

CFont* CFont::FromHandle(HFONT hFont)
{
    return LookUpGdiHandle(hFont, GdiKind_t::Font) ? static_cast<CFont*>(CGdiObject::FromHandle(hFont))
                                                   : nullptr;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    HFONT hFont = ::CreateFontIndirect(lpLogFont);
    if (!hFont)
        return FALSE;
    TakeHandle(hFont);
    return TRUE;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                       BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    LOGFONT font{nHeight,    nWidth,   nEscapement,   nOrientation,   nWeight,  bItalic,         bUnderline,
                 cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, {}};
    if (lpszFacename)
        std::strncpy(font.lfFaceName, lpszFacename, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT font{};
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfHeight = nPointSize;
    if (lpszFaceName)
        std::strncpy(font.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&font, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (!lpLogFont)
        return FALSE;
    LOGFONT font = *lpLogFont;
    const int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : CDC::SCREEN_PIXELS_PER_INCH;
    // Tenths of a point into a cell height, as the framework does.
    font.lfHeight = -std::abs(MulDiv(lpLogFont->lfHeight, dpi, 720));
    return CreateFontIndirect(&font);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    return GetObject(sizeof(LOGFONT), pLogFont);
}

HFONT CreateFontIndirect(const LOGFONT* lpLogFont)
{
    if (!lpLogFont)
        return nullptr;
    HGDIOBJ hFont = NewGdiHandle(GdiKind_t::Font);
    if (!hFont)
        return nullptr;
    hFont->font = *lpLogFont;
    hFont->font.lfFaceName[LF_FACESIZE - 1] = '\0';
    return hFont;
}
