#pragma once

#include "litho/instructions/LithoInstruction.h"

// Every statement that is neither a block, a figure, a loop nor a ramp: value and feedback
// settings, speeds, waits, Z moves, digital outputs, dynamic-mode and laser switches, drawing
// configurations and assignments, told apart by their simple code, with up to seven argument
// expressions that it owns.
class CLithoInstSimple : public CLithoInstruction
{
public:
    explicit CLithoInstSimple(int iSimpleCode = 0);
    // The code, deep copies of the arguments and text 1; nothing kept.
    CLithoInstSimple(const CLithoInstSimple& other);
    ~CLithoInstSimple() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstSimple"; }
    CLithoInstruction* CreateCopy() const override;

    int GetSimpleCode() const { return m_simple.m_iSimpleCode; }
    // Index 0..6; the setter takes ownership and frees what it replaces.
    void SetArgument(int iIndex, _PolynomialMember* pArgument);
    _PolynomialMember* GetArgument(int iIndex) const;
    LithoSimple_t* GetSimple() { return &m_simple; }

    CString GetSourceCode(int iDepth, bool bRegenerate) const override;
    int Execute(LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra) override;
    // The arguments the design view can change.
    void SaveArguments() override;
    void RestoreArguments() override;
    // The kept slot takes its own copy of the argument; the argument a copy of the kept one.
    virtual void SaveArgument(int iIndex);
    virtual void RestoreArgument(int iIndex);

protected:
    LithoSimple_t m_simple;
};

// The runtime's steps of a simple instruction.
int LithoExecuteSimple(LithoNode_t* pNode, LithoProgram_t* pProgram, LithoNode_t** ppNext, int iExtra);
LithoNode_t** LithoExpandSimple(LithoNode_t* pNode, LithoProgram_t* pProgram, CStringArray* pReport);
int LithoSerializeSimple(BYTE* pBuffer, const LithoNode_t* pNode, bool bCountOnly, int* pEstimate);
