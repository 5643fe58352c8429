#include "foundation/SimpleDIB.h"

#include "foundation/Logger.h"
#include "platform/ui/Dib.h"
#include "platform/ui/GdiObject.h"

CSimpleDIB::~CSimpleDIB()
{
    Release();
}

void CSimpleDIB::FreeSection()
{
    if (m_hOldBitmap)
        ::SelectObject(m_dc.GetSafeHdc(), m_hOldBitmap);
    m_hOldBitmap = nullptr;
    if (m_hBitmap)
        ::DeleteObject(m_hBitmap);
    m_hBitmap = nullptr;
    m_pBits = nullptr;
    m_header = {};
}

void CSimpleDIB::Release()
{
    FreeSection();
    if (m_dc.GetSafeHdc())
        m_dc.DeleteDC();
}

BOOL CSimpleDIB::Create(int width, int height, int bitCount)
{
    Release();
    if (width < 1 || height < 1 || (bitCount != 24 && bitCount != 32))
    {
        LogMessage("[CSimpleDIB::Create] A DIB of %d x %d with %d bits is refused", width, height, bitCount);
        return FALSE;
    }
    if (!m_dc.CreateCompatibleDC(nullptr))
        return FALSE;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER),
                      width,
                      height,
                      1,
                      static_cast<WORD>(bitCount),
                      BI_RGB,
                      static_cast<DWORD>(DibRowBytes(width, static_cast<WORD>(bitCount)) * height),
                      0,
                      0,
                      0,
                      0};
    void* pBits = nullptr;
    m_hBitmap = CreateDIBSection(m_dc.GetSafeHdc(), &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!m_hBitmap || !pBits)
    {
        FreeSection();
        LogMessage("[CSimpleDIB::Create] No memory for a DIB of %d x %d", width, height);
        return FALSE;
    }
    m_hOldBitmap = ::SelectObject(m_dc.GetSafeHdc(), m_hBitmap);
    m_pBits = static_cast<BYTE*>(pBits);
    m_header = info.bmiHeader;
    return TRUE;
}
