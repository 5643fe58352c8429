#include "litho/instructions/LithoFigureDrawing.h"

#include "litho/LithoColorSettings.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "litho/instructions/LithoNode.h"

namespace
{
// The colours and the dot size while the lithography has no colour settings.
constexpr int DEFAULT_DOT_SIZE = 3;
constexpr COLORREF SELECTED_COLOR = RGB(255, 0, 0);
constexpr COLORREF EXECUTED_COLOR = RGB(0, 160, 0);
constexpr COLORREF NEW_COLOR = RGB(0, 0, 255);
} // namespace

int LithoDotSize()
{
    const CLithoColorSettings* pColors = GetLithoColorSettings();
    return pColors ? pColors->GetDotSize() : DEFAULT_DOT_SIZE;
}

COLORREF LithoStateColor(const LithoNode_t& node)
{
    if (const CLithoColorSettings* pColors = GetLithoColorSettings())
        return node.m_iSelected   ? pColors->GetSelectedColor()
               : node.m_iExecuted ? pColors->GetExecutedColor()
                                  : pColors->GetNewColor();
    return node.m_iSelected ? SELECTED_COLOR : node.m_iExecuted ? EXECUTED_COLOR : NEW_COLOR;
}

CPoint LithoTargetPixel(const CRealPoint& point, SIZE size, POINT origin, const CRealPoint* pExtent)
{
    const double side = GetLithoSizeNanometers();
    const RECT target{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
    return LithoDesignToClient(point, pExtent ? *pExtent : CRealPoint(side, side), target);
}
