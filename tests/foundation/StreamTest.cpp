#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int MIB = CZoltStream::BUFFER_SIZE;

enum class EStreamKind
{
    File,
    String
};

class StreamTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.IsValid()); }

    std::unique_ptr<CCommonStreamInterface> Make(EStreamKind kind, const std::string& bytes)
    {
        if (kind == EStreamKind::String)
            return std::make_unique<CStringStream>(CString(bytes));
        auto stream = std::make_unique<CZoltStream>();
        const std::string path = m_folder.WriteFile("stream" + std::to_string(m_iFiles++) + ".bin", bytes);
        EXPECT_TRUE(stream->Open(CString(path.c_str())));
        return stream;
    }

    std::unique_ptr<CZoltStream> OpenFile(const std::string& bytes)
    {
        auto stream = Make(EStreamKind::File, bytes);
        return std::unique_ptr<CZoltStream>(static_cast<CZoltStream*>(stream.release()));
    }

    CTemporaryFolder m_folder;
    int m_iFiles = 0;
};

constexpr EStreamKind BOTH_KINDS[] = {EStreamKind::File, EStreamKind::String};

const char* KindName(EStreamKind kind)
{
    return kind == EStreamKind::File ? "file stream" : "string stream";
}

std::vector<std::string> ReadAllStrings(CCommonStreamInterface& stream)
{
    std::vector<std::string> lines;
    CString line;
    while (stream.ReadString(line))
        lines.push_back(line.StdString());
    return lines;
}

std::vector<std::string> ReadAllLines(CCommonStreamInterface& stream, int max)
{
    std::vector<std::string> lines;
    std::vector<char> buffer(static_cast<std::size_t>(max < 0 ? -max : max) + 1);
    while (const char* line = stream.ReadLine(buffer.data(), max))
        lines.emplace_back(line);
    return lines;
}

// Bytes whose value tells their offset, so a misplaced byte shows.
char PatternByte(LONGLONG offset)
{
    return static_cast<char>((offset * 7 + offset / 251) & 0xFF);
}

std::string Pattern(int length)
{
    std::string bytes(static_cast<std::size_t>(length), '\0');
    for (int i = 0; i < length; ++i)
        bytes[static_cast<std::size_t>(i)] = PatternByte(i);
    return bytes;
}

struct LineCase
{
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

std::vector<LineCase> LineCases()
{
    const std::string l127(127, 'q');
    const std::string l128(128, 'r');
    const std::string l300(300, 's');
    return {
        {"CR LF and LF", "a\r\nb\nc", {"a", "b", "c"}},
        {"lone CR keeps the next byte", "a\rb\n", {"a", "b"}},
        {"lone CRs only", "a\rb\rc\r", {"a", "b", "c"}},
        {"single LF", "\n", {""}},
        {"single CR", "\r", {""}},
        {"CR at the end", "x\r", {"x"}},
        {"CR LF alone", "\r\n", {""}},
        {"empty lines", "a\n\nb\r\n\r\nc", {"a", "", "b", "", "c"}},
        {"CR before CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"LF then CR at the end", "a\n\r", {"a", ""}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"empty stream", "", {}},
        {"long last line without an end", l300, {l300}},
        {"long line then more", l300 + "\r\nz", {l300, "z"}},
        {"a chunk exactly", l128 + "\nz", {l128, "z"}},
        {"a chunk and CR LF", l128 + "\r\ny", {l128, "y"}},
        {"a chunk and a lone CR", l128 + "\rx", {l128, "x"}},
        {"one short of a chunk and a lone CR", l127 + "\rx", {l127, "x"}},
        {"zero byte inside a line", std::string("ab\0cd\nz", 7), {std::string("ab\0cd", 5), "z"}},
    };
}
} // namespace

TEST_F(StreamTest, LineEndingsReadTheSameOnBothStreams)
{
    for (const LineCase& lineCase : LineCases())
        for (EStreamKind kind : BOTH_KINDS)
        {
            SCOPED_TRACE(std::string(lineCase.name) + " on the " + KindName(kind));
            auto strings = Make(kind, lineCase.bytes);
            EXPECT_EQ(ReadAllStrings(*strings), lineCase.lines);
            CString line("untouched");
            EXPECT_FALSE(strings->ReadString(line));
            EXPECT_EQ(line, "");

            // ReadLine stops at a zero byte as a C text does; the rest is the same.
            std::vector<std::string> cText;
            for (const std::string& expected : lineCase.lines)
                cText.emplace_back(expected.c_str());
            auto lines = Make(kind, lineCase.bytes);
            EXPECT_EQ(ReadAllLines(*lines, 1000), cText);
        }
}

TEST_F(StreamTest, ReadLineLimitsAndKeepsLineEnds)
{
    for (EStreamKind kind : BOTH_KINDS)
    {
        SCOPED_TRACE(KindName(kind));
        auto limited = Make(kind, "abcdefgh\nij");
        EXPECT_EQ(ReadAllLines(*limited, 5), (std::vector<std::string>{"abcde", "fgh", "ij"}));

        // A negative max keeps the line end, always as one line feed.
        auto kept = Make(kind, "a\r\nb\rc\nd");
        EXPECT_EQ(ReadAllLines(*kept, -10), (std::vector<std::string>{"a\n", "b\n", "c\n", "d"}));

        auto exact = Make(kind, "abc\n");
        EXPECT_EQ(ReadAllLines(*exact, -3), (std::vector<std::string>{"abc", "\n"}));

        auto zero = Make(kind, "abc");
        char buffer[4] = {'x', 'x', 'x', 'x'};
        EXPECT_EQ(zero->ReadLine(buffer, 0), buffer);
        EXPECT_STREQ(buffer, "");
        EXPECT_EQ(zero->GetPosition(), 0);
        EXPECT_EQ(zero->ReadLine(nullptr, 3), nullptr);
    }
}

TEST_F(StreamTest, ReversedReads)
{
    const std::string bytes("\x01\x02\x03\x04\x05", 5);
    for (EStreamKind kind : BOTH_KINDS)
    {
        SCOPED_TRACE(KindName(kind));
        auto stream = Make(kind, bytes);
        unsigned char four[4] = {};
        EXPECT_EQ(stream->Read(four, 4, true), 4u);
        EXPECT_EQ(std::memcmp(four, "\x04\x03\x02\x01", 4), 0);
        stream->SeekToBegin();
        unsigned char three[3] = {};
        EXPECT_EQ(stream->Read(three, 3, true), 3u);
        EXPECT_EQ(std::memcmp(three, "\x03\x02\x01", 3), 0);
        char one = 0;
        EXPECT_TRUE(stream->ReadByte(&one, true));
        EXPECT_EQ(one, 4);
        EXPECT_FALSE(stream->ReadByte(nullptr));
    }
}

TEST_F(StreamTest, ReadsPastTheEnd)
{
    const std::string bytes("\x01\x02\x03\x04\x05", 5);
    // The file stream answers 0 for a read it cannot complete, the string stream the short count.
    auto file = Make(EStreamKind::File, bytes);
    unsigned char buffer[8] = {};
    EXPECT_EQ(file->Read(buffer, 8, false), 0u);
    EXPECT_EQ(std::memcmp(buffer, bytes.data(), 5), 0);
    EXPECT_EQ(file->GetPosition(), 5);

    auto text = Make(EStreamKind::String, bytes);
    std::memset(buffer, 0xEE, sizeof buffer);
    EXPECT_EQ(text->Read(buffer, 8, false), 5u);
    EXPECT_EQ(std::memcmp(buffer, "\x01\x02\x03\x04\x05\0\0\0", 8), 0);
    EXPECT_EQ(text->GetPosition(), 5);

    for (EStreamKind kind : BOTH_KINDS)
    {
        SCOPED_TRACE(KindName(kind));
        auto stream = Make(kind, bytes);
        EXPECT_EQ(stream->Seek(1, 0), 1);
        EXPECT_EQ(stream->Read(buffer, 4, false), 4u);
        EXPECT_EQ(stream->GetPosition(), 5);
        EXPECT_EQ(stream->Read(buffer, 1, false), 0u);
        // Positions are not clamped: before the start or past the end nothing comes.
        EXPECT_EQ(stream->Seek(-2, 0), -2);
        EXPECT_EQ(stream->Read(buffer, 1, false), 0u);
        EXPECT_EQ(stream->Seek(10, 2), 15);
        EXPECT_EQ(stream->Read(buffer, 1, false), 0u);
        EXPECT_EQ(stream->Seek(3, 9), 15);
        EXPECT_EQ(stream->SeekToEnd(), 5);
        EXPECT_EQ(stream->SeekToBegin(), 0);
    }
}

TEST_F(StreamTest, ReadExactlyTakesAllTheBytesOrSaysItCouldNot)
{
    const std::string bytes = Pattern(3 * MIB + 17);
    for (EStreamKind kind : BOTH_KINDS)
    {
        SCOPED_TRACE(KindName(kind));
        auto stream = Make(kind, bytes);
        std::vector<char> buffer(bytes.size());
        EXPECT_TRUE(stream->ReadExactly(buffer.data(), 0));
        EXPECT_TRUE(stream->ReadExactly(buffer.data(), buffer.size()));
        EXPECT_EQ(std::string(buffer.data(), buffer.size()), bytes);
        EXPECT_EQ(stream->Seek(5, 0), 5);
        EXPECT_FALSE(stream->ReadExactly(buffer.data(), buffer.size()));
    }
}

TEST_F(StreamTest, SeekFromTheEnd)
{
    const std::string bytes = Pattern(100);
    for (EStreamKind kind : BOTH_KINDS)
    {
        SCOPED_TRACE(KindName(kind));
        auto stream = Make(kind, bytes);
        EXPECT_EQ(stream->GetLength(), 100);
        EXPECT_EQ(stream->Seek(-4, 2), 96);
        char last[4] = {};
        EXPECT_EQ(stream->Read(last, 4, false), 4u);
        EXPECT_EQ(std::string(last, 4), bytes.substr(96));
        EXPECT_EQ(stream->Seek(-10, 1), 90);
        EXPECT_EQ(stream->GetPosition(), 90);
    }
}

TEST_F(StreamTest, FindText)
{
    const std::string longText = std::string(150, 'k') + "END";
    const std::string bytes = "header\r\nkey = value\r\n" + longText + "tail";
    for (EStreamKind kind : BOTH_KINDS)
    {
        SCOPED_TRACE(KindName(kind));
        auto stream = Make(kind, bytes);
        EXPECT_TRUE(stream->FindText("key ="));
        EXPECT_EQ(stream->GetPosition(), 13);
        CString rest;
        EXPECT_TRUE(stream->ReadString(rest));
        EXPECT_EQ(rest, " value");
        EXPECT_TRUE(stream->FindText(longText.c_str()));
        EXPECT_EQ(stream->GetPosition(), static_cast<LONGLONG>(bytes.size()) - 4);
        stream->SeekToBegin();
        EXPECT_TRUE(stream->FindText("tail"));
        EXPECT_EQ(stream->GetPosition(), static_cast<LONGLONG>(bytes.size()));

        stream->SeekToBegin();
        EXPECT_FALSE(stream->FindText("Key ="));
        EXPECT_EQ(stream->GetPosition(), static_cast<LONGLONG>(bytes.size()));
        stream->SeekToBegin();
        EXPECT_FALSE(stream->FindText((bytes + "more").c_str()));
        EXPECT_EQ(stream->GetPosition(), static_cast<LONGLONG>(bytes.size()));
        stream->SeekToBegin();
        EXPECT_FALSE(stream->FindText(""));
        EXPECT_FALSE(stream->FindText(nullptr));
        EXPECT_EQ(stream->GetPosition(), 0);
    }
}

TEST_F(StreamTest, FileStreamReadsAcrossItsBufferWindows)
{
    const std::string bytes = Pattern(3 * MIB);
    auto stream = OpenFile(bytes);
    ASSERT_TRUE(stream->IsOpen());
    EXPECT_EQ(stream->GetLength(), 3 * MIB);

    struct Piece
    {
        LONGLONG start;
        unsigned count;
    };
    // Straddling the first and second block ends, a read longer than a block, back into an
    // earlier window and out again, and the last bytes.
    const Piece pieces[] = {{MIB - 3, 8},       {2 * MIB - 1, 2}, {10, 100},          {MIB - 5, 5},
                            {MIB, 5},           {5, MIB + 20},    {2 * MIB + 7, 300}, {MIB + 100, 50},
                            {3 * MIB - 16, 16}, {0, 3 * MIB}};
    std::vector<char> buffer(3 * MIB);
    for (const Piece& piece : pieces)
    {
        SCOPED_TRACE("read of " + std::to_string(piece.count) + " at " + std::to_string(piece.start));
        EXPECT_EQ(stream->Seek(piece.start, 0), piece.start);
        ASSERT_EQ(stream->Read(buffer.data(), piece.count, false), piece.count);
        EXPECT_EQ(std::memcmp(buffer.data(), bytes.data() + piece.start, piece.count), 0);
        EXPECT_EQ(stream->GetPosition(), piece.start + piece.count);
    }

    // Byte by byte over a block end, and a reversed field across it.
    stream->Seek(2 * MIB - 2, 0);
    for (LONGLONG offset = 2 * MIB - 2; offset < 2 * MIB + 2; ++offset)
    {
        char ch = 0;
        ASSERT_TRUE(stream->ReadByte(&ch));
        EXPECT_EQ(ch, PatternByte(offset));
    }
    stream->Seek(MIB - 2, 0);
    char field[4] = {};
    ASSERT_EQ(stream->Read(field, 4, true), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(field[i], PatternByte(MIB + 1 - i));
}

TEST_F(StreamTest, FileStreamLargeReadsJoinTheBufferedBytesAndTheFilesOwn)
{
    const int length = 3 * MIB + 123;
    const std::string bytes = Pattern(length);
    auto stream = OpenFile(bytes);
    std::vector<char> buffer(static_cast<std::size_t>(length));

    // A small read fills the buffer; the large one after it takes the buffered rest and reads the
    // remainder from the file.
    ASSERT_EQ(stream->Read(buffer.data(), 10, false), 10u);
    ASSERT_EQ(stream->Read(buffer.data(), static_cast<unsigned>(length - 10), false),
              static_cast<unsigned>(length - 10));
    EXPECT_EQ(std::memcmp(buffer.data(), bytes.data() + 10, static_cast<std::size_t>(length - 10)), 0);
    EXPECT_EQ(stream->GetPosition(), length);

    // The buffer still holds the first block, and bytes past it are read afresh.
    struct Span
    {
        LONGLONG start;
        unsigned count;
    };
    const Span spans[] = {{5, 10}, {MIB + 3, 10}, {2 * MIB - 4, MIB + 8}, {length - 2, 2}};
    for (const Span& span : spans)
    {
        SCOPED_TRACE("read of " + std::to_string(span.count) + " at " + std::to_string(span.start));
        stream->Seek(span.start, 0);
        ASSERT_EQ(stream->Read(buffer.data(), span.count, false), span.count);
        EXPECT_EQ(std::memcmp(buffer.data(), bytes.data() + span.start, span.count), 0);
        EXPECT_EQ(stream->GetPosition(), span.start + span.count);
    }

    // Past the end: what remains is copied, the stream stands at its end and answers 0.
    std::fill(buffer.begin(), buffer.end(), '\0');
    stream->Seek(MIB / 2, 0);
    EXPECT_EQ(stream->Read(buffer.data(), 3 * MIB, false), 0u);
    EXPECT_EQ(std::memcmp(buffer.data(), bytes.data() + MIB / 2, static_cast<std::size_t>(length - MIB / 2)),
              0);
    EXPECT_EQ(stream->GetPosition(), length);

    // Reversed as one block.
    stream->SeekToBegin();
    ASSERT_EQ(stream->Read(buffer.data(), 2 * MIB, true), static_cast<unsigned>(2 * MIB));
    for (int i = 0; i < 2 * MIB; i += 4099)
        ASSERT_EQ(buffer[static_cast<std::size_t>(i)], PatternByte(2 * MIB - 1 - i)) << i;
}

TEST_F(StreamTest, FileStreamLinesAcrossItsBufferWindows)
{
    // A line straddling the first block end, a CR LF split by the second, a lone CR as the last
    // byte of the third window.
    std::string bytes = "first\n" + std::string(MIB - 10, 'a') + "0123456789" + "tail\n";
    const std::string second(static_cast<std::size_t>(2 * MIB - 1) - bytes.size(), 'b');
    bytes += second + "\r\n";
    const std::string third(static_cast<std::size_t>(3 * MIB - 1) - bytes.size(), 'c');
    bytes += third + "\rlast";
    ASSERT_EQ(bytes[static_cast<std::size_t>(2 * MIB - 1)], '\r');
    ASSERT_EQ(bytes[static_cast<std::size_t>(3 * MIB - 1)], '\r');

    const std::vector<std::string> expected = {"first", std::string(MIB - 10, 'a') + "0123456789tail", second,
                                               third, "last"};
    auto file = OpenFile(bytes);
    EXPECT_EQ(ReadAllStrings(*file), expected);
    file->Seek(6 + MIB - 12, 0);
    char buffer[32] = {};
    EXPECT_STREQ(file->ReadLine(buffer, 31), "aa0123456789tail");
}

TEST_F(StreamTest, FileStreamLineReadingMatchesTheByteByByteReading)
{
    // Random lines of random ends over more than two blocks: the file stream's window scan and
    // the string stream's byte reads must give the same lines at every limit.
    std::mt19937 random(12345);
    std::string bytes;
    const char ends[][3] = {"\n", "\r\n", "\r", "\n\r", "\r\r"};
    while (bytes.size() < static_cast<std::size_t>(2 * MIB + 4096))
    {
        const int length = static_cast<int>(random() % 300);
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>('a' + random() % 26);
        bytes += ends[random() % 5];
    }
    for (int max : {1000, 128, -128, 7, -7})
    {
        SCOPED_TRACE("max " + std::to_string(max));
        auto file = Make(EStreamKind::File, bytes);
        auto text = Make(EStreamKind::String, bytes);
        EXPECT_EQ(ReadAllLines(*file, max), ReadAllLines(*text, max));
    }
    auto file = Make(EStreamKind::File, bytes);
    auto text = Make(EStreamKind::String, bytes);
    EXPECT_EQ(ReadAllStrings(*file), ReadAllStrings(*text));
}

TEST_F(StreamTest, FileStreamOpenAndClose)
{
    const std::string path = m_folder.WriteFile("named.txt", "one\ntwo\n");
    CZoltStream stream;
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(stream.GetStreamName(), "");
    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 1, false), 0u);
    EXPECT_EQ(stream.ReadLine(buffer, 7), nullptr);
    CString line("kept");
    EXPECT_FALSE(stream.ReadString(line));
    EXPECT_EQ(line, "kept");

    EXPECT_FALSE(stream.Open(CString((m_folder.Path() / "missing.txt").string().c_str())));
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_FALSE(stream.Open(CString(m_folder.Path().string().c_str())));

    ASSERT_TRUE(stream.Open(CString(path.c_str())));
    EXPECT_FALSE(stream.Open(CString(path.c_str())));
    EXPECT_EQ(stream.GetFileName(), CString(path.c_str()));
    EXPECT_EQ(stream.GetStreamName(), CString(path.c_str()));
    EXPECT_TRUE(stream.ReadString(line));
    EXPECT_EQ(line, "one");
    stream.Close();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_FALSE(stream.ReadString(line));

    // Reopening starts at the beginning.
    ASSERT_TRUE(stream.Open(CString(path.c_str())));
    EXPECT_EQ(stream.GetPosition(), 0);
    EXPECT_EQ(ReadAllStrings(stream), (std::vector<std::string>{"one", "two"}));
}

TEST_F(StreamTest, FileStreamBeyondFourGibibytes)
{
    const std::filesystem::path file = m_folder.Path() / "large.bin";
    constexpr LONGLONG MARKER_AT = 4'500'000'000ll;
    {
        std::ofstream out(file, std::ios::binary);
        out.seekp(static_cast<std::streamoff>(MARKER_AT));
        out << "marker\nend";
    }
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(CString(file.string().c_str())));
    EXPECT_EQ(stream.GetLength(), MARKER_AT + 10);
    EXPECT_EQ(stream.Seek(-10, 2), MARKER_AT);
    CString line;
    EXPECT_TRUE(stream.ReadString(line));
    EXPECT_EQ(line, "marker");
    EXPECT_EQ(stream.GetPosition(), MARKER_AT + 7);
    stream.Seek(MARKER_AT - 2, 0);
    char bytes[4] = {};
    EXPECT_EQ(stream.Read(bytes, 4, false), 4u);
    EXPECT_EQ(std::string(bytes, 4), std::string("\0\0ma", 4));
}

TEST_F(StreamTest, TypedReadsTakeTheFilesByteOrder)
{
    for (const EStreamKind kind : BOTH_KINDS)
    {
        SCOPED_TRACE(KindName(kind));
        const std::string bytes("\x12\x34\x00\x00\x80\x3f\x00\x00\x00\x00\x00\x00\xf0\x3f\xAA", 15);
        auto stream = Make(kind, bytes);
        short value16 = 0;
        EXPECT_TRUE(stream->ReadInt16(&value16, true));
        EXPECT_EQ(value16, 0x1234);
        stream->SeekToBegin();
        EXPECT_TRUE(stream->ReadInt16(&value16, false));
        EXPECT_EQ(value16, 0x3412);
        float fValue = 0.0f;
        EXPECT_TRUE(stream->ReadInt32(&fValue, false));
        EXPECT_EQ(fValue, 1.0f);
        stream->Seek(6, 0);
        double lfValue = 0.0;
        EXPECT_TRUE(stream->ReadDouble(&lfValue, false));
        EXPECT_EQ(lfValue, 1.0);
        EXPECT_FALSE(stream->ReadInt16(nullptr, false));
        // One to three bytes before the end a 32-bit read fails.
        for (int back = 1; back <= 3; ++back)
        {
            stream->Seek(-back, 2);
            int value32 = 0;
            EXPECT_FALSE(stream->ReadInt32(&value32, false)) << back;
        }
    }
}
