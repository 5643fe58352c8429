#include "console/DialogLongTimeZStabilization.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "controls/NumericEdit.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogLongTimeZStabilization, CZoltDialog)
ON_COMMAND(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE, &CDialogLongTimeZStabilization::OnActive)
ON_COMMAND(IDC_LONG_TIME_Z_STABILIZATION_EXIT, &CDialogLongTimeZStabilization::OnExit)
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogLongTimeZStabilization::OnNumericChanged)
END_MESSAGE_MAP()

namespace
{
constexpr char EXPLANATION[] =
    "Choose the range where you would like to keep the Z elongation. If it gets out of the range, it will "
    "start doing coarse positioning steps, until it is inside the range again. (The example shows 40% of "
    "stabilization range).";

int WholeNumber(double lfValue)
{
    return std::isfinite(lfValue) ? static_cast<int>(std::trunc(lfValue)) : 0;
}
} // namespace

CDialogLongTimeZStabilization::CDialogLongTimeZStabilization(CWnd* pParent)
    : CZoltDialog(IDD_DIALOG_LONG_TIME_Z_STABILIZATION, pParent),
      m_pPercentage(std::make_unique<CNumericEdit>(this)), m_pTime(std::make_unique<CNumericEdit>(this))
{
    const std::vector<UnitItem_t> arrItems = {
        {"Static", "", SS_OWNERDRAW, 7, 7, 48, 104, IDC_STATIC_INFO},
        {"Static", EXPLANATION, SS_LEFT, 60, 7, 173, 54, IDC_STATIC_LONG_TIME_Z_EXPLANATION},
        {"Static", "Stabilization Range (%):", SS_LEFT, 60, 68, 104, 10, IDC_STATIC},
        {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 166, 66, 36, 12, IDC_EDIT_PERCENTAGE},
        {"ScrollBar", "", SBS_HORZ, 204, 66, 16, 12, IDC_SCROLL_PERCENTAGE},
        {"Static", "Recovery Time (seconds):", SS_LEFT, 60, 84, 104, 10, IDC_STATIC},
        {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP, 166, 82, 36, 12, IDC_EDIT_TIME},
        {"ScrollBar", "", SBS_HORZ, 204, 82, 16, 12, IDC_SCROLL_TIME},
        {"Button", "Start", BS_PUSHBUTTON | WS_TABSTOP, 110, 100, 58, 14,
         IDC_LONG_TIME_Z_STABILIZATION_ACTIVE},
        {"Button", "Exit", BS_PUSHBUTTON | WS_TABSTOP, 175, 100, 58, 14, IDC_LONG_TIME_Z_STABILIZATION_EXIT},
    };
    SetTemplateInDialogUnits(240, 120, arrItems);
}

CDialogLongTimeZStabilization::~CDialogLongTimeZStabilization() = default;

BOOL CDialogLongTimeZStabilization::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    SetWindowText(CAPTION);
    m_picture.SubclassDlgItem(IDC_STATIC_INFO, this);
    m_picture.SetBitmapID(IDB_BITMAP_ZSTABILIZATION);
    // The explanation breaks into lines.
    if (auto* pExplanation =
            dynamic_cast<CStatic*>(GetDlgItem(static_cast<int>(IDC_STATIC_LONG_TIME_Z_EXPLANATION))))
        pExplanation->SetWordWrap(true);
    const CLongTimeZStabilizationData* pData = GetLongTimeZStabilizationData();
    const struct
    {
        CNumericEdit* pEdit;
        UINT nID;
        UINT nScrollID;
        const char* pszName;
        double lfValue;
        double lfMinimum;
        double lfMaximum;
    } edits[] = {
        {m_pPercentage.get(), IDC_EDIT_PERCENTAGE, IDC_SCROLL_PERCENTAGE, "Percentage",
         pData ? static_cast<double>(pData->GetPercentage()) : 0.0, 0.0, 100.0},
        {m_pTime.get(), IDC_EDIT_TIME, IDC_SCROLL_TIME, "Time",
         pData ? static_cast<double>(pData->GetTime()) : 1.0, 1.0, 3600.0},
    };
    for (const auto& edit : edits)
    {
        edit.pEdit->SubclassEdit(static_cast<int>(edit.nID), this, false, 4, 0, true, edit.lfValue,
                                 edit.pszName, -1, static_cast<int>(edit.nScrollID));
        edit.pEdit->SetSteps(0, 1.0, 5.0, 10.0);
        edit.pEdit->SetMinimum(edit.lfMinimum, true);
        edit.pEdit->SetMaximum(edit.lfMaximum, true);
        // A stored value outside the limits comes to the nearest one, as a typed one would.
        if (const double lfHeld = std::clamp(edit.pEdit->GetValue(), edit.lfMinimum, edit.lfMaximum);
            lfHeld != edit.pEdit->GetValue())
            edit.pEdit->SetValue(lfHeld);
    }
    // The watch then waits what the fields show.
    StoreEdits();
    UpdateButtons();
    if (CWnd* pStart = GetDlgItem(static_cast<int>(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE)))
        pStart->SetFocus();
    return FALSE;
}

void CDialogLongTimeZStabilization::StoreEdits()
{
    CLongTimeZStabilizationData* pData = GetLongTimeZStabilizationData();
    if (!pData)
        return;
    pData->SetPercentage(WholeNumber(m_pPercentage->GetValue()));
    pData->SetTime(WholeNumber(m_pTime->GetValue()));
}

void CDialogLongTimeZStabilization::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    CNumericEdit* pEdit = nID == IDC_SCROLL_PERCENTAGE ? m_pPercentage.get()
                          : nID == IDC_SCROLL_TIME     ? m_pTime.get()
                                                       : nullptr;
    if (!pEdit)
        return;
    pEdit->Step(nSBCode == SB_LINERIGHT);
    StoreEdits();
}

LRESULT CDialogLongTimeZStabilization::OnNumericChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    StoreEdits();
    return 0;
}

void CDialogLongTimeZStabilization::OnActive()
{
    if (CLongTimeZStabilizationData* pData = GetLongTimeZStabilizationData())
        pData->SetActive(!pData->IsActive());
    UpdateButtons();
}

void CDialogLongTimeZStabilization::OnExit()
{
    EndDialog(IDCANCEL);
}

void CDialogLongTimeZStabilization::UpdateButtons()
{
    const CLongTimeZStabilizationData* pData = GetLongTimeZStabilizationData();
    const bool bActive = pData && pData->IsActive();
    SetDlgItemText(static_cast<int>(IDC_LONG_TIME_Z_STABILIZATION_ACTIVE), bActive ? "Stop" : "Start");
    if (CWnd* pExit = GetDlgItem(static_cast<int>(IDC_LONG_TIME_Z_STABILIZATION_EXIT)))
        pExit->EnableWindow(bActive ? FALSE : TRUE);
}
