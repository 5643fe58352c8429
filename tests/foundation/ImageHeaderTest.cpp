#include "foundation/ImageHeader.h"

#include <string>

#include <gtest/gtest.h>

#include "common/TemporaryFolder.h"
#include "foundation/StringStream.h"
#include "platform/win/File.h"

namespace
{

CString ImageFileHeaderText(const CString& size)
{
    return "Zolt file copyright ZQK\r\nZlt Image file\r\nImage header size: " + size +
           "\r\n\r\n[General Info]\r\n\r\n    Number of rows: 2\r\n\r\n[Header end]\r\n";
}

void AddImageTitleLines(CImageHeader& header)
{
    header.AddTitleLine("Zolt file copyright ZQK");
    header.AddTitleLine("Zlt Image file");
}

// A title line of the length that makes the header, without its size's digits, count the bytes.
CString FillerTitleLine(int lengthWithoutDigits)
{
    // Size line without digits (23) and the end part (16) stand beside the title line and its CR LF.
    return CString('x', lengthWithoutDigits - 23 - 16 - 2);
}

// The size of the present content, measured on a copy, which has no cached size.
int FreshSize(const CImageHeader& header)
{
    CImageHeader copy(header);
    return copy.BuildHeaderText().GetLength();
}

} // namespace

TEST(ImageHeader, WritesTitleLinesSizeLineSectionsAndEndLine)
{
    CImageHeader header;
    AddImageTitleLines(header);
    header.SetInt("General Info", "Number of rows", 2);
    const CString text = header.BuildHeaderText();
    CString size;
    size.Format("%d", text.GetLength());
    EXPECT_EQ(text, ImageFileHeaderText(size));
    EXPECT_EQ(header.GetHeaderSize(), text.GetLength());
    EXPECT_EQ(header.GetStoredHeaderSize(), text.GetLength());
    EXPECT_EQ(header.Write(nullptr, false), text.GetLength());
}

TEST(ImageHeader, EmptyHeaderHasTwoEmptyLinesBeforeTheEndLine)
{
    CImageHeader header;
    EXPECT_EQ(header.BuildHeaderText(), "Image header size: 41\r\n\r\n\r\n[Header end]\r\n");
    EXPECT_EQ(header.GetHeaderSize(), 41);

    CStringStream stream(header.BuildHeaderText());
    CImageHeader read;
    ASSERT_TRUE(read.Read(&stream));
    EXPECT_EQ(read.m_arrKeys.GetSize(), 0);
    EXPECT_EQ(read.GetTitleLines().GetSize(), 0);
    EXPECT_EQ(read.GetStoredHeaderSize(), 41);
}

TEST(ImageHeader, SizeCountsItsOwnDigitsAcrossDigitGrowth)
{
    struct Case
    {
        int lengthWithoutDigits;
        int size;
    };
    // 998 + 3 digits is 1001, which has four: the size is 1002.
    const Case cases[] = {{97, 99},    {98, 101},   {996, 999},   {997, 1001},
                          {998, 1002}, {999, 1003}, {9996, 10001}};
    for (const Case& c : cases)
    {
        CImageHeader header;
        header.AddTitleLine(FillerTitleLine(c.lengthWithoutDigits));
        const CString text = header.BuildHeaderText();
        EXPECT_EQ(header.GetHeaderSize(), c.size) << c.lengthWithoutDigits;
        EXPECT_EQ(text.GetLength(), c.size) << c.lengthWithoutDigits;
        CString sizeLine;
        sizeLine.Format("Image header size: %d\r\n", c.size);
        EXPECT_GE(text.Find(sizeLine), 0) << c.lengthWithoutDigits;
    }
}

TEST(ImageHeader, WrittenSizeIsTheOffsetOfTheFirstDataByte)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const CString path = (folder.Path() / "header.stp").string().c_str();
    for (const int lengthWithoutDigits : {120, 997, 998, 9996})
    {
        CImageHeader header;
        header.AddTitleLine(FillerTitleLine(lengthWithoutDigits));
        {
            CFile file;
            ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
            file.Write("garbage that the rewind overwrites", 34);
            const int written = header.Write(&file, true);
            ASSERT_GT(written, 0);
            file.Write("D", 1);
            EXPECT_EQ(static_cast<int>(file.GetPosition()), written + 1);
        }
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead));
        const int length = static_cast<int>(file.GetLength());
        CString bytes;
        file.Read(bytes.GetBufferSetLength(length), static_cast<UINT>(length));
        const int sizeAt = bytes.Find("Image header size: ") + 19;
        const int stated = std::stoi(bytes.Mid(sizeAt, bytes.Find('\r', sizeAt) - sizeAt).StdString());
        ASSERT_LT(stated, length);
        EXPECT_EQ(bytes[stated], 'D') << lengthWithoutDigits;
        EXPECT_EQ(bytes.Left(stated).Right(14), "[Header end]\r\n");
    }
}

TEST(ImageHeader, TitleLinesThatLookLikeSizeLinesAreNotWritten)
{
    CImageHeader header;
    header.AddTitleLine("  Zolt file copyright ZQK  ");
    header.AddTitleLine("Image header size: 12345");
    const CString text = header.BuildHeaderText();
    EXPECT_EQ(text.Find("12345"), -1);
    EXPECT_EQ(text.Left(25), "Zolt file copyright ZQK\r\n");
    EXPECT_EQ(header.GetHeaderText(), text.Left(text.GetLength() - 16));
}

TEST(ImageHeader, EveryChangeDropsTheCachedSize)
{
    CImageHeader header;
    header.SetString("General Info", "Title", "a");
    header.SetString("Other", "Key", "b");
    const int before = header.GetHeaderSize();
    EXPECT_EQ(header.m_iCachedHeaderSize, before);
    EXPECT_EQ(before, FreshSize(header));

    header.AddTitleLine("Zlt Image file");
    EXPECT_EQ(header.m_iCachedHeaderSize, -1);
    EXPECT_EQ(header.GetHeaderSize(), FreshSize(header));

    header.ClearTitleLines();
    EXPECT_EQ(header.GetHeaderSize(), before);

    header.SetString("General Info", "Title", "a title long enough to change the size");
    EXPECT_EQ(header.m_iCachedHeaderSize, -1);
    EXPECT_EQ(header.GetHeaderSize(), FreshSize(header));

    EXPECT_TRUE(header.RemoveKey("General Info", "Title"));
    EXPECT_EQ(header.m_iCachedHeaderSize, -1);
    EXPECT_FALSE(header.RemoveKey("General Info", "Title"));
    EXPECT_EQ(header.GetHeaderSize(), FreshSize(header));

    header.RemoveSection("Other");
    EXPECT_EQ(header.m_iCachedHeaderSize, -1);
    EXPECT_EQ(header.GetHeaderSize(), 41);

    header.SetString("Other", "Key", "b");
    EXPECT_GT(header.GetHeaderSize(), 41);
    header.RemoveAll();
    EXPECT_EQ(header.GetHeaderSize(), 41);
}

TEST(ImageHeader, WriteStatesTheTrueSizeWhateverWasCached)
{
    CImageHeader header;
    CStringStream stream(
        "Image header size: 7\r\n\r\n[General Info]\r\n    Title: a\r\n\r\n[Header end]\r\n");
    ASSERT_TRUE(header.Read(&stream));
    EXPECT_EQ(header.GetHeaderSize(), 7);
    // Entries changed behind the header's back leave the cache as it was read.
    header.m_arrValues[0] = "a much longer title";
    const CString text = header.BuildHeaderText();
    CString sizeLine;
    sizeLine.Format("Image header size: %d\r\n", text.GetLength());
    EXPECT_EQ(text.Find(sizeLine), 0);
    EXPECT_EQ(header.GetHeaderSize(), text.GetLength());
}

TEST(ImageHeader, ReadsTitleLinesSizeAndSortedSectionsUpToTheEndLine)
{
    const CString text = "Zolt file copyright Korvane\n  Zlt Image file  \r\n"
                         "Image header size: 321\r\n\r\n"
                         "[Scan]\r\n\r\n    Lines: 256\r\n    Comment: one\\ntwo\r\n    no separator here\r\n"
                         "[General Info]\n    Number of rows: 2\r\n\r\n[Header end]\r\nBINARY";
    CStringStream stream(text);
    CImageHeader header;
    ASSERT_TRUE(header.Read(&stream));
    ASSERT_EQ(header.GetTitleLines().GetSize(), 2);
    EXPECT_EQ(header.GetTitleLines()[0], "Zolt file copyright Korvane");
    EXPECT_EQ(header.GetTitleLines()[1], "Zlt Image file");
    EXPECT_EQ(header.GetStoredHeaderSize(), 321);
    EXPECT_EQ(header.m_iCachedHeaderSize, 321);
    ASSERT_EQ(header.m_arrKeys.GetSize(), 3);
    EXPECT_EQ(header.m_arrSections[0], "General Info");
    EXPECT_EQ(header.GetString("Scan", "Comment"), "one\r\ntwo");
    EXPECT_EQ(header.GetNumber("Scan", "Lines"), 256.0);
    CString rest;
    ASSERT_TRUE(stream.ReadString(rest));
    EXPECT_EQ(rest, "BINARY");

    // The title lines are kept by a second read; the same file read into a fresh header gives the
    // same lines each time.
    CStringStream again(text);
    ASSERT_TRUE(header.Read(&again));
    EXPECT_EQ(header.GetTitleLines().GetSize(), 4);
    CStringStream first(text);
    CStringStream second(text);
    CImageHeader a;
    CImageHeader b;
    ASSERT_TRUE(a.Read(&first));
    ASSERT_TRUE(b.Read(&second));
    EXPECT_EQ(a.GetTitleLines(), b.GetTitleLines());
}

TEST(ImageHeader, ReadFailures)
{
    CImageHeader header;
    header.SetString("Kept", "Key", "value");
    EXPECT_FALSE(header.Read(nullptr));
    EXPECT_EQ(header.m_arrKeys.GetSize(), 0);

    CStringStream truncated("Title\r\nImage header size: abc\r\n[B]\r\n    z: 1\r\n    a: 2\r\n");
    EXPECT_FALSE(header.Read(&truncated));
    // Entries read so far stay in file order; a size that is not a number counts as unknown.
    ASSERT_EQ(header.m_arrKeys.GetSize(), 2);
    EXPECT_EQ(header.m_arrKeys[0], "z");
    EXPECT_EQ(header.GetStoredHeaderSize(), 0);
    EXPECT_GT(header.GetHeaderSize(), 0);

    CStringStream empty("");
    EXPECT_FALSE(header.Read(&empty));

    bool bError = false;
    CStringStream endLine("[Header end]\r\n");
    EXPECT_FALSE(header.ReadLine(&endLine, &bError));
    EXPECT_FALSE(bError);
    EXPECT_FALSE(header.ReadLine(&endLine, &bError));
    EXPECT_TRUE(bError);
    bError = false;
    EXPECT_FALSE(header.ReadLine(nullptr, &bError));
    EXPECT_FALSE(bError);
    EXPECT_FALSE(header.ReadLine(&endLine, nullptr));
}

TEST(ImageHeader, RoundTripThroughText)
{
    CImageHeader header;
    AddImageTitleLines(header);
    header.SetNumber("General Info", "Scale", 1e-5);
    header.SetNumber("General Info", "Pi", 3.14159265);
    header.SetString("Comments", "Text", "line one\r\nline two with \\ backslash");
    header.SetString("Comments", "Framed", "\r\nbetween breaks\r\n");
    header.SetMeasure("General Info", "Z Amplitude", CMeasure(12.5, "nm"));
    const CString text = header.BuildHeaderText();
    EXPECT_GE(text.Find("    Scale: 1e-05\r\n"), 0);
    EXPECT_GE(text.Find("    Pi: 3.14159\r\n"), 0);

    CStringStream stream(text);
    CImageHeader read;
    ASSERT_TRUE(read.Read(&stream));
    EXPECT_EQ(read.BuildHeaderText(), text);
    EXPECT_EQ(read.GetString("Comments", "Text"), "line one\r\nline two with \\ backslash");
    EXPECT_EQ(read.GetString("Comments", "Framed"), "\r\nbetween breaks\r\n");
    EXPECT_EQ(read.GetNumber("General Info", "Scale"), 1e-5);
    EXPECT_EQ(read.GetMeasure("General Info", "Z Amplitude").GetUnit(), "nm");
}

TEST(ImageHeader, CopiesTakeTitleLinesAndStoredSizeButNotTheCache)
{
    CImageHeader header;
    AddImageTitleLines(header);
    header.SetString("General Info", "Title", "a");
    const int size = header.GetHeaderSize();

    CImageHeader copied(header);
    EXPECT_EQ(copied.m_iCachedHeaderSize, -1);
    EXPECT_EQ(copied.GetStoredHeaderSize(), size);
    EXPECT_EQ(copied.GetTitleLines(), header.GetTitleLines());
    EXPECT_EQ(copied.BuildHeaderText(), header.BuildHeaderText());

    CImageHeader target;
    target.AddTitleLine("replaced");
    target.SetString("Gone", "Key", "x");
    target.GetHeaderSize();
    target.Copy(header);
    EXPECT_EQ(target.m_iCachedHeaderSize, -1);
    EXPECT_EQ(target.GetTitleLines(), header.GetTitleLines());
    EXPECT_FALSE(target.HasKey("Gone", "Key"));
    EXPECT_EQ(target.GetHeaderSize(), size);
}

TEST(ImageHeader, SectionTextIsTheGroupAsTheParametersFileWritesIt)
{
    CImageHeader header;
    header.SetString("A", "k", "1");
    header.SetString("B", "k", "2");
    EXPECT_EQ(header.GetSectionText(0), "[A]\r\n\r\n    k: 1\r\n");
    EXPECT_EQ(header.GetSectionText(1), "\r\n[B]\r\n\r\n    k: 2\r\n");
    EXPECT_EQ(header.GetSectionText(5), "");
}

TEST(ImageHeader, WriteReportsAFileThatRefusesTheBytes)
{
    CTemporaryFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const CString path = folder.WriteFile("read-only.stp", "x").c_str();
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    CImageHeader header;
    EXPECT_EQ(header.Write(&file, true), 0);
}
