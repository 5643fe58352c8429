#pragma once

#include <vector>

#include "platform/ui/GdiTypes.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Encoded image types.
inline constexpr DWORD CXIMAGE_FORMAT_UNKNOWN = 0;
inline constexpr DWORD CXIMAGE_FORMAT_BMP = 1;
inline constexpr DWORD CXIMAGE_FORMAT_JPG = 3;
inline constexpr DWORD CXIMAGE_FORMAT_PNG = 4;

// The image codec kit: a 24-bit bitmap (rows bottom-up, blue, green and red bytes, each row padded
// to a multiple of 4 bytes, as a device-independent bitmap) that is encoded to PNG, JPEG and BMP
// and decoded from them in memory. Failures leave a text for GetLastError.
class CxImage
{
public:
    // Larger pictures are refused when decoded or created: a texture or picture of the program
    // never comes near them, and a damaged size must not claim the memory.
    static constexpr DWORD MAX_SIDE = 16384;
    static constexpr DWORD MAX_PIXELS = 4096 * 4096;
    static constexpr DWORD BMP_PIXELS_PER_METER = 2952;

    CxImage() = default;
    CxImage(const CxImage& other) = default;
    CxImage& operator=(const CxImage& other) = default;
    virtual ~CxImage() = default;

    // A black picture; false, the image left invalid, for a size of 0 or over the limits, a depth
    // other than 24 bits or no memory.
    bool Create(DWORD width, DWORD height, DWORD bitsPerPixel = 24);
    void Destroy();
    bool IsValid() const { return m_dwWidth > 0 && m_dwHeight > 0; }
    DWORD GetWidth() const { return m_dwWidth; }
    DWORD GetHeight() const { return m_dwHeight; }
    DWORD GetBpp() const { return IsValid() ? 24 : 0; }
    // Bytes per row, padding included.
    DWORD GetEffWidth() const { return (m_dwWidth * 3 + 3) & ~3u; }
    // The row counted from the bottom; null outside the picture.
    BYTE* GetBits(DWORD row = 0);
    const BYTE* GetBits(DWORD row = 0) const;

    // y counts from the bottom row. Outside the picture the colour is black and nothing is set.
    COLORREF GetPixelColor(long x, long y) const;
    void SetPixelColor(long x, long y, COLORREF color);

    // Every byte of the colours set to the value (0 black, 255 white); the alpha layer is kept.
    void Clear(BYTE value = 0);

    // The alpha layer: one byte per pixel, 255 opaque, 0 fully transparent. Created opaque; y counts
    // from the bottom row as for the colours. Outside the picture or without the layer, reads give
    // 255 and writes do nothing.
    bool AlphaCreate();
    void AlphaDelete() { m_alpha.clear(); }
    bool AlphaIsValid() const { return !m_alpha.empty(); }
    BYTE AlphaGet(long x, long y) const;
    void AlphaSet(long x, long y, BYTE level);

    // The picture, and its alpha layer, resampled to the new size; mode 1 interpolates each
    // channel bilinearly between the four nearest pixels. False, the picture unchanged, for an
    // invalid picture or size or another mode.
    static constexpr int RESAMPLE_BILINEAR = 1;
    bool Resample(long newWidth, long newHeight, int mode);

    // The picture of a bitmap of the window layer, at its size (bitmaps here hold their colours, so
    // no palette is needed); false, the image left invalid, for a bitmap that cannot be read.
    bool CreateFromHBITMAP(HBITMAP hBitmap);

    // A new buffer (released with FreeMemory) of the encoded picture and its size (PNG, an
    // uncompressed 24-bit BMP file, or JPEG at the JPEG quality); false with neither for an invalid picture,
    // an unknown type or a failed encoding.
    bool Encode(BYTE*& pBuffer, long& size, DWORD imageType);
    // 0 to 100; 90 until set.
    void SetJpegQuality(BYTE quality) { m_jpegQuality = quality > 100 ? 100 : quality; }
    BYTE GetJpegQuality() const { return m_jpegQuality; }
    static void FreeMemory(void* pBuffer);
    // Replaces the picture with a PNG, JPEG (grey or colour) or uncompressed BMP one; on failure
    // the image is left invalid. An alpha channel is dropped over black.
    bool Decode(const BYTE* pBuffer, DWORD size, DWORD imageType);

    // Draws the picture into (x, y, cx, cy) of the DC in logical units, stretched to it (a size
    // of -1 keeps the picture's), within the clipping rectangle when one is given, scaled smoothly
    // with bSmooth. 1, or 0 for an invalid picture or DC.
    long Draw(HDC hdc, long x = 0, long y = 0, long cx = -1, long cy = -1, RECT* pClipRect = nullptr,
              bool bSmooth = false);
    long Draw(HDC hdc, const RECT& rect, RECT* pClipRect = nullptr, bool bSmooth = false);

    const char* GetLastError() const { return m_strLastError.GetString(); }

private:
    bool Fail(const CString& text);
    bool DecodeBmp(const BYTE* pBuffer, DWORD size);
    bool DecodeJpeg(const BYTE* pBuffer, DWORD size);
    bool EncodePng(BYTE*& pBuffer, long& size);
    bool EncodeBmp(BYTE*& pBuffer, long& size);
    bool EncodeJpeg(BYTE*& pBuffer, long& size);

    DWORD m_dwWidth = 0;
    DWORD m_dwHeight = 0;
    std::vector<BYTE> m_bits;
    std::vector<BYTE> m_alpha;
    BYTE m_jpegQuality = 90;
    CString m_strLastError;
};
