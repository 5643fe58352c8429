#include "foundation/SymbolTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/Logger.h"
#include "foundation/StringHelpers.h"

namespace
{
constexpr int TABLE_HEADER_BYTES = 8;
constexpr int SYMBOL_BYTES = 12;
constexpr int TABLE_MEMORY = 16;
constexpr int NODE_MEMORY = 8;
constexpr int SYMBOL_MEMORY = 64;

char* CopyName(const char* pszName)
{
    const std::size_t length = std::strlen(pszName);
    char* pszCopy = new (std::nothrow) char[length + 1];
    if (!pszCopy)
    {
        LogMessage("[SymbolSetName] Out of memory for a name of %zu characters", length);
        return nullptr;
    }
    std::memcpy(pszCopy, pszName, length + 1);
    return pszCopy;
}

void DeleteSymbol(CompilerSymbol_t* pSymbol)
{
    if (!pSymbol)
        return;
    delete[] pSymbol->m_pszName;
    delete pSymbol;
}

BYTE* WriteWord(BYTE* pBuffer, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        pBuffer[i] = static_cast<BYTE>(word >> (8 * i));
    return pBuffer + 4;
}

std::uint32_t FloatWord(double lfValue)
{
    const float value = static_cast<float>(lfValue);
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

BYTE* WriteSymbol(BYTE* pBuffer, const CompilerSymbol_t& symbol)
{
    pBuffer = WriteWord(pBuffer, static_cast<std::uint32_t>(symbol.m_value.m_iType));
    pBuffer = WriteWord(pBuffer, FloatWord(symbol.m_value.m_lfValue));
    return WriteWord(pBuffer, static_cast<std::uint32_t>(symbol.m_value.m_iValue));
}
} // namespace

int SymbolInit(CompilerSymbol_t* pSymbol, const char* pszName, const CompilerValue_t* pValue, int iConstant,
               int iPredefined)
{
    if (!pSymbol)
        return -1;
    pSymbol->m_pszName = nullptr;
    pSymbol->m_iConstant = iConstant;
    pSymbol->m_iPredefined = iPredefined;
    pSymbol->m_iReadOnly = 0;
    pSymbol->m_value = CompilerValue_t();
    SymbolSetValue(pSymbol, pValue);
    return SymbolSetName(pSymbol, pszName);
}

int SymbolSetName(CompilerSymbol_t* pSymbol, const char* pszName)
{
    if (!pSymbol || !pszName)
        return -1;
    char* pszCopy = CopyName(pszName);
    if (!pszCopy)
        return -1;
    delete[] pSymbol->m_pszName;
    pSymbol->m_pszName = pszCopy;
    return 0;
}

int SymbolGetName(const CompilerSymbol_t* pSymbol, char* pszBuffer, int length)
{
    if (!pSymbol || !pSymbol->m_pszName || !pszBuffer || length <= 0)
        return 0;
    const std::size_t count = std::min(std::strlen(pSymbol->m_pszName), static_cast<std::size_t>(length - 1));
    std::memcpy(pszBuffer, pSymbol->m_pszName, count);
    pszBuffer[count] = '\0';
    return 1;
}

void SymbolSetValue(CompilerSymbol_t* pSymbol, const CompilerValue_t* pValue)
{
    if (pSymbol)
        ValueCopy(&pSymbol->m_value, pValue);
}

void SymbolGetValue(const CompilerSymbol_t* pSymbol, CompilerValue_t* pValue)
{
    if (pSymbol)
        ValueCopy(pValue, &pSymbol->m_value);
}

void SymbolResetValue(CompilerSymbol_t* pSymbol)
{
    if (!pSymbol)
        return;
    pSymbol->m_value.m_iValue = 0;
    pSymbol->m_value.m_lfValue = 0.0;
    pSymbol->m_value.m_pObject = nullptr;
    std::memset(pSymbol->m_value.m_szText, 0, sizeof pSymbol->m_value.m_szText);
}

int SymbolIsConstant(const CompilerSymbol_t* pSymbol)
{
    return pSymbol ? pSymbol->m_iConstant : 0;
}

int SymbolIsPredefined(const CompilerSymbol_t* pSymbol)
{
    return pSymbol ? pSymbol->m_iPredefined : -1;
}

void SymbolSetPredefined(CompilerSymbol_t* pSymbol, int iPredefined)
{
    if (pSymbol)
        pSymbol->m_iPredefined = iPredefined;
}

int SymbolIsReadOnly(const CompilerSymbol_t* pSymbol)
{
    return pSymbol ? pSymbol->m_iReadOnly : 0;
}

void SymbolSetReadOnly(CompilerSymbol_t* pSymbol, int iReadOnly)
{
    if (pSymbol)
        pSymbol->m_iReadOnly = iReadOnly;
}

void SymbolTableInit(CompilerSymbolTable_t* pTable)
{
    if (pTable)
        *pTable = CompilerSymbolTable_t();
}

int SymbolTableAdd(CompilerSymbolTable_t* pTable, const char* pszName, const CompilerValue_t* pValue,
                   int iConstant, int iPredefined)
{
    if (!pTable || !pszName || !pValue || pTable->m_iFrozen || SymbolTableFind(pTable, pszName) >= 0)
        return -1;
    CompilerSymbol_t* pSymbol = new (std::nothrow) CompilerSymbol_t;
    CompilerSymbolNode_t* pNode = new (std::nothrow) CompilerSymbolNode_t;
    if (!pSymbol || !pNode || SymbolInit(pSymbol, pszName, pValue, iConstant, iPredefined) != 0)
    {
        LogMessage("[SymbolTableAdd] Out of memory for the symbol %s", pszName);
        DeleteSymbol(pSymbol);
        delete pNode;
        return -1;
    }
    pNode->m_pSymbol = pSymbol;
    CompilerSymbolNode_t** ppLink = &pTable->m_pHead;
    while (*ppLink)
        ppLink = &(*ppLink)->m_pNext;
    *ppLink = pNode;
    return pTable->m_iCount++;
}

int SymbolTableFind(const CompilerSymbolTable_t* pTable, const char* pszName)
{
    if (!pTable || !pszName || pTable->m_iFrozen)
        return -1;
    int index = 0;
    for (const CompilerSymbolNode_t* pNode = pTable->m_pHead; pNode; pNode = pNode->m_pNext, ++index)
        if (CompareNames(pNode->m_pSymbol->m_pszName, pszName) == 0)
            return index;
    return -1;
}

CompilerSymbol_t* SymbolTableFindSymbol(const CompilerSymbolTable_t* pTable, const char* pszName)
{
    return SymbolTableGetSymbol(pTable, SymbolTableFind(pTable, pszName));
}

CompilerSymbol_t* SymbolTableGetSymbol(const CompilerSymbolTable_t* pTable, int index)
{
    if (!pTable || index < 0 || index >= pTable->m_iCount)
        return nullptr;
    if (pTable->m_iFrozen)
        return pTable->m_pSymbols ? &pTable->m_pSymbols[index] : nullptr;
    const CompilerSymbolNode_t* pNode = pTable->m_pHead;
    for (int i = 0; i < index && pNode; ++i)
        pNode = pNode->m_pNext;
    return pNode ? pNode->m_pSymbol : nullptr;
}

void SymbolTableGetName(const CompilerSymbolTable_t* pTable, int index, int* pFound, char* pszBuffer,
                        int length)
{
    int found = 0;
    if (pTable && !pTable->m_iFrozen)
        found = SymbolGetName(SymbolTableGetSymbol(pTable, index), pszBuffer, length);
    if (pFound)
        *pFound = found;
}

int SymbolTableGetValue(const CompilerSymbolTable_t* pTable, int index, CompilerValue_t* pValue)
{
    const CompilerSymbol_t* pSymbol = SymbolTableGetSymbol(pTable, index);
    if (!pSymbol || !pValue)
        return 0;
    SymbolGetValue(pSymbol, pValue);
    return 1;
}

int SymbolTableSetValue(CompilerSymbolTable_t* pTable, int index, const CompilerValue_t* pValue)
{
    CompilerSymbol_t* pSymbol = SymbolTableGetSymbol(pTable, index);
    if (!pSymbol || !pValue || pSymbol->m_iConstant)
        return 0;
    SymbolSetValue(pSymbol, pValue);
    return 1;
}

void SymbolTableResetVariables(CompilerSymbolTable_t* pTable)
{
    if (!pTable)
        return;
    for (int i = 0; i < pTable->m_iCount; ++i)
    {
        CompilerSymbol_t* pSymbol = SymbolTableGetSymbol(pTable, i);
        if (pSymbol && !pSymbol->m_iConstant)
            SymbolResetValue(pSymbol);
    }
}

int SymbolTableFreeze(CompilerSymbolTable_t* pDestination, const CompilerSymbolTable_t* pSource)
{
    if (!pDestination || !pSource || pDestination == pSource || pSource->m_iFrozen || pSource->m_iCount <= 0)
        return -1;
    CompilerSymbol_t* pSymbols =
        new (std::nothrow) CompilerSymbol_t[static_cast<std::size_t>(pSource->m_iCount)];
    if (!pSymbols)
    {
        LogMessage("[SymbolTableFreeze] Out of memory for %d symbols", pSource->m_iCount);
        return -1;
    }
    int index = 0;
    for (const CompilerSymbolNode_t* pNode = pSource->m_pHead; pNode && index < pSource->m_iCount;
         pNode = pNode->m_pNext, ++index)
    {
        pSymbols[index].m_iConstant = pNode->m_pSymbol->m_iConstant;
        pSymbols[index].m_iPredefined = pNode->m_pSymbol->m_iPredefined;
        pSymbols[index].m_iReadOnly = pNode->m_pSymbol->m_iReadOnly;
        ValueCopy(&pSymbols[index].m_value, &pNode->m_pSymbol->m_value);
    }
    SymbolTableDestroy(pDestination);
    pDestination->m_iCount = pSource->m_iCount;
    pDestination->m_iFrozen = 1;
    pDestination->m_pSymbols = pSymbols;
    return 0;
}

void SymbolTableTruncate(CompilerSymbolTable_t* pTable, int iKeep)
{
    if (!pTable || pTable->m_iFrozen || iKeep < 0 || iKeep >= pTable->m_iCount)
        return;
    CompilerSymbolNode_t** ppLink = &pTable->m_pHead;
    for (int i = 0; i < iKeep; ++i)
        ppLink = &(*ppLink)->m_pNext;
    CompilerSymbolNode_t* pNode = *ppLink;
    *ppLink = nullptr;
    while (pNode)
    {
        CompilerSymbolNode_t* pNext = pNode->m_pNext;
        DeleteSymbol(pNode->m_pSymbol);
        delete pNode;
        pNode = pNext;
    }
    pTable->m_iCount = iKeep;
}

void SymbolTableClear(CompilerSymbolTable_t* pTable)
{
    SymbolTableTruncate(pTable, 0);
}

void SymbolTableDestroy(CompilerSymbolTable_t* pTable)
{
    if (!pTable)
        return;
    if (pTable->m_iFrozen)
    {
        delete[] pTable->m_pSymbols;
        SymbolTableInit(pTable);
        return;
    }
    SymbolTableClear(pTable);
}

int SymbolTableWrite(BYTE* pBuffer, const CompilerSymbolTable_t* pTable, bool bCountOnly, int* pSize)
{
    if (!pTable)
        return 0;
    const bool bCopy = !bCountOnly && pBuffer;
    if (bCopy)
    {
        pBuffer = WriteWord(pBuffer, static_cast<std::uint32_t>(pTable->m_iFrozen));
        pBuffer = WriteWord(pBuffer, static_cast<std::uint32_t>(pTable->m_iCount));
    }
    if (pSize)
        *pSize += TABLE_MEMORY;
    int count = 0;
    if (pTable->m_iFrozen)
    {
        for (; pTable->m_pSymbols && count < pTable->m_iCount; ++count)
            if (bCopy)
                pBuffer = WriteSymbol(pBuffer, pTable->m_pSymbols[count]);
    }
    else
    {
        for (const CompilerSymbolNode_t* pNode = pTable->m_pHead; pNode; pNode = pNode->m_pNext, ++count)
        {
            if (bCopy)
                pBuffer = WriteSymbol(pBuffer, *pNode->m_pSymbol);
            if (pSize)
                *pSize += NODE_MEMORY;
        }
    }
    if (pSize)
        *pSize += SYMBOL_MEMORY * count;
    return TABLE_HEADER_BYTES + SYMBOL_BYTES * count;
}
