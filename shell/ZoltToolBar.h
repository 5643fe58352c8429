#pragma once

#include <map>

#include "platform/ui/ImageList.h"
#include "platform/ui/ToolBar.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ToolTipInterface.h"

class CBitmap;
class CCmdUI;

// One member of a button group: its command, and whether choosing it gives it the group's slot.
struct _ToolBarButtonInfo
{
    UINT nID = 0;
    bool bVisible = true;
};

// The toolbar of the program. Beside the buttons of the control it keeps three flags per button,
// index for index: hidden (by the settings or the user), hidden because another member of its
// group holds the group's slot, and left out of the customisation list; a button is hidden in
// the control exactly when one of the first two is set. It maps image keys to the indexes of
// images added to its image list, takes the state of its buttons from the conditions of its
// state interface, and shows the drop-down menu of a button group. GUI thread only.
class CZoltToolBar : public CToolBar, public CToolTipInterface
{
public:
    explicit CZoltToolBar(UINT nResourceID = 0);
    ~CZoltToolBar() override;

    UINT GetResourceID() const { return m_nResourceID; }

    // Loads the registered buttons; on success the three flag lists hold one FALSE per button.
    BOOL LoadToolBar(UINT nIDResource) override;

    // Hidden flag of the button (and, with bNotListed, its not-listed flag; never cleared here);
    // hiding sets the hidden-in-group flag too. The control then shows or hides the button. A
    // negative index does nothing; an index beyond the lists is refused with a log line.
    void SetButtonHidden(int nIndex, BOOL bHidden, BOOL bNotListed = FALSE);
    // The flags of a button just inserted into the control at the index; when the control has as
    // many buttons as the lists entries, the button is shown or hidden by the first two. A
    // negative index does nothing.
    void InsertButtonFlags(int nIndex, bool bHidden, bool bHiddenInGroup, bool bNotListed);
    // After a button was deleted from the control; an index outside the lists does nothing.
    void RemoveButtonFlags(int nIndex);
    // FALSE for an index outside the lists (with a log line for IsButtonHidden).
    bool IsButtonHidden(int nIndex) const;
    bool IsButtonNotListed(int nIndex) const;
    // The lists' length, the same for all three.
    int GetButtonFlagCount() const { return m_arrHidden.GetSize(); }

    // "" when no button has the id; "Separator" for a separator; else the short name of the
    // command's text (after its line break; all of it without one; "" without a text).
    CString GetButtonText(UINT nID) const;

    // The bar's image list of images nImageWidth wide cut from the bitmap, magenta transparent;
    // FALSE when it cannot be made (the bar then keeps the list it had).
    BOOL SetImageLists(int nImageWidth, CBitmap* pBitmap);
    // Only when the control shows the bar's own image list: records the key with the index the
    // bitmap's first image gets, and appends the bitmap (magenta transparent).
    void AddImage(UINT nKey, CBitmap* pBitmap);
    // The image index recorded for the key; -1 when the key is missing or mapped to image 0.
    int GetImageIndex(UINT nKey) const;

    // The first group with a member of the id, -1 when none; the group of an index, or null.
    int FindGroup(UINT nID) const;
    const CArray<_ToolBarButtonInfo>* GetGroup(int nGroup) const;
    // The drop-down menu of the group that holds the command below its button: one item per
    // member the user has not hidden, with its text; the checked member carries the tick (the
    // command's own item when none is checked). The choice is posted to the bar as its command.
    // Nothing when the command is in no group. nIconToolBarID names the toolbar whose images
    // the menu shows; Qt's menus show none here.
    void ShowGroupMenu(UINT nID, UINT nIconToolBarID);

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnToolTipNotify(WPARAM wParam, LPARAM lParam);
    void OnUpdateItemRange(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

    // BOOL, not bool: the array keeps its elements addressable.
    CArray<BOOL> m_arrHidden;
    CArray<BOOL> m_arrHiddenInGroup;
    CArray<BOOL> m_arrNotListed;
    std::map<WORD, int> m_mapImageIndex;
    CImageList m_imageList;
    UINT m_nResourceID;
    // Per group, the command of the member that holds the slot; index for index with the groups.
    CArray<UINT> m_arrGroupCurrent;
    // Owned.
    CArray<CArray<_ToolBarButtonInfo>*> m_arrGroups;

private:
    // Shows or hides the button at the index in the control.
    void ShowButtonAt(int nIndex, bool bHidden);
};
