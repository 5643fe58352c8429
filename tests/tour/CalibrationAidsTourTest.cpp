#include <gtest/gtest.h>

#include <fstream>

#include <cmath>

#include "app/ZoltApp.h"
#include "console/DialogForceCalibration.h"
#include "console/MainDAFrame.h"
#include "data/Curve.h"
#include "data/CurveButtonPreviewWithTools.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceAccessors.h"
#include "devices/DynamicMessages.h"
#include "dsp/C6678LoopbackBoard.h"
#include "foundation/NumberTexts.h"
#include "modes/calibration/DialogHead.h"
#include "modes/calibration/DialogPiezoSettings.h"
#include "modes/calibration/DialogStreamer.h"
#include "platform/ui/ToolBar.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
// The head, calibration and measuring aids of the acquisition face on the simulated board and
// unit.
class CalibrationAidsTour : public TourTest
{
protected:
    void UseHead(int iHead, const char* pszType = nullptr) const
    {
        std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
        user << "[Heads]\n\n    Active head: " << iHead << "\n";
        if (pszType)
            user << "    Head " << iHead << " Type: " << pszType << "\n";
    }
    void Finish()
    {
        OnBox("Are you sure you want to finish acquisition?", IDYES);
        ASSERT_TRUE(Menu("Acquisition/Finish"));
    }
    CDialogForceCalibration* ForceCalibrationWindow() const
    {
        const CMainDAFrame* pFrame = App() ? App()->GetMainDAFrame() : nullptr;
        return pFrame ? pFrame->m_pDialogForceCalibration : nullptr;
    }
    static bool IsButton(UINT nMessage, UINT nID)
    {
        const std::vector<CToolBar*> arrBars = ToolBarsWith(nID);
        return !arrBars.empty() && arrBars.front()->SendMessage(nMessage, nID, 0) != 0;
    }
};
} // namespace

// The general toolbar's Force Calibration button opens the window, stays pressed while it is open
// and closes it again; the window's Calibrate button shows its picture.
TEST_F(CalibrationAidsTour, TheForceCalibrationButtonOpensItsWindowPressedAndClosesIt)
{
    UseHead(1);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_FALSE(ToolBarsWith(ID_ADQUISITION_FORCE_CALI).empty());
    EXPECT_FALSE(IsButton(TB_ISBUTTONCHECKED, ID_ADQUISITION_FORCE_CALI));

    ASSERT_TRUE(ToolBarButton(ID_ADQUISITION_FORCE_CALI));
    CDialogForceCalibration* pWindow = ForceCalibrationWindow();
    ASSERT_NE(pWindow, nullptr);
    EXPECT_TRUE(pWindow->IsWindowVisible());
    CString strCaption;
    pWindow->GetWindowText(strCaption);
    EXPECT_EQ(strCaption, "Force Calibration");
    EXPECT_TRUE(WaitFor("the button pressed",
                        [] { return IsButton(TB_ISBUTTONCHECKED, ID_ADQUISITION_FORCE_CALI); }));
    CWnd* pCalibrate = pWindow->GetDlgItem(IDC_BUTTON_CALIBRATE_CALIBRATE);
    ASSERT_NE(pCalibrate, nullptr);
    EXPECT_NE(pCalibrate->SendMessage(BM_GETIMAGE, IMAGE_ICON, 0), 0) << "the Calibrate picture";

    ASSERT_TRUE(ToolBarButton(ID_ADQUISITION_FORCE_CALI));
    EXPECT_TRUE(WaitFor("the window closed", [this] { return ForceCalibrationWindow() == nullptr; }));
    EXPECT_TRUE(WaitFor("the button released",
                        [] { return !IsButton(TB_ISBUTTONCHECKED, ID_ADQUISITION_FORCE_CALI); }));
    Finish();
}

// A tunnelling head has no force to calibrate: the button stays disabled.
TEST_F(CalibrationAidsTour, WithATunnellingHeadTheForceCalibrationButtonStaysDisabled)
{
    UseHead(0, "STM");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_TRUE(
        WaitFor("the toolbar updated", [] { return !ToolBarsWith(ID_ADQUISITION_FORCE_CALI).empty(); }));
    EXPECT_FALSE(IsButton(TB_ISBUTTONENABLED, ID_ADQUISITION_FORCE_CALI));
    EXPECT_FALSE(ToolBarButton(ID_ADQUISITION_FORCE_CALI));
    EXPECT_EQ(ForceCalibrationWindow(), nullptr);
    Finish();
}

// The head and scanner dialogs open from their buttons of the general toolbar, which stay pressed
// while the dialog is open and come back up after it.
TEST_F(CalibrationAidsTour, TheHeadAndPiezoButtonsStayPressedWhileTheirDialogsAreOpen)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Menu("Mode/Acquisition"));
    struct Case_t
    {
        UINT nID;
        const char* pszCaption;
    };
    for (const Case_t& test : {Case_t{ID_ACQUISITION_SELECTHEAD, CDialogHead::CAPTION},
                               Case_t{ID_DIALOG_PIEZO_SETTINGS, "Piezo Settings"}})
    {
        SCOPED_TRACE(test.pszCaption);
        bool bPressed = false;
        OnDialog(test.pszCaption,
                 [&](CTourControls& dialog)
                 {
                     bPressed = IsButton(TB_ISBUTTONCHECKED, test.nID);
                     EXPECT_TRUE(dialog.Press(ID_CANCELAR));
                 });
        ASSERT_TRUE(ToolBarButton(test.nID));
        EXPECT_TRUE(bPressed);
        EXPECT_FALSE(IsButton(TB_ISBUTTONCHECKED, test.nID));
    }
}

// On the networked board (its loopback answers each record with a sine in bin 100) the thermal-noise
// window edits the first lock-in in its own group, records and averages the spectra, and with the
// automatic limits off takes the lower band limit from the marker the user drags.
TEST_F(CalibrationAidsTour, TheThermalNoiseWindowEditsItsLockInRecordsTheBoardAndTakesTheDraggedBand)
{
    CC6678LoopbackBoard::Options_t options;
    options.iStreamerSineBin = 100;
    CC6678LoopbackBoard board(options);
    ASSERT_TRUE(StartOnTheNetworkedBoard(board));
    CCommonLockIn* pUnit = GetLockIn(0);
    ASSERT_NE(pUnit, nullptr);
    OnDialog("Thermal Noise",
             [&](CTourControls& dialog)
             {
                 EXPECT_TRUE(dialog.GetControl(IDC_STATIC_STREAMER_LOCK_IN_GROUP)->IsWindowVisible());
                 EXPECT_TRUE(dialog.Type(IDC_DYNAMIC_EDIT_AMPLITUDE, "0.25"));
                 EXPECT_NEAR(pUnit->GetAmplitude(), 0.25, 1e-6) << "the value entered reaches the lock-in";
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_STREAMER_NUM_CURVES, "2"));
                 ASSERT_TRUE(dialog.Press(IDC_BUTTON_STREAMER_ACQUIRE));
                 ASSERT_TRUE(WaitFor("the run's end", [&]
                                     { return dialog.GetText(IDC_BUTTON_STREAMER_ACQUIRE) == "Acquire"; }));
                 EXPECT_EQ(board.GetStreamerRecords(), 2);
                 EXPECT_EQ(dialog.GetText(IDC_STATIC_STREAMER_PEAK_AMPLITUDE).Find("Amplitude: "), 0);
                 EXPECT_FALSE(dialog.IsEnabled(IDC_EDIT_STREAMER_MIN_FREQ));

                 ASSERT_TRUE(dialog.Check(IDC_CHECK_STREAMER_LIMITS_AUTO, false));
                 auto* pPreview = dynamic_cast<CCurveButtonPreviewWithTools*>(
                     dialog.GetControl(IDC_STREAMER_FFT_CURVE_BUTTON));
                 ASSERT_NE(pPreview, nullptr);
                 const auto* pSpectrum = dynamic_cast<const CCurve*>(pPreview->GetGraph());
                 ASSERT_NE(pSpectrum, nullptr);
                 CRect plot;
                 pPreview->GetPlotRect(&plot, TRUE);
                 ASSERT_GT(plot.Width(), 100);
                 const int y = (plot.top + plot.bottom) / 2;
                 const CPoint from(plot.left + plot.Width() / 3, y);
                 const CPoint to(plot.left + plot.Width() / 20, y);
                 tour_input::Drag(pPreview, from, to);
                 const double x0 = pSpectrum->GetMinX(2, 2);
                 const double x1 = pSpectrum->GetMaxX(2, 2);
                 const double lfExpected = x0 + (x1 - x0) * (to.x - plot.left) / plot.Width();
                 EXPECT_TRUE(
                     WaitFor("the lower limit at the marker",
                             [&]
                             {
                                 return std::fabs(StringToDouble(dialog.GetText(IDC_EDIT_STREAMER_MIN_FREQ)) -
                                                  lfExpected) < 0.05 + (x1 - x0) / plot.Width();
                             }))
                     << dialog.GetText(IDC_EDIT_STREAMER_MIN_FREQ).GetString() << " for " << lfExpected;
                 // The limit's scroll bar steps it by one bin.
                 const double lfDragged = StringToDouble(dialog.GetText(IDC_EDIT_STREAMER_MIN_FREQ));
                 tour_input::ClickScrollArrow(dialog.GetControl(IDC_SCROLLBAR_STREAMER_MIN_FREQ), true);
                 EXPECT_GT(StringToDouble(dialog.GetText(IDC_EDIT_STREAMER_MIN_FREQ)), lfDragged);
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("View/Thermal Noise"));
    Finish();
}

// The dynamic-mode dialog's Thermal Noise Calibration opens the window on its lock-in, and the
// peak band chosen there comes back as the dialog's frequency limits, in Hz.
TEST_F(CalibrationAidsTour, TheDynamicDialogsThermalNoiseCalibrationHandsThePeakBandBackAsItsFrequencyLimits)
{
    CC6678LoopbackBoard board(CC6678LoopbackBoard::Options_t{});
    ASSERT_TRUE(StartOnTheNetworkedBoard(board));
    const CCommonLockIn* pUnit = GetLockIn(0);
    ASSERT_NE(pUnit, nullptr);
    bool bStreamerShown = false;
    OnDialog("Dynamic",
             [&](CTourControls& panel)
             {
                 EXPECT_TRUE(panel.Press(IDC_BUTTON_DYNAMIC_THERMAL_NOISE_CALIBRATION));
                 EXPECT_TRUE(bStreamerShown);
                 EXPECT_NEAR(StringToDouble(panel.GetText(IDC_DYNAMIC_EDIT_MIN_FREQ)), 12500.0, 1e-6)
                     << panel.GetText(IDC_DYNAMIC_EDIT_MIN_FREQ).GetString();
                 EXPECT_NEAR(StringToDouble(panel.GetText(IDC_DYNAMIC_EDIT_MAX_FREQ)), 20500.0, 1e-6)
                     << panel.GetText(IDC_DYNAMIC_EDIT_MAX_FREQ).GetString();
                 EXPECT_TRUE(panel.Press(ID_EXIT));
             });
    OnDialog("Thermal Noise",
             [&](CTourControls& dialog)
             {
                 bStreamerShown = true;
                 ASSERT_TRUE(dialog.Check(IDC_CHECK_STREAMER_LIMITS_AUTO, false));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_STREAMER_MIN_FREQ, "12.5"));
                 EXPECT_TRUE(dialog.Type(IDC_EDIT_STREAMER_MAX_FREQ, "20.5"));
                 EXPECT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Scanning/Dynamic/Initialize..."));
    EXPECT_DOUBLE_EQ(pUnit->m_lfMinFreq, 12500.0);
    EXPECT_DOUBLE_EQ(pUnit->m_lfMaxFreq, 20500.0);
    Finish();
}
