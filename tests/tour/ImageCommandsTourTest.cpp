#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/View.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMDoc.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// The image window's commands whose result is known pixel by pixel: a filter opens its result in a
// window of its own, titled with the process, and leaves the image it ran on as it was.
class ImageCommandsTour : public TourTest
{
protected:
    static const CImageSTM* FrontImage()
    {
        const auto* pView = dynamic_cast<CSTMView*>(ActiveView());
        return pView ? pView->GetImage() : nullptr;
    }
    // Every pixel of the image is the one value() gives for its row and column, within the tolerance.
    static ::testing::AssertionResult Holds(const CImageSTM& image, int iRows, int iColumns,
                                            const std::function<double(int, int)>& value,
                                            double lfTolerance = 1e-9)
    {
        if (image.GetRows() != iRows || image.GetColumns() != iColumns)
            return ::testing::AssertionFailure()
                   << "the image has " << image.GetRows() << " x " << image.GetColumns() << " pixels";
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
                if (std::abs(image.m_mxData[r][c] - value(r, c)) > lfTolerance)
                    return ::testing::AssertionFailure() << "pixel (" << r << ", " << c << ") holds "
                                                         << image.m_mxData[r][c] << ", not " << value(r, c);
        return ::testing::AssertionSuccess();
    }
};
} // namespace

// Horizontal Mirror turns each line end to end, Vertical Mirror the lines' order, Reverse the
// heights' sign, Rotate180 both orders, Rotate-90 the lines into columns, and Duplicate copies;
// Rotate90 on the quarter turn gives the first image back.
TEST_F(ImageCommandsTour, TheMirrorsTurnsReverseAndDuplicateOpenTheMovedPixelsInNewWindows)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CMDIChildWnd* pSourceWindow = ActiveWindow();
    ASSERT_NE(FrontImage(), nullptr);
    const CImageSTM source(*FrontImage());
    const int R = source.GetRows();
    const int C = source.GetColumns();
    const auto at = [&source](int r, int c) { return source.m_mxData[r][c]; };
    const struct
    {
        const char* pszMenu;
        const char* pszTitleEnd;
        bool bTurned;
        std::function<double(int, int)> value;
    } filters[] = {
        {"Process/Filter/Horizontal Mirror", "(100.0nm x 50.0nm) :Horizontal mirror", false,
         [&](int r, int c) { return at(r, C - 1 - c); }},
        {"Process/Filter/Vertical Mirror", "(100.0nm x 50.0nm) :Vertical mirror", false,
         [&](int r, int c) { return at(R - 1 - r, c); }},
        {"Process/Filter/Reverse", "(100.0nm x 50.0nm) :reverse", false,
         [&](int r, int c) { return -at(r, c); }},
        {"Process/Filter/Rotate180", "(100.0nm x 50.0nm) :rotate180", false,
         [&](int r, int c) { return at(R - 1 - r, C - 1 - c); }},
        {"Process/Filter/Rotate-90", "(50.0nm x 100.0nm) :rotate-90", true,
         [&](int r, int c) { return at(c, C - 1 - r); }},
        {"Process/Filter/Duplicate", "(100.0nm x 50.0nm) :duplicate", false, at},
    };
    for (const auto& filter : filters)
    {
        SCOPED_TRACE(filter.pszMenu);
        const std::size_t nWindows = Windows().size();
        ASSERT_TRUE(Activate(pSourceWindow));
        ASSERT_TRUE(Menu(filter.pszMenu));
        ASSERT_TRUE(WaitFor("the filtered image's window", [&] { return Windows().size() == nWindows + 1; }))
            << WindowTitles();
        EXPECT_NE(Title(ActiveWindow()).Find(filter.pszTitleEnd), -1) << Title(ActiveWindow()).GetString();
        ASSERT_NE(FrontImage(), nullptr);
        EXPECT_TRUE(Holds(*FrontImage(), filter.bTurned ? C : R, filter.bTurned ? R : C, filter.value));
    }
    ASSERT_TRUE(Activate(":rotate-90"));
    ASSERT_TRUE(Menu("Process/Filter/Rotate90"));
    EXPECT_NE(Title(ActiveWindow()).Find(":rotate-90 :rotate90"), -1) << Title(ActiveWindow()).GetString();
    EXPECT_TRUE(Holds(*FrontImage(), R, C, at));
    ASSERT_TRUE(Activate(pSourceWindow));
    EXPECT_TRUE(Holds(*FrontImage(), R, C, at)) << "a filter changed the image it ran on";
}

// Copy Data Matrix puts the heights on the clipboard as text: a line per row from the last row to
// the first, each from the last column to the first, the values apart by tabs.
TEST_F(ImageCommandsTour, CopyDataMatrixPutsTheHeightsOnTheClipboardLastRowAndLastColumnFirst)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_NE(FrontImage(), nullptr);
    const CImageSTM& image = *FrontImage();
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Menu("Edit/Copy Data Matrix"));
    std::istringstream text(QGuiApplication::clipboard()->text().toStdString());
    std::vector<std::vector<double>> arrLines;
    for (std::string strLine; std::getline(text, strLine);)
    {
        std::istringstream line(strLine);
        std::vector<double> arrValues;
        for (double lfValue = 0; line >> lfValue;)
            arrValues.push_back(lfValue);
        arrLines.push_back(arrValues);
    }
    const int R = image.GetRows();
    const int C = image.GetColumns();
    ASSERT_EQ(arrLines.size(), static_cast<std::size_t>(R));
    for (int i = 0; i < R; ++i)
    {
        ASSERT_EQ(arrLines[i].size(), static_cast<std::size_t>(C)) << "line " << i;
        for (int j = 0; j < C; ++j)
            ASSERT_NEAR(arrLines[i][j], image.m_mxData[R - 1 - i][C - 1 - j], 1e-5)
                << "line " << i << ", value " << j;
    }
}

// Window > Real Size gives the image a screen pixel per pixel along its tighter side: the view grows
// or shrinks until the image's rows or columns just fill it. A maximised window is restored first.
TEST_F(ImageCommandsTour, RealSizeFitsTheViewToTheImagesPixelsAndRestoresAMaximisedWindowFirst)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    CMDIChildWnd* pWindow = ActiveWindow();
    CView* pView = ActiveView();
    ASSERT_NE(FrontImage(), nullptr);
    const int R = FrontImage()->GetRows();
    const int C = FrontImage()->GetColumns();
    const auto fits = [pView, R, C]
    {
        CRect rcClient;
        pView->GetClientRect(&rcClient);
        return std::max(R - rcClient.Height(), C - rcClient.Width()) == 0;
    };
    for (const bool bMaximised : {false, true})
    {
        SCOPED_TRACE(bMaximised ? "maximised" : "as it opened");
        if (bMaximised)
        {
            ASSERT_TRUE(Do("the window's maximise button",
                           [pWindow]
                           {
                               pWindow->ShowWindow(SW_SHOWMAXIMIZED);
                               return ::testing::AssertionSuccess();
                           }));
        }
        ASSERT_FALSE(fits());
        ASSERT_TRUE(Menu("Window/Real Size"));
        EXPECT_TRUE(WaitFor("the view at the image's size", fits));
        EXPECT_FALSE(pWindow->IsZoomed());
    }
}

// Fit 2nd (global) takes the second-order surface that best fits the whole image away: a tilted,
// bowed and twisted surface with nothing else on it comes out flat at 0.
TEST_F(ImageCommandsTour, FitSecondOrderGlobalFlattensASecondOrderSurfaceToZero)
{
    constexpr int SIDE = 64;
    CImageSTM surface;
    surface.SetSize(SIDE, SIDE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            surface.m_mxData[r][c] =
                2.0 + 0.01 * r + 0.02 * c + 0.003 * r * c + 0.001 * r * r + 0.002 * c * c;
    surface.UpdateLimits();
    surface.SetXAmplitude(CMeasure(100.0, "nm"));
    surface.SetYAmplitude(CMeasure(100.0, "nm"));
    surface.SetZAmplitude(CMeasure(1.0, "nm"));
    ASSERT_TRUE(surface.SaveToFile((DataFolder() / "bowl.stp").string().c_str()));
    ASSERT_TRUE(Start({(DataFolder() / "bowl.stp").string()}));
    const std::size_t nWindows = Windows().size();
    ASSERT_TRUE(Menu("Process/Filter/Fit 2nd (global)"));
    ASSERT_TRUE(WaitFor("the flattened image's window", [&] { return Windows().size() == nWindows + 1; }))
        << WindowTitles();
    EXPECT_NE(Title(ActiveWindow()).Find(":global fit 2nd"), -1) << Title(ActiveWindow()).GetString();
    ASSERT_NE(FrontImage(), nullptr);
    // The fit is made in single precision: within a thousandth of a nanometre of a surface that
    // rises 28 nm.
    EXPECT_TRUE(Holds(
        *FrontImage(), SIDE, SIDE, [](int, int) { return 0.0; }, 1e-3));
}

// Image to Curve opens a curve whose lines are the image's rows: point k of a line holds the
// row's pixel counted from its last column, at k steps of the image's width over its columns.
TEST_F(ImageCommandsTour, ImageToCurveOpensACurveOfTheRowsWithTheLastColumnFirst)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "ramp.stp").string()}));
    ASSERT_NE(FrontImage(), nullptr);
    const CImageSTM image(*FrontImage());
    const int R = image.GetRows();
    const int C = image.GetColumns();
    ASSERT_TRUE(Menu("Process/Image to Curve"));
    const CCurve* pCurve = nullptr;
    ASSERT_TRUE(WaitFor("the curve's window",
                        [&]
                        {
                            const auto* pView = dynamic_cast<CCurveView*>(ActiveView());
                            const auto* pDoc = pView ? dynamic_cast<CSTMDoc*>(pView->GetDocument()) : nullptr;
                            pCurve = pDoc ? dynamic_cast<const CCurve*>(pDoc->GetGraph()) : nullptr;
                            return pCurve != nullptr;
                        }))
        << WindowTitles();
    ASSERT_EQ(pCurve->GetNumberOfLines(), R);
    const double lfStep = image.GetXAmplitude().GetValue("nm") / (C - 1);
    for (int r = 0; r < R; ++r)
    {
        ASSERT_EQ(pCurve->GetNumberOfPoints(r), C) << "line " << r;
        for (int k = 0; k < C; ++k)
        {
            ASSERT_NEAR(pCurve->GetY(r, k), image.m_mxData[r][C - 1 - k], 1e-6)
                << "line " << r << ", point " << k;
            ASSERT_NEAR(pCurve->GetX(r, k) - pCurve->GetX(r, 0), k * lfStep, 1e-6)
                << "line " << r << ", point " << k;
        }
    }
}

// Window > Cascade lays the windows over each other, each a step further right and down than the
// one behind it and of one size, also one the user moved away and made small.
TEST_F(ImageCommandsTour, CascadeLaysTheWindowsEachAStepFurtherRightAndDown)
{
    for (const char* pszName : {"one.stp", "two.stp", "three.stp"})
        ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / pszName));
    ASSERT_TRUE(Start({(DataFolder() / "one.stp").string(), (DataFolder() / "two.stp").string(),
                       (DataFolder() / "three.stp").string()}));
    ASSERT_TRUE(WaitFor("the three images", [] { return Windows().size() == 3; })) << WindowTitles();
    ASSERT_TRUE(Do("the last window dragged to the corner and made small",
                   []
                   {
                       Windows().back()->MoveWindow(0, 0, 150, 120);
                       return ::testing::AssertionSuccess();
                   }));
    ASSERT_TRUE(Menu("Window/Cascade"));
    std::vector<CRect> arrRects;
    for (CMDIChildWnd* pWindow : Windows())
    {
        CRect rect;
        pWindow->GetWindowRect(&rect);
        arrRects.push_back(rect);
    }
    std::sort(arrRects.begin(), arrRects.end(),
              [](const CRect& a, const CRect& b) { return a.left < b.left; });
    const int iStepX = arrRects[1].left - arrRects[0].left;
    const int iStepY = arrRects[1].top - arrRects[0].top;
    EXPECT_GT(iStepX, 0);
    EXPECT_GT(iStepY, 0);
    EXPECT_EQ(arrRects[2].left - arrRects[1].left, iStepX);
    EXPECT_EQ(arrRects[2].top - arrRects[1].top, iStepY);
    for (const CRect& rect : arrRects)
    {
        EXPECT_EQ(rect.Width(), arrRects[0].Width());
        EXPECT_EQ(rect.Height(), arrRects[0].Height());
    }
}
