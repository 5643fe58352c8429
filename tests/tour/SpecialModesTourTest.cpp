#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "acquisition/2ndFeedback.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/ExternalScanSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FastSTMSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/MFMSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoresponseSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/SnomSettings.h"
#include "acquisition/Topo.h"
#include "app/ZoltApp.h"
#include "console/ConsoleAccessors.h"
#include "console/Dialog2ndFeedback.h"
#include "console/DialogAtomTracking.h"
#include "console/DialogExternalScanSettings.h"
#include "console/DialogFastSTMSettings.h"
#include "console/DialogFeedbackAuxiliar.h"
#include "console/DialogForceCalibration.h"
#include "console/DialogJumping.h"
#include "console/DialogMFMSettings.h"
#include "console/DialogPiezoresponse.h"
#include "console/DialogRetrace.h"
#include "console/DialogScanOptions.h"
#include "console/DialogSnomSettings.h"
#include "console/MainDAFrame.h"
#include "console/ModelessPropertySheetFZ.h"
#include "console/PSFrameFZ.h"
#include "console/PageDACurveView.h"
#include "console/PageFZ.h"
#include "console/TopoDlgBar.h"
#include "data/Curve.h"
#include "data/ZoltImage.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "files/GraphReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/Wnd.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The special modes' settings on the simulated board and unit, as the microscopist sets the MFM
// coil and its demagnetisation or the SNOM detector's gain.
class SpecialModesTour : public TourTest
{
protected:
    // The shipped "AFM head" is a head of the type on this microscope, and the active one.
    void ChooseHead(const char* pszType) const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 1\n    Head 1 Type: " << pszType << "\n";
    }
    void ChooseMFMHead() const { ChooseHead("MFM"); }
};
} // namespace

TEST_F(SpecialModesTour, TheMFMDialogSetsTheCoilAndItsDemagnetisationAndClosesWithTheFieldUnit)
{
    ChooseMFMHead();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    OnBox("external cooling system", IDOK);
    OnDialog(CDialogMFMSettings::CAPTION,
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_MFM_SETTINGS_OUTPUT_CHANNEL, "Channel 12"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_MFM_SETTINGS_NUMBER_OF_CURVES, "10"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_MFM_SETTINGS_TIME_PER_CURVE, "200"));
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_MFM_SETTINGS_TOTAL_TIME), "Total time: 4700 ms");
                 // Out of plane, the coil is not demagnetised.
                 EXPECT_FALSE(dialog.IsEnabled(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_MFM_SETTINGS_IN_PLANE));
                 EXPECT_TRUE(dialog.IsEnabled(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_MFM_SETTINGS_USE_IN_PLANE_CUSTOM_CALIBRATION, true));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_MFM_SETTINGS_IN_PLANE_FACTOR, "40"));
                 EXPECT_TRUE(dialog.Check(IDC_CHECK_MFM_SETTINGS_COOLING, true));
                 EXPECT_TRUE(dialog.Press(ID_MFM_CLOSE));
             });
    ASSERT_TRUE(Menu("Acquisition/MFM Settings..."));

    const CMFMSettings* pMFM = GetMFMSettings();
    ASSERT_NE(pMFM, nullptr);
    EXPECT_EQ(pMFM->GetTotalTime(), 4700);
    EXPECT_TRUE(pMFM->m_bExternalCooling);
    const CChannelsManagerOutput* pOutputs = GetChannelsManagerOutput();
    ASSERT_NE(pOutputs, nullptr);
    const CChannel* pCoil = pOutputs->FindChannel("Channel 12", false);
    ASSERT_NE(pCoil, nullptr);
    EXPECT_EQ(pCoil->GetUnitName(), "mT");
    EXPECT_DOUBLE_EQ(pCoil->GetCurrentFactor(), 40.0);
}

TEST_F(SpecialModesTour, DemagnetizeRunsTheDecayingRampsOnTheCoilAndCountsThem)
{
    ChooseMFMHead();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    OnDialog(CDialogMFMSettings::CAPTION,
             [this](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_MFM_SETTINGS_OUTPUT_CHANNEL, "Channel 12"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_MFM_SETTINGS_INITIAL_AMPLITUDE, "1000"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_MFM_SETTINGS_FINAL_AMPLITUDE, "10"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_MFM_SETTINGS_NUMBER_OF_CURVES, "3"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_MFM_SETTINGS_TIME_PER_CURVE, "20"));
                 EXPECT_TRUE(dialog.Press(IDC_RADIO_MFM_SETTINGS_IN_PLANE));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE));
                 EXPECT_TRUE(WaitFor("the three ramps",
                                     [&dialog]
                                     {
                                         return dialog.GetText(IDC_STATIC_MFM_SETTINGS_CURVES_DONE) ==
                                                    "Curves done: 3 / 3" &&
                                                dialog.GetText(IDC_BUTTON_MFM_SETTINGS_DEMAGNETIZE) ==
                                                    "Demagnetize";
                                     }))
                     << dialog.GetText(IDC_STATIC_MFM_SETTINGS_CURVES_DONE);
                 EXPECT_TRUE(dialog.Press(ID_MFM_CLOSE));
             });
    ASSERT_TRUE(Menu("Acquisition/MFM Settings..."));
}

TEST_F(SpecialModesTour, OnAnMFMHeadALongIVSweepOnTheCoilsOutputIsRefused)
{
    ChooseMFMHead();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    const CMFMSettings* pMFM = GetMFMSettings();
    ASSERT_NE(pMFM, nullptr);
    // The coil on output 12 takes the settings' name.
    OnDialog(CDialogMFMSettings::CAPTION,
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Choose(IDC_COMBO_MFM_SETTINGS_OUTPUT_CHANNEL, "Channel 12"));
                 EXPECT_TRUE(dialog.Press(ID_MFM_CLOSE));
             });
    ASSERT_TRUE(Menu("Acquisition/MFM Settings..."));
    ASSERT_TRUE(Menu("View/IV"));
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    CPSFrameFZ* pCurves = pFrame ? pFrame->GetCurveFrame(CURVE_KIND_IV) : nullptr;
    ASSERT_NE(pCurves, nullptr) << "View/IV opened no window";
    CPageFZ* pKindPage = pCurves->GetKindPage();
    ASSERT_NE(pKindPage, nullptr);
    const CTourControls settings(pKindPage, "the IV settings page");
    ASSERT_TRUE(settings.Choose(IDC_VIEWER_COMBO_IV_OUTPUT_CHANNEL, pMFM->GetOutputChannelName()));
    // Enough samples a point for a sweep of more than a second.
    ASSERT_TRUE(settings.Type(IDC_EDIT_FZ_SAMPLES, "5000\n"));
    const CCurveAcqSettings* pIV = GetCurveDAData(CURVE_KIND_IV)->m_pSettings;
    ASSERT_GT(pIV->m_iPageCurveTime, 1000);
    CPageDACurveView* pView = pCurves->GetSheet()->GetCurveViewPage();
    ASSERT_NE(pView, nullptr);
    ASSERT_TRUE(pCurves->GetSheet()->SetActivePage(pCurves->GetSheet()->GetPageIndex(pView)));
    const CTourControls page(pView, "the curve-view page");
    const CString strDo = page.GetText(IDC_BUTTON_DA_CURVES_DO_IT);
    OnBox("Time is too high for current MFM configuration", IDOK);
    ASSERT_TRUE(page.Press(IDC_BUTTON_DA_CURVES_DO_IT));
    EXPECT_EQ(page.GetText(IDC_BUTTON_DA_CURVES_DO_IT), strDo);
    EXPECT_FALSE(IsAnyCurveAcquisitionRunning());

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SpecialModesTour, OnAnMFMHeadAnAuxiliaryLoopOnTheCoilsOutputIsRefused)
{
    ChooseMFMHead();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/2nd Feedback"));
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    ASSERT_NE(pFrame, nullptr);
    auto* pLoops = dynamic_cast<CDialogFeedbackAuxiliar*>(pFrame->GetViewBar(ID_2nd_CONTROLLER));
    ASSERT_NE(pLoops, nullptr);
    CDialog2ndFeedback* pPage = pLoops->GetPage(0);
    ASSERT_NE(pPage, nullptr);
    const CTourControls page(pPage, CDialog2ndFeedback::CAPTION);
    // The coil hangs on output 12, which an MFM head names after the field.
    ASSERT_TRUE(page.Choose(IDC_COMBO_FEEDBACK_CHANNEL_OUT, "Magnetic Field"));
    OnBox("Output channel is being used by MFM Head", IDOK);
    ASSERT_TRUE(page.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    EXPECT_FALSE(Get2ndFeedback(0)->IsOn());

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SpecialModesTour, WithoutAnMFMHeadTheMFMSettingsStayDisabled)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_FALSE(Menu("Acquisition/MFM Settings..."));
}

TEST_F(SpecialModesTour, TheSnomBarFromTheSnomMenuStoresTheGainTypedInIt)
{
    ChooseHead("SNOM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // The SNOM settings are for a scanner that scans on the positive side only.
    EXPECT_FALSE(Menu("Snom/Snom Settings"));
    CPiezoSettings* pPiezo = GetActivePiezoSettings();
    ASSERT_NE(pPiezo, nullptr);
    pPiezo->SetScanPolarity(PIEZO_POLARITY_XY_PLUS);
    ASSERT_TRUE(Menu("Snom/Snom Settings"));
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    ASSERT_NE(pFrame, nullptr);
    CZoltDialogBar* pBar = pFrame->GetViewBar(ID_ACQUISITION_SNOM_SETTINGS);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    const CTourControls bar(pBar, "the Snom Settings bar");
    ASSERT_TRUE(bar.Type(IDC_EDIT_SNOM_GAIN, "3.5\n"));
    const CSnomSettings* pSnom = GetSnomSettings();
    ASSERT_NE(pSnom, nullptr);
    EXPECT_DOUBLE_EQ(pSnom->GetGain(), 3.5);
    // The same command hides it again.
    ASSERT_TRUE(Menu("Snom/Snom Settings"));
    EXPECT_FALSE(pBar->IsWindowVisible());
}

TEST_F(SpecialModesTour, TheFastSTMBarFromTheViewMenuSwitchesTheHeadsFastScanLine)
{
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: 1\n    Head 1 Type: STM\n    Head 1 Fast STM: Yes\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Fast STM Settings"));
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    ASSERT_NE(pFrame, nullptr);
    CZoltDialogBar* pBar = pFrame->GetViewBar(ID_VIEW_FASTSTMSETTINGS);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    const CTourControls bar(pBar, "the Fast STM Settings bar");
    const CFastSTMSettings* pSettings = GetFastSTMSettings();
    CPio* pPio = GetPio();
    ASSERT_NE(pSettings, nullptr);
    ASSERT_NE(pPio, nullptr);
    constexpr int FAST_SCAN = CFastSTMSettings::DIGITAL_OUTPUT_FAST_SCAN;
    ASSERT_TRUE(bar.Check(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN, true));
    EXPECT_TRUE(pSettings->IsFastScan());
    EXPECT_EQ(pPio->GetDigitalSignal(FAST_SCAN), 1);
    ASSERT_TRUE(bar.Check(IDC_CHECK_FAST_STM_SETTINGS_FAST_SCAN, false));
    EXPECT_FALSE(pSettings->IsFastScan());
    EXPECT_EQ(pPio->GetDigitalSignal(FAST_SCAN), 0);
}

TEST_F(SpecialModesTour, WithoutAFastSTMHeadTheFastSTMSettingsStayDisabled)
{
    ChooseHead("STM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_FALSE(Menu("View/Fast STM Settings"));
}

TEST_F(SpecialModesTour, ThePFMBarFromTheViewMenuSwitchesVerticalPFMWithItsWiringAndSetsTheTimeConstant)
{
    ChooseHead("AFM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    ASSERT_NE(pFrame, nullptr);
    CZoltDialogBar* pBar = pFrame->GetViewBar(ID_PIEZORESPONSE);
    ASSERT_NE(pBar, nullptr);
    ASSERT_NE(GetLockIn(0), nullptr);
    ASSERT_TRUE(Menu("View/PFM"));
    ASSERT_TRUE(pBar->IsWindowVisible());
    const CTourControls bar(pBar, "the PFM bar");
    const CPiezoresponseSettings* pPFM = GetPiezoresponseSettings();
    ASSERT_NE(pPFM, nullptr);
    ASSERT_NE(GetLockIn(1), nullptr);
    EXPECT_FALSE(bar.IsEnabled(ID_PIEZORESPONSE_FIT_PHASE));
    // With lock-in 1 and an adder, one connection to check.
    OnBox("- OSC.OUT2 (or VCO OUT2) is connected to Adder's Bias-In", IDOK);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_PFM_MODE_VERTICAL));
    ASSERT_TRUE(pPFM->IsActive());
    EXPECT_EQ(pPFM->GetMode(), CPiezoresponseSettings::MODE_VERTICAL);
    EXPECT_TRUE(WaitFor("the bar to follow vertical PFM",
                        [&bar]
                        {
                            return bar.IsChecked(IDC_BUTTON_PFM_MODE_VERTICAL) &&
                                   !bar.IsEnabled(IDC_BUTTON_PFM_MODE_LATERAL) &&
                                   !bar.IsEnabled(IDC_CHECK_PFM_AMPLIFIER) &&
                                   bar.IsEnabled(ID_PIEZORESPONSE_FIT_PHASE);
                        }));
    // 5 ms lies between two filters: the edit takes 1000 / 227 Hz and Enter gives both units 227 Hz.
    // The typing does not stand: the edit shows the constant it took instead.
    EXPECT_FALSE(bar.Type(IDC_PFM_EDIT_TIME_CONSTANT, "5\n"));
    EXPECT_EQ(bar.GetText(IDC_PFM_EDIT_TIME_CONSTANT), "4.4053");
    EXPECT_EQ(GetLockIn(0)->GetFilterOut(), 227);
    EXPECT_EQ(GetLockIn(1)->GetFilterOut(), 227);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_PFM_MODE_VERTICAL));
    EXPECT_FALSE(pPFM->IsActive());
    ASSERT_TRUE(Menu("View/PFM"));
    EXPECT_FALSE(pBar->IsWindowVisible());
}

TEST_F(SpecialModesTour, OnAnSTMHeadThePFMCommandStaysDisabled)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(GetHeadSettings() && GetHeadSettings()->IsSTM());
    EXPECT_FALSE(Menu("View/PFM"));
    EXPECT_FALSE(Menu("Scanning/Jumping Plus Settings"));
}

TEST_F(SpecialModesTour, TheJumpingBarFromTheScanningMenuStoresTheJumpAndSuggestsTheNormalisation)
{
    ChooseHead("AFM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Scanning/Jumping Plus Settings"));
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    ASSERT_NE(pFrame, nullptr);
    CZoltDialogBar* pBar = pFrame->GetViewBar(ID_SCANNING_JUMPING);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    const CTourControls bar(pBar, "the jumping bar");
    const CJumpingSettings* pJumping = GetJumpingSettings();
    ASSERT_NE(pJumping, nullptr);
    ASSERT_TRUE(bar.Type(IDC_EDIT_JUMPING_Z_JUMP_OFF, "30\n"));
    EXPECT_DOUBLE_EQ(pJumping->m_lfJumpOff, 30.0);
    EXPECT_DOUBLE_EQ(pJumping->m_lfAdhesionRegion, 30.0);
    EXPECT_LE(pJumping->m_lfNonContactDistance, 30.0);
    ASSERT_TRUE(bar.Choose(IDC_COMBO_JUMPING_TOPO_FROM, CJumpingSettings::SOURCE_AVERAGE));
    EXPECT_EQ(pJumping->GetDataSource(), CJumpingSettings::SOURCE_AVERAGE);
    // Without a force calibration the largest stiffness is asked in mV/nm: 100 gives 0.16.
    OnDialog(CDialogJumping::SUGGESTION_TITLE,
             [](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DLG_INPUT_VALUE, "100"));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(bar.Press(IDC_BUTTON_JUMPING_SUGGEST_NORM_FACTOR));
    EXPECT_DOUBLE_EQ(pJumping->m_lfStiffnessNormalization, 0.16);
    EXPECT_EQ(bar.GetText(IDC_EDIT_JUMPING_NORMALIZATION_STIFFNESS), "0.16");
    ASSERT_TRUE(Menu("Scanning/Jumping Plus Settings"));
    EXPECT_FALSE(pBar->IsWindowVisible());

    // The next start's bar holds what this one ended with.
    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    pJumping = GetJumpingSettings();
    ASSERT_NE(pJumping, nullptr);
    EXPECT_DOUBLE_EQ(pJumping->m_lfJumpOff, 30.0);
    EXPECT_EQ(pJumping->GetDataSource(), CJumpingSettings::SOURCE_AVERAGE);
    EXPECT_DOUBLE_EQ(pJumping->m_lfStiffnessNormalization, 0.16);
    ASSERT_TRUE(Menu("Scanning/Jumping Plus Settings"));
    pFrame = App()->GetMainDAFrame();
    const CTourControls next(pFrame->GetViewBar(ID_SCANNING_JUMPING), "the jumping bar");
    EXPECT_DOUBLE_EQ(StringToDouble(next.GetText(IDC_EDIT_JUMPING_Z_JUMP_OFF)), 30.0);
    EXPECT_EQ(next.GetText(IDC_EDIT_JUMPING_NORMALIZATION_STIFFNESS), "0.16");
}

TEST_F(SpecialModesTour, AnImageSavedWhileTheScanJumpsRecordsTheJumpItWasTakenWith)
{
    ChooseHead("AFM");
    const std::filesystem::path saved = DataFolder() / "scans";
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(SaveAcquisitionsInto(saved));
    ASSERT_TRUE(Menu("Scanning/Jumping Plus Settings"));
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    ASSERT_NE(pFrame, nullptr);
    const CTourControls jumping(pFrame->GetViewBar(ID_SCANNING_JUMPING), "the jumping bar");
    ASSERT_TRUE(jumping.Type(IDC_EDIT_JUMPING_Z_JUMP_OFF, "30\n"));
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    const CTourControls options(pFrame->GetViewBar(ID_SCANNING_GENERAL_SETTINGS), "the Scan options bar");
    ASSERT_TRUE(options.Press(IDC_CHECK_SCAN_OPTIONS_JUMPING));
    ASSERT_TRUE(GetScanOptions() && GetScanOptions()->m_bJumpingMode);

    // Held, the scan's Save writes what it took; every image names its jump.
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    const CTourControls control(pFrame->GetViewBar(ID_CONTROL), "the Control bar");
    ASSERT_TRUE(control.Press(IDSAVE));
    ASSERT_TRUE(WaitFor("the saved images", [&saved] { return !FilesIn(saved).empty(); }));
    for (const std::string& strName : FilesIn(saved))
    {
        CZoltStream stream;
        ASSERT_TRUE(stream.Open((saved / strName).string().c_str())) << strName;
        CGraph* pRead = nullptr;
        CGraphReader().ReadSingleGraph(&stream, &pRead, nullptr, GRAPH_FILE_TYPE_NONE);
        const std::unique_ptr<CGraph> pOwned(pRead);
        const auto* pImage = dynamic_cast<const CZoltImage*>(pRead);
        ASSERT_NE(pImage, nullptr) << strName << " holds no image";
        CImageHeader* pHeader = pImage->GetHeader();
        ASSERT_NE(pHeader, nullptr) << strName;
        EXPECT_DOUBLE_EQ(pHeader->GetMeasure("Jumping settings", "Jump off").GetValue("nm"), 30.0) << strName;
    }
}

TEST_F(SpecialModesTour, TheJumpingLimitFollowsTheScanBarsSetPointIntoItsNextUnit)
{
    ChooseHead("AFM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    ASSERT_NE(pScanBar, nullptr);
    // A force calibration in use gives the deflection, the feedback channel, its nm and nN.
    ASSERT_TRUE(Menu("View/Force Calibration"));
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    ASSERT_NE(pFrame, nullptr);
    ASSERT_NE(pFrame->m_pDialogForceCalibration, nullptr);
    const CTourControls calibration(pFrame->m_pDialogForceCalibration, "Force Calibration");
    ASSERT_TRUE(calibration.Press(IDC_BUTTON_CALI_DO_IT));
    ASSERT_TRUE(WaitFor("the calibration curve of the simulated board",
                        [&calibration] { return calibration.IsEnabled(IDC_BUTTON_CALIBRATE_CALIBRATE); }));
    OnDialog("Calibrate FZ curve",
             [](CTourControls& calibrate)
             {
                 EXPECT_TRUE(calibrate.Type(IDC_EDIT_FACTOR, "25"));
                 EXPECT_TRUE(calibrate.Press(IDC_BUTTON_ACOTAFZ_OK));
             });
    ASSERT_TRUE(calibration.Press(IDC_BUTTON_CALIBRATE_CALIBRATE));
    OnBox(CForceCaliData::SUBTRACT_TEXT, IDOK);
    ASSERT_TRUE(calibration.Press(IDC_BUTTON_CALI_APPLY));
    ASSERT_TRUE(Menu("View/Force Calibration"));
    const CChannelInput* pChannel = GetFeedback() ? GetFeedback()->GetChannel() : nullptr;
    ASSERT_NE(pChannel, nullptr);
    ASSERT_GE(pChannel->GetUnitCount(), 2) << "the feedback channel has one unit";
    ASSERT_TRUE(Menu("Scanning/Jumping Plus Settings"));
    auto* pBar = dynamic_cast<CDialogJumping*>(pFrame->GetViewBar(ID_SCANNING_JUMPING));
    ASSERT_NE(pBar, nullptr);
    const CTourControls jumping(pBar, "the jumping bar");
    const CTourControls scan(pScanBar, CTopoDlgBar::CAPTION);
    const CJumpingSettings* pJumping = GetJumpingSettings();
    ASSERT_NE(pJumping, nullptr);
    const CString strOwn = pScanBar->m_strSetPointUnit;
    EXPECT_EQ(jumping.GetText(IDC_STATIC_JUMPING_Z_JUMP_FN_LIMIT), "Limit (" + strOwn + "):");

    // The next unit on the scan bar: the limit becomes the present set point in that unit, and
    // the bar shows both, the edit taking the value as its reference.
    ASSERT_TRUE(scan.Press(IDC_BUTTON_TOPO_SET_POINT_UNIT));
    const CString strOther = pScanBar->m_strSetPointUnit;
    ASSERT_NE(strOther, strOwn);
    const double lfSetPoint = GetTopo()->GetSetPoint(strOther);
    EXPECT_EQ(pJumping->GetLimit().GetUnit(), strOther);
    EXPECT_DOUBLE_EQ(pJumping->GetLimit().GetValue(""), lfSetPoint);
    EXPECT_EQ(jumping.GetText(IDC_STATIC_JUMPING_Z_JUMP_FN_LIMIT), "Limit (" + strOther + "):");
    const CNumericColorEdit* pLimit = pBar->GetEdit(CDialogJumping::EDIT_LIMIT);
    EXPECT_NEAR(pLimit->GetValue(), lfSetPoint, std::max(1e-4, std::fabs(lfSetPoint) * 1e-6));
    EXPECT_FALSE(pLimit->IsModified());

    // A limit typed in the bar keeps the unit the scan bar gave it.
    ASSERT_TRUE(jumping.Type(IDC_EDIT_JUMPING_Z_JUMP_FN_LIMIT, "0.5\n"));
    EXPECT_EQ(pJumping->GetLimit().GetUnit(), strOther);
    EXPECT_DOUBLE_EQ(pJumping->GetLimit().GetValue(""), 0.5);

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SpecialModesTour, ARetraceWhoseFirstPassJumpsGivesTheBoardTheJumpOfTheJumpingBar)
{
    ChooseHead("AFM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    ASSERT_NE(pFrame, nullptr);
    ASSERT_TRUE(Menu("Scanning/Jumping Plus Settings"));
    const CTourControls jumping(pFrame->GetViewBar(ID_SCANNING_JUMPING), "the jumping bar");
    ASSERT_TRUE(jumping.Type(IDC_EDIT_JUMPING_Z_JUMP_OFF, "30\n"));
    ASSERT_TRUE(jumping.Type(IDC_EDIT_JUMPING_Z_JUMP_SAMPLE, "40\n"));
    const CJumpingSettings* pJumping = GetJumpingSettings();
    ASSERT_NE(pJumping, nullptr);
    ASSERT_EQ(pJumping->GetJumpSample(), 40);
    ASSERT_TRUE(Menu("Scanning/Retrace Settings"));
    const CTourControls retrace(pFrame->GetViewBar(ID_SCANNING_RETRACE), "the Retrace Settings bar");
    ASSERT_TRUE(retrace.Check(IDC_CHECK_RETRACE_JUMP_ON_1ST_SCAN, true));

    // The scan never jumped: only the retrace's first pass does, with the jump typed.
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    const CTourControls options(pFrame->GetViewBar(ID_SCANNING_GENERAL_SETTINGS), "the Scan options bar");
    ASSERT_TRUE(options.Press(IDC_CHECK_SCAN_OPTIONS_RETRACE));
    ASSERT_TRUE(GetScanOptions() && GetScanOptions()->m_bRetraceMode);
    ASSERT_FALSE(GetScanOptions()->m_bJumpingMode);
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    EXPECT_TRUE(WaitFor("the first pass's jump on the board",
                        [&]
                        {
                            return pDPRam->GetDPRamParameter(20) == 1 &&
                                   pDPRam->GetDPRamParameter(21) == 40 &&
                                   pDPRam->GetDPRamParameter(22) == pJumping->GetJumpOffDAC();
                        }));
    EXPECT_LT(pJumping->GetJumpOffDAC(), 0) << "the tip jumps up";

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SpecialModesTour, TheExternalScanBarSwitchesEachLinkAndLocksItsChannels)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/External scan control"));
    const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
    ASSERT_NE(pFrame, nullptr);
    CZoltDialogBar* pBar = pFrame->GetViewBar(ID_EXTERNAL_SCAN_DLG);
    ASSERT_NE(pBar, nullptr);
    ASSERT_TRUE(pBar->IsWindowVisible());
    const CTourControls bar(pBar, "the external scan bar");
    const CExternalScanSettings* pSettings = GetExternalScannerSettings();
    ASSERT_NE(pSettings, nullptr);
    // Every list starts on a channel of the acquisition, stored at once.
    const CString strX = bar.GetText(IDC_COMBO_EXTERNAL_SCAN_X);
    ASSERT_FALSE(strX.IsEmpty());
    EXPECT_EQ(pSettings->GetXChannel(), strX);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN));
    EXPECT_TRUE(pSettings->IsActive(CExternalScanSettings::LINK_XY));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_Z_INC));
    EXPECT_TRUE(pSettings->IsActive(CExternalScanSettings::LINK_Z));
    EXPECT_FALSE(pSettings->IsActive(CExternalScanSettings::LINK_CUSTOM));
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_Z_INC, IDI_ICON_GREEN));
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN_CUSTOM, IDI_ICON_RED));
    EXPECT_TRUE(WaitFor("the lists of the links that are on to lock",
                        [&bar]
                        {
                            return !bar.IsEnabled(IDC_COMBO_EXTERNAL_SCAN_X) &&
                                   !bar.IsEnabled(IDC_COMBO_EXTERNAL_SCAN_Z_INC) &&
                                   bar.IsEnabled(IDC_COMBO_EXTERNAL_SCAN_CUSTOM_INPUT);
                        }));
    ASSERT_TRUE(bar.Press(IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN));
    EXPECT_FALSE(pSettings->IsActive(CExternalScanSettings::LINK_XY));
    EXPECT_TRUE(pSettings->IsActive(CExternalScanSettings::LINK_Z));
    EXPECT_TRUE(bar.ShowsPicture(IDC_BUTTON_ACTIVATE_EXTERNAL_SCAN, IDI_ICON_RED));
}

TEST_F(SpecialModesTour, TheAtomTrackingPanelFromTheViewMenuTracksWhileTheScanIsStoppedAndStaysUntilItEnds)
{
    // The shipped AFM head approaches by its DC motor: a head the wizard could take.
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Atom Tracking"));
    CDialogAtomTracking* pPanel = GetDialogAtomTracking();
    ASSERT_NE(pPanel, nullptr);
    ASSERT_TRUE(pPanel->IsWindowVisible());
    const CTourControls panel(pPanel, "the Atom Tracking panel");
    // Tracking holds the tip on a feature: the scan must be stopped first.
    EXPECT_FALSE(panel.IsEnabled(IDC_BUTTON_AT_ACTIVE));
    EXPECT_TRUE(panel.ShowsPicture(IDC_BUTTON_AT_ACTIVE, IDI_ICON_GRAY));
    ASSERT_TRUE(panel.Type(IDC_EDIT_RADIUS, "0.5\n"));
    ASSERT_TRUE(panel.Press(IDC_RADIO_CIRCLE));
    const CAtomTrackingData* pData = GetAtomTrackingData();
    ASSERT_NE(pData, nullptr);
    EXPECT_DOUBLE_EQ(pData->m_lfRadius, 0.5);
    EXPECT_TRUE(pData->m_bAlgorithm);
    EXPECT_TRUE(panel.IsChecked(IDC_RADIO_CIRCLE));

    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    ASSERT_TRUE(Do("a click on ON", [&] { return panel.Press(IDC_BUTTON_AT_ACTIVE); }));
    EXPECT_TRUE(pData->m_bTrackingOn);
    EXPECT_TRUE(panel.IsChecked(IDC_BUTTON_AT_ACTIVE));
    EXPECT_TRUE(panel.ShowsPicture(IDC_BUTTON_AT_ACTIVE, IDI_ICON_GREEN));
    // Nor does the wizard take the microscope from a running tracking.
    OnBox("Please, stop the Atom Tracking to allow the 'Wizard Mode'.", IDOK);
    ASSERT_TRUE(Menu("Acquisition/Wizard Mode"));
    EXPECT_FALSE(App()->GetMainDAFrame()->m_bIsWizardDAFrame);
    // The panel stays while tracking runs, from its menu item as from its close button.
    OnBox(CDialogAtomTracking::STOP_BEFORE_CLOSING, IDOK);
    ASSERT_TRUE(Menu("View/Atom Tracking"));
    EXPECT_EQ(GetDialogAtomTracking(), pPanel);
    ASSERT_TRUE(Do("a click on ON", [&] { return panel.Press(IDC_BUTTON_AT_ACTIVE); }));
    EXPECT_FALSE(pData->m_bTrackingOn);
    ASSERT_TRUE(Menu("View/Atom Tracking"));
    EXPECT_EQ(GetDialogAtomTracking(), nullptr);
    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SpecialModesTour, OnTheSimulatedBoardTheTrackClimbsToTheNearestBumpAndStoppingCentresTheScanOnIt)
{
    ChooseShippedHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    // Off the lattice of bumps 125 nm apart: the nearest top lies at (125, -125) nm.
    ASSERT_TRUE(ScanAtOffsets(500, 100, -110));
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    ASSERT_NE(pOffsets, nullptr);

    ASSERT_TRUE(Menu("View/Atom Tracking"));
    CDialogAtomTracking* pPanel = GetDialogAtomTracking();
    ASSERT_NE(pPanel, nullptr);
    const CTourControls panel(pPanel, "the Atom Tracking panel");
    ASSERT_TRUE(panel.Press(IDC_RADIO_CIRCLE));
    ASSERT_TRUE(panel.Type(IDC_EDIT_RADIUS, "2\n"));
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    ASSERT_TRUE(Do("a click on ON", [&] { return panel.Press(IDC_BUTTON_AT_ACTIVE); }));
    CAtomTrackingData* pData = GetAtomTrackingData();
    ASSERT_NE(pData, nullptr);
    ASSERT_TRUE(pData->m_bTrackingOn);

    // The board's steps come in at the tracking frequency and the live curves show them; once the
    // track has settled on the top, the sample shows no drift.
    constexpr int STEPS = 90;
    ASSERT_TRUE(WaitFor("the board's tracking steps", [pData] { return pData->m_iNumSamples >= STEPS; }));
    const CCurve* pXY = pPanel->GetCurve(CDialogAtomTracking::CURVE_XY);
    ASSERT_NE(pXY, nullptr);
    // The refresh that drew them estimated the drift from the last two thirds of the track.
    ASSERT_TRUE(WaitFor("the live track", [pXY] { return pXY->GetNumberOfPoints(0) >= STEPS; }));
    EXPECT_NEAR(pData->GetDriftVelocityX(), 0.0, 1e-9);
    EXPECT_NEAR(pData->GetDriftVelocityY(), 0.0, 1e-9);

    ASSERT_TRUE(Do("a click on ON", [&] { return panel.Press(IDC_BUTTON_AT_ACTIVE); }));
    EXPECT_FALSE(pData->m_bTrackingOn);
    const int nSteps = pData->m_iNumSamples;
    ASSERT_GE(nSteps, STEPS);
    // The offset climbs from the scan's offsets to the top and stays there; the tip circles it at
    // the radius; the board stamps its steps at the tracking period. Positions come in DAC units.
    const CMicro* pMicro = GetMicro();
    ASSERT_NE(pMicro, nullptr);
    const double lfUnit = std::max(pMicro->XDACToNanometers(1.0), pMicro->YDACToNanometers(1.0));
    EXPECT_NEAR(pData->m_arrDriftX[0], 100.0, lfUnit);
    EXPECT_NEAR(pData->m_arrDriftY[0], -110.0, lfUnit);
    for (int j = 1; j < nSteps; ++j)
    {
        EXPECT_LE(std::abs(pData->m_arrDriftX[j] - 125.0), std::abs(pData->m_arrDriftX[j - 1] - 125.0) + 1e-9)
            << "step " << j;
        EXPECT_NEAR(
            std::hypot(pData->m_arrX[j] - pData->m_arrDriftX[j], pData->m_arrY[j] - pData->m_arrDriftY[j]),
            2.0, lfUnit)
            << "step " << j;
        EXPECT_GE(pData->m_arrTime[j], pData->m_arrTime[j - 1]) << "step " << j;
    }
    EXPECT_NEAR(pData->m_arrDriftX[nSteps - 1], 125.0, lfUnit);
    EXPECT_NEAR(pData->m_arrDriftY[nSteps - 1], -125.0, lfUnit);
    // Stopped, the scan is centred on the top the track found.
    EXPECT_NEAR(pOffsets->GetXOffset(), 125.0, 2.0 * lfUnit);
    EXPECT_NEAR(pOffsets->GetYOffset(), -125.0, 2.0 * lfUnit);

    // The whole record is saved, every step of it.
    const std::filesystem::path saved = ProgramFolder() / "track-x.cur";
    OnFileDialog(CString(saved.string().c_str()));
    ASSERT_TRUE(Do("a click on Save X(t)", [&] { return panel.Press(ID_ATOM_TRACKING_SAVE_CURVE_XT); }));
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(saved.string().c_str()));
    CGraph* pRead = nullptr;
    ASSERT_EQ(CGraphReader().ReadSingleGraph(&stream, &pRead, nullptr, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    const std::unique_ptr<CGraph> pOwned(pRead);
    ASSERT_TRUE(pRead->IsCurve());
    const auto* pCurve = static_cast<const CCurve*>(pRead);
    EXPECT_EQ(pData->m_iNumSamples, nSteps) << "the board went on tracking";
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), nSteps);
    for (int j = 0; j < nSteps; ++j)
    {
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, j), pData->m_arrTime[j]) << "step " << j;
        EXPECT_NEAR(pCurve->GetY(0, j), pData->m_arrX[j], 1e-9) << "step " << j;
    }

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SpecialModesTour, ThePFMBarsBiasReachesTheReadingUnitAndTheNextStart)
{
    ChooseHead("AFM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/PFM"));
    const CTourControls bar(App()->GetMainDAFrame()->GetViewBar(ID_PIEZORESPONSE), "the PFM bar");
    const CPiezoresponseSettings* pPFM = GetPiezoresponseSettings();
    ASSERT_NE(pPFM, nullptr);
    OnBox("- OSC.OUT2 (or VCO OUT2) is connected to Adder's Bias-In", IDOK);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_PFM_MODE_VERTICAL));
    ASSERT_TRUE(pPFM->IsActive());
    ASSERT_TRUE(bar.Type(IDC_EDIT_PIEZORESPONSE_BIAS_AMP, "200\n"));
    ASSERT_TRUE(bar.Type(IDC_EDIT_PIEZORESPONSE_BIAS_FREQ, "50\n"));
    EXPECT_DOUBLE_EQ(pPFM->GetBiasACAmplitude(), 0.2);
    EXPECT_DOUBLE_EQ(pPFM->GetBiasACFrequency(), 50000.0);
    // The unit that drives the bias takes both at once.
    const CCommonLockIn* pRead = pPFM->GetReadLockIn();
    ASSERT_NE(pRead, nullptr);
    EXPECT_NEAR(pRead->GetAmplitude(), 0.2, 1e-6);
    EXPECT_NEAR(pRead->GetFrequency(), 50000.0, 1.0);
    ASSERT_TRUE(bar.Press(IDC_BUTTON_PFM_MODE_VERTICAL));
    EXPECT_FALSE(pPFM->IsActive());

    ASSERT_TRUE(RestartTheSimulatedAcquisition());
    pPFM = GetPiezoresponseSettings();
    ASSERT_NE(pPFM, nullptr);
    EXPECT_DOUBLE_EQ(pPFM->GetBiasACAmplitude(), 0.2);
    EXPECT_DOUBLE_EQ(pPFM->GetBiasACFrequency(), 50000.0);
    ASSERT_TRUE(Menu("View/PFM"));
    const CTourControls next(App()->GetMainDAFrame()->GetViewBar(ID_PIEZORESPONSE), "the PFM bar");
    EXPECT_DOUBLE_EQ(StringToDouble(next.GetText(IDC_EDIT_PIEZORESPONSE_BIAS_AMP)), 200.0);
    EXPECT_DOUBLE_EQ(StringToDouble(next.GetText(IDC_EDIT_PIEZORESPONSE_BIAS_FREQ)), 50.0);
}
