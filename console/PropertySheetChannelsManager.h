#pragma once

#include <memory>
#include <vector>

#include "console/ChannelsManagerSheetInterface.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Static.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/Wnd.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannel;
class CChannelsManager;
class CPropertyPageChannelsManager;

// Posted to a sheet with a page in wParam once that page was saved on leaving it, and sent by the
// output tab's Apply: the sheet's tree and the pages of the page's channel follow it.
inline constexpr UINT WM_CHANNELS_MANAGER_PAGE_SAVED = 0x80B0;

// A sheet of the channels manager dialog: one page per unit of each channel it shows, in a tree
// (a page's caption "Group::Name (unit)" hangs it under its group), and the only road by which
// the user's edits reach a channels manager. It keeps the rules that span pages (one default unit
// per channel, the default feedback channels, active flags shared by a channel's pages), checks
// the set of pages and applies them to the manager's channels. A channel taken out of the
// manager is retired, not deleted, so that loops and settings that still point at it stay sound
// until the manager's refresh has them take another. GUI thread only.
class CPropertySheetChannelsManager : public CWnd, public CChannelsManagerSheetInterface
{
public:
    static constexpr const char* NAME_OF_OTHER_PRIMARY_TEXT =
        "This name is associated to another primary channel.";
    static constexpr const char* CHANNEL_EXISTS_TEXT = "The channel already exists.";
    static constexpr const char* UNCOVERED_PRIMARY_TEXT =
        "There is a primary channel without an associated channel";
    static constexpr const char* EMPTY_NODE_TEXT = "Please select a '%s' channel.";
    static constexpr const char* RUNNING_TEXT = "Curve Acquisition cannot be running.";
    static constexpr int TREE_WIDTH = 200;
    // The validation codes.
    static constexpr int NAME_OF_OTHER_PRIMARY = -1;
    static constexpr int CHANNEL_EXISTS = -2;
    static constexpr int UNCOVERED_PRIMARY = -3;
    // How long an apply waits for the channel lists' lock.
    static constexpr DWORD LOCK_BOUND_MS = 5000;

    CPropertySheetChannelsManager();
    ~CPropertySheetChannelsManager() override;
    CPropertySheetChannelsManager(const CPropertySheetChannelsManager&) = delete;
    CPropertySheetChannelsManager& operator=(const CPropertySheetChannelsManager&) = delete;

    // The sheet of the dialog's tab kind with its pages built: the dialog's sheet maker.
    static CWnd* Make(int iKind);

    // The channels manager dialog's view of the sheet.
    BOOL CreateSheet(CWnd* pParent) override;
    CChannelsManagerPageInterface* GetActiveManagerPage() override;
    void ReactivateActivePage() override;
    void StoreAllPages() override;
    void RefreshPages(CChannelsManagerPageInterface* pPage) override;

    // Whether the tree may leave the active page: a modified page asks to be saved first.
    virtual bool QueryLeavePage();
    virtual void BuildPages() = 0;
    virtual void AfterPageSaved(CPropertyPageChannelsManager* pPage);
    virtual CChannelsManager* GetManager() const = 0;
    // The pages into the manager's channels, under the channel lists' lock; false, with a message,
    // when a curve run or a force clamp is going on or the lock did not come.
    virtual bool Apply(CPropertyPageChannelsManager* pPage);
    virtual std::unique_ptr<CPropertyPageChannelsManager> CreatePage(CChannel* pChannel, int iUnit) = 0;
    // A page whose channel is new or split off: true when it joined the channel of its name.
    virtual bool AttachNewChannel(CPropertyPageChannelsManager* pPage);
    virtual void ForgetPage(CPropertyPageChannelsManager* pPage);
    virtual CPropertyPageChannelsManager* AddChannelPage(CChannel* pChannel, int iUnit);
    virtual void ShowValidationError(int iCode);
    // 0 when the pages are consistent, else one of the codes.
    virtual int Validate() const;

    // The active page out, unless the pages would then be inconsistent (its message then).
    bool RemoveActivePage();
    void SetDefaultUnitPage(CPropertyPageChannelsManager* pPage);
    // The index of the first page from iStart with that channel name; -1 when none.
    int FindPageByName(const CString& strName, int iStart = 0) const;
    std::vector<CPropertyPageChannelsManager*> GetPagesByName(const CString& strName) const;
    std::vector<CPropertyPageChannelsManager*> GetPagesOfChannel(const CChannel* pChannel) const;
    // The tree built again from the pages' captions; the active page stays.
    void RefreshTree();
    // The dialog resets the primary's channels to their defaults.
    void RequestDefaultConfiguration(const CString& strPrimary);

    int GetPageCount() const { return static_cast<int>(m_arrPages.size()); }
    CPropertyPageChannelsManager* GetPage(int iIndex) const;
    CPropertyPageChannelsManager* GetActivePage() const { return m_pActivePage; }
    // As the tree's click on the page: the active page is asked before it is left.
    bool SetActivePage(CPropertyPageChannelsManager* pPage);
    CTreeCtrl& GetTree() { return m_tree; }
    // The tree's pictures: the groups' folder, the pages' channel.
    static constexpr int FOLDER_IMAGE = 0;
    static constexpr int CHANNEL_IMAGE = 1;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    LRESULT OnPageSaved(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // Pages in order of creation; pages taken out by "Remove channel" live on until the sheet goes.
    std::vector<std::unique_ptr<CPropertyPageChannelsManager>> m_arrPages;
    std::vector<std::unique_ptr<CPropertyPageChannelsManager>> m_arrRemovedPages;

    // The pages into the manager's channels; the lock is held.
    virtual void ApplyPages();

private:
    // The page made active: shown beside the tree, its window made at its first showing.
    void ShowActivePage(CPropertyPageChannelsManager* pPage);
    void LayoutChildren();
    // The page's unit appended to the channel (its current unit when the page has the flag).
    static void AppendUnit(CChannel* pChannel, const CPropertyPageChannelsManager* pPage);

    // The tree's pictures: a folder for the groups and primaries, a signal for the channels' pages.
    bool MakeTreeImages();

    CPropertyPageChannelsManager* m_pActivePage = nullptr;
    CImageList m_treeImages;
    CTreeCtrl m_tree;
    CStatic m_emptyNode;
    bool m_bShowingError = false;
    bool m_bSelecting = false;
};
