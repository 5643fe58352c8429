#include "platform/kits/xImage.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/BmpDecoder.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"
#include "platform/ui/GdiObject.h"
#include "platform/win/LogSink.h"

// After the C library's headers: libjpeg's header needs FILE and size_t declared.
#include <jpeglib.h>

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

// libjpeg ends a failed call through its error manager; it jumps back here instead of ending the
// process, keeping its message.
struct JpegError
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char szMessage[JMSG_LENGTH_MAX];
};

// Warnings (a cut file decoded as far as it goes) go to the log, not to the terminal.
void LogJpegWarning(j_common_ptr pInfo)
{
    char szMessage[JMSG_LENGTH_MAX] = {};
    pInfo->err->format_message(pInfo, szMessage);
    LogMessage("[CxImage] JPEG: %s", szMessage);
}

void JumpOnJpegError(j_common_ptr pInfo)
{
    auto* pError = reinterpret_cast<JpegError*>(pInfo->err);
    pInfo->err->format_message(pInfo, pError->szMessage);
    std::longjmp(pError->jump, 1);
}

// Only plain values live across the jump; the caller frees *ppOut with free().
bool CompressJpeg(const BYTE* pBits, DWORD width, DWORD height, DWORD stride, int quality, BYTE** ppOut,
                  unsigned long* pSize, char* pszMessage)
{
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOnJpegError;
    error.szMessage[0] = '\0';
    if (setjmp(error.jump))
    {
        jpeg_destroy_compress(&info);
        std::strcpy(pszMessage, error.szMessage);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, ppOut, pSize);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // The picture's rows are stored bottom-up; JPEG's run from the top.
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row =
            const_cast<BYTE*>(pBits + static_cast<std::size_t>(height - 1 - info.next_scanline) * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// Only plain values live across the jump. The rows land bottom-up in pBits, blue first; false with
// the message for data that is no JPEG, a picture beyond the limits or a failed decoding.
bool DecompressJpeg(const BYTE* pBuffer, DWORD size, std::vector<BYTE>* pBits, DWORD* pWidth, DWORD* pHeight,
                    char* pszMessage)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOnJpegError;
    error.manager.output_message = LogJpegWarning;
    error.szMessage[0] = '\0';
    if (setjmp(error.jump))
    {
        jpeg_destroy_decompress(&info);
        std::strcpy(pszMessage, error.szMessage);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, pBuffer, size);
    jpeg_read_header(&info, TRUE);
    if (!IsAcceptedSize(info.image_width, info.image_height))
    {
        jpeg_destroy_decompress(&info);
        std::strcpy(pszMessage, "Picture size out of range");
        return false;
    }
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const DWORD width = info.output_width;
    const DWORD height = info.output_height;
    const std::size_t stride = (width * 3 + 3) & ~3u;
    try
    {
        pBits->assign(stride * height, 0);
    }
    catch (const std::bad_alloc&)
    {
        jpeg_destroy_decompress(&info);
        std::strcpy(pszMessage, "Out of memory");
        return false;
    }
    while (info.output_scanline < height)
    {
        JSAMPROW row = pBits->data() + static_cast<std::size_t>(height - 1 - info.output_scanline) * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    *pWidth = width;
    *pHeight = height;
    return true;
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
    m_alpha.clear();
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

bool CxImage::CreateFromHBITMAP(HBITMAP hBitmap)
{
    Destroy();
    BITMAP bitmap{};
    if (!hBitmap || GetObject(hBitmap, sizeof bitmap, &bitmap) == 0)
        return Fail("No bitmap to read");
    if (!Create(static_cast<DWORD>(bitmap.bmWidth), static_cast<DWORD>(bitmap.bmHeight), 24))
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = bitmap.bmWidth;
    info.bmiHeader.biHeight = bitmap.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    const HDC hDC = CreateCompatibleDC(nullptr);
    const int iRows =
        GetDIBits(hDC, hBitmap, 0, static_cast<UINT>(bitmap.bmHeight), m_bits.data(), &info, DIB_RGB_COLORS);
    DeleteDC(hDC);
    if (iRows != bitmap.bmHeight)
    {
        Destroy();
        return Fail("The bitmap's pixels cannot be read");
    }
    return true;
}

bool CxImage::Encode(BYTE*& pBuffer, long& size, DWORD imageType)
{
    pBuffer = nullptr;
    size = 0;
    if (imageType != CXIMAGE_FORMAT_PNG && imageType != CXIMAGE_FORMAT_JPG && imageType != CXIMAGE_FORMAT_BMP)
        return Fail("Unsupported image type");
    if (!IsValid())
        return Fail("No picture to encode");
    if (imageType == CXIMAGE_FORMAT_BMP)
        return EncodeBmp(pBuffer, size);
    return imageType == CXIMAGE_FORMAT_PNG ? EncodePng(pBuffer, size) : EncodeJpeg(pBuffer, size);
}

bool CxImage::EncodeBmp(BYTE*& pBuffer, long& size)
{
    // The file header, the 40-byte information header, then the rows as they are held.
    constexpr DWORD FILE_HEADER_SIZE = 14;
    constexpr DWORD INFO_HEADER_SIZE = 40;
    const DWORD dwBits = GetEffWidth() * m_dwHeight;
    const DWORD dwSize = FILE_HEADER_SIZE + INFO_HEADER_SIZE + dwBits;
    BYTE* pBytes = new (std::nothrow) BYTE[dwSize];
    if (!pBytes)
        return Fail("Out of memory");
    std::memset(pBytes, 0, FILE_HEADER_SIZE + INFO_HEADER_SIZE);
    auto put16 = [pBytes](DWORD offset, DWORD value)
    {
        pBytes[offset] = static_cast<BYTE>(value);
        pBytes[offset + 1] = static_cast<BYTE>(value >> 8);
    };
    auto put32 = [pBytes](DWORD offset, DWORD value)
    {
        for (DWORD i = 0; i < 4; ++i)
            pBytes[offset + i] = static_cast<BYTE>(value >> (8 * i));
    };
    pBytes[0] = 'B';
    pBytes[1] = 'M';
    put32(2, dwSize);
    put32(10, FILE_HEADER_SIZE + INFO_HEADER_SIZE);
    put32(14, INFO_HEADER_SIZE);
    put32(18, m_dwWidth);
    put32(22, m_dwHeight);
    put16(26, 1);
    put16(28, 24);
    put32(34, dwBits);
    // 75 dots per inch, as the program's bitmaps have always said.
    put32(38, BMP_PIXELS_PER_METER);
    put32(42, BMP_PIXELS_PER_METER);
    std::memcpy(pBytes + FILE_HEADER_SIZE + INFO_HEADER_SIZE, m_bits.data(), dwBits);
    pBuffer = pBytes;
    size = static_cast<long>(dwSize);
    return true;
}

bool CxImage::EncodeJpeg(BYTE*& pBuffer, long& size)
{
    BYTE* pEncoded = nullptr;
    unsigned long encodedSize = 0;
    char szMessage[JMSG_LENGTH_MAX] = {};
    const bool bEncoded = CompressJpeg(m_bits.data(), m_dwWidth, m_dwHeight, GetEffWidth(), m_jpegQuality,
                                       &pEncoded, &encodedSize, szMessage);
    if (!bEncoded || encodedSize == 0 ||
        encodedSize > static_cast<unsigned long>(std::numeric_limits<long>::max()))
    {
        std::free(pEncoded);
        return Fail(szMessage[0] ? CString(szMessage) : CString("JPEG encoding failed"));
    }
    BYTE* pBytes = new (std::nothrow) BYTE[encodedSize];
    if (!pBytes)
    {
        std::free(pEncoded);
        return Fail("Out of memory");
    }
    std::memcpy(pBytes, pEncoded, encodedSize);
    std::free(pEncoded);
    pBuffer = pBytes;
    size = static_cast<long>(encodedSize);
    return true;
}

bool CxImage::EncodePng(BYTE*& pBuffer, long& size)
{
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

bool CxImage::DecodeJpeg(const BYTE* pBuffer, DWORD size)
{
    std::vector<BYTE> bits;
    DWORD width = 0;
    DWORD height = 0;
    char szMessage[JMSG_LENGTH_MAX] = {};
    if (!DecompressJpeg(pBuffer, size, &bits, &width, &height, szMessage))
        return Fail(szMessage[0] ? CString(szMessage) : CString("JPEG decoding failed"));
    m_bits.swap(bits);
    m_dwWidth = width;
    m_dwHeight = height;
    return true;
}

bool CxImage::Decode(const BYTE* pBuffer, DWORD size, DWORD imageType)
{
    Destroy();
    if (imageType != CXIMAGE_FORMAT_PNG && imageType != CXIMAGE_FORMAT_BMP && imageType != CXIMAGE_FORMAT_JPG)
        return Fail("Unsupported image type");
    if (!pBuffer || size == 0)
        return Fail("No data to decode");
    if (imageType == CXIMAGE_FORMAT_BMP)
        return DecodeBmp(pBuffer, size);
    if (imageType == CXIMAGE_FORMAT_JPG)
        return DecodeJpeg(pBuffer, size);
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

void CxImage::Clear(BYTE value)
{
    std::fill(m_bits.begin(), m_bits.end(), value);
}

bool CxImage::AlphaCreate()
{
    if (!IsValid())
        return Fail("No picture for an alpha layer");
    try
    {
        m_alpha.assign(static_cast<size_t>(m_dwWidth) * m_dwHeight, 255);
    }
    catch (const std::bad_alloc&)
    {
        return Fail("Out of memory");
    }
    return true;
}

BYTE CxImage::AlphaGet(long x, long y) const
{
    if (m_alpha.empty() || x < 0 || y < 0 || x >= static_cast<long>(m_dwWidth) ||
        y >= static_cast<long>(m_dwHeight))
        return 255;
    return m_alpha[static_cast<size_t>(y) * m_dwWidth + static_cast<size_t>(x)];
}

void CxImage::AlphaSet(long x, long y, BYTE level)
{
    if (m_alpha.empty() || x < 0 || y < 0 || x >= static_cast<long>(m_dwWidth) ||
        y >= static_cast<long>(m_dwHeight))
        return;
    m_alpha[static_cast<size_t>(y) * m_dwWidth + static_cast<size_t>(x)] = level;
}

bool CxImage::Resample(long newWidth, long newHeight, int mode)
{
    if (!IsValid())
        return Fail("No picture to resample");
    if (mode != RESAMPLE_BILINEAR)
        return Fail("Unsupported resampling mode");
    if (newWidth <= 0 || newHeight <= 0 ||
        !IsAcceptedSize(static_cast<DWORD>(newWidth), static_cast<DWORD>(newHeight)))
        return Fail("Picture size out of range");
    CxImage result;
    if (!result.Create(static_cast<DWORD>(newWidth), static_cast<DWORD>(newHeight)) ||
        (AlphaIsValid() && !result.AlphaCreate()))
        return Fail(result.GetLastError());
    // The centres of the new pixels over the old ones, clamped at the edges.
    const auto source = [](long target, long newSize, DWORD oldSize, long* pLow, double* pFraction)
    {
        const double lfAt = std::clamp((target + 0.5) * oldSize / newSize - 0.5, 0.0, oldSize - 1.0);
        *pLow = std::min(static_cast<long>(lfAt), static_cast<long>(oldSize) - 1);
        *pFraction = lfAt - *pLow;
    };
    const DWORD stride = GetEffWidth();
    for (long y = 0; y < newHeight; ++y)
    {
        long y0 = 0;
        double fy = 0.0;
        source(y, newHeight, m_dwHeight, &y0, &fy);
        const long y1 = std::min(y0 + 1, static_cast<long>(m_dwHeight) - 1);
        BYTE* pTarget = result.GetBits(static_cast<DWORD>(y));
        for (long x = 0; x < newWidth; ++x)
        {
            long x0 = 0;
            double fx = 0.0;
            source(x, newWidth, m_dwWidth, &x0, &fx);
            const long x1 = std::min(x0 + 1, static_cast<long>(m_dwWidth) - 1);
            const auto mix = [fx, fy](double v00, double v01, double v10, double v11)
            {
                const double lfValue =
                    (v00 * (1 - fx) + v01 * fx) * (1 - fy) + (v10 * (1 - fx) + v11 * fx) * fy;
                return static_cast<BYTE>(std::lround(std::clamp(lfValue, 0.0, 255.0)));
            };
            for (int k = 0; k < 3; ++k)
            {
                const auto at = [&](long xx, long yy)
                { return m_bits[static_cast<size_t>(yy) * stride + xx * 3 + k]; };
                pTarget[x * 3 + k] = mix(at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1));
            }
            if (AlphaIsValid())
                result.AlphaSet(x, y,
                                mix(AlphaGet(x0, y0), AlphaGet(x1, y0), AlphaGet(x0, y1), AlphaGet(x1, y1)));
        }
    }
    const CString strError = m_strLastError;
    *this = result;
    m_strLastError = strError;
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
