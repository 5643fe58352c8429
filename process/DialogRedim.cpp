#include "process/DialogRedim.h"

#include <algorithm>

#include "foundation/Rounding.h"
#include "foundation/Units.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"

namespace
{
constexpr int SIZE_DIGITS = 5;
constexpr int MODE_RADIOS[] = {IDC_RADIO_REDIM_BY_POINTS, IDC_RADIO_REDIM_BY_AMPLITUDE,
                               IDC_RADIO_REDIM_DISABLED};
constexpr DWORD EDIT = ES_LEFT | WS_BORDER | WS_TABSTOP;
} // namespace

BEGIN_MESSAGE_MAP(CDialogRedim, CZoltDialog)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogRedim::OnNumericFocusLost)
ON_CONTROL_RANGE(BN_CLICKED, IDC_RADIO_REDIM_BY_POINTS, IDC_RADIO_REDIM_DISABLED, &CDialogRedim::OnMode)
ON_COMMAND(IDC_BUTTON_REDIM_OK, &CDialogRedim::OnOK)
END_MESSAGE_MAP()

CDialogRedim::CDialogRedim(const CMeasure& xAmplitude, const CMeasure& yAmplitude, CWnd* pParent, int rows,
                           int columns)
    : CZoltDialog(IDD_DIALOG_REDIM, pParent), m_iActualColumns(columns), m_iNewColumns(columns),
      m_iActualRows(rows), m_iNewRows(rows), m_XAmplitude(xAmplitude), m_YAmplitude(yAmplitude)
{
    SetTemplateInDialogUnits(
        200, 120,
        {{"Static", "Actual rows number:", SS_LEFT, 6, 8, 90, 10, IDC_STATIC},
         {"Edit", "", EDIT | ES_READONLY, 100, 6, 50, 12, IDC_ACTUAL_ROWS},
         {"Static", "Actual columns number:", SS_LEFT, 6, 24, 90, 10, IDC_STATIC},
         {"Edit", "", EDIT | ES_READONLY, 100, 22, 50, 12, IDC_ACTUAL_COLUMNS},
         {"Static", "New rows number:", SS_LEFT, 6, 40, 90, 10, IDC_STATIC},
         {"Edit", "", EDIT, 100, 38, 50, 12, IDC_NEW_ROWS},
         {"Static", "New columns number:", SS_LEFT, 6, 56, 90, 10, IDC_STATIC},
         {"Edit", "", EDIT, 100, 54, 50, 12, IDC_NEW_COLUMNS},
         {"Button", "Keep aspect ratio", BS_GROUPBOX, 6, 70, 188, 26, IDC_STATIC},
         {"Button", "By number of points", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 80, 60, 10,
          IDC_RADIO_REDIM_BY_POINTS},
         {"Button", "By image amplitude", BS_AUTORADIOBUTTON, 72, 80, 60, 10, IDC_RADIO_REDIM_BY_AMPLITUDE},
         {"Button", "Disabled", BS_AUTORADIOBUTTON, 134, 80, 50, 10, IDC_RADIO_REDIM_DISABLED},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 74, 100, 50, 14, IDC_BUTTON_REDIM_OK}});
}

BOOL CDialogRedim::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText("Redimension");
    m_editActualRows.SubclassEdit(IDC_ACTUAL_ROWS, this, false, SIZE_DIGITS, 0, false, m_iActualRows);
    m_editActualColumns.SubclassEdit(IDC_ACTUAL_COLUMNS, this, false, SIZE_DIGITS, 0, false,
                                     m_iActualColumns);
    m_editNewRows.SubclassEdit(IDC_NEW_ROWS, this, false, SIZE_DIGITS, 0, true, m_iNewRows);
    m_editNewColumns.SubclassEdit(IDC_NEW_COLUMNS, this, false, SIZE_DIGITS, 0, true, m_iNewColumns);
    m_lfUnitFactor =
        ConvertUnitFactor(m_XAmplitude.GetUnit().GetString(), m_YAmplitude.GetUnit().GetString());
    if (m_lfUnitFactor == -1)
        if (CWnd* pItem = GetDlgItem(IDC_RADIO_REDIM_BY_AMPLITUDE))
            pItem->EnableWindow(FALSE);
    CheckDlgButton(MODE_RADIOS[m_iMode], BST_CHECKED);
    return TRUE;
}

void CDialogRedim::ReadControls()
{
    if (!GetSafeHwnd())
        return;
    m_iNewRows = static_cast<int>(m_editNewRows.GetValue());
    m_iNewColumns = static_cast<int>(m_editNewColumns.GetValue());
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(MODE_RADIOS[i]) == BST_CHECKED)
            m_iMode = i;
}

void CDialogRedim::ShowSizes()
{
    if (!GetSafeHwnd())
        return;
    m_editNewRows.SetValue(m_iNewRows, false, true);
    m_editNewColumns.SetValue(m_iNewColumns, false, true);
}

void CDialogRedim::KeepAspect(bool bColumnsChanged)
{
    if (m_iMode == MODE_DISABLED)
    {
        m_iNewRows = std::max(m_iNewRows, 1);
        m_iNewColumns = std::max(m_iNewColumns, 1);
        ShowSizes();
        return;
    }
    float ratio = 1.0f;
    if (m_iMode == MODE_BY_POINTS && m_iActualColumns != 0)
        ratio = static_cast<float>(static_cast<double>(m_iActualRows) / m_iActualColumns);
    else if (m_iMode == MODE_BY_AMPLITUDE && m_lfUnitFactor > 0.0 && m_XAmplitude.GetValue(nullptr) != 0.0)
        ratio = static_cast<float>(m_YAmplitude.GetValue(nullptr) /
                                   (m_XAmplitude.GetValue(nullptr) * m_lfUnitFactor));
    if (bColumnsChanged)
        m_iNewRows = RoundToNearestInt(m_iNewColumns * static_cast<double>(ratio));
    else if (ratio != 0.0f)
        m_iNewColumns = RoundToNearestInt(m_iNewRows / static_cast<double>(ratio));
    if (m_iNewRows <= 0 || m_iNewColumns <= 0)
    {
        m_iNewRows = m_iActualRows;
        m_iNewColumns = m_iActualColumns;
    }
    ShowSizes();
}

LRESULT CDialogRedim::OnNumericFocusLost(WPARAM, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    if (pEdit != &m_editNewRows && pEdit != &m_editNewColumns)
        return 0;
    ReadControls();
    // A click on a mode has not reached the buttons yet when the field loses the focus to it. The
    // Tab key takes the focus to the group's first button whatever mode is checked: no choice.
    if (const CWnd* pFocus = CWnd::GetFocus(); pFocus && (GetKeyState(VK_LBUTTON) & 0x8000))
        for (int i = 0; i < 3; ++i)
            if (pFocus == GetDlgItem(MODE_RADIOS[i]))
                m_iMode = i;
    KeepAspect(pEdit == &m_editNewColumns);
    return 0;
}

void CDialogRedim::OnMode(UINT)
{
    ReadControls();
    KeepAspect(true);
}

void CDialogRedim::OnOK()
{
    ReadControls();
    CZoltDialog::OnOK();
}
