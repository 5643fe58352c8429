#pragma once

#include "platform/ui/ControlMessages.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

struct _TREEITEM;
using HTREEITEM = _TREEITEM*;

// Tree view styles.
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
// Where InsertItem puts an item: under the root, after the last child.
inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
// Expand codes.
inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
// Item states: selected; expanded once (its children were asked for).
inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_EXPANDEDONCE = 0x0040;
// Hit-test flags of a point over an item's icon or label.
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL;
// Notifications (NMTREEVIEW): the selection changed (itemNew the new one); an item is expanding
// (itemNew, action TVE_EXPAND), before its children are shown; an item is deleted (itemOld, whose
// lParam is its data).
inline constexpr UINT TVN_SELCHANGED = static_cast<UINT>(-402);
inline constexpr UINT TVN_DELETEITEM = static_cast<UINT>(-403);
inline constexpr UINT TVN_ITEMEXPANDING = static_cast<UINT>(-405);

struct TVITEM
{
    HTREEITEM hItem;
    UINT state;
    LPARAM lParam;
};
struct NMTREEVIEW
{
    NMHDR hdr;
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
};
using LPNMTREEVIEW = NMTREEVIEW*;

// A tree view ("SysTreeView32") of items with texts, data values of the caller's and a child
// marker that an item may show before its children are inserted, so that they can be inserted as
// it first expands. The parent hears of expansions, selection changes and deletions by WM_NOTIFY.
// A right click selects the item under it. The icons are the platform's folder icons until an
// image list is set; then each item shows a picture of the list (the first until it is given
// another). GUI thread.
inline constexpr int TVSIL_NORMAL = 0;

class CImageList;

class CTreeCtrl : public CWnd
{
public:
    CTreeCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The new item, or null; an item after which to insert that is no child of the parent puts
    // the item last.
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteAllItems();
    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    // Whether the item shows the child marker, children or not.
    // The list stays the caller's and must outlive its use; the previous list is returned. Only
    // TVSIL_NORMAL is known; null gives the items the folder icons back.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    // One picture serves both states here: nSelectedImage is kept for the caller only.
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemHasChildren(HTREEITEM hItem, BOOL bHasChildren);
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    // Only TVIS_EXPANDEDONCE is set this way; the selection is SelectItem's.
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;
    // Selects and shows the item; the parent hears TVN_SELCHANGED when the selection changes.
    BOOL SelectItem(HTREEITEM hItem);
    // TVE_EXPAND tells the parent TVN_ITEMEXPANDING first.
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);
    // The item under the client point, with TVHT_ONITEM or TVHT_NOWHERE in *pFlags.
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;

private:
    // The item's icon: its picture of the list, or the folder icon without a list.
    void ShowItemImage(HTREEITEM hItem) const;

    CImageList* m_pImageList = nullptr;
};
