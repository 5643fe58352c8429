#pragma once

#include <atomic>

#include "acquisition/ViewerChannelSettings.h"
#include "platform/win/String.h"

class CParametersFile;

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
    // "Image 0" for the general screen's view, "Image n" and "Second Image n" (n the view index + 1)
    // for the views of the channels viewers.
    CString GetSectionName() const;
    // "Osci", "Save", "XY", the keys of both slots and, for the general screen, "3D Representation".
    void Write(CParametersFile& file) const;
    void Read(CParametersFile& file);

    std::atomic<bool> m_bOsci{false};
    std::atomic<bool> m_bXY{false};
    std::atomic<bool> m_b3DRepresentation{false};

private:
    int m_iWindow;
    int m_iView;
    CViewerChannelSettings m_tpChannels[CHANNEL_SLOTS];
    std::atomic<bool> m_bSave{false};
};
