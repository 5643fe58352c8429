#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QComboBox>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LockInTestFixture.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PiezoSettings.h"
#include "common/MessageBoxRecorder.h"
#include "common/TestChannels.h"
#include "controls/ChannelListSource.h"
#include "controls/PPToolTip.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveScaleSettings.h"
#include "data/Curve.h"
#include "devices/DynamicMessages.h"
#include "dsp/DspFirmware.h"
#include "files/GraphReader.h"
#include "foundation/CommonThread.h"
#include "foundation/Dump.h"
#include "foundation/DumpFile.h"
#include "foundation/ImageHeader.h"
#include "foundation/NumberTexts.h"
#include "foundation/ZoltStream.h"
#include "modes/DialogCantileverCalibration.h"
#include "modes/DialogDynamic.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"

namespace
{
constexpr double F0 = 100000.0;
constexpr double Q = 300.0;

// The sweeps' settling pauses and the worker's polls take a millisecond each.
void ShortSleep(DWORD)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

// The lock-in panel of unit 0 on a board whose cantilever resonates at 100 kHz with Q 300; every
// box is recorded and answered OK, the save dialog answers m_strSavePath.
class DialogDynamicTest : public LockInTest
{
protected:
    void SetUp() override
    {
        LockInTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        Board().SetResonator({F0, Q, 1.0});
        Unit(0).Initialize();
        SetSleepHook(ShortSleep);
        RecordMessageBoxes(&m_arrBoxes);
        SetFileDialogTestHook([this](const CFileDialog&) { return m_strSavePath; });
    }
    void TearDown() override
    {
        m_pPanel.reset();
        SetFileDialogTestHook({});
        SetMessageBoxTestHook({});
        SetSleepHook(nullptr);
        LockInTest::TearDown();
    }
    CDialogDynamic& Panel(int iUnit = 0)
    {
        m_pPanel = std::make_unique<CDialogDynamic>(&Unit(iUnit));
        m_pPanel->SetStartHidden();
        EXPECT_TRUE(m_pPanel->Create(IDD_DIALOG_DYNAMIC, nullptr));
        return *m_pPanel;
    }
    void Click(int nID) { m_pPanel->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0); }
    CString Text(int nID) const
    {
        CString strText;
        m_pPanel->GetDlgItemText(nID, strText);
        return strText;
    }
    bool PumpUntil(const std::function<bool()>& done)
    {
        return PumpMessagesUntil(done, TEST_BOUND_MS * 6) != FALSE;
    }

    std::unique_ptr<CDialogDynamic> m_pPanel;
    std::vector<CString> m_arrBoxes;
    CString m_strSavePath;
};

TEST_F(DialogDynamicTest, TuneRunsOnTheWorkerAndGivesResonanceQAndTheButtonBack)
{
    CDialogDynamic& panel = Panel();
    ASSERT_NE(panel.GetWorker(), nullptr);
    CCommonLockIn& unit = Unit(0);
    unit.SetLinearScanPoints(200);
    panel.GetEdit(IDC_DYNAMIC_EDIT_MIN_FREQ)->SetValue(10000.0);
    panel.GetEdit(IDC_DYNAMIC_EDIT_MAX_FREQ)->SetValue(350000.0);
    Click(IDC_DYNAMIC_BUTTON_TUNE);
    EXPECT_EQ(Text(IDC_DYNAMIC_BUTTON_TUNE), "Stop");
    EXPECT_TRUE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_TUNE)->IsWindowEnabled());
    EXPECT_FALSE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_LINEAR_SCAN)->IsWindowEnabled());
    EXPECT_FALSE(panel.GetDlgItem(ID_EXIT)->IsWindowEnabled());
    EXPECT_EQ(unit.GetThreadAction(), 1);
    EXPECT_EQ(m_pIni->GetMeasure("Dynamic settings", "Minimum frequency for tune").GetValue("Hz"), 10000.0);
    EXPECT_EQ(m_pIni->GetMeasure("Dynamic settings", "Maximum frequency for tune").GetValue("Hz"), 350000.0);
    // Closing during the run is refused.
    ASSERT_TRUE(PumpUntil([&] { return unit.GetThreadAck() == 1; }));
    panel.SendMessage(WM_COMMAND, IDCANCEL, 0);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogDynamic::CANNOT_CLOSE_TEXT);

    ASSERT_TRUE(PumpUntil([&] { return Text(IDC_DYNAMIC_BUTTON_TUNE) == "Tune"; }));
    EXPECT_EQ(unit.GetThreadAction(), 0);
    EXPECT_NEAR(unit.GetResonanceFrequency(), F0, unit.GetStepFreq());
    EXPECT_NEAR(unit.GetQ(), Q, 0.05 * Q);
    EXPECT_TRUE(unit.IsAllowDynamic());
    EXPECT_TRUE(panel.GetDlgItem(ID_EXIT)->IsWindowEnabled());
    EXPECT_TRUE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_SCAN_PHASE)->IsWindowEnabled());
    ASSERT_TRUE(PumpUntil([&] { return !Text(IDC_DYNAMIC_STATIC_RESONANCE_FREQ).IsEmpty(); }));
    EXPECT_NEAR(StringToDouble(Text(IDC_DYNAMIC_STATIC_RESONANCE_FREQ)), F0, unit.GetStepFreq());

    // The tuned unit's Q and resonance go to the force-constant estimate.
    ASSERT_TRUE(panel.GetDlgItem(IDC_BUTTON_CALCULATE_FORCE_CONSTANT)->IsWindowEnabled());
    double lfShownQ = 0.0;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            if (auto* pCalibration = dynamic_cast<CDialogCantileverCalibration*>(pDialog))
                lfShownQ = pCalibration->GetValue(IDC_EDIT_LEVER_CALIB_QUALITY_FACTOR);
            pDialog->EndDialog(IDCANCEL);
        });
    Click(IDC_BUTTON_CALCULATE_FORCE_CONSTANT);
    SetDialogTestHook({});
    EXPECT_NEAR(lfShownQ, unit.GetQ(), 1e-3);
}

TEST_F(DialogDynamicTest, StopEndsALinearScanAndAPhaseScanNeedsAResonance)
{
    CDialogDynamic& panel = Panel();
    CCommonLockIn& unit = Unit(0);
    // Far more points than a fast machine sweeps before the second click.
    constexpr int POINTS = 200000;
    unit.SetLinearScanPoints(POINTS);
    Click(IDC_DYNAMIC_BUTTON_LINEAR_SCAN);
    EXPECT_EQ(Text(IDC_DYNAMIC_BUTTON_LINEAR_SCAN), "Stop");
    ASSERT_TRUE(PumpUntil([&] { return unit.GetThreadAck() == 2; }));
    Click(IDC_DYNAMIC_BUTTON_LINEAR_SCAN);
    ASSERT_TRUE(PumpUntil([&] { return Text(IDC_DYNAMIC_BUTTON_LINEAR_SCAN) == "Linear Scan"; }));
    EXPECT_EQ(unit.GetThreadAck(), 0);
    EXPECT_TRUE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_TUNE)->IsWindowEnabled());
    EXPECT_LT(unit.GetSweptPoints(), POINTS);

    // Lock-in 0 has no resonance yet: the worker refuses, the panel says why.
    unit.SetResonanceFrequency(-1.0);
    panel.EnableControls();
    EXPECT_FALSE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_SCAN_PHASE)->IsWindowEnabled());
    Click(IDC_DYNAMIC_BUTTON_SCAN_PHASE);
    ASSERT_TRUE(PumpUntil([&] { return !m_arrBoxes.empty(); }));
    EXPECT_EQ(m_arrBoxes.back(), CDialogDynamic::NO_RESONANCE_TEXT);
    EXPECT_EQ(Text(IDC_DYNAMIC_BUTTON_SCAN_PHASE), "Scan Phase");
    EXPECT_EQ(unit.GetThreadAction(), 0);

    // A second unit that follows the first refuses sweeps of its own.
    Unit(0).SetFactorFrom1stDynamic(2.0);
    Click(IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN);
    EXPECT_EQ(m_arrBoxes.back(), "Frequency is set to 2.0 times the frequency of the first dynamic unit.\n"
                                 "Please change this option before continuing.");
    EXPECT_EQ(unit.GetThreadAction(), 0);
}

TEST_F(DialogDynamicTest, EditsLimitsAndGainsFollowTheirRules)
{
    // A linear sweep over 50..150 kHz, measured before the panel's worker runs.
    CCommonLockIn& unit = Unit(0);
    unit.m_lfMinFreq = 50000.0;
    unit.m_lfMaxFreq = 150000.0;
    unit.SetLinearScanPoints(101);
    unit.SetThreadAction(1);
    ASSERT_TRUE(unit.LinearFrequencyScan());
    unit.SetThreadAction(0);
    unit.BuildSweepCurves(true, false, false, FALSE);
    CDialogDynamic& panel = Panel();
    Click(IDC_BUTTON_DYNAMIC_DEFAULT_VALUES);
    EXPECT_EQ(unit.m_lfMinFreq, 10000.0);
    EXPECT_EQ(unit.m_lfMaxFreq, 350000.0);
    EXPECT_EQ(panel.GetEdit(IDC_DYNAMIC_EDIT_MIN_FREQ)->GetValue(), 10000.0);
    EXPECT_EQ(panel.GetEdit(IDC_DYNAMIC_EDIT_MAX_FREQ)->GetValue(), 350000.0);

    // A step of the X gain takes the Y gain with it, both applied.
    CNumericColorEdit* pGainX = panel.GetEdit(IDC_DYNAMIC_EDIT_GAIN_OUT_X);
    pGainX->SetValue(2.0);
    pGainX->Step(true);
    panel.SendMessage(WM_NUMERIC_SCROLLED, 0, reinterpret_cast<LPARAM>(static_cast<CNumericEdit*>(pGainX)));
    EXPECT_EQ(unit.m_iGainOutX, 5);
    EXPECT_EQ(unit.m_iGainOutY, 5);
    EXPECT_EQ(panel.GetEdit(IDC_DYNAMIC_EDIT_GAIN_OUT_Y)->GetValue(), 5.0);

    // The amplitude stays within 9.999999 V over the divider, also after the divider changes.
    CNumericColorEdit* pAmplitude = panel.GetEdit(IDC_DYNAMIC_EDIT_AMPLITUDE);
    pAmplitude->SetValue(5.0);
    panel.ApplyEditValue(pAmplitude, false);
    unit.m_lfDivision = 10.0;
    panel.LimitAmplitude();
    EXPECT_NEAR(pAmplitude->GetValue(), 0.9999999, 1e-6);
    EXPECT_NEAR(unit.GetAmplitude(), 0.9999999, 1e-6);

    // On a linear sweep, a lower marker alone at 90 kHz mirrors the upper one about 100 kHz; the
    // markers stand on pixels, so the limits are what the pixels give.
    unit.SetResonanceFrequency(F0);
    panel.ShowCurves(true);
    CCurveButtonPreviewWithTools* pAmplitudePreview = panel.GetPreview(IDC_DYNAMIC_BUTTON_AMP);
    ASSERT_EQ(pAmplitudePreview->GetGraph(), unit.GetCurveAmp());
    CRect plot;
    pAmplitudePreview->GetPlotRect(&plot, TRUE);
    ASSERT_GT(plot.Width(), 50);
    const double lfPixelHz = 100000.0 / plot.Width();
    const auto Place = [&](bool bUpper, double lfFraction)
    {
        (bUpper ? pAmplitudePreview->m_ptRightMarker : pAmplitudePreview->m_ptLeftMarker) =
            CRealPoint(lfFraction, 0.5);
        panel.SendMessage(bUpper ? WM_CURVE_PREVIEW_UPPER_LIMIT : WM_CURVE_PREVIEW_LOWER_LIMIT, 0,
                          reinterpret_cast<LPARAM>(pAmplitudePreview));
    };
    Place(false, 0.4);
    EXPECT_EQ(unit.m_lfMinFreq, 10000.0) << "only while \"Select limits\" is checked";
    panel.CheckDlgButton(IDC_CHECK_DYMANIC_SELECT_LIMITS, BST_CHECKED);
    Click(IDC_CHECK_DYMANIC_SELECT_LIMITS);
    Place(false, 0.4);
    EXPECT_NEAR(unit.m_lfMinFreq, 90000.0, 0.5 * lfPixelHz);
    EXPECT_NEAR(unit.m_lfMaxFreq, 110000.0, 1.5 * lfPixelHz);
    EXPECT_NEAR(panel.GetEdit(IDC_DYNAMIC_EDIT_MAX_FREQ)->GetValue(), unit.m_lfMaxFreq, 0.05);
    EXPECT_TRUE(pAmplitudePreview->IsMarkerSet(2));
    // Both placed: each marker moves only its own limit.
    const double lfMinimum = unit.m_lfMinFreq;
    Place(true, 0.7);
    EXPECT_EQ(unit.m_lfMinFreq, lfMinimum);
    EXPECT_NEAR(unit.m_lfMaxFreq, 120000.0, 0.5 * lfPixelHz);
    // Unchecked, the markers go.
    panel.CheckDlgButton(IDC_CHECK_DYMANIC_SELECT_LIMITS, BST_UNCHECKED);
    Click(IDC_CHECK_DYMANIC_SELECT_LIMITS);
    EXPECT_FALSE(pAmplitudePreview->IsMarkerSet(0));
    EXPECT_FALSE(pAmplitudePreview->AreMarkersActive());
}

TEST_F(DialogDynamicTest, TheSecondUnitOnAnOlderBoardHasNoTune)
{
    CScriptedLockInBoard::Options_t options = CScriptedLockInBoard::NetworkedOptions();
    options.bIsC6678 = false;
    CScriptedLockInBoard older(options);
    ASSERT_EQ(older.Open(), 0);
    SetDsp(&older);
    CDialogDynamic& panel = Panel(1);
    panel.ShowWindow(SW_SHOW);
    EXPECT_TRUE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_LINEAR_SCAN)->IsWindowVisible());
    CString strTitle;
    panel.GetWindowText(strTitle);
    EXPECT_EQ(strTitle, "Dynamic (2nd)");
    EXPECT_FALSE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_TUNE)->IsWindowVisible());
    EXPECT_FALSE(panel.GetDlgItem(IDC_BUTTON_CALCULATE_FORCE_CONSTANT)->IsWindowVisible());
    // The noise streamer records only from the networked board.
    EXPECT_FALSE(panel.GetDlgItem(IDC_BUTTON_DYNAMIC_THERMAL_NOISE_CALIBRATION)->IsWindowVisible());
    m_pPanel.reset();
    SetDsp(&Board());
}

TEST_F(DialogDynamicTest, TheNetworkedBoardOffersTheThermalNoiseCalibration)
{
    CDialogDynamic& panel = Panel();
    panel.ShowWindow(SW_SHOW);
    EXPECT_TRUE(panel.GetDlgItem(IDC_BUTTON_DYNAMIC_THERMAL_NOISE_CALIBRATION)->IsWindowVisible());
}

TEST_F(DialogDynamicTest, TheLiveValuesRestWhileTheThermalNoiseWindowIsOpen)
{
    CDialogDynamic& panel = Panel();
    // The worker as the panel's state dump shows it: empty while it rests.
    const auto Worker = [&panel]
    {
        CDumpFile file;
        CDump dump;
        dump.SetDumpFile(&file);
        panel.DumpMembers(&dump, "dynamic");
        dump.SetDumpFile(nullptr);
        for (const CString& line : file.GetTreeLines())
            if (line.Find("text:'m_pBkgndThread") >= 0)
                return std::string(line.GetString());
        return std::string();
    };
    const std::string strRunning = Worker();
    ASSERT_FALSE(strRunning.empty());
    std::string strWhileOpen;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            strWhileOpen = Worker();
            pDialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
    Click(IDC_BUTTON_DYNAMIC_THERMAL_NOISE_CALIBRATION);
    SetDialogTestHook({});
    EXPECT_EQ(strRunning.find("NULL"), std::string::npos) << strRunning;
    EXPECT_NE(strWhileOpen.find("m_pBkgndThread: NULL"), std::string::npos) << strWhileOpen;
    // Once the window is closed the live values are read again.
    Board().ClearActionRecords();
    EXPECT_TRUE(PumpUntil([&] { return !Board().GetActionRecords(DO_READ_ALL_M6701).empty(); }));
}

TEST_F(DialogDynamicTest, ClosingSetsTheSetPointFromTheLastX)
{
    const struct
    {
        double lfX;
        double lfSetPoint;
    } cases[] = {{0.3, 0.0}, {-0.5, -0.4}, {0.0, 0.0}};
    for (const auto& test : cases)
    {
        EXPECT_DOUBLE_EQ(CDialogDynamic::ClosingSetPoint(test.lfX), test.lfSetPoint) << test.lfX;
    }
    CDialogDynamic& panel = Panel();
    Unit(0).SetSetPoint(-1.0);
    panel.DestroyWindow();
    // The last X read is the resonator's, at the board's frequency: not negative here.
    EXPECT_EQ(Unit(0).GetSetPoint(), CDialogDynamic::ClosingSetPoint(panel.GetXValue()));
    EXPECT_EQ(panel.GetWorker(), nullptr);
}

TEST_F(DialogDynamicTest, SavedTuneCurvesCarryTheUnitsValuesAndAFailedSaveKeepsTheOldFile)
{
    CCommonLockIn& unit = Unit(0);
    unit.m_lfMinFreq = 98000.0;
    unit.m_lfMaxFreq = 102000.0;
    unit.SetLinearScanPoints(200);
    unit.SetThreadAction(1);
    ASSERT_TRUE(unit.LinearFrequencyScan());
    unit.SetThreadAction(0);
    unit.BuildSweepCurves(true, true, false, FALSE);
    CDialogDynamic& panel = Panel();
    const std::filesystem::path path = std::filesystem::path(m_folder.Path()) / "tune.cur";
    m_strSavePath = path.string().c_str();
    Click(IDC_DYNAMIC_BUTTON_SAVE_AMP);
    EXPECT_TRUE(m_arrBoxes.empty());
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.rfind("Zolt file copyright ZQK\r\nGeneric curve file\r\n", 0), 0u);
    EXPECT_NE(bytes.find("[Dynamic settings]"), std::string::npos);
    EXPECT_NE(bytes.find("Quality factor"), std::string::npos);
    EXPECT_NE(bytes.find("Resonance frequency"), std::string::npos);
    // Read back natively, the header gives the values again.
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(m_strSavePath));
    CString strOwner;
    CString strKind;
    ASSERT_TRUE(stream.ReadString(strOwner) && stream.ReadString(strKind));
    CGraphReader reader;
    const std::unique_ptr<CCurve> pRead(reader.ReadNativeCurve(&stream, strKind));
    ASSERT_NE(pRead, nullptr);
    EXPECT_NEAR(pRead->GetHeader()->GetNumber("Dynamic settings", "Quality factor"), unit.GetQ(), 1e-3);
    EXPECT_NEAR(pRead->GetHeader()->GetMeasure("Dynamic settings", "Resonance frequency").GetValue("Hz"),
                unit.GetFrequency(), 0.5);
    EXPECT_EQ(pRead->GetNumberOfPoints(0), 200);
    stream.Close();

    // A disk that takes no more bytes: the box, and the old file as it was.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const BOOL bSaved = panel.SaveCurveToFile(unit.GetCurveAmp(), m_strSavePath);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(bSaved);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CDialogDynamic::WRITE_ERROR_TEXT);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 2)
        << "User.ini and tune.cur";
}

TEST_F(DialogDynamicTest, ThePreviewsShowTheSweepCurvesAndAClickShowsItsPoint)
{
    CDialogDynamic& panel = Panel();
    CCommonLockIn& unit = Unit(0);
    // Before any sweep there is nothing to save; the live vector moves in a square of +-10 V.
    EXPECT_FALSE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_SAVE_AMP)->IsWindowEnabled());
    panel.ShowWindow(SW_SHOW);
    EXPECT_TRUE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_XY)->IsWindowVisible());
    EXPECT_FALSE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_PS)->IsWindowVisible()) << "impedance only";
    CButtonPreview& vector = panel.GetVectorPreview();
    EXPECT_EQ(vector.GetGraph(), unit.GetCurveRealTimeVector());
    EXPECT_TRUE(vector.IsSquare());
    for (int iScale = 0; iScale < CDrawingSettings::SCALE_COUNT; ++iScale)
    {
        const CCurveScaleSettings* pScale =
            unit.GetCurveRealTimeVector()->GetDrawingSettings()->GetScaleSettings(iScale);
        EXPECT_EQ(pScale->GetScaleMode(), CCurveScaleSettings::SCALE_MODE_USER) << iScale;
        EXPECT_EQ(pScale->m_lfUserMin, -10.0);
        EXPECT_EQ(pScale->m_lfUserMax, 10.0);
        EXPECT_EQ(pScale->m_lfIncrement, 5.0);
        EXPECT_TRUE(pScale->IsAxisShown());
    }

    unit.m_lfMinFreq = 50000.0;
    unit.m_lfMaxFreq = 150000.0;
    unit.SetLinearScanPoints(101);
    // A worker that has not yet left the panel's opening would take the click for a Stop.
    ASSERT_TRUE(PumpUntil([&] { return unit.GetThreadAck() == 0; }));
    Click(IDC_DYNAMIC_BUTTON_LINEAR_SCAN);
    ASSERT_EQ(Text(IDC_DYNAMIC_BUTTON_LINEAR_SCAN), "Stop");
    ASSERT_TRUE(PumpUntil([&] { return Text(IDC_DYNAMIC_BUTTON_LINEAR_SCAN) == "Linear Scan"; }));
    // The curves come in a message of their own, which may follow the end of the run; the sweep makes
    // its amplitude curve anew, so the colours of an earlier run do not tell that the message came.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            const CCurveButtonPreviewWithTools* pPreview = panel.GetPreview(IDC_DYNAMIC_BUTTON_XY);
            return pPreview && pPreview->m_crMarker == CDialogDynamic::XY_TOOL_COLOUR &&
                   unit.GetCurvePhase()->GetDrawingSettings()->GetLineColor(1) == CDialogDynamic::Y_COLOUR &&
                   unit.GetCurveAmp()->GetDrawingSettings()->GetLineColor(0) ==
                       CDialogDynamic::AMPLITUDE_COLOUR;
        }));
    CCurveButtonPreviewWithTools* pAmplitude = panel.GetPreview(IDC_DYNAMIC_BUTTON_AMP);
    CCurveButtonPreviewWithTools* pXY = panel.GetPreview(IDC_DYNAMIC_BUTTON_XY);
    EXPECT_EQ(pAmplitude->GetGraph(), unit.GetCurveAmp());
    EXPECT_EQ(pXY->GetGraph(), unit.GetCurvePhase());
    EXPECT_EQ(pXY->m_crMarker, CDialogDynamic::XY_TOOL_COLOUR);
    EXPECT_EQ(pAmplitude->m_crMarker, CDialogDynamic::TOOL_COLOUR);
    EXPECT_TRUE(panel.GetDlgItem(IDC_DYNAMIC_BUTTON_SAVE_AMP)->IsWindowEnabled());
    const CCurveDrawingSettings* pSettings = unit.GetCurvePhase()->GetDrawingSettings();
    EXPECT_FALSE(pSettings->GetScaleSettings(0)->IsLog10());
    EXPECT_EQ(pSettings->GetScaleSettings(1)->m_iTextOrientation, 90);
    EXPECT_FALSE(pSettings->GetScaleSettings(2)->IsAxisShown());
    EXPECT_TRUE(pSettings->GetScaleSettings(1)->m_bShowZeroMarker);
    EXPECT_EQ(pSettings->GetLineColor(0), CDialogDynamic::X_COLOUR);
    EXPECT_EQ(pSettings->GetLineColor(1), CDialogDynamic::Y_COLOUR);
    EXPECT_EQ(unit.GetCurveAmp()->GetDrawingSettings()->GetLineColor(0), CDialogDynamic::AMPLITUDE_COLOUR);

    // A click in the middle of the X-Y curve shows that point and marks that preview.
    pAmplitude->m_bClicked = true;
    pXY->m_ptMarker = CRealPoint(0.5, 0.5);
    panel.SendMessage(WM_CURVE_PREVIEW_CLICK, reinterpret_cast<WPARAM>(pXY), 0);
    EXPECT_TRUE(pXY->m_bClicked);
    EXPECT_FALSE(pAmplitude->m_bClicked);
    const CCurve* pCurve = unit.GetCurvePhase();
    const double lfFirst = pCurve->GetX(0, 0);
    const double lfHz = lfFirst + (pCurve->GetX(0, 100) - lfFirst) / 101 * 50;
    CString strExpected;
    strExpected.Format("%.3lf", lfHz);
    EXPECT_EQ(Text(IDC_DYNAMIC_STATIC_FREQ), strExpected);
    strExpected.Format("%.3f", pCurve->GetY(1, 50));
    EXPECT_EQ(Text(IDC_DYNAMIC_STATIC_Y_COMP), strExpected);
    EXPECT_EQ(Text(IDC_TEXT_DYNAMIC_INFO_FREQUENCY), "Frequency [Hz]");

    // An exponential sweep draws its frequencies on a logarithmic axis.
    Click(IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN);
    ASSERT_TRUE(PumpUntil([&] { return Text(IDC_DYNAMIC_BUTTON_EXPONENTIAL_SCAN) == "Exp. Scan"; }));
    EXPECT_TRUE(pSettings->GetScaleSettings(0)->IsLog10());
    EXPECT_FALSE(panel.IsLinearProcess());
}

TEST_F(DialogDynamicTest, TheLiveValuesMoveTheLevelBarsAndTheVector)
{
    CDialogDynamic& panel = Panel();
    // The worker reads the resonator at the board's frequency while the panel is idle.
    ASSERT_TRUE(PumpUntil([&] { return !Text(IDC_EDIT_X).IsEmpty(); }));
    const double lfDacPerVolt = 32768.0 / 10.0;
    const struct
    {
        int nID;
        double lfUpper;
        double lfLower;
    } bars[] = {{IDC_BUTTON_LEVEL_X, panel.GetXValue() * lfDacPerVolt / 32767.0,
                 panel.GetXValue() * lfDacPerVolt / 32767.0},
                {IDC_BUTTON_LEVEL_Y, panel.GetYValue() * lfDacPerVolt / 32767.0,
                 panel.GetYValue() * lfDacPerVolt / 32767.0},
                {IDC_BUTTON_LEVEL_AMPLITUDE, -1.0, 2.0 * panel.GetAmplitudeValue() / 15.0 - 1.0}};
    for (const auto& bar : bars)
    {
        const CButtonMaxMinLevel* pBar = panel.GetLevelBar(bar.nID);
        ASSERT_NE(pBar, nullptr);
        EXPECT_NEAR(pBar->GetUpperLevel(), bar.lfUpper, 1e-4) << bar.nID;
        EXPECT_NEAR(pBar->GetLowerLevel(), bar.lfLower, 1e-4) << bar.nID;
        EXPECT_EQ(pBar->GetBackgroundColor(), CDialogDynamic::LEVEL_BACKGROUND);
        EXPECT_EQ(pBar->GetBarColor(), CDialogDynamic::LEVEL_COLOUR);
    }
    const CCurve* pVector = Unit(0).GetCurveRealTimeVector();
    EXPECT_NEAR(pVector->GetX(0, 1), panel.GetXValue(), 1e-9);
    EXPECT_NEAR(pVector->GetY(0, 1), panel.GetYValue(), 1e-9);
    EXPECT_EQ(pVector->GetX(0, 0), 0.0);
}

namespace
{
// Two input channels measured on physical channels 3 and 5, as the acquisition lists them.
class CTwoChannels : public CChannelListSource
{
public:
    CTwoChannels()
    {
        m_normal.SetName("Normal Force");
        m_normal.SetUnit("V", 1.0, 0.0, -1);
        m_lateral.SetName("Lateral Force");
        m_lateral.SetUnit("nN", 2.0, 1.0, -1);
        m_arrChannels = {{&m_normal, "Normal Force", "Channel 3", 3, true},
                         {&m_lateral, "Lateral Force", "Channel 5", 5, true}};
    }
    CChannelsManager* GetChannelsManager(bool) override
    {
        return reinterpret_cast<CChannelsManager*>(&m_arrChannels);
    }
    std::vector<ChannelListEntry_t> GetChannels(CChannelsManager*) override { return m_arrChannels; }
    ChannelListEntry_t GetChannelByName(CChannelsManager*, const CString& strName, bool) override
    {
        for (const ChannelListEntry_t& channel : m_arrChannels)
            if (channel.strName == strName)
                return channel;
        return {};
    }
    CString GetChannelName(int) override { return ""; }
    int GetUnitIndex(CChannel*) override { return 0; }
    int FindUnit(CChannel*, const CString&) override { return -1; }
    double DACToPhysicalForUnit(CChannel*, int, int) override { return 0.0; }
    int PhysicalToDACForUnit(CChannel*, double, int) override { return 0; }

    CChannelInput m_normal;
    CChannelInput m_lateral;
    std::vector<ChannelListEntry_t> m_arrChannels;
};
} // namespace

TEST_F(DialogDynamicTest, TheExtraChannelComesFromItsComboAndIsRemembered)
{
    CTwoChannels channels;
    SetChannelListSource(&channels);
    m_pIni->SetString("Dynamic settings", "Extra channel", "Lateral Force");
    CDialogDynamic& panel = Panel();
    CCommonLockIn& unit = Unit(0);
    EXPECT_EQ(unit.GetExtraChannel(), &channels.m_lateral);
    EXPECT_EQ(unit.GetExtraPrimaryChannel(), 5);
    EXPECT_EQ(Text(IDC_DYNAMIC_TEXT_EXTRA_CHANNEL), "Extra channel (nN):");

    // The user picks the other one: the unit, the settings and the label follow.
    auto* pWidget = qobject_cast<QComboBox*>(panel.GetExtraChannelCombo().GetWidget());
    ASSERT_NE(pWidget, nullptr);
    pWidget->setCurrentIndex(0);
    emit pWidget->activated(0);
    EXPECT_EQ(unit.GetExtraChannel(), &channels.m_normal);
    EXPECT_EQ(unit.GetExtraPrimaryChannel(), 3);
    EXPECT_EQ(m_pIni->GetString("Dynamic settings", "Extra channel"), "Normal Force");
    EXPECT_EQ(Text(IDC_DYNAMIC_TEXT_EXTRA_CHANNEL), "Extra channel (V):");
    // The live burst asks the board for that channel.
    ASSERT_TRUE(PumpUntil([&] { return m_pDPRam->GetDPRamParameter(18) == 3; }));

    // Without a stored name the first channel is taken.
    m_pPanel.reset();
    m_pIni->SetString("Dynamic settings", "Extra channel", "");
    Panel();
    EXPECT_EQ(unit.GetExtraChannel(), &channels.m_normal);
    m_pPanel.reset();
    SetChannelListSource(nullptr);
}

TEST_F(DialogDynamicTest, OpeningOffersTheLaserAndTheControlsHaveTheirTips)
{
    CHeadSettings head;
    head.m_strType = "AFM";
    SetHeadSettings(&head);
    CDialogDynamic& panel = Panel();
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Do you want to turn on the laser for dynamic tune?");
    EXPECT_TRUE(m_unit.IsLaserOn());
    const CPPToolTip* pTip = panel.GetToolTip();
    ASSERT_NE(pTip, nullptr);
    const struct
    {
        int nID;
        const char* pszText;
    } tips[] = {
        {IDC_DYNAMIC_STATIC_PHASE, "Reference phase"},
        {IDC_DYNAMIC_EDIT_PHASE, "Reference phase"},
        {IDC_DYNAMIC_SCROLL_PHASE, "Reference phase"},
        {IDC_CHECK_DYNAMIC_FILTER_IN_LOW, "Low-pass filter for the input (AC) signal"},
        {IDC_DYNAMIC_EDIT_FILTER_OUT, "Low-pass filter for the output (DC) signals"},
        {IDC_BUTTON_DYNAMIC_DEFAULT_VALUES, "Sets the max and min frequency \nto their default values."},
        {IDC_CHECK_DYNAMIC_ACTIVATE_AT_FINISH,
         "If selected, activates Dynamic mode when this dialog is closed"}};
    for (const auto& tip : tips)
    {
        ToolTipRecord record;
        ASSERT_TRUE(pTip->GetTool(record, panel.GetDlgItem(tip.nID), static_cast<UINT>(tip.nID))) << tip.nID;
        EXPECT_EQ(record.strText, tip.pszText) << tip.nID;
    }

    // With the laser on, or on a tuning fork, nothing is asked.
    m_pPanel.reset();
    m_arrBoxes.clear();
    Panel();
    EXPECT_TRUE(m_arrBoxes.empty());
    m_pPanel.reset();
    m_unit.SetLaser(false, false, false);
    head.m_strType = "Tuning Fork";
    Panel();
    EXPECT_TRUE(m_arrBoxes.empty());
    m_pPanel.reset();
    SetHeadSettings(nullptr);
}

TEST_F(DialogDynamicTest, OpeningWarnsWhenAnotherFunctionDrivesTheAmplitudeOutput)
{
    CHeadSettings head;
    head.m_strType = "Tuning Fork";
    SetHeadSettings(&head);
    CDADoc doc;
    SetDADoc(&doc);
    ASSERT_NE(doc.GetChannelsManagerOutput(), nullptr);
    AddTestOutputChannel(*doc.GetChannelsManagerOutput(), "Amplitude", 15, "Channel 16");
    CPiezoSettings piezo;
    SetActivePiezoSettings(&piezo);

    // Free: no word.
    Panel();
    EXPECT_TRUE(m_arrBoxes.empty());
    m_pPanel.reset();

    // The auxiliary Z piezo on output 16.
    piezo.SetAuxZScannerMode(AUX_Z_SCANNER_AUXILIARY);
    piezo.m_iAuxZScannerChannelIndex = 15;
    Panel();
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Warning. The amplitude output channel is being used by Auxiliary Z Piezo.\n"
                             "The tuning process may not work properly.");
    // The panel works on.
    EXPECT_TRUE(m_pPanel->GetSafeHwnd() != nullptr);
    m_pPanel.reset();
    SetActivePiezoSettings(nullptr);
    SetDADoc(nullptr);
    SetHeadSettings(nullptr);
}

// The worker's steps, run on the test's thread against a panel with no window (and so no worker).
class DialogDynamicWorkerTest : public DialogDynamicTest
{
protected:
    CDialogDynamic& Detached()
    {
        m_pPanel = std::make_unique<CDialogDynamic>(&Unit(0));
        return *m_pPanel;
    }
};

TEST_F(DialogDynamicWorkerTest, ALiveBurstAveragesWhatCameAndAStopBeforeAnyKeepsTheValues)
{
    CDialogDynamic& panel = Detached();
    CCommonLockIn& unit = Unit(0);
    unit.ChangeFrequency(F0, FALSE);
    ASSERT_TRUE(panel.ReadRealTimeValues(nullptr));
    double x = 0.0;
    double y = 0.0;
    Board().Demodulate(F0, &x, &y);
    EXPECT_NEAR(panel.GetXValue(), x * 10.0 / 32768.0, 1e-4);
    EXPECT_NEAR(panel.GetYValue(), y * 10.0 / 32768.0, 1e-4);
    EXPECT_NEAR(panel.GetAmplitudeValue(), std::hypot(x, y) * 10.0 / 32768.0, 1e-4);
    const double lfX = panel.GetXValue();

    // A stop during the burst ends it at the next exchange; what came is still averaged.
    unit.ChangeFrequency(F0 + 1000.0, FALSE);
    int iPoints = 0;
    Board().SetPointHook(
        [&](int)
        {
            if (++iPoints == 5)
                unit.SetThreadAction(2);
        });
    ASSERT_TRUE(panel.ReadRealTimeValues(nullptr));
    EXPECT_EQ(iPoints, 6) << "five measured, one answering the stop";
    EXPECT_NE(panel.GetXValue(), lfX);
    const double lfStoppedX = panel.GetXValue();

    // Told to stop before the first exchange: nothing is averaged, the values stay.
    Board().SetPointHook(nullptr);
    EXPECT_FALSE(panel.ReadRealTimeValues(nullptr));
    EXPECT_EQ(panel.GetXValue(), lfStoppedX);
}

TEST_F(DialogDynamicWorkerTest, ABoardThatDoesNotAnswerHoldsAStoppingWorkerNoLongerThanItsStop)
{
    CDialogDynamic& panel = Detached();
    Board().SetMailboxSilent(true);
    // Not told to stop: the live values wait out the board's bound and say what did not come.
    ASSERT_FALSE(panel.ReadRealTimeValues(nullptr));
    EXPECT_EQ(CountLogLines("Reply 0 of a sweep point did not come"), 1);
    // Told to stop (the panel closing): the wait ends at once, without a log line.
    CCommonThread worker("DialogDynamicWorkerTest");
    worker.AskToEnd();
    EXPECT_FALSE(panel.ReadRealTimeValues(&worker));
    EXPECT_EQ(CountLogLines("Reply 0 of a sweep point did not come"), 1);
}

TEST_F(DialogDynamicWorkerTest, ScansSetTheFrequencyFromTheirResonanceIndex)
{
    CDialogDynamic& panel = Detached();
    CCommonLockIn& unit = Unit(0);
    // An exponential sweep whose largest point is its first: the minimum frequency.
    unit.m_lfMinFreq = F0;
    unit.m_lfMaxFreq = 2.0 * F0;
    unit.SetThreadAction(5);
    panel.FinishExponentialScan();
    EXPECT_EQ(unit.GetLastAction(), 5);
    EXPECT_NEAR(unit.GetFrequency(), F0, 0.05);
    EXPECT_NEAR(unit.GetResonanceFrequency(), F0, 1e-9);

    // A linear sweep that finds no resonance: the minimum plus one step.
    unit.m_lfMinFreq = 50000.0;
    unit.m_lfMaxFreq = 60000.0;
    unit.SetLinearScanPoints(101);
    unit.SetThreadAction(2);
    panel.FinishLinearScan();
    EXPECT_EQ(unit.GetLastAction(), 2);
    EXPECT_NEAR(unit.GetFrequency(), 50100.0, 0.05);
    EXPECT_TRUE(unit.IsAllowDynamic());

    // The output filter keeps a tenth of the resonance up to 8079 Hz.
    const struct
    {
        double lfResonance;
        int iFilter;
    } filters[] = {{100000.0, 8079}, {50000.0, 5000}};
    for (const auto& test : filters)
    {
        panel.SetResonanceFrequency(test.lfResonance);
        EXPECT_EQ(unit.GetFilterOut(), test.iFilter) << test.lfResonance;
    }
}

TEST_F(DialogDynamicWorkerTest, TheStateDumpListsTheMembersInTheirOrder)
{
    CDialogDynamic& panel = Detached();
    CDumpFile file;
    CDump dump;
    dump.SetDumpFile(&file);
    panel.DumpMembers(&dump, "dynamic");
    dump.SetDumpFile(nullptr);
    std::vector<std::string> arrNames;
    std::vector<std::string> arrTexts;
    for (const CString& line : file.GetTreeLines())
    {
        const std::string text = line.GetString();
        const std::size_t begin = text.find("text:'") + 6;
        arrTexts.push_back(text.substr(begin, text.find("', id:") - begin));
        arrNames.push_back(arrTexts.back().substr(0, arrTexts.back().find(':')));
    }
    const std::vector<std::string> arrExpected = {"m_pctrlEditDelay",
                                                  "m_pctrlEditAmplitude",
                                                  "m_pctrlEditPhase",
                                                  "m_pctrlEditGainIn",
                                                  "m_pctrlEditGainOutX",
                                                  "m_pctrlEditGainOutY",
                                                  "m_pctrlEditFilterOut",
                                                  "m_pctrlEditLowPassFilterIn",
                                                  "m_pctrlEditHiPassFilterIn",
                                                  "m_pBkgndThread",
                                                  "m_bOldGeneralConmutationIn",
                                                  "m_bFirstTime",
                                                  "m_bViewGaussianFit",
                                                  "m_lfXValue",
                                                  "m_lfYValue",
                                                  "m_lfAmplitudeValue",
                                                  "m_pDialogAdvanced",
                                                  "m_fOffsetsTuneAmplitude",
                                                  "m_bLinearProcess",
                                                  "m_iDynamicSepareFeedback",
                                                  "m_bUpdateXYDSPOffsetsAndRealTimeValues",
                                                  "m_pCommonLockIn",
                                                  "m_pctrlEditMinFreq",
                                                  "m_pctrlEditMaxFreq",
                                                  "m_pctrlEditFreq"};
    EXPECT_EQ(arrNames, arrExpected);
    ASSERT_EQ(arrTexts.size(), arrExpected.size());
    EXPECT_EQ(arrTexts[11], "m_bFirstTime: true") << "never opened";
    EXPECT_EQ(arrTexts[19], "m_iDynamicSepareFeedback: 0");
}
