#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "controls/ChannelListSource.h"
#include "controls/ComboBoxChannelsList.h"
#include "controls/ZoltComboBox.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ToolBar.h"

namespace
{
constexpr UINT IDC_CHANNELS = 0x7C51;
constexpr UINT IDC_HOLDER = 0x7C52;

// The acquisition's channels as the boxes see them: two managers, channels by value, and the
// physical channels named "Channel n".
class CFakeChannels : public CChannelListSource
{
public:
    CChannelsManager* GetChannelsManager(bool bOutput) override
    {
        return reinterpret_cast<CChannelsManager*>(bOutput ? &m_arrOutputs : &m_arrInputs);
    }
    std::vector<ChannelListEntry_t> GetChannels(CChannelsManager* pManager) override { return *Of(pManager); }
    ChannelListEntry_t GetChannelByName(CChannelsManager* pManager, const CString& strName,
                                        bool bPrimaryNames) override
    {
        ++m_iLookups;
        for (const std::vector<ChannelListEntry_t>* pList : {Of(pManager), &m_arrHidden})
            for (const ChannelListEntry_t& channel : *pList)
                if ((bPrimaryNames ? channel.strPrimaryName : channel.strName) == strName)
                    return channel;
        return {};
    }
    CString GetChannelName(int iPhysicalChannel) override
    {
        CString strName;
        strName.Format("Channel %d", iPhysicalChannel);
        return strName;
    }
    // The boxes convert no values.
    int GetUnitIndex(CChannel*) override { return 0; }
    int FindUnit(CChannel*, const CString&) override { return -1; }
    double DACToPhysicalForUnit(CChannel*, int, int) override { return 0.0; }
    int PhysicalToDACForUnit(CChannel*, double, int) override { return 0; }

    // A channel with its own address standing for its object.
    ChannelListEntry_t Make(const char* pszName, const char* pszPrimary, int iNumber, bool bAcquired,
                            bool bStandard = false)
    {
        return {reinterpret_cast<CChannel*>(&m_cells[m_nMade++]),
                pszName,
                pszPrimary,
                iNumber,
                bAcquired,
                bStandard};
    }
    ChannelListEntry_t* Find(const char* pszName)
    {
        for (std::vector<ChannelListEntry_t>* pList : {&m_arrInputs, &m_arrOutputs, &m_arrHidden})
            for (ChannelListEntry_t& channel : *pList)
                if (channel.strName == pszName)
                    return &channel;
        return nullptr;
    }

    std::vector<ChannelListEntry_t> m_arrInputs;
    std::vector<ChannelListEntry_t> m_arrOutputs;
    // Found by name, but not among the channels a plain list shows (digital outputs and the like).
    std::vector<ChannelListEntry_t> m_arrHidden;
    int m_iLookups = 0;

private:
    std::vector<ChannelListEntry_t>* Of(CChannelsManager* pManager)
    {
        return reinterpret_cast<std::vector<ChannelListEntry_t>*>(pManager);
    }

    char m_cells[64] = {};
    int m_nMade = 0;
};

// What an owner hears from its box.
struct Heard_t
{
    std::vector<CString> arrNames;
    std::vector<int> arrNumbers;
    std::vector<const void*> arrChannels;
};

void HearName(void* pData, LPCVOID pArgument)
{
    static_cast<Heard_t*>(pData)->arrNames.push_back(static_cast<const char*>(pArgument));
}
void HearNumber(void* pData, LPCVOID pArgument)
{
    static_cast<Heard_t*>(pData)->arrNumbers.push_back(*static_cast<const int*>(pArgument));
}
void HearChannel(void* pData, LPCVOID pArgument)
{
    static_cast<Heard_t*>(pData)->arrChannels.push_back(pArgument);
}

// A window that holds a box and counts the selection changes that reach its command routing.
class CHolder : public CWnd
{
public:
    int m_iChanges = 0;

protected:
    void OnChannelChange() { ++m_iChanges; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHolder, CWnd)
ON_CONTROL(CBN_SELCHANGE, IDC_CHANNELS, &CHolder::OnChannelChange)
END_MESSAGE_MAP()

class ZoltComboBoxTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        SetComboBoxChannelsList(&m_list);
        SetChannelListSource(&m_channels);
        m_channels.m_arrInputs = {
            m_channels.Make("Topography", "Z", 0, true, true),
            m_channels.Make("Current", "ADC 1", 1, true, true),
            m_channels.Make("Phase", "ADC 2", 2, false, true),
            m_channels.Make("Amplitude", "ADC 3", 3, true),
            m_channels.Make("Counter", "", -1, true),
            m_channels.Make("Remote", "ADC 20", 20, true),
        };
        m_channels.m_arrOutputs = {m_channels.Make("Z out", "Channel 1", 1, true),
                                   m_channels.Make("Bias", "Bias DAC", 9, true),
                                   m_channels.Make("Aux", "Channel 4", 4, true)};
        ASSERT_TRUE(
            m_holder.CreateEx(0, nullptr, "Holder", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
        m_pBox = std::make_unique<CZoltComboBox>();
        ASSERT_TRUE(
            m_pBox->Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(10, 10, 60, 30), &m_holder, IDC_CHANNELS));
    }
    void TearDown() override
    {
        m_pBox.reset();
        m_holder.DestroyWindow();
        PumpPendingMessages();
        SetChannelListSource(nullptr);
        SetComboBoxChannelsList(nullptr);
        GuiTest::TearDown();
    }

    static std::vector<CString> Texts(const CComboBox& box)
    {
        std::vector<CString> arrTexts;
        CString strText;
        for (int i = 0; i < box.GetCount(); ++i)
        {
            box.GetLBText(i, strText);
            arrTexts.push_back(strText);
        }
        return arrTexts;
    }
    // The user picks the entry.
    static void Pick(CZoltComboBox& box, int iIndex)
    {
        auto* pWidget = qobject_cast<QComboBox*>(box.GetWidget());
        ASSERT_NE(pWidget, nullptr);
        pWidget->setCurrentIndex(iIndex);
        emit pWidget->activated(iIndex);
    }

    CComboBoxChannelsList m_list;
    CFakeChannels m_channels;
    CHolder m_holder;
    std::unique_ptr<CZoltComboBox> m_pBox;
};
} // namespace

TEST_F(ZoltComboBoxTest, EachKindListsItsChannelsInTheManagersOrder)
{
    using Texts_t = std::vector<CString>;
    const struct
    {
        int iKind;
        bool bPrimaryNames;
        Texts_t arrExpected;
    } cases[] = {
        {CHANNEL_LIST_ACQUIRED_AND_EXTRAS,
         false,
         {"Topography", "Current", "Amplitude", "Counter", "Remote"}},
        {CHANNEL_LIST_ACQUIRED_AND_EXTRAS, true, {"Z", "ADC 1", "ADC 3", "", "ADC 20"}},
        // Physical channels 1, 2, 3, 5, 6, 7 and 8 are no outputs to choose; 4 is.
        {CHANNEL_LIST_OUTPUTS, false, {"Bias", "Aux"}},
        {CHANNEL_LIST_ACQUIRED, false, {"Topography", "Current", "Amplitude", "Counter", "Remote"}},
        {CHANNEL_LIST_ACQUIRED_MEASURED, false, {"Current", "Amplitude", "Remote"}},
        {CHANNEL_LIST_ACQUIRED_STANDARD, false, {"Topography", "Current"}},
        {CHANNEL_LIST_PRIMARY, false, {"Topography", "Current", "Phase", "Amplitude"}},
    };
    for (const auto& entry : cases)
    {
        m_pBox->ResetContent();
        m_pBox->AddString("left over");
        m_pBox->FillChannelList(entry.iKind, entry.bPrimaryNames);
        EXPECT_EQ(Texts(*m_pBox), entry.arrExpected) << entry.iKind << " " << entry.bPrimaryNames;
        EXPECT_EQ(m_pBox->GetListKind(), entry.iKind);
    }
    // An unknown kind leaves the list alone, and has no manager.
    m_pBox->FillChannelList(9, false);
    EXPECT_EQ(Texts(*m_pBox), (Texts_t{"Topography", "Current", "Phase", "Amplitude"}));
    EXPECT_EQ(m_pBox->GetChannelsManager(), nullptr);
}

TEST_F(ZoltComboBoxTest, AKindOneListAddsTheExtrasAskedForThatExistAndAreAcquired)
{
    m_channels.m_arrHidden = {m_channels.Make("Phase Shift", "ADC 5", 5, true),
                              m_channels.Make("Digital PLL", "DPLL", 6, false),
                              m_channels.Make("Digital", "DIG", 7, true)};
    m_pBox->m_bAddDerivedChannels = true;
    m_pBox->FillChannelList(CHANNEL_LIST_ACQUIRED_AND_EXTRAS, false);
    EXPECT_EQ(Texts(*m_pBox).back(), "Phase Shift");
    m_pBox->m_bAddDigitalOutputs = true;
    m_pBox->FillChannelList(CHANNEL_LIST_ACQUIRED_AND_EXTRAS, false);
    const std::vector<CString> arrTexts = Texts(*m_pBox);
    ASSERT_EQ(arrTexts.size(), 7u);
    // The digital outputs come before the derived channels.
    EXPECT_EQ(arrTexts[5], "Digital");
    EXPECT_EQ(arrTexts[6], "Phase Shift");
}

TEST_F(ZoltComboBoxTest, ANameThatIsNotListedSelectsTheFirstEntryAndTellsTheOwner)
{
    Heard_t heard;
    m_pBox->FillChannelListAndWatchName(CHANNEL_LIST_ACQUIRED, &heard, &HearName);
    EXPECT_EQ(m_pBox->SelectChannel("Amplitude"), "Amplitude");
    EXPECT_EQ(m_pBox->GetSelectedText(), "Amplitude");
    EXPECT_EQ(m_pBox->SelectChannel("Phase"), "Topography");
    EXPECT_EQ(m_pBox->GetSelectedText(), "Topography");
    EXPECT_EQ(m_pBox->GetSelectedName(), "Topography");
    EXPECT_EQ(heard.arrNames, (std::vector<CString>{"Amplitude", "Topography"}));
    // A name differing only in case is not the entry.
    EXPECT_EQ(m_pBox->SelectChannel("current"), "Topography");
}

TEST_F(ZoltComboBoxTest, TheOwnerHearsTheChannelOrItsNumberByTheWayTheBoxWasFilled)
{
    Heard_t heard;
    m_pBox->FillChannelListAndWatchNumber(CHANNEL_LIST_ACQUIRED, &heard, &HearNumber);
    m_pBox->SelectChannel("Amplitude");
    EXPECT_EQ(heard.arrNumbers, std::vector<int>{3});

    for (const auto pFill :
         {&CZoltComboBox::FillChannelListAndWatch, &CZoltComboBox::FillChannelListAndWatchChannel})
    {
        heard = {};
        CZoltComboBox box;
        ASSERT_TRUE(box.Create(CBS_DROPDOWNLIST, CRect(0, 0, 50, 20), &m_holder, IDC_CHANNELS + 1));
        (box.*pFill)(CHANNEL_LIST_ACQUIRED, &heard, &HearChannel);
        box.SelectChannel("Current");
        // The list, refilled with a channel that its manager no longer knows by that name.
        box.AddString("Ghost");
        box.SelectChannel("Ghost");
        ASSERT_EQ(heard.arrChannels.size(), 2u);
        EXPECT_EQ(heard.arrChannels[0], m_channels.Find("Current")->pChannel);
        EXPECT_EQ(heard.arrChannels[1], nullptr);
    }
}

TEST_F(ZoltComboBoxTest, AnEmptyListEndsWithNoSelectionAndNoName)
{
    m_channels.m_arrInputs.clear();
    Heard_t heard;
    m_pBox->FillChannelListAndWatchName(CHANNEL_LIST_ACQUIRED, &heard, &HearName);
    EXPECT_EQ(m_pBox->SelectChannel("Current"), "");
    EXPECT_EQ(m_pBox->GetCurSel(), CB_ERR);
    EXPECT_EQ(heard.arrNames, std::vector<CString>{""});

    // A number watcher hears nothing of a name that is no channel.
    Heard_t numbers;
    m_pBox->FillChannelListAndWatchNumber(CHANNEL_LIST_ACQUIRED, &numbers, &HearNumber);
    m_pBox->SelectChannel("Current");
    EXPECT_TRUE(numbers.arrNumbers.empty());
}

TEST_F(ZoltComboBoxTest, WithoutChannelsTheListsStayEmptyAndNothingIsTold)
{
    SetChannelListSource(nullptr);
    Heard_t heard;
    m_pBox->AddString("left over");
    m_pBox->FillChannelListAndWatchName(CHANNEL_LIST_ACQUIRED, &heard, &HearName);
    EXPECT_EQ(m_pBox->GetCount(), 0);
    EXPECT_EQ(m_pBox->GetChannelsManager(), nullptr);
    EXPECT_EQ(m_pBox->SelectChannel("Current"), "");
    m_pBox->RefreshChannels();
    EXPECT_TRUE(heard.arrNames.empty());
    EXPECT_EQ(m_pBox->GetSelectedName(), "");
}

TEST_F(ZoltComboBoxTest, ARenamedChannelStaysSelectedThroughItsPrimaryChannel)
{
    Heard_t heard;
    m_pBox->FillChannelListAndWatchName(CHANNEL_LIST_ACQUIRED, &heard, &HearName);
    m_pBox->SelectChannel("Current");
    m_channels.Find("Current")->strName = "Current (nA)";
    m_list.RefreshAll();
    EXPECT_EQ(m_pBox->GetSelectedText(), "Current (nA)");
    EXPECT_EQ(heard.arrNames, (std::vector<CString>{"Current", "Current (nA)"}));
}

TEST_F(ZoltComboBoxTest, AChannelThatStopsBeingAcquiredStaysOnlyInAKindFourList)
{
    CZoltComboBox keeping;
    ASSERT_TRUE(keeping.Create(CBS_DROPDOWNLIST, CRect(0, 40, 50, 60), &m_holder, IDC_CHANNELS + 1));
    keeping.FillChannelList(CHANNEL_LIST_ACQUIRED_KEEPING_SHOWN, false);
    keeping.SelectChannel("Amplitude");
    m_pBox->FillChannelList(CHANNEL_LIST_ACQUIRED, false);
    m_pBox->SelectChannel("Amplitude");
    // Another channel on the same primary channel takes the place in a kind-3 list.
    m_channels.Find("Amplitude")->bAcquired = false;
    m_channels.m_arrInputs.push_back(m_channels.Make("Amplitude 2", "ADC 3", 3, true));
    m_list.RefreshAll();
    EXPECT_EQ(keeping.GetSelectedText(), "Amplitude");
    EXPECT_EQ(m_pBox->GetSelectedText(), "Amplitude 2");

    // Without one, the first entry.
    m_channels.Find("Amplitude 2")->bAcquired = false;
    m_list.RefreshAll();
    EXPECT_EQ(m_pBox->GetSelectedText(), "Topography");
    EXPECT_EQ(keeping.GetSelectedText(), "Amplitude");
}

TEST_F(ZoltComboBoxTest, BoxesAreListedForTheirWholeLifeAndOnlyChannelListsRefresh)
{
    EXPECT_TRUE(m_list.Contains(m_pBox.get()));
    auto pPlain = std::make_unique<CZoltComboBox>();
    ASSERT_TRUE(pPlain->Create(CBS_DROPDOWNLIST, CRect(0, 40, 50, 60), &m_holder, IDC_CHANNELS + 1));
    pPlain->AddString("kept");
    m_list.RefreshAll();
    EXPECT_EQ(Texts(*pPlain), std::vector<CString>{"kept"});
    const CZoltComboBox* pGone = pPlain.get();
    pPlain.reset();
    EXPECT_FALSE(m_list.Contains(pGone));
    m_list.Remove(nullptr);
    EXPECT_TRUE(m_list.Contains(m_pBox.get()));
}

TEST_F(ZoltComboBoxTest, TextsNumbersAndValues)
{
    for (const char* pszText : {"50", "5", "2.5 nm", "x"})
        m_pBox->AddString(pszText);
    EXPECT_EQ(m_pBox->GetSelectedText(), "");
    m_pBox->SelectNumber(5);
    EXPECT_EQ(m_pBox->GetSelectedText(), "50");
    m_pBox->SelectNumber(7);
    EXPECT_EQ(m_pBox->GetSelectedText(), "50");
    m_pBox->SetCurSel(2);
    EXPECT_DOUBLE_EQ(m_pBox->GetSelectedValue(), 2.5);
    m_pBox->RemoveString("5");
    m_pBox->RemoveString("missing");
    EXPECT_EQ(Texts(*m_pBox), (std::vector<CString>{"50", "2.5 nm", "x"}));
}

TEST_F(ZoltComboBoxTest, TheUsersChoiceSelectsTheChannelAndReachesTheParentOnce)
{
    Heard_t heard;
    m_pBox->FillChannelListAndWatchName(CHANNEL_LIST_ACQUIRED, &heard, &HearName);
    Pick(*m_pBox, 2);
    EXPECT_EQ(heard.arrNames, std::vector<CString>{"Amplitude"});
    EXPECT_EQ(m_holder.m_iChanges, 1);
}

TEST_F(ZoltComboBoxTest, InsideAToolbarEachChoiceReachesTheOwnersRoutingOnce)
{
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 200)));
    CToolBar bar;
    ASSERT_TRUE(bar.Create(pFrame));
    CHolder holder;
    ASSERT_TRUE(
        holder.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 30), &bar, IDC_HOLDER));
    CZoltComboBox box;
    ASSERT_TRUE(box.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(0, 0, 100, 20), &holder, IDC_CHANNELS));
    Heard_t heard;
    box.FillChannelListAndWatchName(CHANNEL_LIST_ACQUIRED, &heard, &HearName);
    Pick(box, 1);
    EXPECT_EQ(holder.m_iChanges, 1);
    Pick(box, 3);
    EXPECT_EQ(holder.m_iChanges, 2);
    EXPECT_EQ(heard.arrNames, (std::vector<CString>{"Current", "Counter"}));
    box.DestroyWindow();
    holder.DestroyWindow();
    bar.DestroyWindow();
    pFrame->DestroyWindow();
    PumpPendingMessages();
}

TEST_F(ZoltComboBoxTest, TheBoxIsEnabledByItsParentsUpdateHandlersAndDropsWideEnough)
{
    class CDisablingHolder : public CHolder
    {
    public:
        BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
        {
            if (nID != IDC_CHANNELS || nCode != CN_UPDATE_COMMAND_UI)
                return CHolder::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
            return TRUE;
        }
    };
    CDisablingHolder holder;
    ASSERT_TRUE(
        holder.CreateEx(0, nullptr, "Holder", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    CZoltComboBox box;
    ASSERT_TRUE(box.Create(CBS_DROPDOWNLIST | WS_VISIBLE, CRect(10, 10, 40, 30), &holder, IDC_CHANNELS));
    holder.UpdateDialogControls(&m_holder, FALSE);
    EXPECT_FALSE(box.IsWindowEnabled());

    box.AddString("A rather long channel name");
    auto* pWidget = qobject_cast<QComboBox*>(box.GetWidget());
    pWidget->showPopup();
    pWidget->hidePopup();
    EXPECT_GT(box.GetDroppedWidth(), 100);
    box.m_bFitDroppedWidth = false;
    box.SetDroppedWidth(0);
    pWidget->showPopup();
    pWidget->hidePopup();
    EXPECT_EQ(box.GetDroppedWidth(), 30);
    box.DestroyWindow();
    holder.DestroyWindow();
}
