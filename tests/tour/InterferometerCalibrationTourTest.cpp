#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "acquisition/2ndFeedback.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "console/Dialog2ndFeedback.h"
#include "console/DialogFeedback.h"
#include "console/DialogFeedbackAuxiliar.h"
#include "console/MainDAFrame.h"
#include "dsp/Dsp.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/MessagePump.h"
#include "resources/Resource.h"
#include "tour/TourControls.h"
#include "tour/TourTest.h"

namespace
{
constexpr DWORD SWEEPS_BOUND_MS = 10000;

// The interferometer's signal over a sweep: one fringe of half the converter's range.
short Fringe(int iChannel, int, int iPoint, int iPoints, bool)
{
    return iChannel == 1
               ? static_cast<short>(std::lround(16384.0 * std::sin(6.283185307179586 * iPoint / iPoints)))
               : 0;
}

// The same fringe a quarter of the range higher: its middle lies at 2.5 V.
short RaisedFringe(int iChannel, int iCurve, int iPoint, int iPoints, bool bBackward)
{
    return iChannel == 1 ? static_cast<short>(Fringe(iChannel, iCurve, iPoint, iPoints, bBackward) + 8192)
                         : 0;
}

// The fibre-sweep calibration on the simulated acquisition, with a board that answers each sweep
// as the DSP does.
class InterferometerCalibrationTour : public TourTest
{
protected:
    void TearDown() override
    {
        if (m_pBoard && GetDsp() == m_pBoard.get())
            SetDsp(m_pSimulated);
        TourTest::TearDown();
    }
    void UseScriptedBoard(const CScriptedDsp::CurveSampleFunction& samples = Fringe)
    {
        CScriptedDsp::Options_t options;
        options.dwResponseTimeoutMs = 5000;
        options.lfSamplingFrequency = 100000.0;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        CScriptedDsp::CurveRunScript_t script;
        script.iCurves = 1;
        script.iPoints = 512;
        m_pBoard->ScriptCurveRun(script, samples);
        m_pSimulated = GetDsp();
        SetDsp(m_pBoard.get());
    }
    CZoltDialogBar* Bar(UINT nID) const { return App()->GetMainDAFrame()->GetViewBar(nID); }

    std::unique_ptr<CScriptedDsp> m_pBoard;
    CDsp* m_pSimulated = nullptr;
};
} // namespace

TEST_F(InterferometerCalibrationTour, TheSweepsCalibrateTheDeflectionOnceTheFeedbackIsHalted)
{
    ChooseShippedHead(3);
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Menu("Interferometer/Interferometer Calibration"));
    ASSERT_TRUE(StartSimulatedAcquisition());
    CFeedback* pFeedback = GetFeedback();
    ASSERT_NE(pFeedback, nullptr);
    ASSERT_TRUE(pFeedback->IsOn());
    // A running loop would fight the sweeps.
    OnBox("Both first and second feedback must be halted to calibrate your interferometer.", IDOK);
    ASSERT_TRUE(Menu("Interferometer/Interferometer Calibration"));

    ASSERT_TRUE(Menu("View/Feedback"));
    CTourControls feedback(Bar(ID_CONTROLLER), CDialogFeedback::CAPTION);
    OnBox("Removing feedback could Destroy your tip", IDYES);
    ASSERT_TRUE(feedback.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    ASSERT_FALSE(pFeedback->IsOn());

    UseScriptedBoard();
    CForceCaliData* pForceCali = GetForceCaliData();
    ASSERT_NE(pForceCali, nullptr);
    const double lfExpected = 2.0 * 780.0 / (10.0 * 12.566370964050293);
    OnDialog("Interferometer calibration",
             [lfExpected](CTourControls& dialog)
             {
                 EXPECT_EQ(dialog.GetText(IDC_BUTTON_INTERFEROMETER_CAL_STOP_GO), "Stop");
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_INTERFEROMETER_CAL_AMPLITUDE_IV, "0.5\n"));
                 // The fringe spans 10 V: the calibration follows from the laser's 780 nm.
                 ASSERT_TRUE(PumpMessagesUntil(
                     [&dialog, lfExpected]
                     {
                         const double lfShown =
                             StringToDouble(dialog.GetText(IDC_EDIT_INTERFEROMETER_CAL_CALCULATED));
                         return std::fabs(lfShown - lfExpected) < 0.01;
                     },
                     SWEEPS_BOUND_MS))
                     << "the calibration shown is " << dialog.GetText(IDC_EDIT_INTERFEROMETER_CAL_CALCULATED);
                 ASSERT_TRUE(dialog.Press(IDC_BUTTON_INTERFEROMETER_CAL_APPLY_CALIBRATION));
                 ASSERT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Interferometer/Interferometer Calibration"));
    EXPECT_TRUE(pForceCali->IsCalibrationOn());
    EXPECT_NEAR(pForceCali->m_lfConversionFactor, lfExpected, 0.01);
    EXPECT_EQ(pForceCali->m_lfZeroForceLevel.load(), 0.0);
}

TEST_F(InterferometerCalibrationTour,
       TheMidFringeSetPointAppliedToTheSecondFeedbackShowsOnItsPageAndReachesTheLoop)
{
    ChooseShippedHead(3);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(StartSimulatedAcquisition());
    ASSERT_TRUE(Menu("View/Feedback"));
    CTourControls feedback(Bar(ID_CONTROLLER), CDialogFeedback::CAPTION);
    OnBox("Removing feedback could Destroy your tip", IDYES);
    ASSERT_TRUE(feedback.Press(IDC_BUTTON_FEEDBACK_ON_OFF));
    ASSERT_TRUE(Menu("View/2nd Feedback"));
    auto* pAuxiliar = dynamic_cast<CDialogFeedbackAuxiliar*>(Bar(ID_2nd_CONTROLLER));
    ASSERT_NE(pAuxiliar, nullptr);
    CDialog2ndFeedback* pPage = pAuxiliar->GetPage(0);
    ASSERT_NE(pPage, nullptr);
    C2ndFeedback* pLoop = Get2ndFeedback(0);
    ASSERT_NE(pLoop, nullptr);
    ASSERT_FALSE(pLoop->IsOn());

    UseScriptedBoard(RaisedFringe);
    CString strSetPoint;
    OnDialog("Interferometer calibration",
             [&](CTourControls& dialog)
             {
                 ASSERT_TRUE(dialog.Type(IDC_EDIT_INTERFEROMETER_CAL_AMPLITUDE_IV, "0.5\n"));
                 // A sweep made before the amplitude was typed can show a result of its own: the
                 // one of the typed sweep is the fringe's middle.
                 ASSERT_TRUE(PumpMessagesUntil(
                     [&dialog]
                     {
                         return std::isfinite(
                                    StringToDouble(dialog.GetText(IDC_EDIT_INTERFEROMETER_CAL_CALCULATED))) &&
                                std::fabs(
                                    StringToDouble(dialog.GetText(IDC_EDIT_INTERFEROMETER_CAL_SET_POINT)) -
                                    2.5) < 0.05;
                     },
                     SWEEPS_BOUND_MS))
                     << "the set point shown is " << dialog.GetText(IDC_EDIT_INTERFEROMETER_CAL_SET_POINT);
                 strSetPoint = dialog.GetText(IDC_EDIT_INTERFEROMETER_CAL_SET_POINT);
                 ASSERT_TRUE(dialog.Press(IDC_RADIO_INTEFEROMETER_CAL_SECOND_FEEDBACK));
                 ASSERT_TRUE(dialog.Press(IDC_BUTTON_INTERFEROMETER_CAL_APPLY_FEEDBACK));
                 ASSERT_TRUE(dialog.Press(IDCANCEL));
             });
    ASSERT_TRUE(Menu("Interferometer/Interferometer Calibration"));
    const double lfSetPoint = StringToDouble(strSetPoint);
    ASSERT_NEAR(lfSetPoint, 2.5, 0.05) << strSetPoint;
    EXPECT_NEAR(pLoop->GetSetPoint(), lfSetPoint, 1e-3);
    const CTourControls page(pPage, CDialog2ndFeedback::CAPTION);
    EXPECT_NEAR(StringToDouble(page.GetText(IDC_EDIT_SET_POINT)), lfSetPoint, 1e-3);
    // The scan goes on: the DSP thread writes the loop with the scan's parameters.
    EXPECT_FALSE(GetMicro()->m_bAcquisitionStopped);
}

// The raw data streamer needs the networked board and a lock-in: the simulated acquisition has
// neither, so the command waits.
TEST_F(InterferometerCalibrationTour, TheThermalNoiseWindowWaitsForTheNetworkedBoardAndALockIn)
{
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Menu("View/Thermal Noise"));
    ASSERT_TRUE(StartSimulatedAcquisition());
    EXPECT_FALSE(Menu("View/Thermal Noise"));
}
