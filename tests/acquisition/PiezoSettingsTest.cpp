#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PiezoSettingsManager.h"
#include "common/TemporaryFolder.h"
#include "foundation/IniFile.h"

namespace
{
class PiezoSettingsTest : public ::testing::Test
{
protected:
    void TearDown() override { SetHeadSettings(nullptr); }
    void UseLowVoltageHead(bool bLowVoltage)
    {
        m_head.m_bLowVoltageControlUnit = bLowVoltage;
        SetHeadSettings(&m_head);
    }

    CHeadSettings m_head;
};

TEST_F(PiezoSettingsTest, CalibrationForSizeFollowsTheGrowthOfTheCalibration)
{
    struct
    {
        double k, c, s;
        bool bLowVoltage;
        double lfExpected;
    } const cases[] = {
        {0.5, 100.0, 1000.0, false, 104.772},
        {0.0005, 100.0, 1e6, false, 100.0},
        // No acquisition document: the present scan counts as 0 nm.
        {0.5, 100.0, PIEZO_SIZE_PRESENT_SCAN, false, 100.0},
        {0.1, 100.0, PIEZO_SIZE_FULL_RANGE, false, 128.0},
        {0.1, 100.0, PIEZO_SIZE_FULL_RANGE, true, 130.0},
        // An unreachable size is taken at the top of the parabola.
        {-1.0, 10.0, 1000.0, false, 5.0},
        {0.5, 0.0, 0.0, false, 0.001},
    };
    for (const auto& test : cases)
    {
        UseLowVoltageHead(test.bLowVoltage);
        EXPECT_NEAR(CPiezoSettings::GetCalibrationForSize(test.k, test.c, test.s), test.lfExpected, 1e-3)
            << test.k << " " << test.c << " " << test.s;
    }
}

TEST_F(PiezoSettingsTest, LowVoltageHeadDividesTheCalibrationsBy15)
{
    CPiezoSettings piezo;
    piezo.SetXCalibration(100.0);
    piezo.m_lfXCalibrationSize = 0.5;
    piezo.SetZCalibration(-30.0);
    UseLowVoltageHead(true);
    EXPECT_NEAR(piezo.GetXCalibration(1000.0), 6.9848, 1e-4);
    EXPECT_DOUBLE_EQ(piezo.GetZCalibration(), -2.0);
    EXPECT_EQ(piezo.GetZPolarity(), -1);
    UseLowVoltageHead(false);
    EXPECT_NEAR(piezo.GetXCalibration(1000.0), 104.772, 1e-3);
    EXPECT_DOUBLE_EQ(piezo.VoltsToNmX(2.0, -1.0), 202.0);
}

TEST_F(PiezoSettingsTest, PolarityTextsSetTheVoltageWindow)
{
    struct
    {
        const char* pszText;
        bool bLowVoltage;
        const char* pszStored;
        const char* pszXYSign;
        double lfXYMin, lfXYMax, lfZMin, lfZMax;
        int iXYOffset, iZOffset;
    } const cases[] = {
        {"XY+ Z+/-", true, "XY+ Z+/-", "+", 0, 150, -150, 150, 16384, 0},
        {"XY+ Z+/-", false, "XY+ Z+/-", "+", 0, 140, -150, 150, 15291, 0},
        {"-", false, "XY- Z+/-", "-", -140, 0, -150, 150, -15291, 0},
        {"+", false, "XY+ Z+/-", "+", 0, 140, -150, 150, 15291, 0},
        {"", false, "XYZ+/-", "+/-", -150, 150, -150, 150, 0, 0},
        {"+/-", false, "XYZ+/-", "+/-", -150, 150, -150, 150, 0, 0},
        {"XYZ- (Tessarel only)", false, "XYZ- (Tessarel only)", "-", -140, 0, -140, 0, -15291, -15291},
        {"XYZ+ (Tessarel only)", true, "XYZ+ (Tessarel only)", "+", 0, 150, 0, 150, 16384, 16384},
        {"Custom (Tessarel only)", false, "Custom (Tessarel only)", "+/-", -100, 20, -30, 90, -8738, 6553},
    };
    for (const auto& test : cases)
    {
        UseLowVoltageHead(test.bLowVoltage);
        CPiezoSettings piezo;
        piezo.m_lfXYMinVoltage = -100;
        piezo.m_lfXYMaxVoltage = 20;
        piezo.m_lfZMinVoltage = -30;
        piezo.m_lfZMaxVoltage = 90;
        piezo.SetScanPolarity(test.pszText);
        EXPECT_EQ(piezo.GetScanPolarity(), test.pszStored) << test.pszText;
        EXPECT_EQ(piezo.GetXYPolaritySign(), test.pszXYSign) << test.pszText;
        EXPECT_DOUBLE_EQ(piezo.m_lfXYMinVoltage, test.lfXYMin) << test.pszText;
        EXPECT_DOUBLE_EQ(piezo.m_lfXYMaxVoltage, test.lfXYMax) << test.pszText;
        EXPECT_DOUBLE_EQ(piezo.m_lfZMinVoltage, test.lfZMin) << test.pszText;
        EXPECT_DOUBLE_EQ(piezo.m_lfZMaxVoltage, test.lfZMax) << test.pszText;
        EXPECT_DOUBLE_EQ(piezo.m_lfXYRangeFactor, (test.lfXYMax - test.lfXYMin) / 300.0) << test.pszText;
        EXPECT_DOUBLE_EQ(piezo.m_lfZRangeFactor, (test.lfZMax - test.lfZMin) / 300.0) << test.pszText;
        EXPECT_EQ(piezo.m_iXYOffsetDAC, test.iXYOffset) << test.pszText;
        EXPECT_EQ(piezo.m_iZOffsetDAC, test.iZOffset) << test.pszText;
    }
}

TEST_F(PiezoSettingsTest, AuxiliaryScannerAndCopy)
{
    CPiezoSettings piezo;
    piezo.m_lfAuxZScannerAnalogGain = 2.0;
    piezo.m_lfAuxZScannerCalibration = 8.0;
    EXPECT_DOUBLE_EQ(piezo.GetAuxZScannerOffset(), 0.0);
    EXPECT_DOUBLE_EQ(piezo.GetAuxZScannerRangeFactor(), 0.5);
    EXPECT_DOUBLE_EQ(piezo.GetAuxZScannerCalibration(true), 4.0);
    EXPECT_DOUBLE_EQ(piezo.GetMainToAuxZRatio(), 1.0);
    piezo.m_lfAuxZScannerAnalogGain = 0.0;
    EXPECT_DOUBLE_EQ(piezo.GetAuxZScannerOffset(), 0.0);
    EXPECT_DOUBLE_EQ(piezo.GetAuxZScannerRangeFactor(), 0.0);
    for (const auto& [iMode, pszText, bInUse] :
         {std::tuple{0, "Main scanner", false}, std::tuple{1, "Auxiliar scanner", true},
          std::tuple{2, "Tilt + offset on main", true}, std::tuple{3, "Low frequency on main", false},
          std::tuple{9, "Main scanner", false}})
    {
        piezo.SetAuxZScannerMode(iMode);
        EXPECT_EQ(piezo.GetAuxZScannerModeText(), pszText);
        EXPECT_EQ(piezo.IsAuxZScannerInUse(), bInUse);
    }

    m_head.m_strType = "STM";
    SetHeadSettings(&m_head);
    piezo.m_lfAngle = 30.0;
    piezo.SetName("Tube");
    piezo.SetScanPolarity("Custom (Tessarel only)");
    piezo.SetXCalibration(77.0);
    CPiezoSettings copy;
    copy.Copy(piezo);
    EXPECT_EQ(copy.GetName(), "Tube");
    EXPECT_EQ(copy.GetScanPolarity(), "Custom (Tessarel only)");
    EXPECT_DOUBLE_EQ(copy.GetRawXCalibration(), 77.0);
    EXPECT_DOUBLE_EQ(copy.GetStoredAngle(), 0.0);
    EXPECT_EQ(copy.GetAuxZScannerMode(), 9);
}

class PiezoSettingsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }
    std::unique_ptr<CIniFile> OpenFile(const char* pszName, const std::string& content)
    {
        const std::string path = m_folder.WriteFile(pszName, content);
        auto pFile = std::make_unique<CIniFile>(path.c_str(), "");
        pFile->m_bWarningsOff = true;
        pFile->m_bSaveOnDestroy = false;
        return pFile;
    }

    CTemporaryFolder m_folder;
};

TEST_F(PiezoSettingsManagerTest, ReadsEntriesAndChecksThem)
{
    const auto pFile = OpenFile("PiezoSettings.ini", "[Piezo settings]\n"
                                                     "    Number of piezos: 2\n"
                                                     "    Active piezo: 5\n"
                                                     "    Piezo 0 Piezo Name: First\n"
                                                     "    Piezo 0 X Calibration: 120\n"
                                                     "    Piezo 0 Z Calibration: nan\n"
                                                     "    Piezo 0 Scan Polarity: XY- Z+/-\n"
                                                     "    Piezo 0 Scan Polarity XY minimum voltage: -100\n"
                                                     "    Piezo 0 Scan Polarity XY maximum voltage: 0\n"
                                                     "    Piezo 0 Scan Polarity Z minimum voltage: -150\n"
                                                     "    Piezo 0 Scan Polarity Z maximum voltage: 150\n"
                                                     "    Piezo 0 Auxiliar Z Scanner mode: 7\n"
                                                     "    Piezo 0 Auxiliar Z Scanner channel index: 14\n"
                                                     "    Piezo 1 Piezo Name: Second\n"
                                                     "    Piezo 1 Scan Polarity: Custom (Tessarel only)\n"
                                                     "    Piezo 1 Scan Polarity XY minimum voltage: -100\n"
                                                     "    Piezo 1 Scan Polarity XY maximum voltage: 0\n"
                                                     "    Piezo 1 Scan Polarity Z minimum voltage: -150\n"
                                                     "    Piezo 1 Scan Polarity Z maximum voltage: 150\n"
                                                     "    Piezo 1 Fast/Slow Ratio: 50\n");
    CPiezoSettingsManager manager(pFile.get(), nullptr);
    ASSERT_TRUE(manager.Read());
    ASSERT_EQ(manager.GetCount(), 2);
    EXPECT_EQ(manager.m_iActivePiezo, 0);
    const CPiezoSettings* pFirst = manager.GetPiezo(0);
    EXPECT_EQ(pFirst->GetName(), "First");
    EXPECT_DOUBLE_EQ(pFirst->GetRawXCalibration(), 120.0);
    // A damaged number keeps the default.
    EXPECT_DOUBLE_EQ(pFirst->GetRawZCalibration(), 1.0);
    EXPECT_DOUBLE_EQ(pFirst->m_lfXYMinVoltage, -140.0);
    EXPECT_EQ(pFirst->GetAuxZScannerMode(), 0);
    EXPECT_EQ(pFirst->m_iAuxZScannerChannelIndex, 11);
    EXPECT_EQ(pFirst->m_iFastSlowRatio, 100);
    const CPiezoSettings* pSecond = manager.GetPiezo(1);
    EXPECT_DOUBLE_EQ(pSecond->m_lfXYMinVoltage, -100.0);
    EXPECT_DOUBLE_EQ(pSecond->m_lfXYMaxVoltage, 0.0);
    EXPECT_DOUBLE_EQ(pSecond->GetFastSlowRatio(), 0.5);
    EXPECT_EQ(manager.GetPiezo(2), nullptr);
    EXPECT_EQ(manager.GetPiezo(-1), nullptr);
}

TEST_F(PiezoSettingsManagerTest, DamagedOrHugeCountsAreBounded)
{
    for (const char* pszCount : {"-3", "0", "abc", "1e300"})
    {
        const auto pFile = OpenFile(
            "PiezoSettings.ini", std::string("[Piezo settings]\n    Number of piezos: ") + pszCount + "\n");
        CPiezoSettingsManager manager(pFile.get(), nullptr);
        EXPECT_FALSE(manager.Read()) << pszCount;
        EXPECT_EQ(manager.GetCount(), 0);
        EXPECT_EQ(manager.GetActivePiezo(), nullptr);
    }
    const auto pFile = OpenFile("PiezoSettings.ini", "[Piezo settings]\n    Number of piezos: 5000\n");
    CPiezoSettingsManager manager(pFile.get(), nullptr);
    EXPECT_TRUE(manager.Read());
    EXPECT_EQ(manager.GetCount(), 1000);
}

TEST_F(PiezoSettingsManagerTest, ImportsHeadsAndWritesThem)
{
    const auto pPiezoFile = OpenFile("PiezoSettings.ini", "");
    const auto pMainFile = OpenFile("Zolt.ini", "[Heads]\n"
                                                "    Active head: 9\n"
                                                "    Head 0 X Calibration: 50\n"
                                                "    Head 1 X Calibration: 120\n"
                                                "    Head 2 X Calibration: 200\n"
                                                "    Head 3 X Calibration: 60\n"
                                                "    Head 4 X Calibration: 150\n"
                                                "    Head 4 Z Calibration: 123.4567891\n"
                                                "    Head 4 Scan Polarity: -\n");
    CPiezoSettingsManager manager(pPiezoFile.get(), pMainFile.get());
    manager.Load();
    ASSERT_EQ(manager.GetCount(), 5);
    EXPECT_EQ(manager.m_iActivePiezo, 0);
    const char* const names[] = {"Small_1", "Medium_1", "Large_1", "Small_2", "Medium_2"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(manager.GetPiezo(i)->GetName(), names[i]);
    EXPECT_FALSE(pMainFile->HasKey("Heads", "Head 0 X Calibration"));
    EXPECT_EQ(pPiezoFile->GetString("Piezo settings", "Piezo 4 Z Calibration"), "123.457");
    EXPECT_EQ(pPiezoFile->GetString("Piezo settings", "Piezo 4 Scan Polarity"), "XY- Z+/-");
    EXPECT_EQ(pPiezoFile->GetString("Piezo settings", "Number of piezos"), "5");

    CPiezoSettingsManager reread(pPiezoFile.get(), nullptr);
    ASSERT_TRUE(reread.Read());
    EXPECT_EQ(reread.GetCount(), 5);
    EXPECT_NEAR(reread.GetPiezo(4)->GetRawZCalibration(), 123.457, 1e-9);
}

TEST_F(PiezoSettingsManagerTest, AddsAndRemovesEntries)
{
    const auto pFile = OpenFile("PiezoSettings.ini", "[Piezo settings]\n"
                                                     "    Number of piezos: 3\n"
                                                     "    Active piezo: 0\n"
                                                     "    Piezo 0 Piezo Name: New Piezo (1)\n"
                                                     "    Piezo 1 Piezo Name: New Piezo (3)\n"
                                                     "    Piezo 2 Piezo Name: new piezo (2)\n");
    CPiezoSettingsManager manager(pFile.get(), nullptr);
    ASSERT_TRUE(manager.Read());
    ASSERT_TRUE(manager.AddPiezo());
    EXPECT_EQ(manager.GetCount(), 4);
    EXPECT_EQ(manager.m_iActivePiezo, 3);
    EXPECT_EQ(manager.GetActivePiezo()->GetName(), "New Piezo (2)");

    manager.m_iActivePiezo = 2;
    EXPECT_TRUE(manager.RemoveActivePiezo());
    EXPECT_EQ(manager.m_iActivePiezo, 1);
    manager.m_iActivePiezo = 0;
    EXPECT_TRUE(manager.RemoveActivePiezo());
    EXPECT_EQ(manager.m_iActivePiezo, 0);
    EXPECT_EQ(manager.GetActivePiezo()->GetName(), "New Piezo (3)");
    manager.m_iActivePiezo = 7;
    EXPECT_EQ(manager.GetActivePiezo(), nullptr);
    EXPECT_FALSE(manager.RemoveActivePiezo());
    EXPECT_FALSE(manager.AddPiezo());
    EXPECT_EQ(manager.GetCount(), 2);
}
} // namespace
