#pragma once

#include "console/Layer.h"

class CParentChannelsView;
class CViewerSettings;

// The base of the layers of a live channel window: the view and the window it draws for. It draws
// directly, in the window's image area: the cell less the margin on every side.
class CLayerChannelViewer : public CLayer
{
public:
    CLayerChannelViewer(int iKind, CParentChannelsView* pView, int iWindow);

    BOOL DrawsDirectly() const override { return TRUE; }
    void GetRect(RECT* pRect) const override { *pRect = GetImageArea(); }

    CParentChannelsView* GetView() const { return m_pView; }
    int GetWindow() const { return m_iWindow; }
    // Null without view or settings.
    CViewerSettings* GetWindowSettings() const;
    int GetMargin() const;
    // The window's cell, in the view's client coordinates.
    RECT GetLayerRect() const;
    // In the cell's coordinates.
    RECT GetImageArea() const;

    // Rows top + round(L x H / n) to top + round((L + 1) x H / n) - 1 of an inclusive span of H
    // rows from iLow to iHigh; columns are cut alike. A line outside 0..n - 1 takes the whole span.
    static void GetBand(int iLine, int n, int iLow, int iHigh, int* piFirst, int* piLast);

private:
    CParentChannelsView* m_pView;
    int m_iWindow;
};
