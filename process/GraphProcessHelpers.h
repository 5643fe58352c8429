#pragma once

class CCurve;
class CGraph;
class CGraphProcess;
class CGraphProcessContextInterface;
class CImageSTM;

// The process run on the input and waited for: its output 0, owned by the caller, or null when
// the run gave none; a failure is logged with the process's name and code.
CGraph* RunGraphProcessOutput(CGraphProcess& process, CGraph* pInput, bool bShowProgress);

// The run's input as an image; null, with the result recorded, for no input (2) or a graph of
// another kind (1).
CImageSTM* GetInputImage(CGraphProcessContextInterface* pContext);
// The run's input as a curve, recorded as GetInputImage does.
CCurve* GetInputCurve(CGraphProcessContextInterface* pContext);
// Output 0 as a full copy of the input, whose values the process then rewrites; null, with the
// result 4 and a log line, when memory runs out.
CImageSTM* CreateOutputCopy(CGraphProcessContextInterface* pContext, CImageSTM* pInput,
                            const char* pszCaller);
