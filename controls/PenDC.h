#pragma once

#include "platform/ui/DC.h"
#include "platform/ui/Pen.h"
#include "platform/win/Types.h"

// A solid pen one pixel wide selected into a DC for the life of the object; the pen the DC had
// comes back at the end. GUI thread only.
class CPenDC
{
public:
    CPenDC(CDC& dc, COLORREF crColor);
    ~CPenDC();
    CPenDC(const CPenDC&) = delete;
    CPenDC& operator=(const CPenDC&) = delete;

    COLORREF GetColor() const { return m_crColor; }

private:
    CDC& m_dc;
    CPen m_pen;
    CPen* m_pOldPen = nullptr;
    COLORREF m_crColor;
};
