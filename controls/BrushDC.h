#pragma once

#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/win/Types.h"

// A brush selected into a DC for the life of the object: a solid brush of the colour, or the
// stock hollow brush for CLR_NONE_BRUSH. The brush the DC had comes back at the end. GUI thread
// only.
class CBrushDC
{
public:
    static constexpr COLORREF CLR_NONE_BRUSH = static_cast<COLORREF>(-1);

    CBrushDC(CDC& dc, COLORREF crColor);
    ~CBrushDC();
    CBrushDC(const CBrushDC&) = delete;
    CBrushDC& operator=(const CBrushDC&) = delete;

    // The DC's previous brush back, then this object's brush made anew in the colour.
    void SetColor(COLORREF crColor);

private:
    void Select(COLORREF crColor);

    CDC& m_dc;
    CBrush m_brush;
    CBrush* m_pOldBrush = nullptr;
};
