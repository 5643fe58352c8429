#include "console/DialogPlaneScan.h"

#include <cmath>
#include <numbers>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "dsp/DspWindowMessages.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"

namespace
{
// An edit row: its label, edit, spin and value name; the last plane's rows have no spin.
struct EditRow_t
{
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    const char* pszName;
    int y;
};
constexpr EditRow_t ROWS[] = {
    {IDC_STATIC_PLANE_SCAN_PENDIENTE_X, "Z / Fast (nm/nm):", IDC_EDIT_PLANE_SCAN_PENDIENTE_X,
     IDC_SCROLL_PLANE_SCAN_PENDIENTE_X, "Z/X", 20},
    {IDC_STATIC_PLANE_SCAN_PENDIENTE_Y, "Z / Slow (nm/nm):", IDC_EDIT_PLANE_SCAN_PENDIENTE_Y,
     IDC_SCROLL_PLANE_SCAN_PENDIENTE_Y, "Z/Y", 34},
    {IDC_STATIC_PLANE_SCAN_ALTURA_INICIAL, "Startup height (nm):", IDC_EDIT_PLANE_SCAN_ALTURA_INICIAL,
     IDC_SCROLL_PLANE_SCAN_ALTURA_INICIAL, "Startup height", 48},
    {IDC_STATIC, "Z / Fast (nm/nm):", IDC_EDIT_PLANE_SCAN_LAST_PENDIENTE_X, 0, "Z/X", 94},
    {IDC_STATIC, "Z / Slow (nm/nm):", IDC_EDIT_PLANE_SCAN_LAST_PENDIENTE_Y, 0, "Z/Y", 108},
};
constexpr double DEGREES = std::numbers::pi / 180.0;
} // namespace

BEGIN_MESSAGE_MAP(CDialogPlaneScan, CZoltDialogBar)
ON_WM_HSCROLL()
ON_COMMAND(IDC_BUTTON_PLANE_SCAN_ACTIVE, &CDialogPlaneScan::OnActive)
ON_COMMAND(IDC_BUTTON_PLANE_SCAN_LOAD, &CDialogPlaneScan::OnLoad)
ON_COMMAND(IDC_CHECK_USE_TILTS, &CDialogPlaneScan::OnUseTilts)
ON_COMMAND(IDC_BUTTON_PLANE_SCAN_APPLY, &CDialogPlaneScan::OnApply)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogPlaneScan::OnEditEnter)
ON_MESSAGE(WM_LAST_PLANE_CHANGED, &CDialogPlaneScan::OnLastPlaneChanged)
ON_MESSAGE(WM_SET_PLANE_SCAN, &CDialogPlaneScan::OnSetPlaneScan)
ON_MESSAGE(WM_THREAD_UPDATE, &CDialogPlaneScan::OnRefresh)
ON_MESSAGE(WM_Z_GAIN_CHANGED, &CDialogPlaneScan::OnZGainChanged)
ON_UPDATE_COMMAND_UI(IDC_EDIT_PLANE_SCAN_PENDIENTE_X, &CDialogPlaneScan::OnUpdateSlopes)
ON_UPDATE_COMMAND_UI(IDC_EDIT_PLANE_SCAN_PENDIENTE_Y, &CDialogPlaneScan::OnUpdateSlopes)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_PLANE_SCAN_PENDIENTE_X, &CDialogPlaneScan::OnUpdateSlopes)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_PLANE_SCAN_PENDIENTE_Y, &CDialogPlaneScan::OnUpdateSlopes)
END_MESSAGE_MAP()

CDialogPlaneScan::CDialogPlaneScan()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

CDialogPlaneScan::~CDialogPlaneScan() = default;

BOOL CDialogPlaneScan::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 150, 140);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    const DWORD dwChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    const struct
    {
        UINT nID;
        const char* pszText;
        DWORD dwStyle;
        CRect rect;
    } buttons[] = {
        {IDC_BUTTON_PLANE_SCAN_ACTIVE, "Plane scan", BS_AUTOCHECKBOX | BS_PUSHLIKE,
         DialogUnitRect(4, 4, 60, 12)},
        {IDC_CHECK_USE_TILTS, "Use tilt's configuration", BS_AUTOCHECKBOX, DialogUnitRect(4, 62, 110, 12)},
        {IDC_STATIC_PLANE_SCAN_ULTIMO_PLANO, "Last calculated plane", BS_GROUPBOX,
         DialogUnitRect(2, 80, 146, 44)},
        {IDC_BUTTON_PLANE_SCAN_LOAD, "^", BS_PUSHBUTTON, DialogUnitRect(124, 62, 20, 12)},
        {IDC_BUTTON_PLANE_SCAN_APPLY, "Update", BS_PUSHBUTTON, DialogUnitRect(96, 126, 48, 12)},
    };
    for (const auto& button : buttons)
    {
        auto pButton = std::make_unique<CButton>();
        if (!pButton->Create(button.pszText, dwChild | button.dwStyle, button.rect, this, button.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pButton));
    }
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = ROWS[i];
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(6, row.y + 2, 70, 10), this, row.nLabelID) ||
            !GetEdit(i)->Create(dwChild | WS_BORDER | ES_LEFT, DialogUnitRect(78, row.y, 48, 12), this,
                                row.nEditID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        if (row.nScrollID == 0)
            continue;
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(128, row.y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pScroll));
    }
    return TRUE;
}

void CDialogPlaneScan::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(CAPTION);
    const CPlaneScan* pPlane = GetPlaneScan();
    const double tlfValues[EDITS] = {pPlane ? -pPlane->GetSlopeX() : 0.0, pPlane ? -pPlane->GetSlopeY() : 0.0,
                                     pPlane ? -pPlane->GetStartupHeight() : 0.0,
                                     pPlane ? pPlane->GetLastSlopeX() : 0.0,
                                     pPlane ? pPlane->GetLastSlopeY() : 0.0};
    for (int i = 0; i < EDITS; ++i)
    {
        const EditRow_t& row = ROWS[i];
        const bool bEditable = row.nScrollID != 0;
        CNumericColorEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, true, 7, 4, bEditable, tlfValues[i],
                            row.pszName, -1, bEditable ? static_cast<int>(row.nScrollID) : -1);
        pEdit->SetSteps(1, 0.05, 0.01, 0.001);
        pEdit->RefreshColor(false, true);
    }
    // The startup height is valid from 0 up as shown; the plane stores it with the opposite sign.
    GetEdit(EDIT_HEIGHT)->SetValidRangePositive(false);
    RefreshActiveButton();
}

void CDialogPlaneScan::RefreshActiveButton()
{
    const CPlaneScan* pPlane = GetPlaneScan();
    if (GetDlgItem(static_cast<int>(IDC_BUTTON_PLANE_SCAN_ACTIVE)))
        CheckDlgButton(static_cast<int>(IDC_BUTTON_PLANE_SCAN_ACTIVE),
                       pPlane && pPlane->IsActive() ? BST_CHECKED : BST_UNCHECKED);
}

void CDialogPlaneScan::OnActive()
{
    if (CPlaneScan* pPlane = GetPlaneScan())
        pPlane->SetActive(!pPlane->IsActive());
    RefreshActiveButton();
}

void CDialogPlaneScan::ApplyEdit(int iEdit, double lfShown)
{
    CPlaneScan* pPlane = GetPlaneScan();
    if (!pPlane)
        return;
    // The bar shows the tilt the tip follows: the plane's values with the opposite sign.
    if (iEdit == EDIT_SLOPE_X)
        pPlane->SetSlopeX(-lfShown);
    else if (iEdit == EDIT_SLOPE_Y)
        pPlane->SetSlopeY(-lfShown);
    else if (iEdit == EDIT_HEIGHT)
        pPlane->SetStartupHeight(-lfShown);
}

void CDialogPlaneScan::OnApply()
{
    for (const int iEdit : {EDIT_HEIGHT, EDIT_SLOPE_X, EDIT_SLOPE_Y})
    {
        ApplyEdit(iEdit, GetEdit(iEdit)->GetValue());
        GetEdit(iEdit)->RefreshColor(false, true);
    }
    if (CPlaneScan* pPlane = GetPlaneScan())
        if (const CTopo* pTopo = GetTopo())
            pPlane->SetAngle(pTopo->m_lfAngle);
}

bool CDialogPlaneScan::OnScanAngleChanged(double lfAngle)
{
    CPlaneScan* pPlane = GetPlaneScan();
    if (!pPlane || lfAngle == pPlane->GetAngle())
        return false;
    // Back to the sample's axes by the plane's angle, then into the new scan's by minus the new one.
    const double lfTurn = (pPlane->GetAngle() - lfAngle) * DEGREES;
    const double x = pPlane->GetSlopeX();
    const double y = pPlane->GetSlopeY();
    const double lfX = x * std::cos(lfTurn) - y * std::sin(lfTurn);
    const double lfY = x * std::sin(lfTurn) + y * std::cos(lfTurn);
    pPlane->SetSlopeX(lfX);
    pPlane->SetSlopeY(lfY);
    pPlane->SetAngle(lfAngle);
    GetEdit(EDIT_SLOPE_X)->SetValue(-lfX);
    GetEdit(EDIT_SLOPE_Y)->SetValue(-lfY);
    for (const int iEdit : {EDIT_SLOPE_X, EDIT_SLOPE_Y})
        GetEdit(iEdit)->RefreshColor(false, true);
    return pPlane->IsActive();
}

void CDialogPlaneScan::OnLoad()
{
    const CPlaneScan* pPlane = GetPlaneScan();
    if (!pPlane)
        return;
    GetEdit(EDIT_SLOPE_X)->SetValue(pPlane->GetLastSlopeX());
    GetEdit(EDIT_SLOPE_Y)->SetValue(pPlane->GetLastSlopeY());
}

void CDialogPlaneScan::OnUseTilts()
{
    const bool bUse = IsDlgButtonChecked(static_cast<int>(IDC_CHECK_USE_TILTS)) == BST_CHECKED;
    for (int i = 0; i < 2; ++i)
    {
        CNumericColorEdit* pEdit = GetEdit(i);
        if (bUse)
            m_tlfKeptSlopes[i] = pEdit->GetValue();
        pEdit->SetValue(bUse ? 0.0 : m_tlfKeptSlopes[i]);
    }
    UpdateDialogControls(this, FALSE);
}

void CDialogPlaneScan::OnUpdateSlopes(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(IsDlgButtonChecked(static_cast<int>(IDC_CHECK_USE_TILTS)) != BST_CHECKED);
}

void CDialogPlaneScan::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    for (int i = EDIT_SLOPE_X; i <= EDIT_HEIGHT; ++i)
        if (ROWS[i].nScrollID == nID)
        {
            // A step applies at once.
            const double lfValue = GetEdit(i)->Step(nSBCode == SB_LINERIGHT);
            ApplyEdit(i, lfValue);
            GetEdit(i)->RefreshColor(false, true);
        }
}

LRESULT CDialogPlaneScan::OnEditEnter(WPARAM /*wParam*/, LPARAM lParam)
{
    for (int i = EDIT_SLOPE_X; i <= EDIT_HEIGHT; ++i)
        if (reinterpret_cast<LPARAM>(GetEdit(i)) == lParam)
            OnApply();
    return 0;
}

LRESULT CDialogPlaneScan::OnLastPlaneChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (const CPlaneScan* pPlane = GetPlaneScan())
    {
        GetEdit(EDIT_LAST_SLOPE_X)->SetValue(pPlane->GetLastSlopeX());
        GetEdit(EDIT_LAST_SLOPE_Y)->SetValue(pPlane->GetLastSlopeY());
    }
    return 0;
}

LRESULT CDialogPlaneScan::OnSetPlaneScan(WPARAM wParam, LPARAM /*lParam*/)
{
    if (CPlaneScan* pPlane = GetPlaneScan())
        pPlane->SetActive(wParam != 0);
    RefreshActiveButton();
    return 0;
}

LRESULT CDialogPlaneScan::OnRefresh(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RefreshActiveButton();
    return 0;
}

LRESULT CDialogPlaneScan::OnZGainChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (CPlaneScan* pPlane = GetPlaneScan())
        pPlane->RefreshDACForms();
    return 0;
}

CDialogPlaneScan* GetDialogPlaneScan()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? dynamic_cast<CDialogPlaneScan*>(pFrame->m_pDialogPlaneScan) : nullptr;
}
