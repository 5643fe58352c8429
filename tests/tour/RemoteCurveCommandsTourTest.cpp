#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/CurveAccessors.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDAFZSimpleParameters.h"
#include "resources/Resource.h"
#include "tour/RemoteTour.h"
#include "tour/TourControls.h"

namespace fs = std::filesystem;

namespace
{
constexpr char NOT_AVAILABLE[] = "Command not available at this moment.";

// Another program drives the curve acquisitions of a simulated acquisition through the
// remote-control server switched on from its bar.
class RemoteCurveCommandsTour : public RemoteTour
{
protected:
    CPSFrameFZ* CurveFrame(int iKind) const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? pFrame->GetCurveFrame(iKind) : nullptr;
    }
    // With the shipped head chosen, each acquire of a kind the head has no use for is not
    // available and opens no window.
    void ExpectRefusedForTheHead(int iHead, const std::vector<std::pair<std::string, int>>& refused)
    {
        ChooseShippedHead(iHead);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(StartSimulatedAcquisition());
        ASSERT_TRUE(SwitchOnServers());
        int iTag = 0;
        for (const auto& [strCommand, iKind] : refused)
        {
            EXPECT_EQ(Ask(std::to_string(++iTag), strCommand), NOT_AVAILABLE) << strCommand;
            EXPECT_EQ(CurveFrame(iKind), nullptr) << strCommand << " opened its window";
        }
    }
};
} // namespace

TEST_F(RemoteCurveCommandsTour, AnStmHeadHasNoForceCurvesForARemoteClient)
{
    ExpectRefusedForTheHead(0, {{"fz_acquire", CURVE_KIND_FZ}});
}

TEST_F(RemoteCurveCommandsTour, AnAfmHeadHasNoCurrentDistanceOrZVoltageCurvesForARemoteClient)
{
    ExpectRefusedForTheHead(1, {{"iz_acquire", CURVE_KIND_IZ}, {"zv_acquire", CURVE_KIND_ZV}});
}

TEST_F(RemoteCurveCommandsTour, ACurveAcquireOpensItsWindowRunsAndIsAnsweredAndSaveAllSavesTheRun)
{
    // The head's kind of force or current curve, taken at the Simple level with no points yet.
    fs::create_directories(ProgramFolder() / "Ini");
    for (const char* pszKind : {"FZ", "IZ"})
        std::ofstream(ProgramFolder() / "Ini" /
                      (std::string(pszKind, 1) + static_cast<char>(pszKind[1] + 32) + ".ini"))
            << "[" << pszKind << " Selection Dialog]\n    " << pszKind << " Basic Level: Yes\n[" << pszKind
            << " Basic Dialog]\n    Number of points: 0\n";
    const fs::path saved = DataFolder() / "curves";
    fs::create_directories(saved);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));
    ASSERT_TRUE(SwitchOnServers());

    const CHeadSettings* pHead = GetHeadSettings();
    ASSERT_NE(pHead, nullptr);
    const bool bSTM = pHead->IsSTM();
    const int iKind = bSTM ? CURVE_KIND_IZ : CURVE_KIND_FZ;
    const std::string strKind = bSTM ? "iz" : "fz";
    // The other head's curves do not apply; nothing is saved with the window closed.
    EXPECT_EQ(Ask("1", bSTM ? "fz_acquire" : "iz_acquire"), NOT_AVAILABLE);
    EXPECT_EQ(Ask("2", strKind + "_save_all"), NOT_AVAILABLE);
    EXPECT_EQ(CurveFrame(iKind), nullptr);

    // An acquire opens the closed window; a start its sheet refuses is answered at once.
    OnBox("The number of points of a curve must lie between 1 and 4096.", IDOK);
    EXPECT_EQ(AskAsCommand("3", strKind + "_acquire"), "Operation could not complete.");
    ASSERT_NE(CurveFrame(iKind), nullptr) << "the acquire opened no curve window";
    EXPECT_TRUE(CurveFrame(iKind)->IsWindowVisible());

    // With 16 points of 1 sample the run is taken and answers when it ends.
    const CTourControls page(CurveFrame(iKind)->GetSheet()->GetSimpleParametersPage(),
                             "the simple curve page");
    OnDialog("Default Parameters",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_VIEWER_COMBO_FZ_SIMPLE_POINTS, "16"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FZ_SIMPLE_SAMPLES, "1"));
                 EXPECT_TRUE(dialog.Press(dialog.FindByText("OK")));
             });
    ASSERT_TRUE(page.Press(IDC_BUTTON_FZ_SIMPLE_DEFAULT));
    EXPECT_EQ(Ask("4", strKind + "_acquire"), "Ok.");

    // Save-all saves the curve of that run.
    OnBox("Saved successfully", IDOK);
    EXPECT_EQ(AskAsCommand("5", strKind + "_save_all"), "Ok.");
    EXPECT_EQ(FilesIn(saved).size(), 1u) << "save-all wrote no file";

    // The shipped settings take a run as they are: IV curves of a fresh install, at the Advanced level.
    EXPECT_EQ(AskAsCommand("6", "iv_acquire"), "Ok.");
    ASSERT_NE(CurveFrame(CURVE_KIND_IV), nullptr);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(RemoteCurveCommandsTour, The3dModesCommandsReachTheirBar)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SwitchOnServers());
    // The bar itself judges the argument: an answer other than "not available" comes from it.
    EXPECT_EQ(Ask("1", "3dmodes_set_acq_point_mode sideways"), "Invalid value.");
    EXPECT_EQ(Ask("2", "3dmodes_set_acq_point_mode manual"), "Ok.");
}
