#pragma once

#include "shell/ZoltDialog.h"

class CNumericEdit;

// Asks for one number in a numeric field with a scroll bar: "Insert Value". The arrows step by
// 0.1, with Shift by 0.01 and with Ctrl by 0.001. GUI thread only.
class CDialogAskForValue : public CZoltDialog
{
public:
    CDialogAskForValue(const CString& strTitle, const CString& strLabel, const CString& strValueName,
                       double lfInitialValue, CWnd* pParentWnd = nullptr);
    ~CDialogAskForValue() override;

    const char* GetRuntimeClassName() const override { return "CDialogAskForValue"; }
    // Before the dialog shows; 2 unless set.
    void SetDecimals(int nDecimals) { m_nDecimals = nDecimals; }
    bool WasAccepted() const { return m_bAccepted; }
    // After OK the field's value; the initial value otherwise.
    double GetValue() const { return m_lfValue; }
    CNumericEdit* GetNumericEdit() const { return m_pNumericEdit; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strTitle;
    CString m_strLabel;
    CString m_strValueName;
    double m_lfInitialValue;
    bool m_bAccepted = false;
    double m_lfValue;
    int m_nDecimals = 2;
    CNumericEdit* m_pNumericEdit;
};
