#pragma once

#include <memory>
#include <vector>

#include "acquisition/ChannelsViewerSettings.h"

class CChannelInput;
class CImageSTMAcquired;

// The layouts of the three live windows, and which acquired images they show and save.
// The GUI thread changes the layouts while the DSP thread reads them at every frame end.
class CChannelsViewerManager
{
public:
    CChannelsViewerManager();
    CChannelsViewerManager(const CChannelsViewerManager&) = delete;
    CChannelsViewerManager& operator=(const CChannelsViewerManager&) = delete;
    virtual ~CChannelsViewerManager();

    // The layout of window 0 to 2; null for another index.
    CChannelsViewerSettings* GetSettings(int iWindow) const;
    // Both emptied, then the images of every shown view marked to be saved of every visible
    // window, in window, view and slot order, forward before backward, each image once with the
    // channel of its first slot; entry i of channels is the channel of image i.
    void GetDisplayedImages(std::vector<CImageSTMAcquired*>& arrImages,
                            std::vector<CChannelInput*>& arrChannels) const;
    int GetDisplayedImageCount() const;
    // Every slot of every view binds again to the input channel of its name.
    void ReassignChannels();

private:
    std::unique_ptr<CChannelsViewerSettings> m_tpSettings[CHANNELS_VIEWER_WINDOWS];
};

// The acquisition document's viewer layouts; null while there is no document. Any thread may ask.
CChannelsViewerManager* GetChannelsViewerManager();
