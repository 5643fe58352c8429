#pragma once

#include "foundation/Token.h"
#include "platform/win/Array.h"

class CLithoInstruction;
struct _PolynomialMember;

// Kinds of instructions as the runtime and the program image tell them apart.
enum LithoNodeType_t
{
    LITHO_NODE_NONE = -1,
    LITHO_NODE_BLOCK = 0,
    LITHO_NODE_POINT = 1,
    LITHO_NODE_LINE = 2,
    LITHO_NODE_SIMPLE = 3,
    LITHO_NODE_IF = 7,
    LITHO_NODE_WHILE = 8,
    LITHO_NODE_FOR = 9,
    LITHO_NODE_RAMP = 10
};

// The runtime record inside every instruction, through which the runtime executes it and the
// program image carries it.
struct LithoNode_t
{
    // From the process-wide instruction counter; negative for the blocks the expansion makes; the
    // code manager replaces it by the instruction's index in its list.
    int m_iId = 0;
    int m_iExecuted = 0;
    int m_iSelected = 0;
    // The selected flag as SaveArguments kept it.
    int m_iSavedSelected = 0;
    // The instruction that holds this record.
    CLithoInstruction* m_pOwner = nullptr;
    // Owned: the statement's tokens with their positions in the code text; null when the
    // instruction was not compiled from text.
    CArray<CToken>* m_pTokens = nullptr;
    // The kind's own record, kept by the instruction of that kind.
    void* m_pPayload = nullptr;
    int m_iKind = LITHO_NODE_NONE;
};

// Block kinds of the glyph blocks; a plain block is -1.
inline constexpr int LITHO_BLOCK_PLAIN = -1;

// The payload of a block: its children in order and the child to run next, which makes a paused
// run resumable and lets the run thread step.
struct LithoBlock_t
{
    // capacity slots, count of them used.
    LithoNode_t** m_ppChildren = nullptr;
    int m_iCount = 0;
    int m_iCapacity = 0;
    int m_iCurrent = 0;
    LithoNode_t* m_pNode = nullptr;
    // The kind data of a glyph block.
    void* m_pExtra = nullptr;
    int m_iBlockKind = LITHO_BLOCK_PLAIN;
    // Non-zero for the program's top block.
    int m_iTopLevel = 0;
};

// The payload of an If.
struct LithoIf_t
{
    _PolynomialMember* m_pCondition = nullptr;
    LithoNode_t* m_pThen = nullptr;
    // Null without an Else.
    LithoNode_t* m_pElse = nullptr;
    // The branch the design view shows after execution: 1 then, 0 else.
    int m_iBranchTaken = 0;
    LithoNode_t* m_pNode = nullptr;
    void* m_pExtension = nullptr;
    int m_iExtensionCode = -1;
};
