#pragma once

#include <mutex>

#include "foundation/DateTime.h"
#include "foundation/Measure.h"
#include "foundation/RealPoint.h"
#include "foundation/RealPointWithUnits.h"
#include "foundation/RealRect.h"
#include "foundation/StringsArray.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CFile;

// The typed key-value store of the system and its text format: entries of (section, key, value),
// ordered by section and then key ignoring case, written as bracketed section lines followed by
// indented "key: value" lines. Values are stored as text; the typed setters and getters use fixed
// text forms in the C locale. Identity is exact: keys differing only in case are two entries.
class CParametersFile
{
public:
    CParametersFile() = default;
    // The copy is not modified.
    CParametersFile(const CParametersFile& other);
    CParametersFile& operator=(const CParametersFile&) = delete;
    virtual ~CParametersFile() = default;

    // Takes layout and entries of the other file; the modified flag stays as it was.
    void Copy(const CParametersFile& other);

    virtual void SetRealRect(CString section, CString key, const CRealRect& rect);
    virtual void SetColor(CString section, CString key, COLORREF color);
    virtual void SetDateTime(CString section, CString key, const CDateTime& dateTime);
    virtual void SetMeasure(CString section, CString key, const CMeasure& measure);
    virtual void SetRealPointWithUnits(CString section, CString key, const CRealPointWithUnits& point);
    virtual void SetRealPoint(CString section, CString key, double x, double y);
    virtual void SetIntPoint(CString section, CString key, int x, int y);
    virtual void SetBool(CString section, CString key, bool bValue);
    virtual void SetInt(CString section, CString key, int iValue);
    virtual void SetNumber(CString section, CString key, double lfValue);
    virtual void SetString(CString section, CString key, CString value);
    // Joins the line to the stored value with CR LF, the value first trimmed of its leading blanks
    // (an empty value takes the line alone); a missing entry is stored as the line. The value grows
    // in place, so a text of many lines is not copied once per line.
    void AppendLine(CString section, CString key, const CString& line);
    // Called before every insertion and before removing a section or all entries, whether or not
    // anything changes.
    virtual void OnModified() {}

    // The stored value, or an empty text; this class ignores the type word and the report flag.
    virtual CString GetString(CString section, CString key, CString typeName = "String", bool bWarn = false);
    virtual double GetNumber(CString section, CString key);
    virtual bool GetBool(CString section, CString key);
    virtual CRealPoint GetRealPoint(CString section, CString key);
    virtual CRealPointWithUnits GetRealPointWithUnits(CString section, CString key);
    // pbUnitMissing becomes true when the text holds a number without a unit.
    virtual CMeasure GetMeasure(CString section, CString key, bool* pbUnitMissing = nullptr);
    virtual CDateTime GetDateTime(CString section, CString key);
    virtual COLORREF GetColor(CString section, CString key);
    virtual CRealRect GetRealRect(CString section, CString key);

    // Stores the value in the given columns at its sorted place, or replaces the value of the exact
    // (section, key) entry; nothing for an empty section or key.
    void InsertEntry(CStringsArray& sections, CStringsArray& keys, CStringsArray& values, CString section,
                     CString key, CString value);
    void MergeFrom(CParametersFile& source);
    // Re-labels every entry; the order is not restored and the modified flag is not touched.
    void SetSectionOfAllEntries(CString name);

    // Lookup: the index of the exact (section, key) entry, with an empty key the first entry of the
    // section, else -1; entries that differ from it only in case are looked through. Insertion: the
    // index at which a new entry keeps the order.
    static int SearchEntry(const CStringsArray& sections, const CStringsArray& keys, const CString& section,
                           const CString& key, bool bInsert);
    int FindKey(CString section, CString key, bool bInsert = false) const;
    bool HasKey(CString section, CString key) const;
    static bool HasEntry(const CStringsArray& sections, const CStringsArray& keys, CString section,
                         CString key);
    int FindSection(CString section) const;
    bool HasSection(CString section) const;
    CStringsArray GetSectionKeys(CString section) const;
    CStringsArray GetAllSectionKeys(CString section) const;
    CStringsArray GetSections() const;

    // With an empty key the whole section goes. True when something was removed.
    bool RemoveKey(CString section, CString key);
    void RemoveSection(CString section);
    void RemoveAll();

    // Appends what the stream holds to the entries, then sorts; the caller keeps the stream.
    bool ReadFromStream(CCommonStreamInterface* pStream);
    // False, the content unchanged, when the file cannot be opened.
    bool ReadFromFile(CString path);
    bool ReadFromText(CString text);
    // Appends the group that starts at index to the output when given; its length in bytes.
    int WriteSection(int index, CString* pOutput) const;
    int BuildText(CString* pOutput) const;
    // Writes the text to the file when given; its length in bytes, 0 when the write failed.
    int WriteText(CFile* pFile) const;
    // Replaces the file through a temporary file; the length written, 0 when it could not be saved.
    int SaveToFile(CString path) const;
    // The other layouts, written in pieces to the file when one is given, else only measured; each
    // answers the length of the whole text in bytes, 0 when the file refused the bytes. The table:
    // one tab-separated row per section, headed by a "Title" row wherever the keys change; texts
    // as stored. The report: an XHTML page of one table per run of sections with the same keys;
    // a key "X_MIN" or "X_MAX" beside "X" bounds X's value and colours it; sections, keys and
    // values are escaped for the markup.
    int WriteTabTable(CFile* pFile) const;
    int WriteHtmlReport(CFile* pFile) const;
    // The text of the layout member's layout, as WriteText, WriteTabTable or WriteHtmlReport
    // writes it.
    int WriteLayout(CFile* pFile) const;

    // The parsers take a line as written and give its parts converted from the written form: the
    // section name of a "[name]" line, or an empty text; the key and the value of a "key: value" line.
    static CString ParseSectionLine(CString line);
    static CString ParseKey(CString line);
    static CString ParseValue(CString line);
    // Written form (bEncode) of a stored value and back: backslashes and line breaks are escaped.
    static CString EscapeText(CString text, bool bEncode);
    // Sorts the three columns together by section, then key, ignoring case; equal entries keep their order.
    static void SortEntries(CStringsArray& sections, CStringsArray& keys, CStringsArray& values);
    static CString GetDefaultValueForType(CString typeName);

    // The blanks trimmed from lines, keys and values.
    static constexpr const char* BLANKS = " \t\r\n\v\f";

    CStringsArray m_arrSections;
    CStringsArray m_arrKeys;
    CStringsArray m_arrValues;
    // 0 sections, 1 tab-separated table, 2 report; read by the writers of the derived classes.
    int m_iLayout = 0;
    bool m_bModified = false;

protected:
    // The application's settings are read by worker threads (a thumbnail loader, the acquisition)
    // while the GUI thread adds to them: every member that reads or changes the columns holds
    // this lock for the whole of its work. It is recursive because members call one another.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockEntries() const
    {
        return std::unique_lock(m_entriesLock);
    }
    // Splits a trimmed line as written at its separator into key and value, each trimmed and then
    // converted from the written form; false when it has none.
    static bool SplitLine(const CString& line, CString* key, CString* value);
    // Appends the entries of the stream's lines to the columns, then sorts them. With
    // bMergeDuplicates a (section, key) met again replaces the value of the entry read first.
    static void ReadEntries(CCommonStreamInterface* pStream, CStringsArray& sections, CStringsArray& keys,
                            CStringsArray& values, bool bMergeDuplicates);

private:
    mutable std::recursive_mutex m_entriesLock;
};
