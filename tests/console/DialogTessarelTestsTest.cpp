#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "acquisition/DSPTests.h"
#include "acquisition/GlobalAccessors.h"
#include "console/DialogTessarelTests.h"
#include "devices/ElectronicsTestFixture.h"
#include "devices/SerialDevice.h"
#include "devices/Tessarel.h"
#include "dsp/DspFirmware.h"
#include "foundation/CommonThread.h"
#include "foundation/DateTime.h"
#include "foundation/IniFile.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Time.h"

namespace
{
constexpr const char* DEFINITIONS = "[Ramp X]\n\n"
                                    "    Test kind: Ramp\n"
                                    "    Output channel: 5\n"
                                    "    Input channel: 5\n"
                                    "    Min allowed gain: 0.97\n"
                                    "    Max allowed gain: 1.03\n"
                                    "    Min allowed offset: -100 mV\n"
                                    "    Max allowed offset: 100 mV\n"
                                    "    Min allowed noise: 0 mV\n"
                                    "    Max allowed noise: 5 mV\n"
                                    "[Loop]\n\n"
                                    "    Test kind: Digital Signals\n"
                                    "[Odd]\n\n"
                                    "    Test kind: Sweep\n"
                                    "[Step Y]\n\n"
                                    "    Test kind: Step\n"
                                    "    Output channel: 3\n"
                                    "    Input channel: 3\n"
                                    "    Expected cut-off frequency: 1 KHz\n";

// The suite's window over the bench's scripted board, whose ramp has gain 1 and 50 units of
// offset, whose digital loop-back is whole and whose step is a 1 kHz low-pass; the definitions
// lie in the bench's folder, which is the INI folder for the test.
class DialogTessarelTestsTest : public ElectronicsTest
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        m_feedback.SetFeedback(0, true);
        m_folder.WriteFile(CDialogTessarelTests::DEFINITIONS_FILE, DEFINITIONS);
        m_folder.WriteFile(std::string("Default") + CDialogTessarelTests::DEFINITIONS_FILE, "");
        CIniFile::SetIniFolder(m_folder.Path().string().c_str());
        std::vector<int> arrRamp(CDSPTests::RAMP_POINTS);
        for (int i = 0; i < CDSPTests::RAMP_POINTS; ++i)
            arrRamp[i] =
                50 - 32767 + static_cast<int>(std::lround(i * 65534.0 / (CDSPTests::RAMP_POINTS - 1)));
        std::vector<int> arrDigital(CDSPTests::DIGITAL_POINTS);
        for (int i = 0; i < CDSPTests::DIGITAL_POINTS; ++i)
            arrDigital[i] = i;
        std::vector<int> arrStep(CDSPTests::STEP_POINTS);
        const double lfTau = 1.0 / (2.0 * M_PI * 1000.0);
        for (int i = 0; i < CDSPTests::STEP_POINTS; ++i)
            arrStep[i] = static_cast<int>(std::lround(
                20000.0 * (-1.0 + 2.0 * std::exp(-i / m_pScriptedBoard->GetMaxLoopFrequency() / lfTau))));
        for (const auto& [iAction, arrPayload] :
             {std::pair{DO_ANALOG_TEST_RAMP, arrRamp}, std::pair{DO_TEST_USER_DIGITAL_SIGNALS, arrDigital},
              std::pair{DO_ANALOG_STEP_AT_HIGH_FREQUENCY, arrStep}})
            m_pScriptedBoard->SetResponse(
                {iAction, true, 0, {{CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, arrPayload), 5, 1}}});
        CString date = CDateTime().FormatDate(FALSE);
        date.Replace('/', '-');
        // Serial 0 without a unit, 5 for the simulated one.
        for (const char* pszSerial : {"000", "005"})
            for (const char* pszKind : {"Log", "DetailedLog"})
                m_arrReports.push_back(
                    std::filesystem::path(TempFolder().GetString()) /
                    (std::string("Tessarel") + pszSerial + pszKind + date.GetString() + ".html"));
        m_pDialog = std::make_unique<CDialogTessarelTests>();
        ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_TESSAREL_TESTS));
    }
    void TearDown() override
    {
        if (m_pDialog)
            m_pDialog->DestroyWindow();
        m_pDialog.reset();
        SetElectronics(nullptr);
        m_pUnit.reset();
        std::error_code error;
        for (const std::filesystem::path& report : m_arrReports)
            std::filesystem::remove(report, error);
        const std::filesystem::path curves = CDSPTests().GetTestFolder().GetString();
        for (const char* pszName : {"Ramp-Ramp X.cur", "Loop.cur", "Step-Step Y-Step.cur",
                                    "Step-Step Y-StepAmplReduction-Freq.cur"})
            std::filesystem::remove(curves / pszName, error);
        CIniFile::SetIniFolder("");
        ElectronicsTest::TearDown();
    }
    void Click(int nID) { m_pDialog->SendMessage(WM_COMMAND, static_cast<WPARAM>(nID), 0); }
    CString Caption() const
    {
        CString text;
        m_pDialog->GetDlgItemText(IDC_TESSAREL_TESTS_START, text);
        return text;
    }
    // Runs the selected tests and delivers the worker's messages until the run is over.
    bool RunSelected()
    {
        Click(IDC_TESSAREL_TESTS_START);
        const ULONGLONG ulStart = GetTickCount64();
        while (Caption() != "Start tests" || m_pDialog->GetThread()->IsStopped() == FALSE)
        {
            if (GetTickCount64() - ulStart > 60000)
                return false;
            PumpPendingMessages();
            Sleep(5);
        }
        PumpPendingMessages();
        return true;
    }
    CString ItemText(int i)
    {
        CString text;
        m_pDialog->GetList().GetText(i, text);
        return text;
    }

    std::unique_ptr<CDialogTessarelTests> m_pDialog;
    std::unique_ptr<CTessarel> m_pUnit;
    std::vector<std::filesystem::path> m_arrReports;
};

TEST_F(DialogTessarelTestsTest, ARunJudgesEachTestAndFillsBothReports)
{
    ASSERT_EQ(m_pDialog->GetList().GetCount(), 4);
    EXPECT_EQ(ItemText(2), "Odd");
    EXPECT_EQ(m_pDialog->GetItemImage(0), CDialogTessarelTests::IMAGE_NOT_RUN);
    EXPECT_EQ(m_pDialog->GetItemColour(0), CDialogTessarelTests::NOT_RUN_COLOUR);
    Click(IDC_TESSAREL_TESTS_SEL_ALL);
    ASSERT_TRUE(RunSelected());
    EXPECT_EQ(ItemText(0), "Ramp X finished successfully");
    EXPECT_EQ(ItemText(1), "Loop finished successfully");
    EXPECT_EQ(ItemText(2), "Odd finished unsuccessfully");
    EXPECT_EQ(ItemText(3), "Step Y finished successfully");
    EXPECT_EQ(m_pDialog->GetItemImage(0), CDialogTessarelTests::IMAGE_PASSED);
    EXPECT_EQ(m_pDialog->GetItemImage(2), CDialogTessarelTests::IMAGE_FAILED);
    EXPECT_EQ(m_pDialog->GetItemColour(2), CDialogTessarelTests::FAILED_COLOUR);
    // The head warning came first; nothing else was asked.
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes()[0].strText, "The head must be disconnected for Tessarel tests.");

    CIniFile& summary = *m_pDialog->GetSummaryReport();
    CIniFile& detailed = *m_pDialog->GetDetailedReport();
    EXPECT_EQ(summary.m_iLayout, 2);
    EXPECT_TRUE(summary.GetBool("Ramp-Ramp X", "Test passed"));
    EXPECT_TRUE(summary.GetBool("Loop", "Test passed"));
    EXPECT_TRUE(summary.GetBool("Step-Step Y", "Test passed"));
    EXPECT_FALSE(summary.HasKey("Odd", "Test passed"));
    EXPECT_NEAR(detailed.GetNumber("Ramp-Ramp X", "Offset(mV)"), 15.3, 1e-9);
    EXPECT_EQ(detailed.GetNumber("Ramp-Ramp X", "Gain"), 1.0);
    EXPECT_EQ(detailed.GetNumber("Ramp-Ramp X", "Noise Max(mV)_MAX"), 5.0);
    EXPECT_EQ(detailed.GetNumber("Ramp-Ramp X", "Offset(mV)_MIN"), -100.0);
    EXPECT_EQ(detailed.GetNumber("Step-Step Y", "Cut-off frequency (Hz)_MIN"), 700.0);
    EXPECT_EQ(detailed.GetNumber("Step-Step Y", "Cut-off frequency (Hz)_MAX"), 1300.0);
    EXPECT_NEAR(detailed.GetNumber("Step-Step Y", "Cut-off frequency (Hz)"), 1000.0, 30.0);
    // The channels as the definitions give them, the input one higher for the engine.
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(120, 6), 1);
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(115, 5), 1);
    EXPECT_GE(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_PUT_ALL_OUTPUTS_TO_0_SLOW), 1);

    // The reports reach the temporary folder when the window closes.
    m_pDialog->DestroyWindow();
    m_pDialog.reset();
    for (std::size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(std::filesystem::exists(m_arrReports[i])) << m_arrReports[i];
}

TEST_F(DialogTessarelTestsTest, OnlyTheSelectedTestsRunAndReportAtTheirOwnRows)
{
    Click(IDC_TESSAREL_TESTS_START);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].strText, "You must select at least one test");
    EXPECT_EQ(Caption(), "Start tests");

    m_pDialog->GetList().SetSel(1, TRUE);
    m_pDialog->GetList().SetSel(2, TRUE);
    ASSERT_TRUE(RunSelected());
    const std::vector<CString> arrExpected = {"Loop", "Odd"};
    EXPECT_EQ(m_pDialog->GetSelectedTests(), arrExpected);
    EXPECT_EQ(ItemText(0), "Ramp X");
    EXPECT_EQ(ItemText(1), "Loop finished successfully");
    EXPECT_EQ(ItemText(2), "Odd finished unsuccessfully");
    EXPECT_EQ(ItemText(3), "Step Y");
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_ANALOG_TEST_RAMP), 0);

    // A later start rebuilds the list: the earlier results are gone.
    m_pDialog->GetList().SetSel(0, TRUE);
    // A path of twice the gain is outside the limits.
    std::vector<int> arrSteep(CDSPTests::RAMP_POINTS);
    for (int i = 0; i < CDSPTests::RAMP_POINTS; ++i)
        arrSteep[i] =
            2 * (-32767 + static_cast<int>(std::lround(i * 65534.0 / (CDSPTests::RAMP_POINTS - 1))));
    m_pScriptedBoard->SetResponse(
        {DO_ANALOG_TEST_RAMP, true, 0, {{CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, arrSteep), 5, 1}}});
    m_pDialog->GetList().SetSel(1, FALSE);
    m_pDialog->GetList().SetSel(2, FALSE);
    ASSERT_TRUE(RunSelected());
    EXPECT_EQ(ItemText(0), "Ramp X finished unsuccessfully");
    EXPECT_EQ(ItemText(1), "Loop");
    EXPECT_EQ(m_pDialog->GetItemImage(1), CDialogTessarelTests::IMAGE_NOT_RUN);
    EXPECT_NEAR(m_pDialog->GetDetailedReport()->GetNumber("Ramp-Ramp X", "Gain"), 2.0, 1e-3);
    EXPECT_FALSE(m_pDialog->GetSummaryReport()->GetBool("Ramp-Ramp X", "Test passed"));
}
} // namespace

namespace
{
TEST_F(DialogTessarelTestsTest, TheUnitGetsItsCommandsAndItsRoutingAroundATest)
{
    CControlUnitSimulator& simulator = AddUnit(2, 57600);
    simulator.SetReply("*ver?", "2.0.7 06/07/11\r");
    simulator.SetReply("x", "OK\r");
    simulator.SetReply("SYS:T1?", "0\r");
    simulator.SetReply("SYS:T2?", "0\r");
    simulator.SetReply("sys:ser?", "5\r");
    m_pUnit = std::make_unique<CTessarel>();
    SetElectronics(m_pUnit.get());
    m_pUnit->CreateSerialDevice();
    m_pUnit->GetSerialDevice()->OpenControlUnit();
    ASSERT_TRUE(m_pUnit->GetSerialDevice()->IsOpen());
    // The unit's serial number, asked with "sys:ser?".
    m_pUnit->ReadSerialNumber();
    m_pDialog->DestroyWindow();
    m_folder.WriteFile(CDialogTessarelTests::DEFINITIONS_FILE, "[Routed]\n\n"
                                                               "    Test kind: Digital Signals\n"
                                                               "    InitialCommandToTessarel: OUT1 ON\n"
                                                               "    FinalCommandToTessarel: OUT1 OFF\n"
                                                               "    BNC: B\n"
                                                               "    BNC channel: 3.7\n");
    m_pDialog = std::make_unique<CDialogTessarelTests>();
    ASSERT_TRUE(m_pDialog->Create(IDD_DIALOG_TESSAREL_TESTS));
    Click(IDC_TESSAREL_TESTS_SEL_ALL);
    ASSERT_TRUE(RunSelected());
    EXPECT_EQ(ItemText(0), "Routed finished successfully");
    ASSERT_TRUE(simulator.WaitForLine("OUT1 OFF", 1, 20000));
    const std::vector<std::string> arrLines = simulator.GetLineTexts();
    const auto find = [&](const std::string& line)
    { return std::find(arrLines.begin(), arrLines.end(), line) - arrLines.begin(); };
    EXPECT_LT(find("OUT1 ON"), find("BNCB 3"));
    EXPECT_LT(find("BNCB 3"), find("OUT1 OFF"));
    EXPECT_LT(find("OUT1 OFF"), static_cast<long>(arrLines.size()));
    // The reports carry the unit's serial number.
    m_pDialog->DestroyWindow();
    m_pDialog.reset();
    EXPECT_TRUE(std::filesystem::exists(m_arrReports[2])) << m_arrReports[2];
}
} // namespace

namespace
{
TEST_F(DialogTessarelTestsTest, StoppingLetsTheTestInProgressFinishAndRunsNoMore)
{
    // The ramp's block comes late, so that the run is still in its first test when stopped.
    std::vector<int> arrRamp(CDSPTests::RAMP_POINTS);
    for (int i = 0; i < CDSPTests::RAMP_POINTS; ++i)
        arrRamp[i] = -32767 + static_cast<int>(std::lround(i * 65534.0 / (CDSPTests::RAMP_POINTS - 1)));
    m_pScriptedBoard->SetResponse(
        {DO_ANALOG_TEST_RAMP, true, 0, {{CScriptedDsp::MakeBlock(DSP_BLOCK_GENERAL_DATA, arrRamp), 400, 1}}});
    Click(IDC_TESSAREL_TESTS_SEL_ALL);
    Click(IDC_TESSAREL_TESTS_START);
    EXPECT_EQ(Caption(), "Stop tests");
    ASSERT_TRUE(m_pScriptedBoard->WaitUntil(
        [&] { return m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_ANALOG_TEST_RAMP) > 0; }, 10000));
    Click(IDC_TESSAREL_TESTS_START);
    EXPECT_EQ(Caption(), "Start tests");
    EXPECT_TRUE(m_pDialog->GetThread()->IsStopped());
    PumpPendingMessages();
    EXPECT_EQ(ItemText(0), "Ramp X finished successfully");
    EXPECT_EQ(ItemText(1), "Loop");
    EXPECT_EQ(m_pScriptedBoard->CountTransfers(DPRAM_WORD_ACTION, DO_TEST_USER_DIGITAL_SIGNALS), 0);
}
} // namespace
