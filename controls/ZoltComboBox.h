#pragma once

#include "foundation/ObjectUpdaterInterface.h"
#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"

class CCmdUI;
class CChannelsManager;
struct ChannelListEntry_t;

// The kinds of channel list a box fills itself with (FillChannelList).
// The acquired input channels, and those digital outputs and derived channels the owner asks for.
inline constexpr int CHANNEL_LIST_ACQUIRED_AND_EXTRAS = 1;
// The output channels that are not physical channels 1, 2, 3, 5, 6, 7 or 8.
inline constexpr int CHANNEL_LIST_OUTPUTS = 2;
inline constexpr int CHANNEL_LIST_ACQUIRED = 3;
// The acquired input channels, and the one shown before the refill even when it is not acquired.
inline constexpr int CHANNEL_LIST_ACQUIRED_KEEPING_SHOWN = 4;
// The acquired input channels measured on a primary channel other than 0.
inline constexpr int CHANNEL_LIST_ACQUIRED_MEASURED = 5;
// The acquired input channels whose primary channel is a standard one.
inline constexpr int CHANNEL_LIST_ACQUIRED_STANDARD = 6;
// Every input channel whose primary channel is one of 0 to 16, acquired or not.
inline constexpr int CHANNEL_LIST_PRIMARY = 7;

// What the owner's function receives on each selection, by the way the box was filled: the name
// (its bytes), the primary channel number (an int's address, only when a channel was found), or
// the channel (null when none was found).
inline constexpr int COMBO_UPDATER_NAME = 1;
inline constexpr int COMBO_UPDATER_NUMBER = 3;
inline constexpr int COMBO_UPDATER_CHANNEL = 4;
inline constexpr int COMBO_UPDATER_CHANNEL_OBJECT = 5;

// The program's combo box: drops its list as wide as its widest text, selects by text or number,
// and serves as the channel selector of the acquisition panels. A box that lists channels keeps
// its selection by name across refills and tells its owner what was chosen. Every box is in the
// application's list of boxes (CComboBoxChannelsList) for its whole life, so that the boxes follow
// changes of the channel configuration. The channels come from the registered channel source
// (ChannelListSource.h). GUI thread only.
class CZoltComboBox : public CComboBox, public CObjectUpdaterInterface
{
public:
    CZoltComboBox();
    ~CZoltComboBox() override;

    // Empty when nothing is selected.
    CString GetSelectedText() const;
    // The number in the selected text; 0 when it holds none.
    double GetSelectedValue() const;
    // Deletes the first text equal to the given one; nothing when there is none.
    void RemoveString(const CString& strText);
    // Selects the first text that begins with the number (whatever the case); the selection stays
    // when none does.
    void SelectNumber(int n);

    // Fills the list with the channels of the kind (CHANNEL_LIST_*), by their primary channels'
    // names in a kind-1 list with bPrimaryNames; kinds 2 to 7 empty the list first, any other kind
    // leaves it as it is. The selection is not restored here.
    void FillChannelList(int iKind, bool bPrimaryNames);
    // FillChannelList with the channels' own names, and from now on each selection tells the owner
    // through the function: the name, the channel, the channel again or its primary number.
    void FillChannelListAndWatchName(int iKind, void* pOwner, ObjectUpdaterFunction pFunction);
    void FillChannelListAndWatch(int iKind, void* pOwner, ObjectUpdaterFunction pFunction);
    void FillChannelListAndWatchChannel(int iKind, void* pOwner, ObjectUpdaterFunction pFunction);
    void FillChannelListAndWatchNumber(int iKind, void* pOwner, ObjectUpdaterFunction pFunction);
    // Selects the text equal to the name, else the first one (nothing in an empty list), tells the
    // owner, and answers the name finally selected.
    CString SelectChannel(const CString& strName);
    // Fills the list again and selects the channel shown before: by its name, else by its
    // primary channel, else the first text; the owner is told.
    void RefreshChannels();
    // The output channels manager for a kind-2 list, the input one for kinds 1 and 3 to 7; null
    // for other kinds or while there are no channels.
    CChannelsManager* GetChannelsManager() const;
    int GetListKind() const { return m_iListKind; }
    CString GetSelectedName() const { return m_strSelectedName; }

    bool m_bFitDroppedWidth = true;
    // Asked for before a kind-1 list is filled.
    bool m_bAddDerivedChannels = false;
    bool m_bAddDigitalOutputs = false;

protected:
    // The box's own handling of its notifications. A box inside a toolbar hands a selection change
    // to its parent's command routing and no further; elsewhere the parent hears of it too.
    BOOL OnSelChange();
    void OnDropDown();
    // The parent's update handlers of the box's id enable it, as a toolbar button's are.
    void OnUpdateCmdUI(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    void FillWatched(int iKind, void* pOwner, ObjectUpdaterFunction pFunction, int iUpdaterKind);
    void FillKindOne(CChannelsManager* pManager);
    void NotifyUpdater(const ChannelListEntry_t& channel, const CString& strName);

    CString m_strSelectedName;
    CString m_strSelectedPrimaryName;
    int m_iListKind = 0;
    bool m_bPrimaryNames = false;
};
