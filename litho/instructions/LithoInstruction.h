#pragma once

#include "data/Graph.h"
#include "foundation/CompilerValue.h"
#include "foundation/StringsArray.h"
#include "litho/instructions/LithoNode.h"
#include "platform/win/Types.h"

struct LithoProgram_t;
struct _PolynomialMember;

// The base of every instruction of a compiled lithography program: a graph, so that instruction
// trees are held, copied and drawn like other data objects, with the runtime node the program
// runtime executes and serialises.
class CLithoInstruction : public CGraph
{
public:
    // A new id from the instruction counter, owner itself, no tokens, no payload, kind none.
    CLithoInstruction();
    // The kind, the payload pointer (a derived copy replaces it with its own record) and the
    // executed flag of the source, a new id, deep copies of its tokens, not selected.
    CLithoInstruction(const CLithoInstruction& other);
    CLithoInstruction& operator=(const CLithoInstruction&) = delete;
    ~CLithoInstruction() override;

    const char* GetRuntimeClassName() const override { return "CLithoInstruction"; }
    // A new copy of the instruction's own class, owned by the caller; null without memory.
    virtual CLithoInstruction* CreateCopy() const;

    // The value a value function's instruction holds for the run; FALSE when it holds none.
    virtual BOOL GetReturnValue(LithoProgram_t* pProgram, CompilerValue_t* pValue) const;
    // Folds the expressions of an instruction inside an expression; *ppReplacement receives an
    // expression that may stand for the instruction, or null. FALSE on an error, reported to
    // pMessages.
    virtual BOOL FoldConstants(LithoProgram_t* pProgram, CStringArray* pMessages,
                               _PolynomialMember** ppReplacement);

    LithoNode_t* GetNode() { return &m_node; }
    const LithoNode_t* GetNode() const { return &m_node; }
    // The instruction that holds the node; null for a null node.
    static CLithoInstruction* GetInstruction(const LithoNode_t* pNode);

protected:
    LithoNode_t m_node;
};
