#pragma once

#include <vector>

#include "platform/ui/WindowTypes.h"
#include "platform/win/Types.h"

class CWnd;

// Anchors: where a corner of a child stays, as percentages of its window's client width and
// height.
inline constexpr SIZE TOP_LEFT = {0, 0};
inline constexpr SIZE BOTTOM_LEFT = {0, 100};
inline constexpr SIZE BOTTOM_RIGHT = {100, 100};
// The bottom-right anchor of a child that keeps its size.
inline constexpr SIZE NOANCHOR = {-1, -1};

// One laid-out child: its corners sit at their anchors' points moved by the margins. A child
// without a bottom-right anchor keeps its size, held in sizeMarginBR.
struct LAYOUTINFO
{
    HWND hWnd = nullptr;
    UINT nCallbackID = 0;
    SIZE sizeTypeTL = TOP_LEFT;
    SIZE sizeMarginTL = {0, 0};
    SIZE sizeTypeBR = NOANCHOR;
    SIZE sizeMarginBR = {0, 0};
};

// The layout part of the resizable-window kit: children anchored to the corners of their window
// keep their distances to those points when the window changes size. A callback item is placed
// by the window itself, after the anchored children have moved. GUI thread only.
class CResizableLayout
{
public:
    CResizableLayout() = default;
    virtual ~CResizableLayout() = default;
    CResizableLayout(const CResizableLayout&) = delete;
    CResizableLayout& operator=(const CResizableLayout&) = delete;

protected:
    // The window whose children are laid out.
    virtual CWnd* GetResizableWnd() const = 0;

    // Anchors the child where it is now; a child that does not exist is left out.
    void AddAnchor(HWND hWnd, SIZE sizeTypeTL, SIZE sizeTypeBR = NOANCHOR);
    void AddAnchor(UINT nID, SIZE sizeTypeTL, SIZE sizeTypeBR = NOANCHOR);
    void AddAnchorCallback(UINT nCallbackID);
    // Fills in the item, anchors and margins of a callback (its id given); FALSE leaves it be.
    virtual BOOL ArrangeLayoutCallback(LAYOUTINFO& layout) const;
    // Places the anchored children for the window's client size now, then the callbacks' items.
    void ArrangeLayout() const;
    void RemoveAllAnchors();

private:
    std::vector<LAYOUTINFO> m_arrLayout;
    std::vector<UINT> m_arrCallbacks;
};
