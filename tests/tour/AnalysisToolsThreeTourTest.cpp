#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "data/ButtonLayered.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/ButtonLattice.h"

namespace
{
// The lattice marking on the lattice dialog's preview, with the mouse, the keys and the focus.
class AnalysisToolsThreeTour : public TourTest
{
protected:
    static constexpr int IMAGE_SIZE = 64;

    ::testing::AssertionResult OpenBumps()
    {
        CImageSTM image;
        image.SetSize(IMAGE_SIZE, IMAGE_SIZE);
        for (int r = 0; r < IMAGE_SIZE; ++r)
            for (int c = 0; c < IMAGE_SIZE; ++c)
            {
                const double dx = (c % 8) - 4;
                const double dy = (r % 8) - 4;
                image.m_mxData[r][c] = std::exp(-(dx * dx + dy * dy) / 3.0);
            }
        image.UpdateLimits();
        image.SetXAmplitude(CMeasure(64.0, "nm"));
        image.SetYAmplitude(CMeasure(64.0, "nm"));
        image.SetZAmplitude(CMeasure(1.0, "nm"));
        m_path = DataFolder() / "bumps.stp";
        if (!image.SaveToFile(m_path.string().c_str()))
            return ::testing::AssertionFailure() << "bumps.stp could not be written";
        return Start({m_path.string()});
    }
    // The client point of the preview over the grid pixel.
    static POINT GridPoint(CWnd* pPreview, CPoint grid)
    {
        CRect client;
        pPreview->GetClientRect(&client);
        const ::SIZE fitted =
            CButtonLayered::FittedSize(IMAGE_SIZE, IMAGE_SIZE, client.Width(), client.Height());
        return {static_cast<int>((grid.x + 0.5) * fitted.cx / IMAGE_SIZE),
                static_cast<int>((grid.y + 0.5) * fitted.cy / IMAGE_SIZE)};
    }
    static long Whites(CWnd* pWnd)
    {
        const TourPicture_t picture = Shown(pWnd);
        return static_cast<long>(
            std::count(picture.arrPixels.begin(), picture.arrPixels.end(), RGB(255, 255, 255)));
    }

    // A number as an edit shows it, with a decimal point or comma.
    static double Number(CString strText)
    {
        strText.Replace(',', '.');
        std::istringstream stream(strText.GetString());
        stream.imbue(std::locale::classic());
        double value = NAN;
        stream >> value;
        return value;
    }

    std::filesystem::path m_path;
};
} // namespace

TEST_F(AnalysisToolsThreeTour,
       TheLatticePreviewShowsItsFindWindowTakesAltEnterAndEndsTheMarkingWhenTheFocusLeaves)
{
    ASSERT_TRUE(OpenBumps());
    double centreAfterClick = 0.0;
    double centreAfterKey = 0.0;
    long withBox = 0;
    long withoutBox = 0;
    CString strAfterClick;
    CString strAltHint;
    CString strAfterAltEnter;
    CString strAngle;
    bool bFocused = false;
    bool bVectorAfterFocusLeft = true;
    CString strAfterFocusLeft;
    CString strVectorsAngle;
    OnDialog("Lattice - " + PathText(m_path) + " (64.0nm x 64.0nm) (nm)",
             [&](CTourControls& dialog)
             {
                 CWnd* pPreview = dialog.GetControl(IDC_LATTICE_IMAGE);
                 ASSERT_NE(pPreview, nullptr);
                 // Outside a marking a click places the lattice's centre, and the arrows step it.
                 const POINT place = GridPoint(pPreview, CPoint(20, 10));
                 tour_input::Click(pPreview, &place);
                 centreAfterClick = Number(dialog.GetText(IDC_LATTICE_CENTERX));
                 tour_input::PressKey(pPreview, VK_RIGHT);
                 EXPECT_EQ(QApplication::focusWidget(), pPreview->GetWidget());
                 centreAfterKey = Number(dialog.GetText(IDC_LATTICE_CENTERX));
                 EXPECT_TRUE(dialog.Choose(IDC_LATTICE_LOOK_FOR, "Maximum"));
                 EXPECT_TRUE(dialog.Check(IDC_LATTICE_VECTOR, true));
                 // The mouse over the picture carries the cross and the find window around it.
                 const POINT over = GridPoint(pPreview, CPoint(20, 30));
                 tour_input::MoveMouse(pPreview, &over);
                 withBox = Whites(pPreview);
                 EXPECT_TRUE(dialog.Choose(IDC_LATTICE_LOOK_FOR, "None"));
                 withoutBox = Whites(pPreview);

                 tour_input::Click(pPreview, &over);
                 strAfterClick = StatusPane(0);
                 strAltHint = StatusPane(3);
                 bFocused = QApplication::focusWidget() == pPreview->GetWidget();
                 // Alt+Enter takes the point under the mouse, and the dialog stays.
                 const POINT next = GridPoint(pPreview, CPoint(28, 30));
                 tour_input::MoveMouse(pPreview, &next);
                 for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                 {
                     QKeyEvent key(type, Qt::Key_Return, Qt::AltModifier);
                     QApplication::sendEvent(QApplication::focusWidget(), &key);
                 }
                 PumpPendingMessages();
                 strAfterAltEnter = StatusPane(0);
                 // With two points the bar tells the angle the third would make with the first vector.
                 const POINT third = GridPoint(pPreview, CPoint(20, 22));
                 tour_input::MoveMouse(pPreview, &third);
                 strAngle = StatusPane(1);

                 // Another control takes the focus: the half-marked vectors are given up.
                 EXPECT_TRUE(dialog.Type(IDC_LATTICE_WIN_SIZE, "19"));
                 bVectorAfterFocusLeft = dialog.IsChecked(IDC_LATTICE_VECTOR);
                 strAfterFocusLeft = StatusPane(0);
                 // Three points mark the vectors; the bar tells the angle between them.
                 EXPECT_TRUE(dialog.Check(IDC_LATTICE_VECTOR, true));
                 for (const CPoint& grid : {CPoint(20, 30), CPoint(28, 30), CPoint(28, 22)})
                 {
                     const POINT point = GridPoint(pPreview, grid);
                     tour_input::Click(pPreview, &point);
                 }
                 strVectorsAngle = StatusPane(1);
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_CANCEL));
             });
    ASSERT_TRUE(Menu("Process/Lattice..."));
    EXPECT_NEAR(centreAfterClick, 20.0, 1e-9);
    EXPECT_NEAR(centreAfterKey, 20.64, 1e-9);
    // The find window is a dotted white square of 19 pixels of the image around the point.
    EXPECT_GT(withBox, withoutBox);
    EXPECT_EQ(strAfterClick, CButtonLattice::TEXT_SECOND_POINT);
    EXPECT_EQ(strAltHint, CButtonLattice::TEXT_ALT_ENTER[1]);
    EXPECT_TRUE(bFocused);
    EXPECT_EQ(strAfterAltEnter, CButtonLattice::TEXT_THIRD_POINT);
    // The bar keeps the text after its leading tab.
    EXPECT_GE(strAngle.Find("(20 , 22) angle: 90 Degrees"), 0) << strAngle.GetString();
    EXPECT_FALSE(bVectorAfterFocusLeft);
    EXPECT_EQ(strAfterFocusLeft, "Ready");
    EXPECT_EQ(strVectorsAngle, "angle v1-v2: 45 Degrees");
}

TEST_F(AnalysisToolsThreeTour, VectorsMarkedWithTheMouseInTheMeshAverageShowTheirAveragedCellAtOnce)
{
    ASSERT_TRUE(OpenBumps());
    CString strWhileMarking;
    CString strAfterMarking;
    bool bZoomChanged = false;
    OnDialog("Mesh Average - " + PathText(m_path) + " (64.0nm x 64.0nm) (nm)",
             [&](CTourControls& dialog)
             {
                 CWnd* pPreview = dialog.GetControl(IDC_LATTICE_IMAGE);
                 CWnd* pZoom = dialog.GetControl(IDC_BUTTON_ZOOMLATTICE);
                 ASSERT_NE(pPreview, nullptr);
                 ASSERT_NE(pZoom, nullptr);
                 EXPECT_TRUE(dialog.Choose(IDC_LATTICE_LOOK_FOR, "None"));
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_MARK_VECTORS));
                 strWhileMarking = dialog.GetText(IDC_LATTICE_ACTIVE_LAYER);
                 const TourPicture_t zoomWhileMarking = Shown(pZoom);
                 // Two bumps along each axis from the first: cells of 16 nm.
                 for (const CPoint& grid : {CPoint(19, 19), CPoint(35, 19), CPoint(19, 35)})
                 {
                     const POINT point = GridPoint(pPreview, grid);
                     tour_input::Click(pPreview, &point);
                 }
                 strAfterMarking = dialog.GetText(IDC_LATTICE_ACTIVE_LAYER);
                 bZoomChanged = Shown(pZoom).arrPixels != zoomWhileMarking.arrPixels;
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_CANCEL));
             });
    ASSERT_TRUE(Menu("Process/Mesh Average..."));
    EXPECT_EQ(strWhileMarking, "Zoom");
    EXPECT_EQ(strAfterMarking, "Pattern");
    EXPECT_TRUE(bZoomChanged) << "the averaged cell takes the zoom's place";
}

TEST_F(AnalysisToolsThreeTour,
       TheMeshAverageShowsTheCellUnderTheMouseAndCrossesOutEachDiscardedOneUntilItIsClickedAgain)
{
    ASSERT_TRUE(OpenBumps());
    long before = -1;
    long discarded = -1;
    long restored = -1;
    std::vector<int> innerLines;
    std::vector<COLORREF> blackLines;
    CString strWhileDiscarding;
    CString strAfterRightClick;
    OnDialog("Mesh Average - " + PathText(m_path) + " (64.0nm x 64.0nm) (nm)",
             [&](CTourControls& dialog)
             {
                 CWnd* pPreview = dialog.GetControl(IDC_LATTICE_IMAGE);
                 ASSERT_NE(pPreview, nullptr);
                 auto greens = [pPreview]
                 {
                     const TourPicture_t picture = Shown(pPreview);
                     return static_cast<long>(std::count(picture.arrPixels.begin(), picture.arrPixels.end(),
                                                         CButtonLattice::IMAGE_POINT_COLOR));
                 };
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LATTICE_DISCARD));
                 const POINT elsewhere = GridPoint(pPreview, CPoint(10, 10));
                 tour_input::MoveMouse(pPreview, &elsewhere);
                 const TourPicture_t pictureKept = Shown(pPreview);
                 // The cell under the mouse shows dotted, and the bar says how to end.
                 const POINT cell = GridPoint(pPreview, CPoint(34, 30));
                 tour_input::MoveMouse(pPreview, &cell);
                 strWhileDiscarding = StatusPane(2);
                 before = greens();
                 tour_input::Click(pPreview, &cell);
                 discarded = greens();
                 tour_input::Click(pPreview, &cell);
                 restored = greens();
                 tour_input::Click(pPreview, &cell);
                 tour_input::MoveMouse(pPreview, &elsewhere);
                 const TourPicture_t pictureDiscarded = Shown(pPreview);
                 ASSERT_EQ(pictureDiscarded.cx, pictureKept.cx);
                 // A row across the discarded cell crosses the lines of its net along the second
                 // vector, evenly spaced; those inside the cell are new: runs of pixels turned green.
                 // Of two rows 2 pixels apart at most one lies on a line along the first vector.
                 auto turned = [&](int y)
                 {
                     std::vector<int> starts;
                     bool bInRun = false;
                     for (int x = 0; x < pictureDiscarded.cx; ++x)
                     {
                         const bool bTurned =
                             pictureDiscarded.At(x, y) == CButtonLattice::IMAGE_POINT_COLOR &&
                             pictureKept.At(x, y) != CButtonLattice::IMAGE_POINT_COLOR;
                         if (bTurned && !bInRun)
                             starts.push_back(x);
                         bInRun = bTurned;
                     }
                     return starts;
                 };
                 const std::vector<int> first = turned(cell.y);
                 const std::vector<int> second = turned(cell.y + 2);
                 innerLines = first.size() > second.size() ? first : second;
                 // With a black lattice the discarded cell's net is black too.
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_BLACKNET, true));
                 const TourPicture_t pictureBlack = Shown(pPreview);
                 const int y = first.size() > second.size() ? cell.y : cell.y + 2;
                 for (int x : innerLines)
                     blackLines.push_back(pictureBlack.At(x, y));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_BLACKNET, false));
                 // The right button ends the discarding; the cell stays crossed out.
                 tour_input::RightClick(pPreview, &cell);
                 strAfterRightClick = StatusPane(2);
                 EXPECT_GT(greens(), before);
                 EXPECT_TRUE(dialog.Press(IDC_LATTICE_CANCEL));
             });
    ASSERT_TRUE(Menu("Process/Mesh Average..."));
    EXPECT_GT(discarded, before);
    ASSERT_EQ(innerLines.size(), static_cast<std::size_t>(CButtonLattice::CELL_SUBDIVISIONS - 1));
    for (std::size_t i = 2; i < innerLines.size(); ++i)
        EXPECT_NEAR(innerLines[i] - innerLines[i - 1], innerLines[1] - innerLines[0], 1);
    EXPECT_EQ(blackLines, std::vector<COLORREF>(innerLines.size(), RGB(0, 0, 0)));
    EXPECT_EQ(restored, before);
    EXPECT_EQ(strWhileDiscarding, CButtonLattice::TEXT_RIGHT_BUTTON_ENDS_DISCARDING);
    EXPECT_EQ(strAfterRightClick, CButtonLattice::TEXT_ARROW_KEYS);
}
