#pragma once

#include <atomic>

#include "acquisition/ViewerChannelSettings.h"

// One view of a live window: its two channel slots and whether its images are saved with each
// frame. The second slot starts hidden.
class CViewerSettings
{
public:
    static constexpr int CHANNEL_SLOTS = 2;

    CViewerSettings(int iWindow, int iView);
    CViewerSettings(const CViewerSettings&) = delete;
    CViewerSettings& operator=(const CViewerSettings&) = delete;
    virtual ~CViewerSettings() = default;

    int GetWindowIndex() const { return m_iWindow; }
    int GetViewIndex() const { return m_iView; }
    // Slot 0 or 1; null for another index.
    CViewerChannelSettings* GetChannelSettings(int iSlot);
    const CViewerChannelSettings* GetChannelSettings(int iSlot) const;
    void SetSave(bool bSave) { m_bSave.store(bSave); }
    bool IsSave() const { return m_bSave.load(); }

private:
    int m_iWindow;
    int m_iView;
    CViewerChannelSettings m_tpChannels[CHANNEL_SLOTS];
    std::atomic<bool> m_bSave{false};
};
