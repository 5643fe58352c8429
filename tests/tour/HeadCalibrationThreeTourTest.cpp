#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "app/ZoltApp.h"
#include "common/DistortedGrating.h"
#include "console/DialogEFM.h"
#include "console/DialogScanOptions.h"
#include "console/MainDAFrame.h"
#include "controls/CollapsiblePanel.h"
#include "data/ImageSTM.h"
#include "foundation/NumberTexts.h"
#include "modes/calibration/DialogHead.h"
#include "platform/ui/MDIChildWnd.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"
#include "view/ButtonLinearize.h"
#include "view/STMView.h"

namespace
{
// The head dialog's folding and the scanner's linearisation from a grating's image, on the
// simulated board and unit.
class HeadCalibrationThreeTour : public TourTest
{
protected:
    static bool IsShown(const CTourControls& dialog, UINT nID)
    {
        const CWnd* pControl = dialog.GetControl(nID);
        return pControl && pControl->IsWindowVisible();
    }
    static int Top(const CTourControls& dialog, UINT nID)
    {
        return GetRectInParent(dialog.GetControl(nID)).top;
    }
};
} // namespace

TEST_F(HeadCalibrationThreeTour,
       TheHeadDialogFoldsItsAdvancedSettingsAndAConverterChosenBeforeFoldingIsStored)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    OnDialog(CDialogHead::CAPTION,
             [&](CTourControls& dialog)
             {
                 auto* pHead = dynamic_cast<CDialogHead*>(dialog.GetWindow());
                 ASSERT_NE(pHead, nullptr);
                 const CCollapsiblePanel* pAdvanced =
                     pHead->FindPanel(static_cast<int>(IDC_HEAD_SETTINGS_SEPARATOR));
                 ASSERT_NE(pAdvanced, nullptr);
                 // The panel folds once the dialog has been drawn.
                 ASSERT_TRUE(
                     PumpMessagesUntil([&] { return pHead->IsLayoutDone() != FALSE; }, WAIT_BOUND_MS));
                 const int okTop = Top(dialog, ID_ACEPTAR);
                 CRect open;
                 pHead->GetWindowRect(&open);

                 // Folded, the dialog keeps the name and type and shrinks to them.
                 tour_input::ClickHeader(pHead, *pAdvanced);
                 EXPECT_FALSE(IsShown(dialog, ID_COMBO_MICROSCOPE_APPROACH));
                 EXPECT_FALSE(IsShown(dialog, IDC_EDIT_BIASGAIN_LV));
                 EXPECT_TRUE(IsShown(dialog, ID_COMBO_MICROSCOPE_TYPE));
                 EXPECT_LT(Top(dialog, ID_ACEPTAR), okTop);
                 CRect folded;
                 pHead->GetWindowRect(&folded);
                 EXPECT_LT(folded.Height(), open.Height());
                 EXPECT_TRUE(dialog.Choose(ID_COMBO_MICROSCOPE_TYPE, HEAD_TYPE_AFM));
                 EXPECT_FALSE(IsShown(dialog, IDC_EDIT_PREAMPGAIN));

                 // Unfolded, the AFM's boxes show and the STM's preamplifier gain is gone.
                 tour_input::ClickHeader(pHead, *pAdvanced);
                 EXPECT_EQ(Top(dialog, ID_ACEPTAR), okTop);
                 EXPECT_FALSE(IsShown(dialog, IDC_EDIT_PREAMPGAIN));
                 EXPECT_TRUE(dialog.Choose(ID_COMBO_MICROSCOPE_APPROACH, "DC Motor"));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_TUNA, true));
                 tour_input::ClickHeader(pHead, *pAdvanced);
                 EXPECT_FALSE(IsShown(dialog, IDC_CHECK_TUNA));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    ASSERT_TRUE(Menu("Acquisition/Select Head..."));
    ASSERT_NE(GetHeadSettings(), nullptr);
    EXPECT_EQ(GetHeadSettings()->GetType(), HEAD_TYPE_AFM);
    EXPECT_EQ(GetHeadSettings()->GetApproach(), "DC Motor");
    EXPECT_EQ(GetHeadSettings()->GetPreamplifier(), PREAMPLIFIER_TUNA);
}

TEST_F(HeadCalibrationThreeTour,
       AGratingsKnownParabolicDistortionIsFittedFromItsImageAndTheNLLCCopyIsStraight)
{
    using namespace distorted_grating;
    const std::unique_ptr<CImageSTM> pGrating(NewImage());
    ASSERT_TRUE(pGrating->SaveToFile(PathText(DataFolder() / "distorted.stp")));
    ASSERT_TRUE(Start({(DataFolder() / "distorted.stp").string()}));
    const size_t windows = Windows().size();
    double a[3] = {0.0, 0.0, 0.0};
    double b[3] = {0.0, 0.0, 0.0};
    int pairs = 0;
    OnDialog("Linearize",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_VECTORS));
                 auto* pTool = dynamic_cast<CButtonLinearize*>(dialog.GetControl(IDC_BUTTON_IMG1));
                 ASSERT_NE(pTool, nullptr);
                 // The origin and its two neighbours, clicked where the tool shows them.
                 for (CPoint pixel : {CPoint(10, 10), CPoint(20, 10), CPoint(10, 20)})
                 {
                     POINT client = {0, 0};
                     pTool->MatrixToClient(&client, pixel.x, pixel.y);
                     tour_input::Click(pTool, &client);
                 }
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_ASSIGN));
                 pairs = pTool->GetPairs().GetPairCount();
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_FIT));
                 const UINT edits[2][3] = {{IDC_EDIT1_COEA0, IDC_EDIT1_COEA1, IDC_EDIT1_COEA2},
                                           {IDC_EDIT1_COEB0, IDC_EDIT1_COEB1, IDC_EDIT1_COEB2}};
                 for (int k = 0; k < 3; ++k)
                 {
                     a[k] = StringToDouble(dialog.GetText(edits[0][k]));
                     b[k] = StringToDouble(dialog.GetText(edits[1][k]));
                 }
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_LINEARIZE_APPLY));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Process/Scan linearization..."));
    EXPECT_EQ(pairs, CountPairableFeatures());
    // The coefficients the dialog shows give the distortion back within 1 %.
    const Quadratic_t lawX = IdealOfMeasured(STRETCH_X);
    const Quadratic_t lawY = IdealOfMeasured(SHRINK_Y);
    EXPECT_NEAR(a[0], lawX.c0, 0.5);
    EXPECT_NEAR(a[1], lawX.c1, 0.01 * lawX.c1);
    EXPECT_NEAR(a[2], lawX.c2, 0.01 * lawX.c2);
    EXPECT_NEAR(b[0], lawY.c0, 0.5);
    EXPECT_NEAR(b[1], lawY.c1, 0.01 * lawY.c1);
    EXPECT_NEAR(b[2], lawY.c2, 0.01 * std::fabs(lawY.c2));
    ASSERT_EQ(Windows().size(), windows + 1) << WindowTitles();
    auto* pView = dynamic_cast<CSTMView*>(ViewOf(WindowTitled("NLLC")));
    ASSERT_NE(pView, nullptr) << WindowTitles();
    ASSERT_NE(pView->GetImage(), nullptr);
    int onLattice = 0;
    int offLattice = 0;
    CountFeaturesOnLattice(*pView->GetImage(), &onLattice, &offLattice);
    EXPECT_GT(onLattice, 300);
    EXPECT_EQ(offLattice, 0);
}

TEST_F(HeadCalibrationThreeTour, WhileMeasuringAHalvedBiasGainHalvesTheLimitOfTheEFMBarsBiasAndLowersItsValue)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_NE(GetHeadSettings(), nullptr);
    const double lfGain = GetHeadSettings()->m_lfBiasGain;
    ASSERT_GT(lfGain, 0.0);
    // EFM needs the tip oscillating in the dynamic mode.
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    ASSERT_TRUE(CTourControls(App()->GetMainDAFrame()->GetViewBar(ID_SCANNING_GENERAL_SETTINGS),
                              "the Scan options bar")
                    .Press(IDC_CHECK_SCAN_OPTIONS_DYNAMIC));
    ASSERT_TRUE(Menu(std::vector<std::string>{"View", "EFM/KPM"}));
    auto* pEFM = dynamic_cast<CDialogEFM*>(App()->GetMainDAFrame()->GetViewBar(ID_VIEW_EFM));
    ASSERT_NE(pEFM, nullptr);
    ASSERT_TRUE(WaitFor("the EFM/KPM bar shown", [&] { return pEFM->IsWindowVisible() != FALSE; }));
    const CTourControls bar(pEFM, "the EFM/KPM bar");
    ASSERT_TRUE(bar.Press(IDC_BUTTON_EFM_ACTIVE));
    ASSERT_TRUE(WaitFor("the bias limit usable", [&] { return bar.IsEnabled(IDC_EDIT_BIAS_DC); }));
    // The bias of the KPM loop reaches ten times the gain.
    CString strMaximum;
    strMaximum.Format("%g", 10.0 * lfGain);
    ASSERT_TRUE(bar.Type(IDC_EDIT_BIAS_DC, strMaximum + "\n"));
    EXPECT_NEAR(StringToDouble(bar.GetText(IDC_EDIT_BIAS_DC)), 10.0 * lfGain, 0.05);

    OnDialog(CDialogHead::CAPTION,
             [&](CTourControls& dialog)
             {
                 CString strGain;
                 strGain.Format("%.4f", lfGain / 2.0);
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_BIASGAIN_LV, strGain));
                 EXPECT_TRUE(dialog.Press(ID_ACEPTAR));
             });
    ASSERT_TRUE(Menu("Acquisition/Select Head..."));
    EXPECT_NEAR(pEFM->GetEdit(CDialogEFM::EDIT_BIAS_DC)->GetMaximum(), 5.0 * lfGain, 1e-6);
    EXPECT_NEAR(StringToDouble(bar.GetText(IDC_EDIT_BIAS_DC)), 5.0 * lfGain, 0.05);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
