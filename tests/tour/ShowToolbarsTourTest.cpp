#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ZoltApp.h"
#include "common/CitsFileBytes.h"
#include "common/SpectroscopyDataSets.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/ToolBar.h"
#include "resources/Resource.h"
#include "tour/CommandCensus.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
// The toolbars of the analysis face shown and hidden from the "Show Toolbars" list, which every
// window of the face opens from its View menu.
class ShowToolbarsTour : public TourTest
{
protected:
    // The bar of the main window with the title; null when it has none.
    static CToolBar* BarTitled(const CString& strTitle)
    {
        for (CToolBar* pBar : ToolBars())
            if (Title(pBar) == strTitle)
                return pBar;
        return nullptr;
    }

    // The list of "View/Toolbars..." with the bar ticked or cleared, then closed with OK.
    ::testing::AssertionResult ShowBar(const CString& strTitle, bool bShow)
    {
        OnDialog("Show Toolbars",
                 [strTitle, bShow](CTourControls& dialog)
                 {
                     EXPECT_TRUE(dialog.Tick(IDC_FRAME_TLBARS, strTitle, bShow));
                     EXPECT_TRUE(dialog.Press(IDOK));
                 });
        return Menu("View/Toolbars...");
    }

    ::testing::AssertionResult Open(const fs::path& path)
    {
        return Do("opening " + path.string(),
                  [this, &path]
                  {
                      return App()->OpenDocumentFile(PathText(path))
                                 ? ::testing::AssertionSuccess()
                                 : ::testing::AssertionFailure() << "the file did not open";
                  });
    }
};
} // namespace

TEST_F(ShowToolbarsTour, TheMainToolbarHiddenWithItsOwnButtonComesBackFromTheViewMenuOfEveryAnalysisWindow)
{
    struct Window_t
    {
        const char* pszWindow;
        // The first bar the window shows, whose hiding leaves no button for the list.
        const char* pszBar;
        std::function<::testing::AssertionResult()> open;
    };
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "bars.stp"));
    ASSERT_TRUE(tour_files::WriteCurve(DataFolder() / "bars.cur"));
    ASSERT_TRUE(tour_files::WriteForceCurve(DataFolder() / "bars.fz.cur"));
    ASSERT_TRUE(tour_files::WriteProfileCurve(DataFolder() / "bars.prf.cur"));
    ASSERT_TRUE(tour_files::WriteHistogramCurve(DataFolder() / "bars.dst.cur"));
    ASSERT_TRUE(tour_files::WriteCurrentDistanceCurve(DataFolder() / "bars.iz.cur"));
    ASSERT_TRUE(tour_files::WriteHeightVoltageCurve(DataFolder() / "bars.zv.cur"));
    ASSERT_TRUE(tour_files::WriteGenericCurve(DataFolder() / "bars.gen.cur"));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "bars.gsi", cits_bytes::NativeCits(8, 8, 5)));
    auto pMap = MakeDataSet(
        6, 6, 4, [](int c, int r, int k) { return c + 10 * r + 100 * k; }, [](int k) { return 0.5 * k - 1; });
    ASSERT_TRUE(pMap->SaveToFile(PathText(DataFolder() / "ramps.gsi"), pMap->GetTopography()));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "bars.cim", cits_bytes::BinaryCitm(16, 16)));
    ASSERT_TRUE(tour_files::WriteBytes(DataFolder() / "bars.stm", cits_bytes::SiblingTopography(16)));
    ASSERT_TRUE(tour_files::WriteMovie(DataFolder() / "bars.mpp"));
    ASSERT_TRUE(tour_files::WriteBallVolume(DataFolder() / "bars.ldos"));
    ASSERT_TRUE(tour_files::WriteLithoCurves(DataFolder() / "bars.litho.curves"));
    const char* const MAIN = "Main Representation Toolbar";
    const std::vector<Window_t> arrWindows = {
        {"Analysis", MAIN, [] { return ::testing::AssertionSuccess(); }},
        {"Analysis/IDR_STM", MAIN, [this] { return Open(DataFolder() / "bars.stp"); }},
        {"Analysis/IDR_CURVE_IV", MAIN, [this] { return Open(DataFolder() / "bars.cur"); }},
        {"Analysis/IDR_CURVE_FZ", MAIN, [this] { return Open(DataFolder() / "bars.fz.cur"); }},
        {"Analysis/IDR_CURVE_PROFILE_ACTIVE", MAIN, [this] { return Open(DataFolder() / "bars.prf.cur"); }},
        {"Analysis/IDR_CURVE_HISTOGRAM", MAIN, [this] { return Open(DataFolder() / "bars.dst.cur"); }},
        {"Analysis/IDR_CURVE_IZ", MAIN, [this] { return Open(DataFolder() / "bars.iz.cur"); }},
        {"Analysis/IDR_CURVE_ZV", MAIN, [this] { return Open(DataFolder() / "bars.zv.cur"); }},
        {"Analysis/IDR_CURVE", MAIN, [this] { return Open(DataFolder() / "bars.gen.cur"); }},
        {"Analysis/IDR_GRAPH_GROUP", MAIN,
         [this]
         {
             OnFileDialog(PathText(DataFolder() / "bars.stp"));
             return Menu("File/Open Images as group...");
         }},
        {"Analysis/IDR_SPECTROSCOPY_IMAGING", MAIN, [this] { return Open(DataFolder() / "ramps.gsi"); }},
        {"Analysis/IDR_CITS", MAIN, [this] { return Open(DataFolder() / "bars.gsi"); }},
        {"Analysis/IDR_CITM", "Citm Representation Toolbar",
         [this] { return Open(DataFolder() / "bars.cim"); }},
        {"Analysis/IDR_NEWMOVIE", "Movie Representation Toolbar",
         [this] { return Open(DataFolder() / "bars.mpp"); }},
        {"Analysis/IDR_ISOSURFACE", MAIN, [this] { return Open(DataFolder() / "bars.ldos"); }},
        {"Analysis/IDR_LITHO_CURVES", MAIN, [this] { return Open(DataFolder() / "bars.litho.curves"); }},
        {"Analysis/IDR_BROWSER", MAIN, [this] { return Menu("File/Open..."); }},
    };
    ASSERT_TRUE(Start());
    for (const Window_t& window : arrWindows)
    {
        SCOPED_TRACE(window.pszWindow);
        // Each window opens from the main window alone, as the group's command is only there.
        for (CMDIChildWnd* pWindow : Windows())
            ASSERT_TRUE(CloseWindow(pWindow));
        ASSERT_TRUE(window.open());
        ASSERT_EQ(CensusWindow(ActiveView()), window.pszWindow);
        CToolBar* pBar = BarTitled(window.pszBar);
        ASSERT_NE(pBar, nullptr) << "the window shows no \"" << window.pszBar << "\"";
        ASSERT_TRUE(pBar->IsWindowVisible());

        ASSERT_TRUE(ShowBar(window.pszBar, false));
        pBar = BarTitled(window.pszBar);
        ASSERT_NE(pBar, nullptr);
        EXPECT_FALSE(pBar->IsWindowVisible()) << "unticked, the bar still shows";
        // The bar took the list's own button with it: only the menu is left to bring it back.
        for (CToolBar* pWithList : ToolBarsWith(ID_TOOLBAR_LIST))
            EXPECT_FALSE(pWithList->IsWindowVisible()) << Title(pWithList).GetString() << " offers the list";

        ASSERT_TRUE(ShowBar(window.pszBar, true));
        pBar = BarTitled(window.pszBar);
        ASSERT_NE(pBar, nullptr);
        EXPECT_TRUE(pBar->IsWindowVisible()) << "ticked again, the bar does not come back";
        EXPECT_EQ(CensusWindow(ActiveView()), window.pszWindow);
    }
}
