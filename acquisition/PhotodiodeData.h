#pragma once

#include <atomic>

#include "platform/win/String.h"

// The photodiode of a force-microscope head: which head is tuned, which physical inputs carry its
// vertical, horizontal and optical-power signals, the hand-over of the DSP thread to its tune
// action and back, the laser switch, and what a reading shows (the power bar's level, the status
// texts, the target's spot). Made and deleted by the acquisition document; GUI thread only, except
// the channels, which the DSP thread reads during the tune.
class CPhotodiodeData
{
public:
    static constexpr int FULL_SCALE = 32767;

    CPhotodiodeData();
    virtual ~CPhotodiodeData();

    // 0 the first head, any other the second; the dialog's commands set it before opening it.
    void SetHead(int iHead) { m_iHead = iHead; }
    int GetHead() const { return m_iHead; }
    bool IsSecondHead() const { return m_iHead != 0; }
    // First head: inputs 1, 2 and 3. Second head: the primaries of the channels its settings name,
    // 6, 7 and 8 for a name not found. Nothing without the input channels, nor for the second head
    // without its settings.
    void UpdateChannels();
    int GetChannelY() const { return m_iChannelY; }
    int GetChannelX() const { return m_iChannelX; }
    int GetChannelSum() const { return m_iChannelSum; }
    // Y, X and the power, as the DSP thread reads them.
    void GetChannels(int (&arrChannels)[3]) const;
    // The inputs' last readings; 0 without the input channels.
    static short GetLastReading(int iChannel);

    // The laser switched with the DSP thread held; a repeated state sends nothing.
    void SetLaser(bool bOn);
    // The tune handed to the DSP thread; false when refused (a motor moving) or when the thread
    // did not take it within the microscope's bound, its action then given back. The refusal is shown unless
    // bQuiet.
    bool StartTune(bool bQuiet);
    // The thread stopped, the tip to the line's left end, the action before the tune given back.
    void StopTune();
    void StopTuneIfRunning();
    bool IsTuneRunning() const;

    // Has the photodiode panel redrawn, erased first when bErase; nothing while the wizard runs,
    // whose own page shows the photodiode.
    static void RefreshPanel(bool bErase);

    // The optical power's bar level: -1 for 0, 1 for full scale, negative readings by magnitude.
    static float GetSumLevel(int iReading);
    // "%s: %.3lf %s" of "Channel 1", "Channel 2" or "Channel 3" after the index (1 for an index
    // outside 1 to 18) with the reading in the channel's unit; empty without that channel.
    static CString GetValueText(int iIndex, int iReading);

    int m_iSpotX = 0;
    int m_iSpotY = 0;
    bool m_bTuneStarting = false;
    int m_iActionBeforeTune = 0;

private:
    int m_iHead = 0;
    std::atomic<int> m_iChannelY{1};
    std::atomic<int> m_iChannelX{2};
    std::atomic<int> m_iChannelSum{3};
};
