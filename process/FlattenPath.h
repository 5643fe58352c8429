#pragma once

#include "platform/win/Array.h"
#include "platform/win/Point.h"
#include "platform/win/Rect.h"

// A path drawn over an image preview to mark a band taken as flat substrate: its points in the
// drawing window's client coordinates in the order drawn, and the band's width in pixels.
class CFlattenPath
{
public:
    CFlattenPath() = default;
    CFlattenPath(const CFlattenPath& other) = default;
    CFlattenPath& operator=(const CFlattenPath& other) = default;

    int GetSize() const { return m_arrPoints.GetSize(); }
    // (0, 0) out of range.
    CPoint GetPoint(int index) const;
    // Ignored out of range.
    void SetPoint(int index, const CPoint& point);
    // Out of range: a scratch point, with a log line.
    CPoint& ElementAt(int index);
    void AddPoint(const CPoint& point) { m_arrPoints.Add(point); }
    void RemoveAllPoints() { m_arrPoints.RemoveAll(); }
    int GetWidth() const { return m_iWidth; }
    void SetWidth(int iWidth) { m_iWidth = iWidth; }

    // Where the path crosses image line i (row i for direction 0, column i for 1), whose first
    // pixel shows at (x, y) of the drawing rectangle (left, top, right, bottom): true with the
    // crossing in pixel indices. Only lines from the path's first point on, inside the rectangle,
    // are crossed; a path of fewer than 2 points crosses nothing. Where the segment's ends share
    // the line's pixel index, the end nearer the line in the window is taken.
    bool CrossLine(int iDirection, const CRect& drawing, int x, int y, int iLine, int rows, int columns,
                   CPoint* pCrossing) const;

private:
    CArray<CPoint> m_arrPoints;
    int m_iWidth = 1;
    CPoint m_ptOutOfRange;
};
