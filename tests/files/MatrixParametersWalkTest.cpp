#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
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
    int iGridSide = 0;
    bool bFailExperiment = false;
};
MatrixCalls_t g_calls;

// The experiment block holds the points per curve; every payload is skipped by the length
// that precedes it (the walk has just read it: the parser sees it again as the 4 bytes before).
class CTestMatrixParameters : public CMatrixParameters
{
public:
    bool ParseMatrixExperiment(CCommonStreamInterface* pStream) override
    {
        ++g_calls.nExperiments;
        std::int32_t points = 0;
        if (g_calls.bFailExperiment || pStream->Read(&points, 4) != 4)
            return false;
        m_points = points;
        return true;
    }
    bool ParseMatrixDomp(CCommonStreamInterface*) override { return true; }
    bool ParseMatrixDictionary(CCommonStreamInterface*) override { return true; }
    bool ParseMatrixTransfer(CCommonStreamInterface* pStream, DWORD dwLength) override
    {
        pStream->Seek(dwLength, 1);
        return true;
    }
    int GetPointsPerCurve() const override { return m_points; }
    CCurve* ReadMatrixCurve(CCommonStreamInterface*, bool bBuild) override
    {
        return bBuild ? new CCurve("V", "nA", 0) : nullptr;
    }
    bool BuildMatrixGridSpectroscopy(const CGraphReader* pReader, CCommonStreamInterface*, int n,
                                     CGraphArray* pGraphs, CGraphReaderContext* pContext,
                                     int* pAdded) override
    {
        g_calls.iGridSide = n;
        pReader->AddGraph(new CCurve("V", "nA", 0), pGraphs, pContext);
        *pAdded = 1;
        return true;
    }
    // Two images a data file.
    bool BuildMatrixImages(const CGraphReader* pReader, CCommonStreamInterface*, CGraphArray* pGraphs,
                           CGraphReaderContext* pContext, int* pAdded) override
    {
        *pAdded = 0;
        for (int i = 0; i < 2; ++i)
        {
            auto* pImage = new CImageSTM();
            pImage->SetSize(1, 2);
            pImage->ZeroData();
            ++*pAdded;
            // Counting refuses every graph and still counts them all.
            if (!pReader->AddGraph(pImage, pGraphs, pContext) && !pContext->IsModeCount())
                break;
        }
        return true;
    }

private:
    int m_points = 0;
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
// A parameter file: its first (skipped) block, the experiment with the points per curve, the
// blocks given, the end.
std::string ParameterFile(const std::string& blocks, int points = 10)
{
    return "ONTMATRX0101" + Block("ATEM", "") + std::string(8, '\0') +
           Block("APEE", Le32(static_cast<std::uint32_t>(points))) + blocks + Block("DEOE", "");
}
// A data file whose value count (at byte 60) is the given one.
std::string DataFile(std::uint32_t values)
{
    std::string bytes = "ONTMATRX0101BKLD" + std::string(44, '\0') + Le32(values);
    return bytes + std::string(16, '\0');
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
        SetMatrixParametersMaker(nullptr);
        ZoltAppTest::TearDown();
    }
    // Reads every graph of the file; their number in *pGraphs.
    int ReadAll(const std::string& name, const std::string& bytes, int* pGraphs, int* pCounted = nullptr)
    {
        CZoltStream stream;
        if (!stream.Open(CString(m_folder.WriteFile(name, bytes).c_str())))
            return -1;
        if (pCounted)
            GetGraphReader()->ReadSingleGraph(&stream, nullptr, pCounted, GRAPH_FILE_TYPE_NONE);
        CGraphArray graphs;
        const int iResult = GetGraphReader()->ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
        *pGraphs = graphs.GetSize();
        for (CGraph* pGraph : graphs)
            delete pGraph;
        return iResult;
    }

    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(MatrixParametersWalkTest, DataFilesBesideTheParameterFileBecomeImagesCurvesAndGrids)
{
    m_folder.WriteFile("topo.mtrx", DataFile(0));
    // 30 values of 10 points: the square root of 3 makes no grid, so curves.
    m_folder.WriteFile("line(V).mtrx", DataFile(30));
    // 160 values of 10 points: a 4 x 4 grid.
    m_folder.WriteFile("grid(V).mtrx", DataFile(160));
    int nGraphs = 0;
    int nCounted = 0;
    EXPECT_EQ(ReadAll("run.mtrx", ParameterFile(Reference("topo.mtrx") + Reference("line(V).mtrx")), &nGraphs,
                      &nCounted),
              GRAPH_READ_OK);
    EXPECT_EQ(nGraphs, 3);
    EXPECT_EQ(nCounted, 3);
    EXPECT_EQ(ReadAll("grid.mtrx", ParameterFile(Reference("grid(V).mtrx")), &nGraphs), GRAPH_READ_OK);
    EXPECT_EQ(nGraphs, 1);
    EXPECT_EQ(g_calls.iGridSide, 4);
    // Points per curve below 1 always read curves.
    g_calls.iGridSide = 0;
    EXPECT_EQ(ReadAll("flat.mtrx", ParameterFile(Reference("grid(V).mtrx"), 0), &nGraphs), GRAPH_READ_OK);
    EXPECT_EQ(g_calls.iGridSide, 0);
    // The payload of an unknown tag is read as further tags, so the reference after it counts.
    EXPECT_EQ(
        ReadAll("unknown.mtrx", ParameterFile("ZZZZ" + Le32(100000) + Reference("topo.mtrx")), &nGraphs),
        GRAPH_READ_OK);
    EXPECT_EQ(nGraphs, 2);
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
