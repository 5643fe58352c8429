#include "console/PageDAViewSettings.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/GlobalAccessors.h"
#include "console/CurveSheetMessages.h"
#include "controls/ControlHelpers.h"
#include "foundation/StringsArray.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CPageDAViewSettings, CCurveFZPropertyPage)
ON_WM_DESTROY()
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_CHN, &CPageDAViewSettings::OnSelChangeChannel)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_CHN_X, &CPageDAViewSettings::OnSelChangeChannelX)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_FZ_UNITS, &CPageDAViewSettings::OnSelChangeUnits)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_VIEW_NUMBER, &CPageDAViewSettings::OnSelChangeViewNumber)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_NUMBER_OF_VIEWS, &CPageDAViewSettings::OnSelChangeNumberOfViews)
ON_CONTROL(LBN_DBLCLK, IDC_LIST_OVERVIEW, &CPageDAViewSettings::OnDblClkOverview)
ON_COMMAND(IDC_CHECK_CHN_X, &CPageDAViewSettings::OnCheckChannelX)
ON_COMMAND(IDC_BUTTON_DEFAULT_CONFIGURATION, &CPageDAViewSettings::OnButtonDefaultConfiguration)
END_MESSAGE_MAP()

namespace
{
constexpr DWORD LIST_STYLE = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr const char* VIEW_COUNTS[] = {"1", "2", "4", "6", "8"};

const std::vector<CDialog::UnitItem_t>& TemplateItems()
{
    static const std::vector<CDialog::UnitItem_t> items = {
        {"Static", "Number of views:", 0, 7, 9, 60, 8, IDC_STATIC},
        {"ComboBox", "", LIST_STYLE, 70, 7, 40, 100, IDC_COMBO_NUMBER_OF_VIEWS},
        {"Button", "View properties", BS_GROUPBOX, 7, 26, 256, 110, IDC_STATIC},
        {"Static", "View Number:", 0, 14, 41, 55, 8, IDC_STATIC},
        {"ComboBox", "", LIST_STYLE, 70, 39, 40, 100, IDC_COMBO_VIEW_NUMBER},
        {"Static", "Units:", 0, 120, 41, 30, 8, IDC_STATIC},
        {"ComboBox", "", LIST_STYLE, 150, 39, 60, 100, IDC_COMBO_FZ_UNITS},
        {"Static", "Channel: ", 0, 14, 60, 55, 8, IDC_STATIC},
        {"ComboBox", "", LIST_STYLE, 70, 58, 140, 100, IDC_COMBO_CHN},
        {"Button", "Custom reference channel", BS_GROUPBOX, 14, 80, 242, 44, IDC_STATIC},
        {"Button", "Channel:", BS_AUTOCHECKBOX | WS_TABSTOP, 20, 98, 42, 12, IDC_CHECK_CHN_X},
        {"ComboBox", "", LIST_STYLE, 70, 97, 140, 100, IDC_COMBO_CHN_X},
        {"Static", "Overview (Channel, Unit)", 0, 7, 144, 120, 8, IDC_STATIC},
        {"ListBox", "", WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 155, 256, 100, IDC_LIST_OVERVIEW},
        {"Button", "Default Configuration", BS_PUSHBUTTON | WS_TABSTOP, 7, 264, 90, 16,
         IDC_BUTTON_DEFAULT_CONFIGURATION},
    };
    return items;
}

CString NumberText(int n)
{
    CString strText;
    strText.Format("%i", n);
    return strText;
}
} // namespace

CPageDAViewSettings::CPageDAViewSettings(const CString& strKind)
    : CCurveFZPropertyPage(strKind, IDD_PROPPAGE_DA_CURVE_OPTIONS)
{
    SetCaption("Options");
    SetTemplateInDialogUnits(270, 300, TemplateItems());
}

void CPageDAViewSettings::DoDataExchange(CDataExchange* pDX)
{
    CCurveFZPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_CHN, m_comboChannel);
    DDX_Control(pDX, IDC_COMBO_CHN_X, m_comboChannelX);
    DDX_Control(pDX, IDC_LIST_OVERVIEW, m_listOverview);
    DDX_Control(pDX, IDC_COMBO_NUMBER_OF_VIEWS, m_comboNumberOfViews);
    DDX_Control(pDX, IDC_COMBO_VIEW_NUMBER, m_comboViewNumber);
    DDX_Control(pDX, IDC_COMBO_FZ_UNITS, m_comboUnits);
}

BOOL CPageDAViewSettings::OnInitDialog()
{
    CCurveFZPropertyPage::OnInitDialog();
    const CFZDAData* pData = GetDAData();
    const int iViews = pData ? pData->GetNumberOfViews(true) : 1;
    for (const char* pszCount : VIEW_COUNTS)
        m_comboNumberOfViews.AddString(pszCount);
    SelectComboStringExact(&m_comboNumberOfViews, -1, NumberText(iViews));
    FillViewNumbers(iViews);
    // Generic curves may also plot the control channels.
    m_comboChannel.m_bAddDerivedChannels = true;
    m_comboChannel.m_bAddDigitalOutputs = IsGC();
    m_comboChannelX.m_bAddDerivedChannels = true;
    RefreshAll();
    ApplyZSensorChannel(false);
    return TRUE;
}

void CPageDAViewSettings::FillViewNumbers(int iViews)
{
    m_comboViewNumber.ResetContent();
    for (int i = 1; i <= iViews; ++i)
        m_comboViewNumber.AddString(NumberText(i));
    m_comboViewNumber.SetCurSel(0);
}

int CPageDAViewSettings::GetSelectedView() const
{
    const int iSelected = m_comboViewNumber.GetCurSel();
    if (iSelected < 0)
        return 0;
    CString strText;
    m_comboViewNumber.GetLBText(iSelected, strText);
    return std::max(0, std::atoi(strText.GetString()) - 1);
}

CChannelInput* CPageDAViewSettings::SelectedChannel(const CComboBox& combo)
{
    const CChannelsManagerInput* pManager = GetChannelsManagerInput();
    if (!pManager || combo.GetCurSel() < 0)
        return nullptr;
    CString strName;
    combo.GetLBText(combo.GetCurSel(), strName);
    return dynamic_cast<CChannelInput*>(pManager->GetChannelByName(strName, true));
}

void CPageDAViewSettings::RefreshAll()
{
    FillChannelLists();
    FillUnits();
    const CFZDAData* pData = GetDAData();
    CheckDlgButton(IDC_CHECK_CHN_X,
                   pData && pData->IsCustomXChannel(GetSelectedView()) ? BST_CHECKED : BST_UNCHECKED);
    FillOverview();
}

void CPageDAViewSettings::FillChannelLists()
{
    CFZDAData* pData = GetDAData();
    if (!pData)
        return;
    const int iView = GetSelectedView();
    m_comboChannel.FillChannelList(CHANNEL_LIST_ACQUIRED, false);
    m_comboChannelX.FillChannelList(CHANNEL_LIST_ACQUIRED_AND_EXTRAS, false);
    // A view's channel that is not acquired gives way to the list's first.
    const struct
    {
        CZoltComboBox* pCombo;
        CChannelInput* pChannel;
        bool bX;
    } lists[] = {{&m_comboChannel, pData->GetChannel(iView), false},
                 {&m_comboChannelX, pData->GetChannelX(iView), true}};
    for (const auto& list : lists)
    {
        if (list.pChannel && list.pChannel->IsAcquired() &&
            SelectComboStringExact(list.pCombo, -1, list.pChannel->GetName()) >= 0)
            continue;
        list.pCombo->SetCurSel(0);
        if (CChannelInput* pFirst = SelectedChannel(*list.pCombo))
        {
            if (list.bX)
                pData->SetChannelX(iView, pFirst);
            else
                pData->SetChannel(iView, pFirst);
        }
    }
}

void CPageDAViewSettings::FillUnits()
{
    CFZDAData* pData = GetDAData();
    m_comboUnits.ResetContent();
    const int iView = GetSelectedView();
    const CChannelInput* pChannel = pData ? pData->GetChannel(iView) : nullptr;
    if (!pChannel)
        return;
    CStringsArray arrUnits;
    pChannel->AppendUnitNames(arrUnits);
    for (int i = 0; i < arrUnits.GetSize(); ++i)
        m_comboUnits.AddString(arrUnits[i]);
    // GetUnit puts the channel's first unit in place of one it does not know.
    const CString strUnit = pData->GetUnit(iView);
    if (SelectComboStringExact(&m_comboUnits, -1, strUnit) < 0)
    {
        m_comboUnits.SetCurSel(0);
        pData->SetUnit(iView, pChannel->GetUnitName(0));
    }
}

void CPageDAViewSettings::FillOverview()
{
    CFZDAData* pData = GetDAData();
    m_listOverview.ResetContent();
    if (!pData)
        return;
    CString strViews;
    if (m_comboNumberOfViews.GetCurSel() >= 0)
        m_comboNumberOfViews.GetLBText(m_comboNumberOfViews.GetCurSel(), strViews);
    const int iViews = std::atoi(strViews.GetString());
    for (int i = 0; i < iViews; ++i)
        if (const CChannelInput* pChannel = pData->GetChannel(i))
        {
            CString strLine;
            strLine.Format("View #%d    %s    [%s]", i + 1, pChannel->GetName().GetString(),
                           pData->GetUnit(i).GetString());
            m_listOverview.AddString(strLine);
        }
    m_listOverview.SetCurSel(GetSelectedView());
}

void CPageDAViewSettings::TakeChosenChannel(bool bX)
{
    CFZDAData* pData = GetDAData();
    if (!pData)
        return;
    if (m_listOverview.GetCurSel() >= 0)
        m_comboViewNumber.SetCurSel(m_listOverview.GetCurSel());
    if (CChannelInput* pChannel = SelectedChannel(bX ? m_comboChannelX : m_comboChannel))
    {
        if (bX)
            pData->SetChannelX(GetSelectedView(), pChannel);
        else
            pData->SetChannel(GetSelectedView(), pChannel);
    }
    FillUnits();
    FillOverview();
}

void CPageDAViewSettings::OnSelChangeChannel()
{
    TakeChosenChannel(false);
}

void CPageDAViewSettings::OnSelChangeChannelX()
{
    TakeChosenChannel(true);
}

void CPageDAViewSettings::OnSelChangeUnits()
{
    CFZDAData* pData = GetDAData();
    if (!pData || m_comboUnits.GetCurSel() < 0)
        return;
    CString strUnit;
    m_comboUnits.GetLBText(m_comboUnits.GetCurSel(), strUnit);
    pData->SetUnit(GetSelectedView(), strUnit);
    FillOverview();
}

void CPageDAViewSettings::OnCheckChannelX()
{
    if (CFZDAData* pData = GetDAData())
        pData->SetCustomXChannel(GetSelectedView(), IsDlgButtonChecked(IDC_CHECK_CHN_X) == BST_CHECKED);
}

void CPageDAViewSettings::OnSelChangeViewNumber()
{
    const CFZDAData* pData = GetDAData();
    m_listOverview.SetCurSel(GetSelectedView());
    FillChannelLists();
    FillUnits();
    CheckDlgButton(IDC_CHECK_CHN_X,
                   pData && pData->IsCustomXChannel(GetSelectedView()) ? BST_CHECKED : BST_UNCHECKED);
}

void CPageDAViewSettings::OnDblClkOverview()
{
    const int iLine = m_listOverview.GetCurSel();
    if (iLine < 0)
        return;
    m_comboViewNumber.SetCurSel(iLine);
    OnSelChangeViewNumber();
}

void CPageDAViewSettings::TellSheetViewsChanged()
{
    if (CWnd* pSheet = GetParent())
        pSheet->SendMessage(WM_CURVE_VIEWS_CHANGED, 0, 0);
}

void CPageDAViewSettings::OnSelChangeNumberOfViews()
{
    CFZDAData* pData = GetDAData();
    if (!pData || m_comboNumberOfViews.GetCurSel() < 0)
        return;
    CString strViews;
    m_comboNumberOfViews.GetLBText(m_comboNumberOfViews.GetCurSel(), strViews);
    const int iViews = std::atoi(strViews.GetString());
    FillViewNumbers(iViews);
    pData->SetNumberOfViews(iViews);
    OnSelChangeViewNumber();
    FillOverview();
    TellSheetViewsChanged();
}

void CPageDAViewSettings::OnButtonDefaultConfiguration()
{
    CFZDAData* pData = GetDAData();
    if (!pData)
        return;
    pData->SetDefaultViews();
    const int iViews = pData->GetNumberOfViews(true);
    SelectComboStringExact(&m_comboNumberOfViews, -1, NumberText(iViews));
    FillViewNumbers(iViews);
    RefreshAll();
    TellSheetViewsChanged();
}

void CPageDAViewSettings::ApplyZSensorChannel(bool bAllViews)
{
    CFZDAData* pData = GetDAData();
    const CFeedbackZScanner* pScanner = GetFeedbackZScanner();
    if (!pData || !pScanner || !(IsFZ() || IsIZ()))
        return;
    const int iView = GetSelectedView();
    const int iFirst = bAllViews ? 0 : iView;
    const int iLast = bAllViews ? CFZDAData::MAX_VIEWS - 1 : iView;
    auto* pSensor = dynamic_cast<CChannelInput*>(pScanner->m_pInputChannel.load());
    const bool bOn = pScanner->IsOn() && pSensor;
    for (int i = iFirst; i <= iLast; ++i)
    {
        pData->SetCustomXChannel(i, bOn);
        if (bOn && bAllViews)
            pData->SetChannelX(i, pSensor);
    }
    if (bOn && SelectComboStringExact(&m_comboChannelX, -1, pSensor->GetName()) >= 0)
        OnSelChangeChannelX();
    CheckDlgButton(IDC_CHECK_CHN_X, bOn ? BST_CHECKED : BST_UNCHECKED);
    for (const UINT nID : {IDC_CHECK_CHN_X, IDC_COMBO_CHN_X})
        if (CWnd* pControl = GetDlgItem(static_cast<int>(nID)))
            pControl->EnableWindow(bOn ? FALSE : TRUE);
}

void CPageDAViewSettings::OnDestroy()
{
    CCurveFZPropertyPage::OnDestroy();
    if (CFZDAData* pData = GetDAData())
        pData->WriteViewSettings();
}
