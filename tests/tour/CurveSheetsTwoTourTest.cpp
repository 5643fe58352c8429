#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/CurveAccessors.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/ScanOptions.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "console/PageFZ.h"
#include "controls/StatusBarInDialog.h"
#include "data/CurveIZ.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/PLL.h"
#include "platform/ui/MDIChildWnd.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/CurveView.h"

namespace fs = std::filesystem;

namespace
{
// The STM head's current curves and the lock-in panels' initialisation, on the simulated board and
// unit, as the microscopist reaches them from the menus.
class CurveSheetsTwoTour : public TourTest
{
protected:
    CPSFrameFZ* CurveFrame(int iKind) const
    {
        CMainDAFrame* pFrame = App()->GetMainDAFrame();
        return pFrame ? pFrame->GetCurveFrame(iKind) : nullptr;
    }
    CZoltDialogBar* ShownBar(UINT nCommand) const
    {
        const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        CZoltDialogBar* pBar = pFrame ? pFrame->GetViewBar(nCommand) : nullptr;
        return pBar && pBar->IsWindowVisible() ? pBar : nullptr;
    }
    // The unit's lock-in panel run from its Initialize item and left at once.
    ::testing::AssertionResult Initialize(int iUnit)
    {
        OnDialog(iUnit == 0 ? "Dynamic" : "Dynamic (2nd)",
                 [](CTourControls& panel) { EXPECT_TRUE(panel.Press(ID_EXIT)); });
        return Menu(iUnit == 0 ? "Scanning/Dynamic/Initialize..." : "Scanning/Dynamic/Initialize (2nd)...");
    }
};
} // namespace

TEST_F(CurveSheetsTwoTour, IZCurvesOfTheSTMHeadRunFlatOnTheSimulatedBoardAndReopenAsCurrentCurves)
{
    const fs::path saved = DataFolder() / "iz";
    fs::create_directories(saved);
    ChooseShippedHead(0);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));

    ASSERT_TRUE(Menu("View/IZ"));
    CPSFrameFZ* pFrame = CurveFrame(CURVE_KIND_IZ);
    ASSERT_NE(pFrame, nullptr) << "View/IZ opened no window";
    EXPECT_EQ(Title(pFrame->GetSheet()), CString("IZ Acquisition"));
    CPageFZ* pSettingsPage = pFrame->GetKindPage();
    ASSERT_NE(pSettingsPage, nullptr);
    const CTourControls settings(pSettingsPage, "the IZ settings page");
    EXPECT_EQ(settings.GetText(IDC_BUTTON_FZ_DO_IT), "Do IZ");

    // Two curves of 32 points, one sample each, 150 nm both ways.
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_NUMBER, "2"));
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_FZ_POINTS, "32"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_SAMPLES, "1"));
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_FORWARD, "150"));
    EXPECT_EQ(settings.GetText(IDC_EDIT_FZ_BACKWARD), "150") << "Z 2nd does not follow Z 1st";
    ASSERT_TRUE(settings.Press(IDC_BUTTON_FZ_DO_IT));
    CPageDACurveView* pCurves = pFrame->GetSheet()->GetCurveViewPage();
    ASSERT_NE(pCurves, nullptr);
    const CTourControls curves(pCurves, "the curve-view page");
    ASSERT_TRUE(WaitFor("the two curves of the simulated board",
                        [&curves] { return curves.GetText(IDC_BUTTON_DA_CURVES_DO_IT) == "Do IZ"; }));
    EXPECT_EQ(curves.GetText(IDC_EDIT_FRAME_NUMBER), "2");
    ASSERT_NE(pFrame->GetStatusLine(), nullptr);
    EXPECT_GE(pFrame->GetStatusLine()->GetPaneText(0).Find("Simulated board: the curves hold no signal."), 0);

    // Browsing: a typed number past the last curve is told and the last curve shows.
    OnBox("Frame number too big. We will adjust to the maximum allowed", IDOK);
    EXPECT_FALSE(curves.Type(IDC_EDIT_FRAME_NUMBER, "9\n"));
    EXPECT_EQ(curves.GetText(IDC_EDIT_FRAME_NUMBER), "2");

    ASSERT_TRUE(curves.Check(IDC_CHECK_V1_CURVES, true));
    OnBox("Saved successfully", IDOK);
    ASSERT_TRUE(curves.Press(IDC_BUTTON_SAVEALL));
    std::vector<std::string> arrSaved = FilesIn(saved);
    std::erase_if(arrSaved,
                  [](const std::string& strName) { return strName.find("_Avg") != std::string::npos; });
    ASSERT_EQ(arrSaved.size(), 2u) << "view 1 did not save its two curves";

    // The processes toolbar's IZ button closes and opens the window as the menu does.
    ASSERT_TRUE(ToolBarButton(ID_VIEW_IZ));
    EXPECT_EQ(CurveFrame(CURVE_KIND_IZ), nullptr) << "the IZ button left the window open";
    ASSERT_TRUE(ToolBarButton(ID_VIEW_IZ));
    ASSERT_NE(CurveFrame(CURVE_KIND_IZ), nullptr) << "the IZ button opened no window";
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
    EXPECT_EQ(CurveFrame(CURVE_KIND_IZ), nullptr) << "the finish left the IZ window open";
    ASSERT_TRUE(Menu("Mode/Image Browser"));
    ASSERT_TRUE(BrowseFolder(saved));
    ASSERT_TRUE(OpenListedFile(arrSaved.front().c_str()));
    const auto* pView = dynamic_cast<CCurveView*>(ViewOf(WindowTitled(arrSaved.front().c_str())));
    ASSERT_NE(pView, nullptr) << arrSaved.front() << " opened no curve window; there are " << WindowTitles();
    ASSERT_NE(dynamic_cast<CCurveIZ*>(pView->GetCurve()), nullptr)
        << arrSaved.front() << " is no current curve";
    ASSERT_EQ(pView->GetCurve()->GetNumberOfPoints(0), 32);
    EXPECT_EQ(pView->GetCurve()->GetY(0, 0), pView->GetCurve()->GetY(0, 31))
        << "the simulated curve is not flat";
}

TEST_F(CurveSheetsTwoTour, InitializingAUnitWhosePLLIsOnStartsItsDynamicMode)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CCommonLockIn* pFirst = GetLockIn(0);
    CCommonLockIn* pSecond = GetLockIn(1);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_NE(pFirst->GetPLL(), nullptr);
    ASSERT_NE(pSecond->GetPLL(), nullptr);
    const CScanOptions* pOptions = GetScanOptions();
    ASSERT_NE(pOptions, nullptr);
    ASSERT_FALSE(pOptions->m_bDynamicMode);

    // With the PLLs off the panels only tune.
    ASSERT_FALSE(pFirst->GetPLL()->IsActive());
    ASSERT_TRUE(Initialize(0));
    EXPECT_FALSE(pOptions->m_bDynamicMode) << "a unit without its PLL started the dynamic mode";

    // The second unit, off, with its PLL switched on from its bar: its initialisation switches it on.
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings (2nd)"));
    CZoltDialogBar* pBar = ShownBar(ID_DYNAMIC_SMALL_2);
    ASSERT_NE(pBar, nullptr);
    const CTourControls bar(pBar, "the Dynamic Settings (2nd) bar");
    if (pSecond->IsActive())
    {
        ASSERT_TRUE(bar.Press(IDC_BUTTON_DYNAMIC_ACTIVE));
    }
    ASSERT_FALSE(pSecond->IsActive());
    ASSERT_TRUE(bar.Check(IDC_PLL_CHECK_PLL, true));
    ASSERT_TRUE(Initialize(1));
    EXPECT_TRUE(pSecond->IsActive()) << "the second unit stayed off after its initialisation";
    EXPECT_TRUE(pSecond->GetPLL()->IsActive()) << "the panel left the PLL open";
    // A unit already on stays on; the processes toolbar's button initialises it as the menu does.
    OnDialog("Dynamic (2nd)", [](CTourControls& panel) { EXPECT_TRUE(panel.Press(ID_EXIT)); });
    ASSERT_TRUE(ToolBarButton(ID_DYNAMIC_SETTINGS_2));
    EXPECT_TRUE(pSecond->IsActive());

    // The first unit with its PLL on: the scan options' Dynamic switch goes on, once.
    ASSERT_TRUE(Menu("Scanning/Dynamic/Settings"));
    CZoltDialogBar* pFirstBar = ShownBar(ID_DYNAMIC_SMALL);
    ASSERT_NE(pFirstBar, nullptr);
    ASSERT_TRUE(CTourControls(pFirstBar, "the Dynamic Settings bar").Check(IDC_PLL_CHECK_PLL, true));
    ASSERT_TRUE(pFirst->GetPLL()->IsActive());
    ASSERT_TRUE(Initialize(0));
    EXPECT_TRUE(pOptions->m_bDynamicMode) << "the first unit's initialisation left the dynamic mode off";
    ASSERT_TRUE(Initialize(0));
    EXPECT_TRUE(pOptions->m_bDynamicMode) << "a second initialisation switched the dynamic mode off";
}
