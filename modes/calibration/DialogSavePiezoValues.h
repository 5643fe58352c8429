#pragma once

#include "modes/calibration/PiezoValuesIds.h"
#include "platform/ui/ListBox.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

// "Save Piezo": stores the piezo calibration file's current set under a typed or chosen name as
// its newest sub-set (an existing name asks first), and saves the file. Modal, GUI thread.
class CDialogSavePiezoValues : public CZoltDialog
{
public:
    static constexpr const char* CAPTION = "Save Piezo";

    explicit CDialogSavePiezoValues(CWnd* pParent);

    const char* GetRuntimeClassName() const override { return "CDialogSavePiezoValues"; }
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSave();
    void OnNameChosen();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strName;
    CListBox m_listNames;
};
