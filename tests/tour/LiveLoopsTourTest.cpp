#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "acquisition/ApproachMotor.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/Topo.h"
#include "acquisition/Values.h"
#include "acquisition/ViewerChannelSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogFeedback.h"
#include "console/DialogJumping.h"
#include "console/DialogScanOptions.h"
#include "console/GeneralScreenView.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "console/ValuesDlgBar.h"
#include "console/ZoomPreviewView.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "litho/LithoDesignDoc.h"
#include "litho/LithoDesignView.h"
#include "litho/MainLithoFrame.h"
#include "resources/Resource.h"
#include "tour/MultiMotorApproachTour.h"
#include "tour/SimulatedTip.h"
#include "tour/TourControls.h"

namespace
{
// What the scan's own windows read of the tip and of the image being acquired, on the simulated
// board and control unit.
class LiveLoopsTour : public MultiMotorApproachTour
{
protected:
    // The row where the scan bar's green Z bar begins, as last drawn, and where Z words of 0 and
    // z put it on the bar as it stands.
    static int ZBarTop() { return CTopoDlgBar::GetZBarTop(); }
    static int ZBarTopFor(int z)
    {
        CRect rect;
        GetTopoDlgBar()->GetDlgItem(static_cast<int>(IDC_STATIC_GREEN_BAR))->GetClientRect(&rect);
        return static_cast<int>((1.0 - z / 32767.0) * (rect.Height() / 2));
    }
    static bool Idle()
    {
        const CApproachMotor* pEngine = GetMotor();
        return pEngine && !pEngine->IsBusy() && ThreadIn(THREAD_DO_SCANXY);
    }
    // The motion button held ticked until the tip is where the user wants it, then unticked.
    void MoveUntil(const CTourControls& panel, UINT nButton, const char* pszWhere, bool (*where)())
    {
        ASSERT_TRUE(panel.Press(nButton));
        EXPECT_TRUE(WaitFor(pszWhere, where)) << tour_tip::ZPosition();
        ASSERT_TRUE(panel.Press(nButton));
        ASSERT_TRUE(WaitFor("the motors stopped and the scan back", &Idle));
    }
    static CGeneralScreenView* Screen()
    {
        CMainDAFrame* pFrame = GetMainDAFrame();
        return pFrame ? dynamic_cast<CGeneralScreenView*>(pFrame->GetChannelViewer(0)) : nullptr;
    }
    // Lines of the general screen's first image acquired since the scan began.
    static bool LinesAcquired(int iLines)
    {
        const CViewerChannelSettings* pSlot = GetFirstChannelsViewerSubItem();
        const CImageSTMAcquired* pImage = pSlot ? pSlot->GetForwardImage() : nullptr;
        const CThreadDSP* pThread = GetThreadDSP();
        return pImage && pThread && pThread->GetCurrentLine() >= iLines;
    }
};
} // namespace

TEST_F(LiveLoopsTour, TheScanBarsZBarFollowsTheTipThroughAnApproachAndAWithdraw)
{
    CDialogMultipleDCMotor* pPanel = nullptr;
    ASSERT_TRUE(OpenApproachPanel("Multiple DC Motor", &pPanel, "AFM"));
    ASSERT_TRUE(ScanAtLineRate());
    const CTourControls panel(pPanel, "the approach panel");
    // The tip at rest stands in the middle of the Z range: the lower half of the bar is green.
    EXPECT_EQ(GetCurrentZ(), 0);
    EXPECT_TRUE(WaitFor("the Z bar half green", [] { return ZBarTop() == ZBarTopFor(0); })) << ZBarTop();

    // In range the closed loop holds the piezo a tenth above the middle, and the lines as they come
    // redraw the bar there.
    OnBox("Fast approach without controlling could destroy your tip", IDYES);
    OnBox("Caution! Laser will be turned on for motion", IDOK);
    MoveUntil(panel, IDC_CHECK_ZMINUS, "the tip in range", &tour_tip::InRange);
    const int iInRange = GetCurrentZ();
    EXPECT_GT(iInRange, 0);
    EXPECT_LT(iInRange, 32767 / 5);
    EXPECT_TRUE(WaitFor("the Z bar risen with the tip in range",
                        [iInRange] { return ZBarTop() == ZBarTopFor(iInRange); }))
        << ZBarTop() << " for " << ZBarTopFor(iInRange);
    EXPECT_LT(ZBarTopFor(iInRange), ZBarTopFor(0));

    // Withdrawn, the piezo is stretched out: the whole bar is green, and the finish no longer
    // warns of the feedback range.
    MoveUntil(panel, IDC_CHECK_ZPLUS, "the tip far", &tour_tip::Far);
    EXPECT_EQ(GetCurrentZ(), 32767);
    EXPECT_TRUE(WaitFor("the Z bar all green", [] { return ZBarTop() == 0; })) << ZBarTop();
    OnBox("Are you sure you want to finish acquisition?\n", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(LiveLoopsTour, TheGeneralScreensFirstImageGivesTheZoomPreviewItsRangeAndTheLithographyItsDesign)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    const CTourControls bar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(bar.Type(IDC_EDIT_TOPO_SIZE, "750"));
    ASSERT_TRUE(bar.Press(IDSEND));
    ASSERT_TRUE(ScanAtLineRate());
    ASSERT_TRUE(
        WaitFor("a tenth of the image scanned", [] { return LinesAcquired(GetTopo()->m_iPoints / 10); }));

    // The first slot of the general screen's first view is the one the frame shows.
    const CViewerChannelSettings* pSlot = GetFirstChannelsViewerSubItem();
    ASSERT_NE(pSlot, nullptr);
    EXPECT_EQ(pSlot, GetMainDAFrame()->GetFirstChannelsViewerSubItem());
    ASSERT_NE(pSlot->GetChannel(), nullptr);

    // The zoom preview shows its square in that slot's range.
    ASSERT_TRUE(Menu("View/Zoom Preview"));
    ASSERT_TRUE(ToolBarButton(ID_CHANNEL_ZOOM));
    CGeneralScreenView* pScreen = Screen();
    ASSERT_NE(pScreen, nullptr);
    const RECT image = pScreen->GetImageRect(0);
    const POINT centre{(image.left + image.right) / 2, (image.top + image.bottom) / 2};
    const POINT corner{centre.x + (image.right - image.left) / 8, centre.y};
    ASSERT_TRUE(Do("the zoom's square drawn in the general screen",
                   [pScreen, centre, corner]
                   {
                       tour_input::MoveMouse(pScreen, &centre);
                       tour_input::Click(pScreen, &centre);
                       tour_input::MoveMouse(pScreen, &corner);
                       return ::testing::AssertionSuccess();
                   }));
    CZoomPreviewView* pPreview = GetMainDAFrame()->m_pZoomPreviewView;
    ASSERT_NE(pPreview, nullptr);
    ASSERT_TRUE(
        WaitFor("the square in the preview", [pPreview] { return pPreview->GetPreviewImage() != nullptr; }));
    const double lfDAC = pSlot->m_strUnit.IsEmpty()
                             ? pSlot->GetChannel()->PhysicalToDAC(pSlot->m_lfRange)
                             : pSlot->GetChannel()->PhysicalToDAC(pSlot->m_lfRange, pSlot->m_strUnit);
    EXPECT_DOUBLE_EQ(pPreview->GetPreviewImage()->GetMaximum(), lfDAC / 2)
        << pSlot->m_lfRange << " " << pSlot->m_strUnit;
    EXPECT_DOUBLE_EQ(pPreview->GetPreviewImage()->GetMinimum(), -lfDAC / 2);
    EXPECT_NE(pSlot->m_lfRange, 1.0) << "a range that tells the slot's from none";
    ASSERT_TRUE(Do("the zoom given up",
                   [pScreen]
                   {
                       const RECT rect = pScreen->GetImageRect(0);
                       pScreen->SendMessage(
                           WM_RBUTTONDOWN, MK_RBUTTON,
                           MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
                       return ::testing::AssertionSuccess();
                   }));

    // The lithography face takes the image being acquired as its design, at the scan's size.
    const int iPoints = GetTopo()->m_iPoints;
    ASSERT_TRUE(Menu("Mode/Lithography"));
    const CMainLithoFrame* pLitho = GetMainLithoFrame();
    ASSERT_NE(pLitho, nullptr);
    CLithoDesignView* pDesign = pLitho->GetDesignView();
    ASSERT_NE(pDesign, nullptr);
    const CLithoDesignDoc* pDoc = pDesign->GetDesignDocument();
    ASSERT_NE(pDoc, nullptr);
    const auto* pBackground = dynamic_cast<const CImageSTM*>(pDoc->m_pGraph);
    ASSERT_NE(pBackground, nullptr) << "the design has no background image";
    EXPECT_EQ(pBackground->GetRows(), iPoints);
    EXPECT_EQ(pBackground->GetColumns(), iPoints);
    EXPECT_NEAR(pDesign->GetDesignSizeInNanometers(), 750.0, 1e-6);
    ASSERT_TRUE(Menu("File/Acquisition"));
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(LiveLoopsTour, WithTheFeedbackOffTheScanHoldsZWhereTheValuesBarPutsItBelowItByTheJumpWhileJumping)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 1\n    Head 1 Type: AFM\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Feedback"));
    CZoltDialogBar* pFeedbackBar = GetMainDAFrame()->GetViewBar(ID_CONTROLLER);
    ASSERT_NE(pFeedbackBar, nullptr);
    const CTourControls feedback(pFeedbackBar, CDialogFeedback::CAPTION);
    OnBox("Removing feedback could Destroy your tip", IDYES);
    ASSERT_TRUE(feedback.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    ASSERT_FALSE(GetFeedback()->IsOn());

    // The values bar's Z, typed while the scan runs, is the Z the next scan parameters hold.
    ASSERT_TRUE(Menu("View/Values"));
    CZoltDialogBar* pValuesBar = GetMainDAFrame()->GetViewBar(ID_VALUES);
    ASSERT_NE(pValuesBar, nullptr);
    const CTourControls values(pValuesBar, "Channels values and Z Position");
    ASSERT_TRUE(values.Type(IDC_EDIT_Z_POS, "12.5\n"));
    const CValues* pValues = GetDADoc()->GetValues();
    ASSERT_TRUE(WaitFor("the values' Z taken", [pValues] { return pValues->m_lfZPosition == 12.5; }));
    const int iHeld = pValues->GetZDAC();
    EXPECT_NE(iHeld, 0);
    const CTourControls bar(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
    ASSERT_TRUE(bar.Press(IDSEND));
    EXPECT_TRUE(
        WaitFor("the scan holding that Z", [iHeld] { return GetDPRam()->GetDPRamParameter(40) == iHeld; }))
        << GetDPRam()->GetDPRamParameter(40) << " instead of " << iHeld;

    // Jumping, the scan holds it lower by the jump.
    ASSERT_TRUE(Menu("Scanning/Jumping Plus Settings"));
    const CTourControls jumping(GetMainDAFrame()->GetViewBar(ID_SCANNING_JUMPING), "the jumping bar");
    ASSERT_TRUE(jumping.Type(IDC_EDIT_JUMPING_Z_JUMP_OFF, "30\n"));
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    const CTourControls options(GetMainDAFrame()->GetViewBar(ID_SCANNING_GENERAL_SETTINGS),
                                "the Scan options bar");
    ASSERT_TRUE(options.Press(IDC_CHECK_SCAN_OPTIONS_JUMPING));
    ASSERT_TRUE(GetScanOptions()->m_bJumpingMode);
    ASSERT_FALSE(GetFeedback()->IsOn());
    const int iLowered =
        iHeld - static_cast<int>(std::trunc(GetMicro()->ZNanometersToDAC(30.0, false, false)));
    EXPECT_NE(iLowered, iHeld);
    ASSERT_TRUE(bar.Press(IDSEND));
    EXPECT_TRUE(WaitFor("the scan holding it lower",
                        [iLowered] { return GetDPRam()->GetDPRamParameter(40) == iLowered; }))
        << GetDPRam()->GetDPRamParameter(40) << " instead of " << iLowered;

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
