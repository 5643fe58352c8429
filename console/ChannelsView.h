#pragma once

#include <memory>

#include "console/ParentChannelsView.h"

class CChannelsViewerSettings;
class CZoltToolBar;

// The titles of the two channels viewers' frames.
inline constexpr char CHANNELS_VIEWER_1_TITLE[] = "Channels Viewer (1st)";
inline constexpr char CHANNELS_VIEWER_2_TITLE[] = "Channels Viewer (2nd)";

// The first or second channels viewer (windows 1 and 2): a grid of up to 16 live views laid out
// by the window's layout, whose views are swapped by dragging one onto another. Closing its frame
// only hides it. GUI thread only.
class CChannelsView : public CParentChannelsView
{
public:
    // iWindow 1 or 2.
    explicit CChannelsView(int iWindow);
    ~CChannelsView() override;

    // Once: the base's layout and the frame titled after the window.
    void OnInitialUpdate() override;
    void OnNewLine(CDC* pDC, int iLine) override;
    BOOL UpdateLayers() override { return FALSE; }
    void RepaintLayers() override {}
    void RefreshItem(int /*iItem*/, bool /*bForward*/) override {}
    // "Channels window placement" and "Second channels window placement".
    CString GetWindowPlacementKey() const override;
    // Falx Scan has no scan line to point at: the views' arrows hide while it runs.
    void UpdateLayerVisibility() override;
    void GetGridPosition(int iWindow, int* piColumn, int* piRow) const override;
    void GetGridSize(int* piColumns, int* piRows) const override;
    // The acquisition setting "Channels viewer text font size".
    int GetTextFontSize() const override;
    int GetMinimumFontSize() const override { return 8; }

    // The view under a client point of a client W x H wide and high for a grid of C x R: column
    // x / (W / C) and row y / (H / R), each held to the last; -1 for an empty client or grid.
    static int FindCell(int x, int y, int iWidth, int iHeight, int iColumns, int iRows, int* piColumn,
                        int* piRow);
    // The view of the layout under the client point; -1 for none.
    int FindViewAt(POINT point) const;
    // The two views exchange their channels, directions, filters, ranges and flags; nothing when
    // they are the same, either is negative or not among the views shown.
    BOOL SwapViews(int iFrom, int iTo);
    int GetDraggedView() const { return m_iDraggedView; }
    // The window's own bar (IDR_CHANNELS) in its frame; null when it could not be made.
    CZoltToolBar* GetViewToolBar() const { return m_pToolBar.get(); }

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    // The view under the point is shown in the general screen's view: both channel slots, the
    // oscilloscope, save and XY flags and the 3D parameters. FALSE when no view is under it or
    // there is no general screen.
    BOOL SendViewToGeneralScreen(POINT point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    // ID_CHANNELS_NUMBER_OF_CHANNELS_1 ... _16 and the two orientations, on the window's layout.
    void OnNumberOfViews(UINT nID);
    void OnUpdateNumberOfViews(CCmdUI* pCmdUI);
    void OnLayoutOrientation(UINT nID);
    void OnUpdateLayoutOrientation(CCmdUI* pCmdUI);
    // The view under the point becomes the viewer settings bar's and its menu offers its
    // oscilloscope mode, save mark and the directions of its shown slots.
    void OnContextMenu(CWnd* pWnd, CPoint point);
    // The menu's commands, carried out by the viewer settings bar on the view it shows.
    void OnViewCommand(UINT nID);
    // The frame's close request: the frame's show command of this window hides it.
    LRESULT OnChildFrameClose(WPARAM wParam, LPARAM lParam);

protected:
    // The base's window, then the window's own bar in its frame.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

private:
    DECLARE_MESSAGE_MAP()

    CChannelsViewerSettings* GetLayout() const;

    int m_iDraggedView = -1;
    std::unique_ptr<CZoltToolBar> m_pToolBar;
};
