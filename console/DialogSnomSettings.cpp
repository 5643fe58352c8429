#include "console/DialogSnomSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/SnomSettings.h"
#include "controls/DialogLayout.h"
#include "controls/NumericEdit.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"

namespace
{
constexpr char EDIT_NAME[] = "Snom Gain";
constexpr int INTEGER_DIGITS = 2;
constexpr int DECIMALS = 3;
constexpr int MULTIPLICATIVE = 1;
} // namespace

BEGIN_MESSAGE_MAP(CDialogSnomSettings, CZoltDialogBar)
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogSnomSettings::OnEditCommitted)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogSnomSettings::OnEditCommitted)
ON_UPDATE_COMMAND_UI(IDC_EDIT_SNOM_GAIN, &CDialogSnomSettings::OnUpdateGain)
ON_UPDATE_COMMAND_UI(IDC_SCROLLBAR_SNOM_GAIN, &CDialogSnomSettings::OnUpdateGain)
END_MESSAGE_MAP()

CDialogSnomSettings::CDialogSnomSettings() : m_pEdit(std::make_unique<CNumericEdit>(this)) {}

CDialogSnomSettings::~CDialogSnomSettings() = default;

BOOL CDialogSnomSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 120, 22);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    auto pLabel = std::make_unique<CStatic>();
    auto pScroll = std::make_unique<CScrollBar>();
    if (!pLabel->Create("Snom Gain:", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(4, 6, 44, 10), this,
                        IDC_STATIC) ||
        !m_pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                         DialogUnitRect(50, 4, 44, 12), this, IDC_EDIT_SNOM_GAIN) ||
        !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(96, 4, 16, 12), this,
                         IDC_SCROLLBAR_SNOM_GAIN))
        return FALSE;
    m_arrControls.push_back(std::move(pLabel));
    m_arrControls.push_back(std::move(pScroll));
    return TRUE;
}

void CDialogSnomSettings::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    const CSnomSettings* pSettings = GetSnomSettings();
    m_pEdit->SubclassEdit(static_cast<int>(IDC_EDIT_SNOM_GAIN), this, false, INTEGER_DIGITS, DECIMALS, true,
                          pSettings ? pSettings->GetGain() : 0.0, EDIT_NAME);
    m_pEdit->SetSteps(MULTIPLICATIVE, 0.1, 0.01, 0.001);
    m_pEdit->SetMaximum(MAXIMUM_GAIN, true);
    SetWindowText(CAPTION);
}

void CDialogSnomSettings::OnUpdateGain(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetSnomSettings() != nullptr);
}

void CDialogSnomSettings::StoreGain()
{
    if (CSnomSettings* pSettings = GetSnomSettings())
        pSettings->SetGain(m_pEdit->GetValue());
}

LRESULT CDialogSnomSettings::OnEditCommitted(WPARAM /*wParam*/, LPARAM lParam)
{
    if (reinterpret_cast<CNumericEdit*>(lParam) == m_pEdit.get())
        StoreGain();
    return 0;
}

void CDialogSnomSettings::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    // Only a step of the spin changes the gain: the other codes of the bar say nothing to it.
    if (!pScrollBar || (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT))
        return;
    m_pEdit->SetValue(m_pEdit->GetSteppedValue(nSBCode == SB_LINERIGHT));
    StoreGain();
}
