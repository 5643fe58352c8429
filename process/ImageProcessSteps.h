#pragma once

#include "platform/win/Types.h"

class CGraphProcessContextInterface;
class CImageSTM;

// The start every image process shares: the input as an image, or null with the result recorded
// (2 without input, 1 for a graph that is not a main image).
CImageSTM* GetInputImage(CGraphProcessContextInterface* pContext);
// Output 0 as a full copy of the input, whose values the process then rewrites; null, with the
// result 4 and a log line, when memory runs out.
CImageSTM* CreateOutputCopy(CGraphProcessContextInterface* pContext, CImageSTM* pInput,
                            const char* pszCaller);
