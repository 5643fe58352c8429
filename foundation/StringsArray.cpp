#include "foundation/StringsArray.h"

#include <cstring>

CStringsArray::CStringsArray(const char* list)
{
    if (!list)
        return;
    if (*list == '\0')
    {
        Add(CString());
        return;
    }
    for (const char* text = list; *text != '\0'; text += std::strlen(text) + 1)
        Add(CString(text));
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
