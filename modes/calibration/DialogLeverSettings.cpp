#include "modes/calibration/DialogLeverSettings.h"

#include <algorithm>

#include "acquisition/ActiveLever.h"
#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "foundation/IniFile.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF MODIFIED = RGB(255, 255, 160);
constexpr int STEP_ADDITIVE = 0;
constexpr int ANY_DIGITS = 0x7fff;
constexpr const char* NO_NAME_TEXT = "No Valid Name. Please type another";

// A number key of a lever with its edit, in the order Save writes them.
struct NumberRow_t
{
    const char* pszKey;
    UINT nID;
    int iDecimals;
};
constexpr NumberRow_t NUMBER_ROWS[CDialogLeverSettings::NUMBERS] = {
    {"Lever L1", IDC_EDIT_L1, 2},
    {"Lever L2", IDC_EDIT_L2, 2},
    {"Lever force constant", IDC_EDIT_LEVER_CONSTANT, 6},
    {"Lever resonance frequency", IDC_EDIT_LEVER_RESONANCE_FREQ, 3},
    {"Tip length", IDC_EDIT_TIP_LENGTH, 2},
    {"Tip radius", IDC_EDIT_TIP_RADIUS, 2},
};
constexpr const char* TEXT_KEYS[] = {"Lever material", "Lever shape", "Tip material", "Tip shape"};
constexpr const char* SHAPES[] = {"Rectangular", "Triangular", "Cilindrical"};

std::vector<CDialog::UnitItem_t> TemplateItems()
{
    return {
        {"Static", "Levers:", 0, 7, 7, 90, 8, IDC_STATIC},
        {"ListBox", "", LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 96,
         132, IDC_LIST_LEVER},
        {"Static", "Name:", 0, 7, 158, 24, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 32, 156, 71, 12, IDC_EDIT_LEVER_NAME},
        {"Button", "Lever", BS_GROUPBOX, 110, 4, 160, 100, IDC_STATIC},
        {"Static", "Length (\xB5m):", 0, 116, 18, 80, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 200, 16, 64, 12, IDC_EDIT_L1},
        {"Static", "Width (\xB5m):", 0, 116, 32, 80, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 200, 30, 64, 12, IDC_EDIT_L2},
        {"Static", "Force Constant (N/m):", 0, 116, 46, 80, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 200, 44, 64, 12, IDC_EDIT_LEVER_CONSTANT},
        {"Static", "Resonance Freq. (Hz):", 0, 116, 60, 80, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 200, 58, 64, 12, IDC_EDIT_LEVER_RESONANCE_FREQ},
        {"Static", "Lever:", 0, 116, 74, 40, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 160, 72, 104, 12, IDC_EDIT_LEVER_MATERIAL},
        {"Static", "Shape:", 0, 116, 88, 40, 8, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 160, 86, 104, 80, IDC_COMBO_SHAPE},
        {"Button", "Tip", BS_GROUPBOX, 110, 108, 160, 72, IDC_STATIC},
        {"Static", "Height (\xB5m):", 0, 116, 122, 80, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 200, 120, 64, 12, IDC_EDIT_TIP_LENGTH},
        {"Static", "Radius (nm):", 0, 116, 136, 80, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 200, 134, 64, 12, IDC_EDIT_TIP_RADIUS},
        {"Static", "Tip:", 0, 116, 150, 40, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 160, 148, 104, 12, IDC_EDIT_TIP_MATERIAL},
        {"Static", "Shape:", 0, 116, 164, 40, 8, IDC_STATIC},
        {"Edit", "", WS_BORDER | WS_TABSTOP, 160, 162, 104, 12, IDC_EDIT_TIP_SHAPE},
        {"Button", "Save", WS_TABSTOP, 7, 186, 50, 14, IDC_BUTTON_SAVE_LEVER},
        {"Button", "Delete", WS_TABSTOP, 62, 186, 50, 14, IDC_BUTTON_DELETE_LEVER},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 164, 186, 50, 14, IDC_ACCEPT},
        {"Button", "Cancel", WS_TABSTOP, 220, 186, 50, 14, IDCANCEL},
    };
}

} // namespace

BEGIN_MESSAGE_MAP(CDialogLeverSettings, CZoltDialog)
ON_CONTROL(LBN_SELCHANGE, IDC_LIST_LEVER, &CDialogLeverSettings::OnListSelect)
ON_CONTROL(LBN_DBLCLK, IDC_LIST_LEVER, &CDialogLeverSettings::OnListOpen)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_SHAPE, &CDialogLeverSettings::OnShapeChosen)
ON_CONTROL(CBN_EDITCHANGE, IDC_COMBO_SHAPE, &CDialogLeverSettings::OnShapeTyped)
ON_COMMAND(IDC_BUTTON_SAVE_LEVER, &CDialogLeverSettings::OnSave)
ON_COMMAND(IDC_BUTTON_DELETE_LEVER, &CDialogLeverSettings::OnDelete)
ON_COMMAND(IDC_ACCEPT, &CDialogLeverSettings::OnAccept)
END_MESSAGE_MAP()

CDialogLeverSettings::CDialogLeverSettings(bool bEditable, CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_LEVER_SETTINGS, pParent), m_bEditable(bEditable), m_pFile(GetLeverIniFile())
{
    for (auto& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(this, WHITE, WHITE, MODIFIED, MODIFIED, RGB(0, 0, 0));
    SetTemplateInDialogUnits(277, 207, TemplateItems());
    if (!m_pFile)
        return;
    const CStringsArray sections = m_pFile->GetSections();
    for (int i = 0; i < sections.GetSize(); ++i)
        if (sections[i] != LEVER_ACTIVE_SECTION && !IsLever(sections[i]))
            m_arrLevers.push_back(sections[i]);
}

CDialogLeverSettings::~CDialogLeverSettings() = default;

CNumericColorEdit* CDialogLeverSettings::GetNumberEdit(const CString& strKey) const
{
    for (int i = 0; i < NUMBERS; ++i)
        if (strKey == NUMBER_ROWS[i].pszKey)
            return m_tpEdits[static_cast<std::size_t>(i)].get();
    return nullptr;
}

bool CDialogLeverSettings::IsLever(const CString& strName) const
{
    return std::find(m_arrLevers.begin(), m_arrLevers.end(), strName) != m_arrLevers.end();
}

void CDialogLeverSettings::DoDataExchange(CDataExchange* pDX)
{
    CZoltDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_LEVER, m_listLevers);
    DDX_Control(pDX, IDC_COMBO_SHAPE, m_comboShape);
    DDX_Text(pDX, IDC_EDIT_TIP_MATERIAL, m_strTipMaterial);
    DDX_Text(pDX, IDC_EDIT_TIP_SHAPE, m_strTipShape);
    DDX_Text(pDX, IDC_EDIT_LEVER_MATERIAL, m_strLeverMaterial);
    DDX_Text(pDX, IDC_EDIT_LEVER_NAME, m_strName);
}

BOOL CDialogLeverSettings::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    if (m_pFile)
        m_strName = m_pFile->GetString(LEVER_ACTIVE_SECTION, LEVER_ACTIVE_KEY, "String", true);
    m_strOpeningName = m_strName;
    for (int i = 0; i < NUMBERS; ++i)
    {
        const NumberRow_t& row = NUMBER_ROWS[i];
        CNumericColorEdit& edit = *m_tpEdits[static_cast<std::size_t>(i)];
        edit.SubclassEdit(static_cast<int>(row.nID), this, false, ANY_DIGITS, row.iDecimals, true,
                          m_pFile ? m_pFile->GetNumber(m_strName, row.pszKey) : 0.0, row.pszKey);
        edit.SetSteps(STEP_ADDITIVE, 0.1, 0.01, 0.001);
    }
    if (m_pFile)
    {
        m_strLeverMaterial = m_pFile->GetString(m_strName, "Lever material", "String", true);
        m_strLeverShape = m_pFile->GetString(m_strName, "Lever shape", "String", true);
        m_strTipMaterial = m_pFile->GetString(m_strName, "Tip material", "String", true);
        m_strTipShape = m_pFile->GetString(m_strName, "Tip shape", "String", true);
    }
    UpdateData(FALSE);
    for (const char* pszShape : SHAPES)
        m_comboShape.AddString(pszShape);
    SelectShape();
    FillLeverList();
    SelectInList(m_strName);
    if (!m_bEditable)
    {
        for (UINT nID : {IDC_COMBO_SHAPE, IDC_EDIT_LEVER_MATERIAL, IDC_EDIT_TIP_MATERIAL, IDC_EDIT_TIP_SHAPE,
                         IDC_EDIT_LEVER_NAME, IDC_BUTTON_SAVE_LEVER, IDC_BUTTON_DELETE_LEVER})
            if (CWnd* pItem = GetDlgItem(static_cast<int>(nID)))
                pItem->EnableWindow(FALSE);
        for (auto& pEdit : m_tpEdits)
        {
            pEdit->SetReadOnlyMode();
            pEdit->EnableWindow(FALSE);
        }
    }
    SetListBoxHorizontalExtent(&m_listLevers);
    return TRUE;
}

void CDialogLeverSettings::SelectShape()
{
    int iFound = -1;
    CString strShape;
    for (int i = 0; i < m_comboShape.GetCount() && iFound < 0; ++i)
    {
        m_comboShape.GetLBText(i, strShape);
        if (strShape == m_strLeverShape)
            iFound = i;
    }
    if (iFound < 0)
        iFound = m_comboShape.AddString(m_strLeverShape);
    m_comboShape.SetCurSel(iFound);
}

void CDialogLeverSettings::ShowLever()
{
    if (m_pFile)
    {
        for (int i = 0; i < NUMBERS; ++i)
            m_tpEdits[static_cast<std::size_t>(i)]->SetValue(
                m_pFile->GetNumber(m_strName, NUMBER_ROWS[i].pszKey));
        m_strLeverMaterial = m_pFile->GetString(m_strName, "Lever material");
        m_strLeverShape = m_pFile->GetString(m_strName, "Lever shape");
        m_strTipMaterial = m_pFile->GetString(m_strName, "Tip material");
        m_strTipShape = m_pFile->GetString(m_strName, "Tip shape");
    }
    SelectShape();
    UpdateData(FALSE);
}

void CDialogLeverSettings::FillLeverList()
{
    m_listLevers.ResetContent();
    for (const CString& strLever : m_arrLevers)
        m_listLevers.AddString(strLever);
}

void CDialogLeverSettings::SelectInList(const CString& strName)
{
    // With its case: "Soft" and "soft" are two levers.
    CString strItem;
    for (int i = 0; i < m_listLevers.GetCount(); ++i)
    {
        m_listLevers.GetText(i, strItem);
        if (strItem == strName)
        {
            m_listLevers.SetCurSel(i);
            return;
        }
    }
    m_listLevers.SetCurSel(-1);
}

void CDialogLeverSettings::OnListSelect()
{
    const int iSelected = m_listLevers.GetCurSel();
    if (iSelected < 0)
        return;
    m_listLevers.GetText(iSelected, m_strName);
    UpdateData(FALSE);
}

void CDialogLeverSettings::OnListOpen()
{
    const int iSelected = m_listLevers.GetCurSel();
    if (iSelected < 0)
        return;
    m_listLevers.GetText(iSelected, m_strName);
    ShowLever();
}

void CDialogLeverSettings::OnShapeChosen()
{
    const int iSelected = m_comboShape.GetCurSel();
    if (iSelected >= 0)
        m_comboShape.GetLBText(iSelected, m_strLeverShape);
}

void CDialogLeverSettings::OnShapeTyped()
{
    m_comboShape.GetWindowText(m_strLeverShape);
}

void CDialogLeverSettings::OnSave()
{
    UpdateData(TRUE);
    if (m_strName.IsEmpty())
    {
        ShowMessageBox(NO_NAME_TEXT, MB_OK);
        return;
    }
    // The lever file keeps its sections whatever the case of their names: "soft" would be saved
    // unasked as a second entry of the lever "Soft". A lever differing only in case is the one
    // asked about and written.
    const auto listed =
        std::find_if(m_arrLevers.begin(), m_arrLevers.end(),
                     [this](const CString& strLever) { return strLever.CompareNoCase(m_strName) == 0; });
    const bool bExists = listed != m_arrLevers.end();
    if (bExists)
    {
        if (ShowMessageBox(*listed + ":This name Already exist. Do you want to overwrite it?",
                           MB_OKCANCEL | MB_ICONWARNING) != IDOK)
            return;
        m_strName = *listed;
    }
    if (!m_pFile)
        return;
    for (int i = 0; i < NUMBERS; ++i)
        m_pFile->SetNumber(m_strName, NUMBER_ROWS[i].pszKey,
                           m_tpEdits[static_cast<std::size_t>(i)]->GetValue());
    const CString* tpTexts[] = {&m_strLeverMaterial, &m_strLeverShape, &m_strTipMaterial, &m_strTipShape};
    for (int i = 0; i < static_cast<int>(std::size(TEXT_KEYS)); ++i)
        m_pFile->SetString(m_strName, TEXT_KEYS[i], *tpTexts[i]);
    m_pFile->Save();
    if (!bExists)
        m_arrLevers.push_back(m_strName);
    FillLeverList();
    UpdateData(FALSE);
    SelectInList(m_strName);
    SetListBoxHorizontalExtent(&m_listLevers);
}

void CDialogLeverSettings::OnDelete()
{
    if (m_arrLevers.size() < 2)
    {
        ShowMessageBox("There must be at least 1 lever in the list", MB_OK);
        return;
    }
    UpdateData(TRUE);
    if (m_strName.IsEmpty() || !IsLever(m_strName))
    {
        ShowMessageBox(NO_NAME_TEXT, MB_OK);
        return;
    }
    if (ShowMessageBox("Removing: " + m_strName + ". Are you sure?", MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    if (m_pFile)
    {
        for (const NumberRow_t& row : NUMBER_ROWS)
            m_pFile->RemoveKey(m_strName, row.pszKey);
        for (const char* pszKey : TEXT_KEYS)
            m_pFile->RemoveKey(m_strName, pszKey);
        m_pFile->Save();
    }
    m_arrLevers.erase(std::find(m_arrLevers.begin(), m_arrLevers.end(), m_strName));
    FillLeverList();
    m_strName = m_arrLevers.front();
    ShowLever();
    SelectInList(m_strName);
    SetListBoxHorizontalExtent(&m_listLevers);
}

void CDialogLeverSettings::OnOK()
{
    OnAccept();
}

void CDialogLeverSettings::OnAccept()
{
    UpdateData(TRUE);
    if (!m_bEditable && m_strName != m_strOpeningName)
    {
        m_strName = m_strOpeningName;
        UpdateData(FALSE);
        ShowLever();
        ShowMessageBox("Cannot change active lever when measuring\nCurrent lever: " + m_strName,
                       MB_ICONWARNING);
        if (m_pFile)
            m_pFile->Save();
    }
    else
        ShowMessageBox("Current lever: " + m_strName, MB_OK | MB_ICONWARNING);
    if (m_pFile)
        m_pFile->SetString(LEVER_ACTIVE_SECTION, LEVER_ACTIVE_KEY, m_strName);
    EndDialog(IDOK);
}
