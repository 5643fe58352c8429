#pragma once

#include "platform/ui/Wnd.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class QListWidgetItem;

// The buttons of an editable list, as SetStandardButtons takes them.
inline constexpr UINT AFX_VSLISTBOX_BTN_NEW = 0x0001;
inline constexpr UINT AFX_VSLISTBOX_BTN_DELETE = 0x0002;
inline constexpr UINT AFX_VSLISTBOX_BTN_UP = 0x0004;
inline constexpr UINT AFX_VSLISTBOX_BTN_DOWN = 0x0008;
inline constexpr UINT AFX_VSLISTBOX_BTN_ALL = 0x000F;

// An editable list of texts, each with an item value, under a caption and a row of buttons: New
// adds an empty item and opens it for editing (an item left empty goes again), Delete removes the
// selected item, Up and Down move it; a double click edits an item's text. Every removal of one
// item, by the button or by RemoveItem, asks OnBeforeRemoveItem first. GUI thread only.
class CVSListBox : public CWnd
{
public:
    CVSListBox() = default;

    BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Which buttons show (AFX_VSLISTBOX_BTN_*).
    void SetStandardButtons(UINT uiButtons = AFX_VSLISTBOX_BTN_ALL);
    UINT GetStandardButtons() const { return m_uiButtons; }

    // The index of the new item (iIndex -1 for the end); -1 without a window or for a wrong index.
    int AddItem(const CString& strText, DWORD_PTR dwData = 0, int iIndex = -1);
    // FALSE for a wrong index or when OnBeforeRemoveItem refuses.
    BOOL RemoveItem(int iIndex);
    // Empties the list without asking.
    void RemoveAllItems();
    int GetCount() const;
    // "" for a wrong index.
    CString GetItemText(int iIndex) const;
    BOOL SetItemText(int iIndex, const CString& strText);
    DWORD_PTR GetItemData(int iIndex) const;
    BOOL SetItemData(int iIndex, DWORD_PTR dwData);
    // -1 when nothing is selected.
    int GetSelItem() const;
    // -1 clears the selection.
    BOOL SelectItem(int iItem);
    // Opens the item's text for editing.
    BOOL EditItem(int iIndex);

    // TRUE lets the item go.
    virtual BOOL OnBeforeRemoveItem(int iItem);
    virtual void OnAfterAddItem(int iItem);
    virtual void OnAfterRenameItem(int iItem);
    virtual void OnAfterMoveItemUp(int iItem);
    virtual void OnAfterMoveItemDown(int iItem);
    virtual void OnSelectionChanged();

protected:
    // What a button does (AFX_VSLISTBOX_BTN_*).
    virtual void OnClickButton(UINT uiButton);

    QWidget* CreateWidget(QWidget* pParentWidget, DWORD dwStyle) override;
    void SetWidgetText(const CString& strText) override;
    CString GetWidgetText() const override;

private:
    // The item moves to the place of its neighbour; TRUE when it could.
    BOOL MoveItem(int iIndex, int iDelta);
    void OnEditEnded(QListWidgetItem* pItem);

    UINT m_uiButtons = AFX_VSLISTBOX_BTN_ALL;
    // The item New added, until its first edit ends.
    QListWidgetItem* m_pNewItem = nullptr;
};
