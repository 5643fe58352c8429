#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "platform/win/String.h"

class CParametersFile;
class CViewerSettings;

// Live windows: the general screen and the first and second channels viewers.
inline constexpr int CHANNELS_VIEWER_WINDOWS = 3;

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
    void SetNumberOfViews(int n) { m_iNumberOfViews.store(n); }
    // 1 for the general screen; 1, 2, 3, 4, 6, 8, 9, 12, 15 or 16 for a channels viewer.
    bool IsAllowedNumberOfViews(int n) const;
    bool IsVisible() const { return m_bVisible.load(); }
    void SetVisible(bool bVisible) { m_bVisible.store(bVisible); }
    bool IsHorizontal() const { return m_bHorizontal.load(); }
    void SetHorizontal(bool bHorizontal) { m_bHorizontal.store(bHorizontal); }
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

    int m_iWindow;
    std::vector<std::unique_ptr<CViewerSettings>> m_arrViews;
    std::atomic<int> m_iNumberOfViews{1};
    std::atomic<bool> m_bVisible{true};
    std::atomic<bool> m_bHorizontal{true};
};
