#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CWnd;

// A page of a channels manager sheet as the channels manager dialog asks it.
class CChannelsManagerPageInterface
{
public:
    virtual ~CChannelsManagerPageInterface() = default;
    // The page holds edits not yet stored in its channel.
    virtual bool IsModified() const = 0;
    // The edits checked and stored; false, the page reporting the fault, when they are refused.
    virtual bool ValidateAndApply() = 0;
    virtual bool IsInputPage() const = 0;
    // Asked before the page is left with unsaved edits ("The current configuration is not saved.
    // Do you want to save it now?": Yes applies, No discards); false keeps the user on it.
    virtual bool QueryLeave() = 0;
};

// One sheet of the channels manager dialog's tabs: a group of input channels or the outputs.
class CChannelsManagerSheetInterface
{
public:
    virtual ~CChannelsManagerSheetInterface() = default;
    // The sheet's window, a frameless child of the dialog's tab control.
    virtual BOOL CreateSheet(CWnd* pParent) = 0;
    // Null without pages.
    virtual CChannelsManagerPageInterface* GetActiveManagerPage() = 0;
    virtual void ReactivateActivePage() = 0;
    // Every page's edits into the channels.
    virtual void StoreAllPages() = 0;
    // After the page was saved: the sheet's pages show the channels again.
    virtual void RefreshPages(CChannelsManagerPageInterface* pPage) = 0;
};

// The sheets' kinds, as the dialog's tabs hold them.
enum eChannelsManagerSheet
{
    CHANNELS_MANAGER_SHEET_STANDARD = 0,
    CHANNELS_MANAGER_SHEET_JUMPING_PLUS = 1,
    CHANNELS_MANAGER_SHEET_RETRACE = 2,
    CHANNELS_MANAGER_SHEET_OUTPUT = 3
};

// The maker of the sheets, registered by whoever provides them (null removes it): the sheet object
// of the kind without its window, a CWnd that implements the interface; the dialog's tab control
// owns it. Without a maker the tabs show no pages, while loading, saving and resetting work.
using ChannelsManagerSheetMaker = CWnd* (*)(int iKind);
void SetChannelsManagerSheetMaker(ChannelsManagerSheetMaker pfnMaker);
ChannelsManagerSheetMaker GetChannelsManagerSheetMaker();
