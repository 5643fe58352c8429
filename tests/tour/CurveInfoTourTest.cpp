#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ui/ClientDC.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/CurveTour.h"
#include "tour/TourFiles.h"

namespace
{
using CurveInfoTour = CurveTour;
} // namespace

TEST_F(CurveInfoTour, ACurvesInfoPlotsItWithACrosshairThatMeasuresAndItsEditedCommentsAreSaved)
{
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(Start({(DataFolder() / "curve.iv.cur").string()}));
    ASSERT_NE(WindowTitled("curve.iv.cur"), nullptr) << WindowTitles();
    bool bPlotted = false;
    bool bCrossDrawn = false;
    bool bOneCrossAfterARepaint = false;
    CString strReadout;
    CString strCommentLine;
    OnDialog("Info",
             [&](CTourControls& info)
             {
                 CWnd* pPreview = info.GetControl(IDC_IMAGE);
                 ASSERT_NE(pPreview, nullptr) << "Info shows no plot";
                 bPlotted = ShowsSomething(Shown(pPreview));
                 CRect rcClient;
                 pPreview->GetClientRect(&rcClient);
                 // Pixels on the vertical lines of crosses at two places, away from the middle row.
                 const POINT ptFirst = {rcClient.Width() / 2, rcClient.Height() / 2};
                 const POINT ptSecond = {rcClient.Width() / 2 + 12, rcClient.Height() / 2};
                 const auto pixel = [pPreview](int x, int y)
                 {
                     CClientDC dc(pPreview);
                     return dc.GetPixel(x, y);
                 };
                 const int probeY = rcClient.Height() / 2 - 15;
                 const COLORREF plain = pixel(ptFirst.x, probeY);
                 // The mouse over the plot: a crosshair and the point under it in the status bar.
                 tour_input::MoveMouse(pPreview, &ptFirst);
                 strReadout = StatusPane(1);
                 bCrossDrawn = pixel(ptFirst.x, probeY) != plain;
                 // A repaint takes the cross away; the next move draws one cross only.
                 Shown(pPreview);
                 tour_input::MoveMouse(pPreview, &ptSecond);
                 bOneCrossAfterARepaint = pixel(ptFirst.x, probeY) == plain;
                 EXPECT_TRUE(info.Press(IDC_BUTTON_CURVE_PREVIEW_COMMENTS));
                 strCommentLine = info.GetText(IDC_STATIC_COMMENTS);
                 EXPECT_TRUE(info.Press(IDOK));
             });
    OnDialog("Comments",
             [](CTourControls& comments)
             {
                 EXPECT_TRUE(comments.Type(IDC_RICHEDIT_COMMENTS, "Tip approached at 1 V over gold"));
                 EXPECT_TRUE(comments.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
    EXPECT_TRUE(bPlotted);
    EXPECT_TRUE(bCrossDrawn);
    EXPECT_TRUE(bOneCrossAfterARepaint);
    EXPECT_EQ(strReadout.Find("Point: ("), 0) << strReadout.GetString();
    EXPECT_NE(strReadout.Find("V, "), -1) << strReadout.GetString();
    EXPECT_NE(strReadout.Find("nA)"), -1) << strReadout.GetString();
    EXPECT_EQ(strCommentLine.Find("Tip approached at 1 V over gold"), 0) << strCommentLine.GetString();

    // The comments are the curve's: saved with it, they are in the file.
    OnFileDialog(PathText(DataFolder() / "noted.iv.cur"));
    ASSERT_TRUE(Menu("File/Save As..."));
    std::ifstream saved(DataFolder() / "noted.iv.cur", std::ios::binary);
    const std::string strBytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(strBytes.find("Tip approached at 1 V over gold"), std::string::npos);

    // Cancel leaves them as they were.
    OnDialog("Info",
             [](CTourControls& info)
             {
                 EXPECT_TRUE(info.Press(IDC_BUTTON_CURVE_PREVIEW_COMMENTS));
                 EXPECT_TRUE(info.Press(IDCANCEL));
             });
    OnDialog("Comments",
             [](CTourControls& comments)
             {
                 EXPECT_TRUE(comments.Type(IDC_RICHEDIT_COMMENTS, "dropped "));
                 EXPECT_TRUE(comments.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
    OnDialog("Info",
             [&](CTourControls& info)
             {
                 strCommentLine = info.GetText(IDC_STATIC_COMMENTS);
                 EXPECT_TRUE(info.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Display/Info..."));
    EXPECT_EQ(strCommentLine.Find("Tip approached"), 0) << strCommentLine.GetString();
}
