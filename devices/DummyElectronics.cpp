#include "devices/DummyElectronics.h"

#include <new>

#include "devices/SimulatedDynamicBoard.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"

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

CCommonLockIn* CDummyElectronics::CreateLockIn(int iIndex)
{
    const CDsp* pDsp = GetDsp();
    if (pDsp && pDsp->IsC6678())
        return CTessarel::CreateLockIn(iIndex);
    return new (std::nothrow) CSimulatedDynamicBoard(iIndex);
}
