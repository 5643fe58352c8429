#pragma once

#include "litho/instructions/LithoInstruction.h"

// The DoRamp statement: at an optional XY point the DSP sweeps an output (and optionally a second
// one) from an initial value over an amplitude in a number of points at a speed, optionally forth
// and back and up to a limit on an input, while it records the input channels. It owns every
// expression.
class CLithoInstDoRamp : public CLithoInstruction
{
public:
    CLithoInstDoRamp();
    CLithoInstDoRamp(const CLithoInstDoRamp& other);
    ~CLithoInstDoRamp() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstDoRamp"; }
    CLithoInstruction* CreateCopy() const override;

    // The setters take ownership and free what they replace; the list ends with a null entry.
    void SetArgument(int iArgument, _PolynomialMember* pExpression);
    _PolynomialMember* GetArgument(int iArgument) const;
    void SetInputChannels(_PolynomialMember** ppChannels);
    _PolynomialMember* const* GetInputChannels() const { return m_ramp.m_ppInputChannels; }
    void SetPoint(_PolynomialMember* pX, _PolynomialMember* pY);
    bool GetSaveByDefault() const { return m_ramp.m_iSaveByDefault != 0; }
    void SetSaveByDefault(bool bSave) { m_ramp.m_iSaveByDefault = bSave ? 1 : 0; }
    LithoRamp_t* GetRamp() { return &m_ramp; }

    // The integer values of the first input channel and of the output channel; -1 when absent.
    int GetRampInputChannel() const;
    int GetRampOutputChannel() const;
    // The point in DAC units; FALSE unless both coordinates evaluate.
    BOOL GetRampPoint(LithoProgram_t* pProgram, double* plfX, double* plfY) const;
    // The point in nm (unchanged without a microscope object).
    CRealPoint GetRampPointNm(LithoProgram_t* pProgram) const;

    CString GetSourceCode(int iDepth, bool bRegenerate) const override;
    int Execute(LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra) override;

private:
    LithoRamp_t m_ramp;
};

int LithoExecuteRamp(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra);
LithoNode_t** LithoExpandRamp(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport);
int LithoSerializeRamp(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
