#include "litho/instructions/LithoInstWithReturn.h"

#include <new>

#include "acquisition/Channel.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "litho/expression/PolynomialTree.h"
#include "litho/instructions/LithoExpressions.h"
#include "litho/run/LithoRunData.h"
#include "litho/run/LithoRuntime.h"
#include "litho/run/LithoThread.h"

namespace
{
// The result type of a value function that has not run yet.
constexpr int NO_VALUE = 14;
constexpr int DIGITAL_BITS = 8;

// The save-data argument, or without it the saving options' choice.
bool SavesData(_PolynomialMember* pArgument, LithoProgram_t* pProgram)
{
    if (!pArgument)
    {
        const CSavingOptions* pOptions = GetSavingOptions();
        return pOptions && pOptions->m_bSaveLithoCurves;
    }
    BOOL bOk = FALSE;
    const BOOL bSave = EvaluateBoolean(pArgument, pProgram, &bOk);
    return bOk && bSave;
}

// The tip's place in nm with the value, for the image the run saves.
void SaveValuePoint(int iIndex, double lfValue)
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro)
        return;
    const POINT point = pMicro->GetCurrentPoint();
    LithoAddValuePoint(iIndex, pMicro->XDACToNanometers(point.x), pMicro->XDACToNanometers(point.y), lfValue);
}
} // namespace

CLithoInstWithReturn::CLithoInstWithReturn(int iSimpleCode) : CLithoInstSimple(iSimpleCode)
{
    m_result.m_pSimple = &m_simple;
    ValueSetType(&m_result.m_result, NO_VALUE);
    m_simple.m_pExtension = &m_result;
    m_simple.m_iExtensionCode = LITHO_EXTENSION_WITH_RETURN;
}

CLithoInstWithReturn::CLithoInstWithReturn(const CLithoInstWithReturn& other) : CLithoInstSimple(other)
{
    m_result.m_pSimple = &m_simple;
    m_result.m_result = other.m_result.m_result;
    m_simple.m_pExtension = &m_result;
    m_simple.m_iExtensionCode = LITHO_EXTENSION_WITH_RETURN;
}

CLithoInstruction* CLithoInstWithReturn::CreateCopy() const
{
    return new (std::nothrow) CLithoInstWithReturn(*this);
}

BOOL CLithoInstWithReturn::GetReturnValue(LithoProgram_t* pProgram, CompilerValue_t* pValue) const
{
    const_cast<CLithoInstWithReturn*>(this)->RunStep(pProgram);
    if (m_result.m_result.m_iType == NO_VALUE)
        return FALSE;
    if (pValue)
        *pValue = m_result.m_result;
    return TRUE;
}

BOOL CLithoInstWithReturn::FoldConstants(LithoProgram_t* pProgram, CStringArray* pMessages,
                                         _PolynomialMember** ppReplacement)
{
    if (ppReplacement)
        *ppReplacement = nullptr;
    if (!PrepareForRun(pMessages))
        return FALSE;
    for (_PolynomialMember*& pArgument : m_simple.m_ppArguments)
        if (pArgument && !LithoFoldExpression(&pArgument, pProgram, pMessages))
            return FALSE;
    return TRUE;
}

BOOL CLithoInstWithReturn::PrepareForRun(CStringArray* pReport)
{
    switch (m_simple.m_iSimpleCode)
    {
    case LITHO_SIMPLE_GET_VALUE:
        return ResolveChannelName(&m_simple.m_ppArguments[0], true, pReport) >= 0;
    case LITHO_SIMPLE_READ_DIGITAL_BIT:
    case LITHO_SIMPLE_READ_DIGITAL_BYTE:
        if (GetLockIn(0))
            return TRUE;
        if (pReport)
        {
            CString text;
            text.Format("Instruction \"%s\" is only available to Tessarel Control Unit users.\n",
                        m_simple.m_iSimpleCode == LITHO_SIMPLE_READ_DIGITAL_BIT ? "ReadDigitalBit"
                                                                                : "ReadDigitalByte");
            pReport->Add(text);
        }
        return FALSE;
    default:
        return TRUE;
    }
}

void CLithoInstWithReturn::RunStep(LithoProgram_t* pProgram)
{
    const CLithoThread* pThread = GetLithoThread();
    const bool bReal = pThread && !pThread->IsSimulation();
    int word = 0;
    switch (m_simple.m_iSimpleCode)
    {
    case LITHO_SIMPLE_GET_VALUE:
    {
        CompilerValue_t channel;
        if (!bReal ||
            Evaluate(m_simple.m_ppArguments[0], nullptr, &channel, nullptr, pProgram) != POLY_EVAL_OK ||
            !ReadDspWords(&word, 1))
            return;
        double lfValue = 0.0;
        if (const CChannel* pChannel = GetInputChannelForIndex(ValueGetHandle(&channel)))
            lfValue =
                pChannel->GetCurrentOffset() + pChannel->GetCurrentFactor() * word * pChannel->GetDACScale();
        ValueSetFloat(&m_result.m_result, lfValue);
        if (SavesData(m_simple.m_ppArguments[1], pProgram))
            SaveValuePoint(ValueGetHandle(&channel), lfValue);
        return;
    }
    case LITHO_SIMPLE_READ_DIGITAL_BIT:
    {
        int bit = -1;
        if (!LithoEvaluateInteger(m_simple.m_ppArguments[0], pProgram, &bit) || bit < 0 ||
            bit >= DIGITAL_BITS)
            return;
        [[fallthrough]];
    }
    case LITHO_SIMPLE_READ_DIGITAL_BYTE:
        if (bReal && ReadDspWords(&word, 1))
            ValueSetInteger(&m_result.m_result, word);
        return;
    default:
        return;
    }
}
