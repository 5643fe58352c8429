#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "devices/BaseMultipleDCMotor.h"
#include "devices/BaseMultipleMotorQvrn.h"
#include "devices/BaseMultiplePiezomotor.h"
#include "devices/DummyElectronics.h"
#include "devices/TessarelBench.h"
#include "dsp/DPRam.h"

namespace
{
// The drivers of the heads with several coarse motors, on the Tessarel unit's line.
class MultipleMotorDriverTest : public TessarelBench
{
};
} // namespace

TEST_F(MultipleMotorDriverTest, TheUnitMakesTheDriverOfItsHeadsMotorsAndForwardsToIt)
{
    CHeadSettings head;
    SetHeadSettings(&head);
    struct
    {
        const char* pszApproach;
        bool bDC;
        bool bQvrn;
        bool bPiezomotor;
    } const arrCases[] = {
        {"Multiple DC Motor", true, false, false},
        {"Multiple DC Motor B", true, false, false},
        {"Pellumar", true, false, false},
        {"Multiple Motor", false, true, false},
        {"Multiple Piezomotor", false, false, true},
        {"DC Motor", false, false, false},
        {"Inertial", false, false, false},
    };
    for (const auto& test : arrCases)
    {
        SCOPED_TRACE(test.pszApproach);
        head.m_strApproach = test.pszApproach;
        auto pUnit = std::make_unique<CDummyElectronics>();
        SetElectronics(pUnit.get());
        pUnit->Initialize(nullptr);
        CBaseMultipleMotor* pDriver = pUnit->GetMotorDriver();
        EXPECT_EQ(dynamic_cast<CBaseMultipleDCMotor*>(pDriver) != nullptr, test.bDC);
        EXPECT_EQ(dynamic_cast<CBaseMultipleMotorQvrn*>(pDriver) != nullptr, test.bQvrn);
        EXPECT_EQ(dynamic_cast<CBaseMultiplePiezomotor*>(pDriver) != nullptr, test.bPiezomotor);
        // Without a driver the unit's forwarding does nothing.
        const int tiZ[3] = {1, 0, 0};
        pUnit->SendMotorSelection(tiZ, 0, 0);
        pUnit->StopAllMotors();
        pUnit->StopMotorDriver();
        SetElectronics(nullptr);
    }
    SetHeadSettings(nullptr);
}

TEST_F(MultipleMotorDriverTest, TheDCDriversSelectionWordNamesTheMotorsThatMove)
{
    const int tiZ1Z3[3] = {1, 0, -1};
    EXPECT_EQ(CBaseMultipleDCMotor::SelectionWord(tiZ1Z3, 1, 0), 13);
    const int tiNone[3] = {0, 0, 0};
    EXPECT_EQ(CBaseMultipleDCMotor::SelectionWord(tiNone, 0, -1), 16);
    EXPECT_EQ(CBaseMultipleDCMotor::SelectionWord(tiNone, 0, 0), 0);
    CBaseMultipleDCMotor driver;
    driver.SendMotorSelection(tiZ1Z3, -1, 0);
    EXPECT_EQ(GetDPRam()->GetDPRamParameter(CBaseMultipleDCMotor::SELECTION_PARAMETER), 13);
    const int tiAll[3] = {-1, -1, -1};
    driver.SendMotorSelection(tiAll, 0, 1);
    EXPECT_EQ(GetDPRam()->GetDPRamParameter(CBaseMultipleDCMotor::SELECTION_PARAMETER), 23);
}

TEST_F(MultipleMotorDriverTest, TheStepMotorsGetTheTessarelsMotorCommandsAndAnotherUnitNothing)
{
    EXPECT_EQ(CBaseMultipleMotorQvrn::MoveMotorText(2, -1), ":MOTORES:MOVEMOTOR 2 1 0 1");
    EXPECT_EQ(CBaseMultipleMotorQvrn::MoveMotorText(2, 0), ":MOTORES:MOVEMOTOR 2 0 0 1");
    EXPECT_EQ(CBaseMultipleMotorQvrn::MoveMotorText(4, 1), ":MOTORES:MOVEMOTOR 4 1 0 0");
    // Another unit: nothing goes out, and nothing breaks.
    auto pDummy = std::make_unique<CDummyElectronics>();
    SetElectronics(pDummy.get());
    CBaseMultipleMotorQvrn driver;
    driver.StopAll();
    SetElectronics(nullptr);

    CControlUnitSimulator& simulator = Connect();
    const int tiZ[3] = {0, -1, 0};
    driver.SendMotorSelection(tiZ, 0, 1);
    driver.StopAll();
    EXPECT_EQ(WireUpTo(simulator, ":MOTORES:ACTIVAMOTOR 0"),
              (std::vector<std::string>{":MOTORES:ACTIVAMOTOR 1", ":MOTORES:MOVEMOTOR 1 0 0 1",
                                        ":MOTORES:MOVEMOTOR 2 1 0 1", ":MOTORES:MOVEMOTOR 3 0 0 1",
                                        ":MOTORES:MOVEMOTOR 4 0 0 1", ":MOTORES:MOVEMOTOR 5 1 0 0",
                                        ":MOTORES:MOVEMOTOR 0 0 0 1", ":MOTORES:MOVEMOTOR 4 0 0 1",
                                        ":MOTORES:MOVEMOTOR 5 0 0 1", ":MOTORES:ACTIVAMOTOR 0"}));
}

TEST_F(MultipleMotorDriverTest,
       ThePiezoMotorBoxMovesItsMotorsAndACountThatSticksOrABoxThatFallsSilentEndsStopped)
{
    CControlUnitSimulator& simulator = Connect();
    CBaseMultiplePiezomotor driver;
    // A bad direction is logged and taken as -1.
    const int iBadLines = CountLogLines("[MovePiezomotorSlow] Bad direction: 0");
    driver.MovePiezomotorSlow(4, 0);
    EXPECT_EQ(CountLogLines("[MovePiezomotorSlow] Bad direction: 0"), iBadLines + 1);
    // The speed is held to 1..63; a continuous move asks for no count.
    driver.MovePiezomotor(MPP_ApproachZ2Fast, 0, CBaseMultiplePiezomotor::CONTINUOUS);
    driver.MovePiezomotor(MPP_LaserYPlus, 100, CBaseMultiplePiezomotor::CONTINUOUS);
    // A process that moves no motor of the box sends nothing.
    driver.MovePiezomotor(MPP_FindSetPoint, 10, 5);
    // Z1 and Z3 towards the sample, the first one's direction.
    const int tiZ[3] = {-1, 0, -1};
    driver.SendMotorSelection(tiZ, 0, 0);
    driver.SetLimitSwitch(false);
    EXPECT_EQ(WireUpTo(simulator, "MOT HF 0"),
              (std::vector<std::string>{"MOT MM 4 2048 0 1", "MOT MM 2 256 1 0", "MOT MM 12 256 63 1",
                                        "MOT MM 5 2048 0 1", "MOT FE 0", "MOT HF 0"}));
    simulator.ClearRecords();

    // The box counts 7 steps down, but its count sticks at 3: the move ends in its bound, stopped.
    simulator.SetReply("MOT AN?", "3\r");
    driver.SetCountedMoveBound(600);
    int iLooks = 0;
    driver.MovePiezomotor(MPP_WithdrawFast, 20, 7, [&] { ++iLooks; });
    EXPECT_GE(iLooks, 1) << "the mover is called before each look at the count";
    const std::vector<std::string> arrLines = WireUpTo(simulator, "MOT MP 0");
    ASSERT_GE(arrLines.size(), 3U);
    EXPECT_EQ(arrLines[0], "MOT AN 7");
    EXPECT_EQ(arrLines[1], "MOT MM 7 256 20 1");
    EXPECT_EQ(arrLines.back(), "MOT MP 0");
    simulator.ClearRecords();
    // A count at 0 ends the move at once, and the limit switch reads as the box says.
    simulator.SetReply("MOT AN?", "0\r");
    iLooks = 0;
    driver.MovePiezomotor(MPP_ApproachFast, 20, 7, [&] { ++iLooks; });
    EXPECT_EQ(iLooks, 1);
    driver.MovePiezomotor(MPP_ApproachFast, 20, CBaseMultiplePiezomotor::CONTINUOUS, [&] { ++iLooks; });
    EXPECT_EQ(iLooks, 1) << "a continuous move has no count to look at";
    simulator.SetReply("MOT HF?", "1\r");
    EXPECT_TRUE(driver.IsLimitSwitchOn());
    simulator.SetReply("MOT HF?", "0\r");
    EXPECT_FALSE(driver.IsLimitSwitchOn());
    simulator.ClearRecords();

    // A box that stops answering during a counted move is not left moving: it gets the stop once.
    simulator.SetMode(CControlUnitSimulator::Mode::Silent);
    const char* pszSilent =
        "[CBaseMultiplePiezomotor::MovePiezomotor] The box did not answer \"AN?\" during a "
        "move of 7 steps: it is stopped";
    const int iSilentLines = CountLogLines(pszSilent);
    driver.MovePiezomotor(MPP_WithdrawZ1Fast, 20, 7);
    EXPECT_EQ(WireUpTo(simulator, "MOT MP 0"),
              (std::vector<std::string>{"MOT AN 7", "MOT MM 1 256 20 1", "MOT AN?", "MOT MP 0"}));
    EXPECT_EQ(CountLogLines(pszSilent), iSilentLines + 1);
}
