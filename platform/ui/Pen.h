#pragma once

#include "platform/ui/GdiObject.h"

// A pen: style, width in logical units (0 and 1 draw one pixel wide) and colour. Styles other
// than solid and null draw solid when wider than 1, as the platform's pens do.
class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);

    static CPen* FromHandle(HPEN hPen);
    operator HPEN() const { return m_hObject; }

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePenIndirect(const LOGPEN* lpLogPen);
    int GetLogPen(LOGPEN* pLogPen) const;
};

HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
