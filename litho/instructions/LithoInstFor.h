#pragma once

#include "litho/instructions/LithoInstruction.h"

// For ... = ... To ... Step ... Do: a loop variable of the program, its bounds and step, and the
// body it repeats, which it owns.
class CLithoInstFor : public CLithoInstruction
{
public:
    CLithoInstFor();
    // Deep copies of the bounds, the step and the body; the iteration count and variable stay.
    CLithoInstFor(const CLithoInstFor& other);
    ~CLithoInstFor() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstFor"; }
    CLithoInstruction* CreateCopy() const override;

    // Each setter takes ownership and frees what it replaces.
    void SetBody(CLithoInstruction* pBody);
    void SetFrom(_PolynomialMember* pFrom);
    void SetStep(_PolynomialMember* pStep);
    void SetTo(_PolynomialMember* pTo);
    void SetVariable(int iVariable) { m_for.m_iVariable = iVariable; }
    void SetIterationCount(int iCount) { m_for.m_iIterationCount = iCount; }
    CLithoInstruction* GetBody() const { return GetInstruction(m_for.m_pBody); }
    _PolynomialMember* GetFrom() const { return m_for.m_pFrom; }
    _PolynomialMember* GetStep() const { return m_for.m_pStep; }
    _PolynomialMember* GetTo() const { return m_for.m_pTo; }
    int GetVariable() const { return m_for.m_iVariable; }
    int GetIterationCount() const { return m_for.m_iIterationCount; }
    LithoFor_t* GetFor() { return &m_for; }

    BOOL WalkPositions(int iMode, LithoWalk_t& walk) override;
    CString GetSourceCode(int iDepth, bool bRegenerate) const override;
    void Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth) override;
    void Scale(double lfFactorX, double lfFactorY) override;
    void Rotate(double lfAngle) override;
    CRealPoint GetExtent() const override;
    bool HasDrawing() const override;

private:
    LithoFor_t m_for;
};

int LithoExecuteFor(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra);
LithoNode_t** LithoExpandFor(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport);
int LithoSerializeFor(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
