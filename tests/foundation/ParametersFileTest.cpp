#include "foundation/ParametersFile.h"

#include <gtest/gtest.h>

#include "common/TemporaryFolder.h"
#include "platform/win/File.h"
#include "platform/win/Files.h"

namespace
{

class CCountingFile : public CParametersFile
{
public:
    void OnModified() override { ++m_iCalls; }
    int m_iCalls = 0;
};

CString Keys(const CParametersFile& file)
{
    CString all;
    for (int i = 0; i < file.m_arrKeys.GetSize(); ++i)
        all += file.m_arrSections[i] + "/" + file.m_arrKeys[i] + ";";
    return all;
}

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

} // namespace

TEST(ParametersFile, WritesSectionsLayout)
{
    CParametersFile file;
    file.SetString("Scan", "Lines", "256");
    file.SetString("Control", "Name", "tip 1");
    file.SetString("Control", "Gain", "2");
    CString text;
    const int length = file.BuildText(&text);
    EXPECT_EQ(text,
              "[Control]\r\n\r\n    Gain: 2\r\n    Name: tip 1\r\n\r\n[Scan]\r\n\r\n    Lines: 256\r\n");
    EXPECT_EQ(length, text.GetLength());
    EXPECT_EQ(file.BuildText(nullptr), length);
    CParametersFile empty;
    EXPECT_EQ(empty.BuildText(&text), 0);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(ParametersFile, OrderIgnoresCaseIdentityDoesNot)
{
    CParametersFile file;
    file.SetString("S", "b", "1");
    file.SetString("S", "a", "2");
    file.SetString("S", "C", "3");
    EXPECT_EQ(Keys(file), "S/a;S/b;S/C;");

    file.SetString("S", "k", "lower");
    file.SetString("S", "K", "upper");
    EXPECT_TRUE(file.HasKey("S", "K"));
    EXPECT_FALSE(file.HasKey("S", "kk"));
    EXPECT_EQ(file.GetString("S", "k"), "lower");
    EXPECT_EQ(file.GetString("S", "K"), "upper");
    EXPECT_EQ(file.m_arrKeys.GetSize(), 5);
}

TEST(ParametersFile, ExactEntryIsFoundBehindCaseVariants)
{
    CParametersFile file;
    for (const char* key : {"key", "KEY", "Key", "kEy"})
        file.SetString("S", key, key);
    for (const char* key : {"key", "KEY", "Key", "kEy"})
    {
        file.SetString("S", key, CString(key) + "2");
        EXPECT_EQ(file.GetString("S", key), CString(key) + "2");
    }
    EXPECT_EQ(file.m_arrKeys.GetSize(), 4);

    file.SetString("sec", "x", "1");
    file.SetString("SEC", "x", "2");
    file.SetString("Sec", "y", "3");
    EXPECT_EQ(file.GetString("SEC", "x"), "2");
    EXPECT_EQ(file.GetString("Sec", "y"), "3");
    EXPECT_EQ(file.FindSection("Sec"), file.FindKey("Sec", "y"));
    EXPECT_EQ(file.FindSection("sec"), file.FindKey("sec", "x"));
    EXPECT_EQ(file.m_arrKeys.GetSize(), 7);
}

TEST(ParametersFile, ModifiedFlagAndNotification)
{
    CCountingFile file;
    EXPECT_FALSE(file.m_bModified);
    file.SetNumber("A", "x", 1.0);
    EXPECT_TRUE(file.m_bModified);
    file.m_bModified = false;
    file.SetNumber("A", "x", 1.0);
    EXPECT_FALSE(file.m_bModified);
    EXPECT_EQ(file.m_iCalls, 2);
    file.SetString("", "x", "1");
    file.SetString("A", "", "1");
    EXPECT_EQ(file.m_arrKeys.GetSize(), 1);
    EXPECT_FALSE(file.m_bModified);
    EXPECT_EQ(file.m_iCalls, 4);

    CParametersFile copy(file);
    EXPECT_FALSE(copy.m_bModified);
    EXPECT_EQ(copy.GetString("A", "x"), "1");
}

// Appending keeps the joining of a text built line by line through SetString: leading blanks of the
// text go, CR LF joins, and the flag and the notification are those of a SetString of the result.
TEST(ParametersFile, AppendedLinesJoinLikeATextSetAgain)
{
    CCountingFile file;
    file.AppendLine("Misc", "Comments", "  first");
    EXPECT_EQ(file.GetString("Misc", "Comments"), "  first") << "a missing entry is the line";
    file.AppendLine("Misc", "Comments", "second ");
    file.AppendLine("Misc", "Comments", "");
    file.AppendLine("Misc", "Comments", "fourth");
    EXPECT_EQ(file.GetString("Misc", "Comments"), "first\r\nsecond \r\n\r\nfourth");
    EXPECT_EQ(file.m_iCalls, 4);
    EXPECT_EQ(file.m_arrKeys.GetSize(), 1);

    file.SetString("Misc", "Blank", " \t");
    file.AppendLine("Misc", "Blank", "x");
    EXPECT_EQ(file.GetString("Misc", "Blank"), "x") << "a blank text takes the line alone";

    file.SetString("Misc", "Empty", "");
    file.m_bModified = false;
    file.AppendLine("Misc", "Empty", "");
    EXPECT_FALSE(file.m_bModified) << "nothing changed";
    file.AppendLine("Misc", "Empty", "y");
    EXPECT_TRUE(file.m_bModified);
    EXPECT_EQ(file.GetString("Misc", "Empty"), "y");
}

TEST(ParametersFile, RemovesKeysAndSections)
{
    CParametersFile file;
    file.SetString("A", "1", "a");
    file.SetString("A", "2", "b");
    file.SetString("B", "1", "c");
    EXPECT_EQ(file.FindSection("A"), 0);
    EXPECT_EQ(file.FindSection("B"), 2);
    EXPECT_EQ(file.FindSection("C"), -1);
    EXPECT_TRUE(file.HasSection("A"));
    EXPECT_EQ(file.GetSections().GetSize(), 2);
    EXPECT_TRUE(file.RemoveKey("A", ""));
    EXPECT_EQ(Keys(file), "B/1;");
    EXPECT_FALSE(file.RemoveKey("A", "1"));
    file.RemoveSection("B");
    EXPECT_EQ(file.m_arrKeys.GetSize(), 0);
}

TEST(ParametersFile, ReadGrammar)
{
    CParametersFile file;
    file.SetString("Old", "kept", "yes");
    ASSERT_TRUE(file.ReadFromText("before: ignored\n[ Sec ]\r\n  key=value\nb: c=d\n:x\nnoseparator\n[]\n"
                                  "  e :  f  \n[Dup]\nk: 1\nk: 2\n"));
    EXPECT_EQ(file.GetString("Old", "kept"), "yes");
    EXPECT_EQ(file.GetString("Sec", "key"), "value");
    EXPECT_EQ(file.GetString("Sec", "b"), "c=d");
    EXPECT_EQ(file.GetString("Sec", "e"), "f");
    EXPECT_FALSE(file.HasKey("Sec", "x"));
    EXPECT_EQ(file.GetAllSectionKeys("Dup").GetSize(), 2);
    EXPECT_EQ(Keys(file), "Dup/k;Dup/k;Old/kept;Sec/b;Sec/e;Sec/key;");
}

TEST(ParametersFile, ValuesRoundTripThroughAFile)
{
    struct Case
    {
        const char* stored;
        const char* written;
        const char* readBack;
    };
    // Only blanks that stand written at the ends of a value are trimmed; line breaks are written
    // escaped and come back wherever they stood.
    const Case cases[] = {
        {"a\\b", "a\\\\b", "a\\b"},
        {"one\r\ntwo", "one\\ntwo", "one\r\ntwo"},
        {"one\ntwo", "one\\ntwo", "one\r\ntwo"},
        {"\r\nlead", "\\nlead", "\r\nlead"},
        {"trail\r\n", "trail\\n", "trail\r\n"},
        {"\r\n", "\\n", "\r\n"},
        {"\r\n\r\n", "\\n\\n", "\r\n\r\n"},
        {"x  \r\n", "x  \\n", "x  \r\n"},
        {"\r\n  x", "\\n  x", "\r\n  x"},
        {"  padded  ", "padded", "padded"},
        {"end\\", "end\\\\", "end\\"},
    };
    const CTemporaryFolder temporary;
    ASSERT_TRUE(temporary.IsValid());
    const CString path = CString(temporary.Path().string().c_str()) + "/values.txt";
    for (const Case& c : cases)
    {
        CParametersFile file;
        file.SetString("S", "k", c.stored);
        EXPECT_EQ(file.GetString("S", "k"), c.stored);
        ASSERT_GT(file.SaveToFile(path), 0) << c.stored;
        EXPECT_EQ(ReadWholeFile(path), CString("[S]\r\n\r\n    k: ") + c.written + "\r\n") << c.stored;
        CParametersFile read;
        ASSERT_TRUE(read.ReadFromFile(path));
        EXPECT_EQ(read.GetString("S", "k"), c.readBack) << c.stored;
    }
    EXPECT_EQ(CParametersFile::EscapeText("a\\xb\\", false), "a\\xb\\");
}

TEST(ParametersFile, LineParsers)
{
    struct Case
    {
        const char* line;
        const char* section;
        const char* key;
        const char* value;
    };
    // The last two show that line breaks written at the ends of the parts stay.
    const Case cases[] = {
        {"[Sec]", "Sec", "", ""},
        {" \t[ a b ]\r\n", "a b", "", ""},
        {"[]", "", "", ""},
        {"[Sec", "", "", ""},
        {"key: value", "", "key", "value"},
        {"key=value", "", "key", "value"},
        {"a: b=c", "", "a", "b=c"},
        {"a= b:c", "", "a= b", "c"},
        {":x", "", "", ""},
        {":x=y", "", ":x", "y"},
        {"no separator", "", "", ""},
        {"[\\na\\\\b]", "\r\na\\b", "", ""},
        {"\\nk :  v\\n ", "", "\r\nk", "v\r\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CParametersFile::ParseSectionLine(c.line), c.section) << c.line;
        EXPECT_EQ(CParametersFile::ParseKey(c.line), c.key) << c.line;
        EXPECT_EQ(CParametersFile::ParseValue(c.line), c.value) << c.line;
    }
}

TEST(ParametersFile, TypedValuesRoundTrip)
{
    CParametersFile file;
    file.SetNumber("T", "number", 0.000012345678);
    file.SetInt("T", "int", -42);
    file.SetBool("T", "bool", true);
    file.SetRealPoint("T", "point", 1.5, -2.25);
    file.SetIntPoint("T", "intpoint", 3, 4);
    file.SetRealPointWithUnits("T", "pwu", CRealPointWithUnits(CMeasure(2.5, "nm"), CMeasure(-1, "V")));
    file.SetMeasure("T", "measure", CMeasure(12.5, "Number of events"));
    file.SetMeasure("T", "bare", CMeasure(5, ""));
    file.SetColor("T", "color", RGB(1, 2, 3));
    file.SetRealRect("T", "rect", CRealRect(0.1, 0.2, 0.3, 0.4));
    SYSTEMTIME st{2010, 3, 0, 5, 14, 7, 9, 42};
    file.SetDateTime("T", "time", CDateTime(st));

    EXPECT_NEAR(file.GetNumber("T", "number"), 1.23457e-5, 1e-15);
    EXPECT_EQ(file.GetNumber("T", "int"), -42.0);
    EXPECT_TRUE(file.GetBool("T", "bool"));
    EXPECT_EQ(file.GetRealPoint("T", "point"), CRealPoint(1.5, -2.25));
    EXPECT_EQ(file.GetString("T", "intpoint"), "(3, 4)");
    EXPECT_EQ(file.GetRealPoint("T", "intpoint"), CRealPoint(3, 4));
    const CRealPointWithUnits pwu = file.GetRealPointWithUnits("T", "pwu");
    EXPECT_EQ(pwu.x.GetValue(nullptr), 2.5);
    EXPECT_EQ(pwu.x.GetUnit(), "nm");
    EXPECT_EQ(pwu.y.GetValue(nullptr), -1.0);
    EXPECT_EQ(pwu.y.GetUnit(), "V");
    EXPECT_EQ(file.GetString("T", "measure"), "12.5 Number of events");
    bool bMissing = false;
    CMeasure measure = file.GetMeasure("T", "measure", &bMissing);
    EXPECT_EQ(measure.GetValue(nullptr), 12.5);
    EXPECT_EQ(measure.GetUnit(), "Number of events");
    EXPECT_FALSE(bMissing);
    EXPECT_EQ(file.GetString("T", "bare"), "5 ");
    measure = file.GetMeasure("T", "bare", &bMissing);
    EXPECT_EQ(measure.GetValue(nullptr), 5.0);
    EXPECT_EQ(measure.GetUnit(), "");
    EXPECT_TRUE(bMissing);
    EXPECT_EQ(file.GetString("T", "color"), "rgb(1, 2, 3)");
    EXPECT_EQ(file.GetColor("T", "color"), RGB(1, 2, 3));
    EXPECT_EQ(file.GetString("T", "rect"), "(0.1, 0.2, 0.3, 0.4)");
    const CRealRect rect = file.GetRealRect("T", "rect");
    EXPECT_NEAR(rect.GetLeft(), 0.1, 1e-7);
    EXPECT_NEAR(rect.GetBottom(), 0.4, 1e-7);
    EXPECT_EQ(file.GetString("T", "time"), "05/03/2010, 14:07:09.042");
    EXPECT_EQ(file.GetDateTime("T", "time"), CDateTime(st));
}

TEST(ParametersFile, TypedReadsOfOddOrMissingTexts)
{
    CParametersFile file;
    file.SetString("T", "comma", "3,5");
    file.SetString("T", "YES", "YES");
    file.SetString("T", "one", "1");
    file.SetString("T", "true", "true");
    file.SetString("T", "bigcolor", "rgb(1, 2, 300)");
    file.SetString("T", "word", "nm");
    EXPECT_EQ(file.GetNumber("T", "comma"), 3.0);
    EXPECT_TRUE(file.GetBool("T", "YES"));
    EXPECT_FALSE(file.GetBool("T", "one"));
    EXPECT_FALSE(file.GetBool("T", "true"));
    EXPECT_EQ(file.GetColor("T", "bigcolor"), 0u);
    EXPECT_EQ(file.GetMeasure("T", "word").GetUnit(), "a.u.");

    EXPECT_EQ(file.GetNumber("T", "none"), 0.0);
    EXPECT_FALSE(file.GetBool("T", "none"));
    EXPECT_EQ(file.GetRealPoint("T", "none"), CRealPoint(0, 0));
    EXPECT_EQ(file.GetRealPointWithUnits("T", "none").y.GetUnit(), "a.u.");
    EXPECT_EQ(file.GetMeasure("T", "none").GetUnit(), "a.u.");
    EXPECT_EQ(file.GetDateTime("T", "none").GetYear(), 1971);
    EXPECT_EQ(file.GetColor("T", "none"), 0u);
    EXPECT_EQ(file.GetRealRect("T", "none").GetRight(), -1.0);
    file.SetRealRect("T", "big", CRealRect(1234567.0, 0, 0, 0));
    EXPECT_EQ(file.GetString("T", "big").Left(12), "(1.23457e+06");
}

TEST(ParametersFile, DefaultTexts)
{
    struct Case
    {
        const char* type;
        const char* text;
    };
    const Case cases[] = {
        {"Number", "0"},
        {"Bool", "No"},
        {"Real point", "(0, 0)"},
        {"Real point with units", "(0 a.u., 0 a.u.)"},
        {"Measure", "0 a.u."},
        {"Date time", "01/01/1971, 00:00:00.000"},
        {"Color", "rgb(255, 255, 255)"},
        {"RealRect", "(-1.0, -1.0, -1.0, -1.0)"},
        {"String", ""},
        {"number", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CParametersFile::GetDefaultValueForType(c.type), c.text) << c.type;
}

TEST(ParametersFile, MergeCopyAndRelabel)
{
    CParametersFile source;
    source.SetString("A", "x", "1");
    source.SetString("B", "y", "2");
    CParametersFile target;
    target.SetString("A", "x", "old");
    target.MergeFrom(source);
    EXPECT_EQ(Keys(target), "A/x;B/y;");
    EXPECT_EQ(target.GetString("A", "x"), "1");

    CParametersFile copy;
    copy.m_iLayout = 0;
    source.m_iLayout = 1;
    copy.Copy(source);
    EXPECT_EQ(copy.m_iLayout, 1);
    EXPECT_FALSE(copy.m_bModified);
    copy.SetSectionOfAllEntries("New");
    EXPECT_EQ(Keys(copy), "New/x;New/y;");
    EXPECT_FALSE(copy.m_bModified);
}

TEST(ParametersFile, FileRoundTripsByteForByte)
{
    const CTemporaryFolder temporary;
    ASSERT_TRUE(temporary.IsValid());
    const CString folder = temporary.Path().string().c_str();
    const CString path = folder + "/parameters-roundtrip.txt";
    CParametersFile file;
    file.SetString("Control", "Gain", "2");
    file.SetString("Control", "Text", "line\r\nbreak \\ slash");
    file.SetString("\xC5ngstr\xF6m", "Unit", "\xC5");
    const int length = file.SaveToFile(path);
    CString text;
    EXPECT_EQ(length, file.BuildText(&text));
    EXPECT_EQ(ReadWholeFile(path), text);

    CParametersFile read;
    ASSERT_TRUE(read.ReadFromFile(path));
    CString again;
    read.BuildText(&again);
    EXPECT_EQ(again, text);
    EXPECT_EQ(read.GetString("Control", "Text"), "line\r\nbreak \\ slash");
    DeleteFileA(path);
    EXPECT_FALSE(read.ReadFromFile(path));
    EXPECT_EQ(file.SaveToFile(folder + "/missing-folder/x.txt"), 0);
}
