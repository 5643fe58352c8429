#include "foundation/ParametersFile.h"

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CommonStreamInterface.h"
#include "foundation/StringStream.h"
#include "foundation/ValueTexts.h"
#include "foundation/ZoltStream.h"
#include "platform/win/CRuntime.h"
#include "platform/win/File.h"
#include "platform/win/SafeSave.h"

namespace
{

const char* const LINE_END = "\r\n";

// Order of the entries: section, then key, both ignoring case.
int CompareEntries(const CString& sectionA, const CString& keyA, const CString& sectionB, const CString& keyB)
{
    const int bySection = sectionA.CompareNoCase(sectionB);
    return bySection != 0 ? bySection : keyA.CompareNoCase(keyB);
}

// The first index whose entry does not come before the probe (with an empty key only sections
// are compared), or for bAfterEqual the first whose entry comes after it.
int BoundEntry(const CStringsArray& sections, const CStringsArray& keys, const CString& section,
               const CString& key, bool bAfterEqual)
{
    int low = 0;
    int high = std::min(sections.GetSize(), keys.GetSize());
    while (low < high)
    {
        const int mid = low + (high - low) / 2;
        const int order = key.IsEmpty() ? sections[mid].CompareNoCase(section)
                                        : CompareEntries(sections[mid], keys[mid], section, key);
        if (order < 0 || (bAfterEqual && order == 0))
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

CString EncodedLine(const CString& key, const CString& value)
{
    CString written = CParametersFile::EscapeText(value, true);
    written.Trim();
    return "    " + CParametersFile::EscapeText(key, true) + ": " + written + LINE_END;
}

} // namespace

CParametersFile::CParametersFile(const CParametersFile& other)
{
    const auto lock = other.LockEntries();
    m_iLayout = other.m_iLayout;
    m_arrSections.Copy(other.m_arrSections);
    m_arrKeys.Copy(other.m_arrKeys);
    m_arrValues.Copy(other.m_arrValues);
}

void CParametersFile::Copy(const CParametersFile& other)
{
    const std::scoped_lock lock(m_entriesLock, other.m_entriesLock);
    m_iLayout = other.m_iLayout;
    m_arrSections.Copy(other.m_arrSections);
    m_arrKeys.Copy(other.m_arrKeys);
    m_arrValues.Copy(other.m_arrValues);
}

void CParametersFile::SetRealRect(CString section, CString key, const CRealRect& rect)
{
    SetString(section, key, RealRectToText(rect));
}

void CParametersFile::SetColor(CString section, CString key, COLORREF color)
{
    SetString(section, key, RgbColorToText(color));
}

void CParametersFile::SetDateTime(CString section, CString key, const CDateTime& dateTime)
{
    SetString(section, key, dateTime.FormatDateTime(TRUE));
}

void CParametersFile::SetMeasure(CString section, CString key, const CMeasure& measure)
{
    CString text;
    text.Format("%.6g %s", measure.GetValue(nullptr), static_cast<const char*>(measure.GetUnit()));
    SetString(section, key, text);
}

void CParametersFile::SetRealPointWithUnits(CString section, CString key, const CRealPointWithUnits& point)
{
    SetString(section, key, RealPointWithUnitsToText(point));
}

void CParametersFile::SetRealPoint(CString section, CString key, double x, double y)
{
    SetString(section, key, RealPointToText(CRealPoint(x, y)));
}

void CParametersFile::SetIntPoint(CString section, CString key, int x, int y)
{
    CString text;
    text.Format("(%i, %i)", x, y);
    SetString(section, key, text);
}

void CParametersFile::SetBool(CString section, CString key, bool bValue)
{
    SetString(section, key, bValue ? "Yes" : "No");
}

void CParametersFile::SetInt(CString section, CString key, int iValue)
{
    CString text;
    text.Format("%i", iValue);
    SetString(section, key, text);
}

void CParametersFile::SetNumber(CString section, CString key, double lfValue)
{
    CString text;
    text.Format("%.6g", lfValue);
    SetString(section, key, text);
}

void CParametersFile::SetString(CString section, CString key, CString value)
{
    const auto lock = LockEntries();
    InsertEntry(m_arrSections, m_arrKeys, m_arrValues, section, key, value);
}

void CParametersFile::AppendLine(CString section, CString key, const CString& line)
{
    const auto lock = LockEntries();
    const int index = FindKey(section, key);
    if (index < 0)
    {
        SetString(section, key, line);
        return;
    }
    OnModified();
    CString& value = m_arrValues[index];
    const bool bWasEmpty = value.IsEmpty();
    value.TrimLeft();
    if (!value.IsEmpty())
        value += LINE_END;
    value += line;
    if (!bWasEmpty || !line.IsEmpty())
        m_bModified = true;
}

CString CParametersFile::GetString(CString section, CString key, CString, bool)
{
    const auto lock = LockEntries();
    const int index = FindKey(section, key);
    return index >= 0 ? m_arrValues[index] : CString();
}

double CParametersFile::GetNumber(CString section, CString key)
{
    const CString text = GetString(section, key, "Number", true);
    return text.IsEmpty() ? 0.0 : AtofC(text);
}

bool CParametersFile::GetBool(CString section, CString key)
{
    CString text = GetString(section, key, "Bool", true);
    return text.MakeLower() == "yes";
}

CRealPoint CParametersFile::GetRealPoint(CString section, CString key)
{
    return ParseRealPoint(GetString(section, key, "Real point", true));
}

CRealPointWithUnits CParametersFile::GetRealPointWithUnits(CString section, CString key)
{
    return ParseRealPointWithUnits(GetString(section, key, "Real point with units", true));
}

CMeasure CParametersFile::GetMeasure(CString section, CString key, bool* pbUnitMissing)
{
    const CString text = GetString(section, key, "Measure", true);
    const char* start = text;
    char* end = nullptr;
    const double value = StrtodC(start, &end);
    if (end == start)
        return CMeasure(0.0, "a.u.");
    // The unit is everything after the number, so "Number of events" stays whole.
    CString unit(end);
    unit.Trim(BLANKS);
    if (unit.IsEmpty() && pbUnitMissing)
        *pbUnitMissing = true;
    return CMeasure(value, unit);
}

CDateTime CParametersFile::GetDateTime(CString section, CString key)
{
    CDateTime dateTime;
    dateTime.FromString(GetString(section, key, "Date time", true));
    return dateTime;
}

COLORREF CParametersFile::GetColor(CString section, CString key)
{
    return ParseRgbColor(GetString(section, key, "Color", true));
}

CRealRect CParametersFile::GetRealRect(CString section, CString key)
{
    CRealRect rect(-1.0, -1.0, -1.0, -1.0);
    ParseRealRect(GetString(section, key, "RealRect", true), &rect);
    return rect;
}

void CParametersFile::InsertEntry(CStringsArray& sections, CStringsArray& keys, CStringsArray& values,
                                  CString section, CString key, CString value)
{
    const auto lock = LockEntries();
    OnModified();
    if (section.IsEmpty() || key.IsEmpty())
        return;
    const int found = SearchEntry(sections, keys, section, key, false);
    if (found >= 0)
    {
        if (values[found] != value)
            m_bModified = true;
        values[found] = value;
        return;
    }
    m_bModified = true;
    const int at = SearchEntry(sections, keys, section, key, true);
    sections.InsertAt(at, section);
    keys.InsertAt(at, key);
    values.InsertAt(at, value);
}

void CParametersFile::MergeFrom(CParametersFile& source)
{
    const CStringsArray sections = source.GetSections();
    for (int i = 0; i < sections.GetSize(); ++i)
    {
        const CStringsArray keys = source.GetAllSectionKeys(sections[i]);
        for (int k = 0; k < keys.GetSize(); ++k)
            SetString(sections[i], keys[k], source.GetString(sections[i], keys[k], "String", true));
    }
}

void CParametersFile::SetSectionOfAllEntries(CString name)
{
    const auto lock = LockEntries();
    for (int i = 0; i < m_arrSections.GetSize(); ++i)
        m_arrSections[i] = name;
}

int CParametersFile::SearchEntry(const CStringsArray& sections, const CStringsArray& keys,
                                 const CString& section, const CString& key, bool bInsert)
{
    if (bInsert)
        return BoundEntry(sections, keys, section, key, true);
    const int count = std::min(sections.GetSize(), keys.GetSize());
    // Case variants of the probe stand in one run; the exact entry may be anywhere in it.
    for (int i = BoundEntry(sections, keys, section, key, false); i < count; ++i)
    {
        const int order = key.IsEmpty() ? sections[i].CompareNoCase(section)
                                        : CompareEntries(sections[i], keys[i], section, key);
        if (order != 0)
            break;
        if (sections[i] == section && (key.IsEmpty() || keys[i] == key))
            return i;
    }
    return -1;
}

int CParametersFile::FindKey(CString section, CString key, bool bInsert) const
{
    const auto lock = LockEntries();
    return SearchEntry(m_arrSections, m_arrKeys, section, key, bInsert);
}

bool CParametersFile::HasKey(CString section, CString key) const
{
    return FindKey(section, key) != -1;
}

bool CParametersFile::HasEntry(const CStringsArray& sections, const CStringsArray& keys, CString section,
                               CString key)
{
    return SearchEntry(sections, keys, section, key, false) != -1;
}

int CParametersFile::FindSection(CString section) const
{
    return FindKey(section, CString());
}

bool CParametersFile::HasSection(CString section) const
{
    return GetSectionKeys(section).GetSize() > 0;
}

CStringsArray CParametersFile::GetSectionKeys(CString section) const
{
    const auto lock = LockEntries();
    CStringsArray keys;
    int i = 0;
    while (i < m_arrSections.GetSize() && m_arrSections[i] != section)
        ++i;
    for (; i < m_arrSections.GetSize() && m_arrSections[i] == section; ++i)
        keys.Add(m_arrKeys[i]);
    return keys;
}

CStringsArray CParametersFile::GetAllSectionKeys(CString section) const
{
    const auto lock = LockEntries();
    CStringsArray keys;
    for (int i = 0; i < m_arrSections.GetSize(); ++i)
        if (m_arrSections[i] == section)
            keys.Add(m_arrKeys[i]);
    return keys;
}

CStringsArray CParametersFile::GetSections() const
{
    const auto lock = LockEntries();
    return RemoveConsecutiveDuplicates(m_arrSections);
}

bool CParametersFile::RemoveKey(CString section, CString key)
{
    const auto lock = LockEntries();
    bool bRemoved = false;
    for (int index = FindKey(section, key); index != -1; index = FindKey(section, key))
    {
        m_arrKeys.RemoveAt(index);
        m_arrSections.RemoveAt(index);
        m_arrValues.RemoveAt(index);
        m_bModified = true;
        bRemoved = true;
    }
    return bRemoved;
}

void CParametersFile::RemoveSection(CString section)
{
    const auto lock = LockEntries();
    OnModified();
    const int first = FindSection(section);
    if (first < 0)
        return;
    int count = 0;
    while (first + count < m_arrSections.GetSize() && m_arrSections[first + count] == section)
        ++count;
    m_arrSections.RemoveAt(first, count);
    m_arrKeys.RemoveAt(first, count);
    m_arrValues.RemoveAt(first, count);
    m_bModified = true;
}

void CParametersFile::RemoveAll()
{
    const auto lock = LockEntries();
    OnModified();
    m_arrSections.RemoveAll();
    m_arrKeys.RemoveAll();
    m_arrValues.RemoveAll();
    m_bModified = true;
}

bool CParametersFile::SplitLine(const CString& line, CString* key, CString* value)
{
    int separator = line.Find(':');
    if (separator <= 0)
        separator = line.Find('=');
    if (separator <= 0)
        return false;
    // Trimmed in the written form, so that a line break at either end (written "\n") stays.
    CString written = line.Left(separator);
    *key = EscapeText(written.Trim(BLANKS), false);
    written = line.Mid(separator + 1);
    *value = EscapeText(written.Trim(BLANKS), false);
    return true;
}

void CParametersFile::ReadEntries(CCommonStreamInterface* pStream, CStringsArray& sections,
                                  CStringsArray& keys, CStringsArray& values, bool bMergeDuplicates)
{
    std::map<std::pair<std::string, std::string>, int> read;
    CString section;
    CString line;
    while (pStream->ReadString(line))
    {
        line.Trim(BLANKS);
        const CString name = ParseSectionLine(line);
        if (!name.IsEmpty())
        {
            section = name;
            continue;
        }
        CString key;
        CString value;
        if (section.IsEmpty() || !SplitLine(line, &key, &value) || key.IsEmpty())
            continue;
        if (bMergeDuplicates)
        {
            const auto [it, bNew] =
                read.try_emplace({std::string(section, static_cast<std::size_t>(section.GetLength())),
                                  std::string(key, static_cast<std::size_t>(key.GetLength()))},
                                 values.GetSize());
            if (!bNew)
            {
                values[it->second] = value;
                continue;
            }
        }
        sections.Add(section);
        keys.Add(key);
        values.Add(value);
    }
    SortEntries(sections, keys, values);
}

bool CParametersFile::ReadFromStream(CCommonStreamInterface* pStream)
{
    const auto lock = LockEntries();
    ReadEntries(pStream, m_arrSections, m_arrKeys, m_arrValues, false);
    return true;
}

bool CParametersFile::ReadFromFile(CString path)
{
    const auto stream = std::make_unique<CZoltStream>();
    if (!stream->Open(path))
        return false;
    return ReadFromStream(stream.get());
}

bool CParametersFile::ReadFromText(CString text)
{
    CStringStream stream(text);
    return ReadFromStream(&stream);
}

int CParametersFile::WriteSection(int index, CString* pOutput) const
{
    const auto lock = LockEntries();
    if (index < 0 || index >= m_arrSections.GetSize())
        return 0;
    const CString& section = m_arrSections[index];
    CString text;
    if (index > 0)
        text += LINE_END;
    text += "[" + EscapeText(section, true) + "]" + LINE_END + LINE_END;
    for (int i = index; i < m_arrSections.GetSize() && m_arrSections[i] == section; ++i)
        text += EncodedLine(m_arrKeys[i], m_arrValues[i]);
    if (pOutput)
        *pOutput += text;
    return text.GetLength();
}

int CParametersFile::BuildText(CString* pOutput) const
{
    const auto lock = LockEntries();
    if (pOutput)
        pOutput->Empty();
    int length = 0;
    int i = 0;
    while (i < m_arrSections.GetSize())
    {
        length += WriteSection(i, pOutput);
        const CString& section = m_arrSections[i];
        while (i < m_arrSections.GetSize() && m_arrSections[i] == section)
            ++i;
    }
    return length;
}

int CParametersFile::WriteText(CFile* pFile) const
{
    CString text;
    const int length = BuildText(&text);
    if (pFile && length > 0 && !pFile->Write(static_cast<const char*>(text), static_cast<UINT>(length)))
        return 0;
    return length;
}

int CParametersFile::SaveToFile(CString path) const
{
    int length = 0;
    const bool bSaved = SaveThroughTemporaryFile(
        path,
        [&](const CString& temporaryPath)
        {
            CFile file;
            if (!file.Open(temporaryPath, CFile::modeCreate | CFile::modeWrite))
                return false;
            CString text;
            length = BuildText(&text);
            const bool bWritten =
                length == 0 || file.Write(static_cast<const char*>(text), static_cast<UINT>(length));
            file.Close();
            return bWritten;
        });
    return bSaved ? length : 0;
}

CString CParametersFile::ParseSectionLine(CString line)
{
    line.Trim(BLANKS);
    if (line.GetLength() < 2 || line[0] != '[' || line[line.GetLength() - 1] != ']')
        return CString();
    CString name = line.Mid(1, line.GetLength() - 2);
    return EscapeText(name.Trim(BLANKS), false);
}

CString CParametersFile::ParseKey(CString line)
{
    line.Trim(BLANKS);
    CString key;
    CString value;
    return SplitLine(line, &key, &value) ? key : CString();
}

CString CParametersFile::ParseValue(CString line)
{
    line.Trim(BLANKS);
    CString key;
    CString value;
    return SplitLine(line, &key, &value) ? value : CString();
}

CString CParametersFile::EscapeText(CString text, bool bEncode)
{
    if (bEncode)
    {
        text.Replace("\\", "\\\\");
        text.Replace("\r\n", "\\n");
        text.Replace("\n", "\\n");
        return text;
    }
    if (text.FindOneOf("\\\r\n") < 0)
        return text;
    CString decoded;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const char ch = text[i];
        if (ch == '\\' && i + 1 < text.GetLength() && text[i + 1] == 'n')
        {
            decoded += LINE_END;
            ++i;
        }
        else if (ch == '\\' && i + 1 < text.GetLength() && text[i + 1] == '\\')
        {
            decoded += '\\';
            ++i;
        }
        else
            decoded += ch;
    }
    return decoded;
}

void CParametersFile::SortEntries(CStringsArray& sections, CStringsArray& keys, CStringsArray& values)
{
    const int count = std::min({sections.GetSize(), keys.GetSize(), values.GetSize()});
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b)
                     { return CompareEntries(sections[a], keys[a], sections[b], keys[b]) < 0; });
    CStringsArray sortedSections;
    CStringsArray sortedKeys;
    CStringsArray sortedValues;
    for (const int i : order)
    {
        sortedSections.Add(sections[i]);
        sortedKeys.Add(keys[i]);
        sortedValues.Add(values[i]);
    }
    for (int i = 0; i < count; ++i)
    {
        sections[i] = sortedSections[i];
        keys[i] = sortedKeys[i];
        values[i] = sortedValues[i];
    }
}

CString CParametersFile::GetDefaultValueForType(CString typeName)
{
    if (typeName == "Number")
        return "0";
    if (typeName == "Bool")
        return "No";
    if (typeName == "Real point")
        return RealPointToText(CRealPoint(0.0, 0.0));
    if (typeName == "Real point with units")
        return RealPointWithUnitsToText(CRealPointWithUnits());
    if (typeName == "Measure")
        return "0 a.u.";
    if (typeName == "Date time")
        return CDateTime(SYSTEMTIME{1971, 1, 0, 1, 0, 0, 0, 0}).FormatDateTime(TRUE);
    if (typeName == "Color")
        return "rgb(255, 255, 255)";
    if (typeName == "RealRect")
        return "(-1.0, -1.0, -1.0, -1.0)";
    return CString();
}
