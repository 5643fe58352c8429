#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/SpectroscopyImagingBuilder.h"
#include "foundation/ZoltStream.h"
#include "process/ImageProcessRegistry.h"

using namespace foreign_bytes;

namespace
{
// What the readers handed the data set.
struct BuiltDataSet
{
    int iFileType = 0;
    int size[3] = {-1, -1, -1};
    std::map<std::string, CMeasure> measures;
    std::map<std::string, CString> texts;
    std::map<std::string, int> integers;
    std::map<std::string, std::vector<double>> lists;
    std::vector<std::pair<int, int>> maxMin;
    // Keyed by (image * rows + row) * columns + column.
    std::vector<double> data;
    int nNonForward = 0;
    bool bConverted = false;
    bool bTopography = false;
    std::vector<double> topography;
};

BuiltDataSet* g_pBuilt = nullptr;

class RecordingDataSet : public CSpectroscopyImagingBuilder
{
public:
    bool SetSize(int rows, int columns, int nImages) override
    {
        g_pBuilt->size[0] = rows;
        g_pBuilt->size[1] = columns;
        g_pBuilt->size[2] = nImages;
        g_pBuilt->data.assign(static_cast<std::size_t>(rows) * columns * nImages, -99999.0);
        return true;
    }
    void SetMeasure(const char* pKey, const CMeasure& value) override { g_pBuilt->measures[pKey] = value; }
    void SetText(const char* pKey, const CString& text) override { g_pBuilt->texts[pKey] = text; }
    void SetInteger(const char* pKey, int iValue) override { g_pBuilt->integers[pKey] = iValue; }
    void SetMeasureList(const char* pKey, const std::vector<double>& values, const CString& unit) override
    {
        g_pBuilt->lists[pKey] = values;
        g_pBuilt->texts[std::string(pKey) + " unit"] = unit;
    }
    void SetImageMaxMin(int iImage, int iMaximum, int iMinimum) override
    {
        ASSERT_EQ(static_cast<int>(g_pBuilt->maxMin.size()), iImage);
        g_pBuilt->maxMin.emplace_back(iMaximum, iMinimum);
    }
    void SetDataValue(int column, int row, int iImage, double lfValue, bool bForward) override
    {
        const int* n = g_pBuilt->size;
        ASSERT_TRUE(row >= 0 && row < n[0] && column >= 0 && column < n[1] && iImage >= 0 && iImage < n[2]);
        g_pBuilt->data.at(static_cast<std::size_t>((iImage * n[0] + row) * n[1] + column)) = lfValue;
        if (!bForward)
            ++g_pBuilt->nNonForward;
    }
    void ConvertRawToUnits() override { g_pBuilt->bConverted = true; }
    void SetTopographyImage(const CImageSTM& image) override
    {
        g_pBuilt->bTopography = true;
        for (int r = 0; r < image.GetRows(); ++r)
            for (int c = 0; c < image.GetColumns(); ++c)
                g_pBuilt->topography.push_back(image.m_mxData[r][c]);
    }
    CGraph* ReleaseGraph() override { return new CGraph; }
};

std::unique_ptr<CSpectroscopyImagingBuilder> MakeRecordingDataSet(int iFileType)
{
    g_pBuilt->iFileType = iFileType;
    return std::make_unique<RecordingDataSet>();
}

// Fields of a header: (offset, bytes) over a zeroed header of its size.
std::string Header(int size, const std::vector<std::pair<int, std::string>>& fields)
{
    std::string bytes(static_cast<std::size_t>(size), '\0');
    for (const auto& [offset, field] : fields)
        bytes.replace(static_cast<std::size_t>(offset), field.size(), field);
    return bytes;
}

std::string Floats(int count, float first, float step)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += LeFloat(first + step * static_cast<float>(i));
    return bytes;
}

std::string Shorts(int count, int first, int step)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += Le16(static_cast<unsigned>(first + step * i) & 0xFFFF);
    return bytes;
}

// The common fields of every layout, rows and columns as given.
std::vector<std::pair<int, std::string>> CommonFields(unsigned version, unsigned rows, unsigned columns)
{
    return {{0, Le16(version)},   {2, Le16(rows)},        {4, Le16(columns)},    {14, LeFloat(2.0f)},
            {18, LeFloat(0.5f)},  {22, LeFloat(100.0f)},  {26, LeFloat(200.0f)}, {30, LeFloat(-750.0f)},
            {34, LeFloat(40.0f)}, {118, LeFloat(120.0f)}, {122, LeFloat(15.0f)}};
}

// Values for (row, image, column) in file order: row-major by row, then image, then column.
std::string Data(int rows, int columns, int nImages)
{
    std::string bytes;
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i < nImages; ++i)
            for (int c = 0; c < columns; ++c)
                bytes +=
                    Le16(static_cast<unsigned>(static_cast<std::int16_t>(-(r * 100 + i * 10 + c))) & 0xFFFF);
    return bytes;
}

std::string Cits512(unsigned rows, unsigned columns)
{
    auto fields = CommonFields(512, rows, columns);
    fields.push_back({38, "gold (111)"});
    fields.push_back({130, Shorts(44, 1000, 1)});
    fields.push_back({218, Shorts(44, -1000, -1)});
    fields.push_back({306, Floats(44, -1.0f, 0.25f)});
    fields.push_back({482, LeFloat(5000.0f)});
    return Header(512, fields);
}

std::string Cits4096(unsigned rows, unsigned columns, unsigned nPoints)
{
    auto fields = CommonFields(4096, rows, columns);
    fields.push_back({38, "not used"});
    fields.push_back({130, Shorts(256, 2000, 1)});
    fields.push_back({642, Shorts(256, -2000, -1)});
    fields.push_back({1154, Floats(256, 0.5f, 0.5f)});
    fields.push_back({2178, LeFloat(3000.0f)});
    fields.push_back({2182, LeFloat(0.125f)});
    fields.push_back({2186, Le16(nPoints)});
    return Header(4096, fields);
}

std::string Citm512(unsigned rows, unsigned columns)
{
    auto fields = CommonFields(512, rows, columns);
    fields.push_back({38, "tip heights"});
    fields.push_back({306, Floats(44, 1.0f, 1.0f)});
    fields.push_back({482, LeFloat(10000.0f)});
    return Header(512, fields);
}

// A teaching-microscope image of 2 x 2 values on a plane.
std::string PlanarImage()
{
    std::string bytes = "Schul-STM-Datenfile, (c) Arbeitsgruppe Prof. Vemko, Universitaet Muenster\r\n2\r\n"
                        "10\r\nLabel: topography\r\n1\r\n2\r\n3\r\n4\r\nskipped\r\n";
    for (float value : {1.0f, 2.0f, 3.0f, 4.0f})
        bytes += LeFloat(value);
    return bytes;
}

const std::string CURVE_FILE =
    "Zolt file copyright ZQK\r\nIV curve version 2.0\r\n-\r\nNumber of lines: 2\r\n"
    "Number of points: 3\r\n======\r\n1 2 3 4\r\n5 6 7 8\r\n9 10 11 12\r\n";

class CitsBinaryReadersTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        // The topography of a CITS file is plane flattened.
        RegisterImageProcesses();
        g_pBuilt = &m_built;
        SetSpectroscopyImagingBuilderMaker(&MakeRecordingDataSet);
    }
    void TearDown() override
    {
        SetSpectroscopyImagingBuilderMaker(nullptr);
        g_pBuilt = nullptr;
        ZoltAppTest::TearDown();
    }

    // The data file, read through the format table with the expected type, after its sibling.
    int Read(const std::string& name, const std::string& bytes, int iExpectedType, CGraphArray* pGraphs,
             const std::string& sibling = PlanarImage(), const std::string& siblingName = "scan.stm")
    {
        m_built = BuiltDataSet();
        if (!sibling.empty())
            m_folder.WriteFile(siblingName, sibling);
        m_path = m_folder.WriteFile(name, bytes);
        CZoltStream stream;
        if (!stream.Open(CString(m_path.c_str())))
            return -1;
        return GetGraphReader()->ReadAllGraphs(&stream, pGraphs, false, iExpectedType);
    }

    BuiltDataSet m_built;
    CTemporaryFolder m_folder;
    std::string m_path;
};

void DeleteGraphs(CGraphArray* pGraphs)
{
    for (CGraph* pGraph : *pGraphs)
        delete pGraph;
    pGraphs->RemoveAll();
}

TEST(CitsSiblingName, TheFirstDotOfTheFileNameNotOfTheFolders)
{
    const struct
    {
        const char* path;
        const char* sibling;
    } cases[] = {
        {"/d/my.run/scan.CIT", "/d/my.run/scan.stm"},
        {"/d/my.run/scan.tar.CIM", "/d/my.run/scan.stm"},
        {"/d/my.run/scan", "/d/my.run/scan.stm"},
        {"scan.CIT", "scan.stm"},
        {"C:\\data.old\\scan.CIT", "C:\\data.old\\scan.stm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGraphReader::GetCitsSiblingName(c.path), CString(c.sibling)) << c.path;
}

TEST_F(CitsBinaryReadersTest, Version512GivesItsKeysItsDataAndAPlaneFlattenedTopography)
{
    CGraphArray graphs;
    ASSERT_EQ(Read("scan.CIT", Cits512(2, 3) + Data(2, 3, 44), GRAPH_FILE_TYPE_CITS, &graphs), GRAPH_READ_OK);
    EXPECT_EQ(graphs.GetSize(), 1);
    DeleteGraphs(&graphs);
    EXPECT_EQ(m_built.iFileType, GRAPH_FILE_TYPE_CITS);
    EXPECT_EQ(m_built.size[0], 2);
    EXPECT_EQ(m_built.size[1], 3);
    EXPECT_EQ(m_built.size[2], 44);
    EXPECT_EQ(m_built.measures["Z Gain"].GetValue(""), 2.0);
    EXPECT_EQ(m_built.measures["Current Amplitude"].GetUnit(), "nA");
    EXPECT_EQ(m_built.measures["X Amplitude"].GetValue("\xC5"), 100.0);
    EXPECT_EQ(m_built.measures["Y Amplitude"].GetValue("\xC5"), 200.0);
    EXPECT_EQ(m_built.measures["Topography Bias"].GetValue("mV"), -750.0);
    EXPECT_EQ(m_built.measures["X-Frequency"].GetValue("Hz"), 40.0);
    EXPECT_EQ(m_built.measures["X Calibration"].GetUnit(), "\xC5/V");
    EXPECT_EQ(m_built.measures["Signal Gain"].GetValue(""), 5.0);
    EXPECT_EQ(m_built.measures["Set Point"].GetValue("nA"), 0.0);
    EXPECT_EQ(m_built.measures["Preamp Gain"].GetValue("mV/nA"), 1000.0);
    EXPECT_EQ(m_built.texts["Comments"], "gold (111)");
    EXPECT_EQ(m_built.texts["Version"], "1.0 (August 2005)");
    EXPECT_EQ(m_built.integers["Number of points per IV"], 44);
    ASSERT_EQ(m_built.lists["Current images bias list"].size(), 44u);
    EXPECT_EQ(m_built.lists["Current images bias list"][4], 0.0);
    EXPECT_EQ(m_built.texts["Current images bias list unit"], "V");
    ASSERT_EQ(m_built.maxMin.size(), 44u);
    EXPECT_EQ(m_built.maxMin[43], std::make_pair(1043, -1043));
    // (row 1, image 43, column 2) is the file's last value.
    EXPECT_EQ(m_built.data[(43 * 2 + 1) * 3 + 2], -(100 + 430 + 2));
    EXPECT_EQ(m_built.data[(5 * 2 + 0) * 3 + 1], -51);
    EXPECT_EQ(m_built.nNonForward, 0);
    EXPECT_TRUE(m_built.bConverted);
    ASSERT_EQ(m_built.topography.size(), 4u);
    for (double value : m_built.topography)
        EXPECT_NEAR(value, 0.0, 1e-9);
    EXPECT_EQ(m_built.measures.count("Z Amplitude"), 1u);
}

TEST_F(CitsBinaryReadersTest, Version4096UsesOnlyItsCountedRampPoints)
{
    CGraphArray graphs;
    ASSERT_EQ(Read("my.scan.CIT", Cits4096(1, 2, 3) + Data(1, 2, 3), GRAPH_FILE_TYPE_NONE, &graphs,
                   PlanarImage(), "my.stm"),
              GRAPH_READ_OK);
    DeleteGraphs(&graphs);
    EXPECT_EQ(m_built.size[2], 3);
    EXPECT_EQ(m_built.lists["Current images bias list"], (std::vector<double>{0.5, 1.0, 1.5}));
    EXPECT_EQ(m_built.maxMin,
              (std::vector<std::pair<int, int>>{{2000, -2000}, {2001, -2001}, {2002, -2002}}));
    EXPECT_EQ(m_built.measures["Set Point"].GetValue("nA"), 0.125);
    EXPECT_EQ(m_built.measures["Signal Gain"].GetValue(""), 3.0);
    EXPECT_EQ(m_built.integers["Number of points per IV"], 3);
    // The 80-byte text of this layout is not a comment.
    EXPECT_EQ(m_built.texts.count("Comments"), 0u);
    EXPECT_EQ(m_built.data[(2 * 1 + 0) * 2 + 1], -21);
}

TEST_F(CitsBinaryReadersTest, ACitmFileKeepsItsTopographyAsRead)
{
    CGraphArray graphs;
    ASSERT_EQ(Read("scan.CIM", Citm512(2, 2) + Data(2, 2, 44), GRAPH_FILE_TYPE_CIM, &graphs), GRAPH_READ_OK);
    DeleteGraphs(&graphs);
    EXPECT_EQ(m_built.iFileType, GRAPH_FILE_TYPE_CIM);
    EXPECT_EQ(m_built.size[2], 44);
    EXPECT_EQ(m_built.measures["Topo Z Amplitude"].GetValue("\xC5"), 0.5);
    EXPECT_EQ(m_built.measures.count("Current Amplitude"), 0u);
    EXPECT_EQ(m_built.measures["Signal Gain"].GetValue(""), 10.0);
    EXPECT_EQ(m_built.measures["Preamp Gain"].GetValue("mV/nA"), 1000.0);
    ASSERT_EQ(m_built.lists["Z Values"].size(), 44u);
    EXPECT_EQ(m_built.lists["Z Values"][43], 44.0);
    EXPECT_EQ(m_built.texts["Z Values unit"], "\xC5");
    EXPECT_TRUE(m_built.maxMin.empty());
    EXPECT_EQ(m_built.texts["Comments"], "tip heights");
    EXPECT_TRUE(m_built.bConverted);
    EXPECT_EQ(m_built.topography, (std::vector<double>{4.0, 3.0, 2.0, 1.0}));
    EXPECT_EQ(m_built.measures.count("Z Amplitude"), 0u);
}

TEST_F(CitsBinaryReadersTest, DamagedFilesAndMissingTopographiesAreRefusedWith3)
{
    const std::string good = Cits512(2, 3) + Data(2, 3, 44);
    const struct
    {
        const char* label;
        std::string name;
        std::string bytes;
        int iExpectedType;
        std::string sibling;
        const char* logText;
    } cases[] = {
        {"no sibling", "scan.CIT", good, GRAPH_FILE_TYPE_CITS, "", "No topography image"},
        {"a curve as sibling", "scan.CIT", good, GRAPH_FILE_TYPE_CITS, CURVE_FILE,
         "holds no topography image"},
        {"a file that is its own sibling", "scan.stm", good, GRAPH_FILE_TYPE_NONE, "",
         "stands where its topography image should"},
        {"a CITM without sibling", "scan.CIM", Citm512(2, 2) + Data(2, 2, 44), GRAPH_FILE_TYPE_CIM, "",
         "No topography image"},
        {"truncated header", "scan.CIT", good.substr(0, 300), GRAPH_FILE_TYPE_CITS, PlanarImage(),
         "header ends"},
        {"truncated 4096 header", "scan.CIT", Cits4096(1, 1, 1).substr(0, 2200), GRAPH_FILE_TYPE_CITS,
         PlanarImage(), "header ends"},
        {"truncated data", "scan.CIT", good.substr(0, good.size() - 1), GRAPH_FILE_TYPE_CITS, PlanarImage(),
         "do not fit"},
        {"truncated CITM data", "scan.CIM", Citm512(2, 2) + Data(2, 2, 44).substr(4), GRAPH_FILE_TYPE_CIM,
         PlanarImage(), "do not fit"},
        {"negative rows", "scan.CIT", Cits512(0xFFFE, 3) + Data(2, 3, 44), GRAPH_FILE_TYPE_CITS,
         PlanarImage(), "do not fit"},
        {"no columns", "scan.CIT", Cits512(2, 0) + Data(2, 3, 44), GRAPH_FILE_TYPE_CITS, PlanarImage(),
         "do not fit"},
        {"32767 x 32767 points", "scan.CIT", Cits512(0x7FFF, 0x7FFF) + Data(2, 3, 44), GRAPH_FILE_TYPE_CITS,
         PlanarImage(), "do not fit"},
        {"no ramp points", "scan.CIT", Cits4096(1, 1, 0) + Data(1, 1, 1), GRAPH_FILE_TYPE_CITS, PlanarImage(),
         "do not fit"},
        {"257 ramp points", "scan.CIT", Cits4096(1, 1, 257) + Data(1, 1, 257), GRAPH_FILE_TYPE_CITS,
         PlanarImage(), "do not fit"},
        {"negative ramp points", "scan.CIT", Cits4096(1, 1, 0xFFFF) + Data(1, 1, 1), GRAPH_FILE_TYPE_CITS,
         PlanarImage(), "do not fit"},
        {"garbage after the version", "scan.CIT", Le16(512) + std::string(600, '\xFF'), GRAPH_FILE_TYPE_CITS,
         PlanarImage(), "do not fit"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        CGraphArray graphs;
        EXPECT_EQ(Read(c.name, c.bytes, c.iExpectedType, &graphs, c.sibling), GRAPH_READ_UNREADABLE);
        EXPECT_TRUE(graphs.IsEmpty());
        DeleteGraphs(&graphs);
        EXPECT_TRUE(LogContains(c.logText)) << c.logText;
        std::filesystem::remove(m_folder.Path() / "scan.stm");
    }
}

TEST_F(CitsBinaryReadersTest, SizesBeyondTheFileAllocateNoMoreThanItHolds)
{
    const struct
    {
        const char* label;
        std::string bytes;
        GraphFileReader_t pReader;
    } cases[] = {
        {"32767 x 32767 x 44", Cits512(0x7FFF, 0x7FFF) + Data(4, 4, 44), &CGraphReader::ReadCitsBinaryFile},
        {"32767 x 32767 x 256", Cits4096(0x7FFF, 0x7FFF, 256) + Data(1, 1, 256),
         &CGraphReader::ReadCitsBinaryFile},
        {"CITM 32767 x 32767", Citm512(0x7FFF, 0x7FFF) + Data(4, 4, 44), &CGraphReader::ReadCimBinaryFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        m_built = BuiltDataSet();
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(CString(m_folder.WriteFile("big.CIT", c.bytes).c_str())));
        ASSERT_EQ(stream.Seek(1, 0), 1);
        stream.SeekToBegin();
        CGraphReaderContext context;
        CGraphArray graphs;
        CAllocationWatch watch;
        EXPECT_EQ((GetGraphReader()->*c.pReader)(&stream, &graphs, &context), GRAPH_READ_UNREADABLE);
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.bytes.size());
        DeleteGraphs(&graphs);
    }
}

TEST_F(CitsBinaryReadersTest, WithoutSpectroscopyImagingTheRowsRefuseWith5AndTheirLogLine)
{
    SetSpectroscopyImagingBuilderMaker(nullptr);
    const struct
    {
        const char* name;
        std::string bytes;
        int iExpectedType;
        const char* readerName;
    } cases[] = {
        {"scan.CIT", Cits512(1, 1) + Data(1, 1, 44), GRAPH_FILE_TYPE_CITS, "ReadCitsBinaryFile"},
        {"scan.CIM", Citm512(1, 1) + Data(1, 1, 44), GRAPH_FILE_TYPE_CIM, "ReadCimBinaryFile"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGraphArray graphs;
        EXPECT_EQ(Read(c.name, c.bytes, c.iExpectedType, &graphs), GRAPH_READ_IMPORT_DISABLED);
        const std::string refusal = "[CGraphReader::" + std::string(c.readerName) +
                                    "] Import of this format is not available: " + m_path;
        EXPECT_TRUE(LogContains(refusal.c_str())) << refusal;
    }
}
} // namespace
