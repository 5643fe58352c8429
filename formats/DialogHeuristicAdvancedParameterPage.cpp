#include "formats/DialogHeuristicAdvancedParameterPage.h"

#include <iterator>

#include "controls/NumericEdit.h"
#include "foundation/ParametersFile.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogHeuristicAdvancedParameterPage, CDialogResizing)
ON_COMMAND(IDC_CHECK_HEURISTIC_USE_DEFAULT, &CDialogHeuristicAdvancedParameterPage::OnUseDefault)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_HEURISTIC_ADV_TYPE, &CDialogHeuristicAdvancedParameterPage::OnTypeChanged)
END_MESSAGE_MAP()

namespace
{
// The stored number types by their codes 0 to 4.
constexpr const char* TYPE_NAMES[] = {"Integer (8 bits)", "Integer (16 bits)", "Integer (32 bits)",
                                      "Float (32 bits)", "Float (64 bits)"};
constexpr const char* UNKNOWN = "Unknown";
} // namespace

CDialogHeuristicAdvancedParameterPage::CDialogHeuristicAdvancedParameterPage(const CString& strName,
                                                                             CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_HEURISTIC_ADVANCED_PARAMETER_PAGE, pParent), m_strName(strName),
      m_pOffset(std::make_unique<CNumericEdit>(this))
{
    SetTemplateStyle(WS_CHILD);
    SetTemplateInDialogUnits(
        200, 46,
        {{"Button", "Use default", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 4, 80, 10,
          IDC_CHECK_HEURISTIC_USE_DEFAULT},
         {"Static", "Offset:", SS_LEFT, 6, 19, 30, 8, IDC_STATIC},
         {"Edit", "", WS_BORDER | WS_TABSTOP, 38, 17, 50, 12, IDC_EDIT_HEURISTIC_ADV_OFFSET},
         {"Static", "Type:", SS_LEFT, 96, 19, 24, 8, IDC_STATIC},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_TABSTOP, 122, 17, 72, 60, IDC_COMBO_HEURISTIC_ADV_TYPE},
         {"Button", "Big Endian", BS_AUTOCHECKBOX | WS_TABSTOP, 6, 33, 80, 10,
          IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN}});
}

CDialogHeuristicAdvancedParameterPage::~CDialogHeuristicAdvancedParameterPage() = default;

BOOL CDialogHeuristicAdvancedParameterPage::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    m_pOffset->SubclassEdit(IDC_EDIT_HEURISTIC_ADV_OFFSET, this, false, 10, 0, true, m_iOffset, "Value");
    if (auto* pTypes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_HEURISTIC_ADV_TYPE)))
    {
        for (const char* pszName : TYPE_NAMES)
            pTypes->AddString(pszName);
        pTypes->SetCurSel(m_iDataType);
    }
    CheckDlgButton(IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN, m_bBigEndian ? 1 : 0);
    CheckDlgButton(IDC_CHECK_HEURISTIC_USE_DEFAULT, m_bUseDefault ? 1 : 0);
    ApplyBigEndianRule();
    ApplyUseDefaultRule();
    return TRUE;
}

HeuristicFieldSpec_t CDialogHeuristicAdvancedParameterPage::GetSpec() const
{
    HeuristicFieldSpec_t spec;
    const auto* pTypes = dynamic_cast<const CComboBox*>(GetDlgItem(IDC_COMBO_HEURISTIC_ADV_TYPE));
    if (!pTypes)
        return {m_iOffset, m_iDataType, m_bBigEndian};
    spec.iOffset = static_cast<int>(m_pOffset->GetValue());
    const int iSelected = pTypes->GetCurSel();
    spec.iDataType = iSelected >= 0 && iSelected < static_cast<int>(std::size(TYPE_NAMES)) ? iSelected : -1;
    spec.bBigEndian = IsDlgButtonChecked(IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN) != 0;
    return spec;
}

void CDialogHeuristicAdvancedParameterPage::SetSpec(int iOffset, int iDataType, bool bBigEndian)
{
    m_bUseDefault = iOffset < 0;
    m_iOffset = iOffset < 0 ? 0 : iOffset;
    if (iDataType >= 0 && iDataType < static_cast<int>(std::size(TYPE_NAMES)))
        m_iDataType = iDataType;
    m_bBigEndian = bBigEndian;
    if (!GetSafeHwnd())
        return;
    m_pOffset->SetValue(m_iOffset);
    if (auto* pTypes = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_HEURISTIC_ADV_TYPE)))
        pTypes->SetCurSel(m_iDataType);
    CheckDlgButton(IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN, m_bBigEndian ? 1 : 0);
    CheckDlgButton(IDC_CHECK_HEURISTIC_USE_DEFAULT, m_bUseDefault ? 1 : 0);
    ApplyUseDefaultRule();
}

bool CDialogHeuristicAdvancedParameterPage::IsFileValue() const
{
    return GetSafeHwnd() ? IsDlgButtonChecked(IDC_CHECK_HEURISTIC_USE_DEFAULT) == 0 : !m_bUseDefault;
}

void CDialogHeuristicAdvancedParameterPage::SaveFieldSpec(CParametersFile* pSettings,
                                                          const CString& section) const
{
    if (!pSettings)
        return;
    const bool bFile = IsFileValue();
    const HeuristicFieldSpec_t spec = GetSpec();
    CString text;
    text.Format("%d", spec.iOffset);
    pSettings->SetString(section, m_strName + " offset",
                         bFile && spec.iOffset >= 0 ? text : CString(UNKNOWN));
    text.Format("%d", spec.iDataType);
    pSettings->SetString(section, m_strName + " data type",
                         bFile && spec.iDataType >= 0 ? text : CString(UNKNOWN));
    pSettings->SetBool(section, m_strName + " is big endian", bFile && spec.bBigEndian);
}

void CDialogHeuristicAdvancedParameterPage::OnUseDefault()
{
    ApplyUseDefaultRule();
}

void CDialogHeuristicAdvancedParameterPage::OnTypeChanged()
{
    ApplyBigEndianRule();
}

void CDialogHeuristicAdvancedParameterPage::ApplyUseDefaultRule()
{
    m_bUseDefault = IsDlgButtonChecked(IDC_CHECK_HEURISTIC_USE_DEFAULT) != 0;
    for (const UINT nID : {IDC_EDIT_HEURISTIC_ADV_OFFSET, IDC_COMBO_HEURISTIC_ADV_TYPE,
                           IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN})
        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(m_bUseDefault ? FALSE : TRUE);
    if (!m_bUseDefault)
        ApplyBigEndianRule();
}

void CDialogHeuristicAdvancedParameterPage::ApplyBigEndianRule()
{
    // One byte has no byte order.
    const auto* pTypes = dynamic_cast<const CComboBox*>(GetDlgItem(IDC_COMBO_HEURISTIC_ADV_TYPE));
    if (CWnd* pBigEndian = GetDlgItem(IDC_CHECK_HEURISTIC_ADVANCED_BIG_ENDIAN))
        pBigEndian->EnableWindow(pTypes && pTypes->GetCurSel() != 0 && !m_bUseDefault ? TRUE : FALSE);
}
