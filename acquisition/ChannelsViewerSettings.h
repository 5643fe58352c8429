#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CParametersFile;
class CLiveWindow;
class CViewerSettings;

// Live windows: the general screen and the first and second channels viewers.
inline constexpr int CHANNELS_VIEWER_WINDOWS = 3;
// Posted to a live window when its layout's number of views (wParam n) or orientation (wParam
// TRUE horizontal) changed, for its toolbar's choices.
inline constexpr UINT WM_VIEWER_NUMBER_OF_VIEWS_CHANGED = 0x80A5;
inline constexpr UINT WM_VIEWER_ORIENTATION_CHANGED = 0x80A6;

// The layout of one live window: its views (1 for the general screen, 16 for a channels viewer,
// all made at once with their indices), how many of them it shows and whether it is shown.
class CChannelsViewerSettings
{
public:
    explicit CChannelsViewerSettings(int iWindow);
    CChannelsViewerSettings(const CChannelsViewerSettings&) = delete;
    CChannelsViewerSettings& operator=(const CChannelsViewerSettings&) = delete;
    virtual ~CChannelsViewerSettings();

    int GetIndex() const { return m_iWindow; }
    int GetMaxNumberOfViews() const { return static_cast<int>(m_arrViews.size()); }
    // The views shown: the first n, never more than there are.
    int GetNumberOfViews() const;
    // Callers pass allowed numbers. The view width goes to the layout file, the viewer settings
    // bar refreshes when it shows this window, and the live window of this layout, when it exists,
    // is laid out anew and told (WM_VIEWER_NUMBER_OF_VIEWS_CHANGED).
    void SetNumberOfViews(int n);
    // 1 for the general screen; 1, 2, 3, 4, 6, 8, 9, 12, 15 or 16 for a channels viewer.
    bool IsAllowedNumberOfViews(int n) const;
    bool IsVisible() const { return m_bVisible.load(); }
    // The live window of this layout, when it exists: shown with its frame and painted anew, or
    // hidden, the view before its frame.
    void SetVisible(bool bVisible);
    bool IsHorizontal() const { return m_bHorizontal.load(); }
    // As the number of views, without the width; the window is told with
    // WM_VIEWER_ORIENTATION_CHANGED.
    void SetHorizontal(bool bHorizontal);
    // The client width of the live window over the columns, as its width key in "General
    // Settings" of the present mode's layout file; nothing without the window or a width key.
    void WriteViewWidth() const;
    // The grid of the views shown: columns first, rows = views / columns; row by row when
    // horizontal, column by column otherwise.
    int GetColumns() const;
    int GetRows() const;
    int GetViewIndex(int iColumn, int iRow) const;
    // Null outside 0 to the maximum less one.
    CViewerSettings* GetView(int iIndex) const;
    // The keys of "General Settings" of this window ("" where it has none).
    CString GetVisibleKey() const;
    CString GetNumberOfViewsKey() const;
    CString GetHorizontalKey() const;
    CString GetWidthKey() const;
    // The window keys, then every view of the array.
    void Read(CParametersFile& file);
    void Write(CParametersFile& file) const;
    // A slot of any view of the array shows a channel of that name.
    bool ShowsChannel(const CString& strName) const;
    // The main data indices of the channels of the visible slots of views marked Save (all views
    // of the array), each once and never iExcluded, appended.
    void CollectSavedDataIndices(std::vector<int>& arrIndices, int iExcluded) const;
    // Every slot of every view of the array takes its channel's present factor for its unit.
    void RefreshViews();
    // Every slot of every view of the array binds again to the input channel of its name.
    void ReassignChannels();

private:
    template <class Visit> void ForEachSlot(Visit visit);
    // The live window whose layout this is (the acquisition document's of this index); null
    // while it does not exist.
    CLiveWindow* GetWindow() const;
    void RefreshSettingsBar() const;
    // The window's columns and rows follow the layout; it is told with the message and wParam.
    void RelayoutWindow(UINT message, WPARAM wParam) const;

    int m_iWindow;
    std::vector<std::unique_ptr<CViewerSettings>> m_arrViews;
    std::atomic<int> m_iNumberOfViews{1};
    std::atomic<bool> m_bVisible{true};
    std::atomic<bool> m_bHorizontal{true};
};
