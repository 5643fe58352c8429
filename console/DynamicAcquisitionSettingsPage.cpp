#include "console/DynamicAcquisitionSettingsPage.h"

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "controls/NumericColorEdit.h"
#include "devices/DeviceAccessors.h"
#include "devices/Electronics.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDynamicAcquisitionSettingsPage, CPropertyPageResizing)
ON_COMMAND_RANGE(IDC_RADIO_SECURE, IDC_RADIO_NOTHING, &CDynamicAcquisitionSettingsPage::OnMode)
ON_COMMAND_RANGE(IDC_RADIO_SECURE2, IDC_RADIO_NOTHING2, &CDynamicAcquisitionSettingsPage::OnMode)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDynamicAcquisitionSettingsPage::OnDistanceChanging)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF GREY = RGB(200, 200, 200);
constexpr int MODE_SEPARATE = 1;
constexpr int MODES = 3;
constexpr int DECIMALS = 4;

// A unit's controls: the three mode radios (secure, separate, nothing), the edit and its scroll bar.
struct UnitControls_t
{
    UINT nRadios[MODES];
    UINT nEdit;
    UINT nScroll;
    const char* pszEditName;
};
constexpr UnitControls_t UNIT_CONTROLS[CDynamicAcquisitionSettingsPage::UNITS] = {
    {{IDC_RADIO_SECURE, IDC_RADIO_SEPARE, IDC_RADIO_NOTHING},
     IDC_EDIT_DISTANCE,
     IDC_SCROLL_DISTANCE,
     "Dynamic Distance"},
    {{IDC_RADIO_SECURE2, IDC_RADIO_SEPARE2, IDC_RADIO_NOTHING2},
     IDC_EDIT_DISTANCE2,
     IDC_SCROLL_DISTANCE2,
     "Dynamic Distance 2"},
};

bool IsSecondUnitPresent()
{
    const CElectronics* pUnit = GetElectronics();
    return pUnit && pUnit->IsLockInPresent(1);
}
} // namespace

CDynamicAcquisitionSettingsPage::CDynamicAcquisitionSettingsPage()
    : CPropertyPageResizing(IDD_DYNAMIC_ACQUISITION_SETTINGS_PAGE)
{
    SetCaption("Dynamic settings");
    std::vector<UnitItem_t> arrItems;
    const char* const arrGroups[UNITS] = {"1st Board Settings for Dynamic Tuning",
                                          "2nd Board Settings for Dynamic Tunning"};
    const UINT arrGroupIDs[UNITS] = {IDC_STATIC, IDC_STATIC_BOARD_SETTINGS_2};
    for (int i = 0; i < UNITS; ++i)
    {
        const UnitControls_t& unit = UNIT_CONTROLS[i];
        const int y = 8 + i * 70;
        arrItems.push_back({"Button", arrGroups[i], BS_GROUPBOX, 8, y, 220, 62, arrGroupIDs[i]});
        arrItems.push_back({"Button", "Secure Position", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 16,
                            y + 12, 120, 12, unit.nRadios[0]});
        arrItems.push_back(
            {"Button", "Separe (nm) :", BS_AUTORADIOBUTTON, 16, y + 28, 70, 12, unit.nRadios[1]});
        arrItems.push_back(
            {"Edit", "", ES_LEFT | WS_BORDER | WS_TABSTOP | WS_GROUP, 90, y + 27, 60, 13, unit.nEdit});
        arrItems.push_back({"ScrollBar", "", SBS_HORZ, 152, y + 27, 14, 13, unit.nScroll});
        arrItems.push_back({"Button", "Nothing", BS_AUTORADIOBUTTON, 16, y + 44, 120, 12, unit.nRadios[2]});
    }
    SetTemplateInDialogUnits(236, 150, arrItems);
}

CDynamicAcquisitionSettingsPage::~CDynamicAcquisitionSettingsPage() = default;

BOOL CDynamicAcquisitionSettingsPage::OnInitDialog()
{
    m_bInitializing = true;
    CPropertyPageResizing::OnInitDialog();
    const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    for (int i = 0; i < UNITS; ++i)
    {
        const UnitControls_t& unit = UNIT_CONTROLS[i];
        m_pDistance[i] = std::make_unique<CNumericColorEdit>(this, WHITE, GREY, WHITE, GREY, 0);
        CNumericColorEdit& edit = *m_pDistance[i];
        edit.SubclassEdit(static_cast<int>(unit.nEdit), this, false, 0x7fff, DECIMALS, true,
                          pSettings ? pSettings->m_lfDynamicTuningSeparation[i] : 0.0, unit.pszEditName, -1,
                          static_cast<int>(unit.nScroll));
        edit.SetSteps(1, 0.1, 0.01, 0.001);
        edit.SetValidRangePositive(true);
        edit.UpdateColor();
        const int iMode = pSettings ? pSettings->m_iDynamicTuningTipAction[i] : 0;
        for (int k = 0; k < MODES; ++k)
            CheckDlgButton(static_cast<int>(unit.nRadios[k]), k == iMode ? BST_CHECKED : BST_UNCHECKED);
    }
    if (!IsSecondUnitPresent())
    {
        const UnitControls_t& unit = UNIT_CONTROLS[1];
        for (const UINT nID : {static_cast<UINT>(IDC_STATIC_BOARD_SETTINGS_2), unit.nRadios[0],
                               unit.nRadios[1], unit.nRadios[2], unit.nEdit, unit.nScroll})
            if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
                pControl->ShowWindow(SW_HIDE);
    }
    EnableDistances();
    m_bInitializing = false;
    return TRUE;
}

void CDynamicAcquisitionSettingsPage::OnMode(UINT nID)
{
    CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    for (int i = 0; i < UNITS; ++i)
        for (int k = 0; k < MODES; ++k)
            if (UNIT_CONTROLS[i].nRadios[k] == nID && pSettings)
                pSettings->m_iDynamicTuningTipAction[i] = k;
    EnableDistances();
}

void CDynamicAcquisitionSettingsPage::EnableDistances()
{
    const CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    for (int i = 0; i < UNITS; ++i)
    {
        const BOOL bOn = pSettings && pSettings->m_iDynamicTuningTipAction[i] == MODE_SEPARATE ? TRUE : FALSE;
        for (const UINT nID : {UNIT_CONTROLS[i].nEdit, UNIT_CONTROLS[i].nScroll})
            if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
                pControl->EnableWindow(bOn);
    }
}

void CDynamicAcquisitionSettingsPage::StoreDistance(int iUnit)
{
    if (CAcquisitionSettings* pSettings = GetAcquisitionSettings(); pSettings && m_pDistance[iUnit])
        pSettings->m_lfDynamicTuningSeparation[iUnit] = m_pDistance[iUnit]->GetValue();
}

LRESULT CDynamicAcquisitionSettingsPage::OnDistanceChanging(WPARAM /*wParam*/, LPARAM lParam)
{
    if (m_bInitializing)
        return 0;
    for (int i = 0; i < UNITS; ++i)
        if (reinterpret_cast<LPARAM>(m_pDistance[i].get()) == lParam)
            StoreDistance(i);
    return 0;
}

// The scroll bar steps its edit itself (the edit tells the page its new value); the stepped value
// is stored here as well, so that a bar that stepped without the edit's notice is never lost.
void CDynamicAcquisitionSettingsPage::OnHScroll(UINT nSBCode, UINT /*nPos*/, CScrollBar* pScrollBar)
{
    if (nSBCode != SB_LINELEFT && nSBCode != SB_LINERIGHT)
        return;
    const bool bSecond = pScrollBar && pScrollBar->GetDlgCtrlID() == static_cast<int>(IDC_SCROLL_DISTANCE2);
    StoreDistance(bSecond ? 1 : 0);
}
