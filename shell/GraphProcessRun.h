#pragma once

#include "platform/win/Types.h"

class CGraph;
class CGraphProcess;
class CGraphProcessMultipleInterface;
class CWnd;

// What the shell's windows ask of the process framework, which lies on a floor above them and
// defines these functions (process/GraphProcessRun.cpp): the windows hold processes and graphs by
// pointer only. GUI thread only.

// Starts the process on its worker for the window; with pMultiple a copy of the process is kept
// there for later use on other images. False when it could not start.
bool StartGraphProcessRun(CGraphProcess* pProcess, CGraph* pInput, CWnd* pOwner,
                          CGraphProcessMultipleInterface* pMultiple);
// Stops the process's run, waits (bounded) for its end and deletes the process with what it holds.
void DeleteGraphProcessRun(CGraphProcess* pProcess);
// The number that names the process's run in its notifications; 0 without a run.
LPARAM GetGraphProcessRunHandle(const CGraphProcess* pProcess);
// The step count of the run a notification names; -1 when that run's context is gone.
int GetGraphProcessRunTotal(LPARAM handle);
// Moves the finished run's outputs into the GRAPH_PROCESS_OUTPUT_SLOTS entries of the array (null
// where it made none); answers how many outputs the run has.
int TakeGraphProcessOutputs(CGraphProcess* pProcess, CGraph** ppOutputs);
// Deletes a graph given to a window that does not keep it.
void DeleteGraph(CGraph* pGraph);
