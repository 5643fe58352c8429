#pragma once

#include "modes/calibration/PiezoValuesIds.h"
#include "platform/ui/ListBox.h"
#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

// "Load Piezo Values": the named calibration sets of the piezo calibration file; "Load" (or a
// double click) makes sub-set 0 of the named one the file's current set and lists its
// coefficients, six decimals each. Opening loads the preset name, or the first, at once. "Close"
// ends it; the caller then reads the file's current coefficients. Modal, GUI thread.
class CDialogLoadPiezoValues : public CZoltDialog
{
public:
    CDialogLoadPiezoValues(CWnd* pParent, const CString& strPreset, bool bCanLoad);

    const char* GetRuntimeClassName() const override { return "CDialogLoadPiezoValues"; }
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnLoad();
    void OnNameChosen();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strName;
    CString m_strPreset;
    bool m_bCanLoad;
    CListBox m_listNames;
    CListBox m_listCoefficients;
};
