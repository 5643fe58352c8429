#pragma once

#include <atomic>

#include "foundation/CompilerValue.h"
#include "foundation/StringsArray.h"
#include "foundation/SymbolTable.h"
#include "litho/expression/PolynomialMember.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

struct LithoProgram_t;

// Evaluation and operations of compiled expression trees. Every function takes a null node.

// Codes of Evaluate; 0 is success.
enum PolynomialError_t
{
    POLY_EVAL_OK = 0,
    POLY_EVAL_NO_CURVE = 1,
    POLY_EVAL_CURVE_LINE = 2,
    POLY_EVAL_NO_IMAGE = 3,
    POLY_EVAL_DIVISION_BY_ZERO = 4,
    POLY_EVAL_NEGATIVE_ROOT = 5,
    POLY_EVAL_LOGARITHM = 6,
    POLY_EVAL_ARC_RANGE = 7,
    POLY_EVAL_UNKNOWN_CODE = 8,
    POLY_EVAL_NULL_NODE = 9,
    POLY_EVAL_SUM_STEP = 10,
    POLY_EVAL_PROD_STEP = 11,
    POLY_EVAL_NO_VARIABLE = 12,
    POLY_EVAL_NO_VALUE = 13,
    POLY_EVAL_MOVIE_FRAME = 14,
    POLY_EVAL_NO_MOVIE = 15,
    POLY_EVAL_WRONG_TYPE = COMPILER_ERROR_WRONG_TYPE,
    // A sum or product stopped by the evaluating thread's stop flag.
    POLY_EVAL_STOPPED = 17
};

// The formula generator's sampling functions (codes 39 to 47) with their evaluated arguments:
// the error code, the result into *pResult and an offending index's text into pszMessage (may be
// null). Registered by the generator's compiler; without one the codes are unknown.
using PolynomialGeneratorFunction = int (*)(int iCode, const CompilerValue_t* pArguments,
                                            CompilerValue_t* pResult, char* pszMessage);
void SetPolynomialGeneratorFunction(PolynomialGeneratorFunction pFunction);
// The flag that ends the sum and prod loops of this thread's evaluations when it is set (null:
// none): a run that is asked to stop leaves any loop at its next round.
void SetEvaluationStopFlag(const std::atomic<BOOL>* pStop);

// Room the message buffer of Evaluate needs.
inline constexpr int POLY_EVAL_MESSAGE_LENGTH = 16;

// The value of the tree into *pResult; an error code, 0 on success. Without a table the current
// lithography program's symbols are read. Integer arithmetic wraps at 32 bits; conversions to
// Integer saturate (NaN gives 0). An operand of the wrong type gives 16 with the result computed
// from what the operand read as. pszMessage (POLY_EVAL_MESSAGE_LENGTH characters, may be null)
// receives the text of an offending index; pContext goes to the lithography value functions.
// Allocates nothing.
int Evaluate(const _PolynomialMember* pNode, const CompilerSymbolTable_t* pSymbols, CompilerValue_t* pResult,
             char* pszMessage, LithoProgram_t* pContext);
// The Boolean value with the program's symbols; *pbOk (when given) tells whether the evaluation
// succeeded, and is left alone for a null node.
BOOL EvaluateBoolean(const _PolynomialMember* pNode, LithoProgram_t* pContext, BOOL* pbOk);
// FALSE when the tree holds a condition, a sum or product, a value function, rand or a variable.
BOOL IsConstant(const _PolynomialMember* pNode);
// Children first, each constant sub-tree becomes the constant of its value (keeping its text);
// an embedded instruction folds itself and may offer a replacement. A constant of another type than
// Integer, Boolean, Float or handle stays whole and gives FALSE, as does a null slot.
BOOL FoldConstants(_PolynomialMember** ppNode, LithoProgram_t* pProgram, CStringArray* pMessages);
// A constant tree becomes the Float constant of its value times the factor (or plus the addend);
// another becomes the first operand of a new "*" (or "+") with the Float constant. A constant that
// does not evaluate stays as it is; FALSE for one that is neither Integer nor Float, or no memory.
BOOL MultiplyByConstant(_PolynomialMember** ppNode, LithoProgram_t* pContext, double lfFactor);
BOOL AddConstant(_PolynomialMember** ppNode, LithoProgram_t* pContext, double lfAddend);
void SetText(_PolynomialMember* pNode, const CString& text);
// Empty for a null node.
CString GetText(const _PolynomialMember* pNode);
// The node in the DSP's form (code, value as a single, int value, then each of the five children
// and the instruction as a marker followed by its form); the bytes written, or that would be with
// bCountOnly. *pSize, when given, grows by 56 per node.
int SerializeTree(BYTE* pBuffer, const _PolynomialMember* pNode, bool bCountOnly, int* pSize);
