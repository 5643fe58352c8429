#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "controls/NumericEdit.h"
#include "dsp/DummyDsp.h"
#include "foundation/IniFile.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace
{
class TopoTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_pPreviousIni = GetIniFile();
        RecordMessageBoxes(&m_arrBoxes);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetIniFile(m_pPreviousIni);
        ZoltAppTest::TearDown();
    }
    // A main settings file of these bytes, registered while the test runs.
    void UseSettings(const std::string& strBytes)
    {
        const std::string strUser = m_folder.WriteFile("User.ini", strBytes);
        m_pIni = std::make_unique<CIniFile>(strUser.c_str(), "", true, "", false, "", false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    CIniFile* m_pPreviousIni = nullptr;
    std::vector<CString> m_arrBoxes;
};

TEST_F(TopoTest, StoredZerosGiveOneHertzAndAHundredAndTwentyEightPoints)
{
    UseSettings("[Topo]\n\n    Frequency: 0\n    Points: 0\n    Set Point: 0.25\n    Bias: -300\n"
                "[Scan Options]\n\n    Round percent: 150\n    X Delay: -4\n    Number of frames: 0\n");
    CTopo topo;
    EXPECT_EQ(topo.m_lfFrequency, 1.0);
    EXPECT_EQ(topo.m_iPoints, 128);
    EXPECT_EQ(topo.m_lfSetPoint, 0.25);
    EXPECT_EQ(topo.m_lfBias, -300.0);
    EXPECT_EQ(topo.m_lfXYCalibrationRatio, 1.0);
    // The options are held to the bar's limits.
    CScanOptions options;
    EXPECT_EQ(options.m_lfRoundPercent, 99.0);
    EXPECT_EQ(options.m_iXDelay, 0);
    EXPECT_EQ(options.m_iNumberOfFrames, 1);
    // The retrace settings of an older file: "Feedback" and "Fit to line" become the option.
    m_pIni.reset();
    UseSettings("[Retrace Settings]\n\n    Feedback: No\n    Fit to line: Yes\n");
    CRetraceSettings retrace;
    EXPECT_EQ(retrace.m_iFeedbackOption, RETRACE_FEEDBACK_OFF_FIT_TO_LINE);
    EXPECT_FALSE(m_pIni->HasKey("Retrace Settings", "Feedback"));
}

TEST_F(TopoTest, FrequenciesAreQuantisedToTheLoop)
{
    const double F = 100000.0;
    // F / (256 k) for the nearest k: 3 Hz is k = 130.2, so 130.
    EXPECT_DOUBLE_EQ(QuantizeScanFrequency(0, 3.0, 0, 128, F), F / (256.0 * 130.0));
    // k cannot go below 1: from F / 256 the next higher is F / 256 again.
    EXPECT_DOUBLE_EQ(QuantizeScanFrequency(-1, F / 256.0, 3, 128, F), F / 256.0);
    // The next lower achievable frequency, with 3 decimals.
    EXPECT_DOUBLE_EQ(QuantizeScanFrequency(1, F / 256.0, 3, 128, F), std::round(1000.0 * F / 512.0) / 1000.0);
    for (const int iDirection : {0, 1})
        EXPECT_EQ(QuantizeScanFrequency(iDirection, 0.0005, 3, 128, F), 0.001) << iDirection;
    // Nothing at or below 0 reaches a division: it counts as 0.001 in every direction.
    EXPECT_TRUE(std::isfinite(QuantizeScanFrequency(-1, -5.0, 3, 128, F)));
    EXPECT_TRUE(std::isfinite(QuantizeScanFrequency(0, 1e-300, 0, 128, F)));
}

TEST_F(TopoTest, FrequencyEditsTakeTheAchievableFrequenciesOfTheBoardsLoop)
{
    CDummyDsp board;
    ASSERT_EQ(board.Open(), 0);
    SetDsp(&board);
    const double F = GetDSPLoopFrequency();
    ASSERT_GT(F, 0.0);
    // Two fields of a panel: the line frequency, to three decimals, and another.
    ASSERT_TRUE(CGuiApplication::StartForTests());
    CDialog panel;
    panel.SetTemplateSize(200, 80);
    ASSERT_TRUE(panel.AddItem("Edit", "", 0, {10, 10, 150, 24}, 0x7C02));
    ASSERT_TRUE(panel.AddItem("Edit", "", 0, {10, 40, 150, 54}, 0x7C03));
    ASSERT_TRUE(panel.Create(0x7C01));
    CNumericEdit frequency;
    ASSERT_TRUE(frequency.SubclassEdit(0x7C02, &panel, false, 6, 3, true, 1.0, "Frequency"));
    // 2 Hz over 128 points: k = F / 512 = 32.55 rounds to 33, shown to the field's decimals.
    CTopo::SetQuantizedFrequency(&frequency, 2.0, 128);
    EXPECT_NEAR(frequency.GetValue(), std::round(1000.0 * F / (256.0 * 33.0)) / 1000.0, 1e-9);
    struct Case_t
    {
        bool bHigher;
        int iPoints;
        double lfExpected;
    };
    // From F / (256 x 33) the scroll arrows step k by one, to three decimals; at 64 points k is 66.
    const Case_t CASES[] = {
        {true, 128, std::round(1000.0 * F / (256.0 * 32.0)) / 1000.0},
        {false, 128, std::round(1000.0 * F / (256.0 * 34.0)) / 1000.0},
        {false, 64, std::round(1000.0 * F / (128.0 * 67.0)) / 1000.0},
    };
    for (const Case_t& c : CASES)
    {
        CTopo::SetQuantizedFrequency(&frequency, F / (256.0 * 33.0), 128);
        EXPECT_TRUE(CTopo::StepFrequency(&frequency, c.bHigher, c.iPoints));
        EXPECT_NEAR(frequency.GetValue(), c.lfExpected, 1e-9) << c.bHigher << " " << c.iPoints;
    }
    // Only the frequency edit steps by the loop.
    CNumericEdit size;
    ASSERT_TRUE(size.SubclassEdit(0x7C03, &panel, false, 6, 3, true, 7.0, "Size"));
    EXPECT_FALSE(CTopo::StepFrequency(&size, true, 128));
    EXPECT_EQ(size.GetValue(), 7.0);
    EXPECT_FALSE(CTopo::StepFrequency(nullptr, true, 128));
    panel.DestroyWindow();
    SetDsp(nullptr);
}

TEST_F(TopoTest, SetPointsAreHeldByTheConverterAndSizesByTheAngle)
{
    CMicro micro;
    SetMicro(&micro);
    bool bOutOfRange = false;
    // 32757 DAC units are taken, 32758 refused.
    EXPECT_EQ(CTopo::CheckSetPoint("Set Point", 32757.0, 0.0, 1.0, "Set Point", "Signal Gain", "DAC",
                                   &bOutOfRange, false),
              1);
    EXPECT_FALSE(bOutOfRange);
    EXPECT_EQ(CTopo::CheckSetPoint("Set Point", 32758.0, 0.0, 1.0, "Set Point", "Signal Gain", "DAC",
                                   &bOutOfRange, false),
              0);
    EXPECT_TRUE(bOutOfRange);
    EXPECT_EQ(CTopo::CheckSetPoint("Bias", 1e9, 0.0, 1.0, "Set Point", "Signal Gain", "DAC", nullptr, false),
              1);
    SetMicro(nullptr);

    // 1000 nm/V at a gain of 1: the corners of 16000 nm lie 8 V from the centre at 0 degrees and
    // 11.3 V at 45 degrees, beyond the 32767 x 10/32768 V the DAC spans.
    CPiezoSettings piezo;
    piezo.SetXCalibration(1000.0);
    piezo.SetYCalibration(1000.0);
    SetActivePiezoSettings(&piezo);
    const double lfSize = 16000.0;
    EXPECT_TRUE(CTopo::IsChangeAllowed("Size", lfSize, 100.0, 1.0, 0.0, 0.0, 0.0));
    EXPECT_FALSE(CTopo::IsChangeAllowed("Size", lfSize, 100.0, 1.0, 0.0, 0.0, 3.1415927 / 4.0));
    EXPECT_FALSE(CTopo::IsChangeAllowed("Angle", 45.0, lfSize, 1.0, 0.0, 0.0, 0.0));
    EXPECT_FALSE(CTopo::IsChangeAllowed("Size", -1.0, lfSize, 1.0, 0.0, 0.0, 0.0));
    EXPECT_TRUE(CTopo::IsChangeAllowed("Z Offset", 1e9, lfSize, 1.0, 0.0, 0.0, 0.0));
    // The largest size divides by |cos| + |sin|, so it is finite at 45 and 135 degrees too.
    CTopo topo;
    for (const double lfAngle : {0.0, 45.0, 135.0})
    {
        topo.m_lfAngle = lfAngle;
        EXPECT_TRUE(std::isfinite(topo.GetMaximumScanSize())) << lfAngle;
        EXPECT_GT(topo.GetMaximumScanSize(), 0.0) << lfAngle;
    }
    SetActivePiezoSettings(nullptr);
}

TEST_F(TopoTest, ARefusedOffsetStaysAndTheOtherMoves)
{
    CPiezoSettings piezo;
    piezo.SetXCalibration(1000.0);
    piezo.SetYCalibration(1000.0);
    SetActivePiezoSettings(&piezo);
    CTopo topo;
    topo.SetSize(100.0);
    topo.m_lfXYGain = 1.0;
    SetTopo(&topo);
    CScanningOffsets offsets;
    SetScanningOffsets(&offsets);
    // Unchanged offsets without force: nothing.
    EXPECT_FALSE(offsets.ChangeXYOffset(0.0, 0.0, false, 1));
    EXPECT_TRUE(offsets.ChangeXYOffset(1e7, 500.0, false, 1));
    EXPECT_EQ(offsets.GetXOffset(), 0.0);
    EXPECT_EQ(offsets.GetYOffset(), 500.0);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "X Offset not allowed");
    // The Z offset is not range-checked; without a control unit it is stored.
    offsets.ChangeZOffset(-40.0, false);
    EXPECT_EQ(offsets.GetZOffset(), -40.0);
    SetScanningOffsets(nullptr);
    SetTopo(nullptr);
    SetActivePiezoSettings(nullptr);
}
} // namespace
