#pragma once

#include <atomic>

#include "foundation/CommonThread.h"
#include "litho/instructions/LithoNode.h"

// What the run thread is asked to do by the frame's commands.
enum LithoRunMode_t
{
    LITHO_RUN_GO = 1,
    LITHO_RUN_STEP_OVER = 2,
    LITHO_RUN_STEP_INTO = 3,
    // The DSP program starts again.
    LITHO_RUN_RESTART = 4,
    LITHO_RUN_MANIPULATION = 5
};

// The "Litho Thread" that runs the compiled lithography program, as far as the program runtime
// reads it: its flags and the instruction to go on from. The user-interface thread writes the run
// mode and the flags while the thread runs; only the thread writes the next slot and busy.
class CLithoThread : public CCommonThread
{
public:
    // Paused, not in simulation, no next instruction.
    CLithoThread();

    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    // An instruction is executing.
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }
    bool IsSimulation() const { return m_bSimulation; }
    void SetSimulation(bool bSimulation) { m_bSimulation = bSimulation; }
    bool IsManipulationRun() const { return m_bManipulationRun; }
    void SetManipulationRun(bool bManipulationRun) { m_bManipulationRun = bManipulationRun; }

    std::atomic<int> m_iRunMode{0};
    // The instruction a step or a resumed run starts from; null: from the program's beginning.
    LithoNode_t* m_pNext = nullptr;

private:
    std::atomic<bool> m_bPaused{true};
    std::atomic<bool> m_bBusy{false};
    std::atomic<bool> m_bSimulation{false};
    std::atomic<bool> m_bManipulationRun{false};
};

// The lithography frame's run thread, registered by the frame; null while there is none.
CLithoThread* GetLithoThread();
void SetLithoThread(CLithoThread* pThread);
