#pragma once

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"

// A window's image, as a window's DC outside a paint draws into.
class CImageOfWindow
{
public:
    CImageOfWindow(int cx, int cy)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_bitmap.CreateCompatibleBitmap(&m_dc, cx, cy);
        m_pOld = m_dc.SelectObject(&m_bitmap);
    }
    ~CImageOfWindow() { m_dc.SelectObject(m_pOld); }
    CDC* GetDC() { return &m_dc; }

private:
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_pOld = nullptr;
};
