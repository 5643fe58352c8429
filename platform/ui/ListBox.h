#pragma once

#include "platform/ui/GdiTypes.h"
#include "platform/ui/Wnd.h"

class CFont;

// List box messages.
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_GETSELITEMS = 0x0191;
inline constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
inline constexpr UINT LB_SETHORIZONTALEXTENT = 0x0194;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_SELITEMRANGE = 0x019B;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr int LB_ERRSPACE = -2;
inline constexpr DWORD LBS_NOTIFY = 0x0001;
// The WM_COMMAND notification of a list that lost the focus.
inline constexpr UINT LBN_KILLFOCUS = 5;

// A list of texts, each with a pointer-sized item value. The style decides at creation, as on the
// platform the program was designed on: LBS_SORT keeps added texts in order (without case),
// LBS_MULTIPLESEL and LBS_EXTENDEDSEL select several items, WS_HSCROLL scrolls across the
// horizontal extent. With LBS_NOTIFY a change of the selection by the user reaches the parent as
// LBN_SELCHANGE, a double click as LBN_DBLCLK and the loss of the focus as LBN_KILLFOCUS; changes
// by the program are silent. The LB_ messages, WM_SETFONT and WM_GETFONT do what the members do.
// GUI thread only.
class CListBox : public CWnd
{
public:
    CListBox() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The window class "LISTBOX" with extended style and creation parameter (WM_CREATE's).
    BOOL CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                  LPVOID lpParam = nullptr);

    // The index of the new text (in order in a sorted list); LB_ERR without a window, LB_ERRSPACE
    // when memory runs out.
    int AddString(LPCTSTR lpszItem);
    // At the index (-1 for the end), sorted or not.
    int InsertString(int nIndex, LPCTSTR lpszItem);
    // The number of texts left, or LB_ERR for a wrong index.
    int DeleteString(UINT nIndex);
    void ResetContent();
    int GetCount() const;
    // The text's length; LB_ERR for a wrong index. The buffer needs GetTextLen + 1 bytes.
    int GetText(int nIndex, LPTSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    // A single-selection list's selected item; a multiple-selection list's current item. LB_ERR
    // when there is none.
    int GetCurSel() const;
    // Single selection only; -1 clears it (and returns LB_ERR, as a wrong index does).
    int SetCurSel(int nSelect);
    // Positive when the item is selected, 0 when not, LB_ERR for a wrong index.
    int GetSel(int nIndex) const;
    // Multiple selection only; index -1 for every item.
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    // Multiple selection only: the number of selected items, and the first nMaxItems of their
    // indexes in ascending order (the number written); LB_ERR in a single-selection list.
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, int* rgIndex) const;
    // Multiple selection only: selects or clears the items nFirstItem to nLastItem, both included.
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem);
    // The first text equal to lpszFind without regard to case, searched after nStartAfter (-1 for
    // the start) round to the beginning; LB_ERR when none.
    int FindStringExact(int nStartAfter, LPCTSTR lpszFind) const;
    // The width in pixels that the list scrolls across (with WS_HSCROLL); 0 until set.
    int GetHorizontalExtent() const;
    void SetHorizontalExtent(int cxExtent);
    // WM_SETFONT and WM_GETFONT: the font stays the caller's.
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

protected:
    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
