#pragma once

#include <atomic>

#include "devices/Tessarel.h"

// The control unit's stand-in when no unit answers or the user chose simulation: the text-command
// unit under another name, with both lock-in boards taken as present. It never reaches a port: its
// start-up skips the link and runs the rest, so every command is skipped.
class CDummyElectronics : public CTessarel
{
public:
    CDummyElectronics();

    // The start-up without the link.
    void Initialize(const ActiveScanner_t* pScanner) override;
    BOOL IsSimulation() const override { return TRUE; }
    BOOL IsSimulatedUnit() const override { return TRUE; }
    void DetectLockIns() override;
    // No unit to ask: the version texts stay "Simulation".
    void ReadVersion() override {}
    CString GetModelName() override { return ELECTRONICS_NAME_TESSAREL_SIM; }
    // Without the networked multi-core board its oscillation boards are simulated cantilevers.
    CCommonLockIn* CreateLockIn(int iIndex) override;
    // The piezo-motor box as far as the approach needs, on the simulated board's tip: a fast move
    // of Z motors ("MM" at speed mode 256) counted by "AN" moves the tip by its steps at once and
    // is done when asked ("AN?" answers 0); one not counted runs until "MP 0" or the next move.
    // The slow moves' selection (mode 2048) leaves the moving to the board; the laser's and the
    // photodiode's motors leave the tip.
    void SendMotorCommand(const CString& strCommand, int iWaitMs) override;
    // The box's questions go through the unit's, as on the real link.
    bool QueryMotor(const CString& strCommand, CString& strReply) override;
    // The questions a simulated head can answer: the box's step count and the head's environment
    // sensors, a steady room of SIMULATED_TEMPERATURE and SIMULATED_HUMIDITY through either the
    // unit's own questions or the box's; no other question is answered.
    bool AskCommand(const CString& strCommand, CString& strReply) override;
    // Degrees Celsius and percent relative humidity.
    static constexpr double SIMULATED_TEMPERATURE = 22.5;
    static constexpr double SIMULATED_HUMIDITY = 41.0;
    // One counted fast step moves the tip as far as this much motion at the full rate.
    static constexpr int BOX_STEP_MS = 100;

private:
    // The steps of the next move, from "AN"; COUNT_NONE for a move that runs on.
    static constexpr int COUNT_NONE = -1;
    std::atomic<int> m_iBoxSteps{COUNT_NONE};
};
