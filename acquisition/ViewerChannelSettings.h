#pragma once

#include <atomic>

#include "platform/win/String.h"

class CChannelInput;
class CImageSTMAcquired;
class CParametersFile;

// Directions of a channel slot of a live view.
inline constexpr int VIEWER_DIRECTION_FORWARD = 0;
inline constexpr int VIEWER_DIRECTION_BACKWARD = 1;
inline constexpr int VIEWER_DIRECTION_BOTH = 2;

// One channel slot of a view of a live window: its channel, the directions it shows, whether it is
// shown, and the unit and range in which the view draws it. The GUI thread changes the channel,
// direction and shown flag while the DSP thread reads them, so those are atomic.
class CViewerChannelSettings
{
public:
    CViewerChannelSettings();
    virtual ~CViewerChannelSettings() = default;

    // Not owned: the input channels manager keeps the channel. Its name is kept to bind the slot
    // again after the channel list changed.
    void SetChannel(CChannelInput* pChannel);
    CString GetChannelName() const { return m_strChannelName; }
    // The input channel of the kept name, or none.
    void ReassignChannel();
    CChannelInput* GetChannel() const { return m_pChannel.load(); }
    void SetDirection(int iDirection) { m_iDirection.store(iDirection); }
    int GetDirection() const { return m_iDirection.load(); }
    void SetShown(bool bShown) { m_bShown.store(bShown); }
    bool IsShown() const { return m_bShown.load(); }
    // The acquisition document's image of the channel's data index in that direction; null
    // without document or channel, when the slot's direction leaves it out, and (backward) when
    // the X scan runs forward only.
    CImageSTMAcquired* GetForwardImage() const;
    CImageSTMAcquired* GetBackwardImage() const;

    // The keys "Channel n" and its " Unit", " Forward", " Backward", " Filter", " Offset", " Range"
    // and " Visible" of slot n (1 or 2) in the view's section; the channel is found by its name.
    void Write(CParametersFile& file, const CString& strSection, int iSlotNumber) const;
    void Read(CParametersFile& file, const CString& strSection, int iSlotNumber);

    CString m_strUnit;
    CString m_strFilter;
    double m_lfOffset = 0.0;
    double m_lfRange = 1.0;

private:
    std::atomic<CChannelInput*> m_pChannel{nullptr};
    CString m_strChannelName;
    std::atomic<int> m_iDirection{VIEWER_DIRECTION_FORWARD};
    std::atomic<bool> m_bShown{true};
};
