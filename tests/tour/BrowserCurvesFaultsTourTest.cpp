#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/CurveAccessors.h"
#include "browser/GraphGroup.h"
#include "common/LogLines.h"
#include "console/MainDAFrame.h"
#include "console/PSFrameFZ.h"
#include "console/PageFZ.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/win/CRuntime.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"

namespace fs = std::filesystem;

namespace
{
// Files a microscopist brings back damaged or half written, and settings that must come back as
// they were typed.
class BrowserCurvesFaultsTour : public TourTest
{
protected:
    // The file cut to its first third, as a copy broken off midway leaves it.
    static bool CutToAThird(const fs::path& path)
    {
        const std::string bytes = tour_files::ReadBytes(path);
        return !bytes.empty() && tour_files::WriteBytes(path, bytes.substr(0, bytes.size() / 3));
    }
};
} // namespace

// A group whose first file cannot be read shows nothing, so its export has no sizes and no chain
// to start from: it says why it exports nothing. A later member that cannot be read is left out of
// an export that writes the others, and the log names it.
TEST_F(BrowserCurvesFaultsTour, AGroupsExportSaysWhyItExportsNothingOrWhichMemberItLeftOut)
{
    struct Case_t
    {
        const char* pszGroup;
        std::vector<const char*> arrMembers;
        // The box the export shows instead of its dialog; null: the dialog runs.
        const char* pszBox;
        std::size_t nExported;
    };
    const Case_t arrCases[] = {
        {"gone-first.zq", {"gone.stp", "good.stp"}, "gives no image or curve:\n", 0},
        {"cut-first.zq", {"cut.stp", "good.stp"}, "gives no image or curve:\n", 0},
        {"gone-second.zq", {"good.stp", "gone.stp"}, nullptr, 1},
    };
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "good.stp"));
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "cut.stp"));
    ASSERT_TRUE(CutToAThird(DataFolder() / "cut.stp"));
    ASSERT_TRUE(Start());
    for (const Case_t& c : arrCases)
    {
        SCOPED_TRACE(c.pszGroup);
        {
            std::vector<CString> arrPaths;
            for (const char* pszMember : c.arrMembers)
                arrPaths.push_back(PathText(DataFolder() / pszMember));
            CGraphGroup group;
            group.AddFiles(arrPaths);
            ASSERT_TRUE(group.SaveToFile(PathText(DataFolder() / c.pszGroup)));
        }
        ASSERT_TRUE(BrowseFolder(DataFolder()));
        ASSERT_TRUE(OpenListedFile(c.pszGroup));
        CMDIChildWnd* pGroup = WindowTitled(c.pszGroup);
        ASSERT_NE(pGroup, nullptr) << "the group file opened no window; there are " << WindowTitles();
        ASSERT_TRUE(Activate(pGroup));
        const fs::path exported = DataFolder().parent_path() / (std::string(c.pszGroup) + " export");
        if (c.pszBox)
        {
            OnBox(CString(c.pszBox) + PathText(DataFolder() / c.arrMembers[0]), IDOK);
            ASSERT_TRUE(Menu("Display/Export..."));
        }
        else
        {
            ASSERT_TRUE(ExportGroupAsBitmaps(exported));
            const CString strSkipped =
                PathText(DataFolder() / "gone.stp") + " could not be read: not exported";
            EXPECT_EQ(CountLogLines(strSkipped), 1);
        }
        EXPECT_EQ(FilesIn(exported).size(), c.nExported);
        ASSERT_TRUE(CloseWindow(pGroup));
    }
}

// A session file cut short opens the windows whose lines it still holds whole and tells the user
// that the rest is lost.
TEST_F(BrowserCurvesFaultsTour, ASessionFileCutShortOpensWhatItHoldsAndSaysItIsIncomplete)
{
    struct Case_t
    {
        const char* pszWhat;
        // The cut falls this many bytes after the end of the text.
        const char* pszAfter;
        std::size_t nInto;
        std::size_t nWindows;
    };
    const Case_t arrCases[] = {
        {"inside the second window's placement", "View 1 placement:", 8, 1},
        {"inside the preview", "Preview data:", 40, 2},
    };
    ASSERT_TRUE(tour_files::WriteRampImage(DataFolder() / "first.stp"));
    ASSERT_TRUE(tour_files::WritePitsImage(DataFolder() / "second.stp"));
    ASSERT_TRUE(Start({(DataFolder() / "first.stp").string(), (DataFolder() / "second.stp").string()}));
    const fs::path session = DataFolder() / "bench.zolt";
    OnFileDialog(PathText(session));
    ASSERT_TRUE(Menu("File/Save Session..."));
    const std::string strSaved = tour_files::ReadBytes(session);
    ASSERT_FALSE(strSaved.empty()) << "Save Session wrote nothing";
    for (const Case_t& c : arrCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const std::size_t at = strSaved.find(c.pszAfter);
        ASSERT_NE(at, std::string::npos) << strSaved;
        const fs::path cut = DataFolder() / "cut.zolt";
        ASSERT_TRUE(
            tour_files::WriteBytes(cut, strSaved.substr(0, at + std::string(c.pszAfter).size() + c.nInto)));
        OnFileDialog(PathText(cut));
        OnBox("The session file ends in the middle of a line: it is incomplete", IDOK);
        ASSERT_TRUE(Menu("File/Open Session..."));
        EXPECT_EQ(Windows().size(), c.nWindows) << WindowTitles();
    }
}

// A generic-curves speed with decimals, taken with Enter and saved with the settings when the
// window closes, comes back at the next start as the field showed it: neither cut to a whole
// number nor to six digits.
TEST_F(BrowserCurvesFaultsTour, AGenericCurvesSpeedWithDecimalsComesBackAsShownAtTheNextStart)
{
    const auto SettingsPage = [this]() -> CPageFZ*
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        CPSFrameFZ* pCurves = pFrame ? pFrame->GetCurveFrame(CURVE_KIND_GC) : nullptr;
        return pCurves ? pCurves->GetKindPage() : nullptr;
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Generic Curves"));
    ASSERT_NE(SettingsPage(), nullptr) << "View/Generic Curves opened no window";
    CString strShown;
    {
        const CTourControls settings(SettingsPage(), "the generic-curves settings page");
        ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_MODE, "Ramp"));
        ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_SPEED, "1234.567\n"));
        strShown = settings.GetText(IDC_EDIT_FZ_SPEED);
    }
    const double lfShown = AtofC(strShown);
    ASSERT_GT(std::abs(lfShown - static_cast<double>(static_cast<long long>(lfShown))), 0.001)
        << "the field shows a whole speed: " << strShown.GetString();
    ASSERT_TRUE(Menu("View/Generic Curves"));
    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Generic Curves"));
    ASSERT_NE(SettingsPage(), nullptr);
    EXPECT_EQ(CTourControls(SettingsPage(), "the generic-curves settings page").GetText(IDC_EDIT_FZ_SPEED),
              strShown);
    ASSERT_TRUE(Menu("View/Generic Curves"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
