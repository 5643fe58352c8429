#include "console/DialogTipSafeSettings.h"

#include <cmath>
#include <iterator>

#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PanelNotices.h"
#include "acquisition/TipSafeSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "devices/Electronics.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogTipSafeSettings, CZoltDialogBar)
ON_COMMAND(IDC_BUTTON_TIP_SAFE_ACTIVATE, &CDialogTipSafeSettings::OnButtonActivate)
ON_COMMAND(IDC_BUTTON_TIP_SAFE_LIGHT, &CDialogTipSafeSettings::OnButtonLight)
ON_COMMAND(IDC_CHECK_TIP_SAFE_ABSOLUTE, &CDialogTipSafeSettings::OnCheckAbsolute)
ON_COMMAND(IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER, &CDialogTipSafeSettings::OnRadioSafeWhenHigher)
ON_COMMAND(IDC_RADIO_TIP_SAFE_SAFE_WHEN_LOWER, &CDialogTipSafeSettings::OnRadioSafeWhenLower)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_TIP_SAFE_CHANNEL, &CDialogTipSafeSettings::OnChannelChanged)
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogTipSafeSettings::OnNumericValueChanged)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
constexpr char TITLE[] = "Tip Safe";
constexpr char NAME_Z_LIFT[] = "Z Lift";
constexpr char NAME_VALUE[] = "Value";
constexpr int DECIMALS = 4;
constexpr int INTEGER_DIGITS = 6;
// The bar's tooltip stays this long.
constexpr int BAR_TOOLTIP_MS = 6000;
// Half the input span of the converters, in volts, with and without lock-in board 0.
constexpr double HALF_RANGE_WITH_LOCK_IN = 10.0;
constexpr double HALF_RANGE_WITHOUT_LOCK_IN = 3.0;
constexpr double FULL_SCALE_DAC = 32767.0;

constexpr char TIP_NOT_ACTIVE[] = "Tip Safe is not active";
constexpr char TIP_EXCEEDED[] = "SAFETY LIMIT EXCEEDED.\nClick this button to remove the warning.";
constexpr char TIP_NOT_EXCEEDED[] = "Safety limit not exceeded";
constexpr char TWO_RANGES[] = "Valid range for measuring: (%g %s to %g %s) and (%g %s to %g %s)";
constexpr char ONE_RANGE[] = "Valid range for measuring: (%g %s to %g %s)";

// The safe side's labels, without and with the magnitude compared.
struct SideLabels_t
{
    const char* pszHigher;
    const char* pszLower;
};
constexpr SideLabels_t SIDE_LABELS[] = {{"Signal higher than the limit.", "Signal lower than the limit."},
                                        {"Signal outside the limits.", "Signal inside the limits."}};

// The buttons and group boxes, in dialog units.
constexpr DialogButtonRow_t BUTTONS[] = {
    {IDC_BUTTON_TIP_SAFE_ACTIVATE, "", BS_PUSHBUTTON, 6, 6, 24, 20},
    {IDC_STATIC, "Limit Settings", BS_GROUPBOX, 4, 30, 148, 92},
    {IDC_CHECK_TIP_SAFE_ABSOLUTE, "Absolute value", BS_AUTOCHECKBOX, 10, 72, 100, 10},
    {IDC_STATIC, "Safe condition:", BS_GROUPBOX, 8, 84, 140, 34},
    {IDC_RADIO_TIP_SAFE_SAFE_WHEN_LOWER, SIDE_LABELS[0].pszLower, BS_AUTORADIOBUTTON, 12, 94, 130, 10},
    {IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER, SIDE_LABELS[0].pszHigher, BS_AUTORADIOBUTTON, 12, 105, 130, 10},
    {IDC_BUTTON_TIP_SAFE_LIGHT, "", BS_PUSHBUTTON, 126, 6, 24, 20},
};

// An edit row: its label, edit and scroll bar, in dialog units.
struct EditRow_t
{
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    int x;
    int y;
};
constexpr EditRow_t EDIT_ROWS[] = {
    {IDC_STATIC, "Z Lift (nm):", IDC_EDIT_TIP_SAFE_Z_LIFT, IDC_SCROLL_TIP_SAFE_Z_LIFT, 34, 10},
    {IDC_STATIC_TIP_SAFE_VALUE, "Value:", IDC_EDIT_TIP_SAFE_VALUE, IDC_SCROLL_TIP_SAFE_VALUE, 10, 56},
};

std::unique_ptr<CNumericColorEdit> MakeEdit(CWnd* pParent)
{
    return std::make_unique<CNumericColorEdit>(pParent, RGB(255, 255, 255), RGB(200, 200, 200),
                                               RGB(255, 255, 0), RGB(255, 255, 200), RGB(0, 0, 0));
}

void RefreshRegisteredButtons()
{
    if (CDialogTipSafeSettings* pBar = GetDialogTipSafeSettings())
    {
        pBar->UpdateActivateButton();
        pBar->UpdateStatusToolTip();
    }
}

// The combo's updater: the chosen name becomes the watched channel.
void StoreChannelName(void* /*pOwner*/, LPCVOID pArgument)
{
    if (CTipSafeSettings* pSettings = GetTipSafeSettings(); pSettings && pArgument)
        pSettings->SetChannelName(CString(static_cast<const char*>(pArgument)));
}
} // namespace

CDialogTipSafeSettings::CDialogTipSafeSettings() : m_pEditZLift(MakeEdit(this)), m_pEditValue(MakeEdit(this))
{
}

CDialogTipSafeSettings::~CDialogTipSafeSettings()
{
    Unregister();
}

void CDialogTipSafeSettings::Unregister()
{
    if (GetDialogTipSafeSettings() != this)
        return;
    SetPanelListener(PANEL_NOTICE_TIP_SAFE_ACTIVE, nullptr);
    SetDialogTipSafeSettings(nullptr);
}

BOOL CDialogTipSafeSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 156, 126);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    CNumericColorEdit* tpEdits[] = {m_pEditZLift.get(), m_pEditValue.get()};
    for (int i = 0; i < static_cast<int>(std::size(EDIT_ROWS)); ++i)
    {
        const EditRow_t& row = EDIT_ROWS[i];
        auto pLabel = std::make_unique<CStatic>();
        auto pScroll = std::make_unique<CScrollBar>();
        if (!pLabel->Create(row.pszLabel, WS_CHILD | WS_VISIBLE | SS_LEFT,
                            DialogUnitRect(row.x, row.y + 2, 44, 10), this, row.nLabelID) ||
            !tpEdits[i]->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_LEFT,
                                DialogUnitRect(row.x + 46, row.y, 44, 12), this, row.nEditID) ||
            !pScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(row.x + 92, row.y, 16, 12),
                             this, row.nScrollID))
            return FALSE;
        m_arrControls.push_back(std::move(pLabel));
        m_arrControls.push_back(std::move(pScroll));
    }
    auto pChannelLabel = std::make_unique<CStatic>();
    if (!pChannelLabel->Create("Channel:", WS_CHILD | WS_VISIBLE | SS_LEFT, DialogUnitRect(10, 42, 44, 10),
                               this, IDC_STATIC) ||
        !m_comboChannel.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                               DialogUnitRect(56, 40, 90, 100), this, IDC_COMBO_TIP_SAFE_CHANNEL))
        return FALSE;
    m_arrControls.push_back(std::move(pChannelLabel));
    for (const DialogButtonRow_t& button : BUTTONS)
        if (!CreateDialogButton(button, this, m_arrControls))
            return FALSE;
    return TRUE;
}

void CDialogTipSafeSettings::InitToolTips()
{
    CZoltDialogBar::InitToolTips();
    SetWindowText(TITLE);
    CTipSafeSettings* pSettings = GetTipSafeSettings();
    m_pEditZLift->SubclassEdit(static_cast<int>(IDC_EDIT_TIP_SAFE_Z_LIFT), this, true, INTEGER_DIGITS,
                               DECIMALS, true, pSettings ? pSettings->GetZLift() : 0.0, NAME_Z_LIFT);
    m_pEditValue->SubclassEdit(static_cast<int>(IDC_EDIT_TIP_SAFE_VALUE), this, true, INTEGER_DIGITS,
                               DECIMALS, true, pSettings ? pSettings->GetValue() : 0.0, NAME_VALUE);
    for (CNumericColorEdit* pEdit : {m_pEditZLift.get(), m_pEditValue.get()})
    {
        pEdit->SetSteps(1, 0.1, 0.01, 0.001);
        pEdit->RefreshColor(false, true);
    }
    SetDialogTipSafeSettings(this);
    SetPanelListener(PANEL_NOTICE_TIP_SAFE_ACTIVE, &RefreshRegisteredButtons);
    if (pSettings)
    {
        CheckDlgButton(static_cast<int>(IDC_CHECK_TIP_SAFE_ABSOLUTE),
                       pSettings->IsAbsolute() ? BST_CHECKED : BST_UNCHECKED);
        OnCheckAbsolute();
        const bool bHigher = pSettings->IsSafeWhenHigher();
        CheckDlgButton(static_cast<int>(IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER),
                       bHigher ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(static_cast<int>(IDC_RADIO_TIP_SAFE_SAFE_WHEN_LOWER),
                       bHigher ? BST_UNCHECKED : BST_CHECKED);
        // A bar made while tip safe runs starts it off: the user sees every switch-on.
        pSettings->SetActive(false);
        const CString strChannel = pSettings->GetChannelName();
        m_comboChannel.FillChannelListAndWatchName(CHANNEL_LIST_ACQUIRED_MEASURED, this, &StoreChannelName);
        m_comboChannel.SelectChannel(strChannel);
    }
    UpdateActivateButton();
    UpdateLightButton();
    UpdateZLiftRange();
    UpdateValueRange();
    UpdateValueLabel();
    AddToolTipWithDuration(0, "", BAR_TOOLTIP_MS);
    UpdateStatusToolTip();
}

void CDialogTipSafeSettings::OnDestroy()
{
    for (const UINT nID : {IDC_BUTTON_TIP_SAFE_ACTIVATE, IDC_BUTTON_TIP_SAFE_LIGHT})
        if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(nID))))
            DestroyButtonIcon(pButton);
    Unregister();
    CZoltDialogBar::OnDestroy();
}

double CDialogTipSafeSettings::GetHalfRange()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    const CElectronics* pUnit = pFrame ? pFrame->GetElectronicsUnit() : nullptr;
    return pUnit && pUnit->IsLockInPresent(0) ? HALF_RANGE_WITH_LOCK_IN : HALF_RANGE_WITHOUT_LOCK_IN;
}

bool CDialogTipSafeSettings::GetChannelConversion(double* plfFactor, double* plfOffset,
                                                  CString* pstrUnit) const
{
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CChannel* pChannel = pInputs ? pInputs->FindChannel(m_comboChannel.GetSelectedText()) : nullptr;
    if (!pChannel)
        return false;
    *plfFactor = pChannel->GetCurrentFactor();
    *plfOffset = pChannel->GetCurrentOffset();
    if (pstrUnit)
        *pstrUnit = pChannel->GetUnitName();
    return true;
}

void CDialogTipSafeSettings::ClampIntoRange(CNumericColorEdit& edit)
{
    const double lfValue = edit.GetValue();
    if (lfValue > edit.GetMaximum())
        edit.SetValue(edit.GetMaximum());
    else if (lfValue < edit.GetMinimum())
        edit.SetValue(edit.GetMinimum());
    edit.RefreshColor(false, true);
}

void CDialogTipSafeSettings::UpdateValueRange()
{
    double lfFactor = 0.0;
    double lfOffset = 0.0;
    if (!GetSafeHwnd() || !GetChannelConversion(&lfFactor, &lfOffset, nullptr))
        return;
    m_pEditValue->SetMinimum(lfOffset, true);
    m_pEditValue->SetMaximum(lfOffset + GetHalfRange() * lfFactor, true);
    ClampIntoRange(*m_pEditValue);
    StoreEditValue(*m_pEditValue);
}

void CDialogTipSafeSettings::UpdateZLiftRange()
{
    const CMicro* pMicro = GetMicro();
    if (!GetSafeHwnd() || !pMicro)
        return;
    m_pEditZLift->SetMinimum(0.0, true);
    m_pEditZLift->SetMaximum(std::fabs(pMicro->ZDACToNanometersWithPolarity(FULL_SCALE_DAC)), true);
    ClampIntoRange(*m_pEditZLift);
    StoreEditValue(*m_pEditZLift);
}

void CDialogTipSafeSettings::UpdateValueLabel()
{
    const CTipSafeSettings* pSettings = GetTipSafeSettings();
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CChannel* pChannel =
        pSettings && pInputs ? pInputs->FindChannel(pSettings->GetChannelName()) : nullptr;
    CWnd* pLabel = GetDlgItem(static_cast<int>(IDC_STATIC_TIP_SAFE_VALUE));
    if (!pChannel || !pLabel)
        return;
    CString strLabel;
    strLabel.Format("Value (%s):", pChannel->GetUnitName().GetString());
    pLabel->SetWindowText(strLabel);
}

CString CDialogTipSafeSettings::GetToolTipHeader(UINT nID)
{
    CString strHeader = CZoltDialogBar::GetToolTipHeader(nID);
    const CTipSafeSettings* pSettings = GetTipSafeSettings();
    double lfFactor = 0.0;
    double lfOffset = 0.0;
    CString strUnit;
    if (nID != 0 || !pSettings || !pSettings->IsActive() ||
        !GetChannelConversion(&lfFactor, &lfOffset, &strUnit))
        return strHeader;
    const double lfHalf = GetHalfRange();
    const double lfLow = lfOffset - lfHalf * lfFactor;
    const double lfHigh = lfOffset + lfHalf * lfFactor;
    const double v = pSettings->GetValue();
    const char* u = strUnit.GetString();
    CString strRange;
    if (pSettings->IsAbsolute() && pSettings->IsSafeWhenHigher())
        strRange.Format(TWO_RANGES, lfLow, u, -v, u, v, u, lfHigh, u);
    else if (pSettings->IsAbsolute())
        strRange.Format(ONE_RANGE, -v, u, v, u);
    else if (pSettings->IsSafeWhenHigher())
        strRange.Format(ONE_RANGE, v, u, lfHigh, u);
    else
        strRange.Format(ONE_RANGE, lfLow, u, v, u);
    return strHeader + "<br>" + strRange;
}

void CDialogTipSafeSettings::UpdateStatusToolTip()
{
    const CTipSafeSettings* pSettings = GetTipSafeSettings();
    const char* pszText = !pSettings || !pSettings->IsActive() ? TIP_NOT_ACTIVE
                          : m_bLimitExceeded                   ? TIP_EXCEEDED
                                                               : TIP_NOT_EXCEEDED;
    UpdateToolTip(IDC_BUTTON_TIP_SAFE_LIGHT, pszText);
}

void CDialogTipSafeSettings::UpdateActivateButton()
{
    const CTipSafeSettings* pSettings = GetTipSafeSettings();
    m_iActivateIcon = SetCheckButtonIcon(
        static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_TIP_SAFE_ACTIVATE))),
        pSettings && pSettings->IsActive(), true, -1, -1, CHECK_BUTTON_ICON_DEFAULT_FRACTION);
}

void CDialogTipSafeSettings::UpdateLightButton()
{
    const CTipSafeSettings* pSettings = GetTipSafeSettings();
    const bool bLit = pSettings && pSettings->IsActive() && m_bLimitExceeded;
    m_iLightIcon = bLit ? IDI_ICON_BULB_RED : IDI_ICON_BULB_VOID;
    if (auto* pButton = static_cast<CButton*>(GetDlgItem(static_cast<int>(IDC_BUTTON_TIP_SAFE_LIGHT))))
        SetButtonIcon(static_cast<UINT>(m_iLightIcon), pButton, 0.7);
}

void CDialogTipSafeSettings::OnButtonActivate()
{
    if (CTipSafeSettings* pSettings = GetTipSafeSettings())
        pSettings->SetActive(!pSettings->IsActive());
    UpdateStatusToolTip();
}

void CDialogTipSafeSettings::OnButtonLight()
{
    m_bLimitExceeded = false;
    UpdateLightButton();
    UpdateStatusToolTip();
}

void CDialogTipSafeSettings::OnCheckAbsolute()
{
    const bool bAbsolute = IsDlgButtonChecked(static_cast<int>(IDC_CHECK_TIP_SAFE_ABSOLUTE)) == BST_CHECKED;
    if (CTipSafeSettings* pSettings = GetTipSafeSettings())
        pSettings->SetAbsolute(bAbsolute);
    const SideLabels_t& labels = SIDE_LABELS[bAbsolute ? 1 : 0];
    SetDlgItemText(static_cast<int>(IDC_RADIO_TIP_SAFE_SAFE_WHEN_HIGHER), labels.pszHigher);
    SetDlgItemText(static_cast<int>(IDC_RADIO_TIP_SAFE_SAFE_WHEN_LOWER), labels.pszLower);
    UpdateStatusToolTip();
}

void CDialogTipSafeSettings::OnRadioSafeWhenHigher()
{
    if (CTipSafeSettings* pSettings = GetTipSafeSettings())
        pSettings->SetSafeWhenHigher(true);
    UpdateStatusToolTip();
}

void CDialogTipSafeSettings::OnRadioSafeWhenLower()
{
    if (CTipSafeSettings* pSettings = GetTipSafeSettings())
        pSettings->SetSafeWhenHigher(false);
    UpdateStatusToolTip();
}

void CDialogTipSafeSettings::OnChannelChanged()
{
    UpdateValueRange();
    UpdateValueLabel();
    UpdateStatusToolTip();
}

void CDialogTipSafeSettings::StoreEditValue(CNumericColorEdit& edit)
{
    CTipSafeSettings* pSettings = GetTipSafeSettings();
    if (!pSettings)
        return;
    if (edit.GetName() == NAME_Z_LIFT)
        pSettings->SetZLift(edit.GetValue());
    else if (edit.GetName() == NAME_VALUE)
        pSettings->SetValue(edit.GetValue());
    edit.RefreshColor(false, true);
}

void CDialogTipSafeSettings::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if (nSBCode != SB_LINEUP && nSBCode != SB_LINEDOWN)
        return;
    CWnd* pScroll = reinterpret_cast<CWnd*>(pScrollBar);
    CNumericColorEdit* pEdit = nullptr;
    if (pScroll == GetDlgItem(static_cast<int>(IDC_SCROLL_TIP_SAFE_Z_LIFT)))
        pEdit = m_pEditZLift.get();
    else if (pScroll == GetDlgItem(static_cast<int>(IDC_SCROLL_TIP_SAFE_VALUE)))
        pEdit = m_pEditValue.get();
    if (!pEdit)
        return;
    // A line up of a horizontal bar is its left arrow: the smaller value.
    pEdit->Step(nSBCode == SB_LINEDOWN);
    StoreEditValue(*pEdit);
    UpdateStatusToolTip();
}

LRESULT CDialogTipSafeSettings::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    for (CNumericColorEdit* pEdit : {m_pEditZLift.get(), m_pEditValue.get()})
        if (reinterpret_cast<LPARAM>(static_cast<CWnd*>(pEdit)) == lParam)
        {
            StoreEditValue(*pEdit);
            UpdateStatusToolTip();
        }
    return 0;
}
