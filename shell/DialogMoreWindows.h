#pragma once

#include <vector>

#include "controls/DialogResizing.h"
#include "platform/ui/ListBox.h"

// "More Windows": every window of the main frame's MDI client by its title, to activate one, or to
// save or close the chosen ones. Each window closes as its own close does, so that a modified
// document asks before it goes; the list closes itself once it is empty. GUI thread only.
class CDialogMoreWindows : public CDialogResizing
{
public:
    explicit CDialogMoreWindows(CWnd* pParentWnd = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogMoreWindows"; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void OnSize(UINT nType, int cx, int cy);
    void OnSelChangeList();
    void OnActivate();
    void OnCloseWindows();
    void OnSave();
    void OnSelectAll();

    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    // The buttons as the selection allows them.
    void UpdateButtons();
    // The windows of the selected items, in list order.
    std::vector<HWND> SelectedWindows() const;
    // Fills the list again and closes the dialog when no window is left.
    void RefillOrEnd();

    CListBox m_listWindows;
    bool m_bInitialized = false;
};
