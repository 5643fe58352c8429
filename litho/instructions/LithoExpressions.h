#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

#include "foundation/StringsArray.h"

struct LithoProgram_t;
struct _PolynomialMember;

// What the instructions do alike with the expressions they own.

// Four blanks per depth level.
CString LithoIndent(int iDepth);
// "true" or "false" by the expression's Boolean value; "false" when it does not evaluate.
CString LithoBooleanText(const _PolynomialMember* pExpression);
// The slot takes the expression and frees the one it held.
void LithoReplaceExpression(_PolynomialMember** ppSlot, _PolynomialMember* pExpression);
// A Float constant that prints its value, so that a figure placed, moved or scaled in the design
// window regenerates a source that compiles; null without memory.
_PolynomialMember* LithoNumberConstant(double lfValue);

// Lists of expressions ended by a null entry (channel names); a null list holds none.
int LithoCountExpressions(_PolynomialMember* const* ppList);
// A deep copy; null for a null list or without memory.
_PolynomialMember** LithoCopyExpressions(_PolynomialMember* const* ppList);
// Frees every expression and the list.
void LithoFreeExpressions(_PolynomialMember** ppList);

// An optional expression of the program image: the present marker and the expression's DSP form,
// or the absent marker alone. The bytes written (or counted); *pEstimate grows by the memory the
// DSP needs for it.
int SerializeChild(BYTE* pBuffer, const _PolynomialMember* pExpression, bool bCountOnly, int* pEstimate);
// The buffer from the offset on; null for a null buffer (counting).
BYTE* LithoImageAt(BYTE* pBuffer, int iOffset);

// The DAC range of the scan: a position is kept within it. A constant expression outside refuses
// the run ("Position outside the scan range: %s\n" with its text, FALSE); any other expression is
// wrapped into max(-32768, min(32767, ...)), so that host and DSP clamp alike.
BOOL LithoKeepInScanRange(_PolynomialMember** ppSlot, CStringArray* pReport);
// The expression's value as a double (an Integer converted); FALSE when it does not evaluate to a
// number.
BOOL LithoEvaluateNumber(const _PolynomialMember* pExpression, LithoProgram_t* pProgram, double* plfValue);
BOOL LithoEvaluateInteger(const _PolynomialMember* pExpression, LithoProgram_t* pProgram, int* piValue);
// Folds the constant parts of the expression with the program's symbols and expands the
// instructions it holds; FALSE when that reported an error.
BOOL LithoFoldExpression(_PolynomialMember** ppSlot, LithoProgram_t* pProgram, CStringArray* pReport);
// A position into DAC units by the factor, kept within the scan range; the text stays as written.
BOOL LithoScalePosition(_PolynomialMember** ppSlot, LithoProgram_t* pProgram, double lfFactor,
                        CStringArray* pReport);
