#pragma once

#include <memory>
#include <vector>

#include "foundation/StringsArray.h"
#include "litho/instructions/LithoNode.h"
#include "platform/win/Types.h"

class CCommonThread;
class CLithoInstBlock;
class CLithoInstruction;
class CLithoThread;
struct LithoProgram_t;

// The program runtime: free functions over the runtime nodes of the run tree, which switch on the
// node's kind and call the kind's own step. Steps return 1 when done and 0 when the run was
// paused; 0 passes upward, so a run stops, and resumes, at an instruction boundary. ppNext is the
// run thread's next-instruction slot.

// Kind unit factors of LithoGetUnitFactor.
inline constexpr int LITHO_UNIT_SET_POINT = 1;

// A node already executed gives 1 at once; kind none gives 0; a code that is no kind gives 0 and
// is marked executed. Drawing ends (the configuration's finish code runs) before anything that
// does not continue the drawn path; every kind but a block is marked executed after its step.
int LithoExecuteNode(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra);
// Back to the start: blocks at their first child, executed flags cleared; the next slot emptied.
int LithoResetNode(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext);
// A block steps its current child (into it, or over it as a whole), an If its chosen branch;
// anything else runs whole with the next slot emptied, loops included. A finished step leaves the
// instruction to go on from in the next slot, or empties it.
int LithoStepIntoNode(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext);
int LithoStepOverNode(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext);
// Sets the executed flag of the node and of everything below it; the last node visited.
LithoNode_t* LithoSetExecutedTree(LithoNode_t* pNode, bool bExecuted);
// The node record of the program image: the id, the kind and the kind's own record. The bytes
// written, or that would be with bCountOnly; *pEstimate, when given, grows by the memory the DSP
// needs to rebuild the node (32 for the record and its kind's share).
int LithoSerializeNode(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
// The present marker and the node record, or the absent marker alone for a null node.
int LithoSerializeOptionalNode(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
// The nodes of the run tree made from a compiled node (names resolved, values in DSP units), in a
// new[] array ended by null that the caller deletes; null on an error, with the reason in the
// report, and for a kind that has no expansion.
LithoNode_t** LithoExpandNode(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport);

// The run tree of a compiled block: the instruction that holds its expanded root, or null (with
// the reasons appended to the messages) when the block does not expand into one block.
std::unique_ptr<CLithoInstruction> LithoBuildRuntimeList(CLithoInstBlock* pBlock, LithoProgram_t* pProgram,
                                                         CStringArray* pMessages);
// Runs the node with the code view following: 0 for a missing argument, and without running while
// the run thread is paused and the DSP has nothing waiting; the run thread is busy meanwhile.
int LithoExecuteNotified(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra);
// One step of the program's root; 0 while paused or without a program.
int LithoStepInto(LithoProgram_t* pProgram, LithoNode_t** ppNext);
int LithoStepOver(LithoProgram_t* pProgram, LithoNode_t** ppNext);
// In a simulated run, the current drawing configuration's start (or finish) code, unless
// configuration code is running or the same code ran last.
void LithoRunDrawingConfig(bool bStart, LithoProgram_t* pProgram, LithoNode_t** ppNext);
// The program back to its beginning: the drawing ended, variables that are not constant zero,
// the configuration code and the run tree reset. 0 without a program or its variables.
int LithoRestartProgram(LithoProgram_t* pProgram, LithoNode_t** ppNext);
// Before each run: the configuration markers, the current configuration, the speed factors, the
// input calibrations and the unit factors. -1 without a program or a thread.
int LithoPrepareRuntime(LithoProgram_t* pProgram, CLithoThread* pThread);
// The factor of a kind of value from its unit into DSP units; 1 without the scan parameters or a
// head.
float LithoGetUnitFactor(int iKind);
// Tells the code view (while it is shown) which instruction runs next.
void LithoNotifyProgress(LithoProgram_t* pProgram);
// Waits in 200 ms sleeps until at least iMilliseconds (0 to INT_MAX) have passed by the clock, or
// the run thread pauses or is told to stop; the milliseconds waited, 0 without a run thread.
int LithoSimulatedWait(int iMilliseconds);
// The first iCount words of the next lithography block of the DSP, waited for within the board's
// bound; FALSE without a DSP, when no lithography block came, and for a block that is too short
// (taken and dropped with a log line).
BOOL ReadDspWords(int* piBuffer, int iCount);
// The words of the next lithography block (their number in *piCount), waited for while the run
// thread lives and is not told to stop; null when none came.
std::unique_ptr<int[]> ReadDspEvent(int* piCount);
// The channels of every point block a recording sends.
inline constexpr int LITHO_RECORDED_CHANNELS = 24;
// A point block of iPoints points and iChannels channels: the words of channels 0 and 1 first,
// each carrying channel 2j in its low 16 bits and 2j + 1 in its high ones. One array of iPoints
// values per channel; none when no block came, the block was empty or too short (dropped with a
// log line).
std::vector<std::vector<int>> ReadDspPointBlock(int iPoints, int iChannels, BOOL bWait,
                                                CCommonThread* pThread);
