#pragma once

#include "shell/ZoltDialog.h"

// A small modeless information window centred on the screen, showing one message while the
// acquisition face needs it: "Zolt Info". The owner makes it once (Create with
// IDD_DIALOG_FLASH_MESSAGE) and shows and hides it for the whole run. GUI thread only.
class CDlgFlashMsg : public CZoltDialog
{
public:
    explicit CDlgFlashMsg(CWnd* pParentWnd = nullptr);
    // Destroys the window.
    ~CDlgFlashMsg() override;

    const char* GetRuntimeClassName() const override { return "CDlgFlashMsg"; }
    // Shows the text (replacing one shown) and paints it at once, without waiting for the loop.
    void ShowMessage(const CString& strText);
    void HideMessage();

protected:
    BOOL OnInitDialog() override;
};
