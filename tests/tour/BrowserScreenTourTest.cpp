#include <gtest/gtest.h>

#include <filesystem>

#include "browser/BrowserDrawingView.h"
#include "browser/BrowserFrame.h"
#include "browser/BrowserSettings.h"
#include "curves/CurveDrawingSettings.h"
#include "data/Curve.h"
#include "files/FileItem.h"
#include "platform/kits/ListViewEx.h"
#include "resources/Resource.h"
#include "shell/ZoltDoc.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
bool ShowsSomething(const TourPicture_t& picture)
{
    return picture.ShowsSomething();
}

class BrowserScreenTour : public TourTest
{
protected:
    // The file chosen in the browser's list and shown with Show; the thumbnail pane.
    ::testing::AssertionResult ShowInBrowser(const CString& strName, CBrowserDrawingView** ppThumbnails)
    {
        if (auto result = BrowseFolder(DataFolder()); !result)
            return result;
        if (auto result = CTourControls(ActiveWindow(), "the browser")
                              .Choose(CListViewEx::LIST_VIEW_CONTROL_ID, strName);
            !result)
            return result;
        if (auto result = CTourControls(ActiveWindow(), "the browser").Press(IDC_EXECUTE); !result)
            return result;
        auto* pBrowser = dynamic_cast<CBrowserFrame*>(ActiveWindow());
        if (!pBrowser)
            return ::testing::AssertionFailure() << "the browser left the front";
        *ppThumbnails = pBrowser->GetDrawingView();
        return WaitForPicture(*ppThumbnails, "the thumbnails", ShowsSomething);
    }
    static CFileItem& FirstThumbnail(CBrowserDrawingView* pThumbnails)
    {
        return *pThumbnails->GetBrowserDocument()->m_arrFileItems.front();
    }
};
} // namespace

TEST_F(BrowserScreenTour, TheImageSizeItemsOfTheScreenMenuShowTheThumbnailsLargerAndSmaller)
{
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "ramp.stp"));
    ASSERT_TRUE(Start());
    CBrowserDrawingView* pThumbnails = nullptr;
    ASSERT_TRUE(ShowInBrowser("ramp.stp", &pThumbnails));
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Width(), 128);
    TourPicture_t medium;
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the medium thumbnail", ShowsSomething, &medium));
    ASSERT_TRUE(Menu("Screen/Image Size/Large"));
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Width(), 256);
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Height(), 256);
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the large thumbnail",
                               [&medium](const TourPicture_t& picture)
                               { return picture.ShowsSomething() && !(picture == medium); }));
    ASSERT_TRUE(Menu("Screen/Image Size/Small"));
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Width(), 64);
    EXPECT_EQ(GetBrowserSettings()->GetImageWidth(), 64);
    ASSERT_TRUE(Menu("Screen/Image Size/Medium"));
    EXPECT_EQ(FirstThumbnail(pThumbnails).m_rect.Width(), 128);
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the medium thumbnail again",
                               [&medium](const TourPicture_t& picture) { return picture == medium; }));
}

TEST_F(BrowserScreenTour, TheCurveDrawingSettingsOfTheScreenMenuOfferTheShownCurvesLinesAndDrawThemAgain)
{
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "curve.iv.cur"));
    ASSERT_TRUE(Start());
    CBrowserDrawingView* pThumbnails = nullptr;
    ASSERT_TRUE(ShowInBrowser("curve.iv.cur", &pThumbnails));
    const auto* pCurve = dynamic_cast<const CCurve*>(FirstThumbnail(pThumbnails).GetGraph());
    ASSERT_NE(pCurve, nullptr);
    const int iLines = pCurve->GetNumberOfLines();
    int iOffered = -1;
    OnDialog("Drawing Settings",
             [&iOffered](CTourControls& sheet)
             {
                 iOffered = static_cast<int>(sheet.GetItems(IDC_COMBO_NUMLINE).size());
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    const int iPass = pThumbnails->GetPass();
    ASSERT_TRUE(Menu("Screen/Curve Drawing settings..."));
    EXPECT_GE(iOffered, iLines);
    EXPECT_GT(pThumbnails->GetPass(), iPass) << "the curve is drawn again";
    ASSERT_TRUE(WaitForPicture(pThumbnails, "the curve drawn again", ShowsSomething));
    EXPECT_EQ(pThumbnails->GetCurveSettings()->GetKind(), CDrawingSettings::KIND_CURVE_IN_BROWSER);
}
