#include "modes/wizard/WizardPropertyPageTopo.h"

#include <algorithm>

#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "console/ConsoleAccessors.h"
#include "console/TopoDlgBar.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "modes/wizard/DialogWizardDA.h"
#include "modes/wizard/WizardDAData.h"
#include "modes/wizard/WizardPropertySheet.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

namespace
{
constexpr int WIZARD_Z_GAIN = 15;
constexpr double STM_SCAN_SIZE = 1000.0;
constexpr double FREQUENCY_MINIMUM = 0.001;

struct TopoRow_t
{
    const char* pszName;
    const char* pszLog;
    UINT nLabelID;
    UINT nEditID;
    UINT nScrollID;
    bool bNegative;
    int iDecimals;
    const char* pszTip;
};

constexpr TopoRow_t ROWS[CWizardPropertyPageTopo::EDITS] = {
    {"Size", "Size", IDC_STATIC_SIZE, IDC_WIZARD_EDIT_SIZE, IDC_SCROLL_TOPO_SIZE, false, 4,
     "Size of the portion of the sample\nthat is going to be scanned."},
    {"Frequency", "Speed", IDC_STATIC_FREQUENCY, IDC_EDIT_TOPO_FREQUENCY, IDC_SCROLL_TOPO_FREQUENCY, false, 3,
     "Determines the frequency, in lines per second (Hz)\nat which the sample is going to be scanned."},
    {"Set Point", "SetPoint", IDC_STATIC_SETPOINT, IDC_EDIT_TOPO_SETPOINT, IDC_SCROLL_TOPO_SETPOINT, true, 4,
     "The reference normal force between the tip and the sample."},
    {"Bias", "Bias", IDC_STATIC_BIAS, IDC_WIZARD_BIAS, IDC_WIZARD_SCROLL_BIAS, true, 1,
     "The voltage between the tip and the sample."},
};

std::vector<CDialog::UnitItem_t> TopoItems()
{
    std::vector<CDialog::UnitItem_t> arrItems = {
        {"Static", "", SS_LEFT, 4, 52, 150, 18, IDC_STATIC_TOPO},
        {"Button", " Scan parameters ", BS_GROUPBOX, 160, 52, 166, 80, IDC_STATIC_TOPO_DATA},
    };
    const char* const LABELS[] = {"Size (nm):", "Speed (lines/sec):", "Set Point (V):", "Bias (mV):"};
    for (int i = 0; i < CWizardPropertyPageTopo::EDITS; ++i)
    {
        const int y = 64 + 16 * i;
        arrItems.push_back({"Static", LABELS[i], SS_LEFT, 166, y + 2, 70, 10, ROWS[i].nLabelID});
        arrItems.push_back({"Edit", "", WS_BORDER | WS_TABSTOP | ES_LEFT, 238, y, 56, 12, ROWS[i].nEditID});
        arrItems.push_back({"ScrollBar", "", SBS_HORZ, 296, y, 20, 12, ROWS[i].nScrollID});
    }
    return arrItems;
}

// The scan bar shows the scan's size, speed, set point and bias again.
void RefreshTopoBar()
{
    CTopoDlgBar* pBar = GetTopoDlgBar();
    const CTopo* pTopo = GetTopo();
    if (!pBar || !pBar->GetSafeHwnd() || !pTopo)
        return;
    const struct
    {
        const char* pszName;
        double lfValue;
    } values[] = {{"Size", pTopo->GetSize()}, {"Frequency", pTopo->m_lfFrequency}, {"Bias", pTopo->m_lfBias}};
    for (const auto& value : values)
        if (CNumericColorEdit* pEdit = pBar->GetEditByName(value.pszName))
            pEdit->SetValue(value.lfValue);
    pBar->RefreshSetPoint();
    pBar->UpdateToolTips();
}

CDialogWizardDA* GetBar()
{
    auto* pBar = dynamic_cast<CDialogWizardDA*>(CWizardDAData::GetWizardBar());
    return pBar && pBar->GetSafeHwnd() ? pBar : nullptr;
}
} // namespace

BEGIN_MESSAGE_MAP(CWizardPropertyPageTopo, CWizardPropertyPage)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

CWizardPropertyPageTopo::CWizardPropertyPageTopo()
    : CWizardPropertyPage(IDD_PROPPAGE_WIZARD_PAGE_TOPO, WIZARD_STEP_TOPO,
                          "Choose the size and the speed of the first image, the set point and the bias. The "
                          "wizard has prepared them for your head and scanner.",
                          TopoItems(),
                          {34,
                           {4, 74, 0, 18, 124},
                           {{IDC_STATIC_TOPO_STEP_1, IDB_BITMAP_TOPO_STEP_1,
                             "1. Size: the square of the sample that is scanned."},
                            {IDC_STATIC_TOPO_STEP_2, IDB_BITMAP_TOPO_STEP_2,
                             "2. Speed: the lines the tip scans each second."},
                            {IDC_STATIC_TOPO_STEP_3, IDB_BITMAP_TOPO_STEP_3,
                             "3. Set point: what keeps the tip on the surface as it scans."}}})
{
    SetCaption("Zolt Acquisition Wizard - Scan Topography Parameters");
}

CWizardPropertyPageTopo::~CWizardPropertyPageTopo() = default;

double CWizardPropertyPageTopo::GetWizardScanSize(bool bAFM, double lfMaxScanSize)
{
    return bAFM ? RoundToSignificantDigits(lfMaxScanSize / 10.0, 2) : STM_SCAN_SIZE;
}

void CWizardPropertyPageTopo::AttachEdits()
{
    const CTopo* pTopo = GetTopo();
    const CWizardPropertySheet* pSheet = GetSheet();
    const CString strUnit = pSheet ? pSheet->m_strSetPointUnit : CString("V");
    const double tlfValues[EDITS] = {
        pTopo ? pTopo->GetSize() : 0.0, pTopo ? pTopo->m_lfFrequency.load() : 1.0,
        pTopo ? pTopo->GetSetPoint(strUnit) : 0.0, pTopo ? pTopo->m_lfBias.load() : 0.0};
    for (int i = 0; i < EDITS; ++i)
    {
        m_tpEdits[static_cast<size_t>(i)] = std::make_unique<CNumericEdit>(this);
        CNumericEdit* pEdit = GetEdit(i);
        pEdit->SubclassEdit(static_cast<int>(ROWS[i].nEditID), this, ROWS[i].bNegative, 9, ROWS[i].iDecimals,
                            true, tlfValues[i], ROWS[i].pszName, -1, static_cast<int>(ROWS[i].nScrollID));
        pEdit->SetSteps(0, 0.1, 0.01, 0.001);
    }
    GetEdit(EDIT_FREQUENCY)->SetMinimum(FREQUENCY_MINIMUM, true);
}

BOOL CWizardPropertyPageTopo::OnSetActive()
{
    if (IsSkipping())
        return CWizardPropertyPage::OnSetActive();
    CWizardPropertySheet* pSheet = GetSheet();
    Log("");
    ShowStep(6, 4);
    const bool bAFM = !pSheet || pSheet->m_bAFM;
    SetItemText(IDC_STATIC_TOPO, bAFM ? "The cantilever oscillates over the sample while the tip scans it."
                                      : "The tunnel current keeps the tip over the sample while it scans.");
    if (!pSheet || !pSheet->m_bLive)
        return CWizardPropertyPage::OnSetActive();
    if (m_bFirstActivation)
    {
        m_bFirstActivation = false;
        if (pSheet->IsMultiPage())
            InitScanParameters();
        AttachEdits();
        CString strLabel;
        strLabel.Format("Set Point (%s):", pSheet->m_strSetPointUnit.GetString());
        SetItemText(IDC_STATIC_SETPOINT, strLabel);
        SetSetPointTooltips();
        for (int i = 0; i < EDITS; ++i)
            if (i != EDIT_SET_POINT)
                for (const UINT nID : {ROWS[i].nLabelID, ROWS[i].nEditID, ROWS[i].nScrollID})
                    AddToolTip(nID, i == EDIT_BIAS && bAFM ? "" : ROWS[i].pszTip);
        if (bAFM)
            for (const UINT nID : {IDC_STATIC_BIAS, IDC_WIZARD_BIAS, IDC_WIZARD_SCROLL_BIAS})
                ShowItem(nID, false);
        RefreshTopoBar();
    }
    MarkDone(true);
    SetFinishButtons();
    return CWizardPropertyPage::OnSetActive();
}

void CWizardPropertyPageTopo::SetSetPointTooltips()
{
    const CWizardPropertySheet* pSheet = GetSheet();
    const char* pszTip = !pSheet || pSheet->m_bAFM
                             ? "The reference normal force between the tip and the sample."
                             : "The tunnel current force between the tip and the sample.";
    for (const UINT nID : {IDC_STATIC_SETPOINT, IDC_EDIT_TOPO_SETPOINT, IDC_SCROLL_TOPO_SETPOINT})
        AddToolTip(nID, pszTip);
}

void CWizardPropertyPageTopo::SetFinishButtons()
{
    CWizardPropertySheet* pSheet = GetSheet();
    if (!pSheet)
        return;
    if (pSheet->IsMultiPage())
        pSheet->SetButtons(PSWIZB_BACK | PSWIZB_NEXT | PSWIZB_FINISH);
    if (CWnd* pFinish = pSheet->GetDlgItem(ID_WIZFINISH))
    {
        pFinish->ShowWindow(SW_SHOW);
        pFinish->SetWindowText("OK");
    }
    if (CWnd* pCancel = pSheet->GetDlgItem(IDCANCEL))
        pCancel->SetWindowText("Cancel");
    pSheet->SetButtons(PSWIZB_FINISH);
}

void CWizardPropertyPageTopo::InitScanParameters()
{
    CTopo* pTopo = GetTopo();
    const CWizardPropertySheet* pSheet = GetSheet();
    if (!pTopo || !pSheet)
        return;
    CTopoDlgBar* pTopoBar = GetTopoDlgBar();
    if (pTopoBar && pTopoBar->GetSafeHwnd())
        pTopoBar->SetAngleAndApply(0.0, false);
    else
        pTopo->m_lfAngle = 0.0;
    const double lfSize = GetWizardScanSize(pSheet->m_bAFM, pTopo->GetMaximumScanSize());
    if (pTopoBar && pTopoBar->GetSafeHwnd())
        pTopoBar->SetSizeAndApply(lfSize, true);
    else
        pTopo->SetSize(lfSize);
    const double lfX = GetXOffset();
    const double lfY = GetYOffset();
    if (!CTopo::IsChangeAllowed("X Offset", lfX, lfSize, pTopo->GetXYGain(), lfX, lfY, pTopo->m_lfAngle) ||
        !CTopo::IsChangeAllowed("Y Offset", lfY, lfSize, pTopo->GetXYGain(), lfX, lfY, pTopo->m_lfAngle))
        SetScanningXYOffsets(0.0, 0.0, true);
    if (CMicro* pMicro = GetMicro())
        pMicro->ChangeZGain(WIZARD_Z_GAIN, 1, TRUE);
    CWizardDAData::ApplyFeedbackParameters(pSheet->m_bAFM);
    if (CGainsManager* pGains = GetGainsManager())
    {
        pGains->SetAutomatic(true);
        pGains->UpdateXYGains();
    }
}

int CWizardPropertyPageTopo::ApplyValue(int iEdit, double lfValue)
{
    CTopo* pTopo = GetTopo();
    if (!pTopo)
        return 0;
    const CWizardPropertySheet* pSheet = GetSheet();
    switch (iEdit)
    {
    case EDIT_SIZE:
        if (!CTopo::IsChangeAllowed("Size", lfValue, pTopo->GetSize(), pTopo->GetXYGain(), GetXOffset(),
                                    GetYOffset(), pTopo->m_lfAngle))
            return 0;
        pTopo->SetSize(lfValue);
        return 1;
    case EDIT_FREQUENCY:
        pTopo->SetFrequency(lfValue);
        return 1;
    case EDIT_SET_POINT:
        pTopo->SetSetPoint(lfValue, pSheet ? pSheet->m_strSetPointUnit : CString("V"));
        return 1;
    default:
        pTopo->SetBias(lfValue);
        return 1;
    }
}

void CWizardPropertyPageTopo::UpdateParameters(int iEdit)
{
    CNumericEdit* pEdit = GetEdit(iEdit);
    if (!pEdit)
        return;
    // Without the wizard bar the sheet writes the scan parameters itself.
    if (GetBar())
        CTopo::ValidateEdit(pEdit, false);
    else if (!ApplyValue(iEdit, std::max(pEdit->GetValue(), pEdit->GetMinimum())))
        pEdit->SetFocus();
    LogMessage("[WIZARD] CWizardPropertyPageTopo: Update %s", ROWS[iEdit].pszLog);
    ShowValues();
}

void CWizardPropertyPageTopo::ShowValues()
{
    const CTopo* pTopo = GetTopo();
    const CWizardPropertySheet* pSheet = GetSheet();
    if (!pTopo || !pSheet || !GetEdit(EDIT_SIZE))
        return;
    GetEdit(EDIT_SIZE)->SetValue(pTopo->GetSize());
    GetEdit(EDIT_FREQUENCY)->SetValue(pTopo->m_lfFrequency);
    GetEdit(EDIT_SET_POINT)->SetValue(pTopo->GetSetPoint(pSheet->m_strSetPointUnit));
    GetEdit(EDIT_BIAS)->SetValue(pTopo->m_lfBias);
}

void CWizardPropertyPageTopo::ApplyAll()
{
    if (!GetEdit(EDIT_SIZE))
        return;
    for (int i = 0; i < EDITS; ++i)
        UpdateParameters(i);
    if (CDialogWizardDA* pBar = GetBar())
        pBar->RefreshFromSettings(false);
}

BOOL CWizardPropertyPageTopo::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        for (int i = 0; i < EDITS; ++i)
            if (CNumericEdit* pEdit = GetEdit(i);
                pEdit && pEdit->GetSafeHwnd() && pMsg->hwnd == pEdit->GetSafeHwnd())
            {
                LogMessage("[WIZARD] CWizardPropertyPageTopo: Enter %s", ROWS[i].pszLog);
                UpdateParameters(i);
                return TRUE;
            }
    return CWizardPropertyPage::PreTranslateMessage(pMsg);
}

void CWizardPropertyPageTopo::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    Log(": OnHScroll");
    CDialogWizardDA* pBar = GetBar();
    if (pBar && pScrollBar)
        if (CWnd* pBarScroll = pBar->GetDlgItem(pScrollBar->GetDlgCtrlID()))
            pBar->SendMessage(WM_HSCROLL, MAKEWPARAM(nSBCode, nPos),
                              reinterpret_cast<LPARAM>(pBarScroll->GetSafeHwnd()));
    ShowValues();
}

LRESULT CWizardPropertyPageTopo::OnWizardBack()
{
    ApplyAll();
    return 0;
}

LRESULT CWizardPropertyPageTopo::OnWizardNext()
{
    ApplyAll();
    return 0;
}

BOOL CWizardPropertyPageTopo::OnWizardFinish()
{
    ApplyAll();
    CWizardPropertySheet* pSheet = GetSheet();
    if (pSheet && pSheet->IsMultiPage())
        return CWizardPropertyPage::OnWizardFinish();
    return TRUE;
}

void CWizardPropertyPageTopo::PageDone()
{
    Log(": PageDone");
    InitScanParameters();
    if (CDialogWizardDA* pBar = GetBar())
        pBar->RefreshFromSettings(false);
    RefreshTopoBar();
    MarkDone(true);
    ReportDone();
}
