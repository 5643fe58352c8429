#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devices/Arduino.h"
#include "devices/ArduinoBoardSimulator.h"
#include "devices/ElectronicsTestFixture.h"
#include "devices/Serial.h"
#include "devices/Vaxi.h"

// An Ampliq unit on the acquisition bench, its board simulated on a pseudo-terminal.
class VaxiBench : public ElectronicsTest
{
protected:
    void SetUp() override
    {
        ElectronicsTest::SetUp();
        ASSERT_TRUE(m_board.IsReady());
    }
    void TearDown() override
    {
        m_pUnit.reset();
        ElectronicsTest::TearDown();
    }
    void ConnectUnit(bool bQuiet)
    {
        m_pUnit = std::make_unique<CVaxi>();
        auto pSerial = std::make_unique<CSerial>();
        ASSERT_TRUE(pSerial->Open(m_board.GetSlavePath().c_str(), ARDUINO_BAUD_RATE, 0));
        ASSERT_TRUE(m_pUnit->ConnectThrough(std::move(pSerial), bQuiet));
    }
    // The commands the board took after the ones already seen, once iCount more came.
    std::vector<std::string> NextCommands(std::size_t iCount)
    {
        EXPECT_TRUE(m_board.WaitForCommands(m_iSeen + iCount));
        const std::vector<std::string> arrAll = m_board.GetCommands();
        std::vector<std::string> arrNext(arrAll.begin() + static_cast<long>(std::min(m_iSeen, arrAll.size())),
                                         arrAll.end());
        m_iSeen = arrAll.size();
        return arrNext;
    }

    CArduinoBoardSimulator m_board;
    std::unique_ptr<CVaxi> m_pUnit;
    std::size_t m_iSeen = 0;
};
