#pragma once

#include "foundation/CompilerValue.h"
#include "platform/win/Types.h"

// The named values of a program: the predefined constants and the declared variables. A table is
// open (a list in the order of adding, searchable by name) until it is frozen into a copy that is
// one array without names, which is what a compiled program runs with and writes to the DSP.

struct CompilerSymbol_t
{
    // Owned, zero-terminated; null in a frozen table.
    char* m_pszName = nullptr;
    // Nonzero: the value cannot be set and is not reset.
    int m_iConstant = 0;
    int m_iPredefined = 0;
    CompilerValue_t m_value;
    // Nonzero: the program may read the value but not assign it (a loop's running variable); the
    // mark lives in the table only and never reaches the program image.
    int m_iReadOnly = 0;
};

struct CompilerSymbolNode_t
{
    CompilerSymbolNode_t* m_pNext = nullptr;
    CompilerSymbol_t* m_pSymbol = nullptr;
};

struct CompilerSymbolTable_t
{
    CompilerSymbolNode_t* m_pHead = nullptr;
    int m_iCount = 0;
    int m_iFrozen = 0;
    // The symbols of a frozen table, m_iCount of them.
    CompilerSymbol_t* m_pSymbols = nullptr;
};

// 0, or -1 when the name cannot be copied (no symbol, no name, out of memory).
int SymbolInit(CompilerSymbol_t* pSymbol, const char* pszName, const CompilerValue_t* pValue, int iConstant,
               int iPredefined);
int SymbolSetName(CompilerSymbol_t* pSymbol, const char* pszName);
// Copies at most length - 1 characters and always terminates the buffer; 0 when nothing could be
// copied (no symbol, no name, no buffer or no room), 1 otherwise.
int SymbolGetName(const CompilerSymbol_t* pSymbol, char* pszBuffer, int length);
void SymbolSetValue(CompilerSymbol_t* pSymbol, const CompilerValue_t* pValue);
void SymbolGetValue(const CompilerSymbol_t* pSymbol, CompilerValue_t* pValue);
// Integer 0, float 0, no object, empty text; the type stays.
void SymbolResetValue(CompilerSymbol_t* pSymbol);
// 0 for no symbol.
int SymbolIsConstant(const CompilerSymbol_t* pSymbol);
// -1 for no symbol.
int SymbolIsPredefined(const CompilerSymbol_t* pSymbol);
void SymbolSetPredefined(CompilerSymbol_t* pSymbol, int iPredefined);
// 0 for no symbol.
int SymbolIsReadOnly(const CompilerSymbol_t* pSymbol);
void SymbolSetReadOnly(CompilerSymbol_t* pSymbol, int iReadOnly);

void SymbolTableInit(CompilerSymbolTable_t* pTable);
// Index of the new last symbol, or -1 for a missing argument, a frozen table, a name already
// present (names agree when their first 19 characters do, ignoring case) or no memory.
int SymbolTableAdd(CompilerSymbolTable_t* pTable, const char* pszName, const CompilerValue_t* pValue,
                   int iConstant, int iPredefined);
// -1 (null) when the name is absent or the table is frozen.
int SymbolTableFind(const CompilerSymbolTable_t* pTable, const char* pszName);
CompilerSymbol_t* SymbolTableFindSymbol(const CompilerSymbolTable_t* pTable, const char* pszName);
// Null outside [0, count).
CompilerSymbol_t* SymbolTableGetSymbol(const CompilerSymbolTable_t* pTable, int index);
// Copies the name as SymbolGetName does and sets *pFound to 1; 0 and nothing copied for a frozen
// table, a bad index or a bad buffer.
void SymbolTableGetName(const CompilerSymbolTable_t* pTable, int index, int* pFound, char* pszBuffer,
                        int length);
// 1 and a copy of the value, or 0.
int SymbolTableGetValue(const CompilerSymbolTable_t* pTable, int index, CompilerValue_t* pValue);
// 0 when the symbol is missing or constant; otherwise copies the value in and returns 1.
int SymbolTableSetValue(CompilerSymbolTable_t* pTable, int index, const CompilerValue_t* pValue);
void SymbolTableResetVariables(CompilerSymbolTable_t* pTable);
// Makes the destination (initialised, open or frozen; its old content is freed) a frozen copy of
// the open source; 0, or -1 for an empty or frozen source or no memory.
int SymbolTableFreeze(CompilerSymbolTable_t* pDestination, const CompilerSymbolTable_t* pSource);
// Keeps the first symbols of an open table and frees the rest; a count at or above the table's,
// a negative count or a frozen table leaves it alone.
void SymbolTableTruncate(CompilerSymbolTable_t* pTable, int iKeep);
// Empties an open table; a frozen table is left alone (SymbolTableDestroy frees it).
void SymbolTableClear(CompilerSymbolTable_t* pTable);
void SymbolTableDestroy(CompilerSymbolTable_t* pTable);
// The table's part of the program image: 32-bit little-endian words, the frozen flag, the count,
// then type, float value (as a 32-bit float) and integer value of every symbol. Nothing is copied
// with bCountOnly; the number of bytes is returned either way. pSize, when given, grows by the
// memory the table takes: 16, 8 per list node and 64 per symbol.
int SymbolTableWrite(BYTE* pBuffer, const CompilerSymbolTable_t* pTable, bool bCountOnly, int* pSize);
