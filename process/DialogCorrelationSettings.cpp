#include "process/DialogCorrelationSettings.h"

#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
// The checked radio of a group of two, as its index.
void ExchangeRadio(CDialog* pDialog, CDataExchange* pDX, UINT nFirst, UINT nSecond, int& iChoice)
{
    if (pDX->m_bSaveAndValidate)
        iChoice = pDialog->IsDlgButtonChecked(nSecond) == BST_CHECKED ? 1 : 0;
    else
    {
        pDialog->CheckDlgButton(nFirst, iChoice == 0 ? BST_CHECKED : BST_UNCHECKED);
        pDialog->CheckDlgButton(nSecond, iChoice == 1 ? BST_CHECKED : BST_UNCHECKED);
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogCorrelationSettings, CZoltDialog)
ON_COMMAND_RANGE(IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES, IDC_RADIO_CORR_SETTINGS_PAD_IMG,
                 &CDialogCorrelationSettings::OnRadio)
END_MESSAGE_MAP()

CDialogCorrelationSettings::CDialogCorrelationSettings(CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_CORRELATION_SETTINGS, pParent)
{
    SetTemplateInDialogUnits(
        170, 122,
        {{"Button", "Duplicate size with zeros", BS_GROUPBOX, 7, 7, 156, 30, IDC_STATIC},
         {"Button", "Yes", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 15, 19, 50, 10,
          IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES},
         {"Button", "No", BS_AUTORADIOBUTTON, 80, 19, 50, 10, IDC_RADIO_CORR_SETTINGS_DUPLICATE_NO},
         {"Button", "Padding for non-square images", BS_GROUPBOX, 7, 42, 156, 30, IDC_STATIC},
         {"Button", "Zeros", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 15, 54, 50, 10,
          IDC_RADIO_CORR_SETTINGS_PAD_ZEROS},
         {"Button", "Image (Periodic)", BS_AUTORADIOBUTTON, 80, 54, 75, 10, IDC_RADIO_CORR_SETTINGS_PAD_IMG},
         {"Button", "Normalize", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 15, 80, 80, 10,
          IDC_CHECK_CORR_SETTINGS_NORMALIZE},
         {"Button", "Ok", BS_DEFPUSHBUTTON | WS_TABSTOP, 30, 100, 50, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 90, 100, 50, 14, IDCANCEL}});
}

void CDialogCorrelationSettings::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    ExchangeRadio(this, pDX, IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES, IDC_RADIO_CORR_SETTINGS_DUPLICATE_NO,
                  m_iDuplicate);
    ExchangeRadio(this, pDX, IDC_RADIO_CORR_SETTINGS_PAD_ZEROS, IDC_RADIO_CORR_SETTINGS_PAD_IMG, m_iPadding);
    if (pDX->m_bSaveAndValidate)
        m_bNormalize = IsDlgButtonChecked(IDC_CHECK_CORR_SETTINGS_NORMALIZE) == BST_CHECKED;
    else
        CheckDlgButton(IDC_CHECK_CORR_SETTINGS_NORMALIZE, m_bNormalize ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CDialogCorrelationSettings::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    if (CIniFile* pIni = GetIniFile())
    {
        m_iDuplicate =
            pIni->GetBool(CImageSTM::SECTION_CORRELATION_SETTINGS, CImageSTM::KEY_DUPLICATE_SIZE_WITH_ZEROS)
                ? 0
                : 1;
        m_iPadding =
            pIni->GetString(CImageSTM::SECTION_CORRELATION_SETTINGS, CImageSTM::KEY_NON_SQUARE_PADDING_MODE,
                            "String", true) == CImageSTM::PADDING_MODE_IMAGE
                ? 1
                : 0;
        m_bNormalize = pIni->GetBool(CImageSTM::SECTION_CORRELATION_SETTINGS, CImageSTM::KEY_NORMALIZE);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDialogCorrelationSettings::OnRadio(UINT nID)
{
    // The radios of a pair exclude each other: the clicked one is the choice.
    const bool bDuplicatePair =
        nID == IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES || nID == IDC_RADIO_CORR_SETTINGS_DUPLICATE_NO;
    const UINT nFirst =
        bDuplicatePair ? IDC_RADIO_CORR_SETTINGS_DUPLICATE_YES : IDC_RADIO_CORR_SETTINGS_PAD_ZEROS;
    const UINT nSecond =
        bDuplicatePair ? IDC_RADIO_CORR_SETTINGS_DUPLICATE_NO : IDC_RADIO_CORR_SETTINGS_PAD_IMG;
    CheckDlgButton(nFirst, nID == nFirst ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(nSecond, nID == nSecond ? BST_CHECKED : BST_UNCHECKED);
    UpdateData(TRUE);
    if (CWnd* pNormalize = GetDlgItem(IDC_CHECK_CORR_SETTINGS_NORMALIZE))
        pNormalize->EnableWindow(!(m_iDuplicate == 1 && m_iPadding == 1));
}

void CDialogCorrelationSettings::OnOK()
{
    UpdateData(TRUE);
    if (CIniFile* pIni = GetIniFile())
    {
        pIni->SetBool(CImageSTM::SECTION_CORRELATION_SETTINGS, CImageSTM::KEY_DUPLICATE_SIZE_WITH_ZEROS,
                      m_iDuplicate == 0);
        pIni->SetString(CImageSTM::SECTION_CORRELATION_SETTINGS, CImageSTM::KEY_NON_SQUARE_PADDING_MODE,
                        m_iPadding == 1 ? CImageSTM::PADDING_MODE_IMAGE : PADDING_MODE_ZEROS);
        pIni->SetBool(CImageSTM::SECTION_CORRELATION_SETTINGS, CImageSTM::KEY_NORMALIZE,
                      m_bNormalize != FALSE);
    }
    EndDialog(IDOK);
}
