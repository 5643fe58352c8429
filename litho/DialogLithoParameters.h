#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "shell/ZoltDialog.h"

class CNumericEdit;

// One numeric field of a pattern dialog: its edit and scroll bar, label, default, decimals, steps
// (plain, Shift, Ctrl, with the step mode) and its limits.
struct LithoParameterField_t
{
    int nEditID;
    int nScrollID;
    const char* pszLabel;
    double lfDefault;
    int nDecimals;
    int nStepMode;
    double lfPlainStep;
    double lfShiftStep;
    double lfCtrlStep;
    bool bMinimum;
    double lfMinimum;
    bool bMaximum;
    double lfMaximum;
};

// The shape the pattern dialogs share: a column of labelled number fields, an optional text field
// above them, OK and Cancel. The values are read from the fields on OK; before the dialog opens
// they are the defaults or what the caller set. GUI thread only.
class CDialogLithoParameters : public CZoltDialog
{
public:
    // bTextField: a text field (nTextID) with its label stands above the numbers.
    CDialogLithoParameters(UINT nIDTemplate, const char* pszCaption,
                           std::vector<LithoParameterField_t> arrFields, CWnd* pParent, int nTextID = 0,
                           const char* pszTextLabel = nullptr);
    ~CDialogLithoParameters() override;

    int GetFieldCount() const { return static_cast<int>(m_arrFields.size()); }
    double GetValue(int iField) const;
    void SetValue(int iField, double lfValue);
    // The value as a whole number, rounded to the nearest with ties up.
    int GetRounded(int iField) const;
    // The field's edit while the dialog is open; null otherwise.
    CNumericEdit* GetEdit(int iField) const;
    const CString& GetText() const { return m_strText; }
    void SetText(const CString& text) { m_strText = text; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CString m_strCaption;
    std::vector<LithoParameterField_t> m_arrFields;
    std::vector<double> m_arrValues;
    std::vector<std::unique_ptr<CNumericEdit>> m_arrEdits;
    int m_nTextID;
    CString m_strText;
};
