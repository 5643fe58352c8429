#include "foundation/StringsArray.h"

#include <cstring>
#include <new>

#include "foundation/Logger.h"

CStringsArray::CStringsArray(const char* list)
{
    if (!list)
        return;
    try
    {
        if (*list == '\0')
            Add(CString());
        for (const char* text = list; *text != '\0'; text += std::strlen(text) + 1)
            Add(CString(text));
    }
    catch (const std::bad_alloc&)
    {
        RemoveAll();
        LogMessage("[CStringsArray::CStringsArray] Out of memory for the list of texts");
    }
}

int CStringsArray::Copy(const CStringsArray& other)
{
    CArray<CString>::Copy(other);
    return GetSize();
}

int CStringsArray::Find(const CString& text) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) == text)
            return i;
    return -1;
}

bool CStringsArray::operator==(const CStringsArray& other) const
{
    if (GetSize() != other.GetSize())
        return false;
    for (int i = 0; i < GetSize(); ++i)
        if (GetAt(i) != other.GetAt(i))
            return false;
    return true;
}

CStringsArray RemoveConsecutiveDuplicates(const CStringsArray& in)
{
    CStringsArray out;
    for (int i = 0; i < in.GetSize(); ++i)
        if (out.IsEmpty() || out[out.GetUpperBound()] != in[i])
            out.Add(in[i]);
    return out;
}

CString GetTextAt(const CStringArray& texts, int iIndex)
{
    return iIndex >= 0 && iIndex < texts.GetSize() ? texts[iIndex] : CString();
}
