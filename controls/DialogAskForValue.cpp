#include "controls/DialogAskForValue.h"

#include "controls/NumericEdit.h"
#include "resources/Resource.h"

namespace
{
constexpr int MAXIMUM_INTEGER_DIGITS = 4;
constexpr double PLAIN_STEP = 0.1;
constexpr double SHIFT_STEP = 0.01;
constexpr double CTRL_STEP = 0.001;
} // namespace

CDialogAskForValue::CDialogAskForValue(const CString& strTitle, const CString& strLabel,
                                       const CString& strValueName, double lfInitialValue, CWnd* pParentWnd)
    : CZoltDialog(IDD_DIALOG_ASK_FOR_VALUE, pParentWnd), m_strTitle(strTitle), m_strLabel(strLabel),
      m_strValueName(strValueName), m_lfInitialValue(lfInitialValue), m_lfValue(lfInitialValue),
      m_pNumericEdit(new CNumericEdit(this))
{
    SetTemplateInDialogUnits(166, 57,
                             {{"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 27, 36, 50, 14, IDOK},
                              {"Button", "Cancel", WS_TABSTOP, 89, 36, 50, 14, IDCANCEL},
                              {"Static", "Value: ", SS_LEFT, 7, 11, 60, 10, IDC_STATIC_INSERT_VALUE_VALUE},
                              {"Edit", "", WS_TABSTOP, 70, 9, 72, 14, IDC_EDIT_INSERT_VALUE_VALUE},
                              {"ScrollBar", "", SBS_VERT, 142, 9, 10, 14, IDC_SCROLL_INSERT_VALUE_VALUE}});
}

CDialogAskForValue::~CDialogAskForValue()
{
    delete m_pNumericEdit;
}

BOOL CDialogAskForValue::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    m_pNumericEdit->SubclassEdit(IDC_EDIT_INSERT_VALUE_VALUE, this, true, MAXIMUM_INTEGER_DIGITS, m_nDecimals,
                                 true, m_lfInitialValue, m_strValueName, -1, IDC_SCROLL_INSERT_VALUE_VALUE);
    m_pNumericEdit->SetSteps(1, PLAIN_STEP, SHIFT_STEP, CTRL_STEP);
    SetWindowText(m_strTitle);
    SetDlgItemText(IDC_STATIC_INSERT_VALUE_VALUE, m_strLabel);
    return TRUE;
}

void CDialogAskForValue::OnOK()
{
    m_bAccepted = true;
    m_lfValue = m_pNumericEdit->GetValue();
    CZoltDialog::OnOK();
}
