#pragma once

#include "platform/ui/ImageList.h"
#include "platform/ui/ListBox.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The colour in which the icon list box draws the items marked as missing.
inline constexpr COLORREF ICON_LIST_BOX_RED = 0x2828FC;

// The icon list box kit: a list box whose items show an image of an image list beside their text,
// each in a colour of its own (the window text's until set). It may take over a dialog's list box
// (SubclassDlgItem). GUI thread only.
class CIconListBox : public CListBox
{
public:
    CIconListBox() = default;

    // The list whose images the items show; the list stays the caller's and must outlive the
    // items' use of it (the images are copied as they are added).
    void SetImageList(HIMAGELIST hImageList) { m_hImageList = hImageList; }
    // The index of the new item at the end, with image iImage (-1 for none); LB_ERR without a window.
    int AddString(LPCTSTR lpszItem, int iImage);
    // The item's colour; nothing for a wrong index.
    void SetItemColor(int nIndex, COLORREF crColor);
    // The window text's colour until set; 0 for a wrong index.
    COLORREF GetItemColor(int nIndex) const;
    // The image of the item, -1 for none or a wrong index.
    int GetItemImage(int nIndex) const;

private:
    HIMAGELIST m_hImageList = nullptr;
};
