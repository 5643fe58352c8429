#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "common/MessageBoxRecorder.h"
#include "data/ImageSTM.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/MessagePump.h"
#include "process/ButtonPWTDraw.h"
#include "process/FlattenPlusPage.h"
#include "process/FlattenPropertySheet.h"
#include "process/GraphProcessFlattenSimple.h"
#include "process/PathsFlattenPage.h"
#include "process/RegionsFlattenPage.h"
#include "process/SimpleFlattenPage.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

namespace
{
constexpr DWORD BOUND_MS = 20000;

std::unique_ptr<CImageSTM> MakeImage(int rows, int columns)
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            pImage->m_mxData[r][c] = 2.0 * c + r + ((r * 7 + c * 3) % 11 == 0 ? 6.0 : 0.0);
    pImage->UpdateLimits();
    pImage->SetTitle("Topo");
    return pImage;
}

void Click(CWnd* pPage, UINT nID)
{
    pPage->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0);
}

class FlattenSheetTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CCommonApp>();
        RecordMessageBoxes(&m_messages);
    }
    void TearDown() override
    {
        if (m_pSheet)
        {
            m_pSheet->StopProcess();
            m_pSheet->DestroyWindow();
            m_pSheet.reset();
        }
        m_pApp.reset();
        GuiTest::TearDown();
    }
    void Open(int rows, int columns, UINT iFirstPage)
    {
        m_pImage = MakeImage(rows, columns);
        m_pSheet = std::make_unique<CFlattenPropertySheet>("Flatten filter", m_pImage.get(), true, true, true,
                                                           true, true, nullptr, iFirstPage);
        ASSERT_TRUE(m_pSheet->Create());
        m_pSheet->ShowWindow(SW_SHOW);
        PumpPendingMessages();
    }
    // The paths page of a 20 x 20 image and its pane, with the pane's client rectangle.
    CButtonPWTDraw& OpenPathsPane(CRect* pClient)
    {
        Open(20, 20, 2);
        CButtonPWTDraw& pane = m_pSheet->GetPathsPage()->GetPathsPane();
        pane.GetClientRect(pClient);
        return pane;
    }
    bool Enabled(int nID) const
    {
        CWnd* pButton = m_pSheet->GetDlgItem(nID);
        return pButton && pButton->IsWindowEnabled();
    }

    std::unique_ptr<CCommonApp> m_pApp;
    std::unique_ptr<CImageSTM> m_pImage;
    std::unique_ptr<CFlattenPropertySheet> m_pSheet;
    std::vector<CString> m_messages;
};

TEST_F(FlattenSheetTest, TheSimplePagePreviewsEachChangeAndKeepsTheProcessForTheImages)
{
    Open(12, 16, 0);
    CSimpleFlattenPage* pPage = m_pSheet->GetSimplePage();
    ASSERT_NE(pPage, nullptr);
    ASSERT_NE(pPage->GetResult(), nullptr) << "the page's activation shows a preview";
    // Offset of rows: each row's mean is gone.
    double lfRowSum = 0.0;
    for (int c = 0; c < 16; ++c)
        lfRowSum += pPage->GetResult()->m_mxData[3][c];
    EXPECT_NEAR(lfRowSum, 0.0, 1e-9);
    EXPECT_EQ(pPage->GetLeftPane().GetGraph(), pPage->GetInput());
    EXPECT_EQ(pPage->GetRightPane().GetGraph(), pPage->GetResult());
    CWnd* pApply = pPage->GetDlgItem(IDC_BUTTON_APPLY_FLATTEN);
    ASSERT_NE(pApply, nullptr);
    EXPECT_FALSE(pApply->IsWindowVisible());

    Click(pPage, IDC_SUBTRACT_PARABOLA);
    EXPECT_EQ(pPage->GetSubtractType(), FLATTEN_SUBTRACT_PARABOLA);
    const auto* pKept = dynamic_cast<const CGraphProcessFlattenSimple*>(m_pSheet->GetProcess());
    ASSERT_NE(pKept, nullptr) << "the sheet keeps the last preview's process for the final application";
    EXPECT_EQ(pKept->GetSubtractType(), FLATTEN_SUBTRACT_PARABOLA);

    // OK of a page that is not the active one records nothing; the active one records its choice.
    m_pSheet->RecordChoice(m_pSheet->GetPlusPage());
    EXPECT_EQ(m_pSheet->GetFlattenKind(), CFlattenPage::KIND_SIMPLE);
    EXPECT_EQ(m_pSheet->GetSubtractType(), 0);
    m_pSheet->RecordChoice(pPage);
    EXPECT_EQ(m_pSheet->GetSubtractType(), FLATTEN_SUBTRACT_PARABOLA);
    EXPECT_EQ(m_pSheet->GetSubstrateFraction(), 0.0);
}

TEST_F(FlattenSheetTest, FlattenPlusRunsInTheBackgroundAndApplyStopsIt)
{
    Open(64, 64, 0);
    CFlattenPlusPage* pPlus = m_pSheet->GetPlusPage();
    ASSERT_NE(pPlus, nullptr);
    ASSERT_TRUE(m_pSheet->SetActivePage(3));
    // Activation starts a run; until its end is heard the sheet counts it as running.
    ASSERT_TRUE(m_pSheet->IsProcessing());
    CString text;
    pPlus->GetDlgItem(IDC_BUTTON_APPLY_FLATTEN)->GetWindowText(text);
    EXPECT_EQ(text, "Stop");
    EXPECT_FALSE(Enabled(IDOK));
    EXPECT_FALSE(Enabled(IDCANCEL));
    EXPECT_TRUE(m_pSheet->IsPageBlocked(0));
    EXPECT_FALSE(pPlus->GetDlgItem(IDC_SUBTRACT_LINE)->IsWindowEnabled());
    EXPECT_TRUE(pPlus->GetDlgItem(IDC_BUTTON_FLATTEN_PLUS_LOAD)->IsWindowEnabled());

    // Closing is refused while it runs.
    m_pSheet->SendMessage(WM_CLOSE);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], CFlattenPropertySheet::CANNOT_CLOSE);
    EXPECT_TRUE(m_pSheet->GetSafeHwnd() && m_pSheet->IsWindowVisible());

    // Apply again stops it: everything is enabled again and no result comes.
    CImageSTM* pResultBefore = pPlus->GetResult();
    Click(pPlus, IDC_BUTTON_APPLY_FLATTEN);
    EXPECT_FALSE(m_pSheet->IsProcessing());
    pPlus->GetDlgItem(IDC_BUTTON_APPLY_FLATTEN)->GetWindowText(text);
    EXPECT_EQ(text, "Apply");
    EXPECT_TRUE(Enabled(IDOK));
    EXPECT_FALSE(m_pSheet->IsPageBlocked(0));
    PumpPendingMessages();
    EXPECT_EQ(pPlus->GetResult(), pResultBefore) << "a stopped run's late notices are ignored";

    // A run left to its end shows both outputs: the flattened image and the 0/1 substrate.
    Click(pPlus, IDC_BUTTON_APPLY_FLATTEN);
    ASSERT_TRUE(m_pSheet->IsProcessing());
    ASSERT_TRUE(PumpMessagesUntil([this] { return !m_pSheet->IsProcessing(); }, BOUND_MS));
    ASSERT_NE(pPlus->GetResult(), nullptr);
    ASSERT_NE(pPlus->GetMask(), nullptr);
    EXPECT_EQ(pPlus->GetMask()->GetMaximum(), 1.0);
    EXPECT_EQ(pPlus->GetMask()->GetMinimum(), 0.0);
    EXPECT_EQ(pPlus->GetRightPane().GetGraph(), pPlus->GetResult());
    Click(pPlus, IDC_RADIO_IMAGE_SUBSTRATE);
    EXPECT_EQ(pPlus->GetLeftPane().GetGraph(), pPlus->GetMask());
    Click(pPlus, IDC_RADIO_IMAGE_UNFILTERED);
    EXPECT_EQ(pPlus->GetLeftPane().GetGraph(), pPlus->GetInput());

    m_pSheet->RecordChoice(pPlus);
    EXPECT_EQ(m_pSheet->GetFlattenKind(), CFlattenPage::KIND_PLUS);
    EXPECT_DOUBLE_EQ(m_pSheet->GetSubstrateFraction(), 0.6);
}

TEST_F(FlattenSheetTest, ThePlusPageGoesBackToThePercentageWhenTheTrackbarMoves)
{
    Open(16, 16, 0);
    ASSERT_TRUE(m_pSheet->SetActivePage(3));
    CFlattenPlusPage* pPlus = m_pSheet->GetPlusPage();
    Click(pPlus, IDC_BUTTON_APPLY_FLATTEN);
    ASSERT_FALSE(m_pSheet->IsProcessing());
    std::unique_ptr<CImageSTM> pReference = MakeImage(16, 16);
    pPlus->UseReference(pReference.get());
    ASSERT_NE(pPlus->GetReference(), nullptr);
    ASSERT_TRUE(PumpMessagesUntil([this] { return !m_pSheet->IsProcessing(); }, BOUND_MS));
    pPlus->SetSubstratePercent(30.0);
    EXPECT_EQ(pPlus->GetReference(), nullptr);
    EXPECT_EQ(pPlus->GetSubstratePercent(), 30.0);
    EXPECT_FALSE(m_pSheet->IsProcessing()) << "a trackbar move starts no run";
}

TEST_F(FlattenSheetTest, ThePathsPageDrawsPathsAndAChangeOfDirectionErasesThem)
{
    Open(20, 20, 2);
    CPathsFlattenPage* pPaths = m_pSheet->GetPathsPage();
    ASSERT_NE(pPaths, nullptr);
    CButtonPWTDraw& pane = pPaths->GetPathsPane();
    CRect client;
    pane.GetClientRect(&client);
    ASSERT_GT(client.Height(), 20);
    const int x = client.Width() / 2;
    pane.StartPath(x, 1, 3, 0);
    pane.AddPathVertex(x, client.Height() - 2, 0);
    pane.FinishPath();
    ASSERT_EQ(pane.GetCompletedPathCount(), 1);

    Click(pPaths, IDC_BUTTON_APPLY_FLATTEN);
    ASSERT_NE(pPaths->GetResult(), nullptr);
    EXPECT_EQ(m_messages.size(), 0u) << "one path is enough for an offset";
    Click(pPaths, IDC_SUBTRACT_LINE);
    EXPECT_EQ(pane.GetCompletedPathCount(), 0) << "a new subtract type removes the paths";

    pane.StartPath(x, 1, 1, 1);
    pane.AddPathVertex(x + 5, client.Height() - 2, 1);
    pane.FinishPath();
    Click(pPaths, IDC_BUTTON_APPLY_FLATTEN);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], CPathsFlattenPage::TOO_FEW_PATHS);
    Click(pPaths, IDC_RADIO_DIRECTION_COLUMNS);
    EXPECT_EQ(pPaths->GetDirection(), 1);
    EXPECT_EQ(pane.GetCompletedPathCount(), 0);
}

TEST_F(FlattenSheetTest, TheDrawingPaneKeepsItsPathsAndRegionsInOrder)
{
    Open(20, 20, 1);
    CButtonPWTDraw& pane = m_pSheet->GetRegionsPage()->GetRegionsPane();
    CRect client;
    pane.GetClientRect(&client);
    ASSERT_GT(client.Width(), 100);

    // A path of one vertex goes at its end.
    pane.StartPath(10, 10, 1, 0);
    pane.FinishPath();
    EXPECT_EQ(pane.GetPathCount(), 0);
    EXPECT_EQ(pane.GetCompletedPathCount(), 0);
    EXPECT_EQ(pane.GetSelectedPath(), -1);

    // Three paths: removing the last selects the first, removing the only one leaves none.
    for (int i = 0; i < 3; ++i)
    {
        pane.StartPath(20 + 30 * i, 5, 0, 0);
        pane.AddPathVertex(20 + 30 * i, 60, 0);
        pane.FinishPath();
    }
    EXPECT_EQ(pane.GetSelectedPath(), 2);
    pane.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(pane.GetSelectedPath(), 0) << "Page Down after the last selects the first";
    pane.SendMessage(WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(pane.GetSelectedPath(), 2) << "Page Up before the first selects the last";
    pane.ClampPathWidths(20);
    EXPECT_EQ(pane.GetSelectedPathWidth(), 1);
    ASSERT_EQ(m_messages.size(), 1u) << "one message for every width corrected";
    EXPECT_EQ(m_messages[0], CButtonPWTDraw::WIDTHS_CLAMPED);
    pane.RemoveSelectedPath();
    EXPECT_EQ(pane.GetSelectedPath(), 0);
    pane.RemoveSelectedPath();
    pane.RemoveSelectedPath();
    EXPECT_EQ(pane.GetSelectedPath(), -1);
    EXPECT_EQ(pane.GetCompletedPathCount(), 0);

    // Regions: dragged out in any direction, kept ordered; an edge hits, the middle does not.
    pane.BeginRegionDrag(80, 70);
    pane.AddRegionFromDrag(20, 10);
    EXPECT_EQ(pane.GetRegionRect(0), CRect(20, 10, 80, 70));
    EXPECT_EQ(pane.HitTestRegions(20, 40), 0);
    EXPECT_EQ(pane.HitTestRegions(50, 40), -1);
    pane.BeginRegionDrag(80, 10);
    pane.AddRegionFromDrag(120, 70);
    pane.SetSelectedRegion(0);
    EXPECT_EQ(pane.HitTestRegions(80, 40), 0) << "the selected region wins a shared edge";
    pane.HoverRegion(80, 70, 0);
    EXPECT_EQ(pane.GetHoverCorner(), CButtonPWTDraw::CORNER_BOTTOM_RIGHT);

    // The regions become pixel rectangles of the image for the process.
    CArray<CRect> regions;
    m_pSheet->GetRegionsPage()->GetRegions(pane, &regions);
    ASSERT_EQ(regions.GetSize(), 2);
    EXPECT_LE(regions[0].left, regions[0].right);
    EXPECT_LE(regions[0].top, regions[0].bottom);
    pane.RemoveSelectedRegion();
    EXPECT_EQ(pane.GetRegionCount(), 1);
    EXPECT_EQ(pane.GetSelectedRegion(), 0);
    pane.RemoveAllRegions();
    EXPECT_EQ(pane.GetSelectedRegion(), -1);
}
} // namespace

namespace
{
TEST_F(FlattenSheetTest, AMovedPathStaysWhereItWasMovedWhenThePaneIsResized)
{
    CRect client;
    CButtonPWTDraw& pane = OpenPathsPane(&client);
    CPathsFlattenPage* pPaths = m_pSheet->GetPathsPage();
    for (int i = 0; i < 2; ++i)
    {
        pane.StartPath(20 + 40 * i, 4, 2 + i, 0);
        pane.AddPathVertex(20 + 40 * i, 80, 0);
        pane.FinishPath();
    }
    pane.ReleaseCursorClip();
    // Page Down from the second path selects the first, whose width the field shows.
    pane.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(pane.GetSelectedPath(), 0);
    EXPECT_EQ(pPaths->GetPathWidth(), 2);

    pane.SetState(CButtonPWTDraw::STATE_MOVE_PATH);
    pane.SetLastMousePos(20, 40);
    pane.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(30, 44));
    pane.SetState(CButtonPWTDraw::STATE_IDLE);
    EXPECT_EQ(pane.GetPath(0)->GetPoint(0), CPoint(30, 8));
    EXPECT_EQ(pane.GetPath(1)->GetPoint(0), CPoint(60, 4)) << "only the selected path moves";

    pane.MoveWindow(0, 0, client.Width() * 2, client.Height() * 2, TRUE);
    PumpPendingMessages();
    CRect resized;
    pane.GetClientRect(&resized);
    ASSERT_EQ(resized.Width(), client.Width() * 2);
    EXPECT_NEAR(pane.GetPath(0)->GetPoint(0).x, 60, 1);
    EXPECT_NEAR(pane.GetPath(0)->GetPoint(1).y, 168, 1);
}
} // namespace

namespace
{
// The pane as it shows: its pixel at (x, y).
COLORREF PanePixel(CWnd& pane, int x, int y)
{
    PumpPendingMessages();
    const HDC hDC = GetWindowDC(pane.GetSafeHwnd());
    const COLORREF colour = hDC ? CDC::FromHandle(hDC)->GetPixel(x, y) : CLR_INVALID;
    ReleaseDC(pane.GetSafeHwnd(), hDC);
    return colour;
}

COLORREF Inverted(COLORREF colour)
{
    return RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
}

TEST_F(FlattenSheetTest, NewGeometryStartsAtThePanesCentreAndItsRubberMovesByInverting)
{
    Open(20, 20, 2);
    CPathsFlattenPage* pPaths = m_pSheet->GetPathsPage();
    CButtonPWTDraw& pane = pPaths->GetPathsPane();
    CRect client;
    pane.GetClientRect(&client);
    Click(pPaths, IDC_NEW_PATH);
    POINT cursor{};
    ASSERT_TRUE(GetCursorPos(&cursor));
    pane.ScreenToClient(&cursor);
    EXPECT_EQ(CPoint(cursor), CPoint(client.Width() / 2, client.Height() / 2));

    // The line from the first vertex follows the mouse, inverting what lies under it, and leaves
    // the picture as it was where it passed.
    PumpPendingMessages();
    pane.StartPath(10, 10, 1, 0);
    pane.SetMode(CButtonPWTDraw::MODE_PATHS_DRAWING);
    const COLORREF under = PanePixel(pane, 30, 30);
    const COLORREF elsewhere = PanePixel(pane, 10, 35);
    pane.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(50, 50));
    EXPECT_EQ(PanePixel(pane, 30, 30), Inverted(under));
    pane.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 60));
    EXPECT_EQ(PanePixel(pane, 30, 30), under);
    EXPECT_EQ(PanePixel(pane, 10, 35), Inverted(elsewhere));
    // A repaint shows the path alone; the rubber comes back with the next move.
    pane.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(PanePixel(pane, 10, 35), elsewhere);
    pane.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(10, 62));
    EXPECT_EQ(PanePixel(pane, 10, 35), Inverted(elsewhere));
    pane.FinishPath();

    // The rubber rectangle of a new region in the same way.
    CRegionsFlattenPage* pRegions = m_pSheet->GetRegionsPage();
    ASSERT_TRUE(m_pSheet->SetActivePage(1));
    PumpPendingMessages();
    CButtonPWTDraw& regions = pRegions->GetRegionsPane();
    Click(pRegions, IDC_BUTTON_NEW_REGION);
    ASSERT_TRUE(GetCursorPos(&cursor));
    regions.GetClientRect(&client);
    regions.ScreenToClient(&cursor);
    EXPECT_EQ(CPoint(cursor), CPoint(client.Width() / 2, client.Height() / 2));
    regions.BeginRegionDrag(10, 10);
    regions.SetMode(CButtonPWTDraw::MODE_REGIONS_DRAWING);
    const COLORREF edge = PanePixel(regions, 10, 30);
    regions.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(40, 50));
    EXPECT_EQ(PanePixel(regions, 10, 30), Inverted(edge));
    regions.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(40, 20));
    EXPECT_EQ(PanePixel(regions, 10, 30), edge);
}
} // namespace

namespace
{
void ClickPane(CWnd& pane, int x, int y)
{
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PumpPendingMessages();
    pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    PumpPendingMessages();
}

// A path drawn by clicks always advances in its direction: a click behind the last vertex lands
// one pixel past it, and a dragged inner vertex stays strictly between its neighbours.
TEST_F(FlattenSheetTest, ClickedAndDraggedVerticesKeepThePathAdvancingInItsDirection)
{
    CRect client;
    CButtonPWTDraw& pane = OpenPathsPane(&client);
    CPathsFlattenPage* pPaths = m_pSheet->GetPathsPage();
    ASSERT_GT(client.Height(), 120);
    ASSERT_EQ(pPaths->GetDirection(), 0) << "rows: a path runs downwards";

    Click(pPaths, IDC_NEW_PATH);
    PumpPendingMessages();
    ClickPane(pane, 40, 30);
    ClickPane(pane, 50, 10);
    ClickPane(pane, 60, 90);
    ASSERT_EQ(pane.GetPathCount(), 1);
    const CFlattenPath* pPath = pane.GetPath(0);
    ASSERT_EQ(pPath->GetSize(), 3);
    EXPECT_EQ(pPath->GetPoint(0), CPoint(40, 30));
    EXPECT_EQ(pPath->GetPoint(1), CPoint(50, 31)) << "a click above the last vertex lands just below it";
    EXPECT_EQ(pPath->GetPoint(2), CPoint(60, 90));
    pane.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(60, 90));
    PumpPendingMessages();
    ASSERT_EQ(pane.GetCompletedPathCount(), 1);

    // The inner vertex grabbed and dragged past each neighbour stops one pixel short of it.
    const CPoint inner = pPath->GetPoint(1);
    pane.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(inner.x, inner.y));
    pane.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inner.x, inner.y));
    PumpPendingMessages();
    ASSERT_EQ(pane.GetState(), CButtonPWTDraw::STATE_MOVE_VERTEX);
    pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inner.x, 120));
    EXPECT_EQ(pPath->GetPoint(1).y, 89);
    pane.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(inner.x + 3, 2));
    EXPECT_EQ(pPath->GetPoint(1), CPoint(inner.x + 3, 31));
    pane.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inner.x + 3, 31));
    PumpPendingMessages();
    EXPECT_EQ(pane.GetState(), CButtonPWTDraw::STATE_IDLE);
    EXPECT_EQ(pPath->GetPoint(0), CPoint(40, 30)) << "the neighbours stay";
    EXPECT_EQ(pPath->GetPoint(2), CPoint(60, 90));
}
} // namespace
