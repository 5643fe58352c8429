#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devices/DeviceAccessors.h"
#include "devices/ElectronicsTestFixture.h"
#include "devices/SerialDevice.h"
#include "devices/Tessarel.h"
#include "dsp/DspAccessors.h"

// The text-command unit's bench and the lines it is expected to receive.

inline constexpr int WIRE_BOUND_MS = 20000;
inline constexpr const char* BLANK_ROW = "                         ";

// A display row as it reaches the unit: the text filled to 25 characters.
inline std::string Row(int iLine, std::string text)
{
    if (text.size() < 25)
        text.append(25 - text.size(), ' ');
    return "IR " + std::to_string(iLine) + ",0\rTX " + text;
}

inline std::vector<std::string> Lines(std::initializer_list<std::string> lines)
{
    return lines;
}

inline void Append(std::vector<std::string>& arrLines, const std::vector<std::string>& arrMore)
{
    arrLines.insert(arrLines.end(), arrMore.begin(), arrMore.end());
}

// The lines of a gain change: the status row, the commands, the gain row, the status cleared.
inline std::vector<std::string> GainChange(const char* pszAxis, const std::vector<std::string>& arrCommands,
                                           int iLine, const char* pszShown)
{
    std::vector<std::string> arrLines{Row(9, std::string("changing ") + pszAxis + " Gain")};
    Append(arrLines, arrCommands);
    arrLines.push_back(Row(iLine, std::string(pszAxis) + " Gain  " + pszShown));
    arrLines.push_back(Row(9, ""));
    return arrLines;
}

// A unit connected on COM2 at 57600 (Connect) before the test drives it; its records start empty.
class TessarelBench : public ElectronicsTest
{
protected:
    void TearDown() override
    {
        SetElectronics(nullptr);
        m_pUnit.reset();
        if (m_pNetworkedBoard)
        {
            SetDsp(m_pScriptedBoard.get());
            m_pNetworkedBoard.reset();
        }
        ElectronicsTest::TearDown();
    }
    // The networked board, which computes the lock-ins, answering at once or not at all: the unit's
    // boards become DSP lock-ins, whose set-up the test does not wait for.
    void InstallNetworkedBoard()
    {
        CScriptedDsp::Options_t options;
        options.bIsC6678 = true;
        options.dwResponseTimeoutMs = 200;
        m_pNetworkedBoard = std::make_unique<CScriptedDsp>(options);
        ASSERT_EQ(m_pNetworkedBoard->Open(), 0);
        SetDsp(m_pNetworkedBoard.get());
    }

    // A unit on COM2 that runs the firmware the program needs and has no lock-in board.
    CControlUnitSimulator& AddWorkingUnit(int iPort = 2, int iBaudRate = 57600)
    {
        CControlUnitSimulator& simulator = AddUnit(iPort, iBaudRate);
        simulator.SetReply("*ver?", "2.0.7 06/07/11\r");
        simulator.SetReply("x", "OK\r");
        simulator.SetReply("SYS:T1?", "0\r");
        simulator.SetReply("SYS:T2?", "0\r");
        simulator.SetReply("sys:ser?", "5\r");
        return simulator;
    }
    CControlUnitSimulator& Connect()
    {
        m_pUnit = std::make_unique<CTessarel>();
        SetElectronics(m_pUnit.get());
        CControlUnitSimulator& simulator = AddWorkingUnit();
        m_pUnit->CreateSerialDevice();
        m_pUnit->GetSerialDevice()->OpenControlUnit();
        EXPECT_TRUE(m_pUnit->GetSerialDevice()->IsOpen());
        Settle(simulator, "bd\n");
        return simulator;
    }
    // What the unit received once the line written last has come.
    static std::vector<std::string> WireUpTo(const CControlUnitSimulator& simulator,
                                             const std::string& lastLine)
    {
        for (std::size_t count = 1; simulator.WaitForLines(count, WIRE_BOUND_MS); ++count)
            if (simulator.GetLineTexts()[count - 1] == lastLine && simulator.GetLineTexts().size() == count)
                break;
        return simulator.GetLineTexts();
    }
    // The same, then the unit forgets it.
    static void Settle(CControlUnitSimulator& simulator, const std::string& lastLine)
    {
        WireUpTo(simulator, lastLine);
        simulator.ClearRecords();
    }
    static std::vector<std::string> Wire(const CControlUnitSimulator& simulator, std::size_t count)
    {
        EXPECT_TRUE(simulator.WaitForLines(count, WIRE_BOUND_MS));
        return simulator.GetLineTexts();
    }

    std::unique_ptr<CTessarel> m_pUnit;
    std::unique_ptr<CScriptedDsp> m_pNetworkedBoard;
};
