#pragma once

#include "foundation/CompilerValue.h"
#include "litho/expression/PolynomialCompilerPrototype.h"
#include "platform/win/String.h"

class CGraph;
class CLithoInstruction;

// Node kinds of an expression tree besides the calls, whose kind is the code of the function or
// operator called.
inline constexpr int POLY_NODE_CLEARED = -1;
inline constexpr int POLY_NODE_NEGATION = 13;
inline constexpr int POLY_NODE_FLOAT = 54;
inline constexpr int POLY_NODE_INTEGER = 55;
inline constexpr int POLY_NODE_BOOLEAN = 56;
inline constexpr int POLY_NODE_VARIABLE = 57;
inline constexpr int POLY_NODE_STRING = 58;
inline constexpr int POLY_NODE_OBJECT = 59;
inline constexpr int POLY_NODE_HANDLE = 60;

// Codes of the functions and operators; a call node has the code of what it calls.
enum PolynomialCode_t
{
    POLY_CODE_ABS = 0,
    POLY_CODE_COS = 1,
    POLY_CODE_ACOS = 2,
    POLY_CODE_ASIN = 3,
    POLY_CODE_ATAN = 4,
    POLY_CODE_CEIL = 5,
    POLY_CODE_COSH = 6,
    POLY_CODE_EXP = 7,
    POLY_CODE_FLOOR = 8,
    POLY_CODE_ROUND = 9,
    POLY_CODE_LN = 10,
    POLY_CODE_LOG = 11,
    POLY_CODE_H = 12,
    POLY_CODE_NOT = 14,
    POLY_CODE_SIN = 15,
    POLY_CODE_SINH = 16,
    POLY_CODE_SQRT = 17,
    POLY_CODE_TAN = 18,
    POLY_CODE_TANH = 19,
    POLY_CODE_ATAN2 = 20,
    POLY_CODE_MIN = 21,
    POLY_CODE_MAX = 22,
    POLY_CODE_PLUS = 23,
    POLY_CODE_MINUS = 24,
    POLY_CODE_MODULO = 25,
    POLY_CODE_POWER = 26,
    POLY_CODE_TIMES = 27,
    POLY_CODE_DIVIDE = 28,
    POLY_CODE_OR = 29,
    POLY_CODE_AND = 30,
    POLY_CODE_XOR = 31,
    POLY_CODE_EQUAL = 32,
    POLY_CODE_NOT_EQUAL = 33,
    POLY_CODE_LESS = 34,
    POLY_CODE_GREATER = 35,
    POLY_CODE_LESS_EQUAL = 36,
    POLY_CODE_GREATER_EQUAL = 37,
    POLY_CODE_IF = 38,
    // The formula generator's sampling of open images, curves and movies.
    POLY_CODE_2DSPM_MIN = 39,
    POLY_CODE_2DSPM_MAX = 40,
    POLY_CODE_1DSPM_MIN = 41,
    POLY_CODE_1DSPM_MAX = 42,
    POLY_CODE_2DSPM = 43,
    POLY_CODE_1DSPM = 44,
    POLY_CODE_3DSPM = 45,
    POLY_CODE_1DSPM_X_BY_INDEX = 46,
    POLY_CODE_1DSPM_Y_BY_INDEX = 47,
    POLY_CODE_FIRST_GENERATOR = POLY_CODE_2DSPM_MIN,
    POLY_CODE_LAST_GENERATOR = POLY_CODE_1DSPM_Y_BY_INDEX,
    // The formula generator's running sum and product.
    POLY_CODE_SUM = 48,
    POLY_CODE_PROD = 49,
    // The lithography value functions.
    POLY_CODE_READ_DIGITAL_BYTE = 50,
    POLY_CODE_READ_DIGITAL_BIT = 51,
    POLY_CODE_GET_VALUE = 52,
    POLY_CODE_RAND = 53
};

// One node of a compiled expression, owned by its parent; the caller of the compiler owns the root.
struct _PolynomialMember
{
    int m_iCode = POLY_NODE_CLEARED;
    _PolynomialMember* m_pChildren[POLY_MAX_ARGUMENTS] = {};
    // An integer or boolean constant, a symbol index, an object number or a handle.
    int m_iValue = 0;
    double m_lfValue = 0.0;
    // A string constant, a symbol's name, or on the root the normalised source text.
    CString m_strText;
    // Owned: the instruction that computes a lithography value function.
    CLithoInstruction* m_pInstruction = nullptr;
    // Not owned: the image, curve or movie an object reference is bound to.
    CGraph* m_pObject = nullptr;
    int m_iType = 0;
};

// Each constructor gives a new node, or null (logged) without memory.
_PolynomialMember* NewFloatMember(double lfValue);
// A Float constant whose text is its value formatted "%.2f".
_PolynomialMember* NewFormattedFloatMember(double lfValue);
_PolynomialMember* NewIntegerMember(int iValue);
_PolynomialMember* NewBooleanMember(bool bValue);
_PolynomialMember* NewHandleMember(int iHandle);
_PolynomialMember* NewObjectMember(int iNumber, int iType);
_PolynomialMember* NewVariableMember(int iSymbolIndex, const CString& strName);
_PolynomialMember* NewStringMember(const CString& strText);
// Takes the children; on failure they stay the caller's.
_PolynomialMember* NewCallMember(int iCode, _PolynomialMember* const pChildren[POLY_MAX_ARGUMENTS]);
// Takes the instruction; on failure it stays the caller's.
_PolynomialMember* NewValueFunctionMember(int iCode, CLithoInstruction* pInstruction);
// The constant node of an Integer, Boolean, Float or handle value; null for other value types.
_PolynomialMember* NewConstantMember(const CompilerValue_t* pValue);

// Frees the node, its text, its children and its instruction; null is ignored.
void FreeTree(_PolynomialMember* pNode);
// A deep copy: code, values, text, children and (through its own copy) the instruction; the type
// and the bound object are not copied. Null for a null node, or when memory runs out (nothing of
// the copy is left then).
_PolynomialMember* CopyTree(const _PolynomialMember* pNode);
