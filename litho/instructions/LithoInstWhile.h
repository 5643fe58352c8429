#pragma once

#include "litho/instructions/LithoInstruction.h"

// While ... Do: a Boolean condition and the body it repeats, which it owns.
class CLithoInstWhile : public CLithoInstruction
{
public:
    CLithoInstWhile();
    CLithoInstWhile(const CLithoInstWhile& other);
    ~CLithoInstWhile() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstWhile"; }
    CLithoInstruction* CreateCopy() const override;

    // Each setter takes ownership and frees what it replaces.
    void SetCondition(_PolynomialMember* pCondition);
    void SetBody(CLithoInstruction* pBody);
    _PolynomialMember* GetCondition() const { return m_while.m_pCondition; }
    CLithoInstruction* GetBody() const { return GetInstruction(m_while.m_pBody); }
    LithoWhile_t* GetWhile() { return &m_while; }

    BOOL WalkPositions(int iMode, LithoWalk_t& walk) override;
    CString GetSourceCode(int iDepth, bool bRegenerate) const override;
    void Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth) override;
    void Scale(double lfFactorX, double lfFactorY) override;
    CRealPoint GetExtent() const override;
    bool HasDrawing() const override;

private:
    LithoWhile_t m_while;
};

int LithoExecuteWhile(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra);
LithoNode_t** LithoExpandWhile(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport);
int LithoSerializeWhile(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
