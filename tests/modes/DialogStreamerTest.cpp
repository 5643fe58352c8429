#include <gtest/gtest.h>

#include <functional>

#include "common/ModalSteps.h"
#include "controls/NumericEdit.h"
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
    static void Type(Dialog& dialog, int iEdit, double lfValue)
    {
        CNumericEdit* pEdit = dialog.GetEdit(iEdit);
        pEdit->SetValue(lfValue);
        dialog.SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    static double Shown(Dialog& dialog, int iEdit) { return dialog.GetEdit(iEdit)->GetValue(); }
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
