#pragma once

#include "platform/ui/ControlMessages.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Wnd.h"

// List view styles: the report view is the only one, a row per item with a column per sub-item.
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
// Extended style: a click anywhere in a row selects the whole row (always so here).
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x00000020;
inline constexpr int LVCFMT_LEFT = 0x0000;
// Item states and the flag of GetNextItem.
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline constexpr UINT LVIF_STATE = 0x0008;
// The image list of the rows' pictures.
inline constexpr int LVSIL_SMALL = 1;
// The notification of an item whose state changed.
inline constexpr UINT LVN_ITEMCHANGED = static_cast<UINT>(-101);
// A click on a column heading (NMLISTVIEW, iSubItem the column).
inline constexpr UINT LVN_COLUMNCLICK = static_cast<UINT>(-108);
// A click and a double click on the list (NMLISTVIEW, iItem the row or -1).
inline constexpr UINT NM_CLICK = static_cast<UINT>(-2);
inline constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);

struct NMLISTVIEW
{
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
};
using LPNMLISTVIEW = NMLISTVIEW*;

// The order of two rows by their data values (negative, 0, positive), with the sort's own value.
using PFNLVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

// A list view in report style ("SysListView32"): rows of texts under column headings, each row
// with a data value of the caller's. Several rows may be selected unless LVS_SINGLESEL. Every
// change of a row's selection, by the user or by the program, reaches the parent as WM_NOTIFY with
// LVN_ITEMCHANGED (an NMLISTVIEW with LVIF_STATE and the old and new LVIS_SELECTED state); clicks
// on a heading, on the list and double clicks as LVN_COLUMNCLICK, NM_CLICK and NM_DBLCLK. GUI
// thread only.
class CImageList;

class CListCtrl : public CWnd
{
public:
    CListCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    DWORD SetExtendedStyle(DWORD dwNewStyle);
    DWORD GetExtendedStyle() const { return m_dwExtendedStyle; }

    // The index of the new column, or -1; a width of -1 leaves the header's own.
    int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1);
    int GetColumnWidth(int nCol) const;
    CString GetColumnHeading(int nCol) const;

    // The index of the new row (the texts of its other columns empty), or -1.
    int InsertItem(int nItem, LPCTSTR lpszItem);
    // The same with the picture of that index in the small image list before its text.
    int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
    // The row's picture index, -1 for none or a row that does not exist.
    int GetItemImage(int nItem) const;
    // LVSIL_SMALL is known: the rows show their pictures from the list (which the caller keeps),
    // or none for null; the list before.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
    // 0 for a row that does not exist.
    BOOL SetItemData(int nItem, DWORD_PTR dwData);
    DWORD_PTR GetItemData(int nItem) const;
    // Orders the rows by the comparison of their data values; rows that compare equal keep their
    // order.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemCount() const;
    BOOL DeleteAllItems();

    // Only LVIS_SELECTED is kept.
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    UINT GetSelectedCount() const;
    // With LVNI_SELECTED the first selected row after nItem (-1 for the start); -1 when none.
    int GetNextItem(int nItem, int nFlags) const;
    // The row drawn on the colour, or on the list's own background again with CLR_DEFAULT.
    BOOL SetItemBackground(int nItem, COLORREF color);
    COLORREF GetItemBackground(int nItem) const;

    static constexpr COLORREF CLR_DEFAULT = 0xFF000000;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    // A right click the list leaves goes on to its parent as WM_CONTEXTMENU naming the list, as the
    // system's list does: the dialog or view that holds the list offers the menu.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowItemImage(int nItem) const;

    DWORD m_dwExtendedStyle = 0;
    CImageList* m_pSmallImages = nullptr;
};
