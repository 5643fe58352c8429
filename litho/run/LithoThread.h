#pragma once

#include <vector>

#include <atomic>

#include "foundation/CommonThread.h"
#include "litho/instructions/LithoNode.h"

class CLithoInstBlock;
class CLithoInstruction;
struct LithoProgram_t;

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

// The DSP's state of its lithography program, in DSP parameter 11.
enum LithoDspState_t
{
    LITHO_DSP_IDLE = 1,
    LITHO_DSP_PAUSING = 2,
    LITHO_DSP_RUNNING = 3,
    LITHO_DSP_FINISHED = 4
};

// What the DSP reports in a lithography block: word 0, then its arguments.
enum LithoDspEvent_t
{
    LITHO_EVENT_EXECUTED = 1,
    LITHO_EVENT_TIP_POSITION = 2,
    LITHO_EVENT_VARIABLE = 3,
    LITHO_EVENT_FINISHED = 4,
    LITHO_EVENT_ENDED = 5
};

inline constexpr int LITHO_PARAMETER_RUN_MODE = 10;
inline constexpr int LITHO_PARAMETER_STATE = 11;
// To the main channel viewer: the lithography layer is drawn again.
inline constexpr UINT WM_LITHO_REDRAW = 0x8051;
// A pause waits this many seconds at most for the DSP to leave its pausing state.
inline constexpr int LITHO_PAUSE_DOTS = 25;

// The "Litho Thread" that runs the compiled lithography program: in simulation on the host, or on
// the DSP, whose events it follows. It sleeps while paused; each command un-pauses it for one unit
// of work (a whole program, a step or a real run) and it pauses itself afterwards. The
// user-interface thread writes the run mode and the flags; only the thread writes the next slot
// and busy during a run. It touches no window: everything it shows is posted.
class CLithoThread : public CCommonThread
{
public:
    // Paused, not in simulation, no next instruction; runs LithoThreadProc once started.
    CLithoThread();

    // The frame's commands: one unit of work in simulation or on the DSP.
    void Go(bool bSimulation);
    void StepOver(bool bSimulation);
    void StepInto(bool bSimulation);
    // Paused at the next instruction boundary. In a real run a running DSP program is asked to
    // pause and waited for LITHO_PAUSE_DOTS seconds at most; a DSP that does not leave its
    // pausing state then has its program stopped.
    void Pause();
    // In a real run the DSP program and the host mirror start again.
    void Restart();
    // A manipulation on the DSP: the run mode and the running state go to the DSP, and the thread
    // follows the run, which the caller starts, until it ends; the manipulation window then hears
    // of the end, also when the run could not follow.
    void RunManipulation();
    // Hands the block to the code manager (which owns it then); no next instruction, paused.
    void SetProgram(CLithoInstBlock* pBlock);
    // Pause, then the end of the thread, waited for.
    BOOL StopAndWait();
    // Pause, then the end of the turn in progress, waited for within the bound: afterwards the
    // thread touches the board no more until it is started again. false when the turn did not end.
    bool PauseAndWaitForTurnEnd(DWORD dwTimeoutMs);
    // The program on the DSP: a modified program is downloaded. false, with the DSP idle and the
    // thread paused, when the download was refused or failed.
    bool DownloadProgram();

    // The curves of a recorded line of n points from (xa, ya) to (xb, yb) in DAC units: one curve
    // a recorded input channel, its points spread along the line's length in nm. With a channel
    // list (data indices) they join the run's lithography curves; without one they are the
    // channels the viewers show (the manipulation's channel last) and go to the manipulation
    // window. Nothing without the block of recorded values.
    void RecordLineCurves(int n, int xa, int ya, int xb, int yb, const std::vector<int>* pChannels);

    // The code manager's program record; null without a code manager.
    LithoProgram_t* GetProgram() const;
    // An instruction of the code manager's list; null out of range.
    CLithoInstruction* GetInstructionByIndex(int iIndex) const;

    bool IsPaused() const { return m_bPaused; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    // An instruction is executing.
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool bBusy) { m_bBusy = bBusy; }
    bool IsSimulation() const { return m_bSimulation; }
    void SetSimulation(bool bSimulation) { m_bSimulation = bSimulation; }
    bool IsManipulationRun() const { return m_bManipulationRun; }
    // A program or a manipulation runs on the DSP, which then moves the tip.
    bool IsRunningOnBoard() const { return !m_bPaused && !m_bSimulation; }
    void SetManipulationRun(bool bManipulationRun) { m_bManipulationRun = bManipulationRun; }

    std::atomic<int> m_iRunMode{0};
    // The instruction a step or a resumed run starts from; null: from the program's beginning.
    LithoNode_t* m_pNext = nullptr;

private:
    static UINT LithoThreadProc(CCommonThread* pThread);
    void SimulatedTurn();
    void RealTurn();
    // Takes one lithography block, waited for within the board's bound or until stopped, and
    // acts on it; false when none came. *pbEnded: the program ended (event 5).
    bool ProcessDspEvent(bool* pbFinished, bool* pbEnded);
    void Command(int iRunMode, bool bSimulation);
    // After a program ended: the channels read back, and the bias the board has shown in the scan
    // bar, which also redraws its Z.
    void RefreshReadouts();

    std::atomic<bool> m_bPaused{true};
    std::atomic<bool> m_bBusy{false};
    // A simulated or real turn is in progress.
    std::atomic<bool> m_bInTurn{false};
    std::atomic<bool> m_bSimulation{false};
    std::atomic<bool> m_bManipulationRun{false};
};

// The lithography frame's run thread, registered by the frame; null while there is none.
CLithoThread* GetLithoThread();
void SetLithoThread(CLithoThread* pThread);
