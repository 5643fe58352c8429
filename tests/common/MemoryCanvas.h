#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

// A memory DC with a bitmap of its own selected, as a window's DC outside a paint draws into;
// tests read its pixels back.
class CMemoryCanvas
{
public:
    CMemoryCanvas(int cx, int cy) : m_width(cx), m_height(cy)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, cx, cy);
        m_pOld = m_dc.SelectObject(&m_bitmap);
    }
    // Filled with one colour first.
    CMemoryCanvas(int cx, int cy, COLORREF fill) : CMemoryCanvas(cx, cy)
    {
        m_dc.FillSolidRect(0, 0, cx, cy, fill);
    }
    ~CMemoryCanvas() { m_dc.SelectObject(m_pOld); }
    CMemoryCanvas(const CMemoryCanvas&) = delete;
    CMemoryCanvas& operator=(const CMemoryCanvas&) = delete;

    CDC* GetDC() { return &m_dc; }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }

protected:
    const int m_width;
    const int m_height;
    CDC m_dc;

private:
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};
