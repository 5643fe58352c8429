#pragma once

#include "litho/instructions/LithoInstSimple.h"

// The simple statements that yield a value inside expressions: GetValue, ReadDigitalByte and
// ReadDigitalBit, with the value of their last step.
class CLithoInstWithReturn : public CLithoInstSimple
{
public:
    explicit CLithoInstWithReturn(int iSimpleCode = LITHO_SIMPLE_GET_VALUE);
    // The result value is copied too.
    CLithoInstWithReturn(const CLithoInstWithReturn& other);

    const char* GetRuntimeClassName() const override { return "CLithoInstWithReturn"; }
    CLithoInstruction* CreateCopy() const override;

    const CompilerValue_t& GetResult() const { return m_result.m_result; }
    void SetResult(const CompilerValue_t& value) { m_result.m_result = value; }
    // Runs the step and gives its value; FALSE while it holds none.
    BOOL GetReturnValue(LithoProgram_t* pProgram, CompilerValue_t* pValue) const override;
    // The expansion inside an expression: names resolved, hardware checked, arguments folded.
    BOOL FoldConstants(LithoProgram_t* pProgram, CStringArray* pMessages,
                       _PolynomialMember** ppReplacement) override;

    // The host step of the value: simulated it keeps its value, a real run reads the DSP's word.
    void RunStep(LithoProgram_t* pProgram);
    // The resolution and the checks of the expansion on this instruction; FALSE when refused.
    BOOL PrepareForRun(CStringArray* pReport);

private:
    LithoWithReturn_t m_result;
};
