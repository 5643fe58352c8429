#include "litho/instructions/LithoControlFlow.h"

#include "litho/instructions/LithoInstBlock.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"

CLithoInstruction* LithoExpandBody(LithoNode_t* pBody, LithoProgram_t* pProgram, CStringArray* pReport,
                                   bool bSingleDirect)
{
    LithoNode_t** ppNodes = LithoExpandNode(pBody, pProgram, pReport);
    if (!ppNodes)
        return nullptr;
    if (bSingleDirect && ppNodes[0] && !ppNodes[1])
    {
        CLithoInstruction* pSingle = CLithoInstruction::GetInstruction(ppNodes[0]);
        delete[] ppNodes;
        return pSingle;
    }
    return LithoWrapNodes(ppNodes);
}

bool LithoRunInterrupted()
{
    const CLithoThread* pThread = GetLithoThread();
    return pThread && (pThread->IsPaused() || pThread->m_bStopThread);
}

BOOL LithoConvertValue(int iType, const CompilerValue_t& value, CompilerValue_t* pConverted)
{
    int error = 0;
    switch (iType)
    {
    case COMPILER_VALUE_INTEGER:
    {
        // A Float is truncated into an Integer.
        const int i =
            value.m_iType == COMPILER_VALUE_FLOAT ? value.m_iValue : ValueGetInteger(&value, &error);
        ValueSetInteger(pConverted, i);
        break;
    }
    case COMPILER_VALUE_FLOAT:
        ValueSetFloat(pConverted, ValueGetFloat(&value, &error));
        break;
    case COMPILER_VALUE_BOOLEAN:
        ValueSetBoolean(pConverted, ValueGetBoolean(&value, &error));
        break;
    default:
        return FALSE;
    }
    return error == 0;
}
