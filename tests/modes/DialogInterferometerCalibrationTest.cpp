#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "common/ModalSteps.h"
#include "controls/NumericEdit.h"
#include "data/Curve.h"
#include "dsp/DspFirmware.h"
#include "dsp/DspTestFixture.h"
#include "foundation/ActionNames.h"
#include "modes/calibration/DialogInterferometerCalibration.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"

namespace
{
using Dialog = CDialogInterferometerCalibration;
constexpr DWORD BOUND_MS = 10000;

// The interferometer's signal (channel 1) over a sweep: one fringe of half the converter's range,
// or nothing.
short Fringe(int iChannel, int, int iPoint, int iPoints, bool)
{
    if (iChannel != CInterferometerSweep::SIGNAL_CHANNEL)
        return 0;
    return static_cast<short>(std::lround(16384.0 * std::sin(2.0 * 3.141592653589793 * iPoint / iPoints)));
}

short Flat(int, int, int, int, bool)
{
    return 0;
}

// The scripted board answers each sweep with one curve of 512 points.
class DialogInterferometerCalibrationTest : public DspTest
{
protected:
    void SetUp() override
    {
        DspTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = 100000.0;
        // A block that does not come is given up after this.
        options.dwResponseTimeoutMs = 1000;
        m_pScripted = &InstallScriptedBoard(options);
        InstallMailbox();
        SetForceCaliData(&m_forceCali);
    }
    void TearDown() override
    {
        SetDialogTestHook({});
        SetForceCaliData(nullptr);
        DspTest::TearDown();
    }
    void Script(const CScriptedDsp::CurveSampleFunction& samples, int iShortCurve = -1)
    {
        CScriptedDsp::CurveRunScript_t script;
        script.iCurves = 1;
        script.iPoints = CInterferometerSweep::POINTS;
        script.iShortCurve = iShortCurve;
        m_pScripted->ScriptCurveRun(script, samples);
    }
    static void Type(Dialog& dialog, int iEdit, double lfValue)
    {
        CNumericEdit* pEdit = dialog.GetEdit(iEdit);
        pEdit->SetValue(lfValue);
        dialog.SendMessage(WM_NUMERIC_ENTER, 0, reinterpret_cast<LPARAM>(pEdit));
    }
    static bool WaitForSweeps(Dialog& dialog, int iSweeps)
    {
        return PumpMessagesUntil(
                   [&] { return dialog.GetSweepsRun() >= iSweeps && dialog.GetSweeps() >= iSweeps; },
                   BOUND_MS) != FALSE;
    }

    CScriptedDsp* m_pScripted = nullptr;
    CForceCaliData m_forceCali;
};
} // namespace

TEST_F(DialogInterferometerCalibrationTest, SweepsPlotTheFringeAndGiveItsMidPointAndTheCalibration)
{
    Script(Fringe);
    Dialog dialog;
    RunModalSteps<Dialog>(
        dialog,
        [this](Dialog& d)
        {
            CString strCaption;
            d.GetWindowText(strCaption);
            EXPECT_EQ(strCaption, Dialog::CAPTION);
            EXPECT_DOUBLE_EQ(d.GetEdit(Dialog::EDIT_WAVELENGTH)->GetValue(), 780.0);
            // The amplitude takes effect at the next sweep: its axis spans the ramp it swept.
            Type(d, Dialog::EDIT_AMPLITUDE, 0.5);
            const int iFirst = d.GetSweepsRun();
            ASSERT_TRUE(WaitForSweeps(d, iFirst + 2));
            const CCurve* pCurve = d.GetCurve();
            EXPECT_DOUBLE_EQ(pCurve->GetX(0, 0), -0.5);
            EXPECT_DOUBLE_EQ(pCurve->GetX(0, 511), 0.5);
            EXPECT_DOUBLE_EQ(pCurve->GetY(0, 128), 5.0);
            EXPECT_NEAR(d.GetEdit(Dialog::EDIT_SET_POINT)->GetValue(), 0.0, 1e-3);
            const double lfExpected = 2.0 * 780.0 / (10.0 * 12.566370964050293);
            EXPECT_NEAR(d.GetCalculatedCalibration(), lfExpected, 0.01);
            EXPECT_NEAR(d.GetEdit(Dialog::EDIT_CALCULATED)->GetValue(), lfExpected, 0.01);

            // Paused, the sweeps go on and the plot stays; Go takes the next one.
            d.SendMessage(WM_COMMAND, IDC_BUTTON_INTERFEROMETER_CAL_STOP_GO, 0);
            CString strLabel;
            d.GetDlgItemText(static_cast<int>(IDC_BUTTON_INTERFEROMETER_CAL_STOP_GO), strLabel);
            EXPECT_EQ(strLabel, "Go");
            const int iShown = d.GetSweeps();
            const int iRun = d.GetSweepsRun();
            ASSERT_TRUE(PumpMessagesUntil([&] { return d.GetSweepsRun() >= iRun + 2; }, BOUND_MS));
            EXPECT_EQ(d.GetSweeps(), iShown);
            d.SendMessage(WM_COMMAND, IDC_BUTTON_INTERFEROMETER_CAL_STOP_GO, 0);
            ASSERT_TRUE(WaitForSweeps(d, iShown + 1));

            // Inverted at once, and so every sweep after.
            d.CheckDlgButton(static_cast<int>(IDC_CHECK_INTERFEROMETER_CAL_INVERT_SIGNAL), BST_CHECKED);
            d.SendMessage(WM_COMMAND, IDC_CHECK_INTERFEROMETER_CAL_INVERT_SIGNAL, 0);
            EXPECT_DOUBLE_EQ(pCurve->GetY(0, 128), -5.0);
            ASSERT_TRUE(WaitForSweeps(d, d.GetSweeps() + 1));
            EXPECT_DOUBLE_EQ(pCurve->GetY(0, 128), -5.0);

            // The calibration goes to the force calibration, applied without a question.
            d.SendMessage(WM_COMMAND, IDC_BUTTON_INTERFEROMETER_CAL_APPLY_CALIBRATION, 0);
            EXPECT_NEAR(m_forceCali.m_lfConversionFactor, lfExpected, 0.01);
            EXPECT_EQ(m_forceCali.m_lfZeroForceLevel.load(), 0.0);
            EXPECT_TRUE(m_forceCali.IsCalibrationOn());
            EXPECT_NEAR(d.GetEdit(Dialog::EDIT_USED)->GetValue(), m_forceCali.m_lfConversionFactor, 1e-4);
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    // Closing stopped the sweeps.
    EXPECT_TRUE(dialog.IsWorkerRunning() == false);
}

TEST_F(DialogInterferometerCalibrationTest,
       AFlatSweepIsNotCalculatedAndAMissingBlockEndsTheSweepsRestoringTheBias)
{
    Script(Flat);
    Dialog dialog;
    RunModalSteps<Dialog>(
        dialog,
        [this](Dialog& d)
        {
            ASSERT_TRUE(WaitForSweeps(d, 1));
            EXPECT_TRUE(std::isnan(d.GetCalculatedCalibration()));
            CString strText;
            d.GetDlgItemText(static_cast<int>(IDC_EDIT_INTERFEROMETER_CAL_CALCULATED), strText);
            EXPECT_EQ(strText, Dialog::NOT_CALCULATED_TEXT);
            EXPECT_FALSE(d.GetDlgItem(static_cast<int>(IDC_BUTTON_INTERFEROMETER_CAL_APPLY_CALIBRATION))
                             ->IsWindowEnabled());
            d.SendMessage(WM_COMMAND, IDC_BUTTON_INTERFEROMETER_CAL_APPLY_CALIBRATION, 0);
            EXPECT_FALSE(m_forceCali.IsCalibrationOn());
            // A sweep whose forward block comes short ends the sweeps; the dialog stays open.
            Script(Flat, 0);
            EXPECT_TRUE(PumpMessagesUntil([&] { return !d.IsWorkerRunning(); }, BOUND_MS));
            EXPECT_TRUE(d.IsWindowVisible());
            EXPECT_GT(m_pScripted->CountTransfers(DPRAM_WORD_ACTION, DO_CHANGE_BIAS), 0);
            d.SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
}
