#pragma once

#include "litho/instructions/LithoInstruction.h"

// If ... Then ... Else: a Boolean condition and the instructions of its two branches, which it owns.
class CLithoInstIf : public CLithoInstruction
{
public:
    CLithoInstIf();
    // Deep copies of the condition and the branches; the branch taken stays.
    CLithoInstIf(const CLithoInstIf& other);
    ~CLithoInstIf() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstIf"; }
    CLithoInstruction* CreateCopy() const override;

    // Each setter takes ownership and frees what it replaces.
    void SetCondition(_PolynomialMember* pCondition);
    void SetThen(CLithoInstruction* pThen);
    void SetElse(CLithoInstruction* pElse);
    _PolynomialMember* GetCondition() const { return m_if.m_pCondition; }
    CLithoInstruction* GetThen() const { return GetInstruction(m_if.m_pThen); }
    CLithoInstruction* GetElse() const { return GetInstruction(m_if.m_pElse); }
    int GetBranchTaken() const { return m_if.m_iBranchTaken; }
    LithoIf_t* GetIf() { return &m_if; }

    BOOL WalkPositions(int iMode, LithoWalk_t& walk) override;
    CString GetSourceCode(int iDepth, bool bRegenerate) const override;
    void Draw(CDC* pDC, SIZE size, POINT origin, const CRealPoint* pExtent, int iPenWidth) override;
    double SelectInRect(const CRealPoint& first, const CRealPoint& second, CRealPoint* pPrevious,
                        bool bExclusive) override;
    double HitTest(const CRealPoint& point, CRealPoint* pPrevious, bool bExclusive) override;
    void Scale(double lfFactorX, double lfFactorY) override;
    void Rotate(double lfAngle) override;
    CRealPoint GetExtent() const override;
    void Move(double lfOffsetX, double lfOffsetY) override;
    void SaveArguments() override;
    void RestoreArguments() override;
    bool HasDrawing() const override;

private:
    LithoIf_t m_if;
};

// The runtime's steps of an If.
int LithoExecuteIf(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra);
LithoNode_t** LithoExpandIf(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport);
int LithoSerializeIf(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
