#include <gtest/gtest.h>

#include <QDockWidget>
#include <QWidget>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "platform/ui/DockState.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/ToolBar.h"
#include "platform/win/PrivateProfile.h"
#include "ui/FrameTest.h"

namespace
{
constexpr UINT ID_FIRST = 0x7E71;
constexpr UINT BAR_A = 0xE850;
constexpr UINT BAR_B = 0xE851;
constexpr UINT BAR_C = 0xE852;
constexpr const char* PROFILE = "Layout";

std::vector<UINT> Elements(const CControlBarInfo& info)
{
    return std::vector<UINT>(info.m_arrBarID.begin(), info.m_arrBarID.end());
}

const CControlBarInfo* Find(const CDockState& state, UINT nBarID)
{
    for (const CControlBarInfo* pInfo : state.m_arrBarInfo)
        if (pInfo->m_nBarID == nBarID)
            return pInfo;
    return nullptr;
}

CRect WindowRect(const CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect;
}

// A frame with three toolbars docked at its top, and a profile file for the application.
class DockStateTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_strProfile = (m_folder.Path() / "Layout.ini").string().c_str();
        m_pApp->m_pszProfileName = m_strProfile.GetString();
        m_pFrame = Keep(new CFrameWnd);
        ASSERT_TRUE(
            m_pFrame->Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 500)));
        m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        const UINT arrIDs[] = {ID_FIRST, ID_FIRST + 1, ID_FIRST + 2};
        for (CToolBar* pBar : {&m_a, &m_b, &m_c})
        {
            const UINT nID = pBar == &m_a ? BAR_A : pBar == &m_b ? BAR_B : BAR_C;
            ASSERT_TRUE(pBar->Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, nID));
            ASSERT_TRUE(pBar->SetButtons(arrIDs, 3));
            pBar->EnableDocking(CBRS_ALIGN_ANY);
            m_pFrame->DockControlBar(pBar);
        }
        PumpPendingMessages();
    }
    void TearDown() override
    {
        m_pApp->m_pszProfileName = nullptr;
        for (CToolBar* pBar : {&m_a, &m_b, &m_c})
            pBar->DestroyWindow();
        FrameTest::TearDown();
    }

    std::string ProfileText() const
    {
        std::ifstream file(m_strProfile.GetString());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    CTemporaryFolder m_folder;
    CString m_strProfile;
    CFrameWnd* m_pFrame = nullptr;
    CToolBar m_a;
    CToolBar m_b;
    CToolBar m_c;
};
} // namespace

TEST_F(DockStateTest, BarsDockInRowsOfTheirOwnOrBesideTheBarUnderTheRectangle)
{
    const CRect rcA = WindowRect(m_a);
    const CRect rcB = WindowRect(m_b);
    EXPECT_GT(rcB.top, rcA.top + rcA.Height() / 2);
    EXPECT_EQ(m_pFrame->GetControlBar(BAR_B), &m_b);
    EXPECT_EQ(m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP), nullptr);

    CRect rcBeside = rcA;
    rcBeside.OffsetRect(1, 0);
    m_pFrame->DockControlBar(&m_c, AFX_IDW_DOCKBAR_TOP, &rcBeside);
    PumpPendingMessages();
    const CRect rcC = WindowRect(m_c);
    EXPECT_EQ(rcC.top, WindowRect(m_a).top);
    EXPECT_GE(rcC.left, WindowRect(m_a).right);
    // Docked bars keep the length of their buttons.
    EXPECT_EQ(rcC.Width(), WindowRect(m_a).Width());

    // The bar's style follows it: the side, and floating.
    m_pFrame->DockControlBar(&m_b, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(m_b.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_RIGHT);
    EXPECT_EQ(m_b.m_nMRUDockID, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(m_b.GetDockedLayoutMode(), LM_VERTDOCK);
    m_pFrame->FloatControlBar(&m_b, CPoint(300, 300));
    EXPECT_TRUE(m_b.GetBarStyle() & CBRS_FLOATING);
    EXPECT_EQ(m_b.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_RIGHT);
    EXPECT_EQ(m_b.m_nMRUDockID, AFX_IDW_DOCKBAR_RIGHT);
}

TEST_F(DockStateTest, TheStateListsTheRowsAndGoesThroughTheProfileAndBack)
{
    CRect rcBeside = WindowRect(m_a);
    rcBeside.OffsetRect(1, 0);
    m_pFrame->DockControlBar(&m_c, AFX_IDW_DOCKBAR_TOP, &rcBeside);
    m_pFrame->ShowControlBar(&m_b, FALSE, FALSE);
    PumpPendingMessages();

    CDockState state;
    m_pFrame->GetDockState(state);
    ASSERT_EQ(state.m_arrBarInfo.GetSize(), 7);
    // Row 1 A and C; B hidden keeps its place as a mark.
    const CControlBarInfo* pTop = Find(state, AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(pTop, nullptr);
    EXPECT_TRUE(pTop->m_bDockBar);
    EXPECT_EQ(Elements(*pTop), (std::vector<UINT>{0, BAR_A, BAR_C, 0, BAR_B + DOCK_STATE_PLACEHOLDER, 0}));
    EXPECT_EQ(Elements(*Find(state, AFX_IDW_DOCKBAR_LEFT)), (std::vector<UINT>{0}));
    EXPECT_FALSE(Find(state, BAR_B)->m_bVisible);
    EXPECT_EQ(Find(state, BAR_C)->m_uMRUDockID, AFX_IDW_DOCKBAR_TOP);

    state.SaveState(PROFILE);
    // The empty dock bars are not saved.
    const std::string strText = ProfileText();
    EXPECT_NE(strText.find("[Layout-Summary]"), std::string::npos);
    EXPECT_NE(strText.find("Bars=4"), std::string::npos);
    EXPECT_NE(strText.find("[Layout-Bar3]"), std::string::npos);
    EXPECT_EQ(strText.find("[Layout-Bar4]"), std::string::npos);

    // Moved about, the bars come back to where the profile has them.
    m_pFrame->ShowControlBar(&m_b, TRUE, FALSE);
    m_pFrame->DockControlBar(&m_a, AFX_IDW_DOCKBAR_LEFT);
    m_pFrame->FloatControlBar(&m_c, CPoint(400, 300));
    CDockState loaded;
    loaded.LoadState(PROFILE);
    ASSERT_EQ(loaded.m_arrBarInfo.GetSize(), 4);
    EXPECT_EQ(Elements(*Find(loaded, AFX_IDW_DOCKBAR_TOP)), Elements(*pTop));
    m_pFrame->SetDockState(loaded);
    PumpPendingMessages();
    EXPECT_TRUE(m_a.GetBarStyle() & CBRS_ALIGN_TOP);
    EXPECT_FALSE(m_c.IsFloating());
    EXPECT_EQ(WindowRect(m_c).top, WindowRect(m_a).top);
    EXPECT_FALSE(m_b.IsWindowVisible());
}

TEST_F(DockStateTest, ABarThatGoesTakesItsDockBarAlong)
{
    const auto DockBars = [this] { return m_pFrame->GetWidget()->findChildren<QDockWidget*>().size(); };
    const auto BarCount = [this]
    {
        CDockState state;
        m_pFrame->GetDockState(state);
        return state.m_arrBarInfo.GetSize();
    };
    const qsizetype nDockBars = DockBars();
    const int nRecords = BarCount();
    const UINT arrIDs[] = {ID_FIRST};
    // Destroyed, and deleted with its window (which hears no WM_DESTROY then).
    for (const bool bDestroy : {true, false})
    {
        auto pBar = std::make_unique<CToolBar>();
        ASSERT_TRUE(pBar->Create(m_pFrame, WS_CHILD | WS_VISIBLE | CBRS_TOP, BAR_C + 1));
        ASSERT_TRUE(pBar->SetButtons(arrIDs, 1));
        pBar->EnableDocking(CBRS_ALIGN_ANY);
        m_pFrame->DockControlBar(pBar.get());
        PumpPendingMessages();
        EXPECT_EQ(DockBars(), nDockBars + 1);
        EXPECT_EQ(BarCount(), nRecords + 1);
        if (bDestroy)
            pBar->DestroyWindow();
        pBar.reset();
        PumpPendingMessages();
        EXPECT_EQ(DockBars(), nDockBars) << bDestroy;
        EXPECT_EQ(BarCount(), nRecords) << bDestroy;
        EXPECT_EQ(m_pFrame->GetControlBar(BAR_C + 1), nullptr) << bDestroy;
    }
}

TEST_F(DockStateTest, AProfileOfNonsenseGivesRecordsOfDefaultsOrNone)
{
    {
        std::ofstream file(m_strProfile.GetString());
        file << "[Layout-Summary]\nBars=99999999999\n[Layout-Bar0]\nBarID=59419\nBars=2000000\nBar#0="
             << BAR_A
             << "\nBar#1=-7\nXPos=123456789\n[Layout-Bar1]\nBarID=abc\n[Layout-Bar2]\nBarID=" << BAR_B
             << "\nVisible=0\nFloating=yes\nMRUDockID=12\n";
    }
    CDockState state;
    state.LoadState(PROFILE);
    ASSERT_EQ(state.m_arrBarInfo.GetSize(), 2);
    const CControlBarInfo* pTop = Find(state, AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(pTop, nullptr);
    ASSERT_EQ(pTop->m_arrBarID.GetSize(), CDockState::MAX_BAR_LIST);
    EXPECT_EQ(pTop->m_arrBarID[0], BAR_A);
    EXPECT_EQ(pTop->m_arrBarID[1], 0u);
    EXPECT_EQ(pTop->m_pointPos.x, -1);
    const CControlBarInfo* pB = Find(state, BAR_B);
    ASSERT_NE(pB, nullptr);
    EXPECT_FALSE(pB->m_bVisible);
    EXPECT_FALSE(pB->m_bFloating);
    EXPECT_EQ(pB->m_uMRUDockID, 0u);
    m_pFrame->SetDockState(state);
    EXPECT_FALSE(m_b.IsWindowVisible());
    EXPECT_TRUE(m_a.IsWindowVisible());

    // Without a profile file nothing is read or written.
    m_pApp->m_pszProfileName = nullptr;
    EXPECT_EQ(m_pApp->GetProfileInt("Layout-Summary", "Bars", 7), 7u);
    EXPECT_FALSE(m_pApp->WriteProfileInt("Layout-Summary", "Bars", 1));
    state.LoadState(PROFILE);
    EXPECT_EQ(state.m_arrBarInfo.GetSize(), 0);
}

TEST_F(DockStateTest, ALayoutWaitsForTheMeasureOfTheReportedButtons)
{
    // A bar measured upright stands, its buttons wrapped, only when the layout is committed.
    const CSize sizeLying = m_a.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
    const CSize sizeStanding = m_a.CalcDynamicLayout(-1, LM_VERTDOCK);
    EXPECT_GT(sizeLying.cx, sizeLying.cy);
    EXPECT_GT(sizeStanding.cy, sizeStanding.cx);
    EXPECT_FALSE(m_a.GetButtonStyle(0) & (static_cast<UINT>(TBSTATE_WRAP) << 16));
    EXPECT_GT(WindowRect(m_a).Width(), WindowRect(m_a).Height());

    // A separator is as wide as its image index says.
    const UINT arrIDs[] = {ID_FIRST, ID_TOOLBAR_SEPARATOR, ID_FIRST + 1};
    ASSERT_TRUE(m_a.SetButtons(arrIDs, 3));
    m_a.SetButtonInfo(1, 0, TBBS_SEPARATOR, 40);
    CRect rect;
    m_a.GetItemRect(1, &rect);
    EXPECT_EQ(rect.Width(), 40);

    // The hot item is the bar's to say; an index it lacks is none.
    m_a.SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(-1));
    EXPECT_EQ(m_a.SendMessage(TB_SETHOTITEM, 2), -1);
    EXPECT_EQ(m_a.SendMessage(TB_GETHOTITEM), 2);
    m_a.SendMessage(TB_SETHOTITEM, 9);
    EXPECT_EQ(m_a.SendMessage(TB_GETHOTITEM), -1);
    m_a.SendMessage(TB_SETHOTITEM, 2);
    m_a.SendMessage(TB_DELETEBUTTON, 0);
    EXPECT_EQ(m_a.SendMessage(TB_GETHOTITEM), 1);
    EXPECT_FALSE(m_a.LoadToolBar("Named"));
}
