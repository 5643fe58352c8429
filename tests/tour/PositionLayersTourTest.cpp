#include <gtest/gtest.h>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "console/ButtonXYPosition.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogScanOptions.h"
#include "console/LayerPositionFigure.h"
#include "console/MainDAFrame.h"
#include "console/PositionView.h"
#include "console/TopoDlgBar.h"
#include "platform/win/Rect.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
constexpr COLORREF AXES = RGB(0, 0, 0);
constexpr COLORREF MARGIN_INSIDE = RGB(252, 40, 40);
constexpr COLORREF MARGIN_OUTSIDE = RGB(0, 128, 0);
constexpr COLORREF BACKGROUND = RGB(255, 255, 255);

// View > Position's XY picture drawn as its layers on the simulated board and unit.
using PositionLayersTour = TourTest;

int Count(const TourPicture_t& picture, COLORREF crColor)
{
    int n = 0;
    for (const COLORREF crPixel : picture.arrPixels)
        n += crPixel == crColor ? 1 : 0;
    return n;
}
} // namespace

TEST_F(PositionLayersTour, TheAxesAreDashedAndTheMarginIsGreenBeyondTheConvertersWindow)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // With no round turn-around, the XY gain's scroll arrow takes it down to the least gain whose
    // converter window holds a square of 3.9 µm; a round turn-around chosen after lengthens the
    // margin beyond that window.
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    CZoltDialogBar* pOptions = App()->GetMainDAFrame()->GetViewBar(ID_SCANNING_GENERAL_SETTINGS);
    ASSERT_NE(pOptions, nullptr);
    const CTourControls options(pOptions, CDialogScanOptions::CAPTION);
    ASSERT_TRUE(options.Type(IDC_EDIT_SCAN_OPTIONS_ROUND, "0\n"));
    const CTourControls control(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(control.Type(IDC_EDIT_TOPO_SIZE, "3900"));
    CWnd* pGainScroll = control.GetControl(IDC_SCROLL_XYGAIN);
    ASSERT_NE(pGainScroll, nullptr);
    for (int i = 0; i < 20; ++i)
        GetTopoDlgBar()->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINELEFT, 0),
                                     reinterpret_cast<LPARAM>(pGainScroll->GetSafeHwnd()));
    ASSERT_TRUE(control.Press(IDSEND));
    ASSERT_TRUE(options.Type(IDC_EDIT_SCAN_OPTIONS_ROUND, "80\n"));
    EXPECT_DOUBLE_EQ(GetScanOptions()->m_lfRoundPercent.load(), 80.0);
    ASSERT_TRUE(Menu("View/Position"));
    CPositionView* pView = App()->GetMainDAFrame()->m_pPositionView;
    ASSERT_NE(pView, nullptr);
    CButtonXYPosition& picture = pView->GetXYButton();

    // The axes' dashes: 18 steps drawn, 6 left out, from the left edge along the middle row.
    EXPECT_TRUE(WaitForPicture(&picture, "the dashed axes",
                               [](const TourPicture_t& shown)
                               {
                                   // Rows of the layers count from the bottom.
                                   const int y = shown.cy - 1 - shown.cy / 2;
                                   return shown.cx > 24 && shown.At(0, y) == AXES &&
                                          shown.At(17, y) == AXES && shown.At(18, y) == BACKGROUND &&
                                          shown.At(23, y) == BACKGROUND && shown.At(24, y) == AXES;
                               }));
    // The converter reaches the square (the gain follows the scan): the margin's ends beyond it
    // show in the outside colour, its part within it in the inside colour, under the square.
    const auto* pMargin =
        dynamic_cast<const CLayerPositionFigure*>(picture.FindLayer(CButtonXYPosition::FIGURE_MARGIN));
    ASSERT_NE(pMargin, nullptr);
    ASSERT_TRUE(pMargin->HasCorners());
    const TourPicture_t shown = Shown(&picture);
    EXPECT_GT(Count(shown, MARGIN_OUTSIDE), 0);
    int iInside = 0;
    for (int y = 0; y < pMargin->GetHeight(); ++y)
        for (int x = 0; x < pMargin->GetWidth(); ++x)
            iInside += pMargin->GetPixel(x, y) == CLayerPosition::OpaquePixel(MARGIN_INSIDE) ? 1 : 0;
    EXPECT_GT(iInside, 0);

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
