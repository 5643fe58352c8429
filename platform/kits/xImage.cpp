#include "platform/kits/xImage.h"

#include <png.h>

#include <cstring>
#include <limits>
#include <new>

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/BmpDecoder.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"

namespace
{
bool IsAcceptedSize(DWORD width, DWORD height)
{
    return width > 0 && height > 0 && width <= CxImage::MAX_SIDE && height <= CxImage::MAX_SIDE &&
           static_cast<unsigned long long>(width) * height <= CxImage::MAX_PIXELS;
}

// libpng's message, or the fallback; libpng's state is released.
CString TakePngMessage(png_image* pImage, const char* pszFallback)
{
    CString text = pImage->message[0] ? pImage->message : pszFallback;
    png_image_free(pImage);
    return text;
}

png_image MakePngImage()
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    return image;
}
} // namespace

bool CxImage::Fail(const CString& text)
{
    m_strLastError = text;
    return false;
}

bool CxImage::Create(DWORD width, DWORD height, DWORD bitsPerPixel)
{
    Destroy();
    if (bitsPerPixel != 24)
        return Fail("Only 24-bit pictures are supported");
    if (!IsAcceptedSize(width, height))
        return Fail("Picture size out of range");
    try
    {
        m_bits.assign(static_cast<size_t>((width * 3 + 3) & ~3u) * height, 0);
    }
    catch (const std::bad_alloc&)
    {
        return Fail("Out of memory");
    }
    m_dwWidth = width;
    m_dwHeight = height;
    return true;
}

void CxImage::Destroy()
{
    m_dwWidth = 0;
    m_dwHeight = 0;
    m_bits.clear();
    m_bits.shrink_to_fit();
}

BYTE* CxImage::GetBits(DWORD row)
{
    if (!IsValid() || row >= m_dwHeight)
        return nullptr;
    return m_bits.data() + static_cast<size_t>(row) * GetEffWidth();
}

const BYTE* CxImage::GetBits(DWORD row) const
{
    if (!IsValid() || row >= m_dwHeight)
        return nullptr;
    return m_bits.data() + static_cast<size_t>(row) * GetEffWidth();
}

COLORREF CxImage::GetPixelColor(long x, long y) const
{
    if (x < 0 || y < 0 || x >= static_cast<long>(m_dwWidth) || y >= static_cast<long>(m_dwHeight))
        return RGB(0, 0, 0);
    const BYTE* pPixel = GetBits(static_cast<DWORD>(y)) + x * 3;
    return RGB(pPixel[2], pPixel[1], pPixel[0]);
}

void CxImage::SetPixelColor(long x, long y, COLORREF color)
{
    if (x < 0 || y < 0 || x >= static_cast<long>(m_dwWidth) || y >= static_cast<long>(m_dwHeight))
        return;
    BYTE* pPixel = GetBits(static_cast<DWORD>(y)) + x * 3;
    pPixel[0] = GetBValue(color);
    pPixel[1] = GetGValue(color);
    pPixel[2] = GetRValue(color);
}

bool CxImage::Encode(BYTE*& pBuffer, long& size, DWORD imageType)
{
    pBuffer = nullptr;
    size = 0;
    if (imageType != CXIMAGE_FORMAT_PNG)
        return Fail("Unsupported image type");
    if (!IsValid())
        return Fail("No picture to encode");
    png_image image = MakePngImage();
    image.width = m_dwWidth;
    image.height = m_dwHeight;
    image.format = PNG_FORMAT_BGR;
    // Negative: the first row in memory is the bottom one.
    const png_int_32 stride = -static_cast<png_int_32>(GetEffWidth());
    png_alloc_size_t bytes = 0;
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, m_bits.data(), stride, nullptr) ||
        bytes == 0 || bytes > static_cast<png_alloc_size_t>(std::numeric_limits<long>::max()))
        return Fail(TakePngMessage(&image, "PNG encoding failed"));
    BYTE* pBytes = new (std::nothrow) BYTE[bytes];
    if (!pBytes)
        return Fail("Out of memory");
    if (!png_image_write_to_memory(&image, pBytes, &bytes, 0, m_bits.data(), stride, nullptr))
    {
        delete[] pBytes;
        return Fail(TakePngMessage(&image, "PNG encoding failed"));
    }
    pBuffer = pBytes;
    size = static_cast<long>(bytes);
    return true;
}

void CxImage::FreeMemory(void* pBuffer)
{
    delete[] static_cast<BYTE*>(pBuffer);
}

bool CxImage::DecodeBmp(const BYTE* pBuffer, DWORD size)
{
    DecodedBmp_t picture;
    if (::DecodeBmp(pBuffer, size, &picture) != BMP_DECODED)
        return Fail("Not a BMP picture the codec reads");
    const auto width = static_cast<DWORD>(picture.iWidth);
    const auto height = static_cast<DWORD>(picture.iHeight);
    if (!Create(width, height, 24))
        return false;
    // The decoded rows run top-down in red, green, blue; the picture's rows bottom-up in blue,
    // green, red.
    for (DWORD row = 0; row < height; ++row)
    {
        const BYTE* pSource = picture.pixels.data() + static_cast<size_t>(row) * width * 3;
        BYTE* pTarget = GetBits(height - 1 - row);
        for (DWORD column = 0; column < width; ++column, pSource += 3, pTarget += 3)
        {
            pTarget[0] = pSource[2];
            pTarget[1] = pSource[1];
            pTarget[2] = pSource[0];
        }
    }
    return true;
}

bool CxImage::Decode(const BYTE* pBuffer, DWORD size, DWORD imageType)
{
    Destroy();
    if (imageType != CXIMAGE_FORMAT_PNG && imageType != CXIMAGE_FORMAT_BMP)
        return Fail("Unsupported image type");
    if (!pBuffer || size == 0)
        return Fail("No data to decode");
    if (imageType == CXIMAGE_FORMAT_BMP)
        return DecodeBmp(pBuffer, size);
    png_image image = MakePngImage();
    if (!png_image_begin_read_from_memory(&image, pBuffer, size))
        return Fail(TakePngMessage(&image, "Not a PNG picture"));
    if (!IsAcceptedSize(image.width, image.height))
    {
        png_image_free(&image);
        return Fail("Picture size out of range");
    }
    const DWORD width = image.width;
    const DWORD height = image.height;
    std::vector<BYTE> bits;
    try
    {
        bits.assign(static_cast<size_t>((width * 3 + 3) & ~3u) * height, 0);
    }
    catch (const std::bad_alloc&)
    {
        png_image_free(&image);
        return Fail("Out of memory");
    }
    image.format = PNG_FORMAT_BGR;
    const png_int_32 stride = -static_cast<png_int_32>((width * 3 + 3) & ~3u);
    if (!png_image_finish_read(&image, nullptr, bits.data(), stride, nullptr))
        return Fail(TakePngMessage(&image, "PNG decoding failed"));
    m_bits.swap(bits);
    m_dwWidth = width;
    m_dwHeight = height;
    return true;
}

long CxImage::Draw(HDC hdc, long x, long y, long cx, long cy, RECT* pClipRect, bool bSmooth)
{
    CDC* pDC = hdc ? CDC::FromHandle(hdc) : nullptr;
    if (!pDC || !IsValid())
        return 0;
    if (cx < 0)
        cx = static_cast<long>(m_dwWidth);
    if (cy < 0)
        cy = static_cast<long>(m_dwHeight);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(m_dwWidth);
    info.bmiHeader.biHeight = static_cast<LONG>(m_dwHeight);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const int iSaved = pDC->SaveDC();
    if (pClipRect)
        pDC->IntersectClipRect(pClipRect);
    pDC->SetStretchBltMode(bSmooth ? HALFTONE : COLORONCOLOR);
    const int iRows =
        StretchDIBits(hdc, static_cast<int>(x), static_cast<int>(y), static_cast<int>(cx),
                      static_cast<int>(cy), 0, 0, static_cast<int>(m_dwWidth), static_cast<int>(m_dwHeight),
                      m_bits.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    pDC->RestoreDC(iSaved);
    return iRows > 0 ? 1 : 0;
}

long CxImage::Draw(HDC hdc, const RECT& rect, RECT* pClipRect, bool bSmooth)
{
    return Draw(hdc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, pClipRect, bSmooth);
}
