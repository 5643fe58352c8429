#include "files/NativeCurveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/NativeFileBytes.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/CurveFFT.h"
#include "data/CurveFZ.h"
#include "data/CurveForceClamp.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "files/GraphReader.h"
#include "foundation/ImageHeader.h"
#include "foundation/ProgramVersion.h"
#include "foundation/StringStream.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CRuntime.h"
#include "platform/win/File.h"

namespace
{
constexpr const char* GENERAL = "General Info";
constexpr const char* MISCELLANEOUS = "Miscellaneous";

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The value of line j at point i that every round trip writes: numbers of up to 15 digits.
CRealPoint ValueAt(int j, int i)
{
    static const double specials[] = {0.1, -123456.789012345, 1e-300, 2.5e300, -0.0, 42};
    const double x = i * 0.25 - j;
    const double y = (i + j) % 3 == 0 ? specials[(i + j) % 6] : (j + 1) * 1000.0 + i / 8.0;
    return CRealPoint(x, y);
}

void Fill(CCurve* pCurve, int lines, int points)
{
    pCurve->SetSize(lines, points, true);
    for (int j = 0; j < lines; ++j)
        for (int i = 0; i < points; ++i)
            pCurve->SetPoint(j, i, ValueAt(j, i).x, ValueAt(j, i).y);
    pCurve->UpdateLimits(false);
}

std::string SizeSection(const std::string& lines, const std::string& points)
{
    return "[General Info]\r\n    Number of lines: " + lines + "\r\n    Number of points: " + points + "\r\n";
}

// Numbers of every shape a "%.15g" text takes, then long ones of random exponents.
double LargeCurveValue(std::size_t k)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    static const double specials[] = {0.0,
                                      -0.0,
                                      1.0,
                                      -7.0,
                                      123456789012345.0,
                                      -1234567890123456789.0,
                                      1e15,
                                      0.1,
                                      1.0 / 3.0,
                                      -2.0 / 3.0,
                                      0.1 + 0.2,
                                      1e-5,
                                      -1e-300,
                                      4.9406564584124654e-324,
                                      2.2250738585072014e-308,
                                      1.7976931348623157e308,
                                      -1e300,
                                      123456.78901234567,
                                      nan,
                                      -nan,
                                      inf,
                                      -inf};
    constexpr std::size_t SPECIALS = std::size(specials);
    if (k % 7 == 0)
        return specials[(k / 7) % SPECIALS];
    // A mixed hash of k: a mantissa of 15 digits and more, and an exponent.
    std::uint64_t bits = (k + 1) * 0x9E3779B97F4A7C15ull;
    bits = (bits ^ (bits >> 31)) * 0xBF58476D1CE4E5B9ull;
    bits ^= bits >> 29;
    const double mantissa = static_cast<double>(bits >> 11) / static_cast<double>(1ull << 53) * 20.0 - 10.0;
    return mantissa * std::pow(10.0, static_cast<int>(bits % 600) - 300);
}

// "%.15g " of the value, in the C locale.
std::string FifteenDigits(double value)
{
    char text[40];
    SnprintfC(text, sizeof text, "%.15g ", value);
    return text;
}

// The data rows of a curve of LargeCurveValue(2 (i lines + j)) as X and the next value as Y, as
// the native file holds them.
std::vector<std::string> LargeCurveRows(int lines, int points)
{
    std::vector<std::string> rows(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i)
    {
        for (int j = 0; j < lines; ++j)
        {
            const std::size_t k = 2 * (static_cast<std::size_t>(i) * lines + j);
            rows[static_cast<std::size_t>(i)] +=
                FifteenDigits(LargeCurveValue(k)) + FifteenDigits(LargeCurveValue(k + 1));
        }
        rows[static_cast<std::size_t>(i)] += "\r\n";
    }
    return rows;
}

std::string Joined(const std::vector<std::string>& rows)
{
    std::string text;
    for (const std::string& row : rows)
        text += row;
    return text;
}

// The same double, NaN of the same sign included.
bool SameValue(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Enough rows for several blocks of the reader, each parsed on several threads.
constexpr int LARGE_LINES = 200;
constexpr int LARGE_POINTS = 2600;

class NativeCurveFileTest : public ZoltAppTest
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

    // Reads the owner and kind lines and hands the stream to the reader of that kind line, as the
    // native-file reader does.
    std::unique_ptr<CCurve> ReadCurve(CCommonStreamInterface* pStream) const
    {
        CString owner;
        CString kind;
        if (!pStream->ReadString(owner) || !pStream->ReadString(kind))
            return nullptr;
        CCurve* pCurve = nullptr;
        if (kind.Find(" version 2.0") > 0)
            pCurve = m_reader.ReadNativeCurveV2(pStream, kind);
        else if (kind.Find(" Version 1.") > 0)
            pCurve = m_reader.ReadNativeCurveV1(pStream, kind);
        else
            pCurve = m_reader.ReadNativeCurve(pStream, kind);
        return std::unique_ptr<CCurve>(pCurve);
    }
    std::unique_ptr<CCurve> ReadFile(const std::string& path) const
    {
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(path.c_str()));
        return ReadCurve(&stream);
    }
    std::unique_ptr<CCurve> ReadBytesAsCurve(const std::string& bytes) const
    {
        CStringStream stream{CString(std::string_view(bytes))};
        return ReadCurve(&stream);
    }

    CTemporaryFolder m_folder;
    CGraphReader m_reader;
    std::vector<std::string> m_arrBoxes;
};
} // namespace

TEST_F(NativeCurveFileTest, WritesTheHeaderThenOneTextRowPerPoint)
{
    CCurve curve("nm", "nA", 0);
    curve.SetSize(2, 3, true);
    const double values[3][4] = {{0.1, 1.0 / 3.0, 1e-300, -2}, {1, 2, 3, 4}, {5e20, -0.5, 0, 7}};
    for (int i = 0; i < 3; ++i)
    {
        curve.SetPoint(0, i, values[i][0], values[i][1]);
        curve.SetPoint(1, i, values[i][2], values[i][3]);
    }
    const std::string path = PathOf("layout.cur");
    ASSERT_TRUE(curve.SaveToFile(path.c_str()));
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(bytes.rfind("Zolt file copyright ZQK\r\nGeneric curve file\r\nImage header size: ", 0), 0u);
    const std::size_t end = bytes.find("[Header end]\r\n");
    ASSERT_NE(end, std::string::npos);
    const std::string statedSize = bytes.substr(bytes.find("size: ") + 6);
    EXPECT_EQ(std::stoul(statedSize), end + 14) << "the header states its own length";
    EXPECT_EQ(bytes.substr(end + 14), "0.1 0.333333333333333 1e-300 -2 \r\n"
                                      "1 2 3 4 \r\n"
                                      "5e+20 -0.5 0 7 \r\n");
    EXPECT_NE(bytes.find("    Version: 3.0 (July 2004)\r\n"), std::string::npos);
    EXPECT_NE(bytes.find(std::string("    Saved with version: ") + GetProgramVersion().GetString()),
              std::string::npos);

    auto pRead = ReadFile(path);
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->GetY(0, 0), 0.333333333333333) << "fifteen digits, not the double written";
    EXPECT_EQ(pRead->GetX(1, 0), 1e-300);
}

TEST_F(NativeCurveFileTest, EveryKindRoundTrips)
{
    CCurve plain("s", "V", 0);
    const struct
    {
        std::function<CCurve*()> create;
        const char* kindLine;
        const char* readClass;
        const char* state;
    } cases[] = {
        {[] { return new CCurve("s", "mV", 0); }, "Generic curve file", "CCurve", CCurve::STATE_DERIVATE},
        {[] { return new CCurveProfile("nm", "pm", 0); }, "Profile curve file", "CCurveProfile",
         CCurve::STATE_NORMAL},
        {[] { return new CCurveFZ("\xC5", "V", 0); }, "FZ curve file", "CCurveFZ", CCurve::STATE_NORMAL},
        {[] { return new CCurveHistogram("nm", "events", 0); }, "Histogram curve file", "CCurveHistogram",
         CCurve::STATE_NORMAL},
        {[] { return new CCurveIV("V", "nA", 0); }, "IV curve file", "CCurveIV",
         CCurve::STATE_DERIVATE_NORMALIZE},
        {[]
         {
             return new CCurveIZ("nm",
                                 "\xB5"
                                 "A",
                                 0);
         },
         "IZ curve file", "CCurveIZ", CCurve::STATE_LOGARIZE},
        {[] { return new CCurveZV("V", "nm", 0); }, "ZV curve file", "CCurveZV", CCurve::STATE_DERIVATE},
        {[&] { return new CCurveFFT(&plain); }, "Generic curve file", "CCurve", CCurve::STATE_NORMAL},
        {[] { return new CCurveForceClamp("Z", "nm", "Time", "ms", 0); }, "Generic curve file", "CCurve",
         CCurve::STATE_NORMAL},
    };
    int index = 0;
    for (const auto& test : cases)
    {
        std::unique_ptr<CCurve> pCurve(test.create());
        SCOPED_TRACE(pCurve->GetRuntimeClassName());
        const int lines = 3;
        const int points = 7;
        Fill(pCurve.get(), lines, points);
        pCurve->SetNumberOfPoints(1, 4);
        pCurve->SetStateName(test.state);
        pCurve->SetTitle("a title");
        pCurve->SetComments("line one\r\nline two with \\ and #x");
        pCurve->SetLineName(2, "Backward");
        pCurve->SetYAxisText(CFormattedString("I^2 [#y]", true));
        pCurve->AddProcessToHeader("Smooth");
        const CString xUnit = pCurve->GetXUnit();
        const CString yUnit = pCurve->GetYUnit();
        const CString xText = pCurve->GetXAxisText(false).GetText();
        const std::string path = PathOf("kind" + std::to_string(index++) + ".cur");
        ASSERT_TRUE(pCurve->SaveToFile(path.c_str()));
        EXPECT_EQ(ReadBytes(path).find(std::string("\r\n") + test.kindLine + "\r\n"), 23u);

        auto pRead = ReadFile(path);
        ASSERT_TRUE(pRead);
        EXPECT_STREQ(pRead->GetRuntimeClassName(), test.readClass);
        ASSERT_EQ(pRead->GetNumberOfLines(), lines);
        ASSERT_EQ(pRead->GetNumberOfPoints(-1), points);
        EXPECT_EQ(pRead->GetNumberOfPoints(0), points);
        EXPECT_EQ(pRead->GetNumberOfPoints(1), 4);
        for (int j = 0; j < lines; ++j)
            for (int i = 0; i < points; ++i)
                EXPECT_EQ(pRead->GetPoint(j, i), ValueAt(j, i)) << j << ", " << i;
        EXPECT_EQ(pRead->GetStateName(), test.state);
        EXPECT_EQ(pRead->GetXUnit(), xUnit);
        EXPECT_EQ(pRead->GetYUnit(), yUnit);
        EXPECT_EQ(pRead->GetXAxisText(false).GetText(), xText);
        EXPECT_EQ(pRead->GetYAxisText(false).GetText(), "I^^2 [#y]");
        EXPECT_EQ(pRead->GetComments(), "line one\r\nline two with \\ and #x");
        EXPECT_EQ(pRead->GetLineName(2), "Backward");
        EXPECT_EQ(pRead->GetHeader()->GetString(GENERAL, "Curve processes"), "Smooth");
        EXPECT_EQ(pRead->GetVersion(), "3.0 (July 2004)");
        EXPECT_EQ(pRead->GetHeader()->GetString(MISCELLANEOUS, "Saved with version"), GetProgramVersion());
        EXPECT_EQ(pRead->GetHeader()->GetString(MISCELLANEOUS, "First Forward"), "Yes");
        EXPECT_EQ(pRead->GetMaxY(2, 2), pCurve->GetMaxY(2, 2)) << "limits are brought up to date";
        EXPECT_EQ(pRead->GetAverageY(0), pCurve->GetAverageY(0));
        EXPECT_FALSE(pRead->GetHeader()->HasSection("Curve Settings"));
    }
}

TEST_F(NativeCurveFileTest, ViewSettingsAreSavedOnlyWithTheFlag)
{
    CCurve curve("nm", "nA", 0);
    Fill(&curve, 1, 2);
    curve.SetSaveViewSettings(true);
    const std::string path = PathOf("settings.cur");
    ASSERT_TRUE(curve.SaveToFile(path.c_str()));
    auto pRead = ReadFile(path);
    ASSERT_TRUE(pRead);
    EXPECT_TRUE(pRead->GetHeader()->HasKey("Curve Settings", "Left scale, Scale type"));
    pRead->SetSaveViewSettings(false);
    ASSERT_TRUE(pRead->SaveToFile(path.c_str()));
    EXPECT_EQ(ReadBytes(path).find("[Curve Settings]"), std::string::npos);
}

TEST_F(NativeCurveFileTest, FirstBackwardExchangesTheLinesOfDirectedKinds)
{
    const std::string sections = SizeSection("2", "2") + "[Miscellaneous]\r\n    First Backward: Yes\r\n";
    const std::string rows = "1 10 2 20 \r\n3 30 4 40 \r\n";
    auto pIv = ReadBytesAsCurve(NativeFileBytes("IV curve file", sections, rows));
    ASSERT_TRUE(pIv);
    EXPECT_EQ(pIv->GetPoint(1, 0), CRealPoint(1, 10)) << "the pair written first goes to line 1";
    EXPECT_EQ(pIv->GetPoint(0, 1), CRealPoint(4, 40));
    auto pGeneric = ReadBytesAsCurve(NativeFileBytes("Generic curve file", sections, rows));
    ASSERT_TRUE(pGeneric);
    EXPECT_EQ(pGeneric->GetPoint(0, 0), CRealPoint(1, 10));
    // Of an odd count the last line has no partner and keeps its place.
    auto pThree = ReadBytesAsCurve(NativeFileBytes(
        "ZV curve file", SizeSection("3", "1") + "[Miscellaneous]\r\n    First Backward: Yes\r\n",
        "1 10 2 20 3 30 \r\n"));
    ASSERT_TRUE(pThree);
    EXPECT_EQ(pThree->GetPoint(0, 0), CRealPoint(2, 20));
    EXPECT_EQ(pThree->GetPoint(1, 0), CRealPoint(1, 10));
    EXPECT_EQ(pThree->GetPoint(2, 0), CRealPoint(3, 30));
}

TEST_F(NativeCurveFileTest, LineEndsOfEveryKindAndSurplusLinesAreAccepted)
{
    auto pCurve = ReadBytesAsCurve(
        NativeFileBytes("ZV curve file", SizeSection("1", "3"), "1 2\n3\t4\r5 6 \r\nnot read"));
    ASSERT_TRUE(pCurve);
    EXPECT_EQ(pCurve->GetPoint(0, 1), CRealPoint(3, 4));
    EXPECT_EQ(pCurve->GetPoint(0, 2), CRealPoint(5, 6));
    auto pLast = ReadBytesAsCurve(NativeFileBytes("ZV curve file", SizeSection("1", "1"), "7 8"));
    ASSERT_TRUE(pLast) << "the last row may lack its line end";
    EXPECT_EQ(pLast->GetPoint(0, 0), CRealPoint(7, 8));
}

// A header that names no units leaves them empty: the kind's units are not put back, and a save
// does not add them.
TEST_F(NativeCurveFileTest, ACurveWithoutUnitKeysKeepsItsUnitsEmpty)
{
    for (const char* pszKind : {"IV curve file", "ZV curve file", "FZ curve file"})
    {
        auto pCurve = ReadBytesAsCurve(NativeFileBytes(pszKind, SizeSection("1", "2"), "1 2\r\n3 4\r\n"));
        ASSERT_TRUE(pCurve) << pszKind;
        EXPECT_EQ(pCurve->GetXUnit(), "") << pszKind;
        EXPECT_EQ(pCurve->GetYUnit(), "") << pszKind;
        const std::string path = PathOf("no units.cur");
        ASSERT_TRUE(pCurve->SaveToFile(path.c_str()));
        auto pAgain = ReadFile(path);
        ASSERT_TRUE(pAgain) << pszKind;
        EXPECT_EQ(pAgain->GetXUnit(), "") << pszKind;
        EXPECT_EQ(pAgain->GetYUnit(), "") << pszKind;
    }
}

TEST_F(NativeCurveFileTest, ACurveFileEndsWithItsLastRowEvenWithoutALineEnd)
{
    auto pLast = ReadBytesAsCurve(NativeFileBytes("ZV curve file", SizeSection("1", "1"), "7 8"));
    ASSERT_TRUE(pLast) << "the last row may lack its line end";
    EXPECT_EQ(pLast->GetPoint(0, 0), CRealPoint(7, 8));
}

TEST_F(NativeCurveFileTest, DamagedFilesAreRefused)
{
    const std::string good = "1 2 3 4 \r\n5 6 7 8 \r\n";
    const std::string padded = "1.000 2.000 3.000 4.000\r\n";
    std::string wide;
    for (int i = 0; i < 1000; ++i)
        wide += "1 ";
    std::string manyRows;
    for (int i = 0; i < 20000; ++i)
        manyRows += "1\r\n";
    const std::string v1Head = "Zolt file copyright ZQK\r\nGeneric curve Version 1.0\r\n=====\r\n";
    const std::string v2Head = "Zolt file copyright ZQK\r\nIV curve version 2.0\r\nskipped\r\n";
    const struct
    {
        const char* name;
        std::string bytes;
        const char* logText;
    } cases[] = {
        {"unknown kind", NativeFileBytes("Spline curve file", SizeSection("2", "2"), good),
         "is no curve kind"},
        {"truncated header", NativeFileBytes("IV curve file", SizeSection("2", "2"), good).substr(0, 80),
         "ends before its end line"},
        {"no lines", NativeFileBytes("IV curve file", SizeSection("0", "2"), good),
         "Missing or invalid size"},
        {"negative points", NativeFileBytes("IV curve file", SizeSection("2", "-2"), good),
         "Missing or invalid size"},
        {"points not a number", NativeFileBytes("IV curve file", SizeSection("2", "many"), good),
         "Missing or invalid size"},
        {"no size", NativeFileBytes("IV curve file", "[General Info]\r\n    X axis unit: V\r\n", good),
         "Missing or invalid size"},
        {"lines beyond int", NativeFileBytes("IV curve file", SizeSection("4294967298", "2"), good),
         "Missing or invalid size"},
        {"too many points", NativeFileBytes("IV curve file", SizeSection("2", "2000000000"), good),
         "do not fit in the"},
        {"too many lines", NativeFileBytes("IV curve file", SizeSection("100000000", "100000000"), good),
         "do not fit in the"},
        {"lines at the top of int", NativeFileBytes("IV curve file", SizeSection("2147483647", "1"), good),
         "1 rows of 4294967294 numbers do not fit in the"},
        {"lines whose double is beyond int",
         NativeFileBytes("IV curve file", SizeSection("1500000000", "1"), good),
         "1 rows of 3000000000 numbers do not fit in the"},
        {"fewer rows than points", NativeFileBytes("IV curve file", SizeSection("2", "3"), padded + padded),
         "The data end after 2 of 3"},
        {"a number too many",
         NativeFileBytes("IV curve file", SizeSection("2", "2"), "1 2 3 4 5\r\n5 6 7 8\r\n"),
         "Row 0 holds -1 lines"},
        {"a number missing", NativeFileBytes("IV curve file", SizeSection("2", "2"), "1 2 3 4\r\n5 6 7\r\n"),
         "Row 1 holds -1 lines"},
        {"a pair too many",
         NativeFileBytes("IV curve file", SizeSection("2", "2"), "1 2 3 4 5 6\r\n5 6 7 8\r\n"),
         "Row 0 holds 3 lines, not 2"},
        {"empty row", NativeFileBytes("IV curve file", SizeSection("2", "3"), padded + "\r\n" + padded),
         "Row 1 of 3 is empty"},
        {"binary rows",
         NativeFileBytes("IV curve file", SizeSection("2", "2"),
                         std::string(40, '\0') + "\r\n" + std::string(40, '\x02')),
         "Row 0 holds"},
        {"version 2 without end line", v2Head + "Number of lines: 1\r\nNumber of points: 1\r\n1 2\r\n",
         "The header has no end line"},
        {"version 2 without points", v2Head + "Number of lines: 1\r\n======\r\n1 2\r\n",
         "Missing or invalid size"},
        {"version 2 claiming too much",
         v2Head + "Number of lines: 3000\r\nNumber of points: 3000\r\n======\r\n1 2\r\n",
         "do not fit in the"},
        {"version 2 lines at the top of int",
         v2Head + "Number of lines: 2147483647\r\nNumber of points: 1\r\n======\r\n1 2\r\n",
         "1 rows of 4294967294 numbers do not fit in the"},
        {"version 2 short",
         v2Head + "Number of lines: 1\r\nNumber of points: 3\r\n======\r\n1.00000 2.00000\r\n",
         "The data end after 1 of 3"},
        {"version 1 without end line", v1Head + "X axis unit: nm\r\n", "The header has no end line"},
        {"version 1 without data", v1Head + "======\r\n", "The file ends before its data"},
        {"version 1 of one column", v1Head + "======\r\n1\r\n2\r\n", "make no curve"},
        {"version 1 of five columns", v1Head + "======\r\n1 2 3 4 5\r\n6 7 8 9 10\r\n", "Row 0 holds -1"},
        {"version 1 wide line over short rows", v1Head + "======\r\n" + wide + "\r\n" + manyRows,
         "do not fit in the"},
        {"version 1 kind unknown", "Zolt file copyright ZQK\r\nSpline curve Version 1.0\r\n=====\r\n",
         "is no curve kind"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(ReadBytesAsCurve(test.bytes));
        EXPECT_TRUE(LogContains(test.logText)) << test.logText;
        // The same bytes opened as a file through the format table.
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(m_folder.WriteFile("damaged.cur", test.bytes).c_str()));
        CGraph* pGraph = nullptr;
        int nGraphs = 0;
        EXPECT_EQ(m_reader.ReadSingleGraph(&stream, &pGraph, &nGraphs, GRAPH_FILE_TYPE_NONE),
                  GRAPH_READ_UNREADABLE);
        EXPECT_EQ(pGraph, nullptr);
    }
    EXPECT_EQ(m_reader.ReadNativeCurve(nullptr, "IV curve file"), nullptr);
    EXPECT_EQ(m_reader.ReadNativeCurveV2(nullptr, "IV curve version 2.0"), nullptr);
    EXPECT_EQ(m_reader.ReadNativeCurveV1(nullptr, "IV curve Version 1.0"), nullptr);
    EXPECT_FALSE(m_reader.ReadOldCurveBlock(nullptr, nullptr, true, false, false));
}

TEST_F(NativeCurveFileTest, StatedPointCountsOutsideTheMatrixAreLeftOut)
{
    const std::string sections = SizeSection("2", "2") +
                                 "[Number of Points]\r\n    Number of Points 0000: 1\r\n"
                                 "    Number of Points 0001: 99\r\n";
    auto pCurve = ReadBytesAsCurve(NativeFileBytes("Generic curve file", sections, "1 2 3 4\r\n5 6 7 8\r\n"));
    ASSERT_TRUE(pCurve);
    EXPECT_EQ(pCurve->GetNumberOfPoints(0), 1);
    EXPECT_EQ(pCurve->GetNumberOfPoints(1), 2);
    EXPECT_TRUE(LogContains("Line 1 states 99 points of 2"));
}

TEST_F(NativeCurveFileTest, VersionTwoFilesReadTheirOldHeader)
{
    const std::string bytes = "Zolt file copyright ZQK\r\nIV Derivate curve version 2.0\r\nskipped line\r\n"
                              "Number of lines: 2\r\nNumber of points: 3\r\nX axis unit: mV\r\n"
                              "Set Point: 0.2\r\nFirst Backward\r\n======\r\n"
                              "1 10 1 20\r\n2 11 2 21\r\n3 12 3 22\r\n";
    auto pCurve = ReadBytesAsCurve(bytes);
    ASSERT_TRUE(pCurve);
    EXPECT_STREQ(pCurve->GetRuntimeClassName(), "CCurveIV");
    EXPECT_TRUE(pCurve->IsDerivateState());
    EXPECT_EQ(pCurve->GetVersion(), "2.0");
    EXPECT_EQ(pCurve->GetXUnit(), "mV");
    EXPECT_EQ(pCurve->GetYUnit(), "nA");
    EXPECT_EQ(pCurve->GetHeader()->GetString("Control", "Set Point"), "0.2 nA");
    EXPECT_EQ(pCurve->GetHeader()->GetString(MISCELLANEOUS, "First Forward"), "No");
    EXPECT_EQ(pCurve->GetPoint(0, 2), CRealPoint(3, 12)) << "old files keep their lines in order";
    EXPECT_EQ(pCurve->GetPoint(1, 0), CRealPoint(1, 20));
    EXPECT_EQ(pCurve->GetNumberOfPoints(1), 3);
    EXPECT_TRUE(pCurve->IsAverageValid());
    EXPECT_EQ(pCurve->GetAverageY(1), 16.0);
    EXPECT_NE(pCurve->GetComments().Find("Set Point: 0.2\r\nFirst Backward"), -1);

    const struct
    {
        const char* kindLine;
        const char* className;
        const char* state;
    } kinds[] = {
        {"FZ curve version 2.0", "CCurveFZ", CCurve::STATE_NORMAL},
        {"Generic Derivate curve version 2.0", "CCurve", CCurve::STATE_DERIVATE},
        {"Histogram curve version 2.0", "CCurveHistogram", CCurve::STATE_NORMAL},
        {"IV Logarize curve version 2.0", "CCurveIV", CCurve::STATE_LOGARIZE},
        {"IV Derivate Normalize curve version 2.0", "CCurveIV", CCurve::STATE_DERIVATE_NORMALIZE},
        {"IZ Logarize curve version 2.0", "CCurveIZ", CCurve::STATE_LOGARIZE},
        {"Profile curve version 2.0", "CCurveProfile", CCurve::STATE_NORMAL},
        {"ZV Derivate curve version 2.0", "CCurveZV", CCurve::STATE_DERIVATE},
    };
    for (const auto& kind : kinds)
    {
        auto pKind =
            ReadBytesAsCurve(std::string("Zolt file copyright ZQK\r\n") + kind.kindLine +
                             "\r\n-\r\nNumber of lines: 1\r\nNumber of points: 1\r\n======\r\n1 2\r\n");
        ASSERT_TRUE(pKind) << kind.kindLine;
        EXPECT_STREQ(pKind->GetRuntimeClassName(), kind.className);
        EXPECT_EQ(pKind->GetStateName(), kind.state);
    }
}

TEST_F(NativeCurveFileTest, VersionOneFilesCountTheirColumnsAndRows)
{
    const std::string head = "Zolt file copyright ZQK\r\nFZ curve Version 1.1\r\n=======\r\n"
                             "FZcurve size: 100 nm x 2.5 nA\r\nNumber of lines: 7\r\n======\r\n";
    auto pShared = ReadBytesAsCurve(head + "1 10 20\r\n2 11 21\r\n3 12 22\r\n\r\n9 9 9\r\n");
    ASSERT_TRUE(pShared);
    EXPECT_STREQ(pShared->GetRuntimeClassName(), "CCurveFZ");
    EXPECT_EQ(pShared->GetVersion(), "1.x");
    EXPECT_EQ(pShared->GetNumberOfLines(), 2) << "three columns share X";
    EXPECT_EQ(pShared->GetNumberOfPoints(-1), 3) << "the rows end at the empty line";
    EXPECT_EQ(pShared->GetPoint(1, 2), CRealPoint(3, 22));
    EXPECT_EQ(pShared->GetXUnit(), "nm");
    EXPECT_EQ(pShared->GetYUnit(), "nA");
    EXPECT_EQ(pShared->GetHeader()->GetString(GENERAL, "Number of lines"), "2") << "sized by the data";

    auto pPairs = ReadBytesAsCurve(head + "1 10 2 20\r\n3 30 4 40");
    ASSERT_TRUE(pPairs);
    EXPECT_EQ(pPairs->GetNumberOfLines(), 2);
    EXPECT_EQ(pPairs->GetNumberOfPoints(-1), 2);
    EXPECT_EQ(pPairs->GetPoint(1, 1), CRealPoint(4, 40));

    CStringStream stream(CString(std::string_view("=\r\nX axis unit: nm\r\n======\r\n1 2 3\r\n4 5 6\r\n")));
    CCurve curve("", "", 0);
    EXPECT_FALSE(m_reader.ReadOldCurveBlock(&stream, &curve, true, true, false))
        << "three columns as pairs hold one X too many";
    CStringStream sharedStream(CString(std::string_view("=\r\n======\r\n1 2 3 4\r\n")));
    ASSERT_TRUE(m_reader.ReadOldCurveBlock(&sharedStream, &curve, true, false, true));
    EXPECT_EQ(curve.GetNumberOfLines(), 3);
    EXPECT_EQ(curve.GetPoint(2, 0), CRealPoint(1, 4));

    const struct
    {
        const char* kindLine;
        const char* className;
        const char* state;
    } kinds[] = {
        {"Generic curve Version 1.1", "CCurve", CCurve::STATE_NORMAL},
        {"Histogram curve Version 1.0", "CCurveHistogram", CCurve::STATE_NORMAL},
        {"IV derivate curve Version 1.0", "CCurveIV", CCurve::STATE_DERIVATE},
        {"IV normalized derivate curve Version 1.0", "CCurveIV", CCurve::STATE_DERIVATE_NORMALIZE},
        {"IZ logarithm curve Version 1.0", "CCurveIZ", CCurve::STATE_LOGARIZE},
        {"PRF curve Version 1.0", "CCurveProfile", CCurve::STATE_NORMAL},
        {"ZV derivate curve Version 1.0", "CCurveZV", CCurve::STATE_DERIVATE},
    };
    for (const auto& kind : kinds)
    {
        auto pKind = ReadBytesAsCurve(std::string("Zolt file copyright ZQK\r\n") + kind.kindLine +
                                      "\r\n=\r\n======\r\n1 2\r\n");
        ASSERT_TRUE(pKind) << kind.kindLine;
        EXPECT_STREQ(pKind->GetRuntimeClassName(), kind.className);
        EXPECT_EQ(pKind->GetStateName(), kind.state);
    }
}

TEST_F(NativeCurveFileTest, OldBlocksOfOtherProgramsHaveOemHeaderLines)
{
    // Code page 437: 0xE6 is the micro sign and 0x8F the capital A with ring.
    CStringStream stream(
        CString(std::string_view("X axis unit: \xE6m\r\nY axis unit: \x8F\r\n======\r\n1 2\r\n")));
    CCurve curve("", "", 0);
    ASSERT_TRUE(m_reader.ReadOldCurveBlock(&stream, &curve, false, false, false));
    EXPECT_EQ(curve.GetXUnit(), "\xB5m");
    EXPECT_EQ(curve.GetYUnit(), "\xC5");
    CStringStream native(CString(std::string_view("=\r\nX axis unit: \xB5m\r\n======\r\n1 2\r\n")));
    ASSERT_TRUE(m_reader.ReadOldCurveBlock(&native, &curve, true, false, false));
    EXPECT_EQ(curve.GetXUnit(), "\xB5m") << "the program's own old files are not converted";
}

TEST_F(NativeCurveFileTest, FailedSavesKeepThePreviousFile)
{
    class CFailingCurve : public CCurve
    {
    public:
        CFailingCurve() : CCurve("", "", 0) {}
        BOOL Write(CFile* pFile) override
        {
            pFile->Write("Zolt file copyright ZQK\r\n", 25);
            return FALSE;
        }
    };
    const std::string path = m_folder.WriteFile("kept.cur", "the previous file");
    CFailingCurve failing;
    EXPECT_FALSE(failing.SaveToFile(path.c_str()));
    EXPECT_EQ(ReadBytes(path), "the previous file");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(LogContains("[CCurve::SaveToFile] Could not save"));

    CCurve curve("", "", 0);
    Fill(&curve, 1, 1);
    EXPECT_FALSE(curve.SaveToFile(PathOf("no such folder/x.cur").c_str()));
    CFile file;
    EXPECT_FALSE(failing.Serialize(&file));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], "Error writing file on disk");
    EXPECT_FALSE(curve.Write(nullptr));
}

TEST_F(NativeCurveFileTest, FileTitlesMakeTheirKinds)
{
    EXPECT_EQ(CreateCurveForFileTitle("Generic curve"), nullptr);
    std::unique_ptr<CCurve> pCurve(CreateCurveForFileTitle("Histogram curve file"));
    ASSERT_TRUE(pCurve);
    EXPECT_TRUE(pCurve->IsCurveHistogram());
    EXPECT_EQ(pCurve->GetYUnit(), "events");
}

TEST_F(NativeCurveFileTest, EveryGenerationOpensThroughTheFormatTable)
{
    CCurveIV iv("V", "nA", 0);
    Fill(&iv, 2, 5);
    const std::string written = PathOf("table.iv.cur");
    ASSERT_TRUE(iv.SaveToFile(written.c_str()));
    const std::string v2 =
        m_folder.WriteFile("v2.cur", "Zolt file copyright ZQK\r\nZV curve version 2.0\r\n-\r\n"
                                     "Number of lines: 1\r\nNumber of points: 2\r\n"
                                     "======\r\n1 2\r\n3 4\r\n");
    const std::string v1 = m_folder.WriteFile("v1.cur", "Zolt file copyright ZQK\r\nPRF curve Version 1.0\r\n"
                                                        "=\r\n======\r\n1 2 3\r\n4 5 6\r\n");
    const struct
    {
        std::string path;
        const char* className;
        int lines;
        int points;
    } cases[] = {
        {written, "CCurveIV", 2, 5},
        {v2, "CCurveZV", 1, 2},
        {v1, "CCurveProfile", 2, 2},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.path);
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(test.path.c_str()));
        CGraph* pGraph = nullptr;
        int nGraphs = 0;
        ASSERT_EQ(m_reader.ReadSingleGraph(&stream, &pGraph, &nGraphs, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
        std::unique_ptr<CGraph> pOwned(pGraph);
        ASSERT_TRUE(pGraph);
        EXPECT_EQ(nGraphs, 1);
        ASSERT_TRUE(pGraph->IsCurve());
        const auto* pCurve = static_cast<const CCurve*>(pGraph);
        EXPECT_STREQ(pCurve->GetRuntimeClassName(), test.className);
        EXPECT_EQ(pCurve->GetNumberOfLines(), test.lines);
        EXPECT_EQ(pCurve->GetNumberOfPoints(-1), test.points);
        EXPECT_EQ(pCurve->GetTitle().Find("converted"), -1) << "native files are not marked converted";
        EXPECT_EQ(pCurve->GetHeader()->GetString(GENERAL, "Curve processes").Find("converted"), -1);
    }

    CZoltStream stream;
    ASSERT_TRUE(stream.Open(written.c_str()));
    CGraphArray graphs;
    ASSERT_EQ(m_reader.ReadGraphs(&stream, &graphs, nullptr), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 1);
    std::unique_ptr<CGraph> pRead(graphs[0]);
    const auto* pCurve = static_cast<const CCurve*>(pRead.get());
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(pCurve->GetPoint(j, i), ValueAt(j, i)) << j << ", " << i;
    EXPECT_EQ(pCurve->GetTitle(), CString(written.c_str()));
}

TEST_F(NativeCurveFileTest, FilesCutAtAnyByteAreReadWholeOrRefused)
{
    CCurveIV iv("V", "nA", 0);
    Fill(&iv, 2, 3);
    const std::string path = PathOf("cut.cur");
    ASSERT_TRUE(iv.SaveToFile(path.c_str()));
    const std::string files[] = {
        ReadBytes(path),
        "Zolt file copyright ZQK\r\nIV curve version 2.0\r\n-\r\nNumber of lines: 2\r\nNumber of points: "
        "3\r\n"
        "======\r\n1 2 3 4\r\n5 6 7 8\r\n9 10 11 12\r\n",
        "Zolt file copyright ZQK\r\nFZ curve Version 1.0\r\n=\r\nFZcurve size: 1 nm x 2 V\r\n======\r\n"
        "1 2 3\r\n4 5 6\r\n7 8 9\r\n",
    };
    for (const std::string& bytes : files)
    {
        const std::size_t end = bytes.find("[Header end]\r\n");
        const std::size_t header = end != std::string::npos ? end + 14 : bytes.find("======\r\n") + 8;
        for (std::size_t length = 0; length < bytes.size(); ++length)
        {
            SCOPED_TRACE(length);
            auto pCurve = ReadBytesAsCurve(bytes.substr(0, length));
            if (length <= header)
            {
                EXPECT_FALSE(pCurve) << "no data rows";
            }
            if (pCurve)
            {
                EXPECT_GE(pCurve->GetNumberOfLines(), 1);
                EXPECT_LE(pCurve->GetNumberOfLines(), 2);
                EXPECT_GE(pCurve->GetNumberOfPoints(-1), 1);
            }
        }
    }
}

TEST_F(NativeCurveFileTest, LargeCurvesAreWrittenAsFifteenDigitTextsAndReadBackAsTheTextsSay)
{
    CCurve curve("nm", "nA", 0);
    ASSERT_TRUE(curve.SetSize(LARGE_LINES, LARGE_POINTS, true));
    for (int j = 0; j < LARGE_LINES; ++j)
        for (int i = 0; i < LARGE_POINTS; ++i)
        {
            const std::size_t k = 2 * (static_cast<std::size_t>(i) * LARGE_LINES + j);
            curve.GetXLine(j)[i] = LargeCurveValue(k);
            curve.GetYLine(j)[i] = LargeCurveValue(k + 1);
        }
    const std::string path = PathOf("large.cur");
    ASSERT_TRUE(curve.SaveToFile(path.c_str()));
    const std::string bytes = ReadBytes(path);
    const std::size_t end = bytes.find("[Header end]\r\n");
    ASSERT_NE(end, std::string::npos);
    const std::vector<std::string> rows = LargeCurveRows(LARGE_LINES, LARGE_POINTS);
    const std::string data = Joined(rows);
    ASSERT_GT(data.size(), std::size_t{16} << 20) << "more than one block of the reader";
    EXPECT_TRUE(bytes.compare(end + 14, std::string::npos, data) == 0) << "the rows are the %.15g texts";

    auto pRead = ReadFile(path);
    ASSERT_TRUE(pRead);
    ASSERT_EQ(pRead->GetNumberOfLines(), LARGE_LINES);
    ASSERT_EQ(pRead->GetNumberOfPoints(-1), LARGE_POINTS);
    for (int j = 0; j < LARGE_LINES; ++j)
        for (int i = 0; i < LARGE_POINTS; ++i)
        {
            const std::size_t k = 2 * (static_cast<std::size_t>(i) * LARGE_LINES + j);
            const double x = StrtodC(FifteenDigits(LargeCurveValue(k)).c_str(), nullptr);
            const double y = StrtodC(FifteenDigits(LargeCurveValue(k + 1)).c_str(), nullptr);
            ASSERT_TRUE(SameValue(pRead->GetX(j, i), x)) << j << ", " << i;
            ASSERT_TRUE(SameValue(pRead->GetY(j, i), y)) << j << ", " << i;
        }
}

TEST_F(NativeCurveFileTest, LargeDataAreRefusedAtTheirFirstBadRowWhereverItFalls)
{
    const std::vector<std::string> rows = LargeCurveRows(LARGE_LINES, LARGE_POINTS);
    const std::string sections = SizeSection(std::to_string(LARGE_LINES), std::to_string(LARGE_POINTS));
    const std::string oneValueShort = rows[0].substr(0, rows[0].find(' ') + 1) + "\r\n";
    struct Damage
    {
        int row;
        std::string text;
    };
    struct Case
    {
        const char* name;
        std::vector<Damage> damages;
        std::size_t cut;
        const char* logText;
        const char* notLogged;
    };
    const std::size_t whole = std::string::npos;
    const Case cases[] = {
        // Rows far apart fall to different threads and blocks: only the first is reported.
        {"two short rows",
         {{1433, "1 2 3\r\n"}, {1800, "1 2 3\r\n"}},
         whole,
         "Row 1433 holds -1 lines",
         "Row 1800 holds"},
        {"a short row in a later block", {{2417, oneValueShort}}, whole, "Row 2417 holds -1 lines", nullptr},
        {"a pair too many",
         {{1201, rows[1201].substr(0, rows[1201].size() - 2) + "1 2 \r\n"}},
         whole,
         "Row 1201 holds 201 lines, not 200",
         nullptr},
        {"an empty row before a short one",
         {{977, "\r\n"}, {1999, "1\r\n"}},
         whole,
         "Row 977 of 2600 is empty",
         "Row 1999 holds"},
        {"a short row before an empty one",
         {{1013, "1\r\n"}, {1555, "\r\n"}},
         whole,
         "Row 1013 holds -1",
         "Row 1555 of"},
        {"cut after a row", {}, 2213, "The data end after 2213 of 2600 rows", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<std::string> damaged = rows;
        for (const Damage& damage : c.damages)
            damaged[static_cast<std::size_t>(damage.row)] = damage.text;
        if (c.cut != whole)
            damaged.resize(c.cut);
        EXPECT_FALSE(ReadFile(m_folder.WriteFile(
            "damaged.cur", NativeFileBytes("Generic curve file", sections, Joined(damaged)))));
        EXPECT_TRUE(LogContains(c.logText)) << c.logText;
        if (c.notLogged)
        {
            EXPECT_FALSE(LogContains(c.notLogged)) << c.notLogged;
        }
    }
}

TEST_F(NativeCurveFileTest, TheStreamIsLeftAfterTheLastRowReadOrTheBadOne)
{
    // Over several blocks, the next one read ahead while a bad row is found in this one.
    const int lines = LARGE_LINES;
    const int points = LARGE_POINTS;
    const std::vector<std::string> rows = LargeCurveRows(lines, points);
    for (const int bad : {-1, 0, 1234, 2417, points - 1})
    {
        SCOPED_TRACE(bad);
        std::vector<std::string> damaged = rows;
        if (bad >= 0)
            damaged[static_cast<std::size_t>(bad)] = "1 2 3\r\n";
        const int last = bad >= 0 ? bad : points - 1;
        const std::string read =
            Joined(std::vector<std::string>(damaged.begin(), damaged.begin() + last + 1));
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(m_folder.WriteFile("rows.txt", Joined(damaged) + "not a row\r\n").c_str()));
        CCurve curve("nm", "nA", 0);
        ASSERT_TRUE(curve.SetSize(lines, points, false));
        EXPECT_EQ(ReadCurveTextLines(&stream, &curve, lines, points, false), bad < 0);
        EXPECT_EQ(stream.GetPosition(), static_cast<LONGLONG>(read.size()));
    }
}
