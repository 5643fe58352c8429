#include "view/DialogCurveRedimension.h"

#include <algorithm>
#include <cmath>

#include "controls/NumericEdit.h"
#include "resources/Resource.h"

namespace
{
constexpr int INTEGER_DIGITS = 5;
} // namespace

CDialogCurveRedimension::CDialogCurveRedimension(int nCurrentPoints, CWnd* pParentWnd)
    : CZoltDialog(IDD_DIALOG_CURVE_REDIM, pParentWnd), m_nCurrentPoints(nCurrentPoints),
      m_nNewPoints(nCurrentPoints), m_pCurrent(new CNumericEdit(this)), m_pNew(new CNumericEdit(this))
{
    SetTemplateInDialogUnits(180, 66,
                             {{"Static", "Current number of points:", SS_LEFT, 7, 9, 100, 10, IDC_STATIC},
                              {"Edit", "", WS_TABSTOP, 110, 7, 60, 14, IDC_CURRENT_NUM_POINTS},
                              {"Static", "New number of points:", SS_LEFT, 7, 27, 100, 10, IDC_STATIC},
                              {"Edit", "", WS_TABSTOP, 110, 25, 60, 14, IDC_NEW_NUM_POINTS},
                              {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 34, 45, 50, 14, IDOK},
                              {"Button", "Cancel", WS_TABSTOP, 96, 45, 50, 14, IDCANCEL}});
}

CDialogCurveRedimension::~CDialogCurveRedimension()
{
    delete m_pCurrent;
    delete m_pNew;
}

BOOL CDialogCurveRedimension::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Redimension");
    m_pCurrent->SubclassEdit(IDC_CURRENT_NUM_POINTS, this, false, INTEGER_DIGITS, 0, false, m_nCurrentPoints,
                             "Current number of points");
    m_pCurrent->SetMinimum(0, false);
    m_pCurrent->SetMaximum(MAXIMUM_POINTS, false);
    m_pNew->SubclassEdit(IDC_NEW_NUM_POINTS, this, false, INTEGER_DIGITS, 0, true, m_nCurrentPoints,
                         "New number of points");
    m_pNew->SetMinimum(MINIMUM_POINTS, true);
    m_pNew->SetMaximum(MAXIMUM_POINTS, true);
    m_pNew->SetFocus();
    return FALSE;
}

void CDialogCurveRedimension::OnOK()
{
    m_nNewPoints =
        std::clamp(static_cast<int>(std::trunc(m_pNew->GetValue())), MINIMUM_POINTS, MAXIMUM_POINTS);
    CZoltDialog::OnOK();
}
