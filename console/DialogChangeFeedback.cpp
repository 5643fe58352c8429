#include "console/DialogChangeFeedback.h"

#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "controls/NumericEdit.h"
#include "resources/Resource.h"

namespace
{
constexpr int ANY_DIGITS = 0x7fff;
constexpr int DECIMALS = 4;
constexpr int STEP_ADDITIVE = 0;

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    return {
        {"Static", "Your feedback parameters will be changed to:", 0, 7, 7, 152, 8, IDC_STATIC},
        {"Static", "P: ", 0, 30, 28, 12, 8, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 44, 26, 60, 12, IDC_EDIT_CHANGE_FEEDBACK_P},
        {"ScrollBar", "", SBS_HORZ, 106, 26, 20, 12, IDC_SCROLL_CHANGE_FEEDBACK_P},
        {"Static", "I: ", 0, 30, 48, 12, 8, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 44, 46, 60, 12, IDC_EDIT_CHANGE_FEEDBACK_I},
        {"ScrollBar", "", SBS_HORZ, 106, 46, 20, 12, IDC_SCROLL_CHANGE_FEEDBACK_I},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 76, 50, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 86, 76, 50, 14, IDCANCEL},
    };
}

void SetUpEdit(CNumericEdit& edit, UINT nID, UINT nScrollID, const char* pszName, double lfValue,
               CDialog* pParent)
{
    edit.SubclassEdit(static_cast<int>(nID), pParent, true, ANY_DIGITS, DECIMALS, true, lfValue, pszName, -1,
                      static_cast<int>(nScrollID));
    edit.SetSteps(STEP_ADDITIVE, 0.1, 0.01, 0.001);
}
} // namespace

CDialogChangeFeedback::CDialogChangeFeedback(CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_CHANGE_FEEDBACK, pParent), m_pEditP(std::make_unique<CNumericEdit>(this)),
      m_pEditI(std::make_unique<CNumericEdit>(this))
{
    SetTemplateInDialogUnits(166, 100, TemplateItems());
}

CDialogChangeFeedback::~CDialogChangeFeedback() = default;

BOOL CDialogChangeFeedback::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Update Feedback Parameters");
    const CFeedback* pFeedback = GetFeedback();
    SetUpEdit(*m_pEditP, IDC_EDIT_CHANGE_FEEDBACK_P, IDC_SCROLL_CHANGE_FEEDBACK_P, "P",
              pFeedback ? pFeedback->m_lfP / REDUCTION : 0.0, this);
    SetUpEdit(*m_pEditI, IDC_EDIT_CHANGE_FEEDBACK_I, IDC_SCROLL_CHANGE_FEEDBACK_I, "I",
              pFeedback ? pFeedback->m_lfI / REDUCTION : 0.0, this);
    return TRUE;
}

void CDialogChangeFeedback::OnOK()
{
    m_lfP = m_pEditP->GetValue();
    m_lfI = m_pEditI->GetValue();
    CZoltDialog::OnOK();
}
