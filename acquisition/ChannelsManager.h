#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "acquisition/Channel.h"
#include "acquisition/ChannelPrimary.h"
#include "foundation/StringsArray.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The channels of one side (input or output) of the acquisition: it owns the primaries of its
// side, built once, and the list of channels the user sees; it finds them, keeps the user's
// configuration in a channel configuration file (".cma", plain text, CR LF lines) in the INI
// folder and tells the panels that list channels when the list changed. Channels change on the
// GUI thread; changes the DSP thread may see are made under the acquisition document's lock 2.
class CChannelsManager
{
public:
    CChannelsManager() = default;
    CChannelsManager(const CChannelsManager&) = delete;
    CChannelsManager& operator=(const CChannelsManager&) = delete;
    virtual ~CChannelsManager() = default;

    // The primaries, then the default file loaded (or the defaults built).
    virtual void Initialize();
    // The configuration saved to the default file, then every channel and primary deleted.
    virtual void SaveAndRelease();
    virtual bool IsInput() const = 0;
    // The primary names that get channels in the present configuration.
    virtual CStringsArray GetPrimaryChannelNames() const = 0;
    // Adds the file's channels (an empty path: the default file) to the list, primary by primary
    // in the order of the names; a primary without one gets its default. The list is not cleared.
    virtual void LoadFromFile(bool bCreateAndAdd, const CString& strPath);
    // Every panel that offers a channel choice refreshes; with bAll the scan bar's set-point units.
    virtual void NotifyChannelsChanged(bool bAll);
    virtual void CreatePrimaryChannels() = 0;
    virtual int GetMaxPhysicalChannels() const = 0;
    // A line of a file section that is none of the common keys.
    virtual void ReadExtraKeys(CChannel* /*pChannel*/, const CString& /*strLine*/) const {}
    // The lines a channel's file section adds to the common keys.
    virtual CString WriteExtraKeys(const CChannel* /*pChannel*/) const { return CString(); }
    virtual CString GetDefaultFileName() const = 0;
    // The default channel of a primary, appended with bCreateAndAdd; null for a primary without
    // one, which then gets its placeholder.
    virtual CChannel* CreateDefaultChannel(const CString& strPrimaryName, bool bMagneticFieldName,
                                           bool bCreateAndAdd);
    // A new empty channel of the manager's side; null without memory.
    virtual std::unique_ptr<CChannel> NewChannel() const = 0;
    virtual int GetPhysicalChannelCount() const { return GetMaxPhysicalChannels(); }
    // The reference data index from the first enabled channel: 0, or -1 (unchanged) without one.
    virtual int SelectDefaultChannel() = 0;

    // Lookups: pointers into the lists, never ownership.
    int GetChannelCount() const { return static_cast<int>(m_arrChannels.size()); }
    // Null for an empty list; the first for a negative index, the last beyond the end.
    CChannel* GetChannel(int iIndex) const;
    int GetPrimaryChannelCount() const { return static_cast<int>(m_arrPrimaries.size()); }
    // Null outside the list.
    CChannelPrimary* GetPrimaryChannelByIndex(int iIndex) const;
    // The first channel of physical number n; null for n outside 1 to GetPhysicalChannelCount().
    CChannel* GetChannelByNumber(int n) const;
    // The first channel whose own name (bOwnName) or primary's name equals the name exactly.
    CChannel* GetChannelByName(const CString& strName, bool bOwnName) const;
    CChannel* FindChannel(const CString& strName, bool bOwnName = true) const
    {
        return GetChannelByName(strName, bOwnName);
    }
    CChannelPrimary* GetPrimaryChannel(const CString& strName) const;
    CChannelPrimary* GetPrimaryChannelByName(const CString& strName) const
    {
        return GetPrimaryChannel(strName);
    }
    // -1 when none.
    int FindPrimaryIndex(const CString& strName) const;
    int FindPrimaryNameIndex(const CString& strName) const;
    // The position of a channel in the list, -1 when it is not there.
    int FindChannelIndex(const CChannel* pChannel) const;

    // List changes.
    void AddPrimary(std::unique_ptr<CChannelPrimary> pPrimary);
    void AddChannel(std::unique_ptr<CChannel> pChannel);
    // The first entry of that channel leaves the list, not deleted: the caller owns it then.
    std::unique_ptr<CChannel> RemoveChannelPointer(const CChannel* pChannel);
    void RemoveChannelsOfPrimary(const CString& strPrimaryName);
    void DeleteAllChannels();
    // Every channel leaves the list but lives on until the manager releases its channels: loops,
    // settings and windows may still point at one until they take the new list.
    void RetireAllChannels();
    // That channel leaves the list and lives on in the same way; nothing for one not in the list.
    void RetireChannel(const CChannel* pChannel);
    // The default channel of every primary name, then the placeholders.
    void ResetToDefaults();
    // A channel "CH %d" in volts for every primary no channel refers to.
    void EnsurePlaceholders();
    // A load the channels manager dialog asks for: a primary's channels, or a file (empty: the
    // default one), carried out by the acquisition frame.
    void SetLoadRequest(bool bRequest, const CString& strPrimaryName, const CString& strFile);
    bool IsLoadRequested() const { return m_bLoadRequest; }
    CString GetLoadPrimary() const { return m_strLoadPrimary; }
    CString GetLoadFile() const { return m_strLoadFile; }

    // Files.
    // One section per unit of every channel whose primary is not at its defaults.
    CString SaveToText() const;
    // The INI folder and GetDefaultFileName() for an empty path. Written through a temporary
    // file: FALSE (logged) when it could not be written, the old file then untouched.
    BOOL SaveToFile(const CString& strPath) const;
    CString GetDefaultFilePath() const;
    // The file's channels, new, into arrChannels (emptied first); empty when it cannot be read.
    void ReadFile(std::vector<std::unique_ptr<CChannel>>& arrChannels, const CString& strPath) const;

    int GetReferenceDataIndex() const { return m_iReferenceDataIndex; }
    void SetReferenceDataIndex(int iDataIndex) { m_iReferenceDataIndex = iDataIndex; }

protected:
    std::atomic<int> m_iReferenceDataIndex{0};
    std::vector<std::unique_ptr<CChannel>> m_arrChannels;
    std::vector<std::unique_ptr<CChannelPrimary>> m_arrPrimaries;
    std::vector<std::unique_ptr<CChannel>> m_arrRetiredChannels;

private:
    // A section channel read: a further unit of the list's last channel or a new channel.
    void FinishSection(std::vector<std::unique_ptr<CChannel>>& arrChannels,
                       std::unique_ptr<CChannel> pSection, bool bDefaultUnit) const;
    // Every channel the file gives for a primary name; true when it gave one.
    virtual bool TakeLoadedChannels(const CString& strPrimaryName,
                                    std::vector<std::unique_ptr<CChannel>>& arrLoaded, bool bCreateAndAdd);

    CString m_strLoadPrimary;
    CString m_strLoadFile;
    bool m_bLoadRequest = false;
};
