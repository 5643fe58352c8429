#pragma once

#include "platform/ui/CheckListBox.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialog.h"

class CWnd;
class CZoltMainFrame;

// "Show Toolbars": one ticked line per toolbar of the visible main frame; a tick shows or hides
// its toolbar at once, so OK and Cancel only close the dialog.
class CDialogShowToolBar : public CZoltDialog
{
public:
    explicit CDialogShowToolBar(CWnd* pParent);

    const char* GetRuntimeClassName() const override { return "CDialogShowToolBar"; }
    BOOL OnInitDialog() override;
    CCheckListBox& GetList() { return m_listToolBars; }

protected:
    // A tick changed: every toolbar whose visibility differs from its line is shown or hidden.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    CZoltMainFrame* m_pFrame = nullptr;
    CCheckListBox m_listToolBars;
};
