#pragma once

#include <vector>

#include "platform/kits/IconListBox.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltPropertyPage.h"

class CZoltToolBar;

// One page of "Edit ToolBar": the buttons and separators of one toolbar, those not in the
// toolbar in red. A button is added or removed at once and the choice goes to the toolbar
// settings ("Toolbars Hide/Show Button", the toolbar's name and " Hide" or " Show": the command
// ids), so that it holds when the toolbar is made anew. GUI thread only.
class CEditToolBarPage : public CZoltPropertyPage
{
public:
    // Without a toolbar for the framework's own creation.
    CEditToolBarPage();
    CEditToolBarPage(UINT nToolBarID, CZoltToolBar* pToolBar);

    const char* GetRuntimeClassName() const override { return "CEditToolBarPage"; }
    BOOL OnInitDialog() override;

    // The list item of the selection shown, -1 for none.
    void SelectItem(int iItem);
    // Adds or removes the selected item's button (bFlip: the item changes colour first).
    void Toggle(bool bFlip);
    // Every button and separator back in the toolbar.
    void ShowAllButtons();
    // Every button shown, then those of the shipped hide list hidden.
    void DefaultToolbar();

    CIconListBox& GetList() { return m_listButtons; }
    bool IsItemMissing(int iItem) const;
    // The toolbar button of the list item, -1 for a separator the toolbar no longer has.
    int GetMappedButton(int iItem) const;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillList();
    // The list's items matched with the toolbar's buttons.
    void MapItems();
    void ShowDetails();
    void SetItemMissing(int iItem, bool bMissing);
    // The name after the command's line break, the description before it.
    static void GetCommandTexts(UINT nID, CString* pName, CString* pDescription);
    void Save();
    void Apply();

    CIconListBox m_listButtons;
    std::vector<int> m_arrItemMap;
    UINT m_nToolBarID = static_cast<UINT>(-1);
    UINT m_nAcquisitionSetID = static_cast<UINT>(-1);
    CZoltToolBar* m_pToolBar = nullptr;
    int m_iSelected = -1;
};
