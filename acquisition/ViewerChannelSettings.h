#pragma once

#include <atomic>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannelInput;
class CImageSTMAcquired;
class CParametersFile;

// Directions of a channel slot of a live view.
inline constexpr int VIEWER_DIRECTION_FORWARD = 0;
inline constexpr int VIEWER_DIRECTION_BACKWARD = 1;
inline constexpr int VIEWER_DIRECTION_BOTH = 2;

// One channel slot of a view of a live window: its channel, the directions it shows, whether it is
// shown, and the unit and range in which the view draws it. The GUI thread changes the channel,
// direction and shown flag while the DSP thread reads them, so those are atomic. The factor is
// always the unit's value per DAC count of the channel (1 without a channel).
class CViewerChannelSettings
{
public:
    // The first acquired input channel from physical number 1, in "V", filter "None".
    CViewerChannelSettings();
    virtual ~CViewerChannelSettings() = default;
    CViewerChannelSettings(const CViewerChannelSettings&) = delete;
    CViewerChannelSettings& operator=(const CViewerChannelSettings&) = delete;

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

    void SetUnit(const CString& strUnit);
    CString GetUnit() const { return m_strUnit; }
    double GetFactor() const { return m_lfFactor; }
    // The unit's factor for the channel times its DAC scale; a unit the channel does not convert
    // into counts as volts (logged).
    void UpdateFactor();
    // The channel's primary belongs to the "Retrace" group.
    bool IsRetraceChannel() const;
    // Channel (name and factor), unit, direction, filter, offset, range and shown flag.
    void CopyFrom(const CViewerChannelSettings& other);
    // Everything CopyFrom copies, exchanged.
    void SwapWith(CViewerChannelSettings& other);

    // The filtered values of a line of the forward or backward image of the channel (retrace
    // allowed) in the slot's unit: row iRow of the image, or the given DAC samples (as many as the
    // image's width), scaled for "FFT" by iFftFactor / w^2; their least and greatest value. FALSE
    // without channel, image, min or max, for a row outside the image or an image of no width.
    BOOL GetLineRange(double* plfMin, double* plfMax, bool bForward, int iRow, int iFftFactor,
                      const short* psSamples) const;
    // The range that fits line iRow into iDivisions oscilloscope divisions, or the palette in image
    // mode; 0 when no line gives one.
    double GetAutoRange(int iRow, bool bOsci, int iDivisions, const short* psSamples) const;
    // Rebinds the slot: its channel while that is acquired or still shown in a layout (unless a
    // channel file was just loaded), else the first input channel that is; else unchanged.
    void ValidateChannel();

    // The keys "Channel n" and its " Unit", " Forward", " Backward", " Filter", " Offset", " Range"
    // and " Visible" of slot n (1 or 2) in the view's section. The channel is found by its name, else
    // it is the first acquired channel; a unit the channel lacks reads as its current unit. Keys
    // that neither file holds keep the slot's own values.
    void Write(CParametersFile& file, const CString& strSection, int iSlotNumber) const;
    void Read(CParametersFile& file, const CString& strSection, int iSlotNumber);

    // Set through SetUnit, which keeps the factor; a direct write needs UpdateFactor after it.
    CString m_strUnit = "V";
    CString m_strFilter = "None";
    double m_lfOffset = 0.0;
    double m_lfRange = 1.0;

private:
    // A channel qualifies to stay or be taken by ValidateChannel.
    static bool IsValidChannel(const CChannelInput* pChannel);

    double m_lfFactor = 1.0;
    std::atomic<CChannelInput*> m_pChannel{nullptr};
    CString m_strChannelName;
    std::atomic<int> m_iDirection{VIEWER_DIRECTION_FORWARD};
    std::atomic<bool> m_bShown{true};
};
