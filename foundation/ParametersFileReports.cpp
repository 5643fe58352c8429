#include <vector>

#include "acquisition/GlobalAccessors.h"
#include "foundation/ParametersFile.h"
#include "platform/win/CRuntime.h"
#include "platform/win/File.h"
#include "platform/win/Time.h"

namespace
{
const char* const LINE_END = "\r\n";
const char* const MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
constexpr COLORREF REPORT_BLACK = 0x000000;
constexpr COLORREF REPORT_RED = 0xFF0000;
constexpr COLORREF REPORT_GREEN = 0x008000;

// Writes pieces to the file, when there is one, and counts their bytes.
class CPieceWriter
{
public:
    explicit CPieceWriter(CFile* pFile) : m_pFile(pFile) {}

    void Put(const CString& piece)
    {
        m_length += piece.GetLength();
        if (m_pFile && m_bWritten && piece.GetLength() > 0)
            m_bWritten =
                m_pFile->Write(static_cast<const char*>(piece), static_cast<UINT>(piece.GetLength()));
    }
    int GetResult() const { return m_bWritten ? m_length : 0; }

private:
    CFile* m_pFile;
    int m_length = 0;
    bool m_bWritten = true;
};

// Markup escapes of a stored text; a text that holds none of them comes back as it is.
CString EscapeMarkup(const CString& text)
{
    CString escaped = text;
    escaped.Replace("&", "&amp;");
    escaped.Replace("<", "&lt;");
    escaped.Replace(">", "&gt;");
    return escaped;
}

bool IsRangeKey(const CString& key, const CStringsArray& keys)
{
    const int length = key.GetLength();
    if (length <= 4)
        return false;
    const CString ending = key.Right(4);
    return (ending == "_MIN" || ending == "_MAX") && keys.Find(key.Left(length - 4)) != -1;
}

// The keys of the group of entries that starts at index: the run of its section.
CStringsArray GroupKeys(const CParametersFile& file, int index)
{
    CStringsArray keys;
    for (int i = index;
         i < file.m_arrSections.GetSize() && file.m_arrSections[i] == file.m_arrSections[index]; ++i)
        keys.Add(file.m_arrKeys[i]);
    return keys;
}

// The start time as the report's last line gives it, in English whatever the locale.
CString FormatReportTime(const SYSTEMTIME& time)
{
    const int month = time.wMonth >= 1 && time.wMonth <= 12 ? time.wMonth - 1 : 0;
    CString text;
    text.Format("%s %02d, %04d. %02d:%02d:%02d.", MONTH_NAMES[month], time.wDay, time.wYear, time.wHour,
                time.wMinute, time.wSecond);
    return text;
}
} // namespace

int CParametersFile::WriteTabTable(CFile* pFile) const
{
    const auto lock = LockEntries();
    CPieceWriter writer(pFile);
    CStringsArray previousKeys;
    for (int index = 0; index < m_arrSections.GetSize();)
    {
        const CString& section = m_arrSections[index];
        const CStringsArray keys = GroupKeys(*this, index);
        if (!(keys == previousKeys))
        {
            CString header = "Title";
            for (int k = 0; k < keys.GetSize(); ++k)
                header += "\t" + keys[k];
            writer.Put(header + LINE_END);
        }
        CString row = section;
        for (int k = 0; k < keys.GetSize(); ++k)
            row += "\t" + m_arrValues[index + k];
        writer.Put(row + LINE_END);
        previousKeys.Copy(keys);
        index += keys.GetSize();
    }
    return writer.GetResult();
}

int CParametersFile::WriteHtmlReport(CFile* pFile) const
{
    const auto lock = LockEntries();
    SYSTEMTIME start{};
    GetLocalTime(&start);
    CString serial;
    int iSerialNumber = 0;
    if (GetControlUnitSerialNumber(&iSerialNumber))
        serial.Format("%d", iSerialNumber);

    CPieceWriter writer(pFile);
    writer.Put(CString("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                       "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\r\n"
                       "<html xmlns=\"http://www.w3.org/1999/xhtml\" version=\"-//W3C//DTD XHTML 1.1//EN\" "
                       "xml:lang=\"en\">\r\n"
                       "<head>\r\n"
                       "<title>Tessarel ") +
               serial +
               " tests results</title>\r\n"
               "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />\r\n"
               "</head>\r\n"
               "<body>\r\n"
               "<font face=\"courier new, courier, arial\">\r\n"
               "Test results for Tessarel " +
               serial + ".\r\n<p>\r\n");

    CStringsArray previousKeys;
    for (int index = 0; index < m_arrSections.GetSize();)
    {
        const CString& section = m_arrSections[index];
        const CStringsArray keys = GroupKeys(*this, index);
        std::vector<bool> arrRange(static_cast<size_t>(keys.GetSize()));
        for (int k = 0; k < keys.GetSize(); ++k)
            arrRange[k] = IsRangeKey(keys[k], keys);
        if (!(keys == previousKeys))
        {
            writer.Put(CString(previousKeys.GetSize() > 0 ? "</table border>\r\n</p>\r\n" : "") +
                       "<p><table border=\"1\"><tr><th>Title</th>");
            for (int k = 0; k < keys.GetSize(); ++k)
                if (!arrRange[k])
                    writer.Put("<th>" + EscapeMarkup(keys[k]) + "</th>");
            writer.Put(CString("</tr>") + LINE_END);
        }
        writer.Put("<tr><td>" + EscapeMarkup(section) + "</td>");
        // The value of a range key of this group, or null when the group has no such range key.
        const auto rangeValue = [&](const CString& key) -> const CString*
        {
            for (int k = 0; k < keys.GetSize(); ++k)
                if (arrRange[k] && keys[k] == key)
                    return &m_arrValues[index + k];
            return nullptr;
        };
        for (int k = 0; k < keys.GetSize(); ++k)
        {
            if (arrRange[k])
                continue;
            const CString& value = m_arrValues[index + k];
            CString shown = EscapeMarkup(value);
            COLORREF color = REPORT_BLACK;
            const CString* pMinimum = rangeValue(keys[k] + "_MIN");
            const CString* pMaximum = rangeValue(keys[k] + "_MAX");
            if (pMaximum)
            {
                const double lfValue = AtofC(value);
                color = lfValue > AtofC(*pMaximum) ? REPORT_RED : REPORT_GREEN;
                if (pMinimum)
                {
                    if (lfValue < AtofC(*pMinimum))
                        color = REPORT_RED;
                    shown += " (" + EscapeMarkup(*pMinimum) + " to " + EscapeMarkup(*pMaximum) + ")";
                }
                else
                    shown += " (" + EscapeMarkup(*pMaximum) + ")";
            }
            else if (value == "Yes")
                color = REPORT_GREEN;
            else if (value == "No")
                color = REPORT_RED;
            CString cell;
            cell.Format("<td><FONT COLOR=\"#%06X\">%s</FONT></td>", static_cast<unsigned>(color),
                        static_cast<const char*>(shown));
            writer.Put(cell);
        }
        writer.Put(CString("</tr>") + LINE_END);
        previousKeys.Copy(keys);
        index += keys.GetSize();
    }

    writer.Put("</table>\r\n<p>\r\n" + FormatReportTime(start) + "\r\n</body>\r\n</html>\r\n");
    return writer.GetResult();
}

int CParametersFile::WriteLayout(CFile* pFile) const
{
    const auto lock = LockEntries();
    switch (m_iLayout)
    {
    case 1:
        return WriteTabTable(pFile);
    case 2:
        return WriteHtmlReport(pFile);
    default:
        return WriteText(pFile);
    }
}
