#pragma once

#include "foundation/StringsArray.h"
#include "litho/instructions/LithoNode.h"
#include "platform/win/String.h"

class CLithoInstruction;
struct LithoProgram_t;

// What the control-flow instructions share in the runtime.

// The body or branch of the expanded copy: the nodes expanded from the compiled one in a new plain
// block, or (bSingleDirect) a single node itself. Null on a failure, reported.
CLithoInstruction* LithoExpandBody(LithoNode_t* pBody, LithoProgram_t* pProgram, CStringArray* pReport,
                                   bool bSingleDirect);
// The loop stops for a pause or a stop of the run thread, as its body's instructions do.
bool LithoRunInterrupted();
// The value converted to the type (Integer, Boolean or Float); FALSE when it does not convert.
BOOL LithoConvertValue(int iType, const CompilerValue_t& value, CompilerValue_t* pConverted);
