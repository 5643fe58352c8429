#pragma once

#include "foundation/RealPoint.h"
#include "platform/win/CriticalSection.h"
#include "platform/win/Types.h"

class CLithoInstruction;

// What the figures and the run ask of the lithography frame's design view: the conversion between
// the design (nm, origin at the centre of the square lithography area, Y upwards) and pixels, the
// hit tolerance, the tip position of a run and the pen position of a drawing in progress.
class CLithoDesignView
{
public:
    virtual ~CLithoDesignView() = default;

    // The client rectangle; the drawing area is its square of the smaller side.
    void SetClientRect(const RECT& rect) { m_rectClient = rect; }
    RECT GetDrawingArea() const;
    // Design coordinates of a client point, on the design grid with bSnap.
    CRealPoint ClientToDesign(POINT point, bool bSnap) const;
    // The pixel of a design point for a design extent (null: the lithography size for both) in a
    // target rectangle (null: the drawing area).
    CPoint DesignToClient(const CRealPoint& point, const CRealPoint* pExtent, const RECT* pRect) const;
    // The lithography size in nm times the percent divided by 100.
    double GetSizePercent(double lfPercent) const;

    // Any thread: the run moves the tip and the view shows it.
    CRealPoint GetTipPosition() const;
    // The view redraws the tip and the instruction it names.
    virtual void SetTipPosition(double x, double y, CLithoInstruction* pInstruction);
    CLithoInstruction* GetTipInstruction() const;

    // Where a drawing in progress left the pen, in pixels.
    POINT m_ptPen = {0, 0};

private:
    RECT m_rectClient = {0, 0, 0, 0};
    mutable CRITICAL_SECTION m_csTip;
    CRealPoint m_tip;
    CLithoInstruction* m_pTipInstruction = nullptr;
};

// The pixel of a design point (x, y) in the rectangle for the extent (w, h): column = left + (x +
// w/2) x (right - left - 1) / w, row = top + (h/2 - y) x (bottom - top - 1) / h, truncated; the
// rectangle's centre when w or h is 0.
CPoint LithoDesignToClient(const CRealPoint& point, const CRealPoint& extent, const RECT& rect);
// The side of the lithography area in nm: the lithography settings' size, 1000 without them.
double GetLithoSizeNanometers();

// The lithography frame's design view, registered by the frame; null while there is none.
CLithoDesignView* GetLithoDesignView();
void SetLithoDesignView(CLithoDesignView* pView);
