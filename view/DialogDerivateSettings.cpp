#include "view/DialogDerivateSettings.h"

#include <algorithm>
#include <cmath>

#include "data/Curve.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "resources/Resource.h"

namespace
{
constexpr double MAXIMUM_PERCENTAGE = 50.0;
constexpr double DEFAULT_PERCENTAGE = 10.0;
} // namespace

CDialogDerivateSettings::CDialogDerivateSettings(const CGraph* pSource, CWnd* pParentWnd)
    : CZoltDialog(IDD_DIALOG_DERIVATE_SETTINGS, pParentWnd)
{
    if (const auto* pCurve = dynamic_cast<const CCurve*>(pSource))
    {
        m_pCopy = pCurve->Clone();
        m_nDataSize = pCurve->GetNumberOfPoints(-1);
    }
    SetTemplateInDialogUnits(
        186, 92,
        {{"Button", "Automatic", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 7, 7, 100, 12,
          IDC_RADIO_DERIVATE_AUTO},
         {"Button", "Percentage of the points:", BS_AUTORADIOBUTTON, 7, 25, 100, 12,
          IDC_RADIO_DERIVATE_PERCENTAGE},
         {"Button", "Number of points:", BS_AUTORADIOBUTTON, 7, 43, 100, 12, IDC_RADIO_DERIVATE_POINTS},
         {"Edit", "", WS_TABSTOP | WS_GROUP, 112, 24, 60, 14, IDC_EDIT_DERIVATE_PERCENTAGE},
         {"Edit", "", WS_TABSTOP, 112, 42, 60, 14, IDC_EDIT_DERIVATE_POINTS},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 37, 68, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 99, 68, 50, 14, IDCANCEL}});
}

CDialogDerivateSettings::~CDialogDerivateSettings()
{
    delete m_pCopy;
}

BOOL CDialogDerivateSettings::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    CIniFile* pIni = GetIniFile();
    auto read = [pIni](const char* pszKey, double lfDefault)
    { return pIni && pIni->HasKey(SECTION, pszKey) ? pIni->GetNumber(SECTION, pszKey) : lfDefault; };
    SetDlgItemText(IDC_EDIT_DERIVATE_PERCENTAGE,
                   FormatNumber(read(KEY_PERCENTAGE_WIDTH, DEFAULT_PERCENTAGE), 6));
    SetDlgItemText(IDC_EDIT_DERIVATE_POINTS, FormatNumber(read(KEY_POINTS_WIDTH, m_nStartWidth), 6));
    const bool bAuto = pIni && pIni->HasKey(SECTION, KEY_AUTO) && pIni->GetBool(SECTION, KEY_AUTO);
    const bool bPercentage =
        pIni && pIni->HasKey(SECTION, KEY_PERCENTAGE) && pIni->GetBool(SECTION, KEY_PERCENTAGE);
    const bool bPoints = pIni && pIni->HasKey(SECTION, KEY_POINTS) && pIni->GetBool(SECTION, KEY_POINTS);
    const int iChecked = bAuto         ? IDC_RADIO_DERIVATE_AUTO
                         : bPercentage ? IDC_RADIO_DERIVATE_PERCENTAGE
                         : bPoints     ? IDC_RADIO_DERIVATE_POINTS
                                       : IDC_RADIO_DERIVATE_AUTO;
    CheckDlgButton(iChecked, BST_CHECKED);
    return TRUE;
}

void CDialogDerivateSettings::OnOK()
{
    CString strPercentage;
    CString strPoints;
    GetDlgItemText(IDC_EDIT_DERIVATE_PERCENTAGE, strPercentage);
    GetDlgItemText(IDC_EDIT_DERIVATE_POINTS, strPoints);
    const bool bPercentage = IsDlgButtonChecked(IDC_RADIO_DERIVATE_PERCENTAGE) == BST_CHECKED;
    const bool bPoints = IsDlgButtonChecked(IDC_RADIO_DERIVATE_POINTS) == BST_CHECKED;
    const double lfPercentage = StringToDouble(strPercentage);
    const double lfPoints = StringToDouble(strPoints);
    const int nHalf = m_nDataSize / 2;
    // A width the lines cannot hold is refused here, so that the derivative never asks again for it.
    if (bPercentage && !(lfPercentage > 0.0 && lfPercentage <= MAXIMUM_PERCENTAGE))
    {
        ShowMessage("The percentage must lie above 0 and at most 50\n");
        return;
    }
    if (bPoints && !(lfPoints >= 1.0 && std::trunc(lfPoints) <= nHalf))
    {
        CString strText;
        strText.Format("The number of points must lie between 1 and %d\n", std::max(1, nHalf));
        ShowMessage(strText);
        return;
    }
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetBool(SECTION, KEY_AUTO, !bPercentage && !bPoints);
        pIni->SetBool(SECTION, KEY_PERCENTAGE, bPercentage);
        pIni->SetBool(SECTION, KEY_POINTS, bPoints);
        if (bPercentage)
            pIni->SetNumber(SECTION, KEY_PERCENTAGE_WIDTH, lfPercentage);
        if (bPoints)
            pIni->SetNumber(SECTION, KEY_POINTS_WIDTH, std::trunc(lfPoints));
    }
    m_nIntervalWidth = bPercentage ? static_cast<int>(std::trunc(lfPercentage * m_nDataSize / 100.0))
                       : bPoints   ? static_cast<int>(std::trunc(lfPoints))
                                   : -1;
    CZoltDialog::OnOK();
}
