#pragma once

#include "foundation/ParametersFile.h"
#include "foundation/StringsArray.h"
#include "platform/win/String.h"

class CCommonStreamInterface;
class CFile;

// The text header at the start of every native file and carried by every graph: title lines, a
// line stating the header's own length in bytes (so the binary data behind it can be found
// without parsing), the sections of a parameters file and the end line "[Header end]".
class CImageHeader : public CParametersFile
{
public:
    // The key of the size line and the name of the end line.
    static constexpr const char* HEADER_SIZE_KEY = "Image header size";
    static constexpr const char* HEADER_END_SECTION = "Header end";

    CImageHeader() = default;
    // Entries, layout, stored size and title lines of the other; the size is computed anew.
    CImageHeader(const CImageHeader& other);
    CImageHeader& operator=(const CImageHeader&) = delete;
    ~CImageHeader() override = default;

    // Replaces everything by the other's content; OnModified is not called.
    void Copy(const CImageHeader& other);

    // Any change of the content drops the cached size.
    void OnModified() override;

    // Appends the text trimmed of blanks at both ends.
    void AddTitleLine(CString line);
    void ClearTitleLines();
    // True when something was removed.
    bool RemoveKey(CString section, CString key);

    // The size of the header as it would be written now, cached until the content changes.
    int GetHeaderSize();
    // Writes the header text to the file when one is given, at its start with bRewind; without a
    // file only measures it. Answers the size, 0 when the file refused the bytes. The stated size
    // is always that of the text written. In the table layout (m_iLayout 1) the table alone.
    int Write(CFile* pFile, bool bRewind);
    // The header text as Write writes it.
    CString BuildHeaderText();

    // Empties the entries (not the title lines) and reads up to the end line; false for a null
    // stream or a stream that ends before the end line (the entries read so far stay, unsorted).
    bool Read(CCommonStreamInterface* pStream);
    // Reads and interprets one line; false at the end line (*pbError false) or at the end of the
    // stream (*pbError true); false without touching the flag when an argument is null.
    bool ReadLine(CCommonStreamInterface* pStream, bool* pbError);

    // The text without the end line, always in the sections layout.
    CString GetHeaderText();
    // The group that starts at index, as the parameters file writes it.
    CString GetSectionText(int index) const;
    int GetStoredHeaderSize() const { return m_iStoredHeaderSize; }
    const CStringsArray& GetTitleLines() const { return m_arrTitleLines; }

    CStringsArray m_arrTitleLines;
    // Not known while 0 or less.
    int m_iCachedHeaderSize = -1;
    int m_iStoredHeaderSize = 512;

private:
    static bool IsSizeLine(const CString& line);
    // Title lines, the size line with the given number and the two line ends after it.
    CString BuildLeadingText(int size) const;
    CString BuildContentText() const;
    // The size of a header whose text without the size's digits is the given number of bytes.
    static int SizeWithDigits(int lengthWithoutDigits);

    // The section of the lines being read; belongs to the read in progress.
    CString m_strReadSection;
};
