#include "console/DialogViewerSettings.h"

#include <algorithm>
#include <iterator>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/TopoDlgBar.h"
#include "controls/ControlHelpers.h"
#include "controls/DialogLayout.h"
#include "controls/NumericEdit.h"
#include "controls/ZoltComboBox.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/Measure.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/Button.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "resources/Resource.h"

namespace
{
const char* const WINDOW_NAMES[] = {"Main", "1st", "2nd"};
const char* const LAYOUT_NAMES[] = {"Horizontal", "Vertical"};
// The image-mode filters; the oscilloscope adds the last two.
const char* const FILTER_NAMES[] = {"Offset", "Plane", "Deri", "None", "FFT", "Gnd"};
constexpr int IMAGE_FILTERS = 4;
constexpr const char* DEFAULT_FILTER = "Offset";
// The counts a channels viewer may show; the general screen shows one view.
constexpr int VIEW_COUNTS[] = {1, 2, 3, 4, 6, 8, 9, 12, 15, 16};

// The controls of one channel slot, slot 0 first.
struct SlotIds_t
{
    UINT nChannel, nUnit, nFilter, nRange, nRangeScroll, nOffset, nOffsetScroll, nAutoScale;
    UINT nDirections[3];
    // Forward, backward, both: the pictures of the direction buttons.
    UINT nDirectionIcons[3];
    const char* pszRangeName;
    const char* pszOffsetName;
};
constexpr SlotIds_t SLOTS[] = {
    {IDC_COMBO_VS_CHANNEL_1,
     IDC_COMBO_VS_UNIT_1,
     IDC_COMBO_VS_FILTER_1,
     IDC_EDIT_VS_RANGE_1,
     IDC_SCROLL_VS_RANGE_1,
     IDC_EDIT_VS_OFFSET_1,
     IDC_SCROLL_VS_OFFSET_1,
     IDC_BUTTON_VS_AUTOSCALE_1,
     {IDC_RADIO_VS_FORWARD_1, IDC_RADIO_VS_BACKWARD_1, IDC_RADIO_VS_FORBACK_1},
     {IDI_VS_FORWARD, IDI_VS_BACKWARD, IDI_VS_FORBACK},
     "Channel 1 Range",
     "Channel 1 Offset"},
    {IDC_COMBO_VS_CHANNEL_2,
     IDC_COMBO_VS_UNIT_2,
     IDC_COMBO_VS_FILTER_2,
     IDC_EDIT_VS_RANGE_2,
     IDC_SCROLL_VS_RANGE_2,
     IDC_EDIT_VS_OFFSET_2,
     IDC_SCROLL_VS_OFFSET_2,
     IDC_BUTTON_VS_AUTOSCALE_2,
     {IDC_RADIO_VS_FORWARD_2, IDC_RADIO_VS_BACKWARD_2, IDC_RADIO_VS_FORBACK_2},
     {IDI_VS_FORWARD_2, IDI_VS_BACKWARD_2, IDI_VS_FORBACK_2},
     "Channel 2 Range",
     "Channel 2 Offset"},
};

// The pictures of the auto scale and direction buttons fill most of the button.
constexpr double BUTTON_ICON_FRACTION = 0.8;

CButton* ButtonOf(CWnd* pBar, UINT nID)
{
    return pBar->GetSafeHwnd() ? dynamic_cast<CButton*>(pBar->GetDlgItem(static_cast<int>(nID))) : nullptr;
}

// The slot whose control has the id, or -1.
int SlotOf(UINT nID, UINT SlotIds_t::*pMember)
{
    for (int i = 0; i < 2; ++i)
        if (SLOTS[i].*pMember == nID)
            return i;
    return -1;
}

CString SelectedText(const CComboBox* pCombo)
{
    CString strText;
    if (pCombo && pCombo->GetCurSel() >= 0)
        pCombo->GetLBText(pCombo->GetCurSel(), strText);
    return strText;
}

// "value prefixed-unit", 6 significant digits.
CString FormatQuantity(double lfValue, const CString& strUnit)
{
    const CMeasure measure = CMeasure(lfValue, strUnit).GetNormalized();
    const CString strShownUnit = measure.GetUnit();
    return FormatWithSignificantDigits(measure.GetValue(strShownUnit), 6) + " " + strShownUnit;
}

} // namespace

BEGIN_MESSAGE_MAP(CDialogViewerSettings, CDialogBarResizing)
ON_WM_DESTROY()
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_VS_GENERAL_WINDOW, &CDialogViewerSettings::OnWindowChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_VS_NUM_VIEWS, &CDialogViewerSettings::OnViewsChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_VS_LAYOUT, &CDialogViewerSettings::OnLayoutChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_VS_VIEW_INDEX, &CDialogViewerSettings::OnViewIndexChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_VS_CHANNEL_1, IDC_COMBO_VS_CHANNEL_2,
                 &CDialogViewerSettings::OnChannelChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_VS_UNIT_1, IDC_COMBO_VS_UNIT_2,
                 &CDialogViewerSettings::OnUnitChanged)
ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_COMBO_VS_FILTER_1, IDC_COMBO_VS_FILTER_2,
                 &CDialogViewerSettings::OnFilterChanged)
ON_CONTROL_RANGE(CBN_DROPDOWN, IDC_COMBO_VS_FILTER_1, IDC_COMBO_VS_FILTER_2,
                 &CDialogViewerSettings::OnFilterDropDown)
ON_COMMAND(IDC_CHECK_VS_OSCI, &CDialogViewerSettings::OnOsci)
ON_COMMAND(IDC_CHECK_VS_SAVE, &CDialogViewerSettings::OnSave)
ON_COMMAND(IDC_CHECK_VS_XY, &CDialogViewerSettings::OnXY)
ON_COMMAND(IDC_CHECK_VS_2ND_CHANNEL, &CDialogViewerSettings::OnSecondChannel)
ON_COMMAND(IDC_BUTTON_VS_SWAP_CHANNELS, &CDialogViewerSettings::OnSwapChannels)
ON_COMMAND_RANGE(IDC_BUTTON_VS_AUTOSCALE_1, IDC_BUTTON_VS_AUTOSCALE_2, &CDialogViewerSettings::OnAutoScale)
ON_COMMAND_RANGE(IDC_RADIO_VS_FORWARD_1, IDC_RADIO_VS_FORBACK_2, &CDialogViewerSettings::OnDirection)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogViewerSettings::OnNumericChanged)
ON_MESSAGE(WM_THREAD_UPDATE, &CDialogViewerSettings::OnRefreshRequest)
ON_MESSAGE(WM_HIGH_VOLTAGE_BIAS_CHANGED, &CDialogViewerSettings::OnHighVoltageBiasChanged)
ON_UPDATE_COMMAND_UI_RANGE(IDC_COMBO_VS_CHANNEL_2, IDC_COMBO_VS_CHANNEL_2,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_COMBO_VS_UNIT_2, IDC_COMBO_VS_UNIT_2,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_COMBO_VS_FILTER_2, IDC_COMBO_VS_FILTER_2,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_EDIT_VS_RANGE_2, IDC_EDIT_VS_RANGE_2,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_SCROLL_VS_RANGE_2, IDC_SCROLL_VS_RANGE_2,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_EDIT_VS_OFFSET_2, IDC_EDIT_VS_OFFSET_2,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_SCROLL_VS_OFFSET_2, IDC_SCROLL_VS_OFFSET_2,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_BUTTON_VS_AUTOSCALE_2, IDC_BUTTON_VS_AUTOSCALE_2,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_RADIO_VS_FORWARD_2, IDC_RADIO_VS_BACKWARD_2,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_BUTTON_VS_SWAP_CHANNELS, IDC_BUTTON_VS_SWAP_CHANNELS,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI_RANGE(IDC_CHECK_VS_XY, IDC_CHECK_VS_XY,
                           &CDialogViewerSettings::OnUpdateSecondChannelControl)
ON_UPDATE_COMMAND_UI(IDC_CHECK_VS_2ND_CHANNEL, &CDialogViewerSettings::OnUpdateOsciOnly)
ON_UPDATE_COMMAND_UI(IDC_RADIO_VS_FORBACK_1, &CDialogViewerSettings::OnUpdateOsciOnly)
ON_UPDATE_COMMAND_UI(IDC_RADIO_VS_FORBACK_2, &CDialogViewerSettings::OnUpdateForBack2)
ON_UPDATE_COMMAND_UI_RANGE(IDC_COMBO_VS_NUM_VIEWS, IDC_COMBO_VS_VIEW_INDEX,
                           &CDialogViewerSettings::OnUpdateLayoutControl)
ON_UPDATE_COMMAND_UI(IDC_CHECK_VS_OSCI, &CDialogViewerSettings::OnUpdateOsci)
END_MESSAGE_MAP()

CDialogViewerSettings::CDialogViewerSettings()
{
    for (int i = 0; i < 2; ++i)
    {
        m_tpRangeEdits[static_cast<std::size_t>(i)] = std::make_unique<CNumericEdit>(this);
        m_tpOffsetEdits[static_cast<std::size_t>(i)] = std::make_unique<CNumericEdit>(this);
    }
}

CDialogViewerSettings::~CDialogViewerSettings() = default;

BOOL CDialogViewerSettings::OnInitDialog()
{
    const CRect extent = DialogUnitRect(0, 0, 236, 150);
    m_sizeDefault = CSize(extent.Width(), extent.Height());
    const DWORD dwChild = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    auto addStatic = [this](const char* pszText, const CRect& rect, UINT nID, DWORD dwStyle)
    {
        auto pStatic = std::make_unique<CStatic>();
        const BOOL bMade = pStatic->Create(pszText, WS_CHILD | WS_VISIBLE | dwStyle, rect, this, nID);
        m_arrControls.push_back(std::move(pStatic));
        return bMade;
    };
    auto addCombo = [this, dwChild](UINT nID, const CRect& rect)
    {
        auto pCombo = std::make_unique<CZoltComboBox>();
        const BOOL bMade = pCombo->Create(dwChild | CBS_DROPDOWNLIST | WS_VSCROLL, rect, this, nID);
        m_arrControls.push_back(std::move(pCombo));
        return bMade;
    };
    auto addButton = [this, dwChild](const char* pszText, DWORD dwStyle, const CRect& rect, UINT nID)
    {
        auto pButton = std::make_unique<CButton>();
        const BOOL bMade = pButton->Create(pszText, dwChild | dwStyle, rect, this, nID);
        m_arrControls.push_back(std::move(pButton));
        return bMade;
    };
    BOOL bMade =
        addCombo(IDC_COMBO_VS_GENERAL_WINDOW, DialogUnitRect(4, 4, 36, 60)) &&
        addStatic("Views:", DialogUnitRect(44, 6, 22, 10), IDC_STATIC, SS_LEFT) &&
        addCombo(IDC_COMBO_VS_NUM_VIEWS, DialogUnitRect(66, 4, 28, 120)) &&
        addCombo(IDC_COMBO_VS_LAYOUT, DialogUnitRect(98, 4, 52, 40)) &&
        addStatic("View #:", DialogUnitRect(154, 6, 26, 10), IDC_STATIC, SS_LEFT) &&
        addCombo(IDC_COMBO_VS_VIEW_INDEX, DialogUnitRect(182, 4, 28, 120)) &&
        addButton("Osci", BS_AUTOCHECKBOX | BS_PUSHLIKE, DialogUnitRect(4, 20, 30, 12), IDC_CHECK_VS_OSCI) &&
        addButton("Save", BS_AUTOCHECKBOX | BS_PUSHLIKE, DialogUnitRect(36, 20, 30, 12), IDC_CHECK_VS_SAVE) &&
        addButton("XY", BS_AUTOCHECKBOX | BS_PUSHLIKE, DialogUnitRect(68, 20, 30, 12), IDC_CHECK_VS_XY) &&
        addButton("2nd Channel", BS_AUTOCHECKBOX, DialogUnitRect(104, 20, 56, 12),
                  IDC_CHECK_VS_2ND_CHANNEL) &&
        addButton("Swap Channels", BS_PUSHBUTTON, DialogUnitRect(164, 20, 60, 12),
                  IDC_BUTTON_VS_SWAP_CHANNELS);
    for (int i = 0; bMade && i < 2; ++i)
    {
        const SlotIds_t& ids = SLOTS[i];
        const int y = 38 + i * 56;
        bMade = addCombo(ids.nChannel, DialogUnitRect(4, y, 90, 120)) &&
                addCombo(ids.nUnit, DialogUnitRect(98, y, 40, 80)) &&
                addCombo(ids.nFilter, DialogUnitRect(142, y, 44, 80)) &&
                addButton("", BS_PUSHBUTTON, DialogUnitRect(190, y, 16, 12), ids.nAutoScale);
        for (int iDirection = 0; bMade && iDirection < 3; ++iDirection)
            bMade =
                addButton("", BS_AUTORADIOBUTTON | BS_PUSHLIKE | (iDirection == 0 ? WS_GROUP : 0),
                          DialogUnitRect(4 + iDirection * 20, y + 16, 18, 12), ids.nDirections[iDirection]);
        bMade = bMade && addStatic("Range:", DialogUnitRect(68, y + 18, 24, 10), IDC_STATIC, SS_LEFT) &&
                m_tpRangeEdits[static_cast<std::size_t>(i)]->Create(
                    dwChild | WS_BORDER | ES_LEFT, DialogUnitRect(92, y + 16, 44, 12), this, ids.nRange);
        if (!bMade)
            break;
        auto pRangeScroll = std::make_unique<CScrollBar>();
        auto pOffsetScroll = std::make_unique<CScrollBar>();
        bMade = pRangeScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(138, y + 16, 14, 12),
                                     this, ids.nRangeScroll) &&
                addStatic("Offset:", DialogUnitRect(156, y + 18, 24, 10), IDC_STATIC, SS_LEFT) &&
                m_tpOffsetEdits[static_cast<std::size_t>(i)]->Create(
                    dwChild | WS_BORDER | ES_LEFT, DialogUnitRect(180, y + 16, 36, 12), this, ids.nOffset) &&
                pOffsetScroll->Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, DialogUnitRect(218, y + 16, 14, 12),
                                      this, ids.nOffsetScroll);
        m_arrControls.push_back(std::move(pRangeScroll));
        m_arrControls.push_back(std::move(pOffsetScroll));
    }
    return bMade;
}

void CDialogViewerSettings::InitToolTips()
{
    CDialogBarResizing::InitToolTips();
    SetWindowText(CAPTION);
    if (CZoltComboBox* pWindows = GetCombo(IDC_COMBO_VS_GENERAL_WINDOW))
    {
        pWindows->ResetContent();
        for (const char* pszName : WINDOW_NAMES)
            pWindows->AddString(pszName);
    }
    m_iWindow = 0;
    if (CZoltComboBox* pLayouts = GetCombo(IDC_COMBO_VS_LAYOUT))
    {
        pLayouts->ResetContent();
        for (const char* pszName : LAYOUT_NAMES)
            pLayouts->AddString(pszName);
    }
    for (int i = 0; i < 2; ++i)
    {
        const SlotIds_t& ids = SLOTS[i];
        const CViewerChannelSettings* pSlot = GetSlot(i);
        // A step multiplies or divides by 1.1, 1.01 or 1.001.
        m_tpRangeEdits[static_cast<std::size_t>(i)]->SubclassEdit(
            static_cast<int>(ids.nRange), this, false, 7, 6, true, pSlot ? pSlot->m_lfRange : 1.0,
            ids.pszRangeName, -1, static_cast<int>(ids.nRangeScroll));
        m_tpOffsetEdits[static_cast<std::size_t>(i)]->SubclassEdit(
            static_cast<int>(ids.nOffset), this, true, 7, 6, true, pSlot ? pSlot->m_lfOffset : 0.0,
            ids.pszOffsetName, -1, static_cast<int>(ids.nOffsetScroll));
        for (CNumericEdit* pEdit : {GetRangeEdit(i), GetOffsetEdit(i)})
            pEdit->SetSteps(1, 0.1, 0.01, 0.001);
        if (CZoltComboBox* pChannels = GetCombo(ids.nChannel))
            pChannels->FillChannelList(CHANNEL_LIST_ACQUIRED_KEEPING_SHOWN, false);
    }
    m_bInitialised = true;
    Refresh();
    struct
    {
        UINT nID;
        const char* pszTip;
    } const tips[] = {
        {IDC_COMBO_VS_GENERAL_WINDOW, "Window"},
        {IDC_COMBO_VS_NUM_VIEWS, "Number of views"},
        {IDC_COMBO_VS_LAYOUT, "Layout"},
        {IDC_COMBO_VS_VIEW_INDEX, "View number"},
        {IDC_CHECK_VS_OSCI, "Changes between Osci and Image mode"},
        {IDC_CHECK_VS_SAVE, "Selects this view for save"},
        {IDC_BUTTON_VS_SWAP_CHANNELS, "Swaps channels configuration"},
        {IDC_CHECK_VS_XY, "Activates or deactivates the XY mode"},
    };
    for (const auto& tip : tips)
        AddToolTip(tip.nID, tip.pszTip);
    for (const SlotIds_t& ids : SLOTS)
    {
        SetButtonIcon(IDI_VS_AUTOSCALE, ButtonOf(this, ids.nAutoScale), BUTTON_ICON_FRACTION);
        for (int iDirection = 0; iDirection < 3; ++iDirection)
            SetButtonIcon(ids.nDirectionIcons[iDirection], ButtonOf(this, ids.nDirections[iDirection]),
                          BUTTON_ICON_FRACTION);
        AddToolTip(ids.nChannel, "Channel");
        AddToolTip(ids.nUnit, "Unit");
        AddToolTip(ids.nFilter, "Filter");
        AddToolTip(ids.nAutoScale, "Auto scale");
        AddToolTip(ids.nDirections[0], "Forward");
        AddToolTip(ids.nDirections[1], "Backward");
        AddToolTip(ids.nDirections[2], "Forward and backward");
    }
    UpdateToolTipTexts();
}

void CDialogViewerSettings::OnDestroy()
{
    for (const SlotIds_t& ids : SLOTS)
    {
        DestroyButtonIcon(ButtonOf(this, ids.nAutoScale));
        for (UINT nID : ids.nDirections)
            DestroyButtonIcon(ButtonOf(this, nID));
    }
    CDialogBarResizing::OnDestroy();
}

bool CDialogViewerSettings::IsShowing(int iWindow, int iView) const
{
    return m_iWindow == iWindow && (iView == -1 || m_iView == iView);
}

CZoltComboBox* CDialogViewerSettings::GetCombo(UINT nID) const
{
    return dynamic_cast<CZoltComboBox*>(GetDlgItem(static_cast<int>(nID)));
}

CNumericEdit* CDialogViewerSettings::GetRangeEdit(int iChannel) const
{
    return iChannel == 0 || iChannel == 1 ? m_tpRangeEdits[static_cast<std::size_t>(iChannel)].get()
                                          : nullptr;
}

CNumericEdit* CDialogViewerSettings::GetOffsetEdit(int iChannel) const
{
    return iChannel == 0 || iChannel == 1 ? m_tpOffsetEdits[static_cast<std::size_t>(iChannel)].get()
                                          : nullptr;
}

CChannelsViewerSettings* CDialogViewerSettings::GetLayout() const
{
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    return pManager ? pManager->GetSettings(m_iWindow) : nullptr;
}

CViewerSettings* CDialogViewerSettings::GetView() const
{
    const CChannelsViewerSettings* pLayout = GetLayout();
    return pLayout ? pLayout->GetView(m_iView) : nullptr;
}

CViewerChannelSettings* CDialogViewerSettings::GetSlot(int iChannel) const
{
    CViewerSettings* pView = GetView();
    return pView ? pView->GetChannelSettings(iChannel) : nullptr;
}

CParentChannelsView* CDialogViewerSettings::GetLiveView() const
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->GetChannelViewer(m_iWindow) : nullptr;
}

void CDialogViewerSettings::SetCheck(UINT nID, bool bCheck)
{
    if (GetDlgItem(static_cast<int>(nID)))
        CheckDlgButton(static_cast<int>(nID), bCheck ? BST_CHECKED : BST_UNCHECKED);
}

bool CDialogViewerSettings::IsChecked(UINT nID) const
{
    return GetDlgItem(static_cast<int>(nID)) && IsDlgButtonChecked(static_cast<int>(nID)) == BST_CHECKED;
}

int CDialogViewerSettings::GetDirectionRadio(int iChannel) const
{
    for (int i = 0; i < 3; ++i)
        if (IsChecked(SLOTS[iChannel].nDirections[i]))
            return i;
    return VIEWER_DIRECTION_FORWARD;
}

void CDialogViewerSettings::Refresh()
{
    // The controls come with the bar's initialisation; until then there is nothing to reload.
    if (!m_bInitialised)
        return;
    const CChannelsViewerSettings* pLayout = GetLayout();
    if (CZoltComboBox* pWindows = GetCombo(IDC_COMBO_VS_GENERAL_WINDOW))
        pWindows->SetCurSel(m_iWindow);
    const int nViews = pLayout ? pLayout->GetNumberOfViews() : 1;
    if (CZoltComboBox* pCounts = GetCombo(IDC_COMBO_VS_NUM_VIEWS))
    {
        pCounts->ResetContent();
        for (const int n : VIEW_COUNTS)
            if (pLayout && pLayout->IsAllowedNumberOfViews(n))
            {
                CString strCount;
                strCount.Format("%d", n);
                pCounts->AddString(strCount);
            }
        CString strCount;
        strCount.Format("%d", nViews);
        SelectComboStringExact(pCounts, -1, strCount);
    }
    if (CZoltComboBox* pLayouts = GetCombo(IDC_COMBO_VS_LAYOUT))
        pLayouts->SetCurSel(!pLayout || pLayout->IsHorizontal() ? 0 : 1);
    if (CZoltComboBox* pIndices = GetCombo(IDC_COMBO_VS_VIEW_INDEX))
    {
        pIndices->ResetContent();
        for (int i = 1; i <= nViews; ++i)
        {
            CString strIndex;
            strIndex.Format("%d", i);
            pIndices->AddString(strIndex);
        }
        pIndices->SetCurSel(m_iView >= 0 && m_iView < nViews ? m_iView : 0);
    }
    const CViewerSettings* pView = GetView();
    SetCheck(IDC_CHECK_VS_SAVE, pView && pView->IsSave());
    SetCheck(IDC_CHECK_VS_OSCI, pView && pView->IsOsci());
    SetCheck(IDC_CHECK_VS_XY, pView && pView->IsXY());
    const CViewerChannelSettings* pSecond = GetSlot(1);
    SetCheck(IDC_CHECK_VS_2ND_CHANNEL, pSecond && pSecond->IsShown());
    RefreshChannel(0);
    RefreshChannel(1);
    // Another window or view may enable other controls: at once, not at the next idle pass.
    UpdateDialogControls(this, FALSE);
}

void CDialogViewerSettings::RefreshChannel(int iChannel)
{
    const SlotIds_t& ids = SLOTS[iChannel];
    CViewerChannelSettings* pSlot = GetSlot(iChannel);
    // The channel list may have changed since the last refresh (a channel file, a mode switch).
    if (CZoltComboBox* pChannels = GetCombo(ids.nChannel))
    {
        pChannels->FillChannelList(CHANNEL_LIST_ACQUIRED_KEEPING_SHOWN, false);
        pChannels->SelectChannel(pSlot ? pSlot->GetChannelName() : CString());
    }
    if (CZoltComboBox* pUnits = GetCombo(ids.nUnit))
    {
        pUnits->ResetContent();
        // A slot without a channel has no units to offer; the list stays empty.
        if (const CChannelInput* pChannel = pSlot ? pSlot->GetChannel() : nullptr)
        {
            for (int i = 0; i < pChannel->GetUnitCount(); ++i)
                pUnits->AddString(pChannel->GetUnitName(i));
            if (SelectComboStringExact(pUnits, -1, pSlot->GetUnit()) < 0 && pUnits->GetCount() > 0)
            {
                pUnits->SetCurSel(0);
                pSlot->SetUnit(SelectedText(pUnits));
            }
        }
    }
    FillFilterList(iChannel);
    const int iDirection = pSlot ? pSlot->GetDirection() : VIEWER_DIRECTION_FORWARD;
    for (int i = 0; i < 3; ++i)
        SetCheck(ids.nDirections[i], i == iDirection);
    m_bUpdating = true;
    GetRangeEdit(iChannel)->SetValue(pSlot ? pSlot->m_lfRange : 1.0);
    GetOffsetEdit(iChannel)->SetValue(pSlot ? pSlot->m_lfOffset : 0.0);
    m_bUpdating = false;
    UpdateToolTipTexts();
}

void CDialogViewerSettings::FillFilterList(int iChannel)
{
    if (iChannel != 0 && iChannel != 1)
        return;
    CZoltComboBox* pFilters = GetCombo(SLOTS[iChannel].nFilter);
    if (!pFilters)
        return;
    const CViewerSettings* pView = GetView();
    const bool bOsci = pView && pView->IsOsci();
    pFilters->ResetContent();
    for (int i = 0; i < (bOsci ? static_cast<int>(std::size(FILTER_NAMES)) : IMAGE_FILTERS); ++i)
        pFilters->AddString(FILTER_NAMES[i]);
    CViewerChannelSettings* pSlot = GetSlot(iChannel);
    if (!pSlot || SelectComboStringExact(pFilters, -1, pSlot->m_strFilter) >= 0)
        return;
    SelectComboStringExact(pFilters, -1, DEFAULT_FILTER);
    pSlot->m_strFilter = DEFAULT_FILTER;
    Rebuild3DLayer();
}

void CDialogViewerSettings::UpdateToolTipTexts()
{
    for (int i = 0; i < 2; ++i)
    {
        const CViewerChannelSettings* pSlot = GetSlot(i);
        const CString strUnit = pSlot ? pSlot->GetUnit() : CString();
        const CString strRange = FormatQuantity(pSlot ? pSlot->m_lfRange : 1.0, strUnit);
        const CString strOffset = FormatQuantity(pSlot ? pSlot->m_lfOffset : 0.0, strUnit);
        CString strRangeTip;
        if (i == 0)
            strRangeTip = "In Osci mode, each division corresponds to " + strRange +
                          ". <br>In Image mode, the difference between first and last palette color is " +
                          strRange + ".";
        else
            strRangeTip = "Each division corresponds to " + strRange + " in the oscilloscope view";
        AddToolTip(SLOTS[i].nRange, strRangeTip);
        AddToolTip(SLOTS[i].nOffset,
                   "In Osci mode, there is an offset of " + strOffset + " in the displayed data.");
    }
}

void CDialogViewerSettings::SelectView(int iWindow, int iView)
{
    m_iWindow = std::clamp(iWindow, 0, static_cast<int>(std::size(WINDOW_NAMES)) - 1);
    const CChannelsViewerSettings* pLayout = GetLayout();
    if (pLayout && iView >= 0 && iView < pLayout->GetMaxNumberOfViews())
        m_iView = iView;
    Refresh();
}

void CDialogViewerSettings::RedrawLiveView() const
{
    if (CParentChannelsView* pLive = GetLiveView())
        pLive->RedrawLiveView(m_iView);
}

void CDialogViewerSettings::Rebuild3DLayer() const
{
    if (CParentChannelsView* pLive = GetLiveView())
        pLive->Enable3DImageLayer(true);
}

void CDialogViewerSettings::RedrawAllLiveViews()
{
    if (CChannelsViewerManager* pManager = GetChannelsViewerManager())
        pManager->RefreshAllViews();
}

void CDialogViewerSettings::OnWindowChanged()
{
    const CString strWindow = SelectedText(GetCombo(IDC_COMBO_VS_GENERAL_WINDOW));
    for (int i = 0; i < static_cast<int>(std::size(WINDOW_NAMES)); ++i)
        if (strWindow == WINDOW_NAMES[i])
        {
            m_iWindow = i;
            m_iView = 0;
            Refresh();
        }
}

void CDialogViewerSettings::OnViewsChanged()
{
    const int n = static_cast<int>(GetCombo(IDC_COMBO_VS_NUM_VIEWS)->GetSelectedValue());
    if (CChannelsViewerSettings* pLayout = GetLayout(); pLayout && n > 0)
        pLayout->SetNumberOfViews(n);
    Refresh();
}

void CDialogViewerSettings::OnLayoutChanged()
{
    const CString strLayout = SelectedText(GetCombo(IDC_COMBO_VS_LAYOUT));
    CChannelsViewerSettings* pLayout = GetLayout();
    if (pLayout && (strLayout == LAYOUT_NAMES[0] || strLayout == LAYOUT_NAMES[1]))
        pLayout->SetHorizontal(strLayout == LAYOUT_NAMES[0]);
}

void CDialogViewerSettings::OnViewIndexChanged()
{
    const int iView = static_cast<int>(GetCombo(IDC_COMBO_VS_VIEW_INDEX)->GetSelectedValue()) - 1;
    const CChannelsViewerSettings* pLayout = GetLayout();
    if (pLayout && iView >= 0 && iView < pLayout->GetMaxNumberOfViews())
        m_iView = iView;
    Refresh();
}

void CDialogViewerSettings::ToggleOsci()
{
    CViewerSettings* pView = GetView();
    if (!pView)
        return;
    pView->SetOsci(!pView->IsOsci());
    CTopoDlgBar::FollowOscilloscopeMode(pView->IsOsci());
    SetCheck(IDC_CHECK_VS_OSCI, pView->IsOsci());
    Refresh();
    RedrawLiveView();
}

void CDialogViewerSettings::OnOsci()
{
    CViewerSettings* pView = GetView();
    if (!pView)
        return;
    pView->SetOsci(IsChecked(IDC_CHECK_VS_OSCI));
    CTopoDlgBar::FollowOscilloscopeMode(pView->IsOsci());
    // Image mode may have hidden the second slot and reduced both directions: all controls follow.
    Refresh();
    RedrawLiveView();
}

void CDialogViewerSettings::ToggleSave()
{
    CViewerSettings* pView = GetView();
    if (!pView)
        return;
    pView->SetSave(!pView->IsSave());
    SetCheck(IDC_CHECK_VS_SAVE, pView->IsSave());
    SaveCheck();
}

void CDialogViewerSettings::OnSave()
{
    if (CViewerSettings* pView = GetView())
    {
        pView->SetSave(IsChecked(IDC_CHECK_VS_SAVE));
        SaveCheck();
    }
}

void CDialogViewerSettings::SaveCheck()
{
    WarnIfNothingToSave();
    if (const CMicro* pMicro = GetMicro(); pMicro && pMicro->m_bSaveImageToDisk)
        pMicro->ShowSavingText(FALSE);
    if (CParentChannelsView* pLive = GetLiveView())
        pLive->RepaintFramesNow();
}

void CDialogViewerSettings::WarnIfNothingToSave()
{
    if (CTopo* pTopo = GetTopo())
        pTopo->WarnIfNothingToSave();
}

void CDialogViewerSettings::OnXY()
{
    CViewerSettings* pView = GetView();
    if (!pView)
        return;
    pView->SetXY(IsChecked(IDC_CHECK_VS_XY));
    CViewerChannelSettings* pFirst = GetSlot(0);
    CViewerChannelSettings* pSecond = GetSlot(1);
    // X against Y needs both lines of the same direction.
    if (pView->IsXY() && pFirst && pSecond && pFirst->GetDirection() != pSecond->GetDirection())
    {
        pSecond->SetDirection(pFirst->GetDirection());
        RefreshChannel(1);
    }
    Rebuild3DLayer();
    RedrawLiveView();
}

void CDialogViewerSettings::OnSecondChannel()
{
    if (CViewerChannelSettings* pSecond = GetSlot(1))
    {
        pSecond->SetShown(IsChecked(IDC_CHECK_VS_2ND_CHANNEL));
        RedrawLiveView();
    }
}

void CDialogViewerSettings::OnSwapChannels()
{
    CViewerSettings* pView = GetView();
    if (!pView)
        return;
    pView->SwapChannels();
    RefreshChannel(0);
    RefreshChannel(1);
    RedrawAllLiveViews();
}

void CDialogViewerSettings::OnChannelChanged(UINT nID)
{
    const int iChannel = SlotOf(nID, &SlotIds_t::nChannel);
    CViewerChannelSettings* pSlot = GetSlot(iChannel);
    if (!pSlot)
        return;
    const CChannelsManagerInput* pInputs = GetChannelsManagerInput();
    const CString strName = SelectedText(GetCombo(nID));
    // A name no input channel has leaves the slot without a channel: the view draws nothing of it.
    pSlot->SetChannel(pInputs ? dynamic_cast<CChannelInput*>(pInputs->FindChannel(strName, true)) : nullptr);
    pSlot->UpdateFactor();
    Rebuild3DLayer();
    RefreshChannel(iChannel);
    RedrawLiveView();
}

void CDialogViewerSettings::OnUnitChanged(UINT nID)
{
    const int iChannel = SlotOf(nID, &SlotIds_t::nUnit);
    CViewerChannelSettings* pSlot = GetSlot(iChannel);
    const CString strUnit = SelectedText(GetCombo(nID));
    if (!pSlot || strUnit.IsEmpty())
        return;
    pSlot->SetUnit(strUnit);
    RedrawLiveView();
    UpdateToolTipTexts();
}

void CDialogViewerSettings::OnFilterChanged(UINT nID)
{
    const int iChannel = SlotOf(nID, &SlotIds_t::nFilter);
    CViewerChannelSettings* pSlot = GetSlot(iChannel);
    const CString strFilter = SelectedText(GetCombo(nID));
    if (!pSlot || strFilter.IsEmpty())
        return;
    pSlot->m_strFilter = strFilter;
    Rebuild3DLayer();
    RedrawLiveView();
}

void CDialogViewerSettings::OnFilterDropDown(UINT nID)
{
    SetComboDroppedWidth(GetCombo(nID), 0);
}

void CDialogViewerSettings::OnAutoScale(UINT nID)
{
    const int iChannel = SlotOf(nID, &SlotIds_t::nAutoScale);
    if (CParentChannelsView* pLive = GetLiveView(); pLive && iChannel >= 0)
        pLive->AutoScale(m_iView, iChannel, nullptr);
    Refresh();
}

void CDialogViewerSettings::SetDirection(int iDirection, int iChannel)
{
    CViewerChannelSettings* pSlot = GetSlot(iChannel);
    if (!pSlot || iDirection < VIEWER_DIRECTION_FORWARD || iDirection > VIEWER_DIRECTION_BOTH)
        return;
    pSlot->SetDirection(iDirection);
    RefreshChannel(iChannel);
    Rebuild3DLayer();
    RedrawAllLiveViews();
}

void CDialogViewerSettings::OnDirection(UINT nID)
{
    const int iChannel = nID >= SLOTS[1].nDirections[0] ? 1 : 0;
    CViewerChannelSettings* pSlot = GetSlot(iChannel);
    const CViewerSettings* pView = GetView();
    if (!pSlot || !pView)
        return;
    const int iDirection = static_cast<int>(nID - SLOTS[iChannel].nDirections[0]);
    pSlot->SetDirection(iDirection);
    CViewerChannelSettings* pOther = GetSlot(1 - iChannel);
    if (pView->IsXY() && pOther && pOther->GetDirection() != iDirection)
    {
        pOther->SetDirection(iDirection);
        RefreshChannel(1 - iChannel);
    }
    RefreshChannel(iChannel);
    Rebuild3DLayer();
    RedrawLiveView();
}

void CDialogViewerSettings::ShowRange(int iChannel)
{
    const CViewerChannelSettings* pSlot = GetSlot(iChannel);
    if (m_bUpdating || !pSlot)
        return;
    m_bUpdating = true;
    GetRangeEdit(iChannel)->SetValue(pSlot->m_lfRange);
    m_bUpdating = false;
    UpdateToolTipTexts();
}

LRESULT CDialogViewerSettings::OnNumericChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    if (m_bUpdating)
        return 0;
    for (int i = 0; i < 2; ++i)
    {
        CViewerChannelSettings* pSlot = GetSlot(i);
        if (!pSlot)
            continue;
        if (reinterpret_cast<LPARAM>(GetRangeEdit(i)) == lParam)
        {
            pSlot->m_lfRange = GetRangeEdit(i)->GetValue();
            // Only a range moves the live window's own range display.
            if (CParentChannelsView* pLive = GetLiveView())
                pLive->ShowViewRange(m_iView);
        }
        else if (reinterpret_cast<LPARAM>(GetOffsetEdit(i)) == lParam)
            pSlot->m_lfOffset = GetOffsetEdit(i)->GetValue();
        else
            continue;
        UpdateToolTipTexts();
    }
    return 0;
}

LRESULT CDialogViewerSettings::OnRefreshRequest(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RedrawLiveView();
    return 0;
}

LRESULT CDialogViewerSettings::OnHighVoltageBiasChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RedrawAllLiveViews();
    return 0;
}

void CDialogViewerSettings::OnUpdateSecondChannelControl(CCmdUI* pCmdUI)
{
    const CViewerChannelSettings* pSecond = GetSlot(1);
    pCmdUI->Enable(pSecond && pSecond->IsShown());
}

void CDialogViewerSettings::OnUpdateOsciOnly(CCmdUI* pCmdUI)
{
    const CViewerSettings* pView = GetView();
    pCmdUI->Enable(pView && pView->IsOsci());
}

void CDialogViewerSettings::OnUpdateForBack2(CCmdUI* pCmdUI)
{
    const CViewerSettings* pView = GetView();
    const CViewerChannelSettings* pSecond = GetSlot(1);
    pCmdUI->Enable(pView && pView->IsOsci() && pSecond && pSecond->IsShown());
}

void CDialogViewerSettings::OnUpdateLayoutControl(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_iWindow != 0);
}

void CDialogViewerSettings::OnUpdateOsci(CCmdUI* pCmdUI)
{
    const CViewerSettings* pView = GetView();
    pCmdUI->Enable(!pView || !pView->Is3DRepresentation());
}

CDialogViewerSettings* GetDialogViewerSettings()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->m_pDialogViewerSettings : nullptr;
}
