#include "platform/ui/BitmapResources.h"

#include <cstring>

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/BmpDecoder.h"
#include "platform/ui/Dib.h"
#include "platform/win/LogSink.h"
#include "platform/win/Resources.h"

HBITMAP LoadBitmapResource(LPCSTR name)
{
    const UINT nID = IS_INTRESOURCE(name) ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(name)) : 0;
    const HRSRC hResource = FindResourceA(nullptr, name, RT_BITMAP_FILE);
    const auto* pBytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, hResource)));
    if (!pBytes)
    {
        LogMessage("[LoadBitmapResource] No bitmap resource %u", nID);
        return nullptr;
    }
    DecodedBmp_t picture;
    if (DecodeBmp(pBytes, SizeofResource(nullptr, hResource), &picture) != BMP_DECODED)
    {
        LogMessage("[LoadBitmapResource] The bitmap resource %u cannot be read", nID);
        return nullptr;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.iWidth;
    // Top-down, as the decoded rows come.
    info.bmiHeader.biHeight = -picture.iHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* pvBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    if (!hBitmap || !pvBits)
        return hBitmap;
    const std::size_t rowBytes = static_cast<std::size_t>(DibRowBytes(picture.iWidth, 24));
    for (int y = 0; y < picture.iHeight; ++y)
    {
        BYTE* pRow = static_cast<BYTE*>(pvBits) + static_cast<std::size_t>(y) * rowBytes;
        const BYTE* pSource = picture.pixels.data() + static_cast<std::size_t>(y) * picture.iWidth * 3;
        for (int x = 0; x < picture.iWidth; ++x, pSource += 3)
        {
            pRow[3 * x] = pSource[2];
            pRow[3 * x + 1] = pSource[1];
            pRow[3 * x + 2] = pSource[0];
        }
    }
    return hBitmap;
}
