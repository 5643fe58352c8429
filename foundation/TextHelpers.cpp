#include "foundation/TextHelpers.h"

#include <cstring>
#include <new>
#include <string>

#include "foundation/Logger.h"

namespace
{
const char* const LITHOGRAPHY_OPENINGS[] = {"//", "/*", "begin"};

char FoldAscii(char ch)
{
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool IsInside(int index, const CStringArray& array)
{
    return index >= 0 && index < array.GetSize();
}
} // namespace

CString GetSubstringAfter(CString text, const char* pszMarker, char terminator)
{
    if (!pszMarker)
        return CString();
    const int position = text.Find(pszMarker);
    if (position < 0)
        return CString();
    const CString after = text.Mid(position + static_cast<int>(std::strlen(pszMarker)));
    const int end = after.Find(terminator);
    return end < 0 ? after : after.Left(end);
}

CString RemoveAllOccurrences(CString text, CString pattern)
{
    const std::size_t patternLength = static_cast<std::size_t>(pattern.GetLength());
    if (patternLength == 0)
        return text;
    // One pass with the result as a stack: an occurrence is removed as soon as it is complete, which
    // gives the same text as deleting the leftmost occurrence again and again, in linear time.
    std::string result;
    try
    {
        result.reserve(static_cast<std::size_t>(text.GetLength()));
        for (int i = 0; i < text.GetLength(); ++i)
        {
            result += text[i];
            if (result.size() >= patternLength &&
                result.compare(result.size() - patternLength, patternLength, pattern.GetString()) == 0)
                result.resize(result.size() - patternLength);
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[RemoveAllOccurrences] Out of memory for a text of %d characters", text.GetLength());
        return text;
    }
    return CString(std::string_view(result));
}

bool EqualPrefixNoCase(CString a, CString b, int n)
{
    if (a.GetLength() < n || b.GetLength() < n)
        return false;
    for (int i = 0; i < n; ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

bool IsLithographyCodeText(CString text)
{
    text.TrimLeft();
    text.MakeLower();
    for (const char* pszOpening : LITHOGRAPHY_OPENINGS)
        if (std::strncmp(text.GetString(), pszOpening, std::strlen(pszOpening)) == 0)
            return true;
    return false;
}

CString TextBeforeParenthesis(CString text)
{
    const int position = text.Find('(');
    return position < 0 ? text : text.Left(position);
}

int IndexOfString(const CString* pArray, CString text, int count)
{
    if (!pArray)
        return -1;
    for (int i = 0; i < count; ++i)
        if (pArray[i] == text)
            return i;
    return -1;
}

int SearchSortedPairs(int low, int high, CString key, CString subkey, const CStringArray* pKeys,
                      const CStringArray* pSubkeys, bool bNearest)
{
    if (!pKeys || !pSubkeys)
        return -1;
    const CStringArray& keys = *pKeys;
    const CStringArray& subkeys = *pSubkeys;
    // Iterative form of the halving search; every step narrows [low, high] as the recursion would.
    for (;;)
    {
        if (!IsInside(low, keys) || !IsInside(high, keys) || !IsInside(low, subkeys) ||
            !IsInside(high, subkeys))
            return -1;
        if (low >= high && !(keys[low] == key && subkeys[low] == subkey))
        {
            if (bNearest)
                return low;
            return subkey.IsEmpty() && keys[low] == key ? low : -1;
        }
        const int mid = low + (high - low) / 2;
        if (keys[mid] != key)
        {
            if (keys[mid].CompareNoCase(key) < 0)
                low = mid + 1;
            else
                high = mid - 1;
            continue;
        }
        if (subkey.IsEmpty())
        {
            int first = mid;
            while (first > 0 && keys[first - 1] == key)
                --first;
            return first;
        }
        if (subkeys[mid] == subkey)
            return mid;
        if (subkeys[mid].CompareNoCase(subkey) >= 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
}

void AppendTokenChildren(const CToken& parent, CArray<CToken>* pTarget)
{
    if (!pTarget)
        return;
    try
    {
        for (int i = 0; i < parent.GetChildCount(); ++i)
            pTarget->Add(*parent.GetChild(i));
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[AppendTokenChildren] Out of memory after %d tokens", pTarget->GetSize());
    }
}
