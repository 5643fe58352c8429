#pragma once

class CGraph;
class CGraphProcess;

// Runs the process on the input and waits for it, as the data model's makers do: the output,
// owned by the caller, or null when the run failed or was stopped.
CGraph* RunProcessForOutput(CGraphProcess& process, CGraph* pInput, bool bShowProgress);
