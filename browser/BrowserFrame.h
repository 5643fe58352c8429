#pragma once

#include "platform/ui/RuntimeClass.h"
#include "platform/ui/SplitterWnd.h"
#include "shell/ZoltMDIChildWnd.h"

class CBrowserDrawingView;
class CBrowserFilterView;
class CBrowserFolderView;
class CBrowserTreeView;

// The file browser's frame: a left column of three panes (filter, folder tree, file list) beside
// the thumbnail pane, in two static splitters whose sizes and the frame's place are kept in
// "Splitter Windows Sizes" of the main settings file between runs.
class CBrowserFrame : public CZoltMDIChildWnd
{
    DECLARE_DYNCREATE(CBrowserFrame)

public:
    // The left column's width and its rows' heights when nothing is stored yet.
    static constexpr int DEFAULT_LEFT_WIDTH = 424;
    static constexpr int DEFAULT_ROW_HEIGHTS[3] = {134, 150, 150};
    // What the frame adds around the default thumbnail pane on a first run.
    static constexpr int FIRST_RUN_EXTRA_WIDTH = 464;
    static constexpr int FIRST_RUN_EXTRA_HEIGHT = 40;

    CBrowserFrame() = default;

    // Made at the stored place and size, or on a first run as large as the default thumbnail
    // pane and the left column need; maximised when it was.
    BOOL LoadFrame(UINT nIDResource,
                   DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    void ActivateFrame(int nCmdShow = -1) override;
    // Printing, its page setup and the thumbnails' palette are the thumbnail pane's, whichever pane
    // has the focus.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CBrowserDrawingView* GetDrawingView() const;
    CBrowserFilterView* GetFilterView() const;
    CBrowserTreeView* GetTreeView() const;
    CBrowserFolderView* GetFolderView() const;
    const CSplitterWnd& GetLeftSplitter() const { return m_wndLeftSplitter; }
    const CSplitterWnd& GetOuterSplitter() const { return m_wndOuterSplitter; }

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // The splitters' sizes, the frame's place and the browsed folder into the settings.
    void OnDestroy();
    // Rebuilds the tree, returns to its folder while it exists, and refills the list.
    void OnViewRefresh();

    DECLARE_MESSAGE_MAP()

private:
    CSplitterWnd m_wndOuterSplitter;
    CSplitterWnd m_wndLeftSplitter;
    bool m_bShowMaximized = false;
};
