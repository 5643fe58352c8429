#pragma once

#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

// "Continuous Saving Options": the folder and the base name of the saved files. Accepting it
// restarts the running number at 0000. The base of the full "Saving Options" dialog, whose OK runs
// the same checks. GUI thread only.
class CDialogSavingOptionsWizard : public CZoltDialog
{
public:
    // Name and folder come from the saving options; without them they stay empty.
    explicit CDialogSavingOptionsWizard(UINT nIDTemplate = 0, CWnd* pParentWnd = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogSavingOptionsWizard"; }

    CString m_strName;
    CString m_strFolder;
    CString m_strNumber;
    // Set by Cancel.
    bool m_bCancelled = false;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Checks name and folder (a missing folder is made on request), then stores name, number and
    // folder into the saving options; each refusal says why and leaves the dialog open.
    void OnOK() override;
    void OnCancel() override;
    void OnButtonOk();
    void OnSelectFolder();
    // The number the dialog stores.
    virtual CString GetNumberToStore() const;
    // The checks of OK and the store into the saving options; FALSE, the dialog staying open, after
    // a refusal.
    BOOL CheckAndStore();
    // A modal parent ends with OK first, as the wizard's pages expect, then this dialog.
    void EndAccepted();

    DECLARE_MESSAGE_MAP()

private:
    void EndParentDialog();
};
