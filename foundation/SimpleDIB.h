#pragma once

#include "platform/ui/BitmapInfo.h"
#include "platform/ui/DC.h"
#include "platform/win/Types.h"

// A DIB section (rows bottom-up, each padded to 4 bytes) selected into a memory DC of its own,
// for drawing with the DC or with OpenGL and reading the bits afterwards. Deleted by its owner.
class CSimpleDIB
{
public:
    CSimpleDIB() = default;
    CSimpleDIB(const CSimpleDIB&) = delete;
    CSimpleDIB& operator=(const CSimpleDIB&) = delete;
    ~CSimpleDIB();

    // 24 or 32 bits per pixel; the pixels start black. A surface made before is released first.
    // FALSE with a log line for a size below 1 x 1 or without memory; the DC then exists and
    // holds no bitmap of this object.
    BOOL Create(int width, int height, int bitCount);
    // Puts the DC's own bitmap back, deletes the section and the DC.
    void Release();

    const BITMAPINFOHEADER& GetHeader() const { return m_header; }
    // Drawing of the DC reaches the bits at GdiFlush.
    BYTE* GetBits() const { return m_pBits; }
    CDC* GetDC() { return &m_dc; }
    HBITMAP GetBitmapHandle() const { return m_hBitmap; }
    int GetWidth() const { return m_header.biWidth; }
    int GetHeight() const { return m_header.biHeight; }

private:
    void FreeSection();

    BITMAPINFOHEADER m_header{};
    BYTE* m_pBits = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    CDC m_dc;
};
