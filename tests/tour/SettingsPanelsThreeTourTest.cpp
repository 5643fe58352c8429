#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/OpticalFiberEtchingData.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/ViewerChannelSettings.h"
#include "acquisition/ViewerSettings.h"
#include "console/ButtonXYPosition.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogDSPTests.h"
#include "console/DialogDigitalTest.h"
#include "console/DialogFeedback.h"
#include "console/DialogInputGainsAndOffsets.h"
#include "console/DialogOpticalFiberEtching.h"
#include "console/DialogScanOptions.h"
#include "console/DialogTessarelTests.h"
#include "console/DialogThermoVoltage.h"
#include "console/LayerPositionImage.h"
#include "console/MainDAFrame.h"
#include "console/ParentChannelsView.h"
#include "console/PositionView.h"
#include "console/TopoDlgBar.h"
#include "controls/DialogLayout.h"
#include "controls/NumericColorEdit.h"
#include "controls/StaticBitmap.h"
#include "devices/DeviceAccessors.h"
#include "devices/Tessarel.h"
#include "dsp/DPRam.h"
#include "dsp/DspAccessors.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/PropertySheet.h"
#include "resources/Resource.h"
#include "shell/ZoltDialogBar.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The position window's background image, the live ranges fitted at the end of each image, the
// fibre etching's pictures, the thermovoltage set point, the board's and the unit's tests and the
// unit's input offsets, on the simulated board and unit.
class SettingsPanelsThreeTour : public TourTest
{
protected:
    // A small, quick scan of 16 points at 40 Hz on the simulated board, so that frames end soon.
    ::testing::AssertionResult StartQuickScan()
    {
        if (auto started = Start(); !started)
            return started;
        if (auto started = StartSimulatedAcquisition(); !started)
            return started;
        const CTourControls control(GetTopoDlgBar(), CTopoDlgBar::CAPTION);
        if (auto typed = control.Type(IDC_EDIT_TOPO_SIZE, "2000"); !typed)
            return typed;
        // The points step down with the arrow of their scroll bar.
        CWnd* pPointsScroll = control.GetControl(IDC_SCROLL_POINTS);
        if (!pPointsScroll)
            return ::testing::AssertionFailure() << "the scan bar has no scroll bar for its points";
        for (int i = 0; i < 8 && control.GetText(IDC_POINTS) != "16"; ++i)
            if (auto stepped = Do("a step down of the points",
                                  [pPointsScroll]
                                  {
                                      tour_input::ClickScrollArrow(pPointsScroll, false);
                                      return ::testing::AssertionSuccess();
                                  });
                !stepped)
                return stepped;
        if (control.GetText(IDC_POINTS) != "16")
            return ::testing::AssertionFailure()
                   << "the points stop at " << control.GetText(IDC_POINTS).GetString();
        if (auto typed = control.Type(IDC_FREQ, "40"); !typed)
            return typed;
        return control.Press(IDSEND);
    }
};

bool Holds(const TourPicture_t& picture, COLORREF crColor)
{
    for (const COLORREF crPixel : picture.arrPixels)
        if (crPixel == crColor)
            return true;
    return false;
}

int CountDifferent(const TourPicture_t& a, const TourPicture_t& b)
{
    if (a.arrPixels.size() != b.arrPixels.size())
        return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.arrPixels.size(); ++i)
        n += a.arrPixels[i] != b.arrPixels[i] ? 1 : 0;
    return n;
}
} // namespace

TEST_F(SettingsPanelsThreeTour, AFinishedImageShowsUnderThePositionSquareUntilHiddenOrDiscarded)
{
    ASSERT_TRUE(StartQuickScan());
    ASSERT_TRUE(Menu("View/Position"));
    CPositionView* pView = App()->GetMainDAFrame()->m_pPositionView;
    ASSERT_NE(pView, nullptr);
    CButtonXYPosition& picture = pView->GetXYButton();
    const auto* pImage = dynamic_cast<const CLayerPositionImage*>(picture.FindLayer(0));
    ASSERT_NE(pImage, nullptr);

    // The first frame's end lays its image under the square.
    ASSERT_TRUE(WaitFor("a finished image under the square", [&] { return pImage->HasPainted(); }));
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));
    TourPicture_t withImage;
    ASSERT_TRUE(WaitForPicture(
        &picture, "the picture with its image",
        [](const TourPicture_t& shown) { return shown.CountColours() >= 8; }, &withImage));

    // Hidden from its toolbar button: the plain range again, and Discard is not offered.
    ASSERT_TRUE(ToolBarButton(ID_POSITION_TOGGLE_BACKGROUND_IMAGE));
    EXPECT_FALSE(pView->IsBackgroundImageShown());
    TourPicture_t plain;
    ASSERT_TRUE(WaitForPicture(
        &picture, "the picture without its image",
        [&](const TourPicture_t& shown)
        { return !pImage->HasPainted() && CountDifferent(shown, withImage) > 100; },
        &plain));
    EXPECT_FALSE(ToolBarButton(ID_POSITION_DISCARD_BACKGROUND_IMAGE));

    // Shown again, then discarded: the picture is the plain one.
    ASSERT_TRUE(ToolBarButton(ID_POSITION_TOGGLE_BACKGROUND_IMAGE));
    EXPECT_TRUE(WaitForPicture(&picture, "the image shown again",
                               [&](const TourPicture_t& shown)
                               { return CountDifferent(shown, plain) > 100; }));
    ASSERT_TRUE(ToolBarButton(ID_POSITION_DISCARD_BACKGROUND_IMAGE));
    EXPECT_TRUE(WaitForPicture(&picture, "the image discarded",
                               [&](const TourPicture_t& shown) { return shown == plain; }));
    EXPECT_TRUE(pView->IsBackgroundImageShown());

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SettingsPanelsThreeTour, EachFinishedImageFitsTheLiveRangesUntilTheSettingsAutoScaleIsUnticked)
{
    ASSERT_TRUE(StartQuickScan());
    ASSERT_TRUE(GetAcquisitionSettings()->m_bAutoScaleAfterEveryImage);
    CParentChannelsView* pScreen = App()->GetMainDAFrame()->GetChannelViewer(0);
    ASSERT_NE(pScreen, nullptr);
    const CViewerChannelSettings* pSlot = pScreen->GetWindowSettings(0)->GetChannelSettings(0);
    const CTourControls screen(pScreen, "the general screen");
    const CThreadDSP* pThread = GetThreadDSP();
    ASSERT_NE(pThread, nullptr);

    // A range typed far too wide is fitted to the scan when the next image ends.
    ASSERT_TRUE(screen.Type(IDC_EDIT_CHANNELS_VIEWER_MAIN, "100000\n"));
    ASSERT_DOUBLE_EQ(pSlot->m_lfRange, 100000.0);
    const int iTyped = pThread->GetFramesFinished();
    EXPECT_TRUE(WaitFor("an image finished and the range fitted",
                        [&]
                        {
                            return pThread->GetFramesFinished() > iTyped && pSlot->m_lfRange < 100000.0 &&
                                   pScreen->GetRangeEdit(0)->GetValue() == pSlot->m_lfRange;
                        }))
        << "range " << pSlot->m_lfRange << " after " << pThread->GetFramesFinished() - iTyped << " images";
    EXPECT_GT(pSlot->m_lfRange, 0.0);

    // Unticked in the settings, the typed range outlives the images that end.
    OnDialog("Settings",
             [](CTourControls& sheet)
             {
                 ASSERT_TRUE(
                     ClickTab(dynamic_cast<CPropertySheet*>(sheet.GetWindow()), "Acquisition Settings"));
                 ASSERT_TRUE(sheet.Check(IDC_CHECK_ACQUISITION_SETTINGS_AUTO_AUTO_SCALE, false));
                 EXPECT_TRUE(sheet.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Acquisition/Settings..."));
    ASSERT_FALSE(GetAcquisitionSettings()->m_bAutoScaleAfterEveryImage);
    ASSERT_TRUE(screen.Type(IDC_EDIT_CHANNELS_VIEWER_MAIN, "100000\n"));
    const int iUnticked = pThread->GetFramesFinished();
    ASSERT_TRUE(
        WaitFor("two more images finished", [&] { return pThread->GetFramesFinished() >= iUnticked + 2; }));
    EXPECT_DOUBLE_EQ(pSlot->m_lfRange, 100000.0);
    EXPECT_DOUBLE_EQ(pScreen->GetRangeEdit(0)->GetValue(), 100000.0);

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SettingsPanelsThreeTour,
       TheEtchingPicturesShowTheDetectionAndThePreviousSetFollowsTheFeedbackAndOptions)
{
    CDialogOpticalFiberEtching* pDialog = nullptr;
    ASSERT_TRUE(StartFibreEtching(&pDialog));
    const CTourControls dialog(pDialog, CDialogOpticalFiberEtching::CAPTION);
    CStaticBitmap& picture = pDialog->GetPicture();
    EXPECT_EQ(picture.GetBitmapID(), static_cast<UINT>(IDB_BITMAP_OPTICAL_FIBER_ETCHING));
    // The idle fibre hangs in the etchant; the opening one carries the light down.
    constexpr COLORREF ETCHANT = RGB(150, 190, 230);
    constexpr COLORREF LIGHT = RGB(250, 200, 30);
    TourPicture_t idle;
    ASSERT_TRUE(WaitForPicture(
        &picture, "the idle fibre",
        [&](const TourPicture_t& shown) { return Holds(shown, ETCHANT) && !Holds(shown, LIGHT); }, &idle));

    // Changes in the feedback bar and the scan options reach the previous set while nothing is
    // detected.
    CMainDAFrame* pFrame = App()->GetMainDAFrame();
    CZoltDialogBar* pFeedbackBar = pFrame->GetViewBar(ID_CONTROLLER);
    if (!pFeedbackBar || !pFeedbackBar->IsWindowVisible())
    {
        ASSERT_TRUE(Menu("View/Feedback"));
    }
    pFeedbackBar = pFrame->GetViewBar(ID_CONTROLLER);
    ASSERT_NE(pFeedbackBar, nullptr);
    const CTourControls feedback(pFeedbackBar, CDialogFeedback::CAPTION);
    ASSERT_TRUE(feedback.Type(IDC_EDIT_P, "0.625"));
    ASSERT_TRUE(feedback.Press(IDC_BUTTON_UPDATE));
    COpticalFiberEtchingData* pData = GetOpticalFiberEtchingData();
    ASSERT_NE(pData, nullptr);
    EXPECT_TRUE(WaitFor("the feedback's P", [] { return GetFeedback()->m_lfP == 0.625; }));
    EXPECT_DOUBLE_EQ(pData->GetP(ETCHING_SET_PREVIOUS), 0.625);
    EXPECT_NEAR(pDialog->GetEdit(CDialogOpticalFiberEtching::QUANTITY_P, ETCHING_SET_PREVIOUS)->GetValue(),
                0.625, 1e-3);
    ASSERT_TRUE(Menu("Scanning/Scan options"));
    CZoltDialogBar* pOptions = pFrame->GetViewBar(ID_SCANNING_GENERAL_SETTINGS);
    ASSERT_NE(pOptions, nullptr);
    const CTourControls options(pOptions, CDialogScanOptions::CAPTION);
    // The round percent steps up with the arrow of its scroll bar.
    const double lfRound = GetScanOptions()->m_lfRoundPercent;
    CWnd* pRoundScroll = options.GetControl(IDC_SCROLL_SCAN_OPTIONS_ROUND);
    ASSERT_NE(pRoundScroll, nullptr);
    ASSERT_TRUE(Do("a step up of the round percent",
                   [pRoundScroll]
                   {
                       tour_input::ClickScrollArrow(pRoundScroll, true);
                       return ::testing::AssertionSuccess();
                   }));
    EXPECT_TRUE(
        WaitFor("the options' round percent", [&] { return GetScanOptions()->m_lfRoundPercent > lfRound; }));
    EXPECT_DOUBLE_EQ(pData->GetRoundScanPercent(ETCHING_SET_PREVIOUS), GetScanOptions()->m_lfRoundPercent);
    EXPECT_NEAR(
        pDialog->GetEdit(CDialogOpticalFiberEtching::QUANTITY_ROUND, ETCHING_SET_PREVIOUS)->GetValue(),
        GetScanOptions()->m_lfRoundPercent, 1e-3);

    // Open detection: the light goes down the fibre; found: it shines at the end.
    ASSERT_TRUE(dialog.Choose(IDC_COMBO_OPTICAL_FIBER_ETCHING_FEEDBACK_CHANNEL_OPEN,
                              GetFeedback()->GetChannelName()));
    ASSERT_TRUE(dialog.Type(IDC_EDIT_OPTICAL_FIBER_ETCHING_FREQUENCY_OPEN, "2"));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_UPDATE_OPEN));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_OPEN));
    EXPECT_EQ(picture.GetBitmapID(), static_cast<UINT>(IDB_BITMAP_OPTICAL_FIBER_ETCHING_ACTIVE));
    TourPicture_t opening;
    EXPECT_TRUE(WaitForPicture(
        &picture, "the light going down", [](const TourPicture_t& shown) { return Holds(shown, LIGHT); },
        &opening));
    ASSERT_TRUE(PostToDspWindow(DSP_WINDOW_FIBER_ETCHING_DIALOG, WM_FIBER_ETCHING_FINISHED, 0, 0));
    EXPECT_TRUE(WaitFor("the light found",
                        [&] {
                            return picture.GetBitmapID() ==
                                   static_cast<UINT>(IDB_BITMAP_OPTICAL_FIBER_ETCHING_LIGHT_FOUND);
                        }));
    EXPECT_TRUE(WaitForPicture(&picture, "the light at the fibre's end",
                               [&](const TourPicture_t& shown)
                               { return shown != opening && shown != idle; }));

    // Close detection, then stopped by hand: closing, then idle again.
    ASSERT_TRUE(dialog.Choose(IDC_COMBO_OPTICAL_FIBER_ETCHING_FEEDBACK_CHANNEL_CLOSE,
                              GetFeedback()->GetChannelName()));
    ASSERT_TRUE(dialog.Type(IDC_EDIT_OPTICAL_FIBER_ETCHING_FREQUENCY_CLOSE, "2"));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_UPDATE_CLOSE));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_CLOSE));
    EXPECT_EQ(picture.GetBitmapID(), static_cast<UINT>(IDB_BITMAP_OPTICAL_FIBER_ETCHING_CLOSING));
    EXPECT_TRUE(WaitForPicture(&picture, "the light coming back",
                               [&](const TourPicture_t& shown)
                               { return Holds(shown, LIGHT) && shown != opening; }));
    ASSERT_TRUE(dialog.Press(IDC_BUTTON_OPTICAL_FIBER_ETCHING_START_CLOSE));
    EXPECT_TRUE(WaitForPicture(&picture, "the idle fibre again",
                               [&](const TourPicture_t& shown) { return shown == idle; }));

    ASSERT_TRUE(FinishFibreEtching());
}

TEST_F(SettingsPanelsThreeTour, TheThermovoltageSetPointFollowsTheScanBarsSetPointUnit)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTopoDlgBar* pScanBar = GetTopoDlgBar();
    ASSERT_NE(pScanBar, nullptr);
    const CChannelInput* pChannel = GetFeedback()->GetChannel();
    ASSERT_NE(pChannel, nullptr);
    ASSERT_GE(pChannel->GetUnitCount(), 2) << "the feedback channel has one unit";
    ASSERT_TRUE(Menu("View/Thermovoltage"));
    CDialogThermoVoltage* pBar = GetDialogThermoVoltage();
    ASSERT_NE(pBar, nullptr);
    const CTourControls thermo(pBar, CDialogThermoVoltage::CAPTION);
    const CTourControls scan(pScanBar, CTopoDlgBar::CAPTION);
    const CThermoVoltageSettings* pSettings = GetDADoc()->m_pThermoVoltageSettings;
    ASSERT_NE(pSettings, nullptr);
    const CString strOwn = pChannel->GetUnitName();
    ASSERT_EQ(pScanBar->m_strSetPointUnit, strOwn);
    ASSERT_TRUE(thermo.Type(IDC_EDIT_TV_SP_CHANGE_VALUE, "0.5\n"));
    EXPECT_DOUBLE_EQ(pSettings->GetSetPointValue(), 0.5);
    EXPECT_EQ(thermo.GetText(IDC_STATIC_TV_SP_VALUE), "Value (" + strOwn + "):");

    // Another unit on the scan bar: the same set point in that unit, the board's word unchanged.
    ASSERT_TRUE(scan.Press(IDC_BUTTON_TOPO_SET_POINT_UNIT));
    const CString strOther = pScanBar->m_strSetPointUnit;
    ASSERT_NE(strOther, strOwn);
    EXPECT_EQ(thermo.GetText(IDC_STATIC_TV_SP_VALUE), "Value (" + strOther + "):");
    const double lfShown = pChannel->VoltsToUnit(pChannel->UnitToVolts(0.5), strOther);
    EXPECT_NEAR(pBar->GetEdit(CDialogThermoVoltage::EDIT_SET_POINT)->GetValue(), lfShown,
                std::max(1e-4, std::fabs(lfShown) * 1e-6));
    EXPECT_DOUBLE_EQ(pSettings->GetSetPointValue(), 0.5);

    // A value typed in that unit is kept as the same set point in the channel's own unit.
    ASSERT_TRUE(thermo.Type(IDC_EDIT_TV_SP_CHANGE_VALUE, "0.25\n"));
    EXPECT_NEAR(pSettings->GetSetPointValue(), pChannel->VoltsToUnit(pChannel->UnitToVolts(0.25, strOther)),
                1e-9);
    const double lfKept = pSettings->GetSetPointValue();
    ASSERT_TRUE(thermo.Press(IDC_BUTTON_TV_UPDATE));
    EXPECT_NEAR(pSettings->GetSetPointValue(), lfKept, 1e-9);

    // Round the units back to the channel's own: the number kept.
    for (int i = 0; i < pChannel->GetUnitCount() && pScanBar->m_strSetPointUnit != strOwn; ++i)
        ASSERT_TRUE(scan.Press(IDC_BUTTON_TOPO_SET_POINT_UNIT));
    ASSERT_EQ(pScanBar->m_strSetPointUnit, strOwn);
    EXPECT_NEAR(pBar->GetEdit(CDialogThermoVoltage::EDIT_SET_POINT)->GetValue(), lfKept, 1e-4);
    // Update leaves a set point that was not typed as it is, not as rounded for the field.
    ASSERT_TRUE(thermo.Press(IDC_BUTTON_TV_UPDATE));
    EXPECT_DOUBLE_EQ(pSettings->GetSetPointValue(), lfKept);

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SettingsPanelsThreeTour, TheAnalogAndDigitalTestsOfTheAdvancedMenuDriveTheBoard)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("Acquisition/Stop Scan"));

    // The analog test asks for the unit off, then one channel's ramp and step fill its row: the
    // simulated board wires each output back, so gain, offset and cut-off lie in their ranges.
    CString strNoise;
    CString strGain;
    CString strCutOff;
    COLORREF crGain = CLR_INVALID;
    COLORREF crCutOff = CLR_INVALID;
    OnBox("Control Unit must be turned off for Dsp tests.", IDOK);
    OnDialog("DSP Test",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.GetText(IDC_STATIC_CHANNEL1_RESULT).IsEmpty());
                 EXPECT_TRUE(dialog.Press(IDC_CHANNEL1_RAMP_TEST));
                 strNoise = dialog.GetText(IDC_STATIC_CHANNEL1_RESULT);
                 strGain = dialog.GetText(IDC_STATIC_CHANNEL1_GAIN);
                 strCutOff = dialog.GetText(IDC_STATIC_CHANNEL1_RESULT2);
                 if (auto* pTests = dynamic_cast<CDialogDSPTests*>(dialog.GetWindow()))
                 {
                     crGain = pTests->GetResultColour(IDC_STATIC_CHANNEL1_GAIN);
                     crCutOff = pTests->GetResultColour(IDC_STATIC_CHANNEL1_RESULT2);
                 }
                 EXPECT_TRUE(dialog.GetText(IDC_STATIC_CHANNEL1_RESULT + 1).IsEmpty());
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Advanced/Test Analog signals..."));
    // Only the rounding of the recorded words is noise.
    EXPECT_LT(std::fabs(StringToDouble(strNoise)), 1.0) << strNoise.GetString();
    EXPECT_EQ(strGain, "1.000");
    EXPECT_EQ(crGain, CLR_INVALID);
    EXPECT_EQ(strCutOff, "19.9 KHz");
    EXPECT_EQ(crCutOff, CLR_INVALID);

    // The digital test writes a hexadecimal word to the board (one byte up on the older boards),
    // refuses another text and reads the board's inputs back.
    const CDPRam* pDPRam = GetDPRam();
    ASSERT_NE(pDPRam, nullptr);
    int iWritten = -1;
    OnDialog("Digital signals test",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.IsChecked(IDC_RADIO_TEST_DIGITAL_DSP));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DIGITAL_TEST, "A5"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_DIGITAL_APPLY));
                 iWritten = pDPRam->GetDPRamParameter(1);
                 OnBox("The value must be a hexadecimal number.", IDOK);
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_DIGITAL_TEST, "XZ"));
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_DIGITAL_APPLY));
                 OnBox("Read value (hex):", IDOK);
                 EXPECT_TRUE(dialog.Press(IDC_BUTTON_READ_INPUTS));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Advanced/Test Digital signals..."));
    EXPECT_EQ(iWritten, 0xA5 << 8);

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SettingsPanelsThreeTour, TheInputGainsAndOffsetsWindowSendsTheUnitsNearestOffsetCode)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    CTessarel* pUnit = GetTessarel();
    ASSERT_NE(pUnit, nullptr) << "the simulated unit takes text commands";
    ASSERT_TRUE(Menu("View/Input gains and offsets"));
    CDialogInputGainsAndOffsets* pDialog = App()->GetMainDAFrame()->m_pDialogInputGainsAndOffsets;
    ASSERT_NE(pDialog, nullptr);
    const CTourControls window(pDialog, "Input gains and offsets");
    // Input 2's offset: 1.234 V shows as the unit's nearest code, 2301, and goes with Update.
    constexpr UINT OFFSET_2 = IDC_EDIT_INPUT_GAIN1 + INPUT_CONTROLS_STRIDE + 2;
    ASSERT_TRUE(window.Type(OFFSET_2, "1.234"));
    EXPECT_EQ(window.GetText(OFFSET_2), "1.235");
    EXPECT_NE(pUnit->GetInputOffsetCode(1), 2301);
    ASSERT_TRUE(window.Press(IDC_BUTTON_UPDATE));
    EXPECT_EQ(pUnit->GetInputOffsetCode(1), 2301);
    EXPECT_DOUBLE_EQ(pUnit->GetInputOffset(1), 1.2353515625);
    // Typed, -9.9 V is only rounded (code 20, -9.9023 V); the tune's clamp does not apply.
    ASSERT_TRUE(window.Type(OFFSET_2, "-9.9"));
    EXPECT_EQ(window.GetText(OFFSET_2), "-9.902");
    ASSERT_TRUE(window.Press(IDC_BUTTON_UPDATE));
    EXPECT_EQ(pUnit->GetInputOffsetCode(1), 20);

    // The menu item closes it again.
    ASSERT_TRUE(Menu("View/Input gains and offsets"));
    EXPECT_TRUE(WaitFor("the window closed", [this]
                        { return App()->GetMainDAFrame()->m_pDialogInputGainsAndOffsets == nullptr; }));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}

TEST_F(SettingsPanelsThreeTour, TheUnitsTestSuiteRunsTheDefinedTestsAndMarksEachPassedOrFailed)
{
    // The user's test definitions: a ramp and a step that a sound loop-back passes, and a ramp
    // whose allowed gain no loop-back reaches.
    {
        std::ofstream definitions(ProgramFolder() / "Ini" / CDialogTessarelTests::DEFINITIONS_FILE);
        definitions << "[Ramp DAC 1]\n\n    Test kind: Ramp\n    Input channel: 0\n    Output channel: 0\n"
                       "    Min allowed gain: 0.97\n    Max allowed gain: 1.03\n"
                       "    Min allowed offset: -100 mV\n    Max allowed offset: 100 mV\n"
                       "    Min allowed noise: 0 mV\n    Max allowed noise: 5 mV\n\n"
                       "[Step DAC 1]\n\n    Test kind: Step\n    Input channel: 0\n    Output channel: 0\n"
                       "    Expected cut-off frequency: 20 kHz\n\n"
                       "[Ramp DAC 2 amplified]\n\n    Test kind: Ramp\n    Input channel: 1\n"
                       "    Output channel: 1\n    Min allowed gain: 1.9\n    Max allowed gain: 2.1\n"
                       "    Min allowed offset: -100 mV\n    Max allowed offset: 100 mV\n"
                       "    Min allowed noise: 0 mV\n    Max allowed noise: 5 mV\n";
    }
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    std::vector<CString> arrShown;
    std::vector<int> arrImages;
    OnDialog("Tessarel Tests",
             [&](CTourControls& dialog)
             {
                 auto* pDialog = dynamic_cast<CDialogTessarelTests*>(dialog.GetWindow());
                 ASSERT_NE(pDialog, nullptr);
                 EXPECT_EQ(dialog.GetItems(IDC_ICONLISTBOX_TESSAREL_TESTS),
                           (std::vector<CString>{"Ramp DAC 1", "Step DAC 1", "Ramp DAC 2 amplified"}));
                 EXPECT_TRUE(dialog.Press(IDC_TESSAREL_TESTS_SEL_ALL));
                 OnBox("The head must be disconnected for Tessarel tests.", IDOK);
                 OnBox("Feedback must be turned off for Z Channel test.", IDYES);
                 EXPECT_TRUE(dialog.Press(IDC_TESSAREL_TESTS_START));
                 EXPECT_TRUE(WaitFor("the suite's end", [&]
                                     { return dialog.GetText(IDC_TESSAREL_TESTS_START) == "Start tests"; }));
                 arrShown = dialog.GetItems(IDC_ICONLISTBOX_TESSAREL_TESTS);
                 for (int i = 0; i < 3; ++i)
                     arrImages.push_back(pDialog->GetItemImage(i));
                 EXPECT_TRUE(dialog.Press(IDOK));
             });
    ASSERT_TRUE(Menu("Advanced/Tessarel tests..."));
    EXPECT_EQ(arrShown,
              (std::vector<CString>{"Ramp DAC 1 finished successfully", "Step DAC 1 finished successfully",
                                    "Ramp DAC 2 amplified finished unsuccessfully"}));
    EXPECT_EQ(arrImages,
              (std::vector<int>{CDialogTessarelTests::IMAGE_PASSED, CDialogTessarelTests::IMAGE_PASSED,
                                CDialogTessarelTests::IMAGE_FAILED}));

    OnBox("Are you sure you want to finish acquisition?", IDYES);
    ASSERT_TRUE(Menu("Acquisition/Finish"));
}
