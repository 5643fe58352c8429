#include <gtest/gtest.h>

#include "common/CitsFileBytes.h"
#include "common/MovieFiles.h"
#include "common/SpectroscopyDataSets.h"
#include "data/ImageCitm.h"
#include "data/ImageMovie.h"
#include "data/STMPalette.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "spectroscopy/CitmView.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace
{
// The palette editor opened from the windows of movies and spectroscopy maps: what the user tries
// there reaches the window only through OK.
class ImageToolsFiveTour : public TourTest
{
protected:
    // Invert and Cancel leave the window and its palette as they were; Invert and OK turn the
    // palette round (entry i takes the colour of entry 255 - i) and the window shows it.
    ::testing::AssertionResult InvertsOnlyWithOk(CWnd* pView, const CZoltImage* pImage)
    {
        if (!pImage || !pImage->GetPalette())
            return ::testing::AssertionFailure() << "the window shows no palette";
        const CSTMPalette opening(*pImage->GetPalette());
        TourPicture_t before;
        if (auto shown = WaitForSteadyPicture(pView, "the window before the editor", &before); !shown)
            return shown;
        if (!before.ShowsSomething())
            return ::testing::AssertionFailure() << "the window shows nothing to colour";

        OnDialog("Palette settings",
                 [](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_INVERT_PALETTE));
                     EXPECT_TRUE(dialog.Press(IDCANCEL));
                 });
        if (auto opened = Menu("Screen/Palette Settings..."); !opened)
            return opened;
        for (int i = 0; i < 256; ++i)
            if (!SameColour(pImage->GetPalette()->GetEntry(i), opening.GetEntry(i)))
                return ::testing::AssertionFailure() << "Cancel changed the palette at entry " << i;
        if (auto kept = WaitForPicture(pView, "the window after Cancel",
                                       [&before](const TourPicture_t& now) { return now == before; });
            !kept)
            return kept;

        OnDialog("Palette settings",
                 [](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Press(IDC_BUTTON_INVERT_PALETTE));
                     EXPECT_TRUE(dialog.Press(IDC_LUT_OK));
                 });
        if (auto opened = Menu("Screen/Palette Settings..."); !opened)
            return opened;
        for (int i = 0; i < 256; ++i)
            if (!SameColour(pImage->GetPalette()->GetEntry(i), opening.GetEntry(255 - i)))
                return ::testing::AssertionFailure() << "OK left entry " << i << " unturned";
        return WaitForPicture(pView, "the window in the inverted palette",
                              [&before](const TourPicture_t& now)
                              { return now.ShowsSomething() && !(now == before); });
    }

private:
    static bool SameColour(const PALETTEENTRY& a, const PALETTEENTRY& b)
    {
        return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
    }
};
} // namespace

TEST_F(ImageToolsFiveTour, TheMovieWindowsPaletteIsInvertedInTheEditorOnlyWithOk)
{
    // Three frames of 16 x 16 cells rising along rows and columns, with the extremes in the header.
    MovieFile_t file = SampledMovie(3, 16, 16, [](int f, int r, int c) { return 0.1 * (r + c + f); });
    file.strGeneralLines = "    Total Time: 3 s\r\n    Z Amplitude: 4 nm\r\n";
    file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 4\r\n    Minimum: 0\r\n";
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "movie.mpp", MovieBytes(file)));
    ASSERT_TRUE(Start({(DataFolder() / "movie.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    // Held on its first frame, so that each picture stays as it is.
    ASSERT_TRUE(Menu("Display/Frame by Frame"));
    ASSERT_TRUE(Menu("Display/First Frame"));
    EXPECT_TRUE(InvertsOnlyWithOk(ActiveView(), FrontMovie()));
}

// A spectroscopy map and a CITS map, each in its window with its own menus.
TEST_F(ImageToolsFiveTour, ASpectroscopyMapsAndACitsMapsPaletteIsInvertedInTheEditorOnlyWithOk)
{
    auto pMap = MakeDataSet(
        16, 16, 4, [](int c, int r, int k) { return c + 2.0 * r + 10.0 * k; }, [](int k) { return 0.5 * k; });
    ASSERT_TRUE(pMap->SaveToFile(PathText(DataFolder() / "map.gsi"), pMap->GetTopography()));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "tip.cit", cits_bytes::BinaryCits4096(16, 16, 5)));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "tip.stm", cits_bytes::SiblingTopography(16)));
    ASSERT_TRUE(Start({(DataFolder() / "map.gsi").string(), (DataFolder() / "tip.cit").string()}));
    for (const char* pszTitle : {"map.gsi", "tip.cit"})
    {
        SCOPED_TRACE(pszTitle);
        CSpectroscopyImagingView* pView = nullptr;
        ASSERT_TRUE(WaitFor("the map window",
                            [&pView, pszTitle]
                            {
                                CMDIChildWnd* pWindow = WindowTitled(pszTitle);
                                return pWindow &&
                                       (pView = dynamic_cast<CSpectroscopyImagingView*>(ViewOf(pWindow)));
                            }));
        ASSERT_TRUE(Activate(pszTitle));
        EXPECT_TRUE(InvertsOnlyWithOk(pView, pView->GetImaging()));
    }
}

TEST_F(ImageToolsFiveTour, ACurrentImagingMapsPaletteIsInvertedInTheEditorOnlyWithOk)
{
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "tip.cim", cits_bytes::BinaryCitm(16, 16)));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "tip.stm", cits_bytes::SiblingTopography(16)));
    ASSERT_TRUE(Start({(DataFolder() / "tip.cim").string()}));
    CCitmView* pView = nullptr;
    ASSERT_TRUE(WaitFor("the current-imaging window",
                        [&pView] { return (pView = dynamic_cast<CCitmView*>(ActiveView())); }));
    EXPECT_TRUE(InvertsOnlyWithOk(pView, pView->GetCitm()));
}
