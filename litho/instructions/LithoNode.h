#pragma once

#include "foundation/CompilerValue.h"
#include "foundation/Token.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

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

// The payload of a While.
struct LithoWhile_t
{
    _PolynomialMember* m_pCondition = nullptr;
    LithoNode_t* m_pBody = nullptr;
    // Written into the program image; the host never reads it.
    int m_iState = -1;
    LithoNode_t* m_pNode = nullptr;
    void* m_pExtension = nullptr;
    int m_iExtensionCode = -1;
};

// The payload of a For.
struct LithoFor_t
{
    LithoNode_t* m_pBody = nullptr;
    // The passes the compiler computed from the bounds; -1 before it sets them.
    int m_iIterationCount = -1;
    // The loop variable's index in the program's symbol table.
    int m_iVariable = -1;
    _PolynomialMember* m_pFrom = nullptr;
    // Null without Step.
    _PolynomialMember* m_pStep = nullptr;
    _PolynomialMember* m_pTo = nullptr;
    LithoNode_t* m_pNode = nullptr;
    void* m_pExtension = nullptr;
    int m_iExtensionCode = -1;
};

// Statements of the simple instructions.
enum LithoSimpleCode_t
{
    LITHO_SIMPLE_SET_VALUE = 1,
    LITHO_SIMPLE_SET_FEEDBACK = 2,
    LITHO_SIMPLE_SET_MOVEMENT_SPEED = 3,
    LITHO_SIMPLE_SLEEP = 4,
    LITHO_SIMPLE_Z_MOVE = 5,
    LITHO_SIMPLE_SET_PLANE_SCAN = 6,
    LITHO_SIMPLE_GET_VALUE = 7,
    LITHO_SIMPLE_READ_DIGITAL_BYTE = 8,
    LITHO_SIMPLE_READ_DIGITAL_BIT = 9,
    LITHO_SIMPLE_WRITE_DIGITAL_BYTE = 10,
    LITHO_SIMPLE_WRITE_DIGITAL_BIT = 11,
    LITHO_SIMPLE_SET_DYNAMIC = 12,
    LITHO_SIMPLE_ASSIGNMENT = 13,
    LITHO_SIMPLE_SET_DRAWING_CONFIG = 14,
    LITHO_SIMPLE_SET_LASER = 15
};

inline constexpr int LITHO_SIMPLE_ARGUMENTS = 7;
// The extension code of an instruction with a result.
inline constexpr int LITHO_EXTENSION_WITH_RETURN = 11;

// The payload of a simple instruction.
struct LithoSimple_t
{
    int m_iSimpleCode = 0;
    _PolynomialMember* m_ppArguments[LITHO_SIMPLE_ARGUMENTS] = {};
    CString m_strText1;
    CString m_strText2;
    // The copies SaveArgument keeps.
    _PolynomialMember* m_ppKeptArguments[LITHO_SIMPLE_ARGUMENTS] = {};
    LithoNode_t* m_pNode = nullptr;
    // The result record of an instruction with a result.
    void* m_pExtension = nullptr;
    int m_iExtensionCode = -1;
};

// The result record of an instruction with a result.
struct LithoWithReturn_t
{
    LithoSimple_t* m_pSimple = nullptr;
    int m_iReserved = 0;
    // Written into the program image.
    int m_iState = -1;
    CompilerValue_t m_result;
};

// The argument expressions of a ramp, in the order the program image carries them (the input
// channels stay on the host).
enum LithoRampArgument_t
{
    LITHO_RAMP_OUTPUT_CHANNEL = 0,
    LITHO_RAMP_NUM_POINTS,
    LITHO_RAMP_INITIAL_VALUE,
    LITHO_RAMP_AMPLITUDE,
    LITHO_RAMP_SPEED,
    LITHO_RAMP_POINT_X,
    LITHO_RAMP_POINT_Y,
    LITHO_RAMP_SAVE_DATA,
    LITHO_RAMP_SMOOTH,
    LITHO_RAMP_LIMIT_CHANNEL,
    LITHO_RAMP_LIMIT_VALUE,
    LITHO_RAMP_RELATIVE_LIMIT,
    LITHO_RAMP_OUTPUT_CHANNEL_2,
    LITHO_RAMP_INITIAL_VALUE_2,
    LITHO_RAMP_AMPLITUDE_2,
    LITHO_RAMP_FORWARD_AND_BACKWARD,
    LITHO_RAMP_ARGUMENTS
};

// The payload of a ramp.
struct LithoRamp_t
{
    // Channel-name expressions ended by null; null without InputChannels.
    _PolynomialMember** m_ppInputChannels = nullptr;
    _PolynomialMember* m_ppArguments[LITHO_RAMP_ARGUMENTS] = {};
    // Whether data are saved when SaveData is absent; set at expansion.
    int m_iSaveByDefault = 0;
    LithoNode_t* m_pNode = nullptr;
    void* m_pExtension = nullptr;
    int m_iExtensionCode = -1;
};

// The payload of a Line or a MoveTo (a line without an end point).
struct LithoLine_t
{
    _PolynomialMember* m_pBeginX = nullptr;
    _PolynomialMember* m_pEndX = nullptr;
    _PolynomialMember* m_pBeginY = nullptr;
    _PolynomialMember* m_pEndY = nullptr;
    _PolynomialMember* m_pNumPoints = nullptr;
    _PolynomialMember* m_pSmooth = nullptr;
    // Channel-name expressions ended by null; null without InputChannels.
    _PolynomialMember** m_ppInputChannels = nullptr;
    _PolynomialMember* m_pSavedBeginX = nullptr;
    _PolynomialMember* m_pSavedEndX = nullptr;
    _PolynomialMember* m_pSavedBeginY = nullptr;
    _PolynomialMember* m_pSavedEndY = nullptr;
    LithoNode_t* m_pNode = nullptr;
    void* m_pExtension = nullptr;
    int m_iExtensionCode = -1;
};

// The payload of a Point.
struct LithoPoint_t
{
    _PolynomialMember* m_pX = nullptr;
    _PolynomialMember* m_pY = nullptr;
    _PolynomialMember* m_pMilliseconds = nullptr;
    _PolynomialMember* m_pSavedX = nullptr;
    _PolynomialMember* m_pSavedY = nullptr;
    _PolynomialMember* m_pSavedMilliseconds = nullptr;
    LithoNode_t* m_pNode = nullptr;
    void* m_pExtension = nullptr;
    int m_iExtensionCode = -1;
};
