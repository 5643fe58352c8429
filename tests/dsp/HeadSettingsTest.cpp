#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "common/ProcessLogTest.h"
#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "foundation/IniFile.h"

namespace
{
// A main settings pair in a folder of its own, registered for GetIniFile.
class HeadSettingsTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        UseSettings("");
    }
    void TearDown() override
    {
        SetIniFile(nullptr);
        SetIVVariableGainSettings(nullptr);
        SetElectronics(nullptr);
        SetHeadSettings(nullptr);
        m_pIni.reset();
        ProcessLogTest::TearDown();
    }

    void UseSettings(const std::string& defaults)
    {
        SetIniFile(nullptr);
        m_pIni.reset();
        ASSERT_TRUE(m_folder.IsValid());
        m_folder.WriteFile("DefaultIni.ini", defaults);
        m_strUserPath = m_folder.WriteFile("Zolt.ini", "").c_str();
        m_pIni = std::make_unique<CIniFile>(m_strUserPath, "DefaultIni.ini", true, "", true,
                                            m_folder.Path().string().c_str(), false);
        m_pIni->m_bSaveOnDestroy = false;
        // Keys missing from both files would otherwise raise a box no one answers.
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
    }

    // Reads the user file that WriteHeadList saved, as a new settings pair would.
    std::unique_ptr<CIniFile> ReopenUserFile() const
    {
        auto pIni = std::make_unique<CIniFile>(m_strUserPath, "", true, "", false, "", false);
        pIni->m_bSaveOnDestroy = false;
        pIni->m_bWarningsOff = true;
        return pIni;
    }

    CTemporaryFolder m_folder;
    CString m_strUserPath;
    std::unique_ptr<CIniFile> m_pIni;
};

CHeadSettings HeadOf(const char* pszType, const char* pszApproach)
{
    CHeadSettings head;
    head.m_strType = pszType;
    head.m_strApproach = pszApproach;
    return head;
}
} // namespace

TEST(HeadSettingsValueTest, NewHeadHasTheDefaults)
{
    const CHeadSettings head;
    EXPECT_TRUE(head.GetName(false).IsEmpty());
    EXPECT_EQ(head.GetPreamplifier(), CString("No"));
    EXPECT_EQ(head.GetApproachSign(), 1);
    EXPECT_EQ(head.m_lfPreamplifierGain, 1.0);
    EXPECT_EQ(head.GetBiasGain(), 1.0);
    EXPECT_EQ(head.GetBiasOffset(), 0.0);
    EXPECT_EQ(head.GetInitialZGain(), 1.0);
    EXPECT_TRUE(head.m_bPreamplifierInverted);
    EXPECT_FALSE(head.m_bFastSTM || head.m_bHighVoltageBiasAllowed || head.m_bHighVoltageBiasAtStart ||
                 head.m_bElectrochemistryMode || head.m_bLaserPowerControl || head.m_bSecondHeadPresent ||
                 head.m_bLowVoltageControlUnit || head.m_bAttocubeANC150);
    EXPECT_EQ(head.GetApproachCode(), -1);
}

TEST(HeadSettingsValueTest, NameTypesAndInitialZGain)
{
    CHeadSettings head = HeadOf("STM", "Beetle");
    head.m_strName = "Tip 7";
    EXPECT_EQ(head.GetName(true), CString("Tip 7 (STM)"));
    EXPECT_EQ(head.GetName(false), CString("Tip 7"));
    EXPECT_TRUE(head.IsSTM());
    EXPECT_FALSE(head.IsAFM());
    // Types compare exactly.
    EXPECT_FALSE(HeadOf("stm", "").IsSTM());
    EXPECT_TRUE(HeadOf("Tuning Fork", "").IsTuningFork());
    EXPECT_TRUE(HeadOf("Interferometer", "").IsInterferometer());
    EXPECT_TRUE(HeadOf("SNOM", "").IsSNOM());
    EXPECT_TRUE(HeadOf("MFM", "").IsMFM());

    head.SetInitialZGain(0.5);
    EXPECT_EQ(head.GetInitialZGain(), 1.0);
    head.SetInitialZGain(0.0);
    EXPECT_EQ(head.GetInitialZGain(), 1.0);
    head.SetInitialZGain(4.5);
    EXPECT_EQ(head.GetInitialZGain(), 4.5);
}

struct ApproachCase_t
{
    const char* pszApproach;
    int iCode;
    bool bInertial;
    bool bMotor;
    bool bSingleMotor;
    // Coarse XY motion on an AFM, an STM and a Tuning Fork head.
    bool bCoarseAFM;
    bool bCoarseSTM;
    bool bCoarseTuningFork;
};

TEST(HeadSettingsValueTest, ApproachTypesAnswerTheQueries)
{
    const ApproachCase_t cases[] = {
        {"None", 0, false, false, false, false, false, false},
        {"Beetle", 1, true, false, false, false, false, false},
        {"Inertial", 6, true, false, false, false, false, true},
        {"NC-AFM Interface", 8, true, false, false, true, true, true},
        {"DC Motor", 11, false, true, true, true, true, true},
        {"Burleigh", 11, false, false, true, false, false, false},
        {"Molecular Imaging Interface", 13, false, false, true, false, false, false},
        {"Omicron NC-AFM", 15, true, false, false, true, false, true},
        {"Inertial box", 17, true, false, false, true, true, true},
        {"Multiple Motor", 19, false, true, false, true, true, true},
        {"UNISOKU", 21, true, false, false, false, false, false},
        {"Veeco", 25, false, false, true, false, false, false},
        {"Omicron STM 1 Kvlm", 28, true, false, false, false, false, false},
        {"Molecular Imaging Interface Steps", 29, false, false, true, false, false, false},
        // Coarse-motion kinds are not approach types but have codes; other texts have none.
        {"Coarse XY motion", 3, false, false, false, false, false, false},
        {"Mirror motion", 16, false, false, false, false, false, false},
        {"", -1, false, false, false, false, false, false},
        {"dc motor", -1, false, false, false, false, false, false}};
    for (const ApproachCase_t& testCase : cases)
    {
        const CHeadSettings afm = HeadOf("AFM", testCase.pszApproach);
        EXPECT_EQ(afm.GetApproachCode(), testCase.iCode) << testCase.pszApproach;
        EXPECT_EQ(afm.HasInertialApproach(), testCase.bInertial) << testCase.pszApproach;
        EXPECT_EQ(afm.HasMotorApproach(), testCase.bMotor) << testCase.pszApproach;
        EXPECT_EQ(afm.HasSingleMotorApproach(), testCase.bSingleMotor) << testCase.pszApproach;
        EXPECT_EQ(afm.HasCoarseXYMotion(), testCase.bCoarseAFM) << testCase.pszApproach;
        EXPECT_EQ(HeadOf("STM", testCase.pszApproach).HasCoarseXYMotion(), testCase.bCoarseSTM)
            << testCase.pszApproach;
        EXPECT_EQ(HeadOf("Tuning Fork", testCase.pszApproach).HasCoarseXYMotion(), testCase.bCoarseTuningFork)
            << testCase.pszApproach;
    }
}

TEST_F(HeadSettingsTest, VariableGainAmplifiersAnswerTheirCurrentGain)
{
    CHeadSettings tolvex;
    tolvex.m_strPreamplifier = "Tolvex";
    tolvex.m_lfPreamplifierGain = 25.0;
    // Without the acquisition document the stored gain answers.
    EXPECT_EQ(tolvex.GetPreamplifierGain(), 25.0);

    CIVVariableGainSettings variableGain;
    variableGain.SetGain(CMeasure(10.0, "nA/V"));
    SetIVVariableGainSettings(&variableGain);
    EXPECT_DOUBLE_EQ(tolvex.GetPreamplifierGain(), 100.0);
    // A gain of 0 or below is nothing to divide by.
    variableGain.SetGain(CMeasure(0.0, "nA/V"));
    EXPECT_EQ(tolvex.GetPreamplifierGain(), 25.0);
    variableGain.SetGain(CMeasure(-3.0, "nA/V"));
    EXPECT_EQ(tolvex.GetPreamplifierGain(), 25.0);

    CHeadSettings dlpca;
    dlpca.m_strPreamplifier = "DLPCA-200";
    variableGain.SetGain(CMeasure(2.0, "V/nA"));
    EXPECT_DOUBLE_EQ(dlpca.GetPreamplifierGain(), 2000.0);
    for (const char* pszFixed : {"No", "TUNA", "Variable Gain IV Converter", ""})
    {
        CHeadSettings fixed;
        fixed.m_strPreamplifier = pszFixed;
        fixed.m_lfPreamplifierGain = 7.0;
        EXPECT_EQ(fixed.GetPreamplifierGain(), 7.0) << pszFixed;
    }

    // The list keeps the amplifier's gain as the stored one.
    CHeadSettings heads[HEAD_COUNT];
    heads[2] = dlpca;
    ASSERT_TRUE(WriteHeadList(heads, 2));
    SetIVVariableGainSettings(nullptr);
    CHeadSettings read[HEAD_COUNT];
    int active = -1;
    ASSERT_TRUE(ReadHeadList(read, &active));
    EXPECT_EQ(active, 2);
    EXPECT_DOUBLE_EQ(read[2].m_lfPreamplifierGain, 2000.0);
    EXPECT_DOUBLE_EQ(read[2].GetPreamplifierGain(), 2000.0);
}

TEST_F(HeadSettingsTest, BiasGoesThroughTheHighVoltageOutputOnlyWhenTheControlUnitRoutesIt)
{
    CHeadSettings head = HeadOf("STM", "Beetle");
    head.m_lfBiasGain = 2.0;
    head.m_lfHighVoltageBiasGain = 15.0;
    head.m_lfBiasOffset = 0.5;
    head.m_lfHighVoltageBiasOffset = 30.0;
    EXPECT_EQ(head.GetBiasGain(), 2.0);

    CElectronics electronics;
    electronics.SetBiasSwitch(TRUE);
    SetElectronics(&electronics);
    // Without lock-in board 0 the low-voltage output stays.
    EXPECT_EQ(head.GetBiasGain(), 2.0);
    electronics.AddLockIn(0, std::make_unique<CLockIn>(0));
    EXPECT_EQ(head.GetBiasGain(), 15.0);
    EXPECT_EQ(head.GetBiasOffset(), 30.0);
    for (const char* pszApproach : {"NC-AFM Interface", "UNISOKU"})
    {
        const CHeadSettings fixed = [&]
        {
            CHeadSettings copy = head;
            copy.m_strApproach = pszApproach;
            return copy;
        }();
        EXPECT_EQ(fixed.GetBiasGain(), 2.0) << pszApproach;
        EXPECT_EQ(fixed.GetBiasOffset(), 0.5) << pszApproach;
    }
    electronics.SetBiasSwitch(FALSE);
    EXPECT_EQ(head.GetBiasGain(), 2.0);
    EXPECT_FALSE(electronics.AddLockIn(2, std::make_unique<CLockIn>(2)));
    EXPECT_EQ(GetLockIn(1), nullptr);
    EXPECT_EQ(electronics.GetLockInCount(), 1);
}

TEST_F(HeadSettingsTest, ListRoundTripsThroughTheSettingsFile)
{
    CHeadSettings heads[HEAD_COUNT];
    for (int i = 0; i < HEAD_COUNT; ++i)
    {
        heads[i].m_strName.Format("Head number %d", i);
        heads[i].m_strType = i % 2 ? "AFM" : "STM";
        heads[i].m_strApproach = "Inertial box";
        heads[i].m_iApproachSign = i % 2 ? 1 : -1;
        heads[i].m_lfPreamplifierGain = 1234.5678 * (i + 1);
        heads[i].m_lfBiasGain = 0.1 + i;
        heads[i].m_lfHighVoltageBiasGain = 12.5;
        heads[i].m_lfBiasOffset = -3.25;
        heads[i].m_lfHighVoltageBiasOffset = 1e-5;
        heads[i].SetInitialZGain(2.0 + i);
        heads[i].m_bPreamplifierInverted = i == 3;
        heads[i].m_bFastSTM = i == 1;
        heads[i].m_bHighVoltageBiasAllowed = true;
        heads[i].m_bHighVoltageBiasAtStart = i == 4;
        heads[i].m_bElectrochemistryMode = i == 2;
        heads[i].m_bLaserPowerControl = true;
        heads[i].m_bSecondHeadPresent = true;
        heads[i].m_bLowVoltageControlUnit = i == 0;
        heads[i].m_bAttocubeANC150 = i == 4;
    }
    ASSERT_TRUE(WriteHeadList(heads, 3));

    std::unique_ptr<CIniFile> pSaved = ReopenUserFile();
    EXPECT_EQ(pSaved->GetString("Heads", "Head 3 Bias Offset"), CString("-3.25"));
    EXPECT_EQ(pSaved->GetString("Heads", "Head 1 Preamplifiers Gain"), CString("2469.14"));
    EXPECT_EQ(pSaved->GetString("Heads", "Head 0 Approach sign"), CString("-1"));
    EXPECT_EQ(pSaved->GetString("Heads", "Head 4 Attocube ANC 150"), CString("Yes"));
    EXPECT_EQ(pSaved->GetString("Heads", "Active head"), CString("3"));
    EXPECT_FALSE(pSaved->HasKey("Heads", "Head 0 Second head"));

    SetIniFile(pSaved.get());
    CHeadSettings read[HEAD_COUNT];
    int active = -1;
    ASSERT_TRUE(ReadHeadList(read, &active));
    SetIniFile(m_pIni.get());
    EXPECT_EQ(active, 3);
    for (int i = 0; i < HEAD_COUNT; ++i)
    {
        EXPECT_EQ(read[i].GetName(false), heads[i].GetName(false));
        EXPECT_EQ(read[i].GetType(), heads[i].GetType());
        EXPECT_EQ(read[i].GetApproach(), heads[i].GetApproach());
        EXPECT_EQ(read[i].GetApproachSign(), heads[i].GetApproachSign());
        // Numbers keep six significant digits.
        EXPECT_NEAR(read[i].m_lfPreamplifierGain, heads[i].m_lfPreamplifierGain, 0.01 * (i + 1));
        EXPECT_DOUBLE_EQ(read[i].m_lfBiasGain, heads[i].m_lfBiasGain);
        EXPECT_DOUBLE_EQ(read[i].m_lfHighVoltageBiasOffset, 1e-5);
        EXPECT_EQ(read[i].GetInitialZGain(), heads[i].GetInitialZGain());
        EXPECT_EQ(read[i].m_bPreamplifierInverted, heads[i].m_bPreamplifierInverted);
        EXPECT_EQ(read[i].m_bFastSTM, heads[i].m_bFastSTM);
        EXPECT_EQ(read[i].m_bHighVoltageBiasAtStart, heads[i].m_bHighVoltageBiasAtStart);
        EXPECT_EQ(read[i].m_bElectrochemistryMode, heads[i].m_bElectrochemistryMode);
        EXPECT_EQ(read[i].m_bLowVoltageControlUnit, heads[i].m_bLowVoltageControlUnit);
        EXPECT_EQ(read[i].m_bAttocubeANC150, heads[i].m_bAttocubeANC150);
        EXPECT_FALSE(read[i].m_bSecondHeadPresent);
    }
}

TEST_F(HeadSettingsTest, InitialZGainBelowOneReadsAsOne)
{
    m_pIni->SetNumber("Heads", "Head 0 Initial Z Gain", 0.5);
    CHeadSettings heads[HEAD_COUNT];
    ASSERT_TRUE(ReadHeadList(heads, nullptr));
    EXPECT_EQ(heads[0].GetInitialZGain(), 1.0);
    ASSERT_TRUE(WriteHeadList(heads, 0));
    EXPECT_EQ(ReopenUserFile()->GetString("Heads", "Head 0 Initial Z Gain"), CString("1"));
}

TEST_F(HeadSettingsTest, EmptyFileGivesEmptyHeadsAndGetsTheKeys)
{
    CHeadSettings heads[HEAD_COUNT];
    int active = -1;
    ASSERT_TRUE(ReadHeadList(heads, &active));
    EXPECT_EQ(active, 0);
    const CHeadSettings& head = heads[4];
    EXPECT_TRUE(head.GetName(false).IsEmpty());
    EXPECT_TRUE(head.GetPreamplifier().IsEmpty());
    EXPECT_EQ(head.GetApproachSign(), 0);
    EXPECT_EQ(head.m_lfPreamplifierGain, 0.0);
    EXPECT_EQ(head.m_lfBiasGain, 0.0);
    EXPECT_EQ(head.GetInitialZGain(), 1.0);
    EXPECT_FALSE(head.m_bPreamplifierInverted);
    // The empty preamplifier text counts as a fixed one.
    EXPECT_EQ(head.GetPreamplifierGain(), 0.0);
    // Every key missing from both files was added with its type's default text.
    EXPECT_EQ(m_pIni->GetString("Heads", "Head 4 Attocube ANC 150"), CString("No"));
    EXPECT_EQ(m_pIni->GetString("Heads", "Head 2 Bias Gain"), CString("0"));
    EXPECT_TRUE(m_pIni->HasKey("Heads", "Head 0 Name"));
    EXPECT_TRUE(m_pIni->HasKey("Heads", "Active head"));
}

TEST_F(HeadSettingsTest, ActiveHeadOutsideTheListLoadsTheFirst)
{
    CHeadSettings heads[HEAD_COUNT];
    for (int i = 0; i < HEAD_COUNT; ++i)
        heads[i].m_strName.Format("H%d", i);
    ASSERT_TRUE(WriteHeadList(heads, 4));
    CHeadSettings active;
    EXPECT_EQ(LoadActiveHead(&active), 1);
    EXPECT_EQ(active.GetName(false), CString("H4"));

    for (const char* pszIndex : {"-1", "7", "5", "abc"})
    {
        m_pIni->SetString("Heads", "Active head", pszIndex);
        CHeadSettings loaded;
        EXPECT_EQ(LoadActiveHead(&loaded), 1);
        EXPECT_EQ(loaded.GetName(false), CString("H0")) << pszIndex;
    }
    EXPECT_TRUE(LogContains("[LoadActiveHead] Active head 7 is not one of the 5 heads"));
    EXPECT_TRUE(LogContains("[LoadActiveHead] Active head -1 is not one of the 5 heads"));

    // Without a settings file there is no list, and the first of five default heads is loaded.
    SetIniFile(nullptr);
    CHeadSettings none;
    none.m_strName = "kept";
    EXPECT_FALSE(ReadHeadList(heads, nullptr));
    EXPECT_EQ(LoadActiveHead(&none), 1);
    EXPECT_TRUE(none.GetName(false).IsEmpty());
}

TEST_F(HeadSettingsTest, CopyRefreshesTheActiveHead)
{
    CIVVariableGainSettings variableGain;
    variableGain.SetGain(CMeasure(4.0, "nA/V"));
    SetIVVariableGainSettings(&variableGain);
    CHeadSettings source = HeadOf("AFM", "DC Motor");
    source.m_strName = "Lever head";
    source.m_strPreamplifier = "Tolvex";
    source.m_lfPreamplifierGain = 3.0;

    CHeadSettings assigned;
    assigned = source;
    EXPECT_EQ(assigned.m_lfPreamplifierGain, 3.0);
    CHeadSettings copied;
    copied.Copy(source);
    EXPECT_EQ(copied.GetName(false), CString("Lever head"));
    EXPECT_EQ(copied.m_lfPreamplifierGain, 250.0);
    EXPECT_EQ(copied.GetApproach(), CString("DC Motor"));

    // Workers copy the active head; the refresh writes the list and copies its active head in.
    CHeadSettings workerCopy;
    EXPECT_FALSE(CopyActiveHead(&workerCopy));
    CHeadSettings active;
    SetHeadSettings(&active);
    CHeadSettings heads[HEAD_COUNT];
    heads[1] = source;
    ASSERT_TRUE(RefreshActiveHead(heads, 1));
    EXPECT_EQ(active.GetName(true), CString("Lever head (AFM)"));
    ASSERT_TRUE(CopyActiveHead(&workerCopy));
    EXPECT_EQ(workerCopy.GetType(), CString("AFM"));
    EXPECT_EQ(workerCopy.m_lfPreamplifierGain, 250.0);
}

TEST_F(HeadSettingsTest, ShippedDefaultsHoldFiveHeads)
{
    std::ifstream shipped(ResourcesDir() + "/Ini/DefaultIni.ini", std::ios::binary);
    ASSERT_TRUE(shipped.good());
    UseSettings(std::string(std::istreambuf_iterator<char>(shipped), {}));
    CHeadSettings heads[HEAD_COUNT];
    int active = -1;
    ASSERT_TRUE(ReadHeadList(heads, &active));
    EXPECT_EQ(active, 0);
    for (const CHeadSettings& head : heads)
    {
        EXPECT_FALSE(head.GetName(false).IsEmpty());
        EXPECT_GE(head.GetApproachCode(), 0) << head.GetName(true).GetString();
        EXPECT_EQ(head.GetPreamplifier(), CString("No"));
    }
    // The defaults hold every key: none had to be invented.
    EXPECT_FALSE(LogContains("which reads as empty"));
}
