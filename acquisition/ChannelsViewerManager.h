#pragma once

#include <memory>
#include <vector>

#include "acquisition/ChannelsViewerSettings.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannelInput;
class CImageSTMAcquired;
class CIniFile;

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
    // channel of its first slot; entry i of channels is the channel of image i. In fast
    // acquisition a slot whose channel the board does not sample adds nothing.
    void GetDisplayedImages(std::vector<CImageSTMAcquired*>& arrImages,
                            std::vector<CChannelInput*>& arrChannels) const;
    int GetDisplayedImageCount() const;
    // Every slot of every view binds again to the input channel of its name.
    void ReassignChannels();
    // After a gain, unit or channel change: every slot of every view takes its channel's present
    // factor for its unit (1 without a channel).
    void RefreshAllViews();

    // The layout files of the three scan modes ("Contact.view", "Jumping.view", "Dynamic.view"
    // over their "Default" files in the INI folder), read into the layouts of the present mode.
    // The acquisition loads them; a document that only holds images has none, and its
    // destruction writes nothing.
    void LoadLayoutFiles();
    // The jumping file in jumping mode, the dynamic one in dynamic mode, else the contact one;
    // null before the files were loaded.
    CIniFile* GetCurrentLayoutFile() const;
    void ReadLayouts(CIniFile& file);
    void WriteLayouts(CIniFile& file) const;
    // The present layouts go into the contact (or dynamic) file, the jumping file's are read;
    // and back.
    void SwitchToJumpingLayouts();
    void SwitchFromJumpingLayouts();
    // A ".view" file replaces the present mode's file for the rest of the run; nothing for a file
    // that is not there or has another extension.
    void LoadLayout(const CString& strPath);
    // The layouts into the present mode's file, saved under the path. FALSE when not written.
    BOOL SaveLayout(const CString& strPath);
    CString GetLayoutFileName() const { return m_strLayoutFileName; }
    // Main data indices of the channels in views marked Save, each once, never iExcluded.
    void CollectSavedDataIndices(std::vector<int>& arrIndices, int iExcluded) const;
    bool IsChannelShown(const CString& strName) const;

private:
    enum eLayoutFile
    {
        LAYOUT_JUMPING,
        LAYOUT_CONTACT,
        LAYOUT_DYNAMIC,
        LAYOUT_FILES
    };
    CIniFile* GetFile(eLayoutFile eFile) const { return m_tpFiles[eFile].get(); }

    std::unique_ptr<CChannelsViewerSettings> m_tpSettings[CHANNELS_VIEWER_WINDOWS];
    std::unique_ptr<CIniFile> m_tpFiles[LAYOUT_FILES];
    CString m_strLayoutFileName;
};

// The acquisition document's viewer layouts; null while there is no document. Any thread may ask.
CChannelsViewerManager* GetChannelsViewerManager();
