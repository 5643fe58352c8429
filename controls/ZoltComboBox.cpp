#include "controls/ZoltComboBox.h"

#include <vector>

#include "controls/ChannelListSource.h"
#include "controls/ComboBoxChannelsList.h"
#include "controls/ControlHelpers.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ToolBar.h"

namespace
{
// What the lists of kinds 2 to 7 compare their channels with.
struct ListContext_t
{
    // The text shown before the refill.
    CString strShownBefore;
    // The names of the physical channels an output list leaves out.
    std::vector<CString> arrPhysicalNames;
};

struct ChannelListKind_t
{
    int iKind;
    bool bOutputs;
    bool (*pfnTakes)(const ChannelListEntry_t& channel, const ListContext_t& context);
};

bool IsPhysicalName(const CString& strName, const ListContext_t& context)
{
    for (const CString& strPhysical : context.arrPhysicalNames)
        if (strName == strPhysical)
            return true;
    return false;
}

const ChannelListKind_t LIST_KINDS[] = {
    {CHANNEL_LIST_OUTPUTS, true,
     [](const ChannelListEntry_t& channel, const ListContext_t& context)
     { return !IsPhysicalName(channel.strPrimaryName, context); }},
    {CHANNEL_LIST_ACQUIRED, false,
     [](const ChannelListEntry_t& channel, const ListContext_t&) { return channel.bAcquired; }},
    {CHANNEL_LIST_ACQUIRED_KEEPING_SHOWN, false,
     [](const ChannelListEntry_t& channel, const ListContext_t& context)
     { return channel.bAcquired || channel.strName == context.strShownBefore; }},
    {CHANNEL_LIST_ACQUIRED_MEASURED, false,
     [](const ChannelListEntry_t& channel, const ListContext_t&)
     { return channel.bAcquired && channel.iPrimaryNumber != -1 && channel.iPrimaryNumber != 0; }},
    {CHANNEL_LIST_ACQUIRED_STANDARD, false,
     [](const ChannelListEntry_t& channel, const ListContext_t&)
     { return channel.bAcquired && channel.bPrimaryStandard; }},
    {CHANNEL_LIST_PRIMARY, false,
     [](const ChannelListEntry_t& channel, const ListContext_t&)
     { return channel.iPrimaryNumber >= 0 && channel.iPrimaryNumber <= 16; }},
};

const ChannelListKind_t* FindListKind(int iKind)
{
    for (const ChannelListKind_t& kind : LIST_KINDS)
        if (kind.iKind == iKind)
            return &kind;
    return nullptr;
}

// The physical channels whose outputs are no choice in an output list.
constexpr int PHYSICAL_OUTPUT_CHANNELS[] = {1, 2, 3, 5, 6, 7, 8};
// The channels a kind-1 list adds on request, when they exist and are acquired.
const char* const DIGITAL_OUTPUT_CHANNELS[] = {"Digital", "2nd Feedback Out", "3rd Feedback Out",
                                               "4th Feedback Out", "Digital PLL"};
const char* const DERIVED_CHANNELS[] = {"Decoupled Lateral Force", "Phase Shift", "Phase Shift (2)",
                                        "X Calibrated", "Y Calibrated"};
} // namespace

BEGIN_MESSAGE_MAP(CZoltComboBox, CComboBox)
ON_CONTROL_REFLECT(CBN_DROPDOWN, &CZoltComboBox::OnDropDown)
ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CZoltComboBox::OnSelChange)
ON_UPDATE_COMMAND_UI_REFLECT(&CZoltComboBox::OnUpdateCmdUI)
END_MESSAGE_MAP()

CZoltComboBox::CZoltComboBox()
{
    if (CComboBoxChannelsList* pList = GetComboBoxChannelsList())
        pList->Add(this);
}

CZoltComboBox::~CZoltComboBox()
{
    if (CComboBoxChannelsList* pList = GetComboBoxChannelsList())
        pList->Remove(this);
}

CString CZoltComboBox::GetSelectedText() const
{
    CString strText;
    const int iSelected = GetCurSel();
    if (iSelected != CB_ERR)
        GetLBText(iSelected, strText);
    return strText;
}

double CZoltComboBox::GetSelectedValue() const
{
    return StringToDouble(GetSelectedText());
}

void CZoltComboBox::RemoveString(const CString& strText)
{
    CString strItem;
    for (int i = 0; i < GetCount(); ++i)
    {
        GetLBText(i, strItem);
        if (strItem == strText)
        {
            DeleteString(static_cast<UINT>(i));
            return;
        }
    }
}

void CZoltComboBox::SelectNumber(int n)
{
    CString strNumber;
    strNumber.Format("%d", n);
    SelectString(-1, strNumber);
}

CChannelsManager* CZoltComboBox::GetChannelsManager() const
{
    CChannelListSource* pSource = GetChannelListSource();
    if (!pSource || (m_iListKind != CHANNEL_LIST_ACQUIRED_AND_EXTRAS && !FindListKind(m_iListKind)))
        return nullptr;
    return pSource->GetChannelsManager(m_iListKind == CHANNEL_LIST_OUTPUTS);
}

void CZoltComboBox::FillChannelList(int iKind, bool bPrimaryNames)
{
    const CString strShownBefore = GetSelectedText();
    m_iListKind = iKind;
    m_bPrimaryNames = bPrimaryNames;
    const ChannelListKind_t* pKind = FindListKind(iKind);
    if (iKind != CHANNEL_LIST_ACQUIRED_AND_EXTRAS && !pKind)
        return;
    ResetContent();
    CChannelsManager* pManager = GetChannelsManager();
    if (!pManager)
        return;
    if (!pKind)
    {
        FillKindOne(pManager);
        return;
    }
    CChannelListSource* pSource = GetChannelListSource();
    ListContext_t context{strShownBefore, {}};
    if (pKind->bOutputs)
        for (const int iPhysical : PHYSICAL_OUTPUT_CHANNELS)
            context.arrPhysicalNames.push_back(pSource->GetChannelName(iPhysical));
    for (const ChannelListEntry_t& channel : pSource->GetChannels(pManager))
        if (pKind->pfnTakes(channel, context))
            AddString(channel.strName);
}

void CZoltComboBox::FillKindOne(CChannelsManager* pManager)
{
    CChannelListSource* pSource = GetChannelListSource();
    for (const ChannelListEntry_t& channel : pSource->GetChannels(pManager))
        if (channel.bAcquired)
            AddString(m_bPrimaryNames ? channel.strPrimaryName : channel.strName);
    const auto AddAcquired = [&](const char* const* ppszNames, std::size_t nNames)
    {
        for (std::size_t i = 0; i < nNames; ++i)
        {
            const ChannelListEntry_t channel = pSource->GetChannelByName(pManager, ppszNames[i], false);
            if (channel.pChannel && channel.bAcquired)
                AddString(channel.strName);
        }
    };
    if (m_bAddDigitalOutputs)
        AddAcquired(DIGITAL_OUTPUT_CHANNELS, std::size(DIGITAL_OUTPUT_CHANNELS));
    if (m_bAddDerivedChannels)
        AddAcquired(DERIVED_CHANNELS, std::size(DERIVED_CHANNELS));
}

void CZoltComboBox::FillWatched(int iKind, void* pOwner, ObjectUpdaterFunction pFunction, int iUpdaterKind)
{
    FillChannelList(iKind, false);
    SetUpdater(pOwner, pFunction, iUpdaterKind);
}

void CZoltComboBox::FillChannelListAndWatchName(int iKind, void* pOwner, ObjectUpdaterFunction pFunction)
{
    FillWatched(iKind, pOwner, pFunction, COMBO_UPDATER_NAME);
}

void CZoltComboBox::FillChannelListAndWatch(int iKind, void* pOwner, ObjectUpdaterFunction pFunction)
{
    FillWatched(iKind, pOwner, pFunction, COMBO_UPDATER_CHANNEL);
}

void CZoltComboBox::FillChannelListAndWatchChannel(int iKind, void* pOwner, ObjectUpdaterFunction pFunction)
{
    FillWatched(iKind, pOwner, pFunction, COMBO_UPDATER_CHANNEL_OBJECT);
}

void CZoltComboBox::FillChannelListAndWatchNumber(int iKind, void* pOwner, ObjectUpdaterFunction pFunction)
{
    FillWatched(iKind, pOwner, pFunction, COMBO_UPDATER_NUMBER);
}

CString CZoltComboBox::SelectChannel(const CString& strName)
{
    CString strShown;
    if (GetSafeHwnd())
        GetWindowText(strShown);
    CString strSelected = strName;
    if (strName != m_strSelectedName || strShown.IsEmpty())
    {
        if (strName.IsEmpty() || SelectComboStringExact(this, -1, strName) < 0)
        {
            // An empty list ends with no selection and no name.
            SetCurSel(GetCount() > 0 ? 0 : -1);
            strSelected = GetSelectedText();
        }
    }
    CChannelsManager* pManager = GetChannelsManager();
    if (!pManager)
        return strSelected;
    const ChannelListEntry_t channel =
        GetChannelListSource()->GetChannelByName(pManager, strSelected, m_bPrimaryNames);
    if (channel.pChannel)
        m_strSelectedPrimaryName = channel.strPrimaryName;
    m_strSelectedName = strSelected;
    NotifyUpdater(channel, strSelected);
    return m_strSelectedName;
}

void CZoltComboBox::NotifyUpdater(const ChannelListEntry_t& channel, const CString& strName)
{
    switch (GetUpdaterKind())
    {
    case COMBO_UPDATER_NAME:
        NotifyText(strName);
        break;
    case COMBO_UPDATER_NUMBER:
        if (channel.pChannel)
        {
            int iNumber = channel.iPrimaryNumber;
            NotifyObject(&iNumber);
        }
        break;
    case COMBO_UPDATER_CHANNEL:
    case COMBO_UPDATER_CHANNEL_OBJECT:
        NotifyObject(channel.pChannel);
        break;
    default:
        break;
    }
}

void CZoltComboBox::RefreshChannels()
{
    if (m_iListKind == 0 || !GetSafeHwnd())
        return;
    CString strName = m_strSelectedName;
    FillChannelList(m_iListKind, false);
    CChannelsManager* pManager = GetChannelsManager();
    if (!pManager)
        return;
    if (SelectComboStringExact(this, -1, strName) < 0)
    {
        // The channel may have a new name: it is known by its primary channel.
        strName.Empty();
        CChannelListSource* pSource = GetChannelListSource();
        CString strItem;
        for (int i = 0; i < GetCount(); ++i)
        {
            GetLBText(i, strItem);
            const ChannelListEntry_t channel = pSource->GetChannelByName(pManager, strItem, m_bPrimaryNames);
            if (channel.pChannel && channel.strPrimaryName == m_strSelectedPrimaryName)
            {
                strName = strItem;
                SetCurSel(i);
                break;
            }
        }
    }
    SelectChannel(strName);
}

BOOL CZoltComboBox::OnSelChange()
{
    if (m_iListKind != 0)
        SelectChannel(GetSelectedText());
    CWnd* pParent = GetParent();
    if (!pParent || !dynamic_cast<CToolBar*>(pParent->GetParent()))
        return FALSE;
    pParent->OnCmdMsg(static_cast<UINT>(GetDlgCtrlID()), static_cast<int>(CBN_SELCHANGE), nullptr, nullptr);
    return TRUE;
}

void CZoltComboBox::OnDropDown()
{
    if (m_bFitDroppedWidth)
        SetComboDroppedWidth(this, 0);
}

void CZoltComboBox::OnUpdateCmdUI(CCmdUI* pCmdUI)
{
    if (CWnd* pParent = GetParent())
        pParent->OnCmdMsg(static_cast<UINT>(GetDlgCtrlID()), CN_UPDATE_COMMAND_UI, pCmdUI, nullptr);
}
