#pragma once

#include "platform/win/Point.h"
#include "platform/win/Types.h"

class CControlBar;
class CDockDragTracker;

// The drag and dock operations of a control bar. StartDrag follows the mouse from a press on the
// bar: once the mouse has moved a few pixels with the button down the bar floats under it, and
// the release ends the drag. ToggleDocking floats a docked bar where it is and docks a floating
// one where it docked last. GUI thread only.
class CDockContext
{
public:
    explicit CDockContext(CControlBar* pBar);
    ~CDockContext();
    CDockContext(const CDockContext&) = delete;
    CDockContext& operator=(const CDockContext&) = delete;

    // ptScreen: where the button went down, in screen coordinates.
    void StartDrag(CPoint ptScreen);
    // Moves a dragged bar with the mouse (screen coordinates); the first move beyond the drag
    // distance floats it.
    void Move(CPoint ptScreen);
    // The button went up: the drag ends where the bar is.
    void EndDrag();
    BOOL IsDragging() const { return m_bDragging ? TRUE : FALSE; }
    void ToggleDocking();

    CControlBar* m_pBar;

private:
    CDockDragTracker* m_pTracker = nullptr;
    CPoint m_ptStart;
    CPoint m_ptBarStart;
    bool m_bDragging = false;
    bool m_bMoved = false;
};
