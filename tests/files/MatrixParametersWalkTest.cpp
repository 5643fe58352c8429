#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/MatrixParameters.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
// What the supplied MATRIX parser saw, shared by the records of one test.
struct MatrixCalls_t
{
    int nExperiments = 0;
    // The side the record answers for every grid file.
    int iGridSide = 4;
    // The sides the grid directions were read with.
    std::vector<int> arrSides;
    bool bFailExperiment = false;
};
MatrixCalls_t g_calls;

// The experiment block holds the points per curve, the lines and the points per line; every other
// payload is skipped by the length that precedes it (the walk has just read it: the parser sees it
// again as the 4 bytes before). Images take the raster and width the record holds.
class CTestMatrixParameters : public CMatrixParameters
{
public:
    bool ParseMatrixExperiment(CCommonStreamInterface* pStream) override
    {
        ++g_calls.nExperiments;
        std::int32_t values[3] = {};
        if (g_calls.bFailExperiment || pStream->Read(values, sizeof(values)) != sizeof(values))
            return false;
        m_params.iSpectroscopyPoints = values[0];
        m_params.iLines = values[1];
        m_params.iPointsPerLine = values[2];
        return true;
    }
    bool ParseMatrixDomp(CCommonStreamInterface*) override { return true; }
    bool ParseMatrixDictionary(CCommonStreamInterface*) override { return true; }
    bool ParseMatrixTransfer(CCommonStreamInterface* pStream, DWORD dwLength) override
    {
        pStream->Seek(dwLength, 1);
        return true;
    }
    CCurve* ReadMatrixCurve(CCommonStreamInterface*, bool bBuild) override
    {
        return bBuild ? new CCurve("V", "nA", 0) : nullptr;
    }
    // The grid side the record gives for a file's value count: one side for every count.
    int MatrixGridSide(LONGLONG) const override { return g_calls.iGridSide; }
    CImageSTM* ReadMatrixImageDirection(CCommonStreamInterface*, int, bool, const CString&,
                                        const CString& strTitle) override
    {
        auto* pImage = new CImageSTM();
        pImage->SetSize(m_params.iLines, m_params.iPointsPerLine);
        pImage->ZeroData();
        pImage->SetXAmplitude(m_params.mWidth);
        pImage->SetTitle(strTitle);
        return pImage;
    }
    CImageSpectroscopyImaging* ReadMatrixGridDirection(CCommonStreamInterface*, int iSide, int,
                                                       const CString&, const CString& strTitle) override
    {
        g_calls.arrSides.push_back(iSide);
        auto* pMap = new CImageSpectroscopyImaging();
        pMap->Reshape(iSide, iSide, m_params.iSpectroscopyPoints);
        pMap->SetTitle(strTitle);
        return pMap;
    }
};

std::unique_ptr<CMatrixParameters> MakeTestRecord()
{
    return std::make_unique<CTestMatrixParameters>();
}

std::string Block(const std::string& tag, const std::string& payload)
{
    return tag + Le32(static_cast<std::uint32_t>(payload.size())) + payload;
}
std::string Reference(const std::string& name, std::uint32_t count = 0)
{
    return "FERB" + Le32(0) + std::string(12, '\0') +
           Le32(count ? count : static_cast<std::uint32_t>(name.size())) + Utf16Le(name);
}
// A parameter file: its first (skipped) block, the experiment with the points per curve and the
// raster, the blocks given, the end.
std::string ParameterFile(const std::string& blocks, int points = 10, int lines = 0, int pointsPerLine = 0)
{
    return "ONTMATRX0101" + Block("ATEM", "") + std::string(8, '\0') +
           Block("APEE", Le32(static_cast<std::uint32_t>(points)) + Le32(static_cast<std::uint32_t>(lines)) +
                             Le32(static_cast<std::uint32_t>(pointsPerLine))) +
           blocks + Block("DEOE", "");
}
// A data file whose value count (at byte 60) is the given one, with that many values of 4 bytes
// unless another number of value bytes is given.
std::string DataFile(std::uint32_t values, long long valueBytes = -1)
{
    std::string bytes = "ONTMATRX0101BKLD" + std::string(44, '\0') + Le32(values) + std::string(40, '\0');
    return bytes + std::string(static_cast<std::size_t>(valueBytes < 0 ? 4LL * values : valueBytes), '\0');
}

class MatrixParametersWalkTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        g_calls = MatrixCalls_t();
        SetMatrixParametersMaker(&MakeTestRecord);
    }
    void TearDown() override
    {
        TearDownGraphs();
        SetMatrixParametersMaker(nullptr);
        ZoltAppTest::TearDown();
    }
    void TearDownGraphs()
    {
        for (CGraph* pGraph : m_graphs)
            delete pGraph;
        m_graphs.RemoveAll();
    }
    // Reads every graph of the file into m_graphs; their number in *pGraphs.
    int ReadAll(const std::string& name, const std::string& bytes, int* pGraphs, int* pCounted = nullptr)
    {
        TearDownGraphs();
        CZoltStream stream;
        if (!stream.Open(CString(m_folder.WriteFile(name, bytes).c_str())))
            return -1;
        if (pCounted)
            GetGraphReader()->ReadSingleGraph(&stream, nullptr, pCounted, GRAPH_FILE_TYPE_NONE);
        const int iResult = GetGraphReader()->ReadAllGraphs(&stream, &m_graphs, false, GRAPH_FILE_TYPE_NONE);
        *pGraphs = m_graphs.GetSize();
        return iResult;
    }

    CTemporaryFolder m_folder;
    CGraphArray m_graphs;
};
} // namespace

TEST_F(MatrixParametersWalkTest, DataFilesBesideTheParameterFileBecomeImagesCurvesAndGrids)
{
    // 16 values and no raster in the experiment: 2 x 2 images, four directions.
    m_folder.WriteFile("topo.mtrx", DataFile(16));
    // 30 values of 10 points: the square root of 3 makes no grid, so curves.
    m_folder.WriteFile("line(V).mtrx", DataFile(30));
    // 160 values of 10 points: a 4 x 4 grid.
    m_folder.WriteFile("grid(V).mtrx", DataFile(160));
    int nGraphs = 0;
    int nCounted = 0;
    EXPECT_EQ(ReadAll("run.mtrx", ParameterFile(Reference("topo.mtrx") + Reference("line(V).mtrx")), &nGraphs,
                      &nCounted),
              GRAPH_READ_OK);
    EXPECT_EQ(nGraphs, 5);
    EXPECT_EQ(nCounted, 5);
    EXPECT_EQ(ReadAll("grid.mtrx", ParameterFile(Reference("grid(V).mtrx")), &nGraphs), GRAPH_READ_OK);
    EXPECT_EQ(nGraphs, 1);
    EXPECT_EQ(g_calls.arrSides, std::vector<int>{4});
    // Points per curve below 1 always read curves.
    g_calls.arrSides.clear();
    EXPECT_EQ(ReadAll("flat.mtrx", ParameterFile(Reference("grid(V).mtrx"), 0), &nGraphs), GRAPH_READ_OK);
    EXPECT_EQ(nGraphs, 1);
    EXPECT_TRUE(g_calls.arrSides.empty());
    // The payload of an unknown tag is read as further tags, so the reference after it counts.
    EXPECT_EQ(
        ReadAll("unknown.mtrx", ParameterFile("ZZZZ" + Le32(100000) + Reference("topo.mtrx")), &nGraphs),
        GRAPH_READ_OK);
    EXPECT_EQ(nGraphs, 4);
    // Only the first graph wanted: the walk stops as the reader is told to, and succeeds.
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(
        CString(m_folder.WriteFile("first.mtrx", ParameterFile(Reference("topo.mtrx"))).c_str())));
    CGraph* pGraph = nullptr;
    EXPECT_EQ(GetGraphReader()->ReadSingleGraph(&stream, &pGraph, nullptr, GRAPH_FILE_TYPE_NONE),
              GRAPH_READ_OK);
    EXPECT_TRUE(pGraph);
    delete pGraph;
}

TEST_F(MatrixParametersWalkTest, ADataFileGivesAGraphForEachDirectionItsValuesHoldTitledAfterItsChannel)
{
    // The image and grid data files of a run: their directions, sizes and titles.
    const std::string imageName = "run--1_1.Z_mtrx";
    const std::string gridName = "run--2_1.I(V)_mtrx";
    struct Case
    {
        const char* label;
        std::string name;
        std::string data;
        int lines, pointsPerLine, gridSide;
        std::vector<std::string> titles;
        int rows, columns;
    } cases[] = {
        {"trace and retrace up",
         imageName,
         DataFile(64 * 64 * 2),
         64,
         64,
         0,
         {"Z TraceUp - ", "Z RetraceUp - "},
         64,
         64},
        {"up and down: more values than the up frame",
         imageName,
         DataFile(64 * 64 * 4),
         64,
         64,
         0,
         {"Z TraceUp - ", "Z RetraceUp - ", "Z TraceDown - ", "Z RetraceDown - "},
         64,
         64},
        {"one value beyond the up frame",
         imageName,
         DataFile(64 * 64 * 2, 64 * 64 * 8 + 4),
         64,
         64,
         0,
         {"Z TraceUp - ", "Z RetraceUp - ", "Z TraceDown - ", "Z RetraceDown - "},
         64,
         64},
        {"no raster: a square of a quarter of the values",
         imageName,
         DataFile(4 * 100 * 100),
         0,
         0,
         0,
         {"Z TraceUp - ", "Z RetraceUp - ", "Z TraceDown - ", "Z RetraceDown - "},
         100,
         100},
        {"three grids",
         gridName,
         DataFile(3 * 2 * 2 * 10),
         0,
         0,
         2,
         {"I(V) CITS Forward TraceUp - ", "I(V) CITS Backward TraceUp - ", "I(V) CITS Forward TraceDown - "},
         2,
         2},
        {"at most four grids",
         gridName,
         DataFile(9 * 2 * 2 * 10),
         0,
         0,
         2,
         {"I(V) CITS Forward TraceUp - ", "I(V) CITS Backward TraceUp - ", "I(V) CITS Forward TraceDown - ",
          "I(V) CITS Backward RetraceDown - "},
         2,
         2},
    };
    for (const Case& c : cases)
    {
        m_folder.WriteFile(c.name, c.data);
        g_calls.iGridSide = c.gridSide;
        int nGraphs = 0;
        int nCounted = 0;
        ASSERT_EQ(ReadAll("run.mtrx", ParameterFile(Reference(c.name), 10, c.lines, c.pointsPerLine),
                          &nGraphs, &nCounted),
                  GRAPH_READ_OK)
            << c.label;
        ASSERT_EQ(nGraphs, static_cast<int>(c.titles.size())) << c.label;
        EXPECT_EQ(nCounted, nGraphs) << c.label;
        for (int i = 0; i < nGraphs; ++i)
        {
            // The direction and channel, then the data file's path.
            const CString title = m_graphs[i]->GetTitle();
            EXPECT_EQ(title.Find(c.titles[i].c_str()), 0) << c.label << " " << title.GetString();
            EXPECT_NE(title.Find(("/" + c.name).c_str()), -1) << c.label << " " << title.GetString();
            if (const auto* pImage = dynamic_cast<const CImageSTM*>(m_graphs[i]))
            {
                EXPECT_EQ(pImage->GetRows(), c.rows) << c.label;
                EXPECT_EQ(pImage->GetColumns(), c.columns) << c.label;
                // A file without a raster is 1 m wide; the experiment's width stays otherwise.
                EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("m"), c.lines ? 0.0 : 1.0) << c.label;
            }
            else if (const auto* pMap = dynamic_cast<const CImageSpectroscopyImaging*>(m_graphs[i]))
                EXPECT_EQ(pMap->GetNumberOfColumns(), c.columns) << c.label;
            else
                ADD_FAILURE() << c.label << ": graph " << i << " is neither an image nor a grid";
        }
    }
}

TEST_F(MatrixParametersWalkTest, DataFilesDirectlyAndWithoutAReaderAreRefusedWithTheirCodes)
{
    int nGraphs = 0;
    EXPECT_EQ(ReadAll("data.mtrx", DataFile(0), &nGraphs), GRAPH_READ_OPEN_PARAMETERS_FILE);
    EXPECT_EQ(nGraphs, 0);
    SetMatrixParametersMaker(nullptr);
    m_folder.WriteFile("topo.mtrx", DataFile(0));
    EXPECT_EQ(ReadAll("run.mtrx", ParameterFile(Reference("topo.mtrx")), &nGraphs),
              GRAPH_READ_IMPORT_DISABLED);
}

TEST_F(MatrixParametersWalkTest, DamagedParameterFilesAreRefused)
{
    m_folder.WriteFile("topo.mtrx", DataFile(0));
    std::filesystem::create_directories(m_folder.Path() / "sub");
    m_folder.WriteFile("sub/topo.mtrx", DataFile(0));
    struct Case
    {
        const char* label;
        std::string bytes;
        bool bFailExperiment = false;
    } cases[] = {
        {"missing data files", ParameterFile(Reference("absent.mtrx") + Reference("gone.mtrx"))},
        {"a name with a slash", ParameterFile(Reference("sub/topo.mtrx"))},
        {"a name with a backslash", ParameterFile(Reference("sub\\topo.mtrx"))},
        {"a name with ..", ParameterFile(Reference("../topo.mtrx"))},
        {"a negative name count", ParameterFile(Reference("topo.mtrx", 0x80000000u))},
        {"a name count of 2^31 - 1", ParameterFile(Reference("topo.mtrx", 0x7FFFFFFFu))},
        {"a negative block length",
         ParameterFile(Block("SCHC", "").replace(4, 4, Le32(0xFFFFFFF0u)) + Reference("topo.mtrx"))},
        {"a block cut short", ParameterFile(Reference("topo.mtrx")).substr(0, 40)},
        {"an experiment that cannot be parsed", ParameterFile(Reference("topo.mtrx")), true},
    };
    for (const Case& c : cases)
    {
        g_calls.bFailExperiment = c.bFailExperiment;
        int nGraphs = -1;
        int nCounted = -1;
        EXPECT_EQ(ReadAll("run.mtrx", c.bytes, &nGraphs, &nCounted), GRAPH_READ_UNREADABLE) << c.label;
        EXPECT_EQ(nGraphs, 0) << c.label;
        EXPECT_EQ(nCounted, 0) << c.label;
    }
}
