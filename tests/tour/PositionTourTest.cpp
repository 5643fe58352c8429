#include <gtest/gtest.h>

#include "app/ZoltApp.h"
#include "console/MainDAFrame.h"
#include "console/PositionView.h"
#include "platform/ui/FrameWnd.h"
#include "tour/TourTest.h"

namespace
{
// View > Position on the simulated board and unit, as the microscopist watches the tip's height
// while scanning.
class PositionTour : public TourTest
{
};
} // namespace

TEST_F(PositionTour, ThePositionWindowShowsTheZBarWhileScanningAndItsCloseBoxClosesIt)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    EXPECT_FALSE(Menu("View/Position"));
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Position"));
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(pFrame->m_pPositionView, nullptr);
    CPositionView* pView = pFrame->m_pPositionView;
    EXPECT_NE(WindowTitled("Position"), nullptr) << WindowTitles();
    EXPECT_TRUE(pView->GetZBar().IsWindowVisible());
    // The bar is painted in a state's colour.
    const TourPicture_t bar = Shown(&pView->GetZBar());
    ASSERT_FALSE(bar.IsEmpty());
    const COLORREF clrCorner = bar.At(0, 0);
    EXPECT_TRUE(clrCorner == RGB(255, 255, 255) || clrCorner == RGB(255, 255, 200) ||
                clrCorner == RGB(252, 150, 150))
        << std::hex << clrCorner;
    pView->GetParentFrame()->SendMessage(WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor("the window closed", [&] { return pFrame->m_pPositionView == nullptr; }));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
