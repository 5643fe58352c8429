#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
// Three frames of 16 x 16 cells rising evenly along rows and columns from 0 to lfTop nm, with the
// extremes in the header.
bool WriteRisingMovie(const std::filesystem::path& path, double lfTop)
{
    const double lfStep = lfTop / 32.0;
    MovieFile_t file =
        SampledMovie(3, 16, 16, [lfStep](int f, int r, int c) { return lfStep * (r + c + f); });
    const std::string top = std::to_string(lfTop);
    file.strGeneralLines = "    Total Time: 3 s\r\n    Z Amplitude: " + top + " nm\r\n";
    file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: " + top + "\r\n    Minimum: 0\r\n";
    return tour_files::WriteBytes(path, MovieBytes(file));
}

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

    // Frame by frame on the first frame, so that each picture stays as it is.
    ::testing::AssertionResult HoldFirstFrame()
    {
        if (auto held = Menu("Display/Frame by Frame"); !held)
            return held;
        return Menu("Display/First Frame");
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
    ASSERT_TRUE(WriteRisingMovie(DataFolder() / "movie.mpp", 4.0));
    ASSERT_TRUE(Start({(DataFolder() / "movie.mpp").string()}));
    ASSERT_TRUE(WaitFor("the movie window", [this] { return FrontMovie() != nullptr; }));
    ASSERT_TRUE(HoldFirstFrame());
    EXPECT_TRUE(InvertsOnlyWithOk(ActiveView(), FrontMovie()));
}

// Two movies on one colour scale: the lower one takes the higher one's span, whose own stays.
TEST_F(ImageToolsFiveTour, AutoZScaleControlPutsTwoMoviesOnTheColourScaleOfTheHigherOne)
{
    ASSERT_TRUE(WriteRisingMovie(DataFolder() / "low.mpp", 2.0));
    ASSERT_TRUE(WriteRisingMovie(DataFolder() / "high.mpp", 4.0));
    ASSERT_TRUE(Start({(DataFolder() / "high.mpp").string(), (DataFolder() / "low.mpp").string()}));
    ASSERT_TRUE(
        WaitFor("both movie windows", [] { return WindowTitled("high.mpp") && WindowTitled("low.mpp"); }));
    CImageMovie* pMovies[2] = {};
    CWnd* pLowView = ViewOf(WindowTitled("low.mpp"));
    for (const char* pszTitle : {"high.mpp", "low.mpp"})
    {
        ASSERT_TRUE(Activate(pszTitle));
        ASSERT_TRUE(HoldFirstFrame());
        pMovies[pMovies[0] ? 1 : 0] = FrontMovie();
    }
    ASSERT_NE(pMovies[1], nullptr);
    TourPicture_t before;
    ASSERT_TRUE(WaitForSteadyPicture(pLowView, "the lower movie", &before));
    OnDialog("SPM IMAGE Selection",
             [](CTourControls& select)
             {
                 EXPECT_TRUE(select.Press(IDC_BUTTON_STM_SELECT_ALL));
                 EXPECT_TRUE(select.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Screen/Auto Z Scale Control"));
    EXPECT_NEAR(pMovies[0]->GetZScaleFactor(), 1.0, 1e-6);
    EXPECT_NEAR(pMovies[1]->GetZScaleFactor(), 0.5, 1e-6);
    EXPECT_TRUE(WaitForPicture(pLowView, "the lower movie on the common scale",
                               [&before](const TourPicture_t& now)
                               { return now.ShowsSomething() && !(now == before); }));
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
