#include "devices/DummyElectronics.h"

CDummyElectronics::CDummyElectronics()
{
    m_strSoftwareVersion = "Simulation";
    m_strHardwareVersion = "Simulation";
}

void CDummyElectronics::Initialize(const ActiveScanner_t* pScanner)
{
    RunStartup(pScanner);
}

void CDummyElectronics::DetectLockIns()
{
    SetLockInPresent(0, true);
    SetLockInPresent(1, true);
}
