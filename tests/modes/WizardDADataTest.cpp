#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "common/LogLines.h"
#include "common/SourceFolders.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "devices/Electronics.h"
#include "devices/LockIn.h"
#include "dsp/DPRam.h"
#include "dsp/DspFirmware.h"
#include "dsp/DummyDsp.h"
#include "dsp/ScriptedDsp.h"
#include "foundation/IniFile.h"
#include "modes/wizard/WizardDAData.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Time.h"

namespace
{
// The application (which registers the wizard data's maker) and a main settings file over the
// shipped defaults whose user file holds the given text.
class WizardDADataTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        UseSettings("");
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetIniFile(nullptr);
        m_pIni.reset();
        ZoltAppTest::TearDown();
    }
    void UseSettings(const char* pszUser)
    {
        SetIniFile(nullptr);
        m_pIni.reset();
        const std::string strUser = m_folder.WriteFile("User.ini", pszUser);
        const std::string strDefaults = ResourcesDir() + "/Ini/DefaultIni.ini";
        m_pIni = std::make_unique<CIniFile>(strUser.c_str(), strDefaults.c_str(), true, "", true, "", false);
        m_pIni->m_bSaveOnDestroy = false;
        m_pIni->m_bWarningsOff = true;
        SetIniFile(m_pIni.get());
    }
    // Boxes answered with the button, their texts kept.
    void AnswerBoxes(int iButton)
    {
        SetMessageBoxTestHook(
            [this, iButton](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText);
                return iButton;
            });
    }
    bool ABoxSaid(const char* pszText) const
    {
        for (const CString& strText : m_arrBoxes)
            if (strText.Find(pszText) >= 0)
                return true;
        return false;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pIni;
    std::vector<CString> m_arrBoxes;
};
} // namespace

TEST_F(WizardDADataTest, TheDocumentMakesTheWizardDataWhichKeepsTheQualityInTheSettings)
{
    UseSettings("[Wizard Settings]\n    Quality: 2\n");
    {
        CDADoc doc;
        ASSERT_NE(doc.m_pWizardDAData, nullptr);
        EXPECT_EQ(GetWizardDAData(), doc.m_pWizardDAData);
        EXPECT_EQ(doc.m_pWizardDAData->m_iQuality, WIZARD_QUALITY_OPTIMUM);
        EXPECT_EQ(doc.m_pWizardDAData->m_iPhotodiodeState, WIZARD_PHOTODIODE_BAD);
        EXPECT_FALSE(doc.m_pWizardDAData->m_bBusy);
        doc.m_pWizardDAData->m_iQuality = WIZARD_QUALITY_PREVIEW;
    }
    EXPECT_EQ(GetWizardDAData(), nullptr);
    EXPECT_EQ(m_pIni->GetNumber("Wizard Settings", "Quality"), 0.0);

    // Without a maker the document has none.
    RegisterWizardDAData(false);
    CDADoc doc;
    EXPECT_EQ(doc.m_pWizardDAData, nullptr);
    RegisterWizardDAData(true);
}

TEST_F(WizardDADataTest, PointsPerLineGoToTheNearestOfThreeSizesTheLowerOnATie)
{
    const struct
    {
        int iPoints;
        int iExpected;
    } cases[] = {{300, 256}, {400, 512}, {800, 1024},  {384, 256},
                 {768, 512}, {64, 256},  {4096, 1024}, {512, 512}};
    for (const auto& test : cases)
        EXPECT_EQ(CWizardDAData::RoundWizardNumPoints(test.iPoints), test.iExpected) << test.iPoints;

    CTopo topo;
    SetTopo(&topo);
    CWizardDAData data;
    topo.m_iPoints = 300;
    data.AdjustWizardNumPoints();
    EXPECT_EQ(topo.m_iPoints, 256);
    EXPECT_TRUE(LogContains("[WIZARD] Dialog: AdjustWizardNumPoints:256"));
    SetTopo(nullptr);
}

TEST_F(WizardDADataTest, TheZGainFitsTheSpanOfTheSweepsAndIsNeverBelowOne)
{
    const struct
    {
        int iSpan;
        double lfGain;
    } cases[] = {{65535, 65535.0 * 150.0 / 65536.0},
                 {4000, 4000.0 * 150.0 / 65536.0},
                 {436, 1.0},
                 {437, 437.0 * 150.0 / 65536.0},
                 {0, 1.0},
                 {-4000, 4000.0 * 150.0 / 65536.0}};
    for (const auto& test : cases)
        EXPECT_DOUBLE_EQ(CWizardDAData::ZGainForSpan(test.iSpan), test.lfGain) << test.iSpan;
    EXPECT_NEAR(CWizardDAData::ZGainForSpan(65535), 149.9977, 1e-4);
    EXPECT_NEAR(CWizardDAData::ZGainForSpan(4000), 9.155, 1e-3);

    // Halves round upwards, also below zero.
    EXPECT_EQ(CWizardDAData::RoundedMean(5, 2), 3);
    EXPECT_EQ(CWizardDAData::RoundedMean(-5, 2), -2);
    EXPECT_EQ(CWizardDAData::RoundedMean(7, 0), 0);
}

TEST_F(WizardDADataTest, ThePhotodiodeIsGoodAcceptableWithItsReasonOrBad)
{
    const struct
    {
        double lfNormal, lfLateral, lfSum;
        int iState;
        int iReason;
    } cases[] = {
        {0.2, 0.1, 6.0, WIZARD_PHOTODIODE_GOOD, WIZARD_REASON_NONE},
        {0.2, 0.8, 6.0, WIZARD_PHOTODIODE_ACCEPTABLE, WIZARD_REASON_LATERAL},
        {0.2, 0.1, 4.0, WIZARD_PHOTODIODE_ACCEPTABLE, WIZARD_REASON_LOW_POWER},
        {0.2, 0.8, 4.0, WIZARD_PHOTODIODE_BAD, WIZARD_REASON_NONE},
        {0.6, 0.0, 8.0, WIZARD_PHOTODIODE_BAD, WIZARD_REASON_NONE},
        // The bounds belong to the better side; signs do not count.
        {-0.5, -0.5, -5.0, WIZARD_PHOTODIODE_GOOD, WIZARD_REASON_NONE},
        {0.0, 0.5, 3.0, WIZARD_PHOTODIODE_ACCEPTABLE, WIZARD_REASON_LOW_POWER},
        {0.0, 0.0, 2.9, WIZARD_PHOTODIODE_BAD, WIZARD_REASON_NONE},
    };
    for (const auto& test : cases)
    {
        CWizardDAData data;
        EXPECT_EQ(data.ClassifyPhotodiode(test.lfNormal, test.lfLateral, test.lfSum), test.iState)
            << test.lfNormal << " " << test.lfLateral << " " << test.lfSum;
        EXPECT_EQ(data.m_iPhotodiodeWarningReason, test.iReason)
            << test.lfNormal << " " << test.lfLateral << " " << test.lfSum;
    }
}

TEST_F(WizardDADataTest, AnAcceptablePhotodiodeGoesOnOnlyWhenTheUserAgrees)
{
    CWizardDAData data;
    AnswerBoxes(IDNO);
    EXPECT_TRUE(data.AcceptPhotodiodeState(WIZARD_PHOTODIODE_GOOD, true));
    EXPECT_TRUE(data.AcceptPhotodiodeState(5, false));
    EXPECT_FALSE(data.AcceptPhotodiodeState(WIZARD_PHOTODIODE_BAD, true));
    EXPECT_FALSE(data.AcceptPhotodiodeState(WIZARD_PHOTODIODE_ACCEPTABLE, false));
    EXPECT_TRUE(m_arrBoxes.empty());

    data.m_iPhotodiodeWarningReason = WIZARD_REASON_LOW_POWER;
    EXPECT_FALSE(data.AcceptPhotodiodeState(WIZARD_PHOTODIODE_ACCEPTABLE, true));
    EXPECT_TRUE(ABoxSaid("there is not enough optical power"));
    AnswerBoxes(IDYES);
    data.m_iPhotodiodeWarningReason = WIZARD_REASON_LATERAL;
    EXPECT_TRUE(data.AcceptPhotodiodeState(8, true));
    EXPECT_TRUE(ABoxSaid("should be centered"));
    EXPECT_TRUE(ABoxSaid("under your own risk"));
}

TEST_F(WizardDADataTest, TheResonanceMustLieInTheWizardsRangeOfAnAllowedLockIn)
{
    EXPECT_FALSE(CWizardDAData::IsResonanceInWizardRange());
    CElectronics unit;
    unit.AddLockIn(0, std::make_unique<CLockIn>(0));
    SetElectronics(&unit);
    CCommonLockIn* pLockIn = GetLockIn(0);
    ASSERT_NE(pLockIn, nullptr);
    pLockIn->SetAllowDynamic(TRUE);
    const struct
    {
        double lfHz;
        bool bInRange;
    } cases[] = {{210000.0, true}, {390000.0, true}, {300000.0, true}, {209999.0, false}, {390001.0, false}};
    for (const auto& test : cases)
    {
        pLockIn->SetResonanceFrequency(test.lfHz);
        EXPECT_EQ(CWizardDAData::IsResonanceInWizardRange(), test.bInRange) << test.lfHz;
    }
    pLockIn->SetAllowDynamic(FALSE);
    EXPECT_FALSE(CWizardDAData::IsResonanceInWizardRange());
    SetElectronics(nullptr);
}

TEST_F(WizardDADataTest, SaveAllTakesTheFirstFreeNumberInTheFolder)
{
    const CString strFolder = m_folder.Path().string().c_str();
    EXPECT_EQ(CWizardDAData::GetNextFreeFileName(strFolder, "base"), CString("base_0000.top"));
    m_folder.WriteFile("base_0000.top", "x");
    m_folder.WriteFile("base_0001.top", "x");
    m_folder.WriteFile("other_0002.top", "x");
    EXPECT_EQ(CWizardDAData::GetNextFreeFileName(strFolder, "base"), CString("base_0002.top"));
}

TEST_F(WizardDADataTest, TheWizardsFeedbackValuesGoToTheZFeedbackLinked)
{
    CFeedback feedback;
    SetFeedback(&feedback);
    CWizardDAData::ApplyFeedbackParameters(true);
    EXPECT_DOUBLE_EQ(feedback.m_lfP, 60.0);
    EXPECT_DOUBLE_EQ(feedback.m_lfI, 30.0);
    EXPECT_TRUE(feedback.m_bPIConnected);
    CWizardDAData::ApplyFeedbackParameters(false);
    EXPECT_DOUBLE_EQ(feedback.m_lfP, 4.0);
    EXPECT_DOUBLE_EQ(feedback.m_lfI, 2.0);
    SetFeedback(nullptr);
}

namespace
{
constexpr int SWEEP_WORDS = 2048;

// The scan, the scanner, the offsets and the microscope object on a scripted board whose moves
// that read answer with one block of Z values.
class WizardTiltTest : public WizardDADataTest
{
protected:
    void SetUp() override
    {
        WizardDADataTest::SetUp();
        m_piezo.SetXCalibration(100.0);
        m_piezo.SetYCalibration(100.0);
        m_piezo.SetZCalibration(20.0);
        m_topo.m_lfXYGain = 1.0;
        m_topo.m_lfZGain = 3.0;
        m_topo.SetSize(500.0);
        m_topo.m_iPoints = 128;
        SetTopo(&m_topo);
        SetActivePiezoSettings(&m_piezo);
        SetScanOptions(&m_options);
        SetPlaneScan(&m_plane);
        SetScanningOffsets(&m_offsets);
        m_pMicro = std::make_unique<CMicro>();
        SetMicro(m_pMicro.get());
        CScriptedDsp::Options_t options;
        options.lfSamplingFrequency = 100000.0;
        options.dwResponseTimeoutMs = 2000;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pBoard->Open(), 0);
        m_pBoard->m_iNumPoints = 128;
        SetDsp(m_pBoard.get());
        m_pDPRam = std::make_unique<CDPRam>();
        SetDPRam(m_pDPRam.get());
        m_unit.SetMaxXYGainValue(15.0);
        m_unit.SetMaxZGainValue(15.0);
        m_unit.SetXYGainValue(1.0, true);
        m_unit.SetZGainValue(3.0, false);
        SetElectronics(&m_unit);
    }
    void TearDown() override
    {
        SetSleepHook(nullptr);
        SetElectronics(nullptr);
        SetDPRam(nullptr);
        m_pDPRam.reset();
        SetDsp(nullptr);
        m_pBoard.reset();
        SetMicro(nullptr);
        m_pMicro.reset();
        SetScanningOffsets(nullptr);
        SetPlaneScan(nullptr);
        SetScanOptions(nullptr);
        SetActivePiezoSettings(nullptr);
        SetTopo(nullptr);
        WizardDADataTest::TearDown();
    }
    // Each sweep is answered with the block and the scan's next block, which the wait for new
    // data after the sweeps finds.
    void SweepsRead(const std::vector<int>& arrValues)
    {
        const DspDataBlock block = CScriptedDsp::MakeBlock(1, arrValues);
        m_pBoard->SetResponse({DO_MOVE_XY, true, 0, {{block}, {block}}});
    }

    CTopo m_topo;
    CPiezoSettings m_piezo;
    CScanOptions m_options;
    CPlaneScan m_plane;
    CScanningOffsets m_offsets;
    std::unique_ptr<CMicro> m_pMicro;
    std::unique_ptr<CScriptedDsp> m_pBoard;
    std::unique_ptr<CDPRam> m_pDPRam;
    CElectronics m_unit;
};
} // namespace

TEST_F(WizardTiltTest, AFlatSweepOffersTheWizardAndCancelStillSetsTheZGain)
{
    SweepsRead(std::vector<int>(SWEEP_WORDS, 0));
    AnswerBoxes(IDNO);
    CWizardDAData data;
    data.AdjustTilt(false);
    EXPECT_TRUE(ABoxSaid("The sample has not been dectected"));
    EXPECT_TRUE(LogContains("[WIZARD] SetNewZGain: 1.000000"));
    EXPECT_DOUBLE_EQ(m_topo.GetZGain(), 1.0);
    EXPECT_NEAR(m_offsets.GetZOffset(), 0.0, 1e-9);

    // "Start Wizard" gives the old gain back and changes nothing else.
    m_unit.SetZGainValue(3.0, false);
    m_arrBoxes.clear();
    AnswerBoxes(IDYES);
    data.AdjustTilt(false);
    EXPECT_FALSE(m_arrBoxes.empty());
    EXPECT_DOUBLE_EQ(m_topo.GetZGain(), 3.0);
}

TEST_F(WizardTiltTest, AScanChangeLevelsTheScanOnABoardThatMeasuresAndNotOnTheSimulatedOne)
{
    SweepsRead(std::vector<int>(SWEEP_WORDS, 4000));
    AnswerBoxes(IDNO);
    CWizardDAData data;
    EXPECT_TRUE(data.AdjustTiltAfterScanChange(false));
    EXPECT_TRUE(LogContains("[WIZARD] AdjustTilt"));
    EXPECT_NEAR(m_topo.GetZGain(), 9.155, 15.0 / 255.0);

    // The simulated board's sweeps are flat: nothing is swept and the gain stays.
    m_unit.SetZGainValue(3.0, false);
    CDummyDsp simulated;
    SetDsp(&simulated);
    EXPECT_FALSE(data.AdjustTiltAfterScanChange(false));
    EXPECT_TRUE(LogContains("[WIZARD] No tilt adjustment without a board that measures"));
    EXPECT_DOUBLE_EQ(m_topo.GetZGain(), 3.0);
    SetDsp(nullptr);
    EXPECT_FALSE(data.AdjustTiltAfterScanChange(false));
    EXPECT_DOUBLE_EQ(m_topo.GetZGain(), 3.0);
    SetDsp(m_pBoard.get());
}

TEST_F(WizardTiltTest, TheSpanOfBothSweepsSetsTheZGainAndTheMeanTheZOffset)
{
    // Half of each sweep is the block, the rest zeros: a span of 4000 around a mean of 1000.
    std::vector<int> arrValues(SWEEP_WORDS, 4000);
    SweepsRead(arrValues);
    AnswerBoxes(IDNO);
    CWizardDAData data;
    data.AdjustTilt(false);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_TRUE(LogContains("[WIZARD] SetNewZGain: 9.155"));
    EXPECT_NEAR(m_topo.GetZGain(), 9.155, 15.0 / 255.0);
    // The mean of both profiles at the sweeps' gain of 15.
    EXPECT_NE(m_offsets.GetZOffset(), 0.0);
    EXPECT_NEAR(m_offsets.GetZOffset(), m_pMicro->ZDACToNanometers(2000.0, 15.0, false), 1e-3);
    EXPECT_TRUE(LogContains("[WIZARD] AutoScale"));

    // A sweep without data gives the gain back that the scan had.
    m_pBoard = nullptr;
    SetDsp(nullptr);
    CScriptedDsp::Options_t options;
    options.dwResponseTimeoutMs = 200;
    m_pBoard = std::make_unique<CScriptedDsp>(options);
    ASSERT_EQ(m_pBoard->Open(), 0);
    SetDsp(m_pBoard.get());
    m_unit.SetZGainValue(3.0, false);
    // The wait for new data after the sweeps runs its rounds at once.
    SetSleepHook([](DWORD) {});
    data.AdjustTilt(false);
    EXPECT_DOUBLE_EQ(m_topo.GetZGain(), 3.0);
}
