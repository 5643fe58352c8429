#include "console/PageDAExtraSettings.h"

#include <vector>

#include "acquisition/CurveAcqSettings.h"
#include "acquisition/FZDAData.h"
#include "console/CurveSheetMessages.h"
#include "console/FrameConditions.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PageFZ.h"
#include "controls/NumericColorEdit.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CPageDAExtraSettings, CCurveFZPropertyPage)
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_CHANGED, &CPageDAExtraSettings::OnNumericValueChanged)
ON_COMMAND(IDC_CHECK_ACTIVE_ATOM_TRACKING, &CPageDAExtraSettings::OnCheckActiveAtomTracking)
ON_COMMAND(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT, &CPageDAExtraSettings::OnRadioDefault)
ON_COMMAND(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER, &CPageDAExtraSettings::OnRadioUseAcquisitionPoints)
ON_COMMAND(IDC_BUTTON_FZ_DO_IT, &CPageDAExtraSettings::OnButtonDoIt)
END_MESSAGE_MAP()

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF LIGHT_GREY = RGB(200, 200, 200);
constexpr char TIME_NAME[] = "Atom Tracking Time";

const std::vector<CDialog::UnitItem_t>& TemplateItems()
{
    static const std::vector<CDialog::UnitItem_t> items = {
        {"Button", "Acquisition Point:", BS_GROUPBOX, 7, 7, 256, 50, IDC_STATIC},
        {"Button", "Default", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 20, 20, 45, 12,
         IDC_RADIO_CURVE_ACQ_POINT_DEFAULT},
        {"Button", "Use Acquisition Points", BS_AUTORADIOBUTTON, 20, 36, 100, 12,
         IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER},
        {"Button", " ", BS_GROUPBOX, 7, 64, 256, 50, IDC_ATM_FRAME_STATIC},
        {"Button", "Active Atom Tracking before each curve", BS_AUTOCHECKBOX | WS_TABSTOP, 14, 76, 150, 12,
         IDC_CHECK_ACTIVE_ATOM_TRACKING},
        {"Static", "Time (ms):", 0, 14, 96, 50, 8, IDC_AT_STATIC_TIME},
        {"Edit", "", WS_TABSTOP, 70, 94, 50, 12, IDC_EDIT_AT_TIME},
        {"ScrollBar", "", SBS_HORZ, 122, 94, 20, 12, IDC_SCROLL_AT_TIME},
        {"Button", "Do Curve", BS_PUSHBUTTON | WS_TABSTOP, 193, 274, 70, 18, IDC_BUTTON_FZ_DO_IT},
    };
    return items;
}
} // namespace

CPageDAExtraSettings::CPageDAExtraSettings(const CString& strKind)
    : CCurveFZPropertyPage(strKind, IDD_PROPPAGE_DA_CURVE_EXTRA_SETTINGS),
      m_pTimeEdit(std::make_unique<CNumericColorEdit>(this, WHITE, LIGHT_GREY, WHITE, LIGHT_GREY, 0))
{
    SetCaption("Extra Settings");
    SetTemplateInDialogUnits(270, 300, TemplateItems());
}

CPageDAExtraSettings::~CPageDAExtraSettings() = default;

CCurveAcqSettings* CPageDAExtraSettings::GetSettings() const
{
    const CFZDAData* pData = GetDAData();
    return pData ? pData->m_pSettings : nullptr;
}

BOOL CPageDAExtraSettings::OnInitDialog()
{
    m_bInitializing = true;
    CCurveFZPropertyPage::OnInitDialog();
    const CCurveAcqSettings* pSettings = GetSettings();
    m_pTimeEdit->SubclassEdit(IDC_EDIT_AT_TIME, this, false, 0x7FFF, 0, true,
                              pSettings ? pSettings->m_iAtomTrackingTime : 0, TIME_NAME);
    m_pTimeEdit->SetSteps(1, 0.1, 0.01, 0.001);
    CheckDlgButton(IDC_CHECK_ACTIVE_ATOM_TRACKING,
                   pSettings && pSettings->m_bAtomTrackingActive ? BST_CHECKED : BST_UNCHECKED);
    const bool bDefault = !pSettings || pSettings->IsAcquisitionPointDefault();
    CheckDlgButton(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT, bDefault ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER, bDefault ? BST_UNCHECKED : BST_CHECKED);
    AddToolTip(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT, DEFAULT_TIP);
    AddToolTip(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER, USE_POINTS_TIP);
    AddEnableConditions(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER, NO_3D_MODES, SCAN_SIZE_NOT_ZERO);
    // The refreshes of the page's controls check the radio of the settings' choice.
    AddCheckConditions(IDC_RADIO_CURVE_ACQ_POINT_DEFAULT, CurveAtPointsCondition(GetKindNumber(), false));
    AddCheckConditions(IDC_RADIO_CURVE_ACQ_POINT_USE_LAYER, CurveAtPointsCondition(GetKindNumber(), true));
    OnCheckActiveAtomTracking();
    m_bInitializing = false;
    return FALSE;
}

void CPageDAExtraSettings::UpdateKindPageTimes() const
{
    const auto* pSheet = dynamic_cast<const CModelessPropertySheetFZ*>(GetParent());
    CPageFZ* pKindPage = pSheet ? pSheet->GetKindPage() : nullptr;
    if (pKindPage && pKindPage->GetSafeHwnd())
        pKindPage->UpdateComputedTimes();
}

void CPageDAExtraSettings::OnCheckActiveAtomTracking()
{
    const bool bActive = IsDlgButtonChecked(IDC_CHECK_ACTIVE_ATOM_TRACKING) == BST_CHECKED;
    if (bActive)
        m_pTimeEdit->SetEditableMode();
    else
        m_pTimeEdit->SetReadOnlyMode();
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->m_bAtomTrackingActive = bActive;
    if (CWnd* pScroll = GetDlgItem(IDC_SCROLL_AT_TIME))
        pScroll->EnableWindow(bActive ? TRUE : FALSE);
    UpdateKindPageTimes();
}

void CPageDAExtraSettings::OnRadioDefault()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->SetAcquisitionPointDefault(true);
}

void CPageDAExtraSettings::OnRadioUseAcquisitionPoints()
{
    if (CCurveAcqSettings* pSettings = GetSettings())
        pSettings->SetAcquisitionPointDefault(false);
}

void CPageDAExtraSettings::OnButtonDoIt()
{
    if (CWnd* pSheet = GetParent())
        pSheet->SendMessage(WM_CURVE_START_STOP, 0, 0);
}

LRESULT CPageDAExtraSettings::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    CCurveAcqSettings* pSettings = GetSettings();
    if (m_bInitializing || !pSettings || pEdit != m_pTimeEdit.get())
        return 0;
    pSettings->m_iAtomTrackingTime = static_cast<int>(pEdit->GetValue());
    UpdateKindPageTimes();
    return 0;
}

void CPageDAExtraSettings::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const auto* pBar = reinterpret_cast<const CWnd*>(pScrollBar);
    if (pBar && pBar->GetDlgCtrlID() == IDC_SCROLL_AT_TIME &&
        (nSBCode == SB_LINELEFT || nSBCode == SB_LINERIGHT))
    {
        m_pTimeEdit->Step(nSBCode == SB_LINERIGHT);
        m_pTimeEdit->RefreshColor(false, false);
        UpdateKindPageTimes();
    }
    CCurveFZPropertyPage::OnHScroll(nSBCode, nPos, pScrollBar);
}
