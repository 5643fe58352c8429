#pragma once

#include <atomic>
#include <memory>
#include <vector>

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
    bool IsVisible() const { return m_bVisible.load(); }
    void SetVisible(bool bVisible) { m_bVisible.store(bVisible); }
    // Null outside 0 to the maximum less one.
    CViewerSettings* GetView(int iIndex) const;

private:
    int m_iWindow;
    std::vector<std::unique_ptr<CViewerSettings>> m_arrViews;
    std::atomic<int> m_iNumberOfViews{1};
    std::atomic<bool> m_bVisible{true};
};
