#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/ActiveLever.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/DADoc.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/Topo.h"
#include "common/TemporaryFolder.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "foundation/IniFile.h"
#include "platform/ui/MessageBox.h"

namespace
{
std::string UnitNames(const CChannel& channel)
{
    std::string names;
    for (int i = 0; i < channel.GetUnitCount(); ++i)
        names += (i ? " " : "") + std::string(channel.GetUnitName(i).GetString());
    return names;
}

// A document whose deflection channel holds volts and millimetres, a stiffness channel in
// volts and nN/nm, and a force clamp of one interval; every box is answered and its text kept.
class ForceCaliDataTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        const std::string strLevers =
            m_folder.WriteFile("DefaultLever.ini", "[Active lever]\n"
                                                   "    Active lever name: Soft\n"
                                                   "[Soft]\n"
                                                   "    Lever force constant: 0.2\n");
        m_pLevers = std::make_unique<CIniFile>("", strLevers.c_str(), true, "", true, "", false);
        m_pLevers->m_bWarningsOff = true;
        m_pLevers->m_bSaveOnDestroy = false;
        SetLeverIniFile(m_pLevers.get());
        // The document loads its first head's lever.
        m_pDoc = std::make_unique<CDADoc>();
        // The channels the document keeps, and the scan's set points, without starting it.
        SetDADoc(m_pDoc.get());
        SetTopo(&m_topo);
        SetRetraceSettings(&m_retrace);
        m_pData = GetForceCaliData();
        ASSERT_NE(m_pData, nullptr);
        CChannelsManagerInput& inputs = *m_pDoc->m_pChannelsManagerInput;
        m_pDeflection = AddTestInputChannel(inputs, "Normal Force", 0, 1, "Channel 1");
        m_pDeflection->RemoveAllUnits();
        m_pDeflection->SetUnit("V", 1.0, 0.0, -1);
        m_pDeflection->SetUnit("mm", 5.0, 0.0, -1);
        m_pStiffness = AddTestInputChannel(inputs, "Stiffness", 1, -1, "Stiffness");
        m_pStiffness->RemoveAllUnits();
        m_pStiffness->SetUnit("V", 1.0, 0.0, -1);
        m_pStiffness->SetUnit("nN/nm", 7.0, 0.0, -1);
        m_pOther = AddTestInputChannel(inputs, "Topography", 2, -1, "Topography");
        m_pOther->RemoveAllUnits();
        m_pOther->SetUnit("nm", 3.0, 0.0, -1);
        m_jumping.m_lfStiffnessNormalization = 2.0;
        SetJumpingSettings(&m_jumping);
        SetForceClampSettings(&m_clamp);
        m_clamp.SetInterval(0, CForceClampInterval(0.5, 100));
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText);
                if (params.pbResult)
                    *params.pbResult = true;
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetForceClampSettings(nullptr);
        SetJumpingSettings(nullptr);
        SetRetraceSettings(nullptr);
        SetTopo(nullptr);
        m_pDoc.reset();
        SetDADoc(nullptr);
        SetLeverIniFile(nullptr);
        ZoltAppTest::TearDown();
    }
    double ForceConstant() const
    {
        const CActiveLever* pLever = GetActiveLever(0);
        return pLever ? pLever->GetForceConstant() : 0.0;
    }

    CTemporaryFolder m_folder;
    std::unique_ptr<CIniFile> m_pLevers;
    CTopo m_topo;
    CRetraceSettings m_retrace;
    CJumpingSettings m_jumping;
    std::unique_ptr<CDADoc> m_pDoc;
    CForceCaliData* m_pData = nullptr;
    CChannel* m_pDeflection = nullptr;
    CChannel* m_pStiffness = nullptr;
    CChannel* m_pOther = nullptr;
    CForceClampSettings m_clamp;
    std::vector<CString> m_arrBoxes;
};
} // namespace

TEST(ForceCaliDataLevel, TheZeroForceLevelInDACCountsIsTruncatedTowardZero)
{
    CForceCaliData data;
    const std::pair<double, int> tCases[] = {
        {0.0003, 0}, {0.001, 3}, {-0.001, -3}, {1.0, 3276}, {-2.5, -8192}};
    for (const auto& [lfVolts, iDAC] : tCases)
    {
        data.m_lfZeroForceLevel = lfVolts;
        EXPECT_EQ(data.GetZeroForceLevelDAC(), iDAC) << lfVolts;
        // Not applied: the board is given none.
        EXPECT_EQ(data.GetAppliedZeroForceLevelDAC(), 0);
    }
    EXPECT_FALSE(data.IsCalibrationOn());
    EXPECT_EQ(data.GetCalibrationCurve(), nullptr);
    ASSERT_NE(data.GetFZSettings(), nullptr);
}

TEST_F(ForceCaliDataTest, SwitchingOnShiftsTheSetPointsOnceAndAsksOnlyUntilTheBoxIsTicked)
{
    CTopo* pTopo = GetTopo();
    CRetraceSettings* pRetrace = GetRetraceSettings();
    ASSERT_NE(pTopo, nullptr);
    ASSERT_NE(pRetrace, nullptr);
    pTopo->SetSetPoint(1.0, "DSP V");
    pRetrace->SetSetPoint(2.0, "DSP V");
    m_pData->m_lfZeroForceLevel = 0.25;
    m_pData->m_lfConversionFactor = 40.0;

    m_pData->SetCalibrationOn(true, true);
    m_pData->SetCalibrationOn(true, true);
    EXPECT_TRUE(m_pData->IsCalibrationOn());
    EXPECT_DOUBLE_EQ(pTopo->GetSetPoint("DSP V"), 0.75);
    EXPECT_DOUBLE_EQ(pRetrace->GetSetPoint("DSP V"), 1.75);
    EXPECT_DOUBLE_EQ(m_clamp.GetInterval(0).m_lfInitialSetPoint, 0.25);
    EXPECT_DOUBLE_EQ(m_clamp.GetInterval(0).m_lfFinalSetPoint, 0.25);
    EXPECT_EQ(m_pData->GetAppliedZeroForceLevelDAC(), 819);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], CForceCaliData::SUBTRACT_TEXT);

    // Off restores them; the box was ticked, so no second question in this run.
    m_pData->SetCalibrationOn(false, true);
    EXPECT_FALSE(m_pData->IsCalibrationOn());
    EXPECT_DOUBLE_EQ(pTopo->GetSetPoint("DSP V"), 1.0);
    EXPECT_DOUBLE_EQ(pRetrace->GetSetPoint("DSP V"), 2.0);
    EXPECT_DOUBLE_EQ(m_clamp.GetInterval(0).m_lfInitialSetPoint, 0.5);
    EXPECT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_pData->GetAppliedZeroForceLevelDAC(), 0);
}

TEST_F(ForceCaliDataTest, ApplyingTwiceShiftsOnceAndANewCalibrationMovesTheSetPointsByTheLevelsDifference)
{
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    pTopo->SetSetPoint(1.0, "DSP V");
    m_pData->ApplyCalibration(40.0, 0.25, false);
    m_pData->ApplyCalibration(40.0, 0.25, false);
    EXPECT_TRUE(m_pData->IsCalibrationOn());
    EXPECT_DOUBLE_EQ(pTopo->GetSetPoint("DSP V"), 0.75);
    EXPECT_DOUBLE_EQ(m_clamp.GetInterval(0).m_lfInitialSetPoint, 0.25);

    // A second calibration in use: 0.25 back, 0.4 taken.
    m_pData->ApplyCalibration(20.0, 0.4, false);
    EXPECT_DOUBLE_EQ(pTopo->GetSetPoint("DSP V"), 0.6);
    EXPECT_DOUBLE_EQ(m_clamp.GetInterval(0).m_lfInitialSetPoint, 0.1);
    EXPECT_DOUBLE_EQ(m_pData->m_lfConversionFactor, 20.0);
    EXPECT_EQ(m_pData->GetAppliedZeroForceLevelDAC(), 1310);
    // The deflection's nm take the new factor.
    bool bFound = false;
    for (int i = 0; i < m_pDeflection->GetUnitCount(); ++i)
        if (m_pDeflection->GetUnitName(i) == "nm")
        {
            bFound = true;
            EXPECT_DOUBLE_EQ(m_pDeflection->CChannel::GetFactor(i), 20.0);
        }
    EXPECT_TRUE(bFound) << UnitNames(*m_pDeflection);

    // Off gives the level in use back, no drift.
    m_pData->SetCalibrationOn(false, false);
    EXPECT_DOUBLE_EQ(pTopo->GetSetPoint("DSP V"), 1.0);
    EXPECT_DOUBLE_EQ(m_clamp.GetInterval(0).m_lfInitialSetPoint, 0.5);
}

TEST_F(ForceCaliDataTest, ASetPointLeavingTheFeedbackInputsRangeIsClippedToItsEnd)
{
    CTopo* pTopo = GetTopo();
    ASSERT_NE(pTopo, nullptr);
    pTopo->SetSetPoint(-9.9, "DSP V");
    m_pData->m_lfZeroForceLevel = 0.5;
    m_pData->SetCalibrationOn(true, false);
    EXPECT_DOUBLE_EQ(pTopo->GetSetPoint("DSP V"), -32767.0 / 3276.8);
    EXPECT_TRUE(m_arrBoxes.empty());
    // Off adds the level to the clipped value: the clip is not undone.
    m_pData->SetCalibrationOn(false, false);
    EXPECT_DOUBLE_EQ(pTopo->GetSetPoint("DSP V"), -32767.0 / 3276.8 + 0.5);
}

TEST_F(ForceCaliDataTest, OnGivesCalibratedUnitsAndOffRemovesEveryLengthForceAndStiffnessUnit)
{
    const double k = ForceConstant();
    EXPECT_DOUBLE_EQ(k, 0.2);
    m_pData->m_lfZeroForceLevel = 0.1;
    m_pData->m_lfConversionFactor = 40.0;
    m_pData->UpdateChannelUnits(true);
    // The millimetres take the calibration (mm per nm times the factor); nN is appended.
    EXPECT_EQ(UnitNames(*m_pDeflection), "V mm nN");
    EXPECT_DOUBLE_EQ(m_pDeflection->CChannel::GetFactor(1), 1e-6 * 40.0);
    EXPECT_DOUBLE_EQ(m_pDeflection->CChannel::GetOffset(1), 0.1 * 1e-6 * 40.0);
    EXPECT_DOUBLE_EQ(m_pDeflection->CChannel::GetFactor(2), k * 40.0);
    EXPECT_DOUBLE_EQ(m_pDeflection->CChannel::GetOffset(2), 0.1 * k * 40.0);
    // Stiffness: k x factor x 3276.8 / (normalization x 1e6).
    EXPECT_EQ(UnitNames(*m_pStiffness), "V nN/nm");
    EXPECT_DOUBLE_EQ(m_pStiffness->CChannel::GetFactor(1), k * 40.0 * 3276.8 / 2e6);
    EXPECT_EQ(UnitNames(*m_pOther), "nm");

    m_pData->UpdateChannelUnits(false);
    EXPECT_EQ(UnitNames(*m_pDeflection), "V");
    EXPECT_EQ(UnitNames(*m_pStiffness), "V");
    EXPECT_EQ(UnitNames(*m_pOther), "nm");

    // A channel with volts only gets both units appended.
    m_pData->UpdateChannelUnits(true);
    EXPECT_EQ(UnitNames(*m_pDeflection), "V nm nN");
    EXPECT_DOUBLE_EQ(m_pDeflection->CChannel::GetFactor(1), 40.0);
    EXPECT_DOUBLE_EQ(m_pDeflection->CChannel::GetOffset(1), 4.0);
}

TEST_F(ForceCaliDataTest, TheDocumentMakesItAndTakesItsRegistrationAway)
{
    ASSERT_EQ(GetForceCaliData(), m_pData);
    m_pDoc.reset();
    EXPECT_EQ(GetForceCaliData(), nullptr);
}
