#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "app/GraphDocumentsTest.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/WindowMessages.h"
#include "process/DialogRotating.h"
#include "process/GraphProcessRotate.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "view/RotateAngleMeasurer.h"
#include "view/STMView.h"

namespace
{
// The mouse tools of the image window, driven by the messages the mouse sends.
class STMViewMouseToolsTest : public GraphDocumentsTest
{
protected:
    // An image of side x side pixels of 1 nm with the values of f (row, column), shown in its window.
    CSTMView* OpenImageOf(int side, const std::function<double(int, int)>& f)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(side, side);
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                pImage->m_mxData[r][c] = f(r, c);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(CMeasure(side, "nm"));
        pImage->SetYAmplitude(CMeasure(side, "nm"));
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->UpdateZAmplitude();
        pImage->SetTitle("tools");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        auto* pView = pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
        if (pView)
        {
            pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            PumpPendingMessages();
        }
        return pView;
    }
    static void Mouse(CSTMView* pView, UINT message, int x, int y, UINT flags = 0)
    {
        pView->SendMessage(message, flags, MAKELPARAM(x, y));
    }
    // A press at one point, a move and the release at another.
    static void Drag(CSTMView* pView, int x1, int y1, int x2, int y2)
    {
        Mouse(pView, WM_MOUSEMOVE, x1, y1);
        Mouse(pView, WM_LBUTTONDOWN, x1, y1, MK_LBUTTON);
        Mouse(pView, WM_MOUSEMOVE, x2, y2, MK_LBUTTON);
        Mouse(pView, WM_LBUTTONUP, x2, y2);
    }
    int ImageDocumentCount() const
    {
        return static_cast<int>(m_pApp->m_pDocTemplateSTM->GetDocuments().size());
    }
    CImageSTM* NewestImage() const
    {
        CDocument* pLast = m_pApp->m_pDocTemplateSTM->GetDocuments().back();
        auto* pView = pLast ? dynamic_cast<CSTMView*>(pLast->GetFirstView()) : nullptr;
        return pView ? pView->GetImage() : nullptr;
    }
    CString Pane(int nPane) const { return m_pApp->GetRepresentationFrame()->GetStatusText(nPane); }
    // The client point of a display column and a row, as the tools snap it.
    static CPoint PointOf(const CImageSTM* pImage, int column, int row)
    {
        int x = 0;
        int y = 0;
        pImage->MatrixToBitmap(column, row, &x, &y, true);
        return CPoint(x, y);
    }
};

// Separate bumps every 16 pixels on both axes, as a periodic surface shows.
double Bumps(int r, int c)
{
    const double dc = (c % 16) - 8.0;
    const double dr = (r % 16) - 8.0;
    return std::exp(-(dc * dc + dr * dr) / 8.0);
}
} // namespace

TEST(RotateAngleMeasurerTest, TwoDistinctPointsGiveTheLinesAngleLessAQuarterForAVerticalReference)
{
    CRotateAngleMeasurer measurer;
    EXPECT_FALSE(measurer.TakePoint(POINT{1, 1})) << "not armed";
    EXPECT_EQ(measurer.GetState(), CRotateAngleMeasurer::STATE_IDLE);
    const struct
    {
        int iMode;
        POINT end;
        double angle;
    } cases[] = {
        {CRotateAngleMeasurer::MODE_HORIZONTAL, {20, 10}, 0.0},
        {CRotateAngleMeasurer::MODE_HORIZONTAL, {20, 20}, std::numbers::pi / 4},
        {CRotateAngleMeasurer::MODE_VERTICAL, {10, 20}, 0.0},
        {CRotateAngleMeasurer::MODE_VERTICAL, {20, 10}, -std::numbers::pi / 2},
    };
    for (const auto& test : cases)
    {
        measurer.Arm(test.iMode);
        EXPECT_TRUE(measurer.IsWaiting());
        EXPECT_FALSE(measurer.TakePoint(POINT{10, 10}));
        EXPECT_FALSE(measurer.TakePoint(POINT{10, 10})) << "the first point again is no line";
        EXPECT_EQ(measurer.GetState(), CRotateAngleMeasurer::STATE_FIRST_POINT);
        EXPECT_TRUE(measurer.TakePoint(test.end));
        EXPECT_EQ(measurer.GetState(), CRotateAngleMeasurer::STATE_DONE);
        EXPECT_FALSE(measurer.IsWaiting());
        EXPECT_NEAR(measurer.GetAngle(), test.angle, 1e-12) << test.end.x << " " << test.end.y;
    }
}

TEST(RotateAngleMeasurerTest, TheReadoutCountsDegreesFromTheDownwardVertical)
{
    const struct
    {
        int dx, dy, iMode, degrees;
    } cases[] = {
        {0, 10, CRotateAngleMeasurer::MODE_HORIZONTAL, 0},
        {10, 0, CRotateAngleMeasurer::MODE_HORIZONTAL, 90},
        {-10, 0, CRotateAngleMeasurer::MODE_HORIZONTAL, -90},
        {10, 10, CRotateAngleMeasurer::MODE_HORIZONTAL, 45},
        {10, 0, CRotateAngleMeasurer::MODE_VERTICAL, 0},
        {-10, -10, CRotateAngleMeasurer::MODE_VERTICAL, 135},
        {0, 0, CRotateAngleMeasurer::MODE_HORIZONTAL, 0},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CRotateAngleMeasurer::GetReadoutDegrees(test.dx, test.dy, test.iMode), test.degrees)
            << test.dx << " " << test.dy << " " << test.iMode;
}

TEST_F(STMViewMouseToolsTest, TheToolCommandsStartInTopViewWithTheCursorKeptAtTheImagesCentre)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    const struct
    {
        UINT nID;
        int iState;
        const char* pszInstruction;
    } cases[] = {
        {ID_FILTER_FIT2ND, CSTMView::TOOL_STATE_RECTANGLE_WAIT, "Click mouse left button and drag line"},
        {ID_PROCESS_AUTO_MESH_AVG, CSTMView::TOOL_STATE_POINT_WAIT, "Click mouse left button to set origin"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.nID);
        pView->SetViewType(1, false);
        pView->SendMessage(WM_COMMAND, test.nID);
        EXPECT_EQ(pView->GetViewType(), 0) << "the tools work in the top view";
        EXPECT_EQ(pView->GetToolState(), test.iState);
        EXPECT_EQ(Pane(0), test.pszInstruction);
        EXPECT_EQ(Pane(1), "Matrix point:(32 , 32)");
        EXPECT_EQ(Pane(3), "Height: 63 nm") << "the data column under the display column 32 is 31";
        // The cursor went to the centre and stays in the drawn image.
        POINT cursor{};
        ASSERT_TRUE(GetCursorPos(&cursor));
        pView->ScreenToClient(&cursor);
        EXPECT_EQ(CPoint(cursor), PointOf(pImage, 32, 32));
        RECT clip{};
        ASSERT_TRUE(GetClipCursor(&clip));
        pView->ScreenToClient(&clip);
        EXPECT_EQ(CRect(clip), CRect(0, 0, pImage->m_sizeDrawn.cx, pImage->m_sizeDrawn.cy));
        // The right button ends either tool before anything was marked.
        Mouse(pView, WM_RBUTTONDOWN, 5, 5);
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
        EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_NONE);
        EXPECT_FALSE(GetClipCursor(&clip));
        EXPECT_EQ(Pane(0), "Ready");
    }
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(STMViewMouseToolsTest, Fit2ndOverMarkedRegionsLeavesWhatLiesOutsideThem)
{
    // A second-order surface with a tall block outside the rectangles the user marks.
    const auto surface = [](int r, int c) { return 0.01 * r * r - 0.02 * c * r + 0.3 * c + 2.0; };
    CSTMView* pView = OpenImageOf(
        64, [&](int r, int c) { return surface(r, c) + (r >= 24 && r < 40 && c >= 24 && c < 40 ? 50 : 0); });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    const int documents = ImageDocumentCount();
    pView->SendMessage(WM_COMMAND, ID_FILTER_FIT2ND);
    EXPECT_EQ(Pane(2), CSTMView::STATUS_RIGHT_BUTTON_TO_END);
    EXPECT_EQ(pView->GetRegionPurpose(), CSTMView::REGION_PURPOSE_FIT_2ND);
    // The bottom and top bands of the picture, and a click without a drag, which marks nothing.
    const CPoint a = PointOf(pImage, 0, 63);
    const CPoint b = PointOf(pImage, 63, 44);
    const CPoint c = PointOf(pImage, 0, 19);
    const CPoint d = PointOf(pImage, 63, 0);
    Drag(pView, a.x, a.y, b.x, b.y);
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_RECTANGLE_WAIT);
    Drag(pView, c.x, c.y, c.x, c.y);
    EXPECT_EQ(pView->GetMarkedRegionCount(), 1);
    Drag(pView, c.x, c.y, d.x, d.y);
    EXPECT_EQ(pView->GetMarkedRegionCount(), 2);
    EXPECT_EQ(ImageDocumentCount(), documents);
    Mouse(pView, WM_RBUTTONDOWN, d.x, d.y);
    PumpPendingMessages();
    ASSERT_EQ(ImageDocumentCount(), documents + 1);
    const CImageSTM* pResult = NewestImage();
    ASSERT_NE(pResult, nullptr);
    EXPECT_EQ(pResult->GetTitle(), "tools :fit 2nd");
    for (int r = 0; r < 64; r += 7)
        for (int col = 0; col < 64; col += 7)
        {
            const double block = pImage->m_mxData[r][col] - surface(r, col);
            EXPECT_NEAR(pResult->m_mxData[r][col], block, 1e-3) << r << " " << col;
        }
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    EXPECT_EQ(pView->GetMarkedRegionCount(), 0);
    EXPECT_EQ(pView->GetRegionPurpose(), CSTMView::REGION_PURPOSE_NONE);
    EXPECT_EQ(Pane(0), "Ready");
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(STMViewMouseToolsTest, TheTwentyFirstRectangleEndsFit2ndWithTwenty)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return 0.5 * r - 0.1 * c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    const int documents = ImageDocumentCount();
    pView->SendMessage(WM_COMMAND, ID_FILTER_FIT2ND);
    for (int i = 0; i < CSTMView::MAX_MARKED_REGIONS + 1; ++i)
    {
        const CPoint from = PointOf(pImage, 3 * i, 60);
        const CPoint to = PointOf(pImage, 3 * i + 2, 10);
        Drag(pView, from.x, from.y, to.x, to.y);
    }
    PumpPendingMessages();
    EXPECT_EQ(ImageDocumentCount(), documents + 1);
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(STMViewMouseToolsTest, RotateAngleTurnsTheImageByTheDrawnLine)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r * 64 + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    int iButton = ID_HORIZONTAL;
    SetDialogTestHook(
        [&iButton](CDialog* pDialog)
        {
            pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(iButton, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(pDialog->GetDlgItem(iButton)->m_hWnd));
        });
    const CPoint start = PointOf(pImage, 10, 40);
    const CPoint end = PointOf(pImage, 50, 30);
    const double lineAngle =
        std::atan2(static_cast<double>(end.y - start.y), static_cast<double>(end.x - start.x));
    for (const auto& [nButton, angle] :
         {std::pair{ID_HORIZONTAL, lineAngle}, std::pair{ID_VERTICAL, lineAngle - std::numbers::pi / 2}})
    {
        SCOPED_TRACE(nButton);
        iButton = nButton;
        const int documents = ImageDocumentCount();
        pView->SendMessage(WM_COMMAND, ID_FILTER_ROTATEANGLE);
        EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_ROTATION_ANGLE);
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_LINE_WAIT);
        Mouse(pView, WM_MOUSEMOVE, start.x, start.y);
        Mouse(pView, WM_LBUTTONDOWN, start.x, start.y, MK_LBUTTON);
        Mouse(pView, WM_MOUSEMOVE, end.x, end.y, MK_LBUTTON);
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_LINE_DRAWN);
        CString readout;
        readout.Format("Rotation angle: %i Degrees",
                       CRotateAngleMeasurer::GetReadoutDegrees(end.x - start.x, end.y - start.y,
                                                               nButton == ID_VERTICAL ? 1 : 0));
        EXPECT_EQ(Pane(3), readout);
        Mouse(pView, WM_LBUTTONUP, end.x, end.y);
        PumpPendingMessages();
        ASSERT_EQ(ImageDocumentCount(), documents + 1);
        const CImageSTM* pTurned = NewestImage();
        EXPECT_EQ(pTurned->GetTitle(), "tools :rotate");
        int rows = 0;
        int columns = 0;
        CGraphProcessRotate::GetTurnedSize(64, 64, angle, &rows, &columns);
        EXPECT_EQ(pTurned->GetRows(), rows);
        EXPECT_EQ(pTurned->GetColumns(), columns);
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
        EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_NONE);
    }

    // A press and release on one point draws no line: the next click gives the second end.
    iButton = ID_HORIZONTAL;
    const int documents = ImageDocumentCount();
    pView->SendMessage(WM_COMMAND, ID_FILTER_ROTATEANGLE);
    Drag(pView, start.x, start.y, start.x, start.y);
    EXPECT_EQ(ImageDocumentCount(), documents);
    EXPECT_EQ(pView->GetRotateAngleMeasurer().GetState(), CRotateAngleMeasurer::STATE_FIRST_POINT);
    Mouse(pView, WM_LBUTTONDOWN, end.x, end.y, MK_LBUTTON);
    PumpPendingMessages();
    EXPECT_EQ(ImageDocumentCount(), documents + 1);

    // Cancelled, the dialog arms nothing and a click turns nothing.
    SetDialogTestHook([](CDialog* pDialog) { pDialog->EndDialog(IDCANCEL); });
    pView->SendMessage(WM_COMMAND, ID_FILTER_ROTATEANGLE);
    Drag(pView, start.x, start.y, end.x, end.y);
    PumpPendingMessages();
    EXPECT_EQ(ImageDocumentCount(), documents + 1);
    EXPECT_FALSE(pView->GetRotateAngleMeasurer().IsWaiting());
    SetDialogTestHook({});
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(STMViewMouseToolsTest, AutoMeshAverageAveragesTheLatticeFoundAroundTheClick)
{
    CSTMView* pView = OpenImageOf(64, Bumps);
    ASSERT_NE(pView, nullptr);
    const int documents = ImageDocumentCount();
    pView->SendMessage(WM_COMMAND, ID_PROCESS_AUTO_MESH_AVG);
    EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_MESH_ORIGIN);
    const CPoint click = PointOf(pView->GetImage(), 32, 32);
    Mouse(pView, WM_MOUSEMOVE, click.x, click.y);
    Mouse(pView, WM_LBUTTONDOWN, click.x, click.y, MK_LBUTTON);
    PumpPendingMessages();
    ASSERT_EQ(ImageDocumentCount(), documents + 1);
    const CImageSTM* pCell = NewestImage();
    EXPECT_EQ(pCell->GetTitle(), "tools :Mesh Average");
    EXPECT_NEAR(pCell->GetColumns(), 16, 1);
    EXPECT_NEAR(pCell->GetRows(), 16, 1);
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_NONE);
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(STMViewMouseToolsTest, AMeshAverageWithoutALatticeSuggestsAPlaneUnlessOneWasApplied)
{
    for (const bool bPlaned : {false, true})
    {
        SCOPED_TRACE(bPlaned);
        m_arrBoxes.clear();
        CSTMView* pView = OpenImageOf(32, [](int, int c) { return c; });
        ASSERT_NE(pView, nullptr);
        if (bPlaned)
            pView->GetImage()->AddProcess("plane");
        const int documents = ImageDocumentCount();
        pView->SendMessage(WM_COMMAND, ID_PROCESS_AUTO_MESH_AVG);
        Mouse(pView, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
        PumpPendingMessages();
        EXPECT_EQ(ImageDocumentCount(), documents);
        ASSERT_EQ(m_arrBoxes.size(), 1u);
        EXPECT_EQ(m_arrBoxes[0],
                  bPlaned ? CString("Cannot process the image. ")
                          : CString("Cannot process the image. ") + CSTMView::MESSAGE_TRY_PLANE_FIRST);
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    }
}
