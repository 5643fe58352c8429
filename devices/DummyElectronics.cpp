#include "devices/DummyElectronics.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <new>

#include "devices/SimulatedDynamicBoard.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "dsp/DummyDsp.h"

namespace
{
// The box's speed mode of its own fast moves.
constexpr int BOX_FAST_MODE = 256;
// How many Z motors each motor code of the box moves: 1 to 3 one, 4 to 6 two, 7 all three.
constexpr int Z_MOTORS_OF_CODE[] = {0, 1, 1, 1, 2, 2, 2, 3};

struct SimulatedAnswer_t
{
    const char* pszQuestion;
    const char* pszAnswer;
};
// The answers as the unit and its piezo-motor box word them (the box writes decimal commas);
// the sensors' spell SIMULATED_TEMPERATURE and SIMULATED_HUMIDITY.
constexpr SimulatedAnswer_t SIMULATED_ANSWERS[] = {
    // A counted move is done as soon as it is made.
    {"MOT AN?", "0"},
    {"MOT TH?", "T 22,5 H 41,0"},
    {"Ambiente:Temperatura?", "22.5"},
    {"Ambiente:Humedad?", "41.0"},
};

CDummyDsp* SimulatedBoard()
{
    CDsp* pDsp = GetDsp();
    return pDsp && pDsp->IsSimulation() ? dynamic_cast<CDummyDsp*>(pDsp) : nullptr;
}
} // namespace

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

void CDummyElectronics::SendMotorCommand(const CString& strCommand, int iWaitMs)
{
    CDummyDsp* pBoard = SimulatedBoard();
    int iSteps = 0;
    int iMotor = 0;
    int iMode = 0;
    int iSpeed = 0;
    int iReverse = 0;
    if (std::sscanf(strCommand.GetString(), "AN %d", &iSteps) == 1)
        m_iBoxSteps = iSteps;
    else if (std::sscanf(strCommand.GetString(), "MM %d %d %d %d", &iMotor, &iMode, &iSpeed, &iReverse) == 4)
    {
        const int iCount = m_iBoxSteps.exchange(COUNT_NONE);
        const bool bZ =
            iMode == BOX_FAST_MODE && iMotor >= 0 && iMotor < static_cast<int>(std::size(Z_MOTORS_OF_CODE));
        const int iParts = bZ ? Z_MOTORS_OF_CODE[iMotor] * (iReverse != 0 ? -1 : 1) : 0;
        if (pBoard && iCount != COUNT_NONE)
            pBoard->MoveTipByUnit(iParts,
                                  std::clamp(iCount, 0, CDummyDsp::MAX_GAP_MS / BOX_STEP_MS) * BOX_STEP_MS);
        else if (pBoard)
            pBoard->RunUnitMotion(iParts);
    }
    else if (strCommand.Find("MP ") == 0 && pBoard)
        pBoard->RunUnitMotion(0);
    CTessarel::SendMotorCommand(strCommand, iWaitMs);
}

bool CDummyElectronics::QueryMotor(const CString& strCommand, CString& strReply)
{
    return AskCommand("MOT " + strCommand, strReply);
}

bool CDummyElectronics::AskCommand(const CString& strCommand, CString& strReply)
{
    for (const SimulatedAnswer_t& answer : SIMULATED_ANSWERS)
        if (strCommand == answer.pszQuestion)
        {
            strReply = answer.pszAnswer;
            return true;
        }
    return CTessarel::AskCommand(strCommand, strReply);
}
