#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "acquisition/GlobalAccessors.h"
#include "common/TemporaryFolder.h"
#include "devices/Electronics.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/ParametersFile.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"
#include "platform/win/Time.h"

namespace
{
void FixedNow(SYSTEMTIME* pTime)
{
    *pTime = {};
    pTime->wYear = 2026;
    pTime->wMonth = 3;
    pTime->wDay = 7;
    pTime->wHour = 14;
    pTime->wMinute = 5;
    pTime->wSecond = 9;
}

class CNumberedElectronics : public CElectronics
{
public:
    explicit CNumberedElectronics(int iSerial) { m_iSerialNumber = iSerial; }
};

CString ReadWholeFile(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return "<unreadable>";
    CString text;
    char buffer[256];
    for (UINT n = file.Read(buffer, sizeof buffer); n > 0; n = file.Read(buffer, sizeof buffer))
        text += CString(buffer, static_cast<int>(n));
    return text;
}

// The report written to a file, after checking that measuring it gives the same length.
CString Report(const CParametersFile& content, int (CParametersFile::*write)(CFile*) const)
{
    CTemporaryFolder folder;
    const CString path = (folder.Path() / "report.txt").string().c_str();
    CFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
        return "<unwritable>";
    const int written = (content.*write)(&file);
    file.Close();
    const CString text = ReadWholeFile(path);
    EXPECT_EQ(written, text.GetLength());
    EXPECT_EQ((content.*write)(nullptr), text.GetLength());
    return text;
}

const char* const PROLOGUE_START = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                                   "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\r\n"
                                   "<html xmlns=\"http://www.w3.org/1999/xhtml\" version=\"-//W3C//DTD XHTML "
                                   "1.1//EN\" xml:lang=\"en\">\r\n"
                                   "<head>\r\n";
const char* const PROLOGUE_END =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\" />\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<font face=\"courier new, courier, arial\">\r\n";
const char* const EPILOGUE = "</table>\r\n<p>\r\nMarch 07, 2026. 14:05:09.\r\n</body>\r\n</html>\r\n";

class ParametersFileReportsTest : public ::testing::Test
{
protected:
    void SetUp() override { SetLocalTimeHook(&FixedNow); }
    void TearDown() override
    {
        SetLocalTimeHook(nullptr);
        SetElectronics(nullptr);
    }
};
} // namespace

TEST_F(ParametersFileReportsTest, TheTableSharesAHeaderRowBetweenSectionsOfTheSameKeysAndKeepsTextsAsStored)
{
    CParametersFile content;
    content.SetString("Run 1", "A", "1");
    content.SetString("Run 1", "B", "x & <y>");
    content.SetString("Run 2", "A", "2");
    content.SetString("Run 2", "B", "3");
    content.SetString("Run 3", "A", "4");
    content.SetString("Run 3", "C", "5");
    EXPECT_EQ(Report(content, &CParametersFile::WriteTabTable), "Title\tA\tB\r\n"
                                                                "Run 1\t1\tx & <y>\r\n"
                                                                "Run 2\t2\t3\r\n"
                                                                "Title\tA\tC\r\n"
                                                                "Run 3\t4\t5\r\n");
    EXPECT_EQ(CParametersFile().WriteTabTable(nullptr), 0);

    // A header in the table layout writes the table alone, without its title and size lines.
    CImageHeader header;
    header.AddTitleLine("Zolt file copyright ZQK");
    header.SetString("Run 1", "A", "1");
    header.m_iLayout = 1;
    CTemporaryFolder folder;
    const CString path = (folder.Path() / "header.txt").string().c_str();
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    EXPECT_EQ(header.Write(&file, true), 18);
    file.Close();
    EXPECT_EQ(ReadWholeFile(path), "Title\tA\r\nRun 1\t1\r\n");
}

TEST_F(ParametersFileReportsTest, TheReportIsOnePageOfTablesWithRangesColouredAndMarkupEscaped)
{
    CNumberedElectronics unit(4711);
    SetElectronics(&unit);
    CParametersFile content;
    content.SetString("Board 1 <a>", "Gain", "5");
    content.SetString("Board 1 <a>", "Gain_MAX", "10");
    content.SetString("Board 1 <a>", "Gain_MIN", "2");
    content.SetString("Board 1 <a>", "Offset_MAX", "Yes");
    content.SetString("Board 2", "Gain", "11");
    content.SetString("Board 2", "Gain_MAX", "10");
    content.SetString("Board 2", "Gain_MIN", "2");
    content.SetString("Board 2", "Offset_MAX", "No");
    content.SetString("Switches", "R&D", "a<b>c");
    const CString expected =
        CString(PROLOGUE_START) + "<title>Tessarel 4711 tests results</title>\r\n" + PROLOGUE_END +
        "Test results for Tessarel 4711.\r\n<p>\r\n"
        "<p><table border=\"1\"><tr><th>Title</th><th>Gain</th><th>Offset_MAX</th></tr>\r\n"
        "<tr><td>Board 1 &lt;a&gt;</td><td><FONT COLOR=\"#008000\">5 (2 to 10)</FONT></td>"
        "<td><FONT COLOR=\"#008000\">Yes</FONT></td></tr>\r\n"
        "<tr><td>Board 2</td><td><FONT COLOR=\"#FF0000\">11 (2 to 10)</FONT></td>"
        "<td><FONT COLOR=\"#FF0000\">No</FONT></td></tr>\r\n"
        "</table border>\r\n</p>\r\n"
        "<p><table border=\"1\"><tr><th>Title</th><th>R&amp;D</th></tr>\r\n"
        "<tr><td>Switches</td><td><FONT COLOR=\"#000000\">a&lt;b&gt;c</FONT></td></tr>\r\n" +
        EPILOGUE;
    EXPECT_EQ(Report(content, &CParametersFile::WriteHtmlReport), expected);
}

TEST_F(ParametersFileReportsTest, ACellTakesItsColourAndRangeFromTheBoundsBesideIt)
{
    struct Case_t
    {
        const char* pszValue;
        const char* pszMinimum;
        const char* pszMaximum;
        const char* pszCell;
    } cases[] = {
        {"5", "2", "10", "<td><FONT COLOR=\"#008000\">5 (2 to 10)</FONT></td>"},
        {"1", "2", "10", "<td><FONT COLOR=\"#FF0000\">1 (2 to 10)</FONT></td>"},
        {"5", nullptr, "10", "<td><FONT COLOR=\"#008000\">5 (10)</FONT></td>"},
        {"11", nullptr, "10", "<td><FONT COLOR=\"#FF0000\">11 (10)</FONT></td>"},
        // A minimum alone bounds nothing, and gets no column.
        {"1", "2", nullptr, "<td><FONT COLOR=\"#000000\">1</FONT></td>"},
        // A value with a range appended is no longer "Yes"; a text that is no number counts as 0.
        {"Yes", nullptr, "10", "<td><FONT COLOR=\"#008000\">Yes (10)</FONT></td>"},
        {"Yes", "1", "10", "<td><FONT COLOR=\"#FF0000\">Yes (1 to 10)</FONT></td>"},
        {"No", nullptr, nullptr, "<td><FONT COLOR=\"#FF0000\">No</FONT></td>"},
        {"no", nullptr, nullptr, "<td><FONT COLOR=\"#000000\">no</FONT></td>"},
        {"2.5", nullptr, "2.25", "<td><FONT COLOR=\"#FF0000\">2.5 (2.25)</FONT></td>"},
    };
    // Numbers compare in the C locale whatever the program's locale is.
    const std::string previousLocale = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case_t& test : cases)
    {
        CParametersFile content;
        content.SetString("Unit", "Gain", test.pszValue);
        if (test.pszMinimum)
            content.SetString("Unit", "Gain_MIN", test.pszMinimum);
        if (test.pszMaximum)
            content.SetString("Unit", "Gain_MAX", test.pszMaximum);
        const CString report = Report(content, &CParametersFile::WriteHtmlReport);
        const CString row = CString("<tr><td>Unit</td>") + test.pszCell + "</tr>\r\n";
        EXPECT_NE(report.Find(row), -1) << test.pszValue << " " << static_cast<const char*>(report);
        EXPECT_NE(report.Find("<tr><th>Title</th><th>Gain</th></tr>"), -1) << test.pszValue;
    }
    std::setlocale(LC_NUMERIC, previousLocale.c_str());
}

TEST_F(ParametersFileReportsTest, AnEmptyReportHasOnlyItsFrameAndNoControlUnitLeavesTwoBlanksInTheTitle)
{
    const CString expected = CString(PROLOGUE_START) + "<title>Tessarel  tests results</title>\r\n" +
                             PROLOGUE_END + "Test results for Tessarel .\r\n<p>\r\n" + EPILOGUE;
    EXPECT_EQ(Report(CParametersFile(), &CParametersFile::WriteHtmlReport), expected);
}

TEST_F(ParametersFileReportsTest, ASettingsFileSavesInItsLayout)
{
    CTemporaryFolder folder;
    const CString path = (folder.Path() / "Tests.html").string().c_str();
    CIniFile report(path, "", true, "", false, "", false);
    report.m_bSaveOnDestroy = false;
    report.m_iLayout = 2;
    report.SetString("Unit", "Gain", "5");
    ASSERT_TRUE(report.Save());
    const CString saved = ReadWholeFile(path);
    EXPECT_EQ(saved, Report(report, &CParametersFile::WriteHtmlReport));

    report.m_iLayout = 1;
    report.SetString("Unit", "Gain", "6");
    ASSERT_TRUE(report.Save());
    EXPECT_EQ(ReadWholeFile(path), "Title\tGain\r\nUnit\t6\r\n");
}
