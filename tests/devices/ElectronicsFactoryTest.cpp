#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "devices/Electronics.h"
#include "devices/FactoryBench.h"

namespace
{
using FactoryTest = FactoryBench;

TEST_F(FactoryTest, CandidatesFollowTheChoiceAndTheUnitsFound)
{
    struct Case_t
    {
        int iModel;
        bool bAutomatic;
        int iMask;
        const char* pszModel;
        int iError;
    };
    const Case_t cases[] = {
        {ELECTRONICS_MODEL_SIMULATION, true, 0x44, "Tessarel", ELECTRONICS_ERROR_NONE},
        {ELECTRONICS_MODEL_SIMULATION, true, 0x00, "Tessarel (SIM)", ELECTRONICS_ERROR_NONE},
        {ELECTRONICS_MODEL_TESSAREL, false, 0x40, "Tessarel (SIM)", ELECTRONICS_ERROR_TESSAREL_NOT_FOUND},
        {ELECTRONICS_MODEL_TESSAREL, false, 0x02, "Tessarel", ELECTRONICS_ERROR_NONE},
        {ELECTRONICS_MODEL_AMPLIQ, false, 0x08, "Tessarel (SIM)", ELECTRONICS_ERROR_AMPLIQ_NOT_FOUND},
        // Found but not answering (its link is internal, and the board is not the networked one).
        {ELECTRONICS_MODEL_AMPLIQ, false, 0x40, "Tessarel (SIM)", ELECTRONICS_ERROR_AMPLIQ_NOT_FOUND},
        {ELECTRONICS_MODEL_SIMULATION, false, 0x0E, "Tessarel (SIM)", ELECTRONICS_ERROR_NONE},
        {7, false, 0x0E, "Tessarel (SIM)", ELECTRONICS_ERROR_NONE},
    };
    for (const Case_t& test : cases)
    {
        s_iMask = test.iMask;
        int iError = -1;
        const std::unique_ptr<CElectronics> pUnit(
            CElectronics::Create(test.iModel, test.bAutomatic, &iError, nullptr));
        ASSERT_NE(pUnit, nullptr);
        EXPECT_EQ(pUnit->GetModelName(), test.pszModel) << test.iModel << " " << test.iMask;
        EXPECT_EQ(iError, test.iError) << test.iModel << " " << test.iMask;
    }
    // Without an error out nothing is written and the simulation still stands in.
    s_iMask = 0;
    const std::unique_ptr<CElectronics> pUnit(
        CElectronics::Create(ELECTRONICS_MODEL_TESSAREL, false, nullptr, nullptr));
    EXPECT_EQ(pUnit->GetModelName(), "Tessarel (SIM)");
}

TEST_F(FactoryTest, ChosenSimulationProbesNothing)
{
    s_iMask = 0x08;
    const std::unique_ptr<CElectronics> pSimulated(
        CElectronics::Create(ELECTRONICS_MODEL_SIMULATION, false, nullptr, nullptr));
    EXPECT_EQ(s_iDetections, 0);
    const std::unique_ptr<CElectronics> pFound(
        CElectronics::Create(ELECTRONICS_MODEL_SIMULATION, true, nullptr, nullptr));
    EXPECT_EQ(s_iDetections, 1);
    // No detector: nothing found.
    SetElectronicsUnitsDetector(nullptr);
    EXPECT_EQ(DetectElectronicsUnits(), 0);
}

TEST_F(FactoryTest, ErrorTextsOfTheCodes)
{
    EXPECT_EQ(CElectronics::GetErrorText(ELECTRONICS_ERROR_NONE), "");
    EXPECT_EQ(CElectronics::GetErrorText(1), "");
    EXPECT_EQ(CElectronics::GetErrorText(ELECTRONICS_ERROR_AMPLIQ_NOT_FOUND), "Ampliq not found.");
    EXPECT_EQ(CElectronics::GetErrorText(ELECTRONICS_ERROR_TESSAREL_NOT_FOUND),
              "Tessarel Control Unit not found.");
}
} // namespace
