#pragma once

#include "foundation/CompilerValue.h"

// Data type codes of the expression languages; they are the value types of CompilerValue_t.
inline constexpr int POLY_TYPE_INTEGER = COMPILER_VALUE_INTEGER;
inline constexpr int POLY_TYPE_BOOLEAN = COMPILER_VALUE_BOOLEAN;
inline constexpr int POLY_TYPE_FLOAT = COMPILER_VALUE_FLOAT;
// The running variable of sum and prod.
inline constexpr int POLY_TYPE_LOOPVAR = COMPILER_VALUE_EMPTY;
inline constexpr int POLY_TYPE_MOVIE = COMPILER_VALUE_MOVIE;
inline constexpr int POLY_TYPE_IMAGE = COMPILER_VALUE_IMAGE;
inline constexpr int POLY_TYPE_CURVE = COMPILER_VALUE_CURVE;
inline constexpr int POLY_TYPE_STRING = COMPILER_VALUE_STRING;
inline constexpr int POLY_TYPE_HANDLE = COMPILER_VALUE_HANDLE;
// Fills the argument slots a prototype does not use.
inline constexpr int POLY_TYPE_NONE = 14;

inline constexpr int POLY_MAX_ARGUMENTS = 5;
inline constexpr int POLY_MAX_PROTOTYPES = 4;

// One signature of a function or an operator.
struct _PolynomialCompilerPrototype_t
{
    int m_iResultType = POLY_TYPE_NONE;
    int m_piArgumentTypes[POLY_MAX_ARGUMENTS] = {POLY_TYPE_NONE, POLY_TYPE_NONE, POLY_TYPE_NONE,
                                                 POLY_TYPE_NONE, POLY_TYPE_NONE};
    int m_iArgumentCount = 0;
};

// A prototype of the result type and the given argument types; the slots after them hold
// POLY_TYPE_NONE.
template <class... Types>
constexpr _PolynomialCompilerPrototype_t MakePrototype(int iResultType, Types... types)
{
    static_assert(sizeof...(Types) <= POLY_MAX_ARGUMENTS);
    _PolynomialCompilerPrototype_t prototype;
    prototype.m_iResultType = iResultType;
    int index = 0;
    ((prototype.m_piArgumentTypes[index++] = types), ...);
    prototype.m_iArgumentCount = index;
    return prototype;
}

// The cost of passing a value of one type where a prototype expects another: 0 for the same type,
// 1 for Integer or LoopVar widened to Float, 11 for Float narrowed to Integer, -1 when the value
// cannot be passed.
int GetConversionCost(int iFromType, int iToType);
