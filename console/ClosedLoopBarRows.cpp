#include "console/ClosedLoopBarRows.h"

#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "controls/ZoltComboBox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"

namespace
{
constexpr int LABEL_WIDTH = 14;
constexpr int EDIT_WIDTH = 40;
constexpr int POWER_LABEL_WIDTH = 28;
} // namespace

std::unique_ptr<CNumericColorEdit> MakeClosedLoopEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(
        pParent, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_READ_ONLY_COLOR,
        CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

BOOL CreateClosedLoopEditRow(const ClosedLoopEditRow_t& row, CNumericColorEdit* pEdit, CWnd* pParent,
                             std::vector<std::unique_ptr<CWnd>>& arrControls)
{
    const int cxLabel = row.nScrollID ? POWER_LABEL_WIDTH : LABEL_WIDTH;
    auto pLabel = std::make_unique<CStatic>();
    if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                        DialogUnitRect(row.x, row.y + 2, cxLabel, 10), pParent, row.nLabelID) ||
        !pEdit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                       DialogUnitRect(row.x + cxLabel, row.y, EDIT_WIDTH, 12), pParent, row.nEditID))
        return FALSE;
    arrControls.push_back(std::move(pLabel));
    if (!row.nScrollID)
        return TRUE;
    auto pScroll = std::make_unique<CScrollBar>();
    if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ,
                         DialogUnitRect(row.x + cxLabel + EDIT_WIDTH + 2, row.y, 12, 12), pParent,
                         row.nScrollID))
        return FALSE;
    arrControls.push_back(std::move(pScroll));
    return TRUE;
}

void SubclassClosedLoopEdit(const ClosedLoopEditRow_t& row, CNumericColorEdit& edit, CWnd* pParent,
                            double lfValue)
{
    // The power has no sign; the detectors' gains and offsets may have one.
    const bool bSign = row.nScrollID == 0;
    edit.SubclassEdit(static_cast<int>(row.nEditID), pParent, bSign, 6, row.iDecimals, true, lfValue,
                      row.pszName);
    edit.SetSteps(0, 0.1, 0.01, 0.001);
    edit.RefreshColor(false, true);
}

BOOL CreateClosedLoopCombo(const ClosedLoopComboRow_t& row, CZoltComboBox& combo, CWnd* pParent,
                           std::vector<std::unique_ptr<CWnd>>& arrControls)
{
    if (!combo.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                      DialogUnitRect(row.x + row.cxLabel, row.y, 52, 100), pParent, row.nID))
        return FALSE;
    if (!row.cxLabel)
        return TRUE;
    auto pLabel = std::make_unique<CStatic>();
    if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                        DialogUnitRect(row.x, row.y + 2, row.cxLabel, 10), pParent, IDC_STATIC))
        return FALSE;
    arrControls.push_back(std::move(pLabel));
    return TRUE;
}

BOOL CreateClosedLoopKindText(const char* pszText, CWnd* pParent,
                              std::vector<std::unique_ptr<CWnd>>& arrControls)
{
    auto pKind = std::make_unique<CStatic>();
    if (!pKind->Create(pszText, WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(30, 9, 122, 10), pParent,
                       IDC_STATIC_FEEDBACK_KIND))
        return FALSE;
    arrControls.push_back(std::move(pKind));
    return TRUE;
}

UINT ShowClosedLoopState(CWnd* pBar, bool bOn, UINT nIconOn, UINT nIconOff, const char* pszPrefix,
                         CString* pstrKind)
{
    const UINT nIcon = bOn ? nIconOn : nIconOff;
    if (auto* pButton = static_cast<CButton*>(pBar->GetDlgItem(static_cast<int>(IDC_BUTTON_FEEDBACK_ON_OFF))))
        SetButtonIcon(nIcon, pButton, 0.7);
    *pstrKind = CString(pszPrefix) + (bOn ? " On" : " Off");
    pBar->SetDlgItemText(static_cast<int>(IDC_STATIC_FEEDBACK_KIND), *pstrKind);
    return nIcon;
}
