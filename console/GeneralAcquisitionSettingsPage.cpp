#include "console/GeneralAcquisitionSettingsPage.h"

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "devices/DeviceAccessors.h"
#include "resources/Resource.h"

namespace
{
template <auto Member> bool GetFlag(const CAcquisitionSettings& settings)
{
    return settings.*Member;
}
template <auto Member> void SetFlag(CAcquisitionSettings& settings, bool bOn)
{
    settings.*Member = bOn;
}

struct Check_t
{
    UINT nID;
    const char* pszText;
    bool (*pfnGet)(const CAcquisitionSettings&);
    void (*pfnSet)(CAcquisitionSettings&, bool);
};
#define ACQUISITION_FLAG(member)                                                                             \
    &GetFlag<&CAcquisitionSettings::member>, &SetFlag<&CAcquisitionSettings::member>
// The first four are the acquisition mode's group, the others the options'.
constexpr Check_t CHECKS[CGeneralAcquisitionSettingsPage::SETTINGS] = {
    {IDC_CHECK_ADV_ACQUISITION_DEFAULT, "Use Advanced Acquisition as default.",
     ACQUISITION_FLAG(m_bAdvancedAcquisitionAsDefault)},
    {IDC_CHECK_ASK_DEFAULT_ACQUISITION, "Ask which is the default acquisition every time?",
     ACQUISITION_FLAG(m_bAskDefaultAcquisition)},
    {IDC_CHECK_SHOW_WIZARD_HAT_MESSAGE, "Show how to return to the Wizard Mode?",
     ACQUISITION_FLAG(m_bShowReturnToWizard)},
    {IDC_CHECK_SHOW_WIZARD_WELCOME, "Show Wizard Mode welcome screen?",
     ACQUISITION_FLAG(m_bShowWizardWelcome)},
    {IDC_CHECK_ACQUISITION_SETTINGS_DISABLE_Y_SCAN_IN_OSCI_MODE, "Disable Y scan in oscilloscope mode.",
     ACQUISITION_FLAG(m_bDisableYScanInOsci)},
    {IDC_CHECK_ACQUISITION_SETTINGS_UPDATE_IMAGE_CHANGING_XYOFFSETS,
     "Update Image when changing scanning area.", ACQUISITION_FLAG(m_bUpdateImageWhenChangingXYOffsets)},
    {IDC_CHECK_ACQUISITION_SETTINGS_CHANGE_ZOFFSET_WITH_ZGAIN, "Change Z offset when changing Z Gain.",
     ACQUISITION_FLAG(m_bChangeZOffsetWithZGain)},
    {IDC_CHECK_ACQUISITION_SETTINGS_MAX_ZGAIN_IN_SECURE, "Set maximum Z gain in Secure.",
     ACQUISITION_FLAG(m_bMaxZGainInSecure)},
    {IDC_CHECK_ACQUISITION_SETTINGS_AUTO_AUTO_SCALE, "Auto scale after every image",
     ACQUISITION_FLAG(m_bAutoScaleAfterEveryImage)},
};
#undef ACQUISITION_FLAG
constexpr int MODE_CHECKS = 4;
constexpr int MAX_Z_GAIN = 7;
} // namespace

CGeneralAcquisitionSettingsPage::CGeneralAcquisitionSettingsPage()
    : CPropertyPageResizing(IDD_PROPPAGE_GENERAL_ACQUISITION_SETTINGS)
{
    SetCaption("Acquisition Settings");
    std::vector<UnitItem_t> arrItems;
    arrItems.push_back({"Button", "Acquisition Mode : ", BS_GROUPBOX, 6, 4, 184, 60, IDC_STATIC});
    arrItems.push_back({"Button", "Acquisition Options : ", BS_GROUPBOX, 6, 68, 184, 76, IDC_STATIC});
    for (int i = 0; i < SETTINGS; ++i)
    {
        const int y = i < MODE_CHECKS ? 14 + i * 12 : 78 + (i - MODE_CHECKS) * 12;
        arrItems.push_back(
            {"Button", CHECKS[i].pszText, BS_AUTOCHECKBOX | WS_TABSTOP, 12, y, 174, 10, CHECKS[i].nID});
    }
    SetTemplateInDialogUnits(196, 150, arrItems);
}

BOOL CGeneralAcquisitionSettingsPage::OnInitDialog()
{
    CPropertyPageResizing::OnInitDialog();
    CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    for (int i = 0; i < MODE_CHECKS; ++i)
        if (CWnd* pCheck = GetDlgItem(static_cast<int>(CHECKS[i].nID)))
            pCheck->EnableWindow(TRUE);
    for (int i = 0; i < SETTINGS; ++i)
    {
        m_arrOpened[i] = pSettings && CHECKS[i].pfnGet(*pSettings);
        CheckDlgButton(static_cast<int>(CHECKS[i].nID), m_arrOpened[i] ? BST_CHECKED : BST_UNCHECKED);
    }
    // The maximum gain in secure is the first lock-in's: without it the flag is cleared for good,
    // so that Cancel does not bring it back.
    if (GetLockIn(0) == nullptr)
    {
        const Check_t& check = CHECKS[MAX_Z_GAIN];
        if (CWnd* pCheck = GetDlgItem(static_cast<int>(check.nID)))
            pCheck->ShowWindow(SW_HIDE);
        if (m_arrOpened[MAX_Z_GAIN])
        {
            m_arrOpened[MAX_Z_GAIN] = false;
            CheckDlgButton(static_cast<int>(check.nID), BST_UNCHECKED);
            OnCheck(check.nID);
        }
    }
    return TRUE;
}

// The boxes' numbers are scattered: their clicks are picked out of the commands here.
BOOL CGeneralAcquisitionSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED)
        for (const Check_t& check : CHECKS)
            if (check.nID == nID)
            {
                OnCheck(nID);
                return TRUE;
            }
    return CPropertyPageResizing::OnCommand(wParam, lParam);
}

void CGeneralAcquisitionSettingsPage::OnCheck(UINT nID)
{
    CAcquisitionSettings* pSettings = GetAcquisitionSettings();
    if (!pSettings)
        return;
    for (const Check_t& check : CHECKS)
        if (check.nID == nID)
            check.pfnSet(*pSettings, IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED);
}

void CGeneralAcquisitionSettingsPage::OnCancel()
{
    if (CAcquisitionSettings* pSettings = GetAcquisitionSettings())
        for (int i = 0; i < SETTINGS; ++i)
            CHECKS[i].pfnSet(*pSettings, m_arrOpened[i]);
}
