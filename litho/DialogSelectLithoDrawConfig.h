#pragma once

#include "platform/ui/ComboBox.h"
#include "shell/ZoltDialog.h"

// "Select a litho draw configuration": a drop-down list of the drawing configurations of the
// lithography folder that have both their start and their finish file, in the order of their
// start files. OK yields the chosen name; OK on an empty list and Cancel yield "".
class CDialogSelectLithoDrawConfig : public CZoltDialog
{
public:
    explicit CDialogSelectLithoDrawConfig(CWnd* pParent = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogSelectLithoDrawConfig"; }
    const CString& GetSelectedName() const { return m_strSelected; }
    CComboBox* GetComboBox() { return &m_combo; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CComboBox m_combo;
    CString m_strSelected;
};
