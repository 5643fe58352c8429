#include "console/DialogScanningGains.h"

#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/TopoDlgBar.h"
#include "controls/DialogLayout.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"

namespace
{

// One gain row, in the order of the bar's edits: its label, edit and spin, the scan control bar's edit it
// mirrors, the spin's tip.
struct GainRow_t
{
    int iTopoEdit;
    const char* pszName;
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    const char* pszScrollTip;
    int y;
};

constexpr GainRow_t GAIN_ROWS[] = {
    {CTopoDlgBar::EDIT_Z_GAIN, "Z Gain", IDC_LABEL_ZGAIN, "Z Gain:", IDC_ZGAIN, IDC_SCROLL_ZGAIN,
     "Change Z Gain", 4},
    {CTopoDlgBar::EDIT_XY_GAIN, "XY Gain", IDC_LABEL_XYGAIN, "XY Gain:", IDC_XYGAIN, IDC_SCROLL_XYGAIN,
     "Change XY Gain", 18},
};

// The edit shows the value as the applied one.
void ShowApplied(CNumericColorEdit* pEdit, double lfValue)
{
    pEdit->SetValue(lfValue);
    pEdit->RefreshColor(false, true);
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogScanningGains, CZoltDialogBar)
ON_WM_HSCROLL()
ON_COMMAND(IDC_BUTTON_UPDATE, &CDialogScanningGains::OnUpdateCommand)
ON_COMMAND(IDC_CHECK_XY_GAIN_AUTO, &CDialogScanningGains::OnXYGainAuto)
ON_MESSAGE(WM_SCAN_PARAMETERS_APPLIED, &CDialogScanningGains::OnScanParametersApplied)
ON_MESSAGE(WM_XY_GAIN_CHANGED, &CDialogScanningGains::OnXYGainChanged)
ON_UPDATE_COMMAND_UI(IDC_CHECK_XY_GAIN_AUTO, &CDialogScanningGains::OnUpdateXYGainAuto)
ON_UPDATE_COMMAND_UI(IDC_LABEL_XYGAIN, &CDialogScanningGains::OnUpdateXYGain)
ON_UPDATE_COMMAND_UI(IDC_XYGAIN, &CDialogScanningGains::OnUpdateXYGain)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_XYGAIN, &CDialogScanningGains::OnUpdateXYGain)
ON_UPDATE_COMMAND_UI(IDC_ZGAIN, &CDialogScanningGains::OnUpdateZGain)
ON_UPDATE_COMMAND_UI(IDC_SCROLL_ZGAIN, &CDialogScanningGains::OnUpdateZGain)
ON_UPDATE_COMMAND_UI(IDC_BUTTON_UPDATE, &CDialogScanningGains::OnUpdateUpdate)
END_MESSAGE_MAP()

CDialogScanningGains::CDialogScanningGains()
{
    for (std::unique_ptr<CNumericColorEdit>& pEdit : m_tpEdits)
        pEdit = std::make_unique<CNumericColorEdit>(
            this, CNumericColorEdit::BAR_COLOR, CNumericColorEdit::BAR_COLOR,
            CNumericColorEdit::BAR_MODIFIED_COLOR, CNumericColorEdit::BAR_MODIFIED_COLOR, RGB(0, 0, 0));
}

CDialogScanningGains::~CDialogScanningGains()
{
    ClearRegistration(this, &GetDialogScanningGains, &SetDialogScanningGains);
}

BOOL CDialogScanningGains::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 134, 48);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    for (int i = 0; i < EDITS; ++i)
    {
        const GainRow_t& row = GAIN_ROWS[i];
        auto pLabel = std::make_unique<CStatic>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(4, row.y + 2, 34, 10), this, row.nLabelID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        if (!GetEdit(i)->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_READONLY,
                                DialogUnitRect(40, row.y, 40, 12), this, row.nEditID))
            return FALSE;
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(82, row.y, 16, 12), this,
                             row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pScroll));
    }
    struct
    {
        UINT nID;
        const char* pszText;
        DWORD dwStyle;
        CRect rect;
    } const buttons[] = {
        {IDC_CHECK_XY_GAIN_AUTO, "Auto", BS_AUTOCHECKBOX, DialogUnitRect(100, 18, 30, 12)},
        {IDC_BUTTON_UPDATE, "Update", BS_PUSHBUTTON, DialogUnitRect(82, 32, 48, 12)},
    };
    for (const auto& button : buttons)
    {
        auto pButton = std::make_unique<CButton>();
        if (!pButton->Create(button.pszText, WS_CHILD | WS_VISIBLE | WS_TABSTOP | button.dwStyle, button.rect,
                             this, button.nID))
            return FALSE;
        m_arrControls.push_back(std::move(pButton));
    }
    return TRUE;
}

void CDialogScanningGains::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(CAPTION);
    const CTopoDlgBar* pTopoBar = GetTopoDlgBar();
    for (int i = 0; i < EDITS; ++i)
    {
        const GainRow_t& row = GAIN_ROWS[i];
        CNumericColorEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(row.nEditID), this, false, 7, 2, false, 0.0, row.pszName);
        if (pTopoBar)
        {
            pTopoBar->ConfigureGainEdit(pEdit, row.iTopoEdit);
            ShowApplied(pEdit, pTopoBar->GetEdit(row.iTopoEdit)->GetValue());
        }
        AddToolTip(row.nScrollID, row.pszScrollTip);
        // A blank tip keeps the bar's own tip off the labels and edits.
        AddToolTip(row.nLabelID, " ");
        AddToolTip(row.nEditID, " ");
    }
    if (CWnd* pAuto = GetDlgItem(static_cast<int>(IDC_CHECK_XY_GAIN_AUTO)))
        pAuto->ShowWindow(GetLockIn(0) ? SW_SHOW : SW_HIDE);
    SetDialogScanningGains(this);
}

void CDialogScanningGains::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if ((nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT) || !pScrollBar)
        return;
    const UINT nID = static_cast<UINT>(pScrollBar->GetDlgCtrlID());
    for (int i = 0; i < EDITS; ++i)
    {
        if (GAIN_ROWS[i].nScrollID != nID)
            continue;
        // Stepping only shows the value: "Update" applies it.
        const double lfValue = GetEdit(i)->GetSteppedValue(nSBCode == SB_LINERIGHT);
        CTopoDlgBar* pTopoBar = GetTopoDlgBar();
        if (!pTopoBar || pTopoBar->CheckRange(GAIN_ROWS[i].pszName, lfValue))
            GetEdit(i)->SetValue(lfValue);
    }
}

bool CDialogScanningGains::OnUpdate()
{
    const double lfZGain = GetEdit(EDIT_Z_GAIN)->GetValue();
    double lfXYGain = GetEdit(EDIT_XY_GAIN)->GetValue();
    CTopoDlgBar* pTopoBar = GetTopoDlgBar();
    if (!pTopoBar)
        return false;
    if (!pTopoBar->CheckRange("XY Gain", lfXYGain))
    {
        lfXYGain = GetEdit(EDIT_XY_GAIN)->GetAppliedValue();
        ShowMessageBoxCaption(XY_GAIN_REFUSED_TEXT, MB_ICONEXCLAMATION, "Warning");
    }
    ShowApplied(GetEdit(EDIT_Z_GAIN), lfZGain);
    ShowApplied(GetEdit(EDIT_XY_GAIN), lfXYGain);
    ShowApplied(pTopoBar->GetEdit(CTopoDlgBar::EDIT_Z_GAIN), lfZGain);
    ShowApplied(pTopoBar->GetEdit(CTopoDlgBar::EDIT_XY_GAIN), lfXYGain);
    return pTopoBar->OnSend();
}

void CDialogScanningGains::OnXYGainAuto()
{
    CTopoDlgBar::ToggleAutomaticXYGain();
}

LRESULT CDialogScanningGains::OnScanParametersApplied(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    if (const CTopoDlgBar* pTopoBar = GetTopoDlgBar())
        ShowApplied(GetEdit(EDIT_Z_GAIN), pTopoBar->GetEdit(CTopoDlgBar::EDIT_Z_GAIN)->GetValue());
    ShowAppliedXYGain();
    return 0;
}

LRESULT CDialogScanningGains::OnXYGainChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    ShowAppliedXYGain();
    return 0;
}

void CDialogScanningGains::ShowAppliedXYGain()
{
    CTopoDlgBar::ShowRunningXYGain(GetEdit(EDIT_XY_GAIN));
}

void CDialogScanningGains::OnUpdateXYGainAuto(CCmdUI* pCmdUI)
{
    const CGainsManager* pGains = GetGainsManager();
    pCmdUI->Enable(pGains != nullptr);
    pCmdUI->SetCheck(pGains && pGains->IsAutomatic() ? 1 : 0);
}

void CDialogScanningGains::OnUpdateXYGain(CCmdUI* pCmdUI)
{
    const CGainsManager* pGains = GetGainsManager();
    pCmdUI->Enable(!pGains || !pGains->IsAutomatic());
}

void CDialogScanningGains::OnUpdateZGain(CCmdUI* pCmdUI)
{
    // The Z gain changes only in a running scan, and not on an auxiliary Z scanner.
    const CMicro* pMicro = GetMicro();
    const CPiezoSettings* pPiezo = GetActivePiezoSettings();
    pCmdUI->Enable(pMicro && !pMicro->m_bAcquisitionStopped &&
                   (!pPiezo || pPiezo->GetAuxZScannerMode() != AUX_Z_SCANNER_AUXILIARY));
}

void CDialogScanningGains::OnUpdateUpdate(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
}
