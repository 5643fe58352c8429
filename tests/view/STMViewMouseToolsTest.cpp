#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "data/CurveProfile.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MouseCapture.h"
#include "platform/ui/WindowMessages.h"
#include "process/DialogRotating.h"
#include "process/DialogWaveletAnalysis.h"
#include "process/GraphProcessRotate.h"
#include "resources/Resource.h"
#include "shell/ZoltMainFrame.h"
#include "view/CurveAnalysisHooks.h"
#include "view/CurveView.h"
#include "view/RotateAngleMeasurer.h"
#include "view/STMView.h"

namespace
{
// The mouse tools of the image window, driven by the messages the mouse sends.
class STMViewMouseToolsTest : public GraphDocumentsTest
{
protected:
    // An image of side x side pixels with the values of f (row, column), side nm wide unless a
    // width is given, shown in its window.
    CSTMView* OpenImageOf(int side, const std::function<double(int, int)>& f, const CMeasure& width = {})
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(side, side);
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                pImage->m_mxData[r][c] = f(r, c);
        pImage->UpdateLimits();
        const CMeasure size = width.GetUnit().IsEmpty() ? CMeasure(side, "nm") : width;
        pImage->SetXAmplitude(size);
        pImage->SetYAmplitude(size);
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
    constexpr const char* DRAG = "Click mouse left button and drag line";
    const struct
    {
        UINT nID;
        int iState;
        int iKind;
        int iPurpose;
        const char* pszInstruction;
    } cases[] = {
        {ID_FILTER_FIT2ND, CSTMView::TOOL_STATE_RECTANGLE_WAIT, CSTMView::TOOL_NONE,
         CSTMView::REGION_PURPOSE_FIT_2ND, DRAG},
        {ID_PROCESS_PLANE_LOCAL, CSTMView::TOOL_STATE_RECTANGLE_WAIT, CSTMView::TOOL_NONE,
         CSTMView::REGION_PURPOSE_LOCAL_PLANE, DRAG},
        {ID_PROCESS_ZOOM, CSTMView::TOOL_STATE_RECTANGLE_WAIT, CSTMView::TOOL_NONE,
         CSTMView::REGION_PURPOSE_NONE, DRAG},
        {ID_PROCESS_POLYGONREGION, CSTMView::TOOL_STATE_LINE_WAIT, CSTMView::TOOL_POLYGON,
         CSTMView::REGION_PURPOSE_NONE, DRAG},
        {ID_PROCESS_PROFILE, CSTMView::TOOL_STATE_LINE_WAIT, CSTMView::TOOL_PROFILE,
         CSTMView::REGION_PURPOSE_NONE, DRAG},
        {ID_PROCESS_AUTO_MESH_AVG, CSTMView::TOOL_STATE_POINT_WAIT, CSTMView::TOOL_MESH_ORIGIN,
         CSTMView::REGION_PURPOSE_NONE, "Click mouse left button to set origin"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.nID);
        pView->SetViewType(1, false);
        pView->SendMessage(WM_COMMAND, test.nID);
        EXPECT_EQ(pView->GetViewType(), 0) << "the tools work in the top view";
        EXPECT_EQ(pView->GetToolState(), test.iState);
        EXPECT_EQ(pView->GetToolKind(), test.iKind);
        EXPECT_EQ(pView->GetRegionPurpose(), test.iPurpose);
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
        // Another window with the focus has the cursor free; back here the tool confines it again.
        pView->SendMessage(WM_KILLFOCUS, 0, 0);
        EXPECT_FALSE(GetClipCursor(&clip));
        pView->SendMessage(WM_SETFOCUS, 0, 0);
        ASSERT_TRUE(GetClipCursor(&clip));
        pView->ScreenToClient(&clip);
        EXPECT_EQ(CRect(clip), CRect(0, 0, pImage->m_sizeDrawn.cx, pImage->m_sizeDrawn.cy));
        EXPECT_EQ(pView->GetToolState(), test.iState);
        // A tool that ends while the focus is elsewhere leaves the cursor free when it comes back.
        pView->SendMessage(WM_KILLFOCUS, 0, 0);
        Mouse(pView, WM_RBUTTONDOWN, 5, 5);
        pView->SendMessage(WM_SETFOCUS, 0, 0);
        EXPECT_FALSE(GetClipCursor(&clip));
        pView->SendMessage(WM_COMMAND, test.nID);
        // The right button ends either tool before anything was marked.
        Mouse(pView, WM_RBUTTONDOWN, 5, 5);
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
        EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_NONE);
        EXPECT_FALSE(GetClipCursor(&clip));
        EXPECT_EQ(Pane(0), "Ready");
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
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
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewMouseToolsTest, TheTwentyFirstRectangleEndsTheRegionToolsWithTwenty)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return 0.5 * r - 0.1 * c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    for (const UINT nID : {ID_FILTER_FIT2ND, ID_PROCESS_PLANE_LOCAL})
    {
        SCOPED_TRACE(nID);
        const int documents = ImageDocumentCount();
        pView->SendMessage(WM_COMMAND, nID);
        for (int i = 0; i < CSTMView::MAX_MARKED_REGIONS + 1; ++i)
        {
            EXPECT_EQ(pView->GetMarkedRegionCount(), i);
            const CPoint from = PointOf(pImage, 3 * i, 60);
            const CPoint to = PointOf(pImage, 3 * i + 2, 10);
            Drag(pView, from.x, from.y, to.x, to.y);
        }
        PumpPendingMessages();
        EXPECT_EQ(ImageDocumentCount(), documents + 1);
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
        // A right click without a rectangle only ends the tool.
        pView->SendMessage(WM_COMMAND, nID);
        Mouse(pView, WM_RBUTTONDOWN, 5, 5);
        PumpPendingMessages();
        EXPECT_EQ(ImageDocumentCount(), documents + 1);
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
        EXPECT_EQ(pView->GetRegionPurpose(), CSTMView::REGION_PURPOSE_NONE);
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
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
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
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
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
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

TEST_F(STMViewMouseToolsTest, TheReadoutsGiveThePointItsHeightAndItsPositionInOneUnit)
{
    // 128 x 128 pixels over 100 nm; the value grows by a row per nm and by a column per pm.
    CSTMView* pView = OpenImageOf(
        128, [](int r, int c) { return 1.0 + r + c / 1000.0; }, CMeasure(100, "nm"));
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    pView->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM);
    EXPECT_EQ(Pane(1), "Matrix point:(64 , 64)");
    // Relative heights: the minimum, 1, is taken away.
    EXPECT_EQ(Pane(3), "Height: 64.1 nm") << "the data column under the display column 64 is 63";
    EXPECT_EQ(Pane(2), "Real point (50.4 nm, 50.4 nm)");
    // The first display column lies at 0, which takes the Y unit.
    CPoint point = PointOf(pImage, 0, 127);
    Mouse(pView, WM_MOUSEMOVE, point.x, point.y);
    EXPECT_EQ(Pane(1), "Matrix point (0 , 127)");
    EXPECT_EQ(Pane(2), "Real point (0 nm, 100 nm)");
    EXPECT_EQ(Pane(3), "Height: 127 nm");
    point = PointOf(pImage, 0, 0);
    Mouse(pView, WM_MOUSEMOVE, point.x, point.y);
    EXPECT_EQ(Pane(2), "Real point (0 nm, 0 nm)");
    // A rectangle being drawn gives its size too.
    const CPoint from = PointOf(pImage, 10, 20);
    const CPoint to = PointOf(pImage, 30, 60);
    Mouse(pView, WM_MOUSEMOVE, from.x, from.y);
    Mouse(pView, WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
    Mouse(pView, WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
    EXPECT_EQ(Pane(0), "Release mouse left button to fix line");
    EXPECT_EQ(Pane(1), "Matrix point (30 , 60) size(21 , 41)");
    Mouse(pView, WM_RBUTTONDOWN, to.x, to.y);
    EXPECT_EQ(Pane(0), "Ready");
    EXPECT_EQ(Pane(1), "");

    // Ten micrometres across, a hundred nanometres high: X takes the smaller unit of Y.
    CSTMView* pWide = OpenImageOf(
        128, [](int r, int c) { return r + c; }, CMeasure(10, "\xB5m"));
    ASSERT_NE(pWide, nullptr);
    pWide->GetImage()->SetYAmplitude(CMeasure(100, "nm"));
    pWide->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM);
    EXPECT_EQ(Pane(2), "Real point (5040 nm, 50.4 nm)");
    Mouse(pWide, WM_RBUTTONDOWN, 5, 5);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewMouseToolsTest, ZoomCopiesTheDraggedBlockWithItsAmplitudesAndFrequency)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r * 100.0 + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    pImage->SetXFrequency(CMeasure(10, "Hz"));
    const int documents = ImageDocumentCount();

    // A click without a drag and a right click make nothing.
    pView->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM);
    const CPoint from = PointOf(pImage, 10, 50);
    Drag(pView, from.x, from.y, from.x, from.y);
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    pView->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM);
    Mouse(pView, WM_RBUTTONDOWN, from.x, from.y);
    PumpPendingMessages();
    EXPECT_EQ(ImageDocumentCount(), documents);

    // Display columns 10 to 29 are the data columns 34 to 53; rows 20 to 50, both ends kept.
    pView->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM);
    const CPoint to = PointOf(pImage, 29, 20);
    Drag(pView, from.x, from.y, to.x, to.y);
    PumpPendingMessages();
    ASSERT_EQ(ImageDocumentCount(), documents + 1);
    const CImageSTM* pZoom = NewestImage();
    ASSERT_NE(pZoom, nullptr);
    EXPECT_EQ(pZoom->GetTitle(), "tools :zoom");
    ASSERT_EQ(pZoom->GetColumns(), 20);
    ASSERT_EQ(pZoom->GetRows(), 31);
    EXPECT_DOUBLE_EQ(pZoom->m_mxData[0][0], 20 * 100.0 + 34);
    EXPECT_DOUBLE_EQ(pZoom->m_mxData[30][19], 50 * 100.0 + 53);
    EXPECT_DOUBLE_EQ(pZoom->GetXAmplitude().GetValue("nm"), 20.0);
    EXPECT_DOUBLE_EQ(pZoom->GetYAmplitude().GetValue("nm"), 31.0);
    EXPECT_DOUBLE_EQ(pZoom->GetZAmplitude().GetValue("nm"), 30 * 100.0 + 19);
    EXPECT_DOUBLE_EQ(pZoom->GetXFrequency().GetValue("Hz"), 10.0 * 64 / 20);
    EXPECT_EQ(pImage->GetColumns(), 64) << "the shown image stays";

    // With Shift the rectangle is square on the screen and in the matrix.
    pView->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM);
    const CPoint far = PointOf(pImage, 40, 30);
    Mouse(pView, WM_MOUSEMOVE, from.x, from.y);
    Mouse(pView, WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
    Mouse(pView, WM_MOUSEMOVE, far.x, far.y, MK_LBUTTON | MK_SHIFT);
    Mouse(pView, WM_LBUTTONUP, far.x, far.y, MK_SHIFT);
    PumpPendingMessages();
    ASSERT_EQ(ImageDocumentCount(), documents + 2);
    const CImageSTM* pSquare = NewestImage();
    EXPECT_EQ(pSquare->GetRows(), pSquare->GetColumns());
    EXPECT_EQ(pSquare->GetRows(), 21);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());

    // An image scanned at no recorded line rate gives a zoom without one, not a rate of 0.
    CSTMView* pUntimed = OpenImageOf(64, [](int r, int c) { return r * 100.0 + c; });
    ASSERT_NE(pUntimed, nullptr);
    ASSERT_FALSE(
        pUntimed->GetImage()->GetHeader()->HasKey(CImageSTM::SECTION_CONTROL, CImageSTM::KEY_X_FREQUENCY));
    pUntimed->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM);
    Drag(pUntimed, from.x, from.y, to.x, to.y);
    PumpPendingMessages();
    ASSERT_EQ(ImageDocumentCount(), documents + 4);
    const CImageSTM* pUntimedZoom = NewestImage();
    EXPECT_EQ(pUntimedZoom->GetColumns(), 20);
    EXPECT_FALSE(pUntimedZoom->GetHeader()->HasKey(CImageSTM::SECTION_CONTROL, CImageSTM::KEY_X_FREQUENCY));
}

TEST_F(STMViewMouseToolsTest, PlaneLocalTakesThePlaneOfTheMarkedRectanglesAway)
{
    const auto plane = [](int r, int c) { return 0.25 * r - 0.5 * c + 3.0; };
    CSTMView* pView = OpenImageOf(
        64, [&](int r, int c) { return plane(r, c) + (r >= 24 && r < 40 && c >= 24 && c < 40 ? 50 : 0); });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    const int documents = ImageDocumentCount();
    pView->SendMessage(WM_COMMAND, ID_PROCESS_PLANE_LOCAL);
    EXPECT_EQ(Pane(2), CSTMView::STATUS_RIGHT_BUTTON_TO_END);
    const CPoint a = PointOf(pImage, 0, 63);
    const CPoint b = PointOf(pImage, 63, 44);
    const CPoint c = PointOf(pImage, 0, 19);
    const CPoint d = PointOf(pImage, 63, 0);
    Drag(pView, a.x, a.y, b.x, b.y);
    Drag(pView, c.x, c.y, d.x, d.y);
    EXPECT_EQ(pView->GetMarkedRegionCount(), 2);
    Mouse(pView, WM_RBUTTONDOWN, d.x, d.y);
    PumpPendingMessages();
    ASSERT_EQ(ImageDocumentCount(), documents + 1);
    const CImageSTM* pResult = NewestImage();
    EXPECT_EQ(pResult->GetTitle(), "tools :local plane");
    // The plane is gone, up to the constant the fit leaves; the block stands 50 above it.
    const double base = pResult->m_mxData[0][0];
    for (int r = 0; r < 64; r += 7)
        for (int col = 0; col < 64; col += 7)
            EXPECT_NEAR(pResult->m_mxData[r][col] - base, pImage->m_mxData[r][col] - plane(r, col), 1e-3)
                << r << " " << col;
    EXPECT_EQ(pView->GetMarkedRegionCount(), 0);
    EXPECT_EQ(Pane(0), "Ready");
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewMouseToolsTest, APolygonNeedsThreeClicksAndKeepsWhatLiesInside)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return 10.0 + r + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    const int documents = ImageDocumentCount();
    const CPoint p0 = PointOf(pImage, 10, 10);
    const CPoint p1 = PointOf(pImage, 50, 10);
    const CPoint p2 = PointOf(pImage, 50, 50);
    const auto click = [pView](const CPoint& point)
    {
        Mouse(pView, WM_MOUSEMOVE, point.x, point.y);
        Mouse(pView, WM_LBUTTONDOWN, point.x, point.y, MK_LBUTTON);
        Mouse(pView, WM_LBUTTONUP, point.x, point.y);
    };
    // Two clicks hold three points, a line: nothing.
    pView->SendMessage(WM_COMMAND, ID_PROCESS_POLYGONREGION);
    click(p0);
    EXPECT_EQ(pView->GetLinePoints().GetSize(), 2);
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_LINE_DRAWN);
    click(p1);
    EXPECT_EQ(pView->GetLinePoints().GetSize(), 3);
    Mouse(pView, WM_RBUTTONDOWN, p1.x, p1.y);
    PumpPendingMessages();
    EXPECT_EQ(ImageDocumentCount(), documents);
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_NONE);
    EXPECT_TRUE(pView->GetLinePoints().IsEmpty());

    // Three clicks: the triangle's pixels stay, the others fall below them.
    pView->SendMessage(WM_COMMAND, ID_PROCESS_POLYGONREGION);
    click(p0);
    click(p1);
    click(p2);
    EXPECT_EQ(pView->GetLinePoints().GetSize(), 4);
    Mouse(pView, WM_RBUTTONDOWN, p2.x, p2.y);
    PumpPendingMessages();
    ASSERT_EQ(ImageDocumentCount(), documents + 1);
    const CImageSTM* pRegion = NewestImage();
    ASSERT_NE(pRegion, nullptr);
    EXPECT_NE(pRegion->GetTitle().Find("polygon region"), -1) << pRegion->GetTitle().GetString();
    // Display column 45 at row 20 is inside (data column 18); display column 15 at row 45 outside.
    EXPECT_DOUBLE_EQ(pRegion->m_mxData[20][63 - 45], pImage->m_mxData[20][63 - 45]);
    EXPECT_LT(pRegion->m_mxData[45][63 - 15], pRegion->m_mxData[20][63 - 45]);
    // Below the inside's smallest value, at display column 50 of row 10.
    EXPECT_LT(pRegion->m_mxData[45][63 - 15], 10.0 + 10 + (63 - 50));
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewMouseToolsTest, MultipleZoomZoomsEveryChosenImageIntoTheSameRectangle)
{
    CSTMView* pFirst = OpenImageOf(32, [](int r, int c) { return r * 100.0 + c; });
    CSTMView* pSecond = OpenImageOf(32, [](int r, int c) { return -(r * 100.0 + c); });
    CSTMView* pOtherSize = OpenImageOf(16, [](int r, int c) { return r + c; });
    ASSERT_TRUE(pFirst && pSecond && pOtherSize);
    int offered = -1;
    SetDialogTestHook(
        [&offered](CDialog* pDialog)
        {
            auto* pSelect = dynamic_cast<CImageSTMSelectDialog*>(pDialog);
            if (!pSelect)
                return;
            offered = pSelect->CheckEnoughImages("");
            for (const int nID : {IDC_BUTTON_STM_SELECT_ALL, IDOK})
                pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                                     reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nID)->m_hWnd));
        });
    pFirst->SendMessage(WM_COMMAND, ID_PROCESS_MULTIPLE_ZOOM);
    SetDialogTestHook({});
    EXPECT_EQ(offered, 2) << "only the images of the same size";
    ASSERT_TRUE(pFirst->IsMultipleZoom());
    EXPECT_EQ(pFirst->GetZoomViews().size(), 2u);
    EXPECT_EQ(pFirst->GetToolState(), CSTMView::TOOL_STATE_RECTANGLE_WAIT);

    const int documents = ImageDocumentCount();
    const CPoint from = PointOf(pFirst->GetImage(), 4, 20);
    const CPoint to = PointOf(pFirst->GetImage(), 11, 5);
    Mouse(pFirst, WM_MOUSEMOVE, from.x, from.y);
    Mouse(pFirst, WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
    Mouse(pFirst, WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
    EXPECT_EQ(pSecond->GetToolState(), CSTMView::TOOL_STATE_RECTANGLE_DRAWN) << "the follower draws along";
    Mouse(pFirst, WM_LBUTTONUP, to.x, to.y);
    PumpPendingMessages();
    ASSERT_EQ(ImageDocumentCount(), documents + 2);
    EXPECT_EQ(pSecond->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    EXPECT_FALSE(pFirst->IsMultipleZoom());
    EXPECT_TRUE(pFirst->GetZoomViews().empty());
    // The follower's zoom opens first, the leader's last; both of the same block (data columns
    // 20 to 27, rows 5 to 20).
    const auto& documentsNow = m_pApp->m_pDocTemplateSTM->GetDocuments();
    const auto* pFollowerZoom =
        dynamic_cast<CSTMView*>(documentsNow[documentsNow.size() - 2]->GetFirstView())->GetImage();
    const CImageSTM* pLeaderZoom = NewestImage();
    ASSERT_TRUE(pFollowerZoom && pLeaderZoom);
    for (const CImageSTM* pZoom : {pFollowerZoom, pLeaderZoom})
    {
        EXPECT_EQ(pZoom->GetColumns(), 8);
        EXPECT_EQ(pZoom->GetRows(), 16);
    }
    EXPECT_DOUBLE_EQ(pLeaderZoom->m_mxData[0][0], 5 * 100.0 + 20);
    EXPECT_DOUBLE_EQ(pFollowerZoom->m_mxData[0][0], -(5 * 100.0 + 20));
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

namespace
{
// The state of an item of a popup and its nested popups; MENU_ITEM_NOT_FOUND when none has it.
UINT StateIn(CMenu* pMenu, UINT nID)
{
    const UINT state = pMenu->GetMenuState(nID, MF_BYCOMMAND);
    if (state != MENU_ITEM_NOT_FOUND)
        return state;
    for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
        if (CMenu* pSub = pMenu->GetSubMenu(i))
            if (const UINT inner = StateIn(pSub, nID); inner != MENU_ITEM_NOT_FOUND)
                return inner;
    return MENU_ITEM_NOT_FOUND;
}

// The image views' profiles, drawn and edited with the mouse and the keys.
class STMViewProfilesTest : public STMViewMouseToolsTest
{
protected:
    void SetUp() override
    {
        STMViewMouseToolsTest::SetUp();
        SetLastPointWithRightButton(false);
    }
    static void SetLastPointWithRightButton(bool bOn)
    {
        GetIniFile()->SetBool("Representation Settings", "Last point with right button", bOn);
    }
    int CurveWindowCount() const
    {
        CZoltMultiDocTemplate* pTemplate = m_pApp->m_pDocTemplateCurveProfile;
        return pTemplate ? static_cast<int>(pTemplate->GetDocuments().size()) : 0;
    }
    static std::vector<CGraphicLayerProfiles*> Profiles(CSTMView* pView)
    {
        std::vector<CGraphicLayerProfiles*> profiles;
        for (int i = 0; i < pView->GetLayerCount(); ++i)
            if (auto* pLayer = dynamic_cast<CGraphicLayerProfiles*>(pView->GetLayer(i)))
                profiles.push_back(pLayer);
        return profiles;
    }
    static void Click(CSTMView* pView, const CPoint& point)
    {
        Mouse(pView, WM_MOUSEMOVE, point.x, point.y);
        Mouse(pView, WM_LBUTTONDOWN, point.x, point.y, MK_LBUTTON);
        Mouse(pView, WM_LBUTTONUP, point.x, point.y);
    }
    // Process > Multiple Profile... in the view, with every offered image chosen.
    static void StartMultipleProfile(CSTMView* pView)
    {
        SetDialogTestHook(
            [](CDialog* pDialog)
            {
                if (!dynamic_cast<CImageSTMSelectDialog*>(pDialog))
                    return;
                for (const int nID : {IDC_BUTTON_STM_SELECT_ALL, IDOK})
                    pDialog->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                                         reinterpret_cast<LPARAM>(pDialog->GetDlgItem(nID)->m_hWnd));
            });
        pView->SendMessage(WM_COMMAND, ID_PROCESS_MULTIPLE_PROFILE);
        SetDialogTestHook({});
    }
    // A profile through the matrix points, ended by a right click after a move to the last one.
    CGraphicLayerProfiles* DrawProfile(CSTMView* pView, std::initializer_list<CPoint> points)
    {
        const CImageSTM* pImage = pView->GetImage();
        pView->SendMessage(WM_COMMAND, ID_PROCESS_PROFILE);
        CPoint last;
        for (const CPoint& point : points)
        {
            last = PointOf(pImage, point.x, point.y);
            Click(pView, last);
        }
        Mouse(pView, WM_MOUSEMOVE, last.x + 3, last.y + 3);
        Mouse(pView, WM_RBUTTONDOWN, last.x + 3, last.y + 3);
        PumpPendingMessages();
        const std::vector<CGraphicLayerProfiles*> profiles = Profiles(pView);
        return profiles.empty() ? nullptr : profiles.back();
    }
    static std::vector<CPoint> PointsOf(const CGraphicLayerProfiles* pLayer)
    {
        const CArray<CPoint>& points = pLayer->GetPoints();
        return std::vector<CPoint>(points.begin(), points.end());
    }
    static void Activate(CSTMView* pView) { pView->OnActivateView(TRUE, pView, nullptr); }
    // A right click at the matrix point: the states of the watched items as the profile menu
    // showed them, with the item chosen (0 for none).
    static std::map<UINT, UINT> RightClick(CSTMView* pView, const CPoint& at, UINT nChoose,
                                           std::initializer_list<UINT> watched)
    {
        const CPoint client = PointOf(pView->GetImage(), at.x, at.y);
        Mouse(pView, WM_MOUSEMOVE, client.x, client.y);
        POINT screen = client;
        pView->ClientToScreen(&screen);
        std::map<UINT, UINT> states;
        SetTrackPopupMenuTestHook(
            [&](CMenu* pMenu)
            {
                // The nested popups update as they open.
                for (int i = 0; i < pMenu->GetMenuItemCount(); ++i)
                    if (CMenu* pSub = pMenu->GetSubMenu(i))
                        UpdateMenuItems(pSub, pView, TRUE);
                for (const UINT nID : watched)
                    states[nID] = StateIn(pMenu, nID);
                return nChoose;
            });
        pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pView->m_hWnd),
                           MAKELPARAM(screen.x, screen.y));
        SetTrackPopupMenuTestHook({});
        PumpPendingMessages();
        return states;
    }
    static bool Enabled(std::map<UINT, UINT>& states, UINT nID)
    {
        return states[nID] != MENU_ITEM_NOT_FOUND && !(states[nID] & MF_GRAYED);
    }
};
} // namespace

TEST_F(STMViewProfilesTest, AProfileDrawnWithTheMouseShowsItsCurveAndStaysWhenTheLineEnds)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r * 100.0 + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    const int windows = CurveWindowCount();
    pView->SendMessage(WM_COMMAND, ID_PROCESS_PROFILE);
    const CPoint p0 = PointOf(pImage, 10, 32);
    Click(pView, p0);
    EXPECT_EQ(CurveWindowCount(), windows + 1) << "the window comes with the first click";
    CGraphicLayerProfiles* pLayer = pView->GetCurrentProfile();
    ASSERT_NE(pLayer, nullptr);
    EXPECT_TRUE(Profiles(pView).empty()) << "in the list only when the line ends";
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_LINE_DRAWN);
    EXPECT_EQ(pView->GetLinePoints().GetSize(), 2);

    // The curve follows the moving end.
    const CPoint p1 = PointOf(pImage, 50, 32);
    Mouse(pView, WM_MOUSEMOVE, p1.x, p1.y);
    auto* pWindow = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
    ASSERT_NE(pWindow, nullptr);
    ASSERT_NE(pWindow->GetCurve(), nullptr);
    EXPECT_EQ(pWindow->GetCurve()->GetNumberOfPoints(0), 41);
    Click(pView, p1);
    EXPECT_EQ(pView->GetLinePoints().GetSize(), 3);
    Click(pView, p1);
    EXPECT_EQ(pView->GetLinePoints().GetSize(), 3) << "a click that did not move adds nothing";
    const CPoint p2 = PointOf(pImage, 50, 10);
    Mouse(pView, WM_MOUSEMOVE, p2.x, p2.y);
    EXPECT_EQ(pWindow->GetCurve()->GetNumberOfPoints(0), 41 + 23);

    // Without "Last point with right button" the moving end goes.
    Mouse(pView, WM_RBUTTONDOWN, p2.x, p2.y);
    PumpPendingMessages();
    ASSERT_EQ(Profiles(pView).size(), 1u);
    EXPECT_EQ(Profiles(pView)[0], pLayer);
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{10, 32}, {50, 32}}));
    EXPECT_EQ(pWindow->GetCurve()->GetNumberOfPoints(0), 41);
    EXPECT_TRUE(pLayer->IsSelected());
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_NONE);
    EXPECT_EQ(CurveWindowCount(), windows + 1);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, AShortLineIsAbandonedUnlessItsTwoPointsDifferAndTheRightClickAddsTheLast)
{
    CSTMView* pView = OpenImageOf(32, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    const struct
    {
        bool bLastPoint;
        bool bMove;
        bool bKept;
    } cases[] = {
        {false, false, false},
        {false, true, false},
        {true, false, false},
        {true, true, true},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.bLastPoint << test.bMove);
        SetLastPointWithRightButton(test.bLastPoint);
        const size_t profiles = Profiles(pView).size();
        const int windows = CurveWindowCount();
        pView->SendMessage(WM_COMMAND, ID_PROCESS_PROFILE);
        const CPoint from = PointOf(pImage, 5, 5);
        const CPoint to = PointOf(pImage, 20, 25);
        Click(pView, from);
        if (test.bMove)
            Mouse(pView, WM_MOUSEMOVE, to.x, to.y);
        Mouse(pView, WM_RBUTTONDOWN, to.x, to.y);
        PumpPendingMessages();
        EXPECT_EQ(Profiles(pView).size(), profiles + (test.bKept ? 1 : 0));
        EXPECT_EQ(CurveWindowCount(), windows + (test.bKept ? 1 : 0));
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
        EXPECT_EQ(pView->GetCurrentProfile(), nullptr);
        if (test.bKept)
        {
            EXPECT_EQ(PointsOf(Profiles(pView).back()), (std::vector<CPoint>{{5, 5}, {20, 25}}));
        }
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, AnImageClosedWhileItsProfileLineIsDrawnTakesTheLineAndItsCurveWindowAlong)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    const CImageSTM* pImage = pView->GetImage();
    const int windows = CurveWindowCount();
    pView->SendMessage(WM_COMMAND, ID_PROCESS_PROFILE);
    Click(pView, PointOf(pImage, 4, 4));
    const CPoint moved = PointOf(pImage, 20, 12);
    Mouse(pView, WM_MOUSEMOVE, moved.x, moved.y);
    ASSERT_NE(pView->GetCurrentProfile(), nullptr);
    ASSERT_EQ(CurveWindowCount(), windows + 1);
    pView->GetDocument()->SetModifiedFlag(FALSE);
    pView->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    // The line's window went with it, asking nothing: no window is left speaking of a gone image.
    EXPECT_EQ(CurveWindowCount(), windows);

    // So does the line of one image of a multiple profile drawn from another, whose line goes on.
    CSTMView* pOther = OpenImageOf(64, [](int r, int c) { return r - c; });
    CSTMView* pLead = OpenImageOf(64, [](int r, int c) { return r * c; });
    ASSERT_TRUE(pOther && pLead);
    StartMultipleProfile(pLead);
    Click(pLead, PointOf(pLead->GetImage(), 4, 4));
    Mouse(pLead, WM_MOUSEMOVE, moved.x, moved.y);
    ASSERT_EQ(CurveWindowCount(), windows + 2);
    pOther->GetDocument()->SetModifiedFlag(FALSE);
    pOther->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(CurveWindowCount(), windows + 1);
    const CPoint end = PointOf(pLead->GetImage(), 30, 20);
    Mouse(pLead, WM_MOUSEMOVE, end.x, end.y);
    Click(pLead, end);
    Mouse(pLead, WM_MOUSEMOVE, end.x + 3, end.y + 3);
    Mouse(pLead, WM_RBUTTONDOWN, end.x + 3, end.y + 3);
    PumpPendingMessages();
    ASSERT_EQ(Profiles(pLead).size(), 1u);
    EXPECT_EQ(PointsOf(Profiles(pLead)[0]), (std::vector<CPoint>{{4, 4}, {30, 20}}));
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, TheKeysMoveTheSelectedProfileInsideTheImageAndDeleteRemovesItWithItsWindow)
{
    CSTMView* pView = OpenImageOf(32, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    CGraphicLayerProfiles* pLayer = DrawProfile(pView, {{0, 10}, {20, 31}});
    ASSERT_NE(pLayer, nullptr);
    ASSERT_TRUE(pLayer->IsSelected());
    Activate(pView);
    // Towards the borders it touches the profile stays; away from them it moves by a point.
    for (const UINT nKey : {VK_LEFT, VK_UP})
        pView->SendMessage(WM_KEYDOWN, nKey, 0);
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{0, 10}, {20, 31}}));
    pView->SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
    pView->SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{1, 9}, {21, 30}})) << "Down is towards row 0";

    const int windows = CurveWindowCount();
    // Without the question whether to save the changed curve.
    const auto unchanged = [](CGraphicLayerProfiles* pProfile)
    { dynamic_cast<CCurveView*>(pProfile->GetProfileWindow())->GetDocument()->SetModifiedFlag(FALSE); };
    unchanged(pLayer);
    pView->SendMessage(WM_KEYDOWN, VK_DELETE, 0);
    PumpPendingMessages();
    EXPECT_TRUE(Profiles(pView).empty());
    EXPECT_EQ(CurveWindowCount(), windows - 1);

    // Closing the curve window takes its profile away too.
    CGraphicLayerProfiles* pSecond = DrawProfile(pView, {{3, 3}, {9, 9}});
    ASSERT_NE(pSecond, nullptr);
    unchanged(pSecond);
    dynamic_cast<CCurveView*>(pSecond->GetProfileWindow())->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_TRUE(Profiles(pView).empty());
    EXPECT_EQ(CurveWindowCount(), windows - 1);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST(GraphicLayerProfilesTest, AFlipMirrorsAboutTheMiddleAndKeepsThePointsInside)
{
    const struct
    {
        int side;
        int x;
        int flipped;
    } cases[] = {
        {64, 10, 54}, {64, 40, 24}, {64, 32, 32}, {64, 63, 1},  {64, 0, 63},
        {63, 0, 62},  {63, 62, 0},  {63, 31, 31}, {63, 30, 32},
    };
    for (const auto& test : cases)
    {
        CImageSTM image;
        image.SetSize(test.side, test.side);
        CGraphicLayerProfiles layer;
        layer.SetImage(&image);
        CArray<CPoint> points;
        points.Add(CPoint(test.x, test.x));
        layer.SetPoints(points);
        layer.FlipHorizontally();
        EXPECT_EQ(layer.GetPoints()[0], CPoint(test.flipped, test.x)) << test.side << " " << test.x;
        layer.FlipVertically();
        EXPECT_EQ(layer.GetPoints()[0], CPoint(test.flipped, test.flipped)) << test.side << " " << test.x;
    }
}

TEST_F(STMViewProfilesTest, ACopiedProfilePastesShiftedHereAndInPlaceElsewhereAndDamagedTextsPasteNothing)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r + c; });
    CSTMView* pOther = OpenImageOf(64, [](int r, int c) { return r - c; });
    ASSERT_TRUE(pView && pOther);
    CGraphicLayerProfiles* pLayer = DrawProfile(pView, {{10, 40}, {30, 50}});
    ASSERT_NE(pLayer, nullptr);
    pView->SetCurrentProfile(pLayer);
    pView->SendMessage(WM_COMMAND, ID_PROCESSESONTHEPROFILE_COPYPROFILE);
    EXPECT_TRUE(CSTMView::CanPasteProfile());
    const int windows = CurveWindowCount();

    pView->SendMessage(WM_COMMAND, ID_PROCESSESONTHEPROFILE_PASTEPROFILE);
    ASSERT_EQ(Profiles(pView).size(), 2u);
    EXPECT_EQ(PointsOf(Profiles(pView)[1]), (std::vector<CPoint>{{30, 20}, {50, 30}}))
        << "20 columns right and 20 rows down";
    pOther->SendMessage(WM_COMMAND, ID_PROCESSESONTHEPROFILE_PASTEPROFILE);
    ASSERT_EQ(Profiles(pOther).size(), 1u);
    EXPECT_EQ(PointsOf(Profiles(pOther)[0]), (std::vector<CPoint>{{10, 40}, {30, 50}}));
    EXPECT_EQ(CurveWindowCount(), windows + 2) << "each pasted profile gets its window";
    EXPECT_NE(Profiles(pOther)[0]->GetProfileWindow(), nullptr);

    for (const char* pszText : {"XUnit: nm\r\nYUnit: nm\r\n1 2 3\r\n", "XUnit: nm\r\nYUnit: nm\r\n", ""})
    {
        SCOPED_TRACE(pszText);
        ASSERT_EQ(CopyTextToClipboard(pszText), 0);
        EXPECT_FALSE(CSTMView::CanPasteProfile());
        pOther->SendMessage(WM_COMMAND, ID_PROCESSESONTHEPROFILE_PASTEPROFILE);
        EXPECT_EQ(Profiles(pOther).size(), 1u);
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, AVertexDraggedAndAFlipChangeTheProfileAndItsCurve)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    CGraphicLayerProfiles* pLayer = DrawProfile(pView, {{10, 10}, {40, 10}});
    ASSERT_NE(pLayer, nullptr);
    Activate(pView);
    // Over the end vertex, pressed (the selected profile starts a drag), moved and released.
    const CPoint end = PointOf(pImage, 40, 10);
    const CPoint moved = PointOf(pImage, 40, 30);
    Mouse(pView, WM_MOUSEMOVE, end.x, end.y);
    ASSERT_EQ(pView->GetCurrentProfile(), pLayer);
    EXPECT_EQ(pView->m_iHitIndex, 1);
    Mouse(pView, WM_LBUTTONDOWN, end.x, end.y, MK_LBUTTON);
    EXPECT_TRUE(pView->IsDragging());
    Mouse(pView, WM_MOUSEMOVE, moved.x, moved.y, MK_LBUTTON);
    Mouse(pView, WM_LBUTTONUP, moved.x, moved.y);
    EXPECT_FALSE(pView->IsDragging());
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{10, 10}, {40, 30}}));
    const auto* pWindow = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->GetCurve()->GetNumberOfPoints(0), 31);

    // The segment held moves the whole profile; flipped, it mirrors about the middle.
    const CPoint middle = PointOf(pImage, 25, 20);
    Mouse(pView, WM_MOUSEMOVE, middle.x, middle.y);
    EXPECT_EQ(pView->m_iHitIndex, CSTMView::HIT_SEGMENT);
    const CPoint lower = PointOf(pImage, 25, 15);
    Mouse(pView, WM_LBUTTONDOWN, middle.x, middle.y, MK_LBUTTON);
    Mouse(pView, WM_MOUSEMOVE, lower.x, lower.y, MK_LBUTTON);
    Mouse(pView, WM_LBUTTONUP, lower.x, lower.y);
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{10, 5}, {40, 25}}));
    Mouse(pView, WM_MOUSEMOVE, lower.x, lower.y);
    ASSERT_EQ(pView->GetCurrentProfile(), pLayer);
    pView->SendMessage(WM_COMMAND, ID_PROCESSESONTHEPROFILE_FLIP_H);
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{54, 5}, {24, 25}}));
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, AProfileDragPaintsOnlyAroundItsOldAndNewLineAndLeavesNoTrail)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    const CImageSTM* pImage = pView->GetImage();
    CGraphicLayerProfiles* pLayer = DrawProfile(pView, {{10, 10}, {40, 10}});
    ASSERT_NE(pLayer, nullptr);
    Activate(pView);
    pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // A dot far from the line, drawn on the window itself: a paint of the whole view takes it away.
    const CPoint far = PointOf(pImage, 55, 55);
    constexpr COLORREF DOT = RGB(1, 2, 3);
    CClientDC(pView).SetPixel(far.x, far.y, DOT);
    ASSERT_EQ(CClientDC(pView).GetPixel(far.x, far.y), DOT);
    // The pixels around the line, old and new places.
    const CPoint from = PointOf(pImage, 5, 4);
    const CPoint to = PointOf(pImage, 45, 16);
    const auto around = [&]
    {
        CClientDC dc(pView);
        std::vector<COLORREF> pixels;
        for (int y = std::min(from.y, to.y); y <= std::max(from.y, to.y); ++y)
            for (int x = std::min(from.x, to.x); x <= std::max(from.x, to.x); ++x)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    };
    const std::vector<COLORREF> before = around();

    // The end vertex dragged down and up again, a segment dragged up: each step paints only where the
    // line was and is.
    const CPoint end = PointOf(pImage, 40, 10);
    Mouse(pView, WM_MOUSEMOVE, end.x, end.y);
    ASSERT_EQ(pView->m_iHitIndex, 1);
    Mouse(pView, WM_LBUTTONDOWN, end.x, end.y, MK_LBUTTON);
    for (const int row : {13, 7, 12})
    {
        const CPoint step = PointOf(pImage, 40, row);
        Mouse(pView, WM_MOUSEMOVE, step.x, step.y, MK_LBUTTON);
    }
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{10, 10}, {40, 12}}));
    EXPECT_EQ(CClientDC(pView).GetPixel(far.x, far.y), DOT) << "the whole view was painted";
    const std::vector<COLORREF> dragged = around();
    EXPECT_NE(dragged, before) << "the moved line was not painted";
    pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_NE(CClientDC(pView).GetPixel(far.x, far.y), DOT);
    EXPECT_EQ(around(), dragged) << "a trail of the line or a missing part of it";
    Mouse(pView, WM_LBUTTONUP, end.x, end.y);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, TheProfileMenuAddsAndRemovesPointsAndSwitchesTheInfluenceRadius)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    CGraphicLayerProfiles* pLayer = DrawProfile(pView, {{10, 10}, {40, 10}});
    ASSERT_NE(pLayer, nullptr);
    Activate(pView);
    GetIniFile()->SetInt("Representation Settings", "Profile Influence Radius In Matrix Units", 3);
    GetIniFile()->SetInt("Representation Settings", "Influence Radius Look For", 1);
    std::map<UINT, UINT> states;
    auto rightClick = [&](const CPoint& at, UINT nChoose)
    {
        states = RightClick(pView, at, nChoose,
                            {ID_PROFILE_PROCESS_ADDPOINT, ID_PROFILE_PROCESS_REMOVEPOINT,
                             ID_PROCESSESONTHEPROFILE_ENABLEINFLUENCERADIUS,
                             ID_PROCESSESONTHEPROFILE_DISABLEINFLUENCERADIUS,
                             ID_PROCESSESONTHEPROFILE_LOOKINFLUENCERADIUSFOR_MINIMUM});
    };
    auto enabled = [&](UINT nID) { return Enabled(states, nID); };

    // Over the segment: a point can be added there, none removed; the radius is off.
    rightClick({25, 10}, ID_PROFILE_PROCESS_ADDPOINT);
    EXPECT_TRUE(enabled(ID_PROFILE_PROCESS_ADDPOINT));
    EXPECT_FALSE(enabled(ID_PROFILE_PROCESS_REMOVEPOINT));
    EXPECT_TRUE(enabled(ID_PROCESSESONTHEPROFILE_ENABLEINFLUENCERADIUS));
    EXPECT_EQ(states[ID_PROCESSESONTHEPROFILE_DISABLEINFLUENCERADIUS], MENU_ITEM_NOT_FOUND);
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{10, 10}, {25, 10}, {40, 10}}));

    // Over the new vertex: adding there is refused, removing it gives the two ends back; then a
    // profile of two points keeps them.
    rightClick({25, 10}, ID_PROFILE_PROCESS_REMOVEPOINT);
    EXPECT_FALSE(enabled(ID_PROFILE_PROCESS_ADDPOINT));
    EXPECT_TRUE(enabled(ID_PROFILE_PROCESS_REMOVEPOINT));
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{10, 10}, {40, 10}}));
    rightClick({10, 10}, ID_PROFILE_PROCESS_REMOVEPOINT);
    EXPECT_FALSE(enabled(ID_PROFILE_PROCESS_REMOVEPOINT));
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{10, 10}, {40, 10}}));

    // The radius on takes the settings; its menu offers the look-for modes, the one in use checked.
    rightClick({25, 10}, ID_PROCESSESONTHEPROFILE_ENABLEINFLUENCERADIUS);
    EXPECT_TRUE(pLayer->IsUsingInfluenceRadius());
    EXPECT_EQ(pLayer->GetInfluenceRadius(), 3);
    EXPECT_EQ(pLayer->GetInfluenceRadiusLookFor(), CGraphicLayerProfiles::LOOK_FOR_MINIMUM);
    rightClick({25, 10}, ID_PROCESSESONTHEPROFILE_LOOKINFLUENCERADIUSFOR_MAXIMUM);
    EXPECT_EQ(states[ID_PROCESSESONTHEPROFILE_ENABLEINFLUENCERADIUS], MENU_ITEM_NOT_FOUND);
    EXPECT_TRUE(enabled(ID_PROCESSESONTHEPROFILE_DISABLEINFLUENCERADIUS));
    EXPECT_TRUE(states[ID_PROCESSESONTHEPROFILE_LOOKINFLUENCERADIUSFOR_MINIMUM] & MF_CHECKED);
    EXPECT_EQ(pLayer->GetInfluenceRadiusLookFor(), CGraphicLayerProfiles::LOOK_FOR_MAXIMUM);
    rightClick({25, 10}, ID_PROCESSESONTHEPROFILE_DISABLEINFLUENCERADIUS);
    EXPECT_FALSE(pLayer->IsUsingInfluenceRadius());
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, TheProfileMenuShowsAndCopiesTheSignificantPointsMeasuresAndRecolours)
{
    // Rising with the row, so that the maximum within the radius is the row above the line.
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r * 100.0 + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    CGraphicLayerProfiles* pLayer = DrawProfile(pView, {{10, 10}, {20, 14}});
    ASSERT_NE(pLayer, nullptr);
    auto* pWindow = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
    ASSERT_NE(pWindow, nullptr);
    Activate(pView);
    GetIniFile()->SetInt("Representation Settings", "Profile Influence Radius In Matrix Units", 1);
    GetIniFile()->SetInt("Representation Settings", "Influence Radius Look For", 0);
    const std::initializer_list<UINT> watched = {
        ID_PROCESSESONTHEPROFILE_SHOW_SIGNIFICANT_POINTS, ID_PROCESSESONTHEPROFILE_COPY_TO_CLIPBOARD,
        ID_PROCESSESONTHEPROFILE_MEASURELINE, ID_PROCESSESONTHEPROFILE_CHANGE_ACTIVE_COLOR,
        ID_PROCESSESONTHEPROFILE_CHANGE_DEFAULT_COLOR};
    const CPoint on(15, 12);

    // Without the radius there are no significant points to offer; the rest is there.
    std::map<UINT, UINT> states =
        RightClick(pView, on, ID_PROCESSESONTHEPROFILE_ENABLEINFLUENCERADIUS, watched);
    EXPECT_EQ(states[ID_PROCESSESONTHEPROFILE_SHOW_SIGNIFICANT_POINTS], MENU_ITEM_NOT_FOUND);
    EXPECT_EQ(states[ID_PROCESSESONTHEPROFILE_COPY_TO_CLIPBOARD], MENU_ITEM_NOT_FOUND);
    for (const UINT nID : {ID_PROCESSESONTHEPROFILE_MEASURELINE, ID_PROCESSESONTHEPROFILE_CHANGE_ACTIVE_COLOR,
                           ID_PROCESSESONTHEPROFILE_CHANGE_DEFAULT_COLOR})
        EXPECT_TRUE(Enabled(states, nID)) << nID;
    ASSERT_TRUE(pLayer->IsUsingInfluenceRadius());

    // With it, the points are shown on demand and their check follows.
    states = RightClick(pView, on, ID_PROCESSESONTHEPROFILE_SHOW_SIGNIFICANT_POINTS, watched);
    EXPECT_TRUE(Enabled(states, ID_PROCESSESONTHEPROFILE_SHOW_SIGNIFICANT_POINTS));
    EXPECT_FALSE(states[ID_PROCESSESONTHEPROFILE_SHOW_SIGNIFICANT_POINTS] & MF_CHECKED);
    EXPECT_TRUE(pLayer->IsShowingSignificantPoints());

    // The XYZ text: a line a sample, each ended by a carriage return, parted by line feeds; each
    // value is the curve's and lies at the position written beside it.
    ASSERT_EQ(CopyTextToClipboard("nothing yet"), 0);
    states = RightClick(pView, on, ID_PROCESSESONTHEPROFILE_COPY_TO_CLIPBOARD, watched);
    EXPECT_TRUE(states[ID_PROCESSESONTHEPROFILE_SHOW_SIGNIFICANT_POINTS] & MF_CHECKED);
    EXPECT_TRUE(Enabled(states, ID_PROCESSESONTHEPROFILE_COPY_TO_CLIPBOARD));
    CString text;
    ASSERT_EQ(PasteTextFromClipboard(text), 0);
    const CCurve* pCurve = pWindow->GetCurve();
    ASSERT_NE(pCurve, nullptr);
    const int samples = pCurve->GetNumberOfPoints(0);
    ASSERT_EQ(samples, 11);
    std::vector<std::string> lines;
    std::string rest(text.GetString());
    for (size_t end = rest.find('\n'); end != std::string::npos; end = rest.find('\n'))
    {
        lines.push_back(rest.substr(0, end));
        rest.erase(0, end + 1);
    }
    lines.push_back(rest);
    ASSERT_EQ(static_cast<int>(lines.size()), samples) << text.GetString();
    double lfFirst = 0.0;
    for (int i = 0; i < samples; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_FALSE(lines[i].empty());
        EXPECT_EQ(lines[i].back(), '\r');
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        // The text has its decimal point whatever the locale.
        std::istringstream fields(lines[i]);
        fields.imbue(std::locale::classic());
        ASSERT_TRUE(fields >> x >> y >> z) << lines[i];
        EXPECT_NEAR(z, pCurve->GetYLine(0)[i], 1e-6);
        // 64 pixels over 64 nm, the first at 0.
        const int column = static_cast<int>(std::lround(x * 63.0 / 64.0));
        const int row = static_cast<int>(std::lround(y * 63.0 / 64.0));
        // The curve's heights start at its lowest; their steps are the pixels'.
        const double lfHeight = pImage->GetValueAt(column, row).GetValue("");
        if (i == 0)
            lfFirst = lfHeight - z;
        EXPECT_NEAR(z, lfHeight - lfFirst, 1e-6);
        // The walk goes from data column 53 to 43; the maximum within one row lies a row above.
        EXPECT_EQ(column, 53 - i);
        EXPECT_EQ(row, 11 + static_cast<int>(std::lround(i * 0.4)));
    }

    // The mean has none: both items are greyed and the points hidden.
    RightClick(pView, on, ID_PROCESSESONTHEPROFILE_LOOKINFLUENCERADIUSFOR_AVERAGE, watched);
    states = RightClick(pView, on, 0, watched);
    EXPECT_FALSE(Enabled(states, ID_PROCESSESONTHEPROFILE_SHOW_SIGNIFICANT_POINTS));
    EXPECT_FALSE(Enabled(states, ID_PROCESSESONTHEPROFILE_COPY_TO_CLIPBOARD));
    EXPECT_FALSE(pLayer->IsShowingSignificantPoints());

    // Measure distance starts the curve window's crosses, with the markers on the image; again, it
    // ends them.
    RightClick(pView, on, ID_PROCESSESONTHEPROFILE_MEASURELINE, watched);
    EXPECT_NE(pWindow->GetMeasureDistanceState(), 0);
    EXPECT_DOUBLE_EQ(pLayer->GetMarker(0), 0.2);
    EXPECT_DOUBLE_EQ(pLayer->GetMarker(1), 0.8);
    RightClick(pView, on, ID_PROCESSESONTHEPROFILE_MEASURELINE, watched);
    EXPECT_EQ(pWindow->GetMeasureDistanceState(), 0);

    // The colours: the chosen one is taken, a cancelled choice keeps the old.
    COLORREF chosen = RGB(1, 2, 3);
    BOOL bAccept = TRUE;
    SetColorDialogTestHook(
        [&](CHOOSECOLORA& choice)
        {
            choice.rgbResult = chosen;
            return bAccept;
        });
    const COLORREF crDefault = pLayer->GetDefaultColor();
    RightClick(pView, on, ID_PROCESSESONTHEPROFILE_CHANGE_ACTIVE_COLOR, watched);
    EXPECT_EQ(pLayer->GetActiveColor(), RGB(1, 2, 3));
    EXPECT_EQ(pLayer->GetDefaultColor(), crDefault);
    bAccept = FALSE;
    RightClick(pView, on, ID_PROCESSESONTHEPROFILE_CHANGE_DEFAULT_COLOR, watched);
    EXPECT_EQ(pLayer->GetDefaultColor(), crDefault);
    bAccept = TRUE;
    chosen = RGB(4, 5, 6);
    RightClick(pView, on, ID_PROCESSESONTHEPROFILE_CHANGE_DEFAULT_COLOR, watched);
    EXPECT_EQ(pLayer->GetDefaultColor(), RGB(4, 5, 6));
    EXPECT_EQ(pLayer->GetActiveColor(), RGB(1, 2, 3));
    SetColorDialogTestHook({});
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, ShiftKeepsASegmentInLineAndAnEndVertexReadsItsSegmentsLengthAndAngle)
{
    // 64 points over 63 nm: one nanometre a point.
    CSTMView* pView = OpenImageOf(
        64, [](int r, int c) { return r + c; }, CMeasure(63, "nm"));
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    // Drawn with Shift: the second point comes onto the first one's row, the third onto the
    // second one's column.
    // While it is drawn the line's last segment reads beside the point, with its angle to the
    // segment before it once there is one.
    pView->SendMessage(WM_COMMAND, ID_PROCESS_PROFILE);
    const struct
    {
        CPoint from, to;
        const char* pszPoint;
        const char* pszSegment;
    } segments[] = {
        {{10, 10}, {40, 14}, "Matrix point (40 , 10) Real point (40 nm, 10 nm)", "Module: 30.000 nm "},
        {{40, 10},
         {37, 30},
         "Matrix point (40 , 30) Real point (40 nm, 30 nm)",
         "Module: 20.000 nm Angle: 90 Degrees"},
    };
    for (const auto& segment : segments)
    {
        const CPoint click = PointOf(pImage, segment.from.x, segment.from.y);
        Click(pView, click);
        const CPoint moved = PointOf(pImage, segment.to.x, segment.to.y);
        Mouse(pView, WM_MOUSEMOVE, moved.x, moved.y, MK_SHIFT);
        EXPECT_EQ(Pane(1), segment.pszPoint);
        EXPECT_EQ(Pane(2), segment.pszSegment);
    }
    const CPoint end = PointOf(pImage, 37, 30);
    Mouse(pView, WM_LBUTTONDOWN, end.x, end.y, MK_LBUTTON | MK_SHIFT);
    Mouse(pView, WM_LBUTTONUP, end.x, end.y, MK_SHIFT);
    Mouse(pView, WM_RBUTTONDOWN, end.x + 3, end.y + 3);
    PumpPendingMessages();
    ASSERT_FALSE(Profiles(pView).empty());
    CGraphicLayerProfiles* pLayer = Profiles(pView).back();
    ASSERT_EQ(PointsOf(pLayer).size(), 3u);
    EXPECT_EQ(PointsOf(pLayer)[1], CPoint(40, 10));
    EXPECT_EQ(PointsOf(pLayer)[2].x, 40);
    Activate(pView);

    // The last vertex dragged: its segment's length and angle; with Shift it stays in line.
    const struct
    {
        CPoint to;
        UINT nFlags;
        CPoint expected;
        const char* pszModule;
        const char* pszAngle;
    } cases[] = {
        {{43, 14}, 0, {43, 14}, "Module: 5.000 nm ", "Angle: 53 Degrees"},
        {{41, 16}, MK_SHIFT, {40, 16}, "Module: 6.000 nm ", "Angle: 90 Degrees"},
        {{30, 9}, MK_SHIFT, {30, 10}, "Module: 10.000 nm ", "Angle: 180 Degrees"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.pszModule);
        const CPoint at = PointOf(pImage, PointsOf(pLayer)[2].x, PointsOf(pLayer)[2].y);
        Mouse(pView, WM_MOUSEMOVE, at.x, at.y);
        ASSERT_EQ(pView->GetHitIndex(), 2);
        Mouse(pView, WM_LBUTTONDOWN, at.x, at.y, MK_LBUTTON);
        const CPoint to = PointOf(pImage, test.to.x, test.to.y);
        Mouse(pView, WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON | test.nFlags);
        EXPECT_EQ(PointsOf(pLayer)[2], test.expected);
        EXPECT_EQ(m_pApp->GetRepresentationFrame()->GetStatusText(2),
                  CString(test.pszModule) + test.pszAngle);
        Mouse(pView, WM_LBUTTONUP, to.x, to.y);
        EXPECT_EQ(m_pApp->GetRepresentationFrame()->GetStatusText(2), "");
    }
}

TEST_F(STMViewProfilesTest, ADoubleClickOnAProfileBringsItsCurveWindowWithTheCursorInThePlot)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    CGraphicLayerProfiles* pLayer = DrawProfile(pView, {{10, 10}, {40, 10}});
    ASSERT_NE(pLayer, nullptr);
    auto* pWindow = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
    ASSERT_NE(pWindow, nullptr);
    pView->GetParentFrame()->ActivateFrame();
    PumpPendingMessages();
    CMDIFrameWnd* pMain = dynamic_cast<CMDIFrameWnd*>(m_pApp->GetRepresentationFrame());
    ASSERT_NE(pMain, nullptr);
    ASSERT_EQ(pMain->MDIGetActive(), pView->GetParentFrame());
    const CPoint on = PointOf(pImage, 25, 10);
    Mouse(pView, WM_LBUTTONDBLCLK, on.x, on.y);
    PumpPendingMessages();
    EXPECT_EQ(pMain->MDIGetActive(), pWindow->GetParentFrame());
    CRect client;
    pWindow->GetClientRect(&client);
    POINT cursor = {};
    GetCursorPos(&cursor);
    pWindow->ScreenToClient(&cursor);
    EXPECT_TRUE(client.PtInRect(cursor)) << cursor.x << ", " << cursor.y;
}

TEST_F(STMViewProfilesTest, RotateProfileTurnsItAboutItsMiddleUntilTheButtonAndEscapePutsItBack)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    CGraphicLayerProfiles* pLayer = DrawProfile(pView, {{10, 10}, {30, 10}});
    ASSERT_NE(pLayer, nullptr);
    Activate(pView);
    // Rotate profile from the right click at the matrix point, then the mouse to the other one.
    auto rotate = [&](const CPoint& from, const CPoint& to)
    {
        const CPoint client = PointOf(pImage, from.x, from.y);
        Mouse(pView, WM_MOUSEMOVE, client.x, client.y);
        POINT screen = client;
        pView->ClientToScreen(&screen);
        SetTrackPopupMenuTestHook([](CMenu*) { return ID_PROCESSESONTHEPROFILE_ROTATEPROFILE; });
        pView->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pView->m_hWnd),
                           MAKELPARAM(screen.x, screen.y));
        SetTrackPopupMenuTestHook({});
        PumpPendingMessages();
        EXPECT_TRUE(pView->IsRotatingProfile());
        const CPoint moved = PointOf(pImage, to.x, to.y);
        Mouse(pView, WM_MOUSEMOVE, moved.x, moved.y);
        return moved;
    };
    // A quarter turn about (20, 10), kept by the button.
    const CPoint up = rotate({30, 10}, {20, 20});
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{20, 0}, {20, 20}}));
    Mouse(pView, WM_LBUTTONUP, up.x, up.y);
    EXPECT_FALSE(pView->IsRotatingProfile());
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{20, 0}, {20, 20}}));

    // Turned again, then Escape: the points of before the turn.
    rotate({20, 20}, {30, 10});
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{10, 10}, {30, 10}}));
    pView->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(pView->IsRotatingProfile());
    EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{20, 0}, {20, 20}}));

    // A line along the bottom row cannot turn up without its other end leaving the image: the
    // turn is refused and its figure drawn at the cursor instead.
    CGraphicLayerProfiles* pLow = DrawProfile(pView, {{2, 2}, {60, 2}});
    ASSERT_NE(pLow, nullptr);
    Activate(pView);
    const CPoint beyond = PointOf(pImage, 60, 20);
    const COLORREF before = CClientDC(pView).GetPixel(beyond.x + 5, beyond.y);
    rotate({60, 2}, {60, 20});
    EXPECT_EQ(PointsOf(pLow), (std::vector<CPoint>{{2, 2}, {60, 2}}));
    EXPECT_NE(CClientDC(pView).GetPixel(beyond.x + 5, beyond.y), before) << "no figure at the cursor";
    pView->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(PointsOf(pLow), (std::vector<CPoint>{{2, 2}, {60, 2}}));
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, AMultipleProfileDrawsLinkedProfilesWhoseVertexMovesInEveryImage)
{
    std::vector<CSTMView*> views;
    for (int i = 0; i < 3; ++i)
        views.push_back(OpenImageOf(32, [i](int r, int c) { return i * 1000.0 + r + c; }));
    ASSERT_TRUE(views[0] && views[1] && views[2]);
    CSTMView* pLead = views[2];
    const int windows = CurveWindowCount();
    StartMultipleProfile(pLead);
    ASSERT_TRUE(pLead->IsMultipleProfile());
    CImageSTM* pImage = pLead->GetImage();
    const CPoint a = PointOf(pImage, 4, 4);
    const CPoint b = PointOf(pImage, 20, 12);
    Click(pLead, a);
    EXPECT_EQ(CurveWindowCount(), windows + 3);
    EXPECT_FALSE(pLead->IsMultipleProfile());
    Mouse(pLead, WM_MOUSEMOVE, b.x, b.y);
    Mouse(pLead, WM_RBUTTONDOWN, b.x, b.y);
    PumpPendingMessages();
    // Without "Last point with right button" two points are too few: drawn again with three clicks.
    EXPECT_TRUE(Profiles(pLead).empty());
    EXPECT_EQ(CurveWindowCount(), windows);

    SetLastPointWithRightButton(true);
    StartMultipleProfile(pLead);
    Click(pLead, a);
    Mouse(pLead, WM_MOUSEMOVE, b.x, b.y);
    Mouse(pLead, WM_RBUTTONDOWN, b.x, b.y);
    PumpPendingMessages();
    std::vector<CCurveView*> windowsOfProfiles;
    for (CSTMView* pView : views)
    {
        ASSERT_EQ(Profiles(pView).size(), 1u);
        CGraphicLayerProfiles* pLayer = Profiles(pView)[0];
        EXPECT_EQ(PointsOf(pLayer), (std::vector<CPoint>{{4, 4}, {20, 12}}));
        auto* pWindow = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
        ASSERT_NE(pWindow, nullptr);
        EXPECT_TRUE(pWindow->IsLinked());
        EXPECT_EQ(pWindow->GetLinkedViewCount(), 3);
        windowsOfProfiles.push_back(pWindow);
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    }
    EXPECT_EQ(Profiles(views[0])[0]->GetGroupNumber(), Profiles(views[2])[0]->GetGroupNumber());

    // The end vertex dragged in the first image moves in all three.
    CSTMView* pFirst = views[0];
    Activate(pFirst);
    CGraphicLayerProfiles* pFirstLayer = Profiles(pFirst)[0];
    pFirstLayer->SetSelected(true);
    const CPoint end = PointOf(pFirst->GetImage(), 20, 12);
    const CPoint moved = PointOf(pFirst->GetImage(), 28, 2);
    Mouse(pFirst, WM_MOUSEMOVE, end.x, end.y);
    ASSERT_EQ(pFirst->GetCurrentProfile(), pFirstLayer);
    Mouse(pFirst, WM_LBUTTONDOWN, end.x, end.y, MK_LBUTTON);
    Mouse(pFirst, WM_MOUSEMOVE, moved.x, moved.y, MK_LBUTTON);
    Mouse(pFirst, WM_LBUTTONUP, moved.x, moved.y);
    for (CSTMView* pView : views)
        EXPECT_EQ(PointsOf(Profiles(pView)[0]), (std::vector<CPoint>{{4, 4}, {28, 2}}));
    EXPECT_EQ(windowsOfProfiles[2]->GetCurve()->GetNumberOfPoints(0), 25);
    // So does a measuring marker.
    windowsOfProfiles[0]->OnMeasureDistance();
    const CPoint marker = PointOf(pFirst->GetImage(), 8, 4);
    Mouse(pFirst, WM_MOUSEMOVE, marker.x, marker.y);
    ASSERT_EQ(pFirst->GetHitIndex(), CSTMView::HIT_FIRST_MARKER);
    Mouse(pFirst, WM_LBUTTONDOWN, marker.x, marker.y, MK_LBUTTON);
    const CPoint halfway = PointOf(pFirst->GetImage(), 16, 3);
    Mouse(pFirst, WM_MOUSEMOVE, halfway.x, halfway.y, MK_LBUTTON);
    Mouse(pFirst, WM_LBUTTONUP, halfway.x, halfway.y);
    for (CSTMView* pView : views)
        EXPECT_NEAR(Profiles(pView)[0]->GetMarker(0), 0.5, 0.05);
    // Leaving one image unselects its profile and the profiles linked to it.
    for (CSTMView* pView : views)
        Profiles(pView)[0]->SetSelected(true);
    pFirst->OnActivateView(FALSE, nullptr, pFirst);
    for (CSTMView* pView : views)
        EXPECT_FALSE(Profiles(pView)[0]->IsSelected());
    // A click on one selects it and the profiles linked to it.
    Activate(pFirst);
    const CPoint onLine = PointOf(pFirst->GetImage(), 16, 3);
    Mouse(pFirst, WM_MOUSEMOVE, onLine.x, onLine.y);
    ASSERT_EQ(pFirst->GetCurrentProfile(), pFirstLayer);
    Mouse(pFirst, WM_LBUTTONDOWN, onLine.x, onLine.y, MK_LBUTTON);
    Mouse(pFirst, WM_LBUTTONUP, onLine.x, onLine.y);
    for (CSTMView* pView : views)
        EXPECT_TRUE(Profiles(pView)[0]->IsSelected());

    // Closing one image closes only its window; the others forget it.
    views[1]->GetDocument()->SetModifiedFlag(FALSE);
    windowsOfProfiles[1]->GetDocument()->SetModifiedFlag(FALSE);
    views[1]->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    EXPECT_EQ(CurveWindowCount(), windows + 2);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, AnImageClosedBeforeTheMultipleProfilesFirstClickMakesNoProfiles)
{
    std::vector<CSTMView*> views;
    for (int i = 0; i < 3; ++i)
        views.push_back(OpenImageOf(32, [i](int r, int c) { return i * 1000.0 + r + c; }));
    ASSERT_TRUE(views[0] && views[1] && views[2]);
    CSTMView* pLead = views[2];
    const int windows = CurveWindowCount();
    StartMultipleProfile(pLead);
    ASSERT_TRUE(pLead->IsMultipleProfile());
    // The second image goes while the tool waits for its first click.
    views[1]->GetDocument()->SetModifiedFlag(FALSE);
    views[1]->GetParentFrame()->SendMessage(WM_CLOSE);
    PumpPendingMessages();
    Click(pLead, PointOf(pLead->GetImage(), 4, 4));
    PumpPendingMessages();
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Impossible to create profiles");
    EXPECT_FALSE(pLead->IsMultipleProfile());
    EXPECT_EQ(CurveWindowCount(), windows);
    // Both images left the profile tool: the chosen one that never got its profile too.
    for (CSTMView* pView : {views[0], views[2]})
    {
        EXPECT_TRUE(Profiles(pView).empty());
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
        EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_NONE);
    }
}

TEST_F(STMViewProfilesTest, AMultipleProfileGivenUpBeforeItsFirstClickLeavesEveryImageOutOfIt)
{
    struct Case_t
    {
        const char* pszHow;
        std::function<void(CSTMView*)> giveUp;
        // The lead is still open: a single profile drawn in it afterwards stays its own.
        bool bLeadStays;
    };
    const std::vector<Case_t> cases = {
        {"the right button",
         [](CSTMView* pLead)
         {
             const CPoint at = PointOf(pLead->GetImage(), 8, 8);
             Mouse(pLead, WM_MOUSEMOVE, at.x, at.y);
             Mouse(pLead, WM_RBUTTONDOWN, at.x, at.y);
             PumpPendingMessages();
         },
         true},
        {"another tool", [](CSTMView* pLead) { pLead->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM); }, true},
        {"the lead closed",
         [](CSTMView* pLead)
         {
             pLead->GetDocument()->SetModifiedFlag(FALSE);
             pLead->GetParentFrame()->SendMessage(WM_CLOSE);
             PumpPendingMessages();
         },
         false},
    };
    for (const Case_t& test : cases)
    {
        SCOPED_TRACE(test.pszHow);
        std::vector<CSTMView*> views;
        for (int i = 0; i < 3; ++i)
            views.push_back(OpenImageOf(32, [i](int r, int c) { return i * 1000.0 + r + c; }));
        ASSERT_TRUE(views[0] && views[1] && views[2]);
        CSTMView* pLead = views[2];
        StartMultipleProfile(pLead);
        ASSERT_TRUE(pLead->IsMultipleProfile());
        ASSERT_EQ(views[0]->GetToolKind(), CSTMView::TOOL_PROFILE);
        test.giveUp(pLead);
        for (CSTMView* pView : {views[0], views[1]})
            EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_NONE);
        if (test.bLeadStays)
        {
            EXPECT_FALSE(pLead->IsMultipleProfile());
            // The zoom that took over ends with the right button.
            if (pLead->GetToolState() != CSTMView::TOOL_STATE_IDLE)
                Mouse(pLead, WM_RBUTTONDOWN, 1, 1);
            ASSERT_NE(DrawProfile(pLead, {{4, 4}, {20, 12}, {28, 20}}), nullptr);
            for (CSTMView* pView : {views[0], views[1]})
                EXPECT_TRUE(Profiles(pView).empty());
        }
        EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
        for (CSTMView* pView : views)
            if (pView != pLead || test.bLeadStays)
            {
                for (CGraphicLayerProfiles* pLayer : Profiles(pView))
                    if (auto* pWindow = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow()))
                        pWindow->GetDocument()->SetModifiedFlag(FALSE);
                pView->GetDocument()->SetModifiedFlag(FALSE);
                pView->GetParentFrame()->SendMessage(WM_CLOSE);
            }
        PumpPendingMessages();
    }
}

TEST_F(STMViewProfilesTest, AChosenImageThatTakesUpAZoomWhileTheMultipleProfileWaitsLeavesIt)
{
    // The zoom drawn in the chosen image before the lead's first click, or still waiting then.
    for (const bool bZoomMade : {true, false})
    {
        SCOPED_TRACE(bZoomMade ? "zoom made" : "zoom waiting");
        std::vector<CSTMView*> views;
        for (int i = 0; i < 3; ++i)
            views.push_back(OpenImageOf(32, [i](int r, int c) { return i * 1000.0 + r + c; }));
        ASSERT_TRUE(views[0] && views[1] && views[2]);
        CSTMView* pLead = views[2];
        CSTMView* pZooming = views[0];
        StartMultipleProfile(pLead);
        ASSERT_EQ(pZooming->GetToolKind(), CSTMView::TOOL_PROFILE);
        pZooming->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM);
        EXPECT_EQ(pZooming->GetToolKind(), CSTMView::TOOL_NONE) << "a zoom is no profile line";
        const int documents = ImageDocumentCount();
        if (bZoomMade)
        {
            const CPoint from = PointOf(pZooming->GetImage(), 4, 4);
            const CPoint to = PointOf(pZooming->GetImage(), 20, 20);
            Drag(pZooming, from.x, from.y, to.x, to.y);
            PumpPendingMessages();
            ASSERT_EQ(ImageDocumentCount(), documents + 1);
            EXPECT_EQ(NewestImage()->GetColumns(), 17);
        }
        const int zoomState = pZooming->GetToolState();
        // The lead's line goes over the images still waiting for it.
        Click(pLead, PointOf(pLead->GetImage(), 4, 4));
        const CPoint end = PointOf(pLead->GetImage(), 20, 12);
        Click(pLead, end);
        Mouse(pLead, WM_RBUTTONDOWN, end.x, end.y);
        PumpPendingMessages();
        EXPECT_EQ(Profiles(pLead).size(), 1u);
        EXPECT_EQ(Profiles(views[1]).size(), 1u);
        EXPECT_TRUE(Profiles(pZooming).empty());
        EXPECT_EQ(pZooming->GetToolState(), zoomState);
        EXPECT_EQ(pZooming->GetToolKind(), CSTMView::TOOL_NONE);
        EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
        if (!bZoomMade)
            Mouse(pZooming, WM_RBUTTONDOWN, 1, 1);
        // Every image and curve window goes unsaved, so that the next case chooses afresh.
        for (CZoltMultiDocTemplate* pTemplate :
             {m_pApp->m_pDocTemplateCurveProfile, m_pApp->m_pDocTemplateSTM})
            while (!pTemplate->GetDocuments().empty())
            {
                CDocument* pDoc = pTemplate->GetDocuments().front();
                pDoc->SetModifiedFlag(FALSE);
                CView* pView = pDoc->GetFirstView();
                ASSERT_NE(pView, nullptr);
                pView->GetParentFrame()->SendMessage(WM_CLOSE);
                PumpPendingMessages();
            }
    }
}

// The application's documents, except that only the first curves get a window of their own.
class CCurveWindowsRunOut : public CGraphDocumentOpener
{
public:
    CCurveWindowsRunOut(CGraphDocumentOpener* pReal, int iWindows) : m_pReal(pReal), m_iLeft(iWindows) {}
    bool OpenDocumentFile(const CString& path, int iType) override
    {
        return m_pReal->OpenDocumentFile(path, iType);
    }
    bool OpenMovieWithFilters(const CString& movie, const CString& filter) override
    {
        return m_pReal->OpenMovieWithFilters(movie, filter);
    }
    CWnd* OpenGraphInNewDocument(CGraph* pGraph, bool bModified) override
    {
        return m_iLeft-- > 0 ? m_pReal->OpenGraphInNewDocument(pGraph, bModified) : nullptr;
    }
    CDocument* OpenGraphInImageDocument(CGraph* pGraph, const CString& process, const CString& path) override
    {
        return m_pReal->OpenGraphInImageDocument(pGraph, process, path);
    }
    CView* FindViewOfGraph(const CGraph* pGraph) override { return m_pReal->FindViewOfGraph(pGraph); }
    CArray<CGraph*>* GetOpenGraphs() override { return m_pReal->GetOpenGraphs(); }

private:
    CGraphDocumentOpener* m_pReal;
    int m_iLeft;
};

TEST_F(STMViewProfilesTest,
       AProfileWhoseCurveWindowCannotBeMadeEndsTheToolAndAMultipleOneKeepsNoneOfItsWindows)
{
    std::vector<CSTMView*> views;
    for (int i = 0; i < 3; ++i)
        views.push_back(OpenImageOf(32, [i](int r, int c) { return i * 1000.0 + r + c; }));
    ASSERT_TRUE(views[0] && views[1] && views[2]);
    CSTMView* pLead = views[2];
    CGraphDocumentOpener* pReal = GetGraphDocumentOpener();
    ASSERT_NE(pReal, nullptr);
    const int windows = CurveWindowCount();
    const CPoint a = PointOf(pLead->GetImage(), 4, 4);
    const CPoint b = PointOf(pLead->GetImage(), 20, 12);
    // Windows for none, then for the first chosen image only.
    for (const int iWindows : {0, 1})
    {
        SCOPED_TRACE(iWindows);
        m_arrBoxes.clear();
        CCurveWindowsRunOut opener(pReal, iWindows);
        if (iWindows == 0)
            pLead->SendMessage(WM_COMMAND, ID_PROCESS_PROFILE);
        else
            StartMultipleProfile(pLead);
        SetGraphDocumentOpener(&opener);
        Click(pLead, a);
        SetGraphDocumentOpener(pReal);
        PumpPendingMessages();
        ASSERT_FALSE(m_arrBoxes.empty());
        EXPECT_EQ(m_arrBoxes.front(), "Cannot create a new curve");
        EXPECT_EQ(m_arrBoxes.back(),
                  iWindows == 0 ? "Cannot create a new curve" : "Impossible to create profiles");
        EXPECT_EQ(CurveWindowCount(), windows);
        for (CSTMView* pView : views)
        {
            EXPECT_TRUE(Profiles(pView).empty());
            EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
            EXPECT_EQ(pView->GetToolKind(), CSTMView::TOOL_NONE);
            EXPECT_EQ(pView->GetCurrentProfile(), nullptr);
        }
        // The line's next points and its end find no tool: nothing is drawn.
        Mouse(pLead, WM_MOUSEMOVE, b.x, b.y);
        Click(pLead, b);
        Mouse(pLead, WM_RBUTTONDOWN, b.x, b.y);
        PumpPendingMessages();
        EXPECT_TRUE(Profiles(pLead).empty());
    }
    // With windows again, a profile is drawn as ever.
    m_arrBoxes.clear();
    EXPECT_NE(DrawProfile(pLead, {{4, 4}, {20, 12}, {28, 20}}), nullptr);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, TheMeasuringMarkersAreDraggedAlongTheLineAndKeepTheirOrder)
{
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    CGraphicLayerProfiles* pLayer = DrawProfile(pView, {{10, 10}, {30, 10}, {50, 10}});
    ASSERT_NE(pLayer, nullptr);
    auto* pWindow = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
    ASSERT_NE(pWindow, nullptr);
    Activate(pView);
    // The cursor says what a press would take: a vertex, the whole line, nothing; an unselected
    // profile is taken by the hand.
    const auto cursorAt = [&](int column, int row)
    {
        const CPoint at = PointOf(pImage, column, row);
        Mouse(pView, WM_MOUSEMOVE, at.x, at.y);
        return GetWindowCursor(pView->GetSafeHwnd());
    };
    // The program's own pictures.
    const auto programCursor = [](UINT nId) { return LoadCursor(nullptr, MAKEINTRESOURCEA(nId)); };
    ASSERT_NE(programCursor(IDC_CURSOR_HAND_CIRCLE), nullptr);
    EXPECT_EQ(cursorAt(30, 10), programCursor(IDC_CURSOR_HAND_CIRCLE));
    EXPECT_EQ(cursorAt(20, 11), programCursor(IDC_CURSOR_CROSS));
    EXPECT_EQ(cursorAt(30, 50), nullptr);
    pLayer->SetSelected(false);
    EXPECT_EQ(cursorAt(20, 10), programCursor(IDC_CURSOR_HAND_OPENED));
    pLayer->SetSelected(true);
    // While a tool runs the cursor is the usual one.
    pView->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM);
    EXPECT_EQ(cursorAt(20, 11), nullptr);
    Mouse(pView, WM_RBUTTONDOWN, 5, 5);
    // Without the curve window's distance tool there are no markers to hold.
    const CPoint first = PointOf(pImage, 18, 10);
    Mouse(pView, WM_MOUSEMOVE, first.x, first.y);
    EXPECT_GE(pView->GetHitIndex(), CSTMView::HIT_SEGMENT);
    pWindow->OnMeasureDistance();
    ASSERT_TRUE(pLayer->IsMeasuring());
    pView->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // The crosses stand at a fifth and four fifths of the 40 points.
    EXPECT_NEAR(pLayer->GetCrosses().GetWindowPoint(0).x, first.x, 1);
    EXPECT_EQ(pLayer->GetCrosses().GetSegmentIndex(1), 1);

    CRect client;
    pView->GetClientRect(&client);
    const double q = std::max(client.Width(), client.Height());
    const double length = pWindow->GetCurve()->GetMaxX(2, 2);
    // Each drag: where the marker is held, where it goes, which marker it is, what it becomes.
    const struct
    {
        CPoint from, to;
        int hit;
        double expected;
    } drags[] = {
        {{18, 10}, {30, 14}, CSTMView::HIT_FIRST_MARKER, 0.5},
        // Not past the second marker: a pixel of the window's side before it.
        {{30, 10}, {48, 10}, CSTMView::HIT_FIRST_MARKER, 0.8 - 1.0 / q},
        // Beyond the end: at the end.
        {{42, 10}, {63, 10}, CSTMView::HIT_SECOND_MARKER, 1.0},
        // Not before the first: a pixel after it, where the first came to stand.
        {{50, 10}, {12, 10}, CSTMView::HIT_SECOND_MARKER, 0.8},
    };
    for (const auto& drag : drags)
    {
        SCOPED_TRACE(drag.expected);
        const CPoint from = PointOf(pImage, drag.from.x, drag.from.y);
        Mouse(pView, WM_MOUSEMOVE, from.x, from.y);
        ASSERT_EQ(pView->GetHitIndex(), drag.hit);
        EXPECT_EQ(GetWindowCursor(pView->GetSafeHwnd()), programCursor(IDC_CURSOR_HAND_CROSS));
        Mouse(pView, WM_LBUTTONDOWN, from.x, from.y, MK_LBUTTON);
        const CPoint to = PointOf(pImage, drag.to.x, drag.to.y);
        Mouse(pView, WM_MOUSEMOVE, to.x, to.y, MK_LBUTTON);
        const int iMarker = drag.hit == CSTMView::HIT_FIRST_MARKER ? 0 : 1;
        const double expected = drag.expected;
        EXPECT_NEAR(pLayer->GetMarker(iMarker), expected, 1e-9);
        // The curve window's cross follows, held until the button goes up.
        EXPECT_NEAR(pWindow->GetCrossValue(iMarker + 1), expected * length, 1e-6 * length);
        Mouse(pView, WM_LBUTTONUP, to.x, to.y);
        EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
        EXPECT_LT(pLayer->GetMarker(0), pLayer->GetMarker(1));
        EXPECT_LE(pLayer->GetMarker(1), 1.0);
    }
    // The curve window without the focus shows its cross where the image's marker takes it.
    pWindow->SendMessage(WM_KILLFOCUS, 0, 0);
    ASSERT_EQ(pWindow->GetMeasureDistanceState(), 17);
    const CPoint held = PointOf(pImage, 42, 10);
    Mouse(pView, WM_MOUSEMOVE, held.x, held.y);
    Mouse(pView, WM_LBUTTONDOWN, held.x, held.y, MK_LBUTTON);
    const CPoint moved = PointOf(pImage, 46, 10);
    Mouse(pView, WM_MOUSEMOVE, moved.x, moved.y, MK_LBUTTON);
    Mouse(pView, WM_LBUTTONUP, moved.x, moved.y);
    EXPECT_NEAR(pLayer->GetMarker(1), 0.9, 1e-9);
    const int x = static_cast<int>(std::lround(pWindow->GetCrossPixel(2)));
    const int y = pWindow->GetGripBottom() + 3;
    CClientDC curveDC(pWindow);
    EXPECT_NE(curveDC.GetPixel(x, y), curveDC.GetPixel(x + 4, y)) << "no cross at " << x;
    // The tool off: the markers are no longer held.
    pWindow->OnMeasureDistance();
    EXPECT_FALSE(pLayer->IsMeasuring());
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}

TEST_F(STMViewProfilesTest, AWaveletLineEndsAtItsSecondClickAndItsHiddenProfileGoesAfterTheAnalysis)
{
    SetWaveletAnalysisRunner([](CImageSTM*, CCurve*, double, int, int, CWnd*) { return true; });
    CSTMView* pView = OpenImageOf(64, [](int r, int c) { return r + c; });
    ASSERT_NE(pView, nullptr);
    CImageSTM* pImage = pView->GetImage();
    const int windows = CurveWindowCount();
    bool bAnalysed = false;
    bool bCurveShown = true;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (!dynamic_cast<CDialogWaveletAnalysis*>(pDialog))
                return;
            bAnalysed = true;
            // Meanwhile the line's profile has a curve window, never shown.
            const std::vector<CGraphicLayerProfiles*> profiles = Profiles(pView);
            auto* pWindow =
                profiles.empty() ? nullptr : dynamic_cast<CCurveView*>(profiles[0]->GetProfileWindow());
            bCurveShown = !pWindow || pWindow->GetParentFrame()->IsWindowVisible();
            pDialog->EndDialog(IDCANCEL);
        });
    pView->SendMessage(WM_COMMAND, ID_PROCESS_STM_WAVELET);
    ASSERT_TRUE(pView->IsWaveletLine());
    EXPECT_EQ(Pane(0), "Click mouse left button and drag line");
    Click(pView, PointOf(pImage, 10, 10));
    const CPoint end = PointOf(pImage, 50, 30);
    Mouse(pView, WM_MOUSEMOVE, end.x, end.y);
    EXPECT_EQ(Pane(0), "Press mouse button to end line");
    Click(pView, end);
    PumpPendingMessages();
    SetDialogTestHook({});
    SetWaveletAnalysisRunner({});
    EXPECT_TRUE(bAnalysed) << "the second click did not end the line";
    EXPECT_FALSE(bCurveShown);
    EXPECT_FALSE(pView->IsWaveletLine());
    EXPECT_TRUE(Profiles(pView).empty());
    EXPECT_EQ(CurveWindowCount(), windows);
    EXPECT_EQ(pView->GetToolState(), CSTMView::TOOL_STATE_IDLE);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());

    // A wavelet line given up for another tool leaves no wavelet behind for the next line, which
    // a multiple profile would otherwise hide and end at its second click.
    SetWaveletAnalysisRunner([](CImageSTM*, CCurve*, double, int, int, CWnd*) { return true; });
    pView->SendMessage(WM_COMMAND, ID_PROCESS_STM_WAVELET);
    ASSERT_TRUE(pView->IsWaveletLine());
    pView->SendMessage(WM_COMMAND, ID_PROCESS_ZOOM);
    SetWaveletAnalysisRunner({});
    EXPECT_FALSE(pView->IsWaveletLine());
}

TEST(ImageProfileWalkTest, EveryDirectionWalksFromTheFirstPointToTheLast)
{
    // Data column c and row r hold 100 r + c; the walks start at the centre of a 21 x 21 image.
    CImageSTM image;
    image.SetSize(21, 21);
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 21; ++c)
            image.m_mxData[r][c] = 100.0 * r + c;
    image.UpdateLimits();
    image.SetRelativeZValue(false);
    image.SetXAmplitude(CMeasure(21, "nm"));
    image.SetYAmplitude(CMeasure(21, "nm"));
    image.SetZAmplitude(CMeasure(2020, "nm"));
    const struct
    {
        int dc, dr;
        std::vector<int> offsets;
    } cases[] = {
        // Shallow: along the columns, the rows following the slope.
        {4, 2, {0, 1, 1, 2, 2}},
        {-4, 2, {0, 1, 1, 2, 2}},
        {4, -2, {0, 0, -1, -1, -2}},
        {-4, -2, {0, 0, -1, -1, -2}},
        // Steep: along the rows, the columns following.
        {2, 4, {0, 1, 1, 2, 2}},
        {-2, 4, {0, 0, -1, -1, -2}},
        {2, -4, {0, 1, 1, 2, 2}},
        {-2, -4, {0, 0, -1, -1, -2}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.dc << " " << test.dr);
        CGraphicLayerProfiles layer;
        CArray<CPoint> points;
        // Display columns count from the other side.
        points.Add(CPoint(20 - 10, 10));
        points.Add(CPoint(20 - (10 + test.dc), 10 + test.dr));
        layer.SetPoints(points);
        std::unique_ptr<CCurveProfile> pCurve(image.BuildProfile(&layer, false));
        ASSERT_NE(pCurve, nullptr);
        ASSERT_EQ(pCurve->GetNumberOfPoints(0), 5);
        const bool bShallow = std::abs(test.dc) > std::abs(test.dr);
        std::vector<double> values;
        for (int i = 0; i < 5; ++i)
            values.push_back(pCurve->GetY(0, i));
        std::vector<double> expected;
        for (int i = 0; i < 5; ++i)
        {
            const int walked = test.offsets[i];
            const int step = i * ((bShallow ? test.dc : test.dr) > 0 ? 1 : -1);
            const int c = 10 + (bShallow ? step : walked);
            const int r = 10 + (bShallow ? walked : step);
            expected.push_back(100.0 * r + c);
        }
        // The curve runs from left to right on the screen; a walk to the left comes reversed.
        if (values.front() != expected.front())
            std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(values, expected);
        EXPECT_DOUBLE_EQ(expected.back() == 100.0 * 10 + 10 ? expected.front() : expected.back(),
                         100.0 * (10 + test.dr) + (10 + test.dc))
            << "the walk ends at the last point";
    }
}
