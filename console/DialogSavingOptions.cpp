#include "console/DialogSavingOptions.h"

#include <algorithm>

#include "acquisition/SavingOptions.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
constexpr DWORD EDIT_STYLE = WS_BORDER | WS_TABSTOP;

// The saving types in the order of their radio buttons, with each one's icon.
struct SavingTypeRow_t
{
    int iType;
    UINT nRadio;
    UINT nIcon;
};
constexpr SavingTypeRow_t SAVING_TYPES[] = {
    {SAVING_TYPE_ONE, IDC_RADIO_SAVE_ONE, IDC_STATIC_SAVE_ONE},
    {SAVING_TYPE_CONTINUOUS, IDC_RADIO_SAVE_CONTINUOUS, IDC_STATIC_SAVE_CONTINUOUS},
    {SAVING_TYPE_ONE_AND_SECURE, IDC_RADIO_SAVE_AND_SECURE, IDC_STATIC_SAVE_SECURE}};
} // namespace

BEGIN_MESSAGE_MAP(CDialogSavingOptions, CDialogSavingOptionsWizard)
ON_COMMAND(IDC_RESET_INDEX, &CDialogSavingOptions::OnResetIndex)
ON_COMMAND(IDC_RADIO_SAVE_ONE, &CDialogSavingOptions::OnSaveOne)
ON_COMMAND(IDC_RADIO_SAVE_CONTINUOUS, &CDialogSavingOptions::OnSaveContinuous)
ON_COMMAND(IDC_RADIO_SAVE_AND_SECURE, &CDialogSavingOptions::OnSaveAndSecure)
END_MESSAGE_MAP()

CDialogSavingOptions::CDialogSavingOptions(CWnd* pParentWnd)
    : CDialogSavingOptionsWizard(IDD_DIALOG_SAVING_OPTIONS, pParentWnd)
{
    if (const CSavingOptions* pOptions = GetSavingOptions())
    {
        m_strNumber = pOptions->GetNumber();
        m_bSaveLithoCurves = pOptions->m_bSaveLithoCurves;
    }
    SetTemplateInDialogUnits(
        250, 170,
        {{"Static", "Selected Folder:", 0, 7, 9, 60, 8, IDC_STATIC},
         {"Edit", "", EDIT_STYLE, 70, 7, 150, 12, IDC_EDIT_SAVING_OPTIONS_FOLDER},
         {"Button", "...", WS_TABSTOP, 224, 7, 19, 12, IDC_BUTTON_SAVING_OPTIONS_SELECT_FOLDER},
         {"Static", "Selected Name: ", 0, 7, 29, 60, 8, IDC_STATIC},
         {"Edit", "", EDIT_STYLE, 70, 27, 150, 12, IDC_EDIT_SAVING_OPTIONS_NAME},
         {"Static", "Number to begin:", 0, 7, 49, 60, 8, IDC_STATIC},
         {"Edit", "", EDIT_STYLE, 70, 47, 60, 12, IDC_EDIT_SAVING_OPTIONS_NUMBER},
         {"Button", "Reset Index", WS_TABSTOP, 136, 46, 50, 14, IDC_RESET_INDEX},
         {"Button", " Saving Type ", BS_GROUPBOX, 7, 66, 180, 54, IDC_STATIC},
         {"Button", "Save One", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 78, 90, 10,
          IDC_RADIO_SAVE_ONE},
         {"Button", "Save Continuous", BS_AUTORADIOBUTTON, 14, 91, 90, 10, IDC_RADIO_SAVE_CONTINUOUS},
         {"Button", "Save and Secure", BS_AUTORADIOBUTTON, 14, 104, 90, 10, IDC_RADIO_SAVE_AND_SECURE},
         {"Static", "", 0, 140, 82, 20, 20, IDC_STATIC_SAVE_ONE},
         {"Static", "", 0, 140, 82, 20, 20, IDC_STATIC_SAVE_CONTINUOUS},
         {"Static", "", 0, 140, 82, 20, 20, IDC_STATIC_SAVE_SECURE},
         {"Button", "Save data acquired in Lithography execution", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 127, 236,
          10, IDC_CHECK_SAVING_OPTIONS_SAVE_LITHO_CURVES},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 139, 149, 50, 14, IDC_BUTTON_SAVING_OPTIONS_OK},
         {"Button", "Cancel", WS_TABSTOP, 193, 149, 50, 14, IDCANCEL}});
}

void CDialogSavingOptions::DoDataExchange(CDataExchange* pDX)
{
    CDialogSavingOptionsWizard::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_SAVING_OPTIONS_NUMBER, m_strNumber);
    if (pDX->m_bSaveAndValidate)
        m_bSaveLithoCurves = IsDlgButtonChecked(IDC_CHECK_SAVING_OPTIONS_SAVE_LITHO_CURVES) == BST_CHECKED;
    else
        CheckDlgButton(IDC_CHECK_SAVING_OPTIONS_SAVE_LITHO_CURVES, m_bSaveLithoCurves ? BST_CHECKED : 0);
}

BOOL CDialogSavingOptions::OnInitDialog()
{
    CDialogSavingOptionsWizard::OnInitDialog();
    const CSavingOptions* pOptions = GetSavingOptions();
    const int iType = pOptions ? pOptions->m_iSavingType.load() : SAVING_TYPE_ONE;
    for (const SavingTypeRow_t& row : SAVING_TYPES)
        CheckDlgButton(row.nRadio, row.iType == iType ? BST_CHECKED : 0);
    ShowSavingTypeIcon(iType);
    for (const SavingTypeRow_t& row : SAVING_TYPES)
    {
        CString strTip = CSavingOptions::GetSavingTypeDescription(row.iType);
        strTip.TrimRight("\n");
        AddToolTip(row.nRadio, strTip);
    }
    return TRUE;
}

void CDialogSavingOptions::ShowSavingTypeIcon(int iType)
{
    const bool bKnown = std::any_of(std::begin(SAVING_TYPES), std::end(SAVING_TYPES),
                                    [iType](const SavingTypeRow_t& row) { return row.iType == iType; });
    if (!bKnown)
        return;
    for (const SavingTypeRow_t& row : SAVING_TYPES)
        if (CWnd* pIcon = GetDlgItem(row.nIcon))
            pIcon->ShowWindow(row.iType == iType ? SW_SHOW : SW_HIDE);
}

void CDialogSavingOptions::ChooseSavingType(int iType)
{
    if (CSavingOptions* pOptions = GetSavingOptions())
        pOptions->SetSavingType(iType);
    ShowSavingTypeIcon(iType);
}

void CDialogSavingOptions::OnSaveOne()
{
    ChooseSavingType(SAVING_TYPE_ONE);
}

void CDialogSavingOptions::OnSaveContinuous()
{
    ChooseSavingType(SAVING_TYPE_CONTINUOUS);
}

void CDialogSavingOptions::OnSaveAndSecure()
{
    ChooseSavingType(SAVING_TYPE_ONE_AND_SECURE);
}

void CDialogSavingOptions::OnResetIndex()
{
    m_strNumber = "0000";
    SetDlgItemText(IDC_EDIT_SAVING_OPTIONS_NUMBER, m_strNumber);
}

CString CDialogSavingOptions::GetNumberToStore() const
{
    CString strNumber;
    strNumber.Format("%04lld", std::min(CSavingOptions::ParseNumber(m_strNumber), MAX_NUMBER));
    return strNumber;
}

void CDialogSavingOptions::OnOK()
{
    if (!CheckAndStore())
        return;
    if (CSavingOptions* pOptions = GetSavingOptions())
        pOptions->m_bSaveLithoCurves = m_bSaveLithoCurves;
    EndAccepted();
}
