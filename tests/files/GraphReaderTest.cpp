#include "files/GraphReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <system_error>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/GraphReaderContext.h"
#include "foundation/IniFile.h"
#include "foundation/ZoltStream.h"
#include "platform/win/KernelObject.h"
#include "platform/win/Threads.h"

namespace
{

std::unique_ptr<CZoltStream> OpenStream(const std::string& path)
{
    auto pStream = std::make_unique<CZoltStream>();
    EXPECT_TRUE(pStream->Open(CString(path.c_str())));
    return pStream;
}

void DeleteAll(CGraphArray* pGraphs)
{
    for (CGraph* pGraph : *pGraphs)
        delete pGraph;
    pGraphs->RemoveAll();
}

// A table of rows whose files say what the reader does. Each file begins with a four-letter row
// name; the digits after it give the graphs announced and the graphs delivered.
class CTestTableReader : public CGraphReader
{
public:
    CTestTableReader() : CGraphReader(EmptyTable_t{})
    {
        // Writes a count and refuses, so that the next row shows whether its count was reset.
        AddFormat({0, Reader(&CTestTableReader::ReadNothing), Detector(&CTestTableReader::IsLeavingCount),
                   "ReadNothing"});
        AddFormat({1, Reader(&CTestTableReader::ReadNothing), Detector(&CTestTableReader::IsHeaderFile),
                   "ReadNothing"});
        AddFormat({2, Reader(&CTestTableReader::ReadAnnounced), Detector(&CTestTableReader::IsCountedFile),
                   "ReadAnnounced"});
        AddFormat({3, Reader(&CTestTableReader::ReadThenFail), Detector(&CTestTableReader::IsFailingFile),
                   "ReadThenFail"});
        AddFormat(
            {4, Reader(&CTestTableReader::ReadCode), Detector(&CTestTableReader::IsCodeFile), "ReadCode"});
        AddFormat({5, Reader(&CTestTableReader::ReadWithoutStopping),
                   Detector(&CTestTableReader::IsUnstoppingFile), "ReadWithoutStopping"});
        AddFormat(
            {6, Reader(&CTestTableReader::ReadImage), Detector(&CTestTableReader::IsImageFile), "ReadImage"});
        // Rows whose readers are not built: the digit after the name gives the graphs announced.
        AddFormat({7, nullptr, Detector(&CTestTableReader::IsLaterFile), "ReadLaterFile"});
        AddFormat({8, nullptr, Detector(&CTestTableReader::IsOtherLaterFile), "ReadOtherLaterFile"});
    }

    mutable std::atomic<int> m_nReaderRuns{0};
    mutable std::atomic<int> m_iCountSeenOnEntry{0};
    mutable char m_header[HEADER_SIZE + 1] = {};

private:
    template <class F> static GraphFileDetector_t Detector(F f)
    {
        return static_cast<GraphFileDetector_t>(f);
    }
    template <class F> static GraphFileReader_t Reader(F f) { return static_cast<GraphFileReader_t>(f); }

    static int Digit(const char* pHeader, int i) { return pHeader[i] - '0'; }

    bool IsLeavingCount(CZoltStream*, const char*, int, int* pNumberOfGraphs) const
    {
        *pNumberOfGraphs = 42;
        return false;
    }
    bool IsHeaderFile(CZoltStream*, const char* pHeader, int, int* pNumberOfGraphs) const
    {
        if (std::memcmp(pHeader, "HDRS", 4) != 0)
            return false;
        std::memcpy(m_header, pHeader, sizeof(m_header));
        *pNumberOfGraphs = 0;
        return true;
    }
    bool IsCountedFile(CZoltStream*, const char* pHeader, int, int* pNumberOfGraphs) const
    {
        m_iCountSeenOnEntry = *pNumberOfGraphs;
        if (std::memcmp(pHeader, "GOOD", 4) != 0)
            return false;
        *pNumberOfGraphs = Digit(pHeader, 4);
        return true;
    }
    bool IsFailingFile(CZoltStream*, const char* pHeader, int, int* pNumberOfGraphs) const
    {
        return std::memcmp(pHeader, "FAIL", 4) == 0 && (*pNumberOfGraphs = Digit(pHeader, 4), true);
    }
    bool IsCodeFile(CZoltStream*, const char* pHeader, int, int* pNumberOfGraphs) const
    {
        return std::memcmp(pHeader, "CODE", 4) == 0 && (*pNumberOfGraphs = 1, true);
    }
    bool IsUnstoppingFile(CZoltStream*, const char* pHeader, int, int* pNumberOfGraphs) const
    {
        return std::memcmp(pHeader, "MANY", 4) == 0 && (*pNumberOfGraphs = Digit(pHeader, 4), true);
    }

    bool IsImageFile(CZoltStream*, const char* pHeader, int, int* pNumberOfGraphs) const
    {
        return std::memcmp(pHeader, "IMGS", 4) == 0 && (*pNumberOfGraphs = Digit(pHeader, 4), true);
    }
    bool IsLaterFile(CZoltStream*, const char* pHeader, int, int* pNumberOfGraphs) const
    {
        return std::memcmp(pHeader, "LATE", 4) == 0 && (*pNumberOfGraphs = Digit(pHeader, 4), true);
    }
    bool IsOtherLaterFile(CZoltStream*, const char* pHeader, int, int* pNumberOfGraphs) const
    {
        return std::memcmp(pHeader, "OTHR", 4) == 0 && (*pNumberOfGraphs = Digit(pHeader, 4), true);
    }

    int ReadNothing(CZoltStream*, CGraphArray*, CGraphReaderContext*) const
    {
        ++m_nReaderRuns;
        return GRAPH_READ_OK;
    }
    // Delivers the number of graphs given by the fifth digit, stopping when told to.
    int ReadAnnounced(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
    {
        ++m_nReaderRuns;
        char bytes[6] = {};
        pStream->Read(bytes, 6);
        for (int i = 0; i < bytes[5] - '0'; ++i)
        {
            auto* pGraph = new CGraph;
            pGraph->m_strTitle.Format("graph %d", i);
            if (!AddGraph(pGraph, pGraphs, pContext))
                break;
        }
        return GRAPH_READ_OK;
    }
    int ReadThenFail(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
    {
        ReadAnnounced(pStream, pGraphs, pContext);
        return GRAPH_READ_UNREADABLE;
    }
    // Returns the two-digit code after the name, with no graph.
    int ReadCode(CZoltStream* pStream, CGraphArray*, CGraphReaderContext*) const
    {
        ++m_nReaderRuns;
        char bytes[6] = {};
        pStream->Read(bytes, 6);
        return (bytes[4] - '0') * 10 + bytes[5] - '0';
    }
    // Delivers the announced images of a 500 nm x 200 nm scan, titled by their index; the first
    // one's Z values are relative, the others' are not.
    int ReadImage(CZoltStream*, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
    {
        for (int i = 0; i < pContext->GetGraphCount(); ++i)
        {
            auto* pImage = new CImageSTM;
            pImage->SetXAmplitude(CMeasure(500.0, "nm"));
            pImage->SetYAmplitude(CMeasure(200.0, "nm"));
            pImage->SetRelativeZValue(i == 0);
            pImage->m_strTitle.Format("image %d", i);
            if (!AddGraph(pImage, pGraphs, pContext))
                break;
        }
        return GRAPH_READ_OK;
    }
    // A reader that goes on after AddGraph has told it to stop.
    int ReadWithoutStopping(CZoltStream* pStream, CGraphArray* pGraphs, CGraphReaderContext* pContext) const
    {
        ++m_nReaderRuns;
        char bytes[5] = {};
        pStream->Read(bytes, 5);
        for (int i = 0; i < bytes[4] - '0'; ++i)
            AddGraph(new CGraph, pGraphs, pContext);
        return GRAPH_READ_OK;
    }
};

class GraphReaderTest : public ZoltAppTest
{
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        return m_folder.WriteFile(name, bytes);
    }
    // Padded so that every test file is longer than the shortest readable file.
    std::string WriteTest(const std::string& name, const std::string& start)
    {
        return Write(name, start + std::string(40, '.'));
    }

    CTemporaryFolder m_folder;
    CTestTableReader m_reader;
};

TEST_F(GraphReaderTest, TableHoldsTheNinetyOneRowsInDetectionOrder)
{
    const CGraphReader reader;
    const CArray<_sGraphFileFormat_t>& rows = reader.GetFormats();
    ASSERT_EQ(rows.GetSize(), CGraphReader::FORMAT_COUNT);
    std::set<int> indexes;
    for (int position = 0; position < rows.GetSize(); ++position)
    {
        int expected = position;
        if (position == 16 || position == 76)
            expected = position + 1;
        else if (position == 17 || position == 77)
            expected = position - 1;
        EXPECT_EQ(rows[position].iFormatIndex, expected) << "position " << position;
        EXPECT_NE(rows[position].pDetector, nullptr) << "position " << position;
        // The name the log gives when the row refuses a file.
        ASSERT_NE(rows[position].pReaderName, nullptr) << "position " << position;
        const CString name = rows[position].pReaderName;
        EXPECT_TRUE(name.Left(4) == "Read" && name.Right(4) == "File") << "position " << position;
        indexes.insert(rows[position].iFormatIndex);
    }
    EXPECT_EQ(indexes.size(), 91u);
    EXPECT_EQ(*indexes.begin(), 0);
    EXPECT_EQ(*indexes.rbegin(), 90);

    EXPECT_TRUE(rows[0].pDetector == &CGraphReader::IsNativeFile);
    EXPECT_TRUE(rows[0].pReader == &CGraphReader::ReadNativeFile);
    EXPECT_TRUE(rows[16].pDetector == &CGraphReader::IsDrimselFile);
    EXPECT_STREQ(rows[16].pReaderName, "ReadDrimselFile");
    EXPECT_TRUE(rows[17].pDetector == &CGraphReader::IsDrimselLowTemperatureFile);
    EXPECT_STREQ(rows[17].pReaderName, "ReadDrimselLowTemperatureFile");
    EXPECT_TRUE(rows[76].pDetector == &CGraphReader::IsScanXmlFile);
    EXPECT_TRUE(rows[77].pDetector == &CGraphReader::IsChannelXmlFile);
    EXPECT_TRUE(rows[78].pDetector == &CGraphReader::IsBitmapFile);
    EXPECT_STREQ(rows[79].pReaderName, "ReadBitmapLithographyFile");
    EXPECT_TRUE(rows[90].pDetector == &CGraphReader::IsHeuristicConfigurationFile);
    EXPECT_STREQ(rows[90].pReaderName, "ReadHeuristicConfigurationFile");
}

// A row whose reader is not built refuses its files under that reader's name and delivers
// nothing; counting runs no reader, so it still answers the announced count.
TEST_F(GraphReaderTest, RowsWithoutAReaderRefuseTheirFiles)
{
    struct Case
    {
        const char* start;
        int iMode;
        int iResult;
        const char* refusal;
    };
    const Case cases[] = {
        {"LATE1", CGraphReaderContext::MODE_ALL, GRAPH_READ_IMPORT_DISABLED, "ReadLaterFile"},
        {"LATE4", CGraphReaderContext::MODE_FIRST, GRAPH_READ_IMPORT_DISABLED, "ReadLaterFile"},
        {"OTHR2", CGraphReaderContext::MODE_ALL, GRAPH_READ_IMPORT_DISABLED, "ReadOtherLaterFile"},
        {"OTHR3", CGraphReaderContext::MODE_COUNT, GRAPH_READ_OK, nullptr},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.start);
        const std::string path = WriteTest("later" + std::to_string(i) + ".bin", c.start);
        auto pStream = OpenStream(path);
        CGraphReaderContext context;
        context.SetMode(c.iMode);
        CGraphArray graphs;
        EXPECT_EQ(m_reader.ReadGraphs(pStream.get(), &graphs, &context), c.iResult);
        EXPECT_TRUE(graphs.IsEmpty());
        EXPECT_EQ(context.GetGraphCount(), c.start[4] - '0');
        const std::string line = "] Import of this format is not available: " + path;
        if (c.refusal)
            EXPECT_TRUE(LogContains(("[CGraphReader::" + std::string(c.refusal) + line).c_str()));
        else
            EXPECT_FALSE(LogContains(line.c_str()));
    }
    EXPECT_EQ(m_reader.m_nReaderRuns, 0);
}

TEST_F(GraphReaderTest, NoStreamAndNoArgumentsAreRefused)
{
    CGraphArray graphs;
    CGraph* pGraph = nullptr;
    int nGraphs = -1;
    EXPECT_EQ(m_reader.ReadGraphs(nullptr, &graphs, nullptr), GRAPH_READ_NO_FILE);
    EXPECT_EQ(m_reader.ReadSingleGraph(nullptr, &pGraph, &nGraphs, GRAPH_FILE_TYPE_NONE), GRAPH_READ_NO_FILE);
    EXPECT_EQ(m_reader.ReadAllGraphs(nullptr, &graphs, false, GRAPH_FILE_TYPE_NONE), GRAPH_READ_NO_FILE);

    auto pStream = OpenStream(WriteTest("good.bin", "GOOD11"));
    EXPECT_EQ(m_reader.ReadSingleGraph(pStream.get(), nullptr, nullptr, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_INTERNAL_FAILURE);
    EXPECT_EQ(m_reader.ReadAllGraphs(pStream.get(), nullptr, false, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_INTERNAL_FAILURE);
    EXPECT_EQ(m_reader.m_nReaderRuns, 0);
}

TEST_F(GraphReaderTest, FilesShorterThanEightBytesAreUnreadable)
{
    CGraphArray graphs;
    auto pShort = OpenStream(Write("short.bin", "GOOD11."));
    EXPECT_EQ(m_reader.ReadAllGraphs(pShort.get(), &graphs, false, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_UNREADABLE);
    EXPECT_EQ(m_reader.m_nReaderRuns, 0);

    auto pEight = OpenStream(Write("eight.bin", "GOOD11.."));
    EXPECT_EQ(m_reader.ReadAllGraphs(pEight.get(), &graphs, false, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    EXPECT_EQ(graphs.GetSize(), 1);
    DeleteAll(&graphs);
}

TEST_F(GraphReaderTest, UnknownFormatIsFourAndLogsNoMatch)
{
    CGraphArray graphs;
    auto pStream = OpenStream(WriteTest("unknown.bin", "NONE"));
    EXPECT_EQ(m_reader.ReadAllGraphs(pStream.get(), &graphs, false, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_UNKNOWN_FORMAT);
    EXPECT_TRUE(graphs.IsEmpty());
    EXPECT_FALSE(LogContains("[CGraphReader::ReadGraphs] File with format"));
}

TEST_F(GraphReaderTest, EveryRowStartsWithAFreshCount)
{
    CGraphArray graphs;
    auto pStream = OpenStream(WriteTest("good.bin", "GOOD11"));
    EXPECT_EQ(m_reader.ReadAllGraphs(pStream.get(), &graphs, false, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    EXPECT_EQ(m_reader.m_iCountSeenOnEntry, -1);
    EXPECT_TRUE(LogContains("[CGraphReader::ReadGraphs] File with format 2"));
    DeleteAll(&graphs);
}

TEST_F(GraphReaderTest, DetectorsSeeAtMost256BytesAndAZero)
{
    std::string bytes = "HDRS";
    for (int i = 0; bytes.size() < 1000; ++i)
        bytes += static_cast<char>('a' + i % 26);
    bytes[100] = '\0';
    auto pLong = OpenStream(Write("long.bin", bytes));
    CGraphArray graphs;
    EXPECT_EQ(m_reader.ReadAllGraphs(pLong.get(), &graphs, false, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_UNREADABLE);
    EXPECT_EQ(std::memcmp(m_reader.m_header, bytes.data(), 256), 0);
    EXPECT_EQ(m_reader.m_header[256], '\0');

    const std::string shortBytes = bytes.substr(0, 20);
    auto pShort = OpenStream(Write("short.bin", shortBytes));
    EXPECT_EQ(m_reader.ReadAllGraphs(pShort.get(), &graphs, false, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_UNREADABLE);
    EXPECT_EQ(std::memcmp(m_reader.m_header, shortBytes.data(), 20), 0);
    EXPECT_EQ(m_reader.m_header[20], '\0');
}

// The header length is the whole 64-bit length capped at 256, not its low 32 bits.
TEST_F(GraphReaderTest, FilesBeyondFourGibibytesStillGiveAFullHeader)
{
    const std::string path = Write("huge.bin", "HDRS" + std::string(252, 'h'));
    std::error_code error;
    std::filesystem::resize_file(path, (1ULL << 32) + 10, error);
    if (error)
        GTEST_SKIP() << "no sparse file of 4 GiB here: " << error.message();
    auto pStream = OpenStream(path);
    CGraphArray graphs;
    m_reader.ReadAllGraphs(pStream.get(), &graphs, false, GRAPH_FILE_TYPE_NONE);
    EXPECT_EQ(std::memcmp(m_reader.m_header + 4, std::string(252, 'h').data(), 252), 0);
    EXPECT_EQ(m_reader.m_header[256], '\0');
}

TEST_F(GraphReaderTest, ResultsAreCondensed)
{
    struct Case
    {
        const char* start;
        int iMode;
        int iResult;
        int nGraphs;
    };
    const Case cases[] = {
        {"GOOD22", CGraphReaderContext::MODE_ALL, GRAPH_READ_OK, 2},
        // Fewer graphs than announced.
        {"GOOD53", CGraphReaderContext::MODE_ALL, GRAPH_READ_PARTIAL, 3},
        {"GOOD53", CGraphReaderContext::MODE_FIRST, GRAPH_READ_OK, 1},
        // Success without a graph.
        {"GOOD20", CGraphReaderContext::MODE_ALL, GRAPH_READ_UNREADABLE, 0},
        // A reader failure after two graphs keeps them.
        {"FAIL22", CGraphReaderContext::MODE_ALL, GRAPH_READ_PARTIAL, 2},
        {"FAIL20", CGraphReaderContext::MODE_ALL, GRAPH_READ_UNREADABLE, 0},
        // A reader's own code passes through when it read nothing.
        {"CODE11", CGraphReaderContext::MODE_ALL, GRAPH_READ_NO_SUCH_GRAPH, 0},
        {"CODE05", CGraphReaderContext::MODE_ALL, GRAPH_READ_IMPORT_DISABLED, 0},
        // Nothing announced: no reader runs.
        {"GOOD03", CGraphReaderContext::MODE_ALL, GRAPH_READ_UNREADABLE, 0},
        {"GOOD22", CGraphReaderContext::MODE_COUNT, GRAPH_READ_OK, 0},
    };
    for (const Case& c : cases)
    {
        auto pStream = OpenStream(WriteTest("case.bin", c.start));
        CGraphReaderContext context;
        context.SetMode(c.iMode);
        CGraphArray graphs;
        EXPECT_EQ(m_reader.ReadGraphs(pStream.get(), &graphs, &context), c.iResult)
            << c.start << " " << c.iMode;
        EXPECT_EQ(graphs.GetSize(), c.nGraphs) << c.start << " " << c.iMode;
        DeleteAll(&graphs);
    }
}

TEST_F(GraphReaderTest, ZeroAnnouncedAndCountOnlyRunNoReader)
{
    auto pZero = OpenStream(WriteTest("zero.bin", "GOOD03"));
    int nGraphs = -1;
    EXPECT_EQ(m_reader.ReadSingleGraph(pZero.get(), nullptr, &nGraphs, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_UNREADABLE);
    auto pCounted = OpenStream(WriteTest("counted.bin", "GOOD72"));
    EXPECT_EQ(m_reader.ReadSingleGraph(pCounted.get(), nullptr, &nGraphs, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_OK);
    EXPECT_EQ(nGraphs, 7);
    EXPECT_EQ(m_reader.m_nReaderRuns, 0);
}

TEST_F(GraphReaderTest, SingleGraphTakesTheFirstOnly)
{
    auto pStream = OpenStream(WriteTest("many.bin", "MANY3"));
    CGraph* pGraph = nullptr;
    int nGraphs = 0;
    EXPECT_EQ(m_reader.ReadSingleGraph(pStream.get(), &pGraph, &nGraphs, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_OK);
    ASSERT_NE(pGraph, nullptr);
    EXPECT_EQ(nGraphs, 3);
    delete pGraph;

    auto pFailing = OpenStream(WriteTest("fail.bin", "FAIL22"));
    EXPECT_EQ(m_reader.ReadSingleGraph(pFailing.get(), &pGraph, &nGraphs, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_PARTIAL);
    EXPECT_EQ(pGraph, nullptr);
}

// Graphs the caller had in the array before the call are none of the read's business.
TEST_F(GraphReaderTest, TrimmingLeavesTheCallersGraphs)
{
    auto* pOwn = new CGraph;
    pOwn->m_strTitle = "own";
    CGraphArray graphs;
    graphs.Add(pOwn);

    auto pStream = OpenStream(WriteTest("many.bin", "MANY3"));
    CGraphReaderContext first;
    first.SetMode(CGraphReaderContext::MODE_FIRST);
    EXPECT_EQ(m_reader.ReadGraphs(pStream.get(), &graphs, &first), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 2);
    EXPECT_EQ(graphs[0], pOwn);
    EXPECT_EQ(pOwn->m_strTitle, "own");

    CGraphReaderContext count;
    count.SetMode(CGraphReaderContext::MODE_COUNT);
    EXPECT_EQ(m_reader.ReadGraphs(pStream.get(), &graphs, &count), GRAPH_READ_OK);
    EXPECT_EQ(graphs.GetSize(), 2);

    // Fewer graphs than announced is judged on the graphs of this read alone.
    CGraphReaderContext all;
    auto pGood = OpenStream(WriteTest("good.bin", "GOOD22"));
    EXPECT_EQ(m_reader.ReadGraphs(pGood.get(), &graphs, &all), GRAPH_READ_OK);
    EXPECT_EQ(graphs.GetSize(), 4);
    DeleteAll(&graphs);
}

TEST_F(GraphReaderTest, FinishingTitlesAndMarksTheGraphs)
{
    const std::string path = WriteTest("titled.bin", "GOOD22");
    auto pStream = OpenStream(path);
    CGraphArray graphs;
    EXPECT_EQ(m_reader.ReadAllGraphs(pStream.get(), &graphs, false, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 2);
    for (CGraph* pGraph : graphs)
    {
        EXPECT_EQ(pGraph->m_strTitle, CString((path + " :converted").c_str()));
        EXPECT_EQ(pGraph->m_strSourceName, CString(path.c_str()));
    }
    DeleteAll(&graphs);

    CGraphReaderContext context;
    context.SetKeepTitles(true);
    context.SetMarkConverted(false);
    EXPECT_EQ(m_reader.ReadGraphs(pStream.get(), &graphs, &context), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 2);
    EXPECT_EQ(graphs[1]->m_strTitle, "graph 1");
    EXPECT_EQ(graphs[1]->m_strSourceName, CString(path.c_str()));
    EXPECT_EQ(context.m_strFileName, CString(path.c_str()));
    DeleteAll(&graphs);
}

TEST_F(GraphReaderTest, ImagesGetThePaletteOfTheirHeader)
{
    const std::string path = WriteTest("image.bin", "IMGS1");
    auto pStream = OpenStream(path);
    CGraphArray graphs;
    EXPECT_EQ(m_reader.ReadAllGraphs(pStream.get(), &graphs, false, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 1);
    auto* pImage = dynamic_cast<CImageSTM*>(graphs[0]);
    ASSERT_NE(pImage, nullptr);
    EXPECT_NE(pImage->GetPalette(), nullptr);
    EXPECT_EQ(pImage->m_strSourceName, CString(path.c_str()));
    DeleteAll(&graphs);
}

TEST_F(GraphReaderTest, ImageTitlesCarryTheScanSizeAndTheirNumberAmongSeveral)
{
    const std::string single = WriteTest("single.bin", "IMGS1");
    auto pStream = OpenStream(single);
    CGraphArray graphs;
    EXPECT_EQ(m_reader.ReadAllGraphs(pStream.get(), &graphs, false, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 1);
    EXPECT_EQ(graphs[0]->m_strTitle, CString((single + " (500.0nm x 200.0nm) :converted").c_str()));
    DeleteAll(&graphs);

    // Several images: the name before the first dot, the number, the rest of the name.
    const std::string several = WriteTest("several.bin", "IMGS2");
    const std::size_t dot = several.find('.');
    pStream = OpenStream(several);
    EXPECT_EQ(m_reader.ReadAllGraphs(pStream.get(), &graphs, false, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 2);
    for (int i = 0; i < 2; ++i)
    {
        const std::string expected = several.substr(0, dot) + " Image " + std::to_string(i + 1) + "." +
                                     several.substr(dot + 1) + " (500.0nm x 200.0nm) :converted";
        EXPECT_EQ(graphs[i]->m_strTitle, CString(expected.c_str()));
    }
    DeleteAll(&graphs);

    // A first-only read has one image, named as the only one.
    CGraph* pFirst = nullptr;
    EXPECT_EQ(m_reader.ReadSingleGraph(pStream.get(), &pFirst, nullptr, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->m_strTitle, CString((several + " (500.0nm x 200.0nm) :converted").c_str()));
    delete pFirst;

    CGraphReaderContext keep;
    keep.SetKeepTitles(true);
    EXPECT_EQ(m_reader.ReadGraphs(pStream.get(), &graphs, &keep), GRAPH_READ_OK);
    ASSERT_EQ(graphs.GetSize(), 2);
    EXPECT_EQ(graphs[1]->m_strTitle, "image 1 :converted");
    DeleteAll(&graphs);
}

TEST_F(GraphReaderTest, TheZRelativeSettingDecidesForEveryImageRead)
{
    CIniFile settings(CString(m_folder.Path().string().c_str()) + "/Zolt.ini", "", true, "", false, "",
                      false);
    settings.m_bSaveOnDestroy = false;
    const struct CRegistration
    {
        explicit CRegistration(CIniFile* pIni) { SetIniFile(pIni); }
        ~CRegistration() { SetIniFile(nullptr); }
    } registration(&settings);
    const std::string path = WriteTest("relative.bin", "IMGS2");
    auto pStream = OpenStream(path);
    const struct
    {
        const char* setting;
        bool bFirst;
        bool bSecond;
    } cases[] = {
        // No setting: each image keeps what it was read with.
        {nullptr, true, false}, {"Always", true, true},  {"Never", false, false},
        {"Auto", true, false},  {"always", true, false}, {"", true, false},
    };
    for (const auto& test : cases)
    {
        const CString name = test.setting ? test.setting : "<none>";
        if (test.setting)
            settings.SetString("Representation Settings", "Z Relative", test.setting);
        CGraphArray graphs;
        EXPECT_EQ(m_reader.ReadAllGraphs(pStream.get(), &graphs, false, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
        ASSERT_EQ(graphs.GetSize(), 2);
        auto* pFirst = static_cast<CImageSTM*>(graphs[0]);
        auto* pSecond = static_cast<CImageSTM*>(graphs[1]);
        EXPECT_EQ(pFirst->GetRelativeZValue(), test.bFirst) << name;
        EXPECT_EQ(pFirst->IsRelativeZ(), test.bFirst) << name;
        EXPECT_EQ(pSecond->GetRelativeZValue(), test.bSecond) << name;
        EXPECT_EQ(pSecond->IsRelativeZ(), test.bSecond) << name;
        DeleteAll(&graphs);
        // Reading does not invent the setting.
        EXPECT_EQ(settings.HasKey("Representation Settings", "Z Relative"), test.setting != nullptr) << name;
    }
}

TEST_F(GraphReaderTest, AddGraphOwnsWhatItIsGiven)
{
    CGraphArray graphs;
    CGraphReaderContext all;
    EXPECT_TRUE(m_reader.AddGraph(new CGraph, &graphs, &all));
    EXPECT_FALSE(m_reader.AddGraph(nullptr, &graphs, &all));
    // Not appended, and deleted: the sanitizer reports a leak otherwise.
    EXPECT_FALSE(m_reader.AddGraph(new CGraph, nullptr, &all));
    EXPECT_FALSE(m_reader.AddGraph(new CGraph, &graphs, nullptr));
    CGraphReaderContext count;
    count.SetMode(CGraphReaderContext::MODE_COUNT);
    EXPECT_FALSE(m_reader.AddGraph(new CGraph, &graphs, &count));
    EXPECT_EQ(graphs.GetSize(), 1);
    // The first graph of a first-only read is kept and stops the reader.
    CGraphReaderContext first;
    first.SetMode(CGraphReaderContext::MODE_FIRST);
    EXPECT_FALSE(m_reader.AddGraph(new CGraph, &graphs, &first));
    EXPECT_EQ(graphs.GetSize(), 2);
    DeleteAll(&graphs);
}

TEST_F(GraphReaderTest, ProgressOnlyForThreeGraphsOrMore)
{
    CGraphReaderContext context;
    context.StartProgress(5, "Reading file");
    EXPECT_FALSE(context.HasProgress());

    context.SetShowProgress(true);
    context.StartProgress(2, "Reading file");
    EXPECT_FALSE(context.HasProgress());
    context.StartProgress(3, "Reading file");
    EXPECT_TRUE(context.HasProgress());
    CGraphArray graphs;
    EXPECT_TRUE(m_reader.AddGraph(new CGraph, &graphs, &context));
    context.EndProgress();
    EXPECT_FALSE(context.HasProgress());
    DeleteAll(&graphs);

    // The bar lives only while the reader runs.
    auto pStream = OpenStream(WriteTest("many.bin", "GOOD33"));
    EXPECT_EQ(m_reader.ReadAllGraphs(pStream.get(), &graphs, true, GRAPH_FILE_TYPE_NONE), GRAPH_READ_OK);
    EXPECT_EQ(graphs.GetSize(), 3);
    DeleteAll(&graphs);
}

// The table keeps no state of a read: two threads read at once and each gets its own answers.
TEST_F(GraphReaderTest, TwoThreadsReadAtOnce)
{
    const std::string fivePath = WriteTest("five.bin", "GOOD55");
    const std::string twoPath = WriteTest("two.bin", "GOOD22");
    constexpr int ROUNDS = 50;
    const auto readMany = [this](const std::string& path, int nExpected)
    {
        for (int i = 0; i < ROUNDS; ++i)
        {
            CZoltStream stream;
            if (!stream.Open(CString(path.c_str())))
                return false;
            CGraphArray graphs;
            const int iResult = m_reader.ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
            const int nGraphs = graphs.GetSize();
            DeleteAll(&graphs);
            if (iResult != GRAPH_READ_OK || nGraphs != nExpected)
                return false;
        }
        return true;
    };
    struct Work
    {
        decltype(readMany)* pRead;
        const std::string* pPath;
    } work{&readMany, &fivePath};
    const auto trampoline = [](LPVOID parameter) -> DWORD
    {
        const Work* pWork = static_cast<const Work*>(parameter);
        return (*pWork->pRead)(*pWork->pPath, 5) ? 1 : 0;
    };
    HANDLE hThread = CreateThread(nullptr, 0, trampoline, &work, 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    EXPECT_TRUE(readMany(twoPath, 2));
    ASSERT_EQ(WaitForSingleObject(hThread, 60000), WAIT_OBJECT_0);
    DWORD dwExitCode = 0;
    GetExitCodeThread(hThread, &dwExitCode);
    CloseHandle(hThread);
    EXPECT_EQ(dwExitCode, 1u);
}

} // namespace
