#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

using CStringArray = CArray<CString>;

// The program's array of texts.
class CStringsArray : public CArray<CString>
{
public:
    CStringsArray() = default;
    CStringsArray(const CStringsArray& other) = default;
    // One element per text of a list of zero-terminated texts ending with an empty text; a list
    // that starts with an empty text gives one empty element. Empty, with a log line, without memory.
    explicit CStringsArray(const char* list);
    ~CStringsArray() override = default;
    CStringsArray& operator=(const CStringsArray& other) = default;

    int Copy(const CStringsArray& other);
    int Find(const CString& text) const;

    bool operator==(const CStringsArray& other) const;
    bool operator!=(const CStringsArray& other) const { return !(*this == other); }
};

CStringsArray RemoveConsecutiveDuplicates(const CStringsArray& in);
// The text at the index; empty out of range.
CString GetTextAt(const CStringArray& texts, int iIndex);
