#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/NativeFileBytes.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/ProgramVersion.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/File.h"

namespace
{

constexpr const char* GENERAL = "General Info";
constexpr const char* MISCELLANEOUS = "Miscellaneous";

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The number stated by the size line of a native file.
int StatedHeaderSize(const std::string& bytes)
{
    const std::string key = "\r\nImage header size: ";
    const std::size_t at = bytes.find(key);
    if (at == std::string::npos)
        return -1;
    return std::stoi(bytes.substr(at + key.size()));
}

// A native image file as an older writer or the acquisition writes it.
std::string NativeImageBytes(const std::string& sections, const std::string& block,
                             const std::string& kindLine = "Zlt Image file")
{
    return NativeFileBytes(kindLine, sections, block);
}

std::string ShortBlock(const std::vector<int>& counts)
{
    std::string block;
    for (const int count : counts)
    {
        const auto value = static_cast<unsigned short>(static_cast<short>(count));
        block += static_cast<char>(value & 0xFF);
        block += static_cast<char>(value >> 8);
    }
    return block;
}

std::string SizeSection(const std::string& rows, const std::string& columns, const std::string& extra = "")
{
    return "[General Info]\r\n\r\n    Number of columns: " + columns + "\r\n    Number of rows: " + rows +
           "\r\n" + extra;
}

std::unique_ptr<CImageSTM> MakeImage(int rows, int columns, const std::function<double(int, int)>& value,
                                     const char* zUnit = "nm")
{
    auto image = std::make_unique<CImageSTM>();
    image->SetSize(rows, columns);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            image->m_mxData[r][c] = value(r, c);
    image->SetZAmplitude(CMeasure(1.0, zUnit));
    image->UpdateZAmplitude();
    image->SetXAmplitude(CMeasure(250.0, "nm"));
    image->SetYAmplitude(CMeasure(125.0, "nm"));
    return image;
}

class NativeImageFileTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(std::string(params.strText.GetString()));
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        ZoltAppTest::TearDown();
    }

    std::string PathOf(const std::string& name) const { return (m_folder.Path() / name).string(); }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        return m_folder.WriteFile(name, bytes);
    }

    // Reads the file through the native-file reader; the graph read, or null with the code.
    std::unique_ptr<CImageSTM> ReadNative(const std::string& path, int* pResult = nullptr,
                                          bool* pbMarkConverted = nullptr) const
    {
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(path.c_str()));
        CGraphArray graphs;
        CGraphReaderContext context;
        const int result = m_reader.ReadNativeFile(&stream, &graphs, &context);
        if (pResult)
            *pResult = result;
        if (pbMarkConverted)
            *pbMarkConverted = context.m_bMarkConverted;
        EXPECT_LE(graphs.GetSize(), 1);
        if (graphs.GetSize() == 0)
            return nullptr;
        EXPECT_EQ(result, GRAPH_READ_OK);
        EXPECT_TRUE(graphs[0]->IsImageSTM());
        return std::unique_ptr<CImageSTM>(static_cast<CImageSTM*>(graphs[0]));
    }

    CTemporaryFolder m_folder;
    CGraphReader m_reader;
    std::vector<std::string> m_arrBoxes;
};

} // namespace

TEST_F(NativeImageFileTest, WritesTheHeaderThenTheBlockAtTheStatedOffset)
{
    const std::vector<double> values = {1.5, -2.25, 3.0, 1e-300, -12345.678901234567, 0.1};
    auto image = MakeImage(2, 3, [&](int r, int c) { return values[static_cast<std::size_t>(r * 3 + c)]; });
    const std::string path = PathOf("image.stp");
    ASSERT_TRUE(image->SaveToFile(path.c_str()));
    EXPECT_TRUE(m_arrBoxes.empty());

    const std::string bytes = ReadBytes(path);
    const std::string start = "Zolt file copyright ZQK\r\nZlt Image file\r\nImage header size: ";
    ASSERT_EQ(bytes.compare(0, start.size(), start), 0);
    const int size = StatedHeaderSize(bytes);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(size) + values.size() * sizeof(double));
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(size) - 16, 16), "\r\n[Header end]\r\n");
    EXPECT_EQ(bytes.substr(static_cast<std::size_t>(size)), ValueBlock(values));
    const std::string version = GetProgramVersion().GetString();
    // 432 bytes and the version text make the header.
    ASSERT_EQ(size, 432 + static_cast<int>(version.size()));
    EXPECT_EQ(
        bytes.substr(0, static_cast<std::size_t>(size)),
        "Zolt file copyright ZQK\r\nZlt Image file\r\nImage header size: " + std::to_string(size) +
            "\r\n\r\n[Control]\r\n\r\n    X Amplitude: 250 nm\r\n    Y Amplitude: 125 nm\r\n\r\n"
            "[General Info]\r\n\r\n    Image Data Type: double\r\n    Number of columns: 3\r\n"
            "    Number of rows: 2\r\n    Z Amplitude: 12348.7 nm\r\n\r\n"
            "[Miscellaneous]\r\n\r\n    Maximum: 3\r\n    Minimum: -12345.7\r\n    Relative Z value: Yes\r\n"
            "    Saved with version: " +
            version + "\r\n    Z Scale Factor: 1\r\n    Z Scale Offset: 0\r\n\r\n[Header end]\r\n");
    // The header in memory keeps the lines written.
    EXPECT_EQ(image->GetHeader()->GetTitleLines().GetSize(), 2);
}

TEST_F(NativeImageFileTest, StatedSizeIsTheOffsetOfTheBlockWhenItsDigitsGrow)
{
    struct Case
    {
        int lengthWithoutDigits;
        int size;
    };
    // No header states 1000 bytes: 997 bytes and four digits make 1001.
    for (const Case c : {Case{996, 999}, Case{997, 1001}, Case{998, 1002}, Case{999, 1003}})
    {
        SCOPED_TRACE(c.size);
        auto image = MakeImage(1, 2, [](int, int c) { return c + 0.5; });
        const std::string path = PathOf("grow.stp");
        image->SetComments("x");
        ASSERT_TRUE(image->SaveToFile(path.c_str()));
        const int first = StatedHeaderSize(ReadBytes(path));
        // Lengthen the comment until the header, without its size's digits, has the bytes wanted.
        const int withoutDigits = first - static_cast<int>(std::to_string(first).size());
        ASSERT_LT(withoutDigits, c.lengthWithoutDigits);
        image->SetComments(CString('x', 1 + c.lengthWithoutDigits - withoutDigits));
        ASSERT_TRUE(image->SaveToFile(path.c_str()));
        const std::string bytes = ReadBytes(path);
        const int size = StatedHeaderSize(bytes);
        EXPECT_EQ(size, c.size);
        ASSERT_EQ(bytes.size(), static_cast<std::size_t>(size) + 16);
        EXPECT_EQ(bytes.substr(static_cast<std::size_t>(size)), ValueBlock(std::vector<double>{0.5, 1.5}));
    }
}

TEST_F(NativeImageFileTest, DoubleImagesRoundTripExactly)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-1e3, 1e3);
    std::vector<double> values(35);
    for (double& value : values)
        value = spread(random);
    values[3] = 1e-310;
    values[4] = -0.0;
    auto image = MakeImage(
        5, 7, [&](int r, int c) { return values[static_cast<std::size_t>(r * 7 + c)]; }, "\xC5");
    image->SetTitle("scan 12");
    const std::string path = PathOf("double.stp");
    ASSERT_TRUE(image->SaveToFile(path.c_str()));

    int result = -1;
    bool bMarkConverted = true;
    auto read = ReadNative(path, &result, &bMarkConverted);
    ASSERT_TRUE(read);
    EXPECT_EQ(result, GRAPH_READ_OK);
    EXPECT_FALSE(bMarkConverted);
    ASSERT_EQ(read->GetRows(), 5);
    ASSERT_EQ(read->GetColumns(), 7);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(std::memcmp(&read->m_mxData[r][c], &values[static_cast<std::size_t>(r * 7 + c)],
                                  sizeof(double)),
                      0);
    EXPECT_EQ(read->GetMaximum(), image->GetMaximum());
    EXPECT_EQ(read->GetMinimum(), image->GetMinimum());
    const CMeasure z = read->GetHeader()->GetMeasure(GENERAL, "Z Amplitude");
    EXPECT_EQ(z.GetUnit(), "\xC5");
    // Measures keep six significant digits.
    EXPECT_NEAR(z.GetValue(nullptr), image->GetMaximum() - image->GetMinimum(), 1e-5 * z.GetValue(nullptr));
    EXPECT_EQ(read->GetXAmplitude().GetUnit(), "nm");
    EXPECT_EQ(read->GetXAmplitude().GetValue(nullptr), 250.0);
    // The reader leaves the title lines to the next save, which writes the same file again.
    EXPECT_EQ(read->GetHeader()->GetTitleLines().GetSize(), 0);
    const std::string again = PathOf("again.stp");
    ASSERT_TRUE(read->SaveToFile(again.c_str()));
    EXPECT_EQ(ReadBytes(again), ReadBytes(path));
}

TEST_F(NativeImageFileTest, BlocksLargerThanTheStreamBufferReadExactlyWithTheirFirstLimits)
{
    // More values than the stream buffers, of each stored type: the doubles come straight from the
    // file into the matrix, the narrower ones through chunks. The limits are those of one pass in
    // order: 0 and -0 compare equal, so the first of them is the limit, wherever the block is
    // split; NaN is never one.
    const int rows = 700;
    const int columns = 500;
    const std::size_t count = static_cast<std::size_t>(rows) * columns;
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> below(-9.0, -1.0);
    std::vector<double> values(count);
    for (double& value : values)
        value = below(random);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    values[0] = nan;
    values[count / 4] = nan;
    values[count / 3] = -0.0;
    values[count / 2] = 0.0;
    values[count - 1] = 0.0;
    values[count / 5] = -20.0;
    values[count - 2] = -20.0;

    struct Case
    {
        const char* type;
        std::string block;
        bool bMaximumIsNegativeZero;
        double minimum;
    };
    std::vector<float> floats(values.begin(), values.end());
    std::vector<int> counts(count);
    for (std::size_t i = 0; i < count; ++i)
        counts[i] = std::isnan(values[i]) ? -3 : static_cast<int>(values[i]);
    counts[count / 3] = 0;
    const Case cases[] = {
        {"double", ValueBlock(values), true, -20.0},
        {"float", ValueBlock(floats), true, -20.0},
        {"short", ShortBlock(counts), false, -20.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const std::string path =
            Write("large.stp", NativeImageBytes(SizeSection(std::to_string(rows), std::to_string(columns),
                                                            std::string("    Image Data Type: ") + c.type +
                                                                "\r\n    linear calibration image: Yes\r\n"),
                                                c.block));
        auto read = ReadNative(path);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->GetRows(), rows);
        ASSERT_EQ(read->GetColumns(), columns);
        for (std::size_t i = 0; i < count; ++i)
        {
            const double value = read->m_mxData[i / columns][i % columns];
            double expected = 0.0;
            if (std::string(c.type) == "double")
                expected = values[i];
            else if (std::string(c.type) == "float")
                expected = static_cast<double>(floats[i]);
            else
                expected = static_cast<double>(counts[i]);
            ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << "value " << i;
        }
        EXPECT_EQ(read->GetMaximum(), 0.0);
        EXPECT_EQ(std::signbit(read->GetMaximum()), c.bMaximumIsNegativeZero);
        EXPECT_EQ(read->GetMinimum(), c.minimum);
    }
}

TEST_F(NativeImageFileTest, FloatImagesReadBackRoundedToSinglePrecision)
{
    const std::vector<double> values = {0.1, 1.0 / 3.0, -2.718281828459045, 1e-8};
    auto image = MakeImage(
        2, 2, [&](int r, int c) { return values[static_cast<std::size_t>(r * 2 + c)]; }, "pA");
    image->SetSaveAsFloat(true);
    const std::string path = PathOf("float.stp");
    ASSERT_TRUE(image->SaveToFile(path.c_str()));
    const std::string bytes = ReadBytes(path);
    const int size = StatedHeaderSize(bytes);
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(size) + 4 * sizeof(float));
    EXPECT_NE(bytes.find("    Image Data Type: float\r\n"), std::string::npos);
    // The limits in the file are the double ones, to six significant digits.
    EXPECT_NE(bytes.find("    Maximum: 0.333333\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("    Minimum: -2.71828\r\n"), std::string::npos);

    auto read = ReadNative(path);
    ASSERT_TRUE(read);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read->m_mxData[i / 2][i % 2],
                  static_cast<double>(static_cast<float>(values[static_cast<std::size_t>(i)])));
    EXPECT_EQ(read->GetMaximum(), static_cast<double>(static_cast<float>(1.0 / 3.0)));
    const CMeasure z = read->GetHeader()->GetMeasure(GENERAL, "Z Amplitude");
    EXPECT_EQ(z.GetUnit(), "pA");
    EXPECT_NEAR(z.GetValue(nullptr), read->GetMaximum() - read->GetMinimum(), 1e-5 * z.GetValue(nullptr));
}

TEST_F(NativeImageFileTest, EqualValuesGiveAZeroAmplitudeAndNaNIsNoLimit)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string flat = Write(
        "flat.stp",
        NativeImageBytes(SizeSection("1", "3", "    Image Data Type: double\r\n    Z Amplitude: 4 nm\r\n"),
                         ValueBlock(std::vector<double>{2.0, 2.0, 2.0})));
    auto read = ReadNative(flat);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetHeader()->GetString(GENERAL, "Z Amplitude"), "0 nm");

    const std::string withNaN = Write(
        "nan.stp", NativeImageBytes(
                       SizeSection("1", "3", "    Image Data Type: float\r\n    Z Amplitude: 4 nm\r\n"),
                       ValueBlock(std::vector<float>{1.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f})));
    read = ReadNative(withNaN);
    ASSERT_TRUE(read);
    EXPECT_TRUE(std::isnan(read->m_mxData[0][1]));
    EXPECT_EQ(read->GetMaximum(), 1.0);
    EXPECT_EQ(read->GetMinimum(), -1.0);
    EXPECT_EQ(read->GetHeader()->GetString(GENERAL, "Z Amplitude"), "2 nm");

    const std::string allNaN = Write(
        "allnan.stp",
        NativeImageBytes(SizeSection("1", "2", "    Image Data Type: double\r\n    Z Amplitude: 4 nm\r\n"),
                         ValueBlock(std::vector<double>{nan, nan})));
    read = ReadNative(allNaN);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetHeader()->GetString(GENERAL, "Z Amplitude"), "0 nm");
}

TEST_F(NativeImageFileTest, SixteenBitImagesAreScaledByTheirZAmplitude)
{
    struct Case
    {
        const char* name;
        std::string keys;
        std::vector<int> counts;
        std::vector<double> values;
        const char* dacMaximum;
        const char* dacMinimum;
        bool bLogsMissingAmplitude;
    };
    const Case cases[] = {
        {"scaled",
         "    Image Data Type: short\r\n    Z Amplitude: 10 nm\r\n",
         {-100, 0, 50, 100},
         {-5, 0, 2.5, 5},
         "100",
         "-100",
         false},
        {"no type key",
         "    Z Amplitude: 10 nm\r\n",
         {-100, 0, 50, 100},
         {-5, 0, 2.5, 5},
         "100",
         "-100",
         false},
        {"linear",
         "    Image Data Type: short\r\n    Z Amplitude: 10 nm\r\n    linear calibration image: Yes\r\n",
         {-100, 0, 50, 100},
         {-100, 0, 50, 100},
         "",
         "",
         false},
        {"flat",
         "    Image Data Type: short\r\n    Z Amplitude: 10 nm\r\n",
         {7, 7, 7, 7},
         {7, 7, 7, 7},
         "7",
         "7",
         false},
        {"extremes",
         "    Image Data Type: short\r\n    Z Amplitude: 65535 pm\r\n",
         {-32768, 32767, 0, -1},
         {-32768, 32767, 0, -1},
         "32767",
         "-32768",
         false},
        {"no amplitude", "    Image Data Type: short\r\n", {-3, 9, 1, 0}, {-3, 9, 1, 0}, "", "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path =
            Write("counts.stp", NativeImageBytes(SizeSection("2", "2", c.keys), ShortBlock(c.counts)));
        auto read = ReadNative(path);
        ASSERT_TRUE(read);
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(read->m_mxData[i / 2][i % 2], c.values[static_cast<std::size_t>(i)]);
        EXPECT_EQ(read->GetHeader()->GetString(MISCELLANEOUS, "DAC Maximum"), c.dacMaximum);
        EXPECT_EQ(read->GetHeader()->GetString(MISCELLANEOUS, "DAC Minimum"), c.dacMinimum);
        EXPECT_EQ(LogContains("No \"Z Amplitude\" in a 16-bit image"), c.bLogsMissingAmplitude);
    }
}

TEST_F(NativeImageFileTest, ExtraBytesAfterTheBlockAreIgnored)
{
    const std::string path =
        Write("extra.stp", NativeImageBytes(SizeSection("1", "2", "    Image Data Type: double\r\n"),
                                            ValueBlock(std::vector<double>{1.0, 2.0}) + "trailing"));
    auto read = ReadNative(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_mxData[0][1], 2.0);
}

TEST_F(NativeImageFileTest, DamagedFilesAreRefused)
{
    const std::string doubles = "    Image Data Type: double\r\n";
    const std::string fourDoubles = ValueBlock(std::vector<double>{1, 2, 3, 4});
    const std::string good = NativeImageBytes(SizeSection("2", "2", doubles), fourDoubles);
    std::mt19937 random(11);
    std::string noise(300, '\0');
    for (char& ch : noise)
        ch = static_cast<char>(random());
    struct Case
    {
        const char* name;
        std::string bytes;
        int result;
        const char* log;
    };
    const Case cases[] = {
        {"empty file", "", GRAPH_READ_UNREADABLE, "owner or kind line"},
        {"7 bytes", "Zolt fi", GRAPH_READ_UNREADABLE, "owner or kind line"},
        {"owner line only", "Zolt file copyright ZQK\r\n", GRAPH_READ_UNREADABLE, "owner or kind line"},
        {"empty kind line", "Zolt file copyright ZQK\r\n\r\nImage header size: 10\r\n", GRAPH_READ_UNREADABLE,
         "owner or kind line"},
        {"random bytes", "Zolt file\r\n" + noise, GRAPH_READ_UNREADABLE, "[CGraphReader::ReadNativeFile]"},
        {"header cut", good.substr(0, good.find("[Header end]") + 5), GRAPH_READ_UNREADABLE,
         "before its end line"},
        {"block one byte short", good.substr(0, good.size() - 1), GRAPH_READ_UNREADABLE,
         "2 x 2 values of 8 bytes do not fit in the 31 bytes left"},
        {"no block", good.substr(0, good.size() - fourDoubles.size()), GRAPH_READ_UNREADABLE,
         "do not fit in the 0 bytes left"},
        {"huge counts", NativeImageBytes(SizeSection("2000000000", "2000000000", doubles), fourDoubles),
         GRAPH_READ_UNREADABLE, "2000000000 x 2000000000 values of 8 bytes do not fit"},
        {"counts beyond int", NativeImageBytes(SizeSection("1e30", "2", doubles), fourDoubles),
         GRAPH_READ_UNREADABLE, "invalid size"},
        {"negative counts", NativeImageBytes(SizeSection("-2", "-2", doubles), fourDoubles),
         GRAPH_READ_UNREADABLE, "invalid size"},
        {"zero rows", NativeImageBytes(SizeSection("0", "2", doubles), fourDoubles), GRAPH_READ_UNREADABLE,
         "invalid size"},
        {"counts not numbers", NativeImageBytes(SizeSection("two", "2", doubles), fourDoubles),
         GRAPH_READ_UNREADABLE, "invalid size"},
        {"no counts", NativeImageBytes("[General Info]\r\n\r\n" + doubles, fourDoubles),
         GRAPH_READ_UNREADABLE, "invalid size"},
        {"unknown data type",
         NativeImageBytes(SizeSection("2", "2", "    Image Data Type: int\r\n"), fourDoubles),
         GRAPH_READ_UNREADABLE, "Unknown image data type \"int\""},
        {"data type in other case",
         NativeImageBytes(SizeSection("2", "2", "    Image Data Type: Double\r\n"), fourDoubles),
         GRAPH_READ_UNREADABLE, "Unknown image data type \"Double\""},
        {"kind with trailing blank",
         NativeImageBytes(SizeSection("2", "2", doubles), fourDoubles, "Zlt Image file "),
         GRAPH_READ_UNREADABLE, "Unknown kind"},
        {"kind in lower case",
         NativeImageBytes(SizeSection("2", "2", doubles), fourDoubles, "zlt Image file"),
         GRAPH_READ_UNREADABLE, "Unknown kind"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = Write("damaged.stp", c.bytes);
        int result = -1;
        EXPECT_FALSE(ReadNative(path, &result));
        EXPECT_EQ(result, c.result);
        EXPECT_TRUE(LogContains(c.log)) << c.log;
    }
}

TEST_F(NativeImageFileTest, AnyOwnerLineAfterTheSignatureIsAccepted)
{
    std::string bytes = NativeImageBytes(SizeSection("1", "1", "    Image Data Type: double\r\n"),
                                         ValueBlock(std::vector<double>{4.0}));
    bytes.replace(0, std::strlen("Zolt file copyright ZQK"), "Zolt file copyright Korvane");
    auto read = ReadNative(Write("korvane.stp", bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->m_mxData[0][0], 4.0);
}

TEST_F(NativeImageFileTest, NullArgumentsAreRefused)
{
    CGraphArray graphs;
    CGraphReaderContext context;
    CZoltStream stream;
    EXPECT_EQ(m_reader.ReadNativeFile(nullptr, &graphs, &context), GRAPH_READ_INTERNAL_FAILURE);
    EXPECT_EQ(m_reader.ReadNativeFile(&stream, nullptr, &context), GRAPH_READ_INTERNAL_FAILURE);
    EXPECT_EQ(m_reader.ReadNativeFile(&stream, &graphs, nullptr), GRAPH_READ_INTERNAL_FAILURE);
    EXPECT_EQ(m_reader.ReadNativeImage(nullptr), nullptr);
    // A stream that is not open delivers no line.
    EXPECT_EQ(m_reader.ReadNativeFile(&stream, &graphs, &context), GRAPH_READ_UNREADABLE);
}

TEST_F(NativeImageFileTest, ViewSettingsAreRemovedBySaveWithoutThem)
{
    auto image = MakeImage(1, 1, [](int, int) { return 1.0; });
    image->SetSaveViewSettings(true);
    image->SetViewType(1);
    const std::string path = PathOf("view.stp");
    ASSERT_TRUE(image->SaveToFile(path.c_str()));
    std::string bytes = ReadBytes(path);
    EXPECT_NE(bytes.find("[3D Representation Params]"), std::string::npos);
    EXPECT_NE(bytes.find("    View type: 3d\r\n"), std::string::npos);
    for (const char* section : {"[Red Info]", "[Green Info]", "[Blue Info]"})
        EXPECT_NE(bytes.find(section), std::string::npos) << section;

    image->SetSaveViewSettings(false);
    ASSERT_TRUE(image->SaveToFile(path.c_str()));
    bytes = ReadBytes(path);
    EXPECT_EQ(bytes.find("[3D Representation Params]"), std::string::npos);
    EXPECT_EQ(bytes.find("View type"), std::string::npos);
    for (const char* section : {"[Palette Generation Settings]", "[Red Info]", "[Green Info]", "[Blue Info]"})
        EXPECT_EQ(bytes.find(section), std::string::npos) << section;
    EXPECT_EQ(StatedHeaderSize(bytes) + 8, static_cast<int>(bytes.size()));
}

TEST_F(NativeImageFileTest, FailedSavesKeepThePreviousFileAndLeaveNothingBehind)
{
    // An image whose writing fails half-way, as on a full disk.
    class CFailingImage : public CImageSTM
    {
    public:
        BOOL Serialize(CFile* pFile) override
        {
            pFile->Write("Zolt file copyright ZQK\r\n", 25);
            return FALSE;
        }
    };
    const std::string path = Write("kept.stp", "the previous file");
    CFailingImage failing;
    failing.SetSize(1, 1);
    EXPECT_FALSE(CGraph::SaveNativeFileThroughTemporaryFile(&failing, path.c_str()));
    EXPECT_EQ(ReadBytes(path), "the previous file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()),
                            std::filesystem::directory_iterator()),
              1);

    auto image = MakeImage(1, 1, [](int, int) { return 1.0; });
    const std::string missingFolder = PathOf("no such folder/image.stp");
    EXPECT_FALSE(image->SaveToFile(missingFolder.c_str()));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_NE(m_arrBoxes[0].find("no such folder/image.stp"), std::string::npos);
    EXPECT_TRUE(LogContains("[CImageSTM::SaveToFile] Could not save"));

    // An empty image writes nothing and reports nothing.
    CImageSTM empty;
    EXPECT_FALSE(empty.SaveToFile(PathOf("empty.stp").c_str()));
    EXPECT_FALSE(std::filesystem::exists(PathOf("empty.stp")));
    EXPECT_EQ(m_arrBoxes.size(), 1u);
}

TEST_F(NativeImageFileTest, OpenedThroughTheFormatTableWithoutAConvertedMark)
{
    auto image = MakeImage(2, 2, [](int r, int c) { return r - c; });
    const std::string path = PathOf("table.stp");
    ASSERT_TRUE(image->SaveToFile(path.c_str()));
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(path.c_str()));
    CGraphArray graphs;
    EXPECT_EQ(m_reader.ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 1);
    std::unique_ptr<CGraph> graph(graphs[0]);
    EXPECT_EQ(CString(graph->GetTitle()).Find("converted"), -1);
    EXPECT_EQ(static_cast<CImageSTM*>(graph.get())
                  ->GetHeader()
                  ->GetString(GENERAL, "Image processes")
                  .Find("converted"),
              -1);
}
