#include "view/DialogDIDVNormSettings.h"

#include "controls/NumericEdit.h"
#include "resources/Resource.h"

namespace
{
constexpr int INTEGER_DIGITS = 4;
constexpr int DECIMALS = 3;
constexpr double MAXIMUM_FACTOR = 1000.0;
} // namespace

BEGIN_MESSAGE_MAP(CDialogDIDVNormSettings, CZoltDialog)
ON_COMMAND(IDC_CHECK_IVBROADENING, &CDialogDIDVNormSettings::OnUseBroadening)
END_MESSAGE_MAP()

CDialogDIDVNormSettings::CDialogDIDVNormSettings(double lfBroadeningFactor, double lfExponentialScalingFactor,
                                                 bool bFFTMethod, bool bUseBroadening, CWnd* pParentWnd)
    : CZoltDialog(IDD_DIALOG_DIDVNORM_SETTINGS, pParentWnd), m_lfBroadeningFactor(lfBroadeningFactor),
      m_lfExponentialScalingFactor(lfExponentialScalingFactor), m_bFFTMethod(bFFTMethod),
      m_bUseBroadening(bUseBroadening), m_pBroadening(new CNumericEdit(this)),
      m_pScaling(new CNumericEdit(this))
{
    SetTemplateInDialogUnits(
        200, 124,
        {{"Button", "USE I/V BROADENING ", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 120, 12,
          IDC_CHECK_IVBROADENING},
         {"Static", "Broadening factor [V]", SS_LEFT, 7, 27, 110, 10, IDC_STATIC},
         {"Edit", "", WS_TABSTOP, 125, 25, 65, 14, IDC_EDIT_BROADENING_FACTOR},
         {"Static", "Exponential scaling factor [1/V]", SS_LEFT, 7, 45, 115, 10, IDC_STATIC},
         {"Edit", "", WS_TABSTOP, 125, 43, 65, 14, IDC_EDIT_EXP_FACTOR},
         {"Button", "Broadening method", BS_GROUPBOX, 7, 62, 183, 30, IDC_STATIC},
         {"Button", "FFT", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 15, 74, 60, 12, IDC_RADIO_FFTMETHOD},
         {"Button", "Real space", BS_AUTORADIOBUTTON, 90, 74, 80, 12, IDC_RADIO_REALSPACEMETHOD},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 44, 102, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 106, 102, 50, 14, IDCANCEL}});
}

CDialogDIDVNormSettings::~CDialogDIDVNormSettings()
{
    delete m_pBroadening;
    delete m_pScaling;
}

BOOL CDialogDIDVNormSettings::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    struct Edit_t
    {
        CNumericEdit* pEdit;
        int nID;
        double lfValue;
        const char* pszName;
    };
    for (const Edit_t& edit :
         {Edit_t{m_pBroadening, IDC_EDIT_BROADENING_FACTOR, m_lfBroadeningFactor, "Broadening factor"},
          Edit_t{m_pScaling, IDC_EDIT_EXP_FACTOR, m_lfExponentialScalingFactor,
                 "Exponential scaling factor"}})
    {
        edit.pEdit->SubclassEdit(edit.nID, this, false, INTEGER_DIGITS, DECIMALS, true, edit.lfValue,
                                 edit.pszName);
        edit.pEdit->SetSteps(1, 1.0, 0.1, 0.01);
        edit.pEdit->SetMinimum(0.0, true);
        edit.pEdit->SetMaximum(MAXIMUM_FACTOR, true);
    }
    CheckDlgButton(m_bFFTMethod ? IDC_RADIO_FFTMETHOD : IDC_RADIO_REALSPACEMETHOD, BST_CHECKED);
    CheckDlgButton(IDC_CHECK_IVBROADENING, m_bUseBroadening ? BST_CHECKED : BST_UNCHECKED);
    UpdateEnabling();
    return TRUE;
}

void CDialogDIDVNormSettings::UpdateEnabling()
{
    const BOOL bOn = IsDlgButtonChecked(IDC_CHECK_IVBROADENING) == BST_CHECKED;
    for (int nID :
         {IDC_EDIT_BROADENING_FACTOR, IDC_EDIT_EXP_FACTOR, IDC_RADIO_FFTMETHOD, IDC_RADIO_REALSPACEMETHOD})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bOn);
}

void CDialogDIDVNormSettings::OnUseBroadening()
{
    UpdateEnabling();
}

void CDialogDIDVNormSettings::OnOK()
{
    m_lfBroadeningFactor = m_pBroadening->GetValue();
    m_lfExponentialScalingFactor = m_pScaling->GetValue();
    m_bFFTMethod = IsDlgButtonChecked(IDC_RADIO_FFTMETHOD) == BST_CHECKED;
    m_bUseBroadening = IsDlgButtonChecked(IDC_CHECK_IVBROADENING) == BST_CHECKED;
    CZoltDialog::OnOK();
}
