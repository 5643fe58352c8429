#include "foundation/ImageHeader.h"

#include <climits>
#include <cstdlib>

#include "foundation/CommonStreamInterface.h"
#include "platform/win/File.h"

namespace
{

const char* const LINE_END = "\r\n";
// "Image header size: " with the two line ends after the number.
constexpr int SIZE_LINE_LENGTH_WITHOUT_DIGITS = 19 + 4;
// The line end after the content, "[Header end]" and its line end.
constexpr int END_PART_LENGTH = 2 + 12 + 2;

int DecimalDigits(int value)
{
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

// The stated size of a size line: 0 for a text that is not a number, clamped to the int range.
int ParseStatedSize(const CString& value)
{
    const char* text = value;
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text)
        return 0;
    if (parsed > INT_MAX)
        return INT_MAX;
    if (parsed < INT_MIN)
        return INT_MIN;
    return static_cast<int>(parsed);
}

} // namespace

CImageHeader::CImageHeader(const CImageHeader& other)
    : CParametersFile(other), m_arrTitleLines(other.m_arrTitleLines),
      m_iStoredHeaderSize(other.m_iStoredHeaderSize)
{
}

void CImageHeader::Copy(const CImageHeader& other)
{
    if (this == &other)
        return;
    CParametersFile::Copy(other);
    m_iStoredHeaderSize = other.m_iStoredHeaderSize;
    m_arrTitleLines.Copy(other.m_arrTitleLines);
    m_iCachedHeaderSize = -1;
}

void CImageHeader::OnModified()
{
    m_iCachedHeaderSize = -1;
}

void CImageHeader::AddTitleLine(CString line)
{
    line.Trim(BLANKS);
    m_arrTitleLines.Add(line);
    OnModified();
}

void CImageHeader::ClearTitleLines()
{
    m_arrTitleLines.RemoveAll();
    OnModified();
}

bool CImageHeader::RemoveKey(CString section, CString key)
{
    OnModified();
    return CParametersFile::RemoveKey(section, key);
}

int CImageHeader::GetHeaderSize()
{
    if (m_iCachedHeaderSize > 0)
        return m_iCachedHeaderSize;
    return Write(nullptr, false);
}

int CImageHeader::SizeWithDigits(int lengthWithoutDigits)
{
    const int digits = DecimalDigits(lengthWithoutDigits);
    int size = lengthWithoutDigits + digits;
    // From 998 bytes the three digits make 1001, which needs a fourth digit.
    if (DecimalDigits(size) != digits)
        ++size;
    return size;
}

bool CImageHeader::IsSizeLine(const CString& line)
{
    return ParseKey(line) == HEADER_SIZE_KEY;
}

CString CImageHeader::BuildLeadingText(int size) const
{
    CString text;
    for (int i = 0; i < m_arrTitleLines.GetSize(); ++i)
        if (!IsSizeLine(m_arrTitleLines[i]))
            text += m_arrTitleLines[i] + LINE_END;
    text.AppendFormat("%s: %d%s%s", HEADER_SIZE_KEY, size, LINE_END, LINE_END);
    return text;
}

CString CImageHeader::BuildContentText() const
{
    // The tab-separated layout is not written for headers yet; every layout writes the sections.
    CString content;
    BuildText(&content);
    return content;
}

CString CImageHeader::BuildHeaderText()
{
    const CString content = BuildContentText();
    int titlesLength = 0;
    for (int i = 0; i < m_arrTitleLines.GetSize(); ++i)
        if (!IsSizeLine(m_arrTitleLines[i]))
            titlesLength += m_arrTitleLines[i].GetLength() + 2;
    // Measured from the text about to be written, so the stated size is right whatever was cached.
    const int size = SizeWithDigits(titlesLength + SIZE_LINE_LENGTH_WITHOUT_DIGITS + content.GetLength() +
                                    END_PART_LENGTH);
    m_iCachedHeaderSize = size;
    m_iStoredHeaderSize = size;
    CString text = BuildLeadingText(size);
    text += content;
    text += LINE_END;
    text.AppendFormat("[%s]%s", HEADER_END_SECTION, LINE_END);
    return text;
}

int CImageHeader::Write(CFile* pFile, bool bRewind)
{
    if (m_iLayout == 1)
    {
        if (pFile && bRewind)
            pFile->SeekToBegin();
        return WriteTabTable(pFile);
    }
    const CString text = BuildHeaderText();
    if (!pFile)
        return text.GetLength();
    if (bRewind)
        pFile->SeekToBegin();
    if (!pFile->Write(static_cast<const char*>(text), static_cast<UINT>(text.GetLength())))
        return 0;
    return text.GetLength();
}

bool CImageHeader::Read(CCommonStreamInterface* pStream)
{
    m_arrSections.RemoveAll();
    m_arrKeys.RemoveAll();
    m_arrValues.RemoveAll();
    m_strReadSection.Empty();
    if (!pStream)
        return false;
    bool bError = false;
    while (ReadLine(pStream, &bError))
    {
    }
    m_strReadSection.Empty();
    if (bError)
        return false;
    SortEntries(m_arrSections, m_arrKeys, m_arrValues);
    return true;
}

bool CImageHeader::ReadLine(CCommonStreamInterface* pStream, bool* pbError)
{
    if (!pStream || !pbError)
        return false;
    CString line;
    if (!pStream->ReadString(line))
    {
        *pbError = true;
        return false;
    }
    *pbError = false;
    line.Trim(BLANKS);
    CString key;
    CString value;
    const bool bHasKey = SplitLine(line, &key, &value);
    if (bHasKey && key == HEADER_SIZE_KEY)
    {
        m_iCachedHeaderSize = ParseStatedSize(value);
        m_iStoredHeaderSize = m_iCachedHeaderSize;
        return true;
    }
    const CString section = ParseSectionLine(line);
    if (!section.IsEmpty())
    {
        if (section == HEADER_END_SECTION)
            return false;
        m_strReadSection = section;
        return true;
    }
    if (m_strReadSection.IsEmpty())
    {
        if (!line.IsEmpty())
            AddTitleLine(EscapeText(line, false));
        return true;
    }
    if (bHasKey && !key.IsEmpty())
    {
        m_arrSections.Add(m_strReadSection);
        m_arrKeys.Add(key);
        m_arrValues.Add(value);
    }
    return true;
}

CString CImageHeader::GetHeaderText()
{
    return BuildLeadingText(GetHeaderSize()) + BuildContentText();
}

CString CImageHeader::GetSectionText(int index) const
{
    CString text;
    WriteSection(index, &text);
    return text;
}
