#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "acquisition/CurveAccessors.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "console/PageDAFZSimpleParameters.h"
#include "console/PageFZ.h"
#include "data/CurveIV.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

namespace fs = std::filesystem;

namespace
{
// The curve sheets of the acquisition face on the simulated board, as the microscopist opens
// them from the View menu.
class CurveSheetsTour : public TourTest
{
protected:
    CPSFrameFZ* CurveFrame(int iKind) const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? pFrame->GetCurveFrame(iKind) : nullptr;
    }
};
} // namespace

TEST_F(CurveSheetsTour, AForceCurveTakenOnTheSimplePageIsSavedAndReopens)
{
    // The force curves were left at the Simple level.
    fs::create_directories(ProgramFolder() / "Ini");
    std::ofstream(ProgramFolder() / "Ini" / "Fz.ini") << "[FZ Selection Dialog]\n    FZ Basic Level: Yes\n";
    const fs::path saved = DataFolder() / "curves";
    fs::create_directories(saved);
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));

    ASSERT_TRUE(Menu("View/FZ"));
    CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_FZ);
    ASSERT_NE(pFrame, nullptr) << "View/FZ opened no window";
    EXPECT_EQ(Title(pFrame->GetSheet()), CString("FZ Acquisition"));
    CPageDAFZSimpleParameters* pPage = pFrame->GetSheet()->GetSimpleParametersPage();
    ASSERT_NE(pPage, nullptr);
    const CTourControls page(pPage, "the simple curve page");

    // The default parameters: 16 points of 1 sample.
    OnDialog("Default Parameters",
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_VIEWER_COMBO_FZ_SIMPLE_POINTS, "16"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FZ_SIMPLE_SAMPLES, "1"));
                 EXPECT_TRUE(dialog.Press(dialog.FindByText("OK")));
             });
    ASSERT_TRUE(page.Press(IDC_BUTTON_FZ_SIMPLE_DEFAULT));

    ASSERT_TRUE(page.Type(IDC_EDIT_FZ_FORWARD, "150"));
    EXPECT_FALSE(page.IsEnabled(IDC_BUTTON_PROCESSFZ_SAVE)) << "a curve can be saved before one was taken";
    ASSERT_TRUE(page.Press(IDC_BUTTON_FZ_DO_IT));
    ASSERT_TRUE(WaitFor("the curve of the simulated board",
                        [&page] { return page.IsEnabled(IDC_BUTTON_PROCESSFZ_SAVE); }));
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(page.Press(IDC_BUTTON_PROCESSFZ_SAVE));
    const std::vector<std::string> arrSaved = FilesIn(saved);
    ASSERT_EQ(arrSaved.size(), 1u) << "the save wrote no file";

    // The View command again closes the window; Finish then ends the acquisition.
    ASSERT_TRUE(Menu("View/FZ"));
    EXPECT_EQ(CurveFrame(CURVE_KIND_FZ), nullptr);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));

    ASSERT_TRUE(Menu("Mode/Image Browser"));
    ASSERT_TRUE(BrowseFolder(saved));
    ASSERT_TRUE(OpenListedFile(arrSaved.front().c_str()));
    EXPECT_NE(WindowTitled(arrSaved.front().c_str()), nullptr)
        << arrSaved.front() << " opened no window; there are " << WindowTitles();
}

TEST_F(CurveSheetsTour, IVCurvesTakenOnTheCurveViewPageAreSavedAndReopen)
{
    // Two IV curves of 32 points, view 1 saving its curves and their average; the sheet at the
    // Advanced level.
    fs::create_directories(ProgramFolder() / "Ini");
    std::ofstream(ProgramFolder() / "Ini" / "Iv.ini")
        << "[IV Dialog]\n    Number of IV's: 2\n"
           "    Number of points: 32\n    Number of samples: 1\n"
           "    Voltage 1: -100\n    Voltage 2: 100\n"
           "[IV Save Options]\n    View Type of save 1: 0\n";
    const fs::path saved = DataFolder() / "iv";
    fs::create_directories(saved);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));

    ASSERT_TRUE(Menu("View/IV"));
    CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_IV);
    ASSERT_NE(pFrame, nullptr) << "View/IV opened no window";
    EXPECT_EQ(Title(pFrame->GetSheet()), CString("IV Acquisition"));
    CPageDACurveView* pPage = pFrame->GetSheet()->GetCurveViewPage();
    ASSERT_NE(pPage, nullptr) << "the IV sheet has no curve-view page";
    // The sheet opens on its settings; the curves are the next tab.
    ASSERT_NE(pFrame->GetKindPage(), nullptr);
    ASSERT_TRUE(pFrame->GetSheet()->SetActivePage(pFrame->GetSheet()->GetPageIndex(pPage)));
    const CTourControls page(pPage, "the curve-view page");
    EXPECT_TRUE(page.IsChecked(IDC_CHECK_V1_CURVES) && page.IsChecked(IDC_CHECK_V1_AVERAGE))
        << "view 1 does not show its saving choice";
    EXPECT_EQ(page.GetControl(IDC_CHECK_SAVE_IV)->IsWindowVisible(), FALSE) << "IV curves offer to save IVs";

    ASSERT_TRUE(page.Press(IDC_BUTTON_DA_CURVES_DO_IT));
    ASSERT_TRUE(WaitFor("the IV curves of the simulated board",
                        [&page] { return page.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == "Do IV"; }));
    EXPECT_EQ(page.GetText(IDC_EDIT_FRAME_NUMBER), "2");
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(page.Press(IDC_BUTTON_SAVEALL));
    const std::vector<std::string> arrSaved = FilesIn(saved);
    ASSERT_EQ(arrSaved.size(), 3u) << "the two curves and their average were not saved";

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_EQ(CurveFrame(CURVE_KIND_IV), nullptr) << "the finish left the IV window open";
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    for (const std::string& strName : arrSaved)
    {
        ASSERT_TRUE(BrowseFolder(saved));
        ASSERT_TRUE(OpenListedFile(strName.c_str()));
        EXPECT_NE(WindowTitled(strName.c_str()), nullptr)
            << strName << " opened no window; there are " << WindowTitles();
    }
}

TEST_F(CurveSheetsTour,
       AnIVSweepOnTheSimplePageTakesItsDefaultParametersAndTheWindowKeepsThemInItsSettingsFile)
{
    fs::create_directories(ProgramFolder() / "Ini");
    std::ofstream(ProgramFolder() / "Ini" / "Iv.ini") << "[IV Selection Dialog]\n    IV Basic Level: Yes\n";
    const fs::path saved = DataFolder() / "iv";
    fs::create_directories(saved);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));

    ASSERT_TRUE(Menu("View/IV"));
    CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_IV);
    ASSERT_NE(pFrame, nullptr) << "View/IV opened no window";
    CPageDAFZSimpleParameters* pPage = pFrame->GetSheet()->GetSimpleParametersPage();
    ASSERT_NE(pPage, nullptr);
    const CTourControls page(pPage, "the simple IV page");
    EXPECT_EQ(page.GetText(IDC_LABEL_ZMOTION), "Voltage 1(mV):");
    EXPECT_EQ(page.GetControl(IDC_RADIO_FIRST_FORWARD)->IsWindowVisible(), FALSE)
        << "an IV sweep offers a Z side";

    // The IV dialog: the recover times follow their check box; 32 points of one sample.
    OnDialog("IV Default Parameters",
             [](CTourControls& dialog)
             {
                 EXPECT_FALSE(dialog.IsEnabled(IDC_SCROLL_FZ_SIMPLE_RECOVER_TIME));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_SIMPLE_RECOVER_ENABLE, true));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_SCROLL_FZ_SIMPLE_RECOVER_TIME_FEEDBACKOFF));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FZ_SIMPLE_RECOVER_TIME, "7"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FZ_SIMPLE_RECOVER_TIME_FEEDBACKOFF, "2.5"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FZ_SIMPLE_OVERVOLTAGE, "10"));
                 EXPECT_TRUE(dialog.Choose(IDC_VIEWER_COMBO_FZ_SIMPLE_POINTS, "32"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_FZ_SIMPLE_SAMPLES, "1"));
                 EXPECT_TRUE(dialog.Press(dialog.FindByText("OK")));
             });
    ASSERT_TRUE(page.Press(IDC_BUTTON_FZ_SIMPLE_DEFAULT));

    ASSERT_TRUE(page.Type(IDC_EDIT_FZ_FORWARD, "-200"));
    ASSERT_TRUE(page.Type(IDC_EDIT_IV_VOLTAGE2, "300"));
    ASSERT_TRUE(page.Press(IDC_BUTTON_FZ_DO_IT));
    ASSERT_TRUE(WaitFor("the IV sweep of the simulated board",
                        [&page] { return page.IsEnabled(IDC_BUTTON_PROCESSFZ_SAVE); }));
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(page.Press(IDC_BUTTON_PROCESSFZ_SAVE));
    const std::vector<std::string> arrSaved = FilesIn(saved);
    ASSERT_EQ(arrSaved.size(), 1u) << "the save wrote no file";

    // Closing the window writes the simple sweep into the IV settings file.
    ASSERT_TRUE(Menu("View/IV"));
    EXPECT_EQ(CurveFrame(CURVE_KIND_IV), nullptr);
    std::ifstream file(ProgramFolder() / "Ini" / "Iv.ini");
    const std::string strIni((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t iSection = strIni.find("[IV Basic Dialog]");
    ASSERT_NE(iSection, std::string::npos) << "the IV settings file has no simple section:\n" << strIni;
    const std::string strSection = strIni.substr(iSection, strIni.find("\n[", iSection) - iSection);
    for (const char* pszLine : {"Voltage 1: -200", "Voltage 2: 300", "Recover time enable: Yes",
                                "Recover time feedback on: 7", "Recover time feedback off: 2.5",
                                "Overvoltage: 10", "Number of points: 32", "Number of samples: 1"})
        EXPECT_NE(strSection.find(pszLine), std::string::npos) << pszLine << " is not in\n" << strSection;

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    ASSERT_TRUE(BrowseFolder(saved));
    ASSERT_TRUE(OpenListedFile(arrSaved.front().c_str()));
    const auto* pView = dynamic_cast<CCurveView*>(ViewOf(WindowTitled(arrSaved.front().c_str())));
    ASSERT_NE(pView, nullptr) << arrSaved.front() << " opened no curve window; there are " << WindowTitles();
    const CCurve* pCurve = pView->GetCurve();
    ASSERT_NE(dynamic_cast<const CCurveIV*>(pCurve), nullptr) << arrSaved.front() << " is no IV curve";
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 32);
    // Flat, over the typed sweep from -200 to 300 mV.
    double lfLowest = pCurve->GetX(0, 0), lfHighest = lfLowest;
    for (int iLine = 0; iLine < pCurve->GetNumberOfLines(); iLine++)
        for (int i = 0; i < 32; i++)
        {
            EXPECT_EQ(pCurve->GetY(iLine, i), pCurve->GetY(0, 0)) << "the simulated sweep is not flat";
            lfLowest = std::min(lfLowest, pCurve->GetX(iLine, i));
            lfHighest = std::max(lfHighest, pCurve->GetX(iLine, i));
        }
    EXPECT_NEAR(lfLowest, -0.2, 0.02);
    EXPECT_NEAR(lfHighest, 0.3, 0.02);
}
