#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "data/Curve.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "foundation/Measure.h"
#include "platform/ui/ClientDC.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace fs = std::filesystem;

namespace
{
// A profile dragged over a large image, as a microscopist follows a feature with its end.
class ImageToolsFourTour : public TourTest
{
protected:
    static CSTMView* FrontImage() { return dynamic_cast<CSTMView*>(ActiveView()); }
    static void MouseAt(CWnd* pWnd, UINT nMessage, const CPoint& point, UINT nFlags = 0)
    {
        pWnd->SendMessage(nMessage, nFlags, MAKELPARAM(point.x, point.y));
    }
    // What the window holds between the two points now, without painting it first.
    static std::vector<COLORREF> HeldBetween(CWnd* pWnd, const CPoint& a, const CPoint& b)
    {
        CClientDC dc(pWnd);
        std::vector<COLORREF> pixels;
        for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
            for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x)
                pixels.push_back(dc.GetPixel(x, y));
        return pixels;
    }
};

constexpr int SIDE = 1024;

// 1024 x 1024 points over 1 µm whose value differs from each neighbour's, so that a line left
// behind shows.
bool WriteLargeImage(const fs::path& path)
{
    CImageSTM image;
    image.SetSize(SIDE, SIDE);
    for (int r = 0; r < SIDE; ++r)
        for (int c = 0; c < SIDE; ++c)
            image.m_mxData[r][c] = ((r * 13 + c * 7) % 97) / 97.0;
    image.UpdateLimits();
    image.SetXAmplitude(CMeasure(1000.0, "nm"));
    image.SetYAmplitude(CMeasure(1000.0, "nm"));
    image.SetZAmplitude(CMeasure(1.0, "nm"));
    return image.SaveToFile(path.string().c_str()) != FALSE;
}
} // namespace

TEST_F(ImageToolsFourTour, AProfilesEndDraggedOverALargeImageTakesItsLineAndCurveAlongAndLeavesNoTrail)
{
    ASSERT_TRUE(WriteLargeImage(DataFolder() / "large.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "large.stp").string()}));
    CSTMView* pView = FrontImage();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(WaitForPicture(pView, "the image",
                               [](const TourPicture_t& shown) { return shown.ShowsSomething(); }));
    ASSERT_TRUE(Menu("Process/Profile"));
    const CPoint start = ImagePoint(pView, 100, 500);
    const CPoint end = ImagePoint(pView, 900, 500);
    ASSERT_TRUE(Do("drawing a level profile with two clicks and ending it with the right button",
                   [pView, start, end]
                   {
                       tour_input::Click(pView, &start);
                       MouseAt(pView, WM_MOUSEMOVE, end);
                       tour_input::Click(pView, &end);
                       MouseAt(pView, WM_RBUTTONDOWN, end, MK_RBUTTON);
                       return ::testing::AssertionSuccess();
                   }));
    CGraphicLayerProfiles* pLayer = nullptr;
    for (int i = 0; i < pView->GetLayerCount() && !pLayer; ++i)
        pLayer = dynamic_cast<CGraphicLayerProfiles*>(pView->GetLayer(i));
    ASSERT_NE(pLayer, nullptr);
    auto* pCurve = dynamic_cast<CCurveView*>(pLayer->GetProfileWindow());
    ASSERT_NE(pCurve, nullptr) << "the profile has no curve window";
    EXPECT_EQ(Title(pCurve->GetParent()), "Profile from " + Title(pView->GetParent()));
    ASSERT_TRUE(Activate("large.stp"));

    // The end held and taken down, up and down again in steps, the button still down.
    const CPoint below = ImagePoint(pView, 900, 560);
    ASSERT_TRUE(Do("dragging the profile's end down and up the image",
                   [pView, end]
                   {
                       MouseAt(pView, WM_MOUSEMOVE, end);
                       if (pView->GetHitIndex() != 1)
                           return ::testing::AssertionFailure() << "the mouse is not over the end";
                       MouseAt(pView, WM_LBUTTONDOWN, end, MK_LBUTTON);
                       for (const int row : {540, 470, 560})
                           MouseAt(pView, WM_MOUSEMOVE, ImagePoint(pView, 900, row), MK_LBUTTON);
                       return ::testing::AssertionSuccess();
                   }));
    // The image is drawn smaller than its points: the end lands within a point of the mouse.
    ASSERT_EQ(pLayer->GetPoints().GetSize(), 2);
    const CPoint first = pLayer->GetPoints()[0];
    const CPoint last = pLayer->GetPoints()[1];
    EXPECT_NEAR(last.x, 900, 1);
    EXPECT_NEAR(last.y, 560, 1);
    const CCurve* pProfile = pCurve->GetCurve();
    ASSERT_NE(pProfile, nullptr);
    EXPECT_EQ(pProfile->GetNumberOfPoints(0), last.x - first.x + 1) << "one sample a column";
    // What each step painted is what a whole new picture shows: the line where it is, none where
    // it was.
    const CPoint from = ImagePoint(pView, 850, 460);
    const CPoint to(below.x + 8, below.y + 8);
    const std::vector<COLORREF> held = HeldBetween(pView, from, to);
    const TourPicture_t shown = Shown(pView);
    EXPECT_TRUE(shown.ShowsSomething());
    EXPECT_EQ(HeldBetween(pView, from, to), held) << "the dragged line left a trail or was not drawn whole";
    MouseAt(pView, WM_LBUTTONUP, below);
    EXPECT_FALSE(pView->IsDragging());
}
