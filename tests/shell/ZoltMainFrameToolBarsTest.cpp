#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "app/ZoltApp.h"
#include "common/GuiTest.h"
#include "common/ProgramFolderTest.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "foundation/Dump.h"
#include "foundation/IniFile.h"
#include "platform/ui/DockState.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/StringResources.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "shell/ZoltToolBar.h"

namespace fs = std::filesystem;

namespace
{
constexpr DWORD WAIT_BOUND_MS = 10000;
constexpr UINT SEP = ID_TOOLBAR_SEPARATOR;
constexpr UINT ID_FIRST_BUTTON = 32830;
constexpr const char* STM_PROFILE = "Zolt - Representation - Image STM";
constexpr const char* CURVE_PROFILE = "Zolt - Representation - Curve GC";

// A main frame whose toolbar sets the test gives: for each document resource id, the resource
// ids of its toolbars.
class CSetFrame : public CZoltMainFrame
{
public:
    std::map<UINT, std::vector<UINT>> m_mapSets;

    void SetToolBarsForResource(UINT nIDResource, bool bForce) override
    {
        if (!ChangeToolBars(nIDResource, bForce, "Toolbar.ini", true))
            return;
        CZoltToolBar* pPrevious = nullptr;
        for (const UINT nBar : m_mapSets[nIDResource])
        {
            auto* pBar = new CZoltToolBar(nBar);
            m_arrToolBarIds.Add(nBar);
            m_arrToolBars.Add(pBar);
            EXPECT_TRUE(pBar->CreateInFrame(nBar, CBRS_ALIGN_TOP, this, pPrevious, 0, nBar, 16, TRUE));
            pPrevious = pBar;
        }
        LoadToolBarsLayout(0);
    }
    bool IsLayoutLoaded() const { return m_bLoadToolbars; }
    UINT GetShownSet() const { return m_uiLastToolBarId; }
};

// A toolbar that, going with its set, asks another frame to change its set meanwhile.
class CMeddlingToolBar : public CZoltToolBar
{
public:
    CMeddlingToolBar(UINT nID, CZoltMainFrame* pOther, bool* pbAnswer)
        : CZoltToolBar(nID), m_pOther(pOther), m_pbAnswer(pbAnswer)
    {
    }
    ~CMeddlingToolBar() override
    {
        *m_pbAnswer = m_pOther->ChangeToolBars(IDR_CURVE, true, "Toolbar.ini", false);
    }

private:
    CZoltMainFrame* m_pOther;
    bool* m_pbAnswer;
};

// Registers a toolbar of that many buttons (and separators where asked) with prompts.
void RegisterBar(UINT nBar, int nButtons)
{
    std::vector<UINT> arrIDs;
    for (int i = 0; i < nButtons; ++i)
    {
        const UINT nID = ID_FIRST_BUTTON + nBar * 16 + static_cast<UINT>(i);
        arrIDs.push_back(nID);
        CString strText;
        strText.Format("Button %d\nB%u", i, nID);
        RegisterStringResource(nID, strText);
    }
    ASSERT_TRUE(RegisterToolBarResource(nBar, arrIDs));
}

CRect WindowRect(const CWnd* pWnd)
{
    CRect rect;
    pWnd->GetWindowRect(&rect);
    return rect;
}

class ZoltMainFrameToolBarsTest : public ProgramFolderTest
{
protected:
    // The program registers its own toolbars as it starts; these stand in for them from then on.
    static void RegisterBars()
    {
        RegisterBar(IDR_STM_PROCESSES, 3);
        RegisterBar(IDR_STM_FILTERS, 4);
        RegisterBar(IDR_STM_DIMENSION, 2);
        RegisterBar(IDR_CURVE_DISPLAY, 2);
    }
    void TearDown() override
    {
        SetTrackPopupMenuTestHook({});
        for (CSetFrame* pFrame : m_arrFrames)
            pFrame->DestroyWindow();
        PumpPendingMessages();
        ProgramFolderTest::TearDown();
    }

    void Start(const char* pszToolbarIni = "")
    {
        std::ofstream(m_folder.Path() / "Ini" / "Toolbar.ini", std::ios::binary) << pszToolbarIni;
        ASSERT_TRUE(StartProgram("ToolBarSets"));
        RegisterBars();
    }
    CSetFrame* NewFrame(int nWidth)
    {
        auto* pFrame = new CSetFrame;
        EXPECT_TRUE(
            pFrame->Create(nullptr, "Sets", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, nWidth, 600)));
        pFrame->m_mapSets[IDR_STM] = {IDR_STM_PROCESSES, IDR_STM_FILTERS};
        pFrame->m_mapSets[IDR_CURVE] = {IDR_CURVE_DISPLAY};
        m_arrFrames.push_back(pFrame);
        PumpPendingMessages();
        return pFrame;
    }
    CIniFile& Settings() const { return *m_pApp->GetToolbarIniFile(); }
    CString Section(const char* pszProfile, int nBar) const
    {
        CString strSection;
        strSection.Format("%s-Bar%d", pszProfile, nBar);
        return strSection;
    }
    // The number of the profile's bar section that holds the bar, -1 when none does.
    int SectionOfBar(const char* pszProfile, UINT nBarID) const
    {
        for (int i = 0; Settings().HasSection(Section(pszProfile, i)); ++i)
            if (static_cast<UINT>(Settings().GetNumber(Section(pszProfile, i), "BarID")) == nBarID)
                return i;
        return -1;
    }

    std::vector<CSetFrame*> m_arrFrames;
};
} // namespace

TEST_F(ZoltMainFrameToolBarsTest, ABarGoesBesideAnotherOnlyWhenTheRowHasRoomForIt)
{
    Start();
    RegisterBar(IDR_STM_INFORMATION, 10);
    ASSERT_TRUE(RegisterToolBarResource(IDR_STM_DIMENSION, {ID_FIRST_BUTTON, SEP}));
    for (const int nClientRight : {1000, 1200})
    {
        CSetFrame* pFrame = NewFrame(nClientRight);
        CRect rcClient;
        pFrame->GetClientRect(&rcClient);
        ASSERT_EQ(rcClient.right, nClientRight);
        auto* pOther = new CZoltToolBar(IDR_STM_DIMENSION);
        pFrame->GetToolBars().Add(pOther);
        ASSERT_TRUE(
            pOther->CreateInFrame(IDR_STM_DIMENSION, CBRS_ALIGN_TOP, pFrame, nullptr, 0, 0, 16, TRUE));
        // The other bar's separator makes its right edge 899, 900 once moved one pixel right.
        PumpPendingMessages();
        const CRect rcFirst = WindowRect(pOther);
        pOther->SetButtonInfo(1, 0, TBBS_SEPARATOR, 8 + 899 - rcFirst.right);
        PumpPendingMessages();
        const CRect rcOther = WindowRect(pOther);
        ASSERT_EQ(rcOther.right, 899) << nClientRight;

        auto* pBar = new CZoltToolBar(IDR_STM_INFORMATION);
        pFrame->GetToolBars().Add(pBar);
        ASSERT_TRUE(pBar->CreateInFrame(IDR_STM_INFORMATION, CBRS_ALIGN_TOP, pFrame, pOther, 0, 0, 16, TRUE));
        PumpPendingMessages();
        const CRect rcBar = WindowRect(pBar);
        if (nClientRight == 1000)
        {
            // 900 + 16 x 10 = 1060 passes 90 % of 1000: a row of its own.
            EXPECT_GE(rcBar.top, rcOther.bottom);
        }
        else
        {
            // 1080 >= 1060: beside, in the other bar's row.
            EXPECT_EQ(rcBar.top, rcOther.top);
            EXPECT_GE(rcBar.left, rcOther.right);
        }
        EXPECT_TRUE(pBar->GetBarStyle() & CBRS_ALIGN_TOP);
    }
}

TEST_F(ZoltMainFrameToolBarsTest, ASetChangeSavesOneLayoutAndLoadsTheNext)
{
    Start();
    CSetFrame* pFrame = NewFrame(1000);
    pFrame->SetToolBarsForResource(IDR_STM, true);
    ASSERT_TRUE(pFrame->IsLayoutLoaded());
    ASSERT_NE(pFrame->FindToolBar(IDR_STM_FILTERS), nullptr);
    EXPECT_EQ(pFrame->FindToolBar(IDR_CURVE_DISPLAY), nullptr);
    // Just laid out, the bars take no clicks until the frame's timer runs.
    EXPECT_FALSE(pFrame->FindToolBar(IDR_STM_PROCESSES)->IsWindowEnabled());
    EXPECT_TRUE(PumpMessagesUntil(
        [pFrame] { return pFrame->FindToolBar(IDR_STM_PROCESSES)->IsWindowEnabled(); }, WAIT_BOUND_MS));
    // The same set again is refused unless forced.
    EXPECT_FALSE(pFrame->ChangeToolBars(IDR_STM, false, "Toolbar.ini", true));
    EXPECT_EQ(pFrame->GetToolBars().GetSize(), 2);

    pFrame->ShowControlBar(pFrame->FindToolBar(IDR_STM_FILTERS), FALSE, FALSE);
    pFrame->SetToolBarsForResource(IDR_CURVE, false);
    EXPECT_EQ(pFrame->GetShownSet(), static_cast<UINT>(IDR_CURVE));
    ASSERT_EQ(pFrame->GetToolBars().GetSize(), 1);
    // The image layout: its top dock bar and both bars, the hidden one marked so.
    ASSERT_TRUE(Settings().HasSection(CString(STM_PROFILE) + "-Summary"));
    EXPECT_EQ(Settings().GetNumber(CString(STM_PROFILE) + "-Summary", "Bars"), 3.0);
    const int nFilters = SectionOfBar(STM_PROFILE, IDR_STM_FILTERS);
    ASSERT_GE(nFilters, 0);
    EXPECT_EQ(Settings().GetString(Section(STM_PROFILE, nFilters), "Visible"), "0");
    EXPECT_GE(SectionOfBar(STM_PROFILE, AFX_IDW_DOCKBAR_TOP), 0);
    EXPECT_GE(SectionOfBar(STM_PROFILE, IDR_STM_PROCESSES), 0);
    EXPECT_FALSE(Settings().HasSection(CString(CURVE_PROFILE) + "-Summary"));

    pFrame->SetToolBarsForResource(IDR_STM, false);
    EXPECT_TRUE(Settings().HasSection(CString(CURVE_PROFILE) + "-Summary"));
    CZoltToolBar* pFilters = pFrame->FindToolBar(IDR_STM_FILTERS);
    CZoltToolBar* pProcesses = pFrame->FindToolBar(IDR_STM_PROCESSES);
    ASSERT_NE(pFilters, nullptr);
    ASSERT_NE(pProcesses, nullptr);
    EXPECT_FALSE(pFilters->IsWindowVisible());
    EXPECT_TRUE(pProcesses->IsWindowVisible());
    EXPECT_EQ(pFrame->FindToolBarWithButton(ID_FIRST_BUTTON + IDR_STM_FILTERS * 16 + 2), pFilters);
    EXPECT_EQ(pFrame->FindToolBarWithButton(ID_FIRST_BUTTON), nullptr);
}

TEST_F(ZoltMainFrameToolBarsTest, ChangesAreRefusedBeforeALoadAndWhileAnyFrameChanges)
{
    Start();
    CSetFrame* pFrame = NewFrame(1000);
    CSetFrame* pOther = NewFrame(1000);
    // Nothing loaded yet: only a forced change goes.
    EXPECT_FALSE(pFrame->ChangeToolBars(IDR_STM, false, "Toolbar.ini", true));
    EXPECT_TRUE(pFrame->ChangeToolBars(IDR_STM, true, "Toolbar.ini", true));
    EXPECT_FALSE(pFrame->ChangeToolBars(IDR_CURVE, false, "Toolbar.ini", true));

    bool bAnswer = true;
    auto* pBar = new CMeddlingToolBar(IDR_STM_PROCESSES, pOther, &bAnswer);
    pFrame->GetToolBars().Add(pBar);
    ASSERT_TRUE(pBar->CreateInFrame(IDR_STM_PROCESSES, CBRS_ALIGN_TOP, pFrame, nullptr, 0, 0, 16, TRUE));
    EXPECT_TRUE(pFrame->ChangeToolBars(IDR_CURVE, true, "Toolbar.ini", false));
    EXPECT_FALSE(bAnswer);
    EXPECT_EQ(pFrame->GetToolBars().GetSize(), 0);
    // Done, the other frame may change again.
    EXPECT_TRUE(pOther->ChangeToolBars(IDR_CURVE, true, "Toolbar.ini", false));
}

TEST_F(ZoltMainFrameToolBarsTest, StaleBarSectionsGoWhenALayoutIsSaved)
{
    // An earlier layout of the image set held more bars.
    CString strIni;
    for (int i = 0; i < 6; ++i)
        strIni.AppendFormat("[%s-Bar%d]\n\nBarID: %d\n\n", STM_PROFILE, i, 59419);
    strIni.AppendFormat("[%s-Summary]\n\nBars: 6\n\n", STM_PROFILE);
    Start(strIni);
    CSetFrame* pFrame = NewFrame(1000);
    pFrame->SetToolBarsForResource(IDR_STM, true);
    pFrame->SetToolBarsForResource(IDR_CURVE, false);
    EXPECT_EQ(Settings().GetNumber(CString(STM_PROFILE) + "-Summary", "Bars"), 3.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Settings().HasSection(Section(STM_PROFILE, i))) << i;
    for (int i = 3; i < 6; ++i)
        EXPECT_FALSE(Settings().HasSection(Section(STM_PROFILE, i))) << i;
}

TEST_F(ZoltMainFrameToolBarsTest, DamagedDockSectionsLeaveTheBarsWhereTheyAre)
{
    CString strIni;
    strIni.AppendFormat("[%s-Summary]\n\nBars: 1e12\nScreenCX: abc\n\n", STM_PROFILE);
    strIni.AppendFormat("[%s-Bar0]\n\nBarID: -5\nBars: -4\n\n", STM_PROFILE);
    strIni.AppendFormat("[%s-Bar1]\n\nBarID: %d\nFloating: 1\nXPos: 99999999999\nYPos: nan\nVisible: x\n\n",
                        STM_PROFILE, IDR_STM_FILTERS);
    strIni.AppendFormat(
        "[%s-Bar2]\n\nBarID: 59420\nBars: 4000000000\nBar#0: %d\nBar#1: %d\nBar#2: 4294967295\n"
        "Bar#3: 0\nBar#4: %d\n\n",
        STM_PROFILE, IDR_STM_PROCESSES, IDR_STM_PROCESSES, IDR_STM_PROCESSES + DOCK_STATE_PLACEHOLDER);
    strIni.AppendFormat("[%s-Bar3]\n\nBarID: 2147483647\nMRUDockID: 77\n\n", STM_PROFILE);
    Start(strIni);
    CSetFrame* pFrame = NewFrame(1000);
    pFrame->SetToolBarsForResource(IDR_STM, true);
    ASSERT_EQ(pFrame->GetToolBars().GetSize(), 2);
    CZoltToolBar* pProcesses = pFrame->FindToolBar(IDR_STM_PROCESSES);
    CZoltToolBar* pFilters = pFrame->FindToolBar(IDR_STM_FILTERS);
    // What the sections could say, they said: the filters bar floats; the processes bar may dock
    // only at the top and stays there.
    EXPECT_TRUE(pFilters->IsFloating());
    EXPECT_TRUE(pProcesses->GetBarStyle() & CBRS_ALIGN_TOP);
    EXPECT_FALSE(pProcesses->IsFloating());
    EXPECT_TRUE(pProcesses->IsWindowVisible());
    // And saved again, the layout is one the frame reads back.
    pFrame->SetToolBarsForResource(IDR_CURVE, false);
    pFrame->SetToolBarsForResource(IDR_STM, false);
    EXPECT_TRUE(pFrame->FindToolBar(IDR_STM_FILTERS)->IsFloating());
    EXPECT_FALSE(pFrame->FindToolBar(IDR_STM_PROCESSES)->IsFloating());
}

TEST_F(ZoltMainFrameToolBarsTest, CleaningKeepsEachPlaceOnceAndOneRowForTheControlBars)
{
    Start();
    CSetFrame* pFrame = NewFrame(1000);
    constexpr UINT A = 371;
    constexpr UINT B = 374;
    constexpr UINT P = DOCK_STATE_PLACEHOLDER;
    const struct
    {
        bool bOneRow;
        std::vector<UINT> arrTop;
        std::vector<UINT> arrLeft;
        std::vector<UINT> arrTopAfter;
        std::vector<UINT> arrLeftAfter;
    } arrCases[] = {
        // B last docked at the left: its place in the top dock bar goes.
        {false, {0, A, 0, B + P, 0}, {0, B + P, 0}, {0, A, 0}, {0, B + P, 0}},
        // Repeated bars go, leaving their rows; or the rows become one.
        {false, {0, A, A, 0, B, 0, 0}, {0}, {0, A, 0, 0, B, 0}, {}},
        {true, {0, A, A, 0, B, 0, 0}, {0}, {0, A, B, 0}, {}},
        {true, {0, B + P, 0, A, 0}, {}, {0, A, 0}, {}},
    };
    for (const auto& testCase : arrCases)
    {
        CDockState state;
        CControlBarInfo* pTop = state.AddBarInfo();
        pTop->m_nBarID = AFX_IDW_DOCKBAR_TOP;
        pTop->m_bDockBar = TRUE;
        for (const UINT nElement : testCase.arrTop)
            pTop->m_arrBarID.Add(nElement);
        CControlBarInfo* pLeft = state.AddBarInfo();
        pLeft->m_nBarID = AFX_IDW_DOCKBAR_LEFT;
        pLeft->m_bDockBar = TRUE;
        for (const UINT nElement : testCase.arrLeft)
            pLeft->m_arrBarID.Add(nElement);
        CControlBarInfo* pA = state.AddBarInfo();
        pA->m_nBarID = A;
        pA->m_uMRUDockID = AFX_IDW_DOCKBAR_TOP;
        CControlBarInfo* pB = state.AddBarInfo();
        pB->m_nBarID = B;
        pB->m_uMRUDockID = AFX_IDW_DOCKBAR_LEFT;
        pB->m_bVisible = FALSE;
        pFrame->CleanDockState(state, testCase.bOneRow);
        EXPECT_EQ(std::vector<UINT>(pTop->m_arrBarID.begin(), pTop->m_arrBarID.end()), testCase.arrTopAfter);
        EXPECT_EQ(std::vector<UINT>(pLeft->m_arrBarID.begin(), pLeft->m_arrBarID.end()),
                  testCase.arrLeftAfter);
        EXPECT_TRUE(pA->m_arrBarID.IsEmpty());
    }
}

TEST_F(ZoltMainFrameToolBarsTest, TheFrameRoutesGroupArrowsConditionsAndTips)
{
    const UINT nGroupButton = ID_FIRST_BUTTON + IDR_STM_DIMENSION * 16;
    CString strIni;
    strIni.Format(
        "[Image Dimension Toolbar]\n\nGroup0: Default visible button: B%u; Non visible buttons: ; B%u, B%u\n",
        nGroupButton, nGroupButton, nGroupButton + 1);
    Start(strIni);
    // The arrow of a group toolbar of the shown face's frame opens the group's menu; the
    // arrows of other bars do not.
    CZoltMainFrame* pShown = m_pApp->GetCurrentMainFrame();
    ASSERT_NE(pShown, nullptr);
    auto* pDimension = new CZoltToolBar(IDR_STM_DIMENSION);
    pShown->GetToolBars().Add(pDimension);
    ASSERT_TRUE(
        pDimension->CreateInFrame(IDR_STM_DIMENSION, CBRS_ALIGN_TOP, pShown, nullptr, 0, 0, 16, TRUE));
    ASSERT_EQ(pDimension->FindGroup(nGroupButton), 0);
    int nMenus = 0;
    SetTrackPopupMenuTestHook(
        [&nMenus](CMenu*)
        {
            ++nMenus;
            return 0u;
        });
    NMTOOLBAR notify{};
    notify.hdr = {pDimension->GetSafeHwnd(), IDR_STM_DIMENSION, TBN_DROPDOWN};
    notify.iItem = static_cast<int>(nGroupButton);
    pShown->SendMessage(WM_NOTIFY, IDR_STM_DIMENSION, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(nMenus, 1);
    notify.hdr.idFrom = IDR_CURVE_DISPLAY;
    pShown->SendMessage(WM_NOTIFY, IDR_CURVE_DISPLAY, reinterpret_cast<LPARAM>(&notify));
    EXPECT_EQ(nMenus, 1);

    // Conditions go to the bar with the button and to the frame.
    CSetFrame* pFrame = NewFrame(1000);
    pFrame->SetToolBarsForResource(IDR_STM, true);
    CZoltToolBar* pFilters = pFrame->FindToolBar(IDR_STM_FILTERS);
    const UINT nButton = ID_FIRST_BUTTON + IDR_STM_FILTERS * 16;
    pFrame->AddCommandEnableConditions(nButton, 3);
    EXPECT_TRUE(pFilters->HasConditions(nButton));
    EXPECT_FALSE(pFrame->FindToolBar(IDR_STM_PROCESSES)->HasConditions(nButton));
    EXPECT_TRUE(pFrame->HasConditions(nButton));
    pFrame->AddCommandCheckConditions(nButton + 1000, 3);
    EXPECT_TRUE(pFrame->HasConditions(nButton + 1000));

    // An item that one of the set's bars enables is enabled for the frame.
    pFilters->SendMessage(TB_ENABLEBUTTON, nButton, MAKELPARAM(TRUE, 0));
    EXPECT_TRUE(pFrame->IsItemEnabled(pFrame->GetSafeHwnd(), 0, nButton));
    pFilters->SendMessage(TB_ENABLEBUTTON, nButton, MAKELPARAM(FALSE, 0));
    EXPECT_FALSE(pFrame->IsItemEnabled(pFrame->GetSafeHwnd(), 0, nButton));
    EXPECT_FALSE(pFrame->IsItemEnabled(pFrame->GetSafeHwnd(), 0, nButton + 1000));

    CString strTip;
    CString strPrompt;
    pFrame->GetCommandStrings(nButton, &strTip, &strPrompt);
    EXPECT_EQ(strPrompt, "Button 0");
    CString strExpectedTip;
    strExpectedTip.Format("B%u", nButton);
    EXPECT_EQ(strTip, strExpectedTip);
}
