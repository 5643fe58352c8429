#include "platform/ui/Menu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "platform/ui/CmdUI.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/QtText.h"
#include "platform/ui/Wnd.h"
#include "platform/win/LogSink.h"

namespace
{
struct MenuRecord_t
{
    MenuRecord_t() = default;
    MenuRecord_t(const MenuRecord_t&) = delete;
    MenuRecord_t& operator=(const MenuRecord_t&) = delete;
    // The kept object only names the menu: it goes without destroying it (at the program's end the
    // menus' owners destroy them).
    ~MenuRecord_t()
    {
        if (pKept)
            pKept->m_hMenu = nullptr;
    }

    QMenu* pMenu = nullptr;
    // The program's object attached to the menu, else one kept here for FromHandle.
    CMenu* pAttached = nullptr;
    std::unique_ptr<CMenu> pKept;
    HWND hOwner = nullptr;
};

// Menus are named by numbers that are never reused; GUI thread only.
std::map<HMENU, MenuRecord_t> g_mapMenus;
std::uintptr_t g_uLastMenu = 0x20000;
std::map<UINT, std::vector<MenuItemTemplate_t>> g_mapMenuResources;
TrackPopupMenuTestHook g_hookTrackPopupMenu;
// While TrackPopupMenu waits, the choice is its result and is not posted by the item itself.
int g_iTrackingDepth = 0;
// While a TPM_NONOTIFY popup is tracked, its owner gets no WM_INITMENUPOPUP.
int g_iNoNotifyDepth = 0;

constexpr const char* HMENU_PROPERTY = "zoltHmenu";
constexpr UINT ID_POPUP = 0xFFFFFFFFu;
// Commands of the system menu are not the program's.
constexpr UINT ID_FIRST_SYSTEM_COMMAND = 0xF000;

MenuRecord_t* FindRecord(HMENU hMenu)
{
    const auto it = g_mapMenus.find(hMenu);
    return it != g_mapMenus.end() ? &it->second : nullptr;
}

HMENU HandleOf(const QObject* pMenu)
{
    if (!pMenu)
        return nullptr;
    const QVariant value = pMenu->property(HMENU_PROPERTY);
    return value.isValid() ? reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(value.toULongLong()))
                           : nullptr;
}

HWND FindOwner(const QObject* pObject)
{
    for (; pObject; pObject = pObject->parent())
        if (const MenuRecord_t* pRecord = FindRecord(HandleOf(pObject)); pRecord && pRecord->hOwner)
            return pRecord->hOwner;
    return nullptr;
}

UINT CommandOf(const QAction* pAction)
{
    if (pAction->isSeparator())
        return 0;
    return pAction->menu() ? ID_POPUP : pAction->data().toUInt();
}

void SendInitMenuPopup(QMenu* pMenu)
{
    const HWND hOwner = FindOwner(pMenu);
    if (!hOwner || g_iNoNotifyDepth > 0)
        return;
    int iIndex = 0;
    if (const auto* pParent = dynamic_cast<const QMenu*>(pMenu->parent()))
        iIndex = std::max(0, static_cast<int>(pParent->actions().indexOf(pMenu->menuAction())));
    SendMessage(hOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(HandleOf(pMenu)),
                MAKELPARAM(static_cast<UINT>(iIndex), 0));
}

void OnItemTriggered(const QAction* pAction)
{
    if (g_iTrackingDepth > 0)
        return;
    const UINT nID = CommandOf(pAction);
    const HWND hOwner = FindOwner(pAction->parent());
    if (nID != 0 && nID != ID_POPUP && hOwner)
        PostMessage(hOwner, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

HMENU NewMenu()
{
    if (!IsGuiThread())
    {
        LogMessage("[CMenu::CreateMenu] Menus are made on the GUI thread only");
        return nullptr;
    }
    try
    {
        auto* pMenu = new QMenu;
        const HMENU hMenu = reinterpret_cast<HMENU>(++g_uLastMenu);
        pMenu->setProperty(HMENU_PROPERTY, QVariant::fromValue(static_cast<qulonglong>(g_uLastMenu)));
        g_mapMenus[hMenu].pMenu = pMenu;
        QObject::connect(pMenu, &QMenu::aboutToShow, pMenu, [pMenu] { SendInitMenuPopup(pMenu); });
        QObject::connect(pMenu, &QObject::destroyed,
                         [hMenu]
                         {
                             const auto it = g_mapMenus.find(hMenu);
                             if (it == g_mapMenus.end())
                                 return;
                             if (it->second.pAttached)
                                 it->second.pAttached->m_hMenu = nullptr;
                             if (it->second.pKept)
                                 it->second.pKept->m_hMenu = nullptr;
                             g_mapMenus.erase(it);
                         });
        return hMenu;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CMenu::CreateMenu] Out of memory");
        return nullptr;
    }
}

void SetChecked(QAction* pAction, bool bChecked)
{
    // An unchecked item shows no box, as on the platform the program was designed on.
    if (bChecked)
        pAction->setCheckable(true);
    pAction->setChecked(bChecked);
    if (!bChecked)
        pAction->setCheckable(false);
}

void ApplyState(QAction* pAction, UINT nFlags)
{
    pAction->setEnabled(!(nFlags & (MF_GRAYED | MF_DISABLED)));
    SetChecked(pAction, (nFlags & MF_CHECKED) != 0);
}

struct ItemRef_t
{
    QMenu* pMenu = nullptr;
    QAction* pAction = nullptr;
};

ItemRef_t FindByCommand(QMenu* pMenu, UINT nID)
{
    for (QAction* pAction : pMenu->actions())
    {
        if (QMenu* pPopup = pAction->menu())
        {
            if (const ItemRef_t ref = FindByCommand(pPopup, nID); ref.pAction)
                return ref;
        }
        else if (!pAction->isSeparator() && pAction->data().toUInt() == nID)
            return {pMenu, pAction};
    }
    return {};
}

ItemRef_t FindItem(HMENU hMenu, UINT nItem, UINT nFlags)
{
    const MenuRecord_t* pRecord = FindRecord(hMenu);
    if (!pRecord)
        return {};
    if (!(nFlags & MF_BYPOSITION))
        return FindByCommand(pRecord->pMenu, nItem);
    const QList<QAction*> actions = pRecord->pMenu->actions();
    if (nItem >= static_cast<UINT>(actions.size()))
        return {};
    return {pRecord->pMenu, actions[static_cast<int>(nItem)]};
}

// The item to insert: a command, a separator or (MF_POPUP) the popup named by nIDNewItem, which
// then belongs to pMenu. Null when the popup does not exist or already belongs to a menu.
QAction* MakeItem(QMenu* pMenu, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    const QString text = ToQString(CString(lpszNewItem ? lpszNewItem : ""));
    if (nFlags & MF_POPUP)
    {
        const MenuRecord_t* pRecord = FindRecord(reinterpret_cast<HMENU>(nIDNewItem));
        if (!pRecord || pRecord->pMenu == pMenu || pRecord->pMenu->parent())
            return nullptr;
        QMenu* pPopup = pRecord->pMenu;
        pPopup->setParent(pMenu, pPopup->windowFlags());
        pPopup->setTitle(text);
        QAction* pAction = pPopup->menuAction();
        pAction->setEnabled(!(nFlags & (MF_GRAYED | MF_DISABLED)));
        return pAction;
    }
    auto* pAction = new QAction(pMenu);
    if (nFlags & MF_SEPARATOR)
    {
        pAction->setSeparator(true);
        return pAction;
    }
    pAction->setText(text);
    pAction->setData(QVariant::fromValue(static_cast<uint>(nIDNewItem)));
    ApplyState(pAction, nFlags);
    QObject::connect(pAction, &QAction::triggered, pAction, [pAction] { OnItemTriggered(pAction); });
    return pAction;
}

BOOL BuildItems(CMenu& menu, const std::vector<MenuItemTemplate_t>& arrItems)
{
    for (const MenuItemTemplate_t& item : arrItems)
    {
        if (item.nFlags & MF_POPUP)
        {
            CMenu popup;
            if (!popup.CreatePopupMenu() || !BuildItems(popup, item.arrPopup) ||
                !menu.AppendMenu(item.nFlags, reinterpret_cast<UINT_PTR>(popup.GetSafeHmenu()), item.strText))
                return FALSE;
            // The popup belongs to the menu now.
            popup.Detach();
        }
        else if (!menu.AppendMenu(item.nFlags, item.nID, item.strText))
            return FALSE;
    }
    return TRUE;
}
} // namespace

BOOL RegisterMenuResource(UINT nIDResource, std::vector<MenuItemTemplate_t> arrItems)
{
    if (nIDResource == 0)
        return FALSE;
    try
    {
        g_mapMenuResources[nIDResource] = std::move(arrItems);
        return TRUE;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[RegisterMenuResource] Out of memory");
        return FALSE;
    }
}

void SetTrackPopupMenuTestHook(TrackPopupMenuTestHook hook)
{
    g_hookTrackPopupMenu = std::move(hook);
}

CMenu::~CMenu()
{
    if (m_hMenu)
        DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    MenuRecord_t* pRecord = FindRecord(hMenu);
    if (!pRecord)
        return nullptr;
    if (pRecord->pAttached)
        return pRecord->pAttached;
    if (!pRecord->pKept)
    {
        try
        {
            pRecord->pKept = std::make_unique<CMenu>();
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
        pRecord->pKept->m_hMenu = hMenu;
    }
    return pRecord->pKept.get();
}

BOOL CMenu::CreateMenu()
{
    if (m_hMenu)
        return FALSE;
    const HMENU hMenu = NewMenu();
    return hMenu && Attach(hMenu);
}

BOOL CMenu::CreatePopupMenu()
{
    return CreateMenu();
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    const auto it = g_mapMenuResources.find(nIDResource);
    if (it == g_mapMenuResources.end())
    {
        LogMessage("[CMenu::LoadMenu] No menu %u", nIDResource);
        return FALSE;
    }
    return LoadMenuIndirect(it->second);
}

BOOL CMenu::LoadMenuIndirect(const std::vector<MenuItemTemplate_t>& arrItems)
{
    if (m_hMenu || !CreateMenu())
        return FALSE;
    if (BuildItems(*this, arrItems))
        return TRUE;
    DestroyMenu();
    return FALSE;
}

BOOL CMenu::DestroyMenu()
{
    MenuRecord_t* pRecord = FindRecord(m_hMenu);
    if (!pRecord)
    {
        m_hMenu = nullptr;
        return FALSE;
    }
    // The object FromHandle keeps for the menu may be this one: it must outlive the record, which
    // goes with the menu, until this call returns.
    std::unique_ptr<CMenu> pSelf;
    if (pRecord->pKept.get() == this)
        pSelf = std::move(pRecord->pKept);
    QMenu* pMenu = pRecord->pMenu;
    if (pMenu->isVisible())
    {
        // It is open (its own choice may be running): it goes after the current event.
        pMenu->hide();
        pMenu->deleteLater();
        pRecord->pAttached = nullptr;
        if (pRecord->pKept)
            pRecord->pKept->m_hMenu = nullptr;
        g_mapMenus.erase(m_hMenu);
        m_hMenu = nullptr;
        return TRUE;
    }
    delete pMenu;
    m_hMenu = nullptr;
    return TRUE;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    MenuRecord_t* pRecord = FindRecord(hMenu);
    if (m_hMenu || !pRecord || pRecord->pAttached)
        return FALSE;
    pRecord->pAttached = this;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    if (MenuRecord_t* pRecord = FindRecord(m_hMenu); pRecord && pRecord->pAttached == this)
        pRecord->pAttached = nullptr;
    return std::exchange(m_hMenu, nullptr);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    QMenu* pMenu = GetQMenu();
    if (!pMenu)
        return FALSE;
    QAction* pAction = MakeItem(pMenu, nFlags, nIDNewItem, lpszNewItem);
    if (!pAction)
        return FALSE;
    pMenu->addAction(pAction);
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    const ItemRef_t before = FindItem(m_hMenu, nPosition, nFlags);
    QMenu* pMenu = before.pMenu ? before.pMenu : GetQMenu();
    if (!pMenu)
        return FALSE;
    QAction* pAction = MakeItem(pMenu, nFlags, nIDNewItem, lpszNewItem);
    if (!pAction)
        return FALSE;
    pMenu->insertAction(before.pAction, pAction);
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    const ItemRef_t ref = FindItem(m_hMenu, nPosition, nFlags);
    if (!ref.pAction)
        return FALSE;
    const bool bCommandNow = !ref.pAction->menu() && !ref.pAction->isSeparator();
    if (bCommandNow && !(nFlags & (MF_POPUP | MF_SEPARATOR)))
    {
        // Kept in place, so that a menu bar showing the item shows the change.
        ref.pAction->setText(ToQString(CString(lpszNewItem ? lpszNewItem : "")));
        ref.pAction->setData(QVariant::fromValue(static_cast<uint>(nIDNewItem)));
        ApplyState(ref.pAction, nFlags);
        return TRUE;
    }
    QAction* pAction = MakeItem(ref.pMenu, nFlags, nIDNewItem, lpszNewItem);
    if (!pAction)
        return FALSE;
    ref.pMenu->insertAction(ref.pAction, pAction);
    if (QMenu* pOldPopup = ref.pAction->menu())
        delete pOldPopup;
    else
        delete ref.pAction;
    return TRUE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    const ItemRef_t ref = FindItem(m_hMenu, nPosition, nFlags);
    if (!ref.pAction)
        return FALSE;
    if (QMenu* pPopup = ref.pAction->menu())
    {
        ref.pMenu->removeAction(ref.pAction);
        pPopup->setParent(nullptr, pPopup->windowFlags());
    }
    else
        delete ref.pAction;
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    const ItemRef_t ref = FindItem(m_hMenu, nPosition, nFlags);
    if (!ref.pAction)
        return FALSE;
    if (QMenu* pPopup = ref.pAction->menu())
        delete pPopup;
    else
        delete ref.pAction;
    return TRUE;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    const ItemRef_t ref = FindItem(m_hMenu, nIDCheckItem, nCheck);
    if (!ref.pAction)
        return MENU_ITEM_NOT_FOUND;
    const UINT nPrevious = ref.pAction->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    SetChecked(ref.pAction, (nCheck & MF_CHECKED) != 0);
    return nPrevious;
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    const ItemRef_t ref = FindItem(m_hMenu, nIDEnableItem, nEnable);
    if (!ref.pAction)
        return MENU_ITEM_NOT_FOUND;
    const UINT nPrevious = ref.pAction->isEnabled() ? MF_ENABLED : MF_GRAYED;
    ref.pAction->setEnabled(!(nEnable & (MF_GRAYED | MF_DISABLED)));
    return nPrevious;
}

UINT CMenu::ShowMenuItem(UINT nItem, UINT nFlags, BOOL bShow)
{
    const ItemRef_t ref = FindItem(m_hMenu, nItem, nFlags);
    if (!ref.pAction)
        return MENU_ITEM_NOT_FOUND;
    const UINT nPrevious = ref.pAction->isVisible() ? TRUE : FALSE;
    ref.pAction->setVisible(bShow != FALSE);
    return nPrevious;
}

BOOL CMenu::IsMenuItemShown(UINT nItem, UINT nFlags) const
{
    const ItemRef_t ref = FindItem(m_hMenu, nItem, nFlags);
    return ref.pAction && ref.pAction->isVisible() ? TRUE : FALSE;
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDCheck, UINT nFlags)
{
    BOOL bFound = FALSE;
    for (UINT nItem = nIDFirst; nItem <= nIDLast && nItem >= nIDFirst; ++nItem)
    {
        if (const ItemRef_t ref = FindItem(m_hMenu, nItem, nFlags); ref.pAction && !ref.pAction->menu())
        {
            SetChecked(ref.pAction, nItem == nIDCheck);
            bFound = bFound || nItem == nIDCheck;
        }
        if (nItem == nIDLast)
            break;
    }
    return bFound;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    const ItemRef_t ref = FindItem(m_hMenu, nID, nFlags);
    if (!ref.pAction)
        return MENU_ITEM_NOT_FOUND;
    UINT nState = 0;
    if (ref.pAction->isChecked())
        nState |= MF_CHECKED;
    if (!ref.pAction->isEnabled())
        nState |= MF_GRAYED;
    if (ref.pAction->isSeparator())
        nState |= MF_SEPARATOR;
    if (ref.pAction->menu())
        nState |= MF_POPUP;
    return nState;
}

int CMenu::GetMenuItemCount() const
{
    const QMenu* pMenu = GetQMenu();
    return pMenu ? static_cast<int>(pMenu->actions().size()) : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    const QMenu* pMenu = GetQMenu();
    if (!pMenu || nPos < 0 || nPos >= pMenu->actions().size())
        return ID_POPUP;
    return CommandOf(pMenu->actions()[nPos]);
}

CMenu* CMenu::GetSubMenu(int nPos) const
{
    const QMenu* pMenu = GetQMenu();
    if (!pMenu || nPos < 0 || nPos >= pMenu->actions().size())
        return nullptr;
    return FromHandle(HandleOf(pMenu->actions()[nPos]->menu()));
}

int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const
{
    CString strText;
    const int nLength = GetMenuString(nIDItem, strText, nFlags);
    if (!lpString || nMaxCount <= 0)
        return nLength;
    const int nCopied = std::min(nLength, nMaxCount - 1);
    std::copy(strText.GetString(), strText.GetString() + nCopied, lpString);
    lpString[nCopied] = '\0';
    return nCopied;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    const ItemRef_t ref = FindItem(m_hMenu, nIDItem, nFlags);
    rString = ref.pAction ? FromQString(ref.pAction->text()) : CString();
    return rString.GetLength();
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT)
{
    MenuRecord_t* pRecord = FindRecord(m_hMenu);
    if (!pRecord)
        return FALSE;
    const HMENU hMenu = m_hMenu;
    const HWND hOwner = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    const HWND hOldOwner = pRecord->hOwner;
    pRecord->hOwner = hOwner;
    QPointer<QMenu> pMenu = pRecord->pMenu;
    UINT nChosen = 0;
    ++g_iTrackingDepth;
    const int iNoNotify = (nFlags & TPM_NONOTIFY) ? 1 : 0;
    g_iNoNotifyDepth += iNoNotify;
    if (g_hookTrackPopupMenu)
    {
        // The update handlers run as when the menu opens.
        SendInitMenuPopup(pMenu);
        nChosen = g_hookTrackPopupMenu(this);
        const ItemRef_t ref = FindItem(hMenu, nChosen, MF_BYCOMMAND);
        if (!ref.pAction || !ref.pAction->isEnabled())
            nChosen = 0;
    }
    else if (const QAction* pAction = pMenu->exec(QPoint(x, y)))
    {
        const UINT nID = CommandOf(pAction);
        nChosen = nID != ID_POPUP ? nID : 0;
    }
    --g_iTrackingDepth;
    g_iNoNotifyDepth -= iNoNotify;
    if (MenuRecord_t* pStillThere = FindRecord(hMenu))
        pStillThere->hOwner = hOldOwner;
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(nChosen);
    if (nChosen && hOwner)
        PostMessage(hOwner, WM_COMMAND, MAKEWPARAM(nChosen, 0), 0);
    return nChosen ? TRUE : FALSE;
}

QMenu* CMenu::GetQMenu() const
{
    return GetQMenu(m_hMenu);
}

QMenu* CMenu::GetQMenu(HMENU hMenu)
{
    const MenuRecord_t* pRecord = FindRecord(hMenu);
    return pRecord ? pRecord->pMenu : nullptr;
}

void CMenu::SetOwner(HMENU hMenu, HWND hWndOwner)
{
    if (MenuRecord_t* pRecord = FindRecord(hMenu))
        pRecord->hOwner = hWndOwner;
}

HWND CMenu::GetOwner(HMENU hMenu)
{
    const MenuRecord_t* pRecord = FindRecord(hMenu);
    return pRecord ? pRecord->hOwner : nullptr;
}

void UpdateMenuItems(CMenu* pPopupMenu, CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pPopupMenu || !pTarget)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    // Handlers may change the menu: the count is read again for each item.
    for (int iItem = 0; iItem < pPopupMenu->GetMenuItemCount(); ++iItem)
    {
        const UINT nID = pPopupMenu->GetMenuItemID(iItem);
        if (nID == 0 || nID == ID_POPUP || nID >= ID_FIRST_SYSTEM_COMMAND)
            continue;
        state.m_nIndex = static_cast<UINT>(iItem);
        state.m_nIndexMax = static_cast<UINT>(pPopupMenu->GetMenuItemCount());
        state.m_nID = nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
