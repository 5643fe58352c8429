#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LockInTestFixture.h"
#include "common/ModalSteps.h"
#include "console/DialogRetrace.h"
#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "devices/DynamicMessages.h"
#include "devices/LockIn.h"
#include "dsp/DspTestFixture.h"
#include "modes/calibration/DialogStreamer.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "process/StreamerSpectrum.h"
#include "resources/Resource.h"

namespace
{
using Dialog = CDialogStreamer;
constexpr DWORD BOUND_MS = 10000;

void Type(Dialog& dialog, int iEdit, double lfValue)
{
    CNumericEdit* pEdit = dialog.GetEdit(iEdit);
    pEdit->SetValue(lfValue);
    dialog.SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pEdit));
}

// The window over a board that is not the networked one, sampling at 100 kHz.
class DialogStreamerTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = 100000.0;
        InstallScriptedBoard(options);
        InstallMailbox();
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        DspTest::TearDown();
    }
    static double Shown(Dialog& dialog, int iEdit) { return dialog.GetEdit(iEdit)->GetValue(); }
};

// The window over the networked board with both DSP lock-ins.
class DialogStreamerLockInTest : public LockInTest
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        for (int i = 0; i < 2; ++i)
        {
            Unit(i).Initialize();
            Unit(i).SetAmplitude(0.1f * static_cast<float>(i + 1), TRUE, FALSE);
        }
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        LockInTest::TearDown();
    }
    static bool IsShown(Dialog& dialog, UINT nID)
    {
        return dialog.GetDlgItem(static_cast<int>(nID))->IsWindowVisible() != FALSE;
    }
    static CNumericColorEdit& Amplitude(Dialog& dialog)
    {
        return *dialog.GetLockInSettings().GetEdit(CLockInSettingsInterface::EDIT_AMPLITUDE);
    }
    static void ChooseSource(Dialog& dialog, UINT nID)
    {
        for (const UINT nButton :
             {IDC_RADIO_STREAMER_UNIT_1, IDC_RADIO_STREAMER_UNIT_2, IDC_RADIO_STREAMER_UNIT_ADC})
            dialog.CheckDlgButton(static_cast<int>(nButton), nButton == nID ? BST_CHECKED : BST_UNCHECKED);
        dialog.SendMessage(WM_COMMAND, nID, 0);
    }
};
} // namespace

TEST_F(DialogStreamerTest, TypedBandwidthsAndResolutionsSetTheDecimationWithinItsRange)
{
    Dialog dialog(STREAMER_SOURCE_LOCK_IN_1);
    const INT_PTR result = RunModalSteps<Dialog>(
        dialog,
        [](Dialog& d)
        {
            CString strCaption;
            d.GetWindowText(strCaption);
            EXPECT_EQ(strCaption, Dialog::CAPTION);
            // B = 10 kHz asks for 625, held to 255.
            Type(d, Dialog::EDIT_BANDWIDTH, 10.0);
            EXPECT_EQ(d.GetDecimation(), 255);
            EXPECT_NEAR(Shown(d, Dialog::EDIT_BANDWIDTH), 50000.0 / (8 * 255), 0.05);
            EXPECT_NEAR(Shown(d, Dialog::EDIT_MAX_FREQUENCY), 0.0, 1e-9);
            // A bandwidth of 0 is refused: the decimation and the edit stay.
            Type(d, Dialog::EDIT_BANDWIDTH, 0.0);
            EXPECT_EQ(d.GetDecimation(), 255);
            EXPECT_NEAR(Shown(d, Dialog::EDIT_BANDWIDTH), 50000.0 / (8 * 255), 0.05);
            Type(d, Dialog::EDIT_RESOLUTION, 6103.515625);
            EXPECT_EQ(d.GetDecimation(), 1);
            EXPECT_DOUBLE_EQ(Shown(d, Dialog::EDIT_BANDWIDTH), 6250.0);
            // The scroll bar's left arrow lowers D (never below 1), the right one raises it.
            CWnd* pBar = d.GetDlgItem(static_cast<int>(IDC_SCROLLBAR_STREAMER_BANDWIDTH));
            d.SendMessage(WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(pBar->GetSafeHwnd()));
            EXPECT_EQ(d.GetDecimation(), 1);
            d.SendMessage(WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(pBar->GetSafeHwnd()));
            EXPECT_EQ(d.GetDecimation(), 2);
            // The analog input takes the board's 100 kHz: D = 2 is 6.25 kHz wide.
            d.CheckDlgButton(static_cast<int>(IDC_RADIO_STREAMER_UNIT_1), BST_UNCHECKED);
            d.CheckDlgButton(static_cast<int>(IDC_RADIO_STREAMER_UNIT_ADC), BST_CHECKED);
            d.SendMessage(WM_COMMAND, IDC_RADIO_STREAMER_UNIT_ADC, 0);
            EXPECT_EQ(d.GetSource(), STREAMER_SOURCE_ANALOG_INPUT);
            EXPECT_NEAR(Shown(d, Dialog::EDIT_BANDWIDTH), 6.25, 0.05);
            EXPECT_TRUE(d.GetDlgItem(static_cast<int>(IDC_COMBO_STREAMER_CHANNEL))->IsWindowEnabled());
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogStreamerTest, WithoutTheNetworkedBoardOrWithNoCurvesARunRecordsNothing)
{
    Dialog dialog(STREAMER_SOURCE_LOCK_IN_2);
    RunModalSteps<Dialog>(
        dialog,
        [](Dialog& d)
        {
            EXPECT_EQ(d.IsDlgButtonChecked(static_cast<int>(IDC_RADIO_STREAMER_UNIT_2)), BST_CHECKED);
            for (const double lfCurves : {0.0, 5.0})
            {
                Type(d, Dialog::EDIT_CURVES, lfCurves);
                d.SendMessage(WM_COMMAND, IDC_BUTTON_STREAMER_ACQUIRE, 0);
                ASSERT_TRUE(PumpMessagesUntil([&d] { return !d.IsRecording(); }, BOUND_MS)) << lfCurves;
                EXPECT_EQ(d.GetRecordsTaken(), 0);
                EXPECT_EQ(d.GetSpectrum(), nullptr);
                CString strLabel;
                d.GetDlgItemText(static_cast<int>(IDC_BUTTON_STREAMER_ACQUIRE), strLabel);
                EXPECT_EQ(strLabel, "Acquire");
                EXPECT_FALSE(d.GetDlgItem(static_cast<int>(IDC_STREAMER_FFT_CURVE_SAVE))->IsWindowEnabled());
            }
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
}

// The group edits the source's lock-in: a value entered in any edit of the window applies what the
// group holds, Update does the same, and the analog input hides the group and applies nothing.
TEST_F(DialogStreamerLockInTest, TheLockInGroupEditsTheSourcesLockInAndHidesForTheAnalogInput)
{
    Dialog dialog(STREAMER_SOURCE_LOCK_IN_2);
    std::vector<CString> arrOpened;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            CString strCaption;
            pDialog->GetWindowText(strCaption);
            arrOpened.push_back(strCaption);
            if (pDialog != &dialog)
            {
                // The advanced settings: the unit changes meanwhile, and OK has the group read it.
                Unit(0).SetAmplitudeValue(0.7f);
                pDialog->SendMessage(WM_COMMAND, IDOK, 0);
                return;
            }
            Dialog& d = dialog;
            EXPECT_TRUE(IsShown(d, IDC_STATIC_STREAMER_LOCK_IN_GROUP));
            EXPECT_TRUE(IsShown(d, IDC_DYNAMIC_EDIT_AMPLITUDE));
            // The networked board's units take the sensitivity from the slider.
            EXPECT_TRUE(IsShown(d, IDC_SLIDER_FREQ_SHIFT_GAIN));
            EXPECT_FALSE(IsShown(d, IDC_DYNAMIC_EDIT_FREQUENCY_SCAN_SENSITIVITY));
            EXPECT_TRUE(IsShown(d, IDC_STATIC_DYNAMIC_EDIT_FILTER_IN_HIGH));
            EXPECT_NEAR(Amplitude(d).GetValue(), 0.2, 1e-6);
            // Typed in the group, then a number of curves entered: the second unit takes it.
            Amplitude(d).SetValue(0.5);
            Type(d, Dialog::EDIT_CURVES, 4.0);
            EXPECT_NEAR(Unit(1).GetAmplitude(), 0.5, 1e-6);
            EXPECT_NEAR(Unit(0).GetAmplitude(), 0.1, 1e-6);

            ChooseSource(d, IDC_RADIO_STREAMER_UNIT_ADC);
            EXPECT_FALSE(IsShown(d, IDC_STATIC_STREAMER_LOCK_IN_GROUP));
            EXPECT_FALSE(IsShown(d, IDC_DYNAMIC_EDIT_AMPLITUDE));
            EXPECT_FALSE(IsShown(d, IDC_SLIDER_FREQ_SHIFT_GAIN));
            EXPECT_FALSE(IsShown(d, IDC_BUTTON_ADVANCED_SETTINGS));
            Amplitude(d).SetValue(0.9);
            d.SendMessage(WM_COMMAND, IDC_BUTTON_DYNAMIC_UPDATE, 0);
            EXPECT_NEAR(Unit(0).GetAmplitude(), 0.1, 1e-6);
            EXPECT_NEAR(Unit(1).GetAmplitude(), 0.5, 1e-6);

            // The first lock-in: the group shows its values and Update applies them to it.
            ChooseSource(d, IDC_RADIO_STREAMER_UNIT_1);
            EXPECT_TRUE(IsShown(d, IDC_DYNAMIC_EDIT_AMPLITUDE));
            EXPECT_EQ(d.GetBoundLockIn(), &Unit(0));
            EXPECT_NEAR(Amplitude(d).GetValue(), 0.1, 1e-6);
            Amplitude(d).SetValue(0.3);
            d.SendMessage(WM_COMMAND, IDC_BUTTON_DYNAMIC_UPDATE, 0);
            EXPECT_NEAR(Unit(0).GetAmplitude(), 0.3, 1e-6);
            EXPECT_NEAR(Unit(1).GetAmplitude(), 0.5, 1e-6);

            d.SendMessage(WM_COMMAND, IDC_BUTTON_ADVANCED_SETTINGS, 0);
            EXPECT_NEAR(Amplitude(d).GetValue(), 0.7, 1e-6);
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(arrOpened, (std::vector<CString>{Dialog::CAPTION, "Dynamic advanced settings"}));
}

TEST_F(DialogStreamerTest, ThePeakLimitsScrollBarsStepOneBinWithinTheBandAndOnlyWithoutAuto)
{
    Dialog dialog(STREAMER_SOURCE_LOCK_IN_1);
    RunModalSteps<Dialog>(
        dialog,
        [](Dialog& d)
        {
            // D = 1: 6250 wide, 1024 bins of 6.1.
            Type(d, Dialog::EDIT_RESOLUTION, 6103.515625);
            ASSERT_EQ(d.GetDecimation(), 1);
            CWnd* pMinimum = d.GetDlgItem(static_cast<int>(IDC_SCROLLBAR_STREAMER_MIN_FREQ));
            CWnd* pMaximum = d.GetDlgItem(static_cast<int>(IDC_SCROLLBAR_STREAMER_MAX_FREQ));
            ASSERT_NE(pMinimum, nullptr);
            ASSERT_NE(pMaximum, nullptr);
            // With Auto ticked the limits follow the peak: their bars are disabled.
            EXPECT_FALSE(pMinimum->IsWindowEnabled());
            d.CheckDlgButton(static_cast<int>(IDC_CHECK_STREAMER_LIMITS_AUTO), BST_UNCHECKED);
            d.SendMessage(WM_COMMAND, IDC_CHECK_STREAMER_LIMITS_AUTO, 0);
            ASSERT_TRUE(pMinimum->IsWindowEnabled());
            ASSERT_TRUE(pMaximum->IsWindowEnabled());
            Type(d, Dialog::EDIT_MIN_FREQUENCY, 100.0);
            const auto Click = [&](CWnd* pBar, UINT nCode)
            { d.SendMessage(WM_HSCROLL, nCode, reinterpret_cast<LPARAM>(pBar->GetSafeHwnd())); };
            Click(pMinimum, SB_LINERIGHT);
            EXPECT_NEAR(Shown(d, Dialog::EDIT_MIN_FREQUENCY), 100.0 + 6250.0 / 1024, 0.06);
            Click(pMinimum, SB_LINELEFT);
            Click(pMinimum, SB_LINELEFT);
            EXPECT_NEAR(Shown(d, Dialog::EDIT_MIN_FREQUENCY), 100.0 - 6250.0 / 1024, 0.06);
            // Held to the band: never below 0, never above B.
            Type(d, Dialog::EDIT_MIN_FREQUENCY, 2.0);
            Click(pMinimum, SB_LINELEFT);
            EXPECT_DOUBLE_EQ(Shown(d, Dialog::EDIT_MIN_FREQUENCY), 0.0);
            Type(d, Dialog::EDIT_MAX_FREQUENCY, 6248.0);
            Click(pMaximum, SB_LINERIGHT);
            EXPECT_DOUBLE_EQ(Shown(d, Dialog::EDIT_MAX_FREQUENCY), 6250.0);
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
}
