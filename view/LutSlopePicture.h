#pragma once

#include "platform/ui/Static.h"
#include "platform/win/Types.h"

// The small picture beside a smoothing control of the palette editor: a curve smoothed through
// its control points, or its end slope found by itself ("Automatic") or held flat ("Zero"). Drawn
// in grey while the control beside it is disabled. GUI thread only.
class CLutSlopePicture : public CStatic
{
public:
    enum Kind_e
    {
        KIND_SMOOTH,
        KIND_AUTOMATIC,
        KIND_ZERO
    };
    static constexpr COLORREF CURVE_COLOUR = RGB(20, 40, 150);
    static constexpr COLORREF SLOPE_COLOUR = RGB(200, 30, 30);
    static constexpr COLORREF DISABLED_COLOUR = RGB(160, 160, 160);

    explicit CLutSlopePicture(Kind_e eKind) : m_eKind(eKind) {}

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

private:
    Kind_e m_eKind;
};
