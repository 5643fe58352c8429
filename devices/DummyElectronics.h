#pragma once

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
};
