#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/CollapsiblePanel.h"
#include "data/Curve.h"
#include "formats/DialogHeuristicOpenManageConfiguration.h"
#include "foundation/ParametersFile.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourFiles.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

namespace fs = std::filesystem;

namespace
{
// Two sets of two sweeps of 50 little-endian floats, nothing before them: point j of line k of
// set s holds 1000 s + 100 k + j.
bool WriteRawSweeps(const fs::path& path)
{
    std::ofstream file(path, std::ios::binary);
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 50; ++j)
            {
                const float value = static_cast<float>(1000 * s + 100 * k + j);
                file.write(reinterpret_cast<const char*>(&value), sizeof(value));
            }
    return static_cast<bool>(file);
}
} // namespace

class HeuristicOpenTour : public TourTest
{
protected:
    // The curve a window shows; null for a window of no curve.
    static const CCurve* CurveOfWindow(CMDIChildWnd* pWindow)
    {
        const auto* pView = dynamic_cast<CCurveView*>(ViewOf(pWindow));
        return pView ? pView->GetCurve() : nullptr;
    }
    // The manage dialog once it has laid out its folding group of extensions and fixed numbers;
    // null when it never does.
    static CDialogHeuristicOpenManageConfiguration* LaidOutManageDialog(const CTourControls& manage)
    {
        auto* pManage = dynamic_cast<CDialogHeuristicOpenManageConfiguration*>(manage.GetWindow());
        if (!pManage ||
            !PumpMessagesUntil([pManage] { return pManage->IsLayoutDone() != FALSE; }, WAIT_BOUND_MS))
            return nullptr;
        return pManage;
    }
};

TEST_F(HeuristicOpenTour, AFileOfAnUnknownLayoutOpensByTheLayoutTheUserSavesAndThenWithoutTheDialog)
{
    ASSERT_TRUE(tour_files::WriteUnknownRamp(DataFolder() / "unknown.raw"));
    ASSERT_TRUE(tour_files::WriteUnknownRamp(DataFolder() / "second.raw"));
    ASSERT_TRUE(Start());
    // The user picks the file, takes the suggested layout, saves it bound to "raw" and loads.
    OnDialog("Heuristic open",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_BROWSE));
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_HEADER_SIZE), "0");
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS), "256");
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_HEURISTIC_OPEN_NUM_ROWS), "256");
                 EXPECT_EQ(dialog.GetText(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES), "1");
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_HEURISTIC_OPEN_LOAD));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_PREVIEW));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_HEURISTIC_OPEN_SAVE));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_BUTTON_HEURISTIC_OPEN_LOAD));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    OnFileDialog(PathText(DataFolder() / "unknown.raw"));
    OnDialog("Save",
             [](CTourControls& manage)
             {
                 CDialogHeuristicOpenManageConfiguration* pManage = LaidOutManageDialog(manage);
                 ASSERT_NE(pManage, nullptr);
                 EXPECT_TRUE(pManage->IsPanelExpanded(IDC_STATIC_SELECTED_CONFIGURATION));
                 EXPECT_TRUE(manage.Type(IDC_EDIT_HEURISTIC_OPEN_CONFIGURATION_NAME, "Ramp layout"));
                 EXPECT_FALSE(manage.IsEnabled(IDC_EDIT_HEURISTIC_EXT));
                 EXPECT_TRUE(manage.Check(IDC_CHECK_ASSOC_EXT, true));
                 EXPECT_TRUE(manage.Type(IDC_EDIT_HEURISTIC_EXT, "raw, dat"));
                 EXPECT_TRUE(manage.Check(IDC_CHECK_HEURISTIC_CONFIG_FIXED_POINTS, true));
                 EXPECT_TRUE(manage.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    ASSERT_NE(WindowTitled("unknown"), nullptr) << WindowTitles();

    // The layout is kept in the settings folder, bound to the extensions as typed.
    CParametersFile saved;
    ASSERT_TRUE(saved.ReadFromFile(PathText(ProgramFolder() / "Ini" / "HeuristicOpenConfigurations.ini")));
    EXPECT_EQ(saved.GetString("Ramp layout", "Extension"), "raw, dat");
    EXPECT_EQ(saved.GetString("Ramp layout", "Fixed number of columns"), "256");

    // A file of that extension now opens from the browser by the saved layout, without the dialog.
    ASSERT_TRUE(BrowseFolder(DataFolder()));
    ASSERT_TRUE(OpenListedFile("second.raw"));
    EXPECT_NE(WindowTitled("second"), nullptr) << WindowTitles();
}

TEST_F(HeuristicOpenTour, ALayoutThatDoesNotFitTheFileKeepsTheDialogOpenAndConfigurationsAreRemoved)
{
    ASSERT_TRUE(tour_files::WriteUnknownRamp(DataFolder() / "unknown.bin"));
    ASSERT_TRUE(Start());
    OnDialog("Heuristic open",
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FILE_NAME, PathText(DataFolder() / "unknown.bin")));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_ROWS, "4096"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS, "4096"));
                 EXPECT_TRUE(dialog.Press(IDOK));
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_HEURISTIC_OPEN_STATUS),
                           "The file could not be read with this layout.");
                 // The advanced page of "# rows" reads the rows from the file instead.
                 EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_HEURISTIC_ADV_OFFSET));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_HEURISTIC_USE_DEFAULT, false));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_EDIT_HEURISTIC_ADV_OFFSET));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_HEURISTIC_OPEN_SAVE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_HEURISTIC_OPEN_REMOVE));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_HEURISTIC_OPEN_REMOVE));
                 // A curve layout folds the advanced pages away, and an image layout shows them again.
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CURVE));
                 EXPECT_FALSE(dialog.Check(IDC_CHECK_HEURISTIC_USE_DEFAULT, true));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_IMAGE));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_HEURISTIC_USE_DEFAULT, true));
                 EXPECT_FALSE(dialog.IsChecked(IDC_RADIO_CURVE));
                 // A number type chosen after the text type is the one read.
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_ASCII));
                 EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_INT32));
                 EXPECT_FALSE(dialog.IsChecked(IDC_RADIO_ASCII));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    OnDialog("Save",
             [](CTourControls& manage)
             {
                 // Without a name nothing is saved.
                 EXPECT_TRUE(manage.Press(IDOK));
                 EXPECT_TRUE(manage.Type(IDC_EDIT_HEURISTIC_OPEN_CONFIGURATION_NAME, "Too large"));
                 EXPECT_TRUE(manage.Press(IDOK));
             });
    OnBox("A name is needed", IDOK);
    OnDialog("Remove",
             [](CTourControls& manage)
             {
                 // Removing binds nothing: the extensions and fixed numbers are folded away, and a
                 // click on their group's header shows them.
                 CDialogHeuristicOpenManageConfiguration* pManage = LaidOutManageDialog(manage);
                 ASSERT_NE(pManage, nullptr);
                 EXPECT_FALSE(pManage->IsPanelExpanded(IDC_STATIC_SELECTED_CONFIGURATION));
                 const CWnd* pAssociate = manage.GetControl(IDC_CHECK_ASSOC_EXT);
                 ASSERT_NE(pAssociate, nullptr);
                 EXPECT_FALSE(pAssociate->IsWindowVisible());
                 const CCollapsiblePanel* pGroup = pManage->FindPanel(IDC_STATIC_SELECTED_CONFIGURATION);
                 ASSERT_NE(pGroup, nullptr);
                 tour_input::ClickHeader(pManage, *pGroup);
                 EXPECT_TRUE(pManage->IsPanelExpanded(IDC_STATIC_SELECTED_CONFIGURATION));
                 EXPECT_TRUE(pAssociate->IsWindowVisible());
                 EXPECT_TRUE(manage.Choose(IDC_LIST_CONFIGURATIONS, "Too large"));
                 EXPECT_EQ(manage.GetText(IDC_EDIT_HEURISTIC_OPEN_CONFIGURATION_NAME), "Too large");
                 // The list scrolls across its names; left for the name edit, it shows no choice,
                 // and the name it gave stays.
                 auto* pList = dynamic_cast<CListBox*>(manage.GetControl(IDC_LIST_CONFIGURATIONS));
                 CWnd* pName = manage.GetControl(IDC_EDIT_HEURISTIC_OPEN_CONFIGURATION_NAME);
                 ASSERT_TRUE(pList && pName);
                 EXPECT_GT(pList->GetHorizontalExtent(), 0);
                 pList->SetFocus();
                 EXPECT_GE(pList->GetCurSel(), 0);
                 pName->SetFocus();
                 EXPECT_TRUE(PumpMessagesUntil([pList] { return pList->GetCurSel() < 0; }, WAIT_BOUND_MS));
                 EXPECT_EQ(manage.GetText(IDC_EDIT_HEURISTIC_OPEN_CONFIGURATION_NAME), "Too large");
                 EXPECT_TRUE(manage.Press(IDOK));
             });
    OnBox("Are you sure that you will like to remove this heuristic configuration?", IDYES);
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    EXPECT_TRUE(Windows().empty()) << WindowTitles();
}

// A curve layout reads raw sweeps, one curve window a set with the X range typed and the Y values
// spread over the typed limits; the ASCII type reads pairs of X and Y a line, a curve line a pair.
TEST_F(HeuristicOpenTour, CurvesOfAnUnknownLayoutOpenInCurveWindowsFromRawNumbersAndFromXYText)
{
    ASSERT_TRUE(WriteRawSweeps(DataFolder() / "sweeps.bin"));
    ASSERT_TRUE(tour_files::WriteAsciiPairs(DataFolder() / "pairs.txt"));
    ASSERT_TRUE(Start());
    OnDialog("Heuristic open",
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FILE_NAME, PathText(DataFolder() / "sweeps.bin")));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_CURVE));
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_NUM_COLS), "Number of points:");
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_FLOAT32));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEADER_SIZE, "0"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_COLUMNS, "50"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_ROWS, "2"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_HEURISTIC_OPEN_NUM_IMAGES, "2"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_X_MINIMUM, "0"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_X_AMP, "50"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_Y_AMP, "0"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_Z_AMP, "149"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    std::vector<const CCurve*> sweeps;
    for (CMDIChildWnd* pWindow : Windows())
        if (Title(pWindow).Find("sweeps") >= 0)
            sweeps.push_back(CurveOfWindow(pWindow));
    ASSERT_EQ(sweeps.size(), 2U) << WindowTitles();
    for (const CCurve* pCurve : sweeps)
    {
        ASSERT_NE(pCurve, nullptr);
        ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
        ASSERT_EQ(pCurve->GetNumberOfPoints(0), 50);
        // X = j x 50 / 50; each set's values spread from its smallest (0) to its largest (149).
        EXPECT_DOUBLE_EQ(pCurve->GetXLine(1)[10], 10.0);
        EXPECT_NEAR(pCurve->GetYLine(0)[0], 0.0, 1e-9);
        EXPECT_NEAR(pCurve->GetYLine(1)[10], 110.0, 1e-9);
        EXPECT_NEAR(pCurve->GetYLine(1)[49], 149.0, 1e-9);
    }

    OnHeuristicOpenAsciiCurve(DataFolder() / "pairs.txt");
    ASSERT_TRUE(Menu("File/Heuristic Open..."));
    CMDIChildWnd* pPairs = WindowTitled("pairs");
    ASSERT_NE(pPairs, nullptr) << WindowTitles();
    const CCurve* pPairsCurve = CurveOfWindow(pPairs);
    ASSERT_NE(pPairsCurve, nullptr);
    ASSERT_EQ(pPairsCurve->GetNumberOfLines(), 2);
    ASSERT_EQ(pPairsCurve->GetNumberOfPoints(0), 3);
    EXPECT_DOUBLE_EQ(pPairsCurve->GetXLine(0)[2], 2.0);
    EXPECT_DOUBLE_EQ(pPairsCurve->GetYLine(0)[2], 4.0);
    EXPECT_DOUBLE_EQ(pPairsCurve->GetYLine(1)[1], 6.0);
}
