#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Graph.h"
#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"
#include "files/SpectroscopyImagingBuilder.h"

using namespace foreign_bytes;

namespace
{
// What each data set the reader built was given.
struct DataSet_t
{
    int rows = 0;
    int columns = 0;
    int points = 0;
    std::vector<double> values;
    std::map<std::string, CMeasure> measures;
    std::map<std::string, CString> texts;
    std::map<std::string, int> integers;
    std::vector<double> biases;
    std::vector<std::pair<int, int>> maxMin;
    std::vector<double> topography;
    bool bTopography = false;
    bool bConverted = false;
};
std::vector<DataSet_t>* g_pDataSets = nullptr;

class RecordingDataSet : public CSpectroscopyImagingBuilder
{
public:
    RecordingDataSet() : m_index(g_pDataSets->size()) { g_pDataSets->emplace_back(); }
    bool SetSize(int rows, int columns, int nImages) override
    {
        DataSet_t& set = Set();
        set.rows = rows;
        set.columns = columns;
        set.points = nImages;
        set.values.assign(static_cast<std::size_t>(rows) * columns * nImages, -99999.0);
        return true;
    }
    void SetMeasure(const char* pKey, const CMeasure& value) override { Set().measures[pKey] = value; }
    void SetText(const char* pKey, const CString& text) override { Set().texts[pKey] = text; }
    void SetInteger(const char* pKey, int iValue) override { Set().integers[pKey] = iValue; }
    void SetMeasureList(const char*, const std::vector<double>& values, const CString&) override
    {
        Set().biases = values;
    }
    void SetImageMaxMin(int, int iMaximum, int iMinimum) override
    {
        Set().maxMin.emplace_back(iMaximum, iMinimum);
    }
    void SetDataValue(int column, int row, int iImage, double lfValue, bool) override
    {
        DataSet_t& set = Set();
        ASSERT_TRUE(row >= 0 && row < set.rows && column >= 0 && column < set.columns && iImage >= 0 &&
                    iImage < set.points);
        set.values[static_cast<std::size_t>((row * set.columns + column) * set.points + iImage)] = lfValue;
    }
    void ConvertRawToUnits() override { Set().bConverted = true; }
    void SetTopographyImage(const CImageSTM& image) override
    {
        DataSet_t& set = Set();
        set.bTopography = true;
        for (int r = 0; r < image.GetRows(); ++r)
            for (int c = 0; c < image.GetColumns(); ++c)
                set.topography.push_back(image.m_mxData[r][c]);
    }
    CGraph* ReleaseGraph() override { return new CGraph; }

private:
    DataSet_t& Set() { return (*g_pDataSets)[m_index]; }
    std::size_t m_index;
};

std::unique_ptr<CSpectroscopyImagingBuilder> MakeRecordingDataSet(int)
{
    return std::make_unique<RecordingDataSet>();
}

// One record: the header of version 2 with its blocks, then the points.
std::string Record(int points, int width, const std::string& values, int version = 2)
{
    std::string bytes(656, '\0');
    bytes.replace(0, 2, "DD");
    bytes.replace(40, 8,
                  Le32(static_cast<std::uint32_t>(version)) + Le32(static_cast<std::uint32_t>(points)));
    bytes.replace(400, 2, Le16(0x3333));
    bytes.replace(428, 16, LeDouble(-1.0) + LeDouble(2.0));
    bytes.replace(528, 4, Le16(0x3333) + Le16(static_cast<unsigned>(width)));
    bytes.replace(540, 16, LeDouble(1.0) + LeDouble(0.5));
    return bytes + values;
}

// Records of two 16-bit points whose values tell the record's index: 10 x index and 10 x index + 1.
std::string Records(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i)
        bytes += Record(2, 2, Le16(static_cast<unsigned>(10 * i)) + Le16(static_cast<unsigned>(10 * i + 1)));
    return bytes;
}

// A CITSIMG file of rows x columns, its header fields, its topography and its frames.
std::string CitsImg(int rows, int columns, int points, const std::vector<int>& values)
{
    std::string bytes(4096, '\0');
    bytes.replace(0, 8, "CITSIMG ");
    bytes.replace(10, 4, Le16(static_cast<unsigned>(rows)) + Le16(static_cast<unsigned>(columns)));
    bytes.replace(22, 20, LeFloat(3.0F) + LeFloat(0.8F) + LeFloat(12.0F) + LeFloat(500.0F) + LeFloat(400.0F));
    bytes.replace(42, 4, Le16(static_cast<unsigned>(-7)) + Le16(9));
    bytes.replace(54, 5, "probe");
    bytes.replace(146, 4, Le16(300) + Le16(310));
    bytes.replace(658, 4, Le16(static_cast<unsigned>(-300)) + Le16(static_cast<unsigned>(-310)));
    bytes.replace(1174, 8, LeFloat(-0.5F) + LeFloat(0.25F));
    bytes.replace(2198, 8, LeFloat(2500.0F) + LeFloat(0.2F));
    bytes.replace(2206, 2, Le16(static_cast<unsigned>(points)));
    for (int value : values)
        bytes += Le16(static_cast<unsigned>(value));
    return bytes;
}

class SpectroscopyGridReadersTest : public ForeignReadFixture
{
protected:
    void SetUp() override
    {
        ForeignReadFixture::SetUp();
        g_pDataSets = &m_dataSets;
        SetSpectroscopyImagingBuilderMaker(&MakeRecordingDataSet);
    }
    void TearDown() override
    {
        SetSpectroscopyImagingBuilderMaker(nullptr);
        g_pDataSets = nullptr;
        ForeignReadFixture::TearDown();
    }

    // The value of set d at grid (row, column), point j, back in the file's raw units.
    double Raw(int d, int row, int column, int j) const
    {
        const DataSet_t& set = m_dataSets[static_cast<std::size_t>(d)];
        return set.values[static_cast<std::size_t>((row * set.columns + column) * set.points + j)] / 0.5 -
               1.0;
    }

    std::vector<DataSet_t> m_dataSets;
};
} // namespace

TEST_F(SpectroscopyGridReadersTest, SixteenRecordsGiveFourSweepsOfATwoByTwoGrid)
{
    const Read_t read = Read("grid.dd", Records(16));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    EXPECT_EQ(read.arrGraphs.size(), 4u);
    ASSERT_EQ(m_dataSets.size(), 4u);
    for (const DataSet_t& set : m_dataSets)
    {
        EXPECT_EQ(set.rows, 2);
        EXPECT_EQ(set.columns, 2);
        EXPECT_EQ(set.points, 2);
        EXPECT_TRUE(set.bTopography);
        // Bias j x 2 / 2 - 1 V; the span of all values, (151 + 1) x 0.5 - (0 + 1) x 0.5.
        EXPECT_EQ(set.biases, (std::vector<double>{-1.0, 0.0}));
        EXPECT_DOUBLE_EQ(set.measures.at("Current Amplitude").GetValue("nA"), 75.5);
    }
    // Record 4 x (2 r + c) + d; sets 2 and 3 run the columns backwards, 0 and 2 the points.
    EXPECT_DOUBLE_EQ(Raw(0, 0, 0, 0), 1.0);
    EXPECT_DOUBLE_EQ(Raw(0, 0, 0, 1), 0.0);
    EXPECT_DOUBLE_EQ(Raw(1, 0, 1, 0), 50.0);
    EXPECT_DOUBLE_EQ(Raw(2, 0, 1, 0), 21.0);
    EXPECT_DOUBLE_EQ(Raw(3, 1, 0, 1), 151.0);
    EXPECT_DOUBLE_EQ(Raw(3, 1, 1, 0), 110.0);
}

TEST_F(SpectroscopyGridReadersTest, TheGridAndTheValuesFollowTheRecordsAndTheirWidth)
{
    // Twenty records: five a set, a grid of 2 x 2, the fifth of each not read.
    const Read_t twenty = Read("grid.dd", Records(20));
    ASSERT_EQ(twenty.iResult, GRAPH_READ_OK);
    ASSERT_EQ(m_dataSets.size(), 4u);
    EXPECT_EQ(m_dataSets[0].rows, 2);
    EXPECT_EQ(m_dataSets[0].columns, 2);
    m_dataSets.clear();
    // Floats ignore the offset and the scale; a bytes' width reads signed.
    std::string floats;
    std::string bytes;
    for (int i = 0; i < 4; ++i)
    {
        floats += Record(1, 4, LeFloat(2.5F * static_cast<float>(i)));
        bytes += Record(1, 1, std::string(1, static_cast<char>(-3)));
    }
    ASSERT_EQ(Read("grid.dd", floats).iResult, GRAPH_READ_OK);
    ASSERT_EQ(m_dataSets.size(), 4u);
    EXPECT_DOUBLE_EQ(m_dataSets[3].values[0], 7.5);
    m_dataSets.clear();
    ASSERT_EQ(Read("grid.dd", bytes).iResult, GRAPH_READ_OK);
    ASSERT_EQ(m_dataSets.size(), 4u);
    EXPECT_DOUBLE_EQ(m_dataSets[0].values[0], -1.0);
}

TEST_F(SpectroscopyGridReadersTest, DamagedDdFilesAreRefused)
{
    std::string version1;
    std::string width3;
    std::string noPoints;
    for (int i = 0; i < 4; ++i)
    {
        version1 += Record(1, 2, "ab", 1);
        width3 += Record(1, 3, "abc");
        noPoints += Record(0, 2, "");
    }
    ExpectRefused("grid.dd", {
                                 {"version 1", version1},
                                 {"width 3", width3},
                                 {"no points", noPoints},
                                 {"three records", Records(3)},
                                 {"2^31 - 1 points", Record(0x7FFFFFFF, 2, "ab") + Records(3)},
                                 {"truncated header", Records(1).substr(0, 500)},
                                 {"garbage", "DD" + std::string(3000, '\xEE')},
                             });
    // Without the spectroscopy imaging registered the row reads nothing.
    SetSpectroscopyImagingBuilderMaker(nullptr);
    EXPECT_EQ(Read("grid.dd", Records(4)).iResult, GRAPH_READ_IMPORT_DISABLED);
}

TEST_F(SpectroscopyGridReadersTest, ACitsImgFileGivesItsHeaderItsTopographyAndItsFrames)
{
    // 2 x 2: the topography, then frames of two bias points.
    const Read_t read = Read("scan.cits", CitsImg(2, 2, 2, {10, 20, 30, 50, 1, 2, 3, 4, 5, 6, 7, 8}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    EXPECT_EQ(read.arrGraphs.size(), 1u);
    ASSERT_EQ(m_dataSets.size(), 1u);
    DataSet_t& set = m_dataSets[0];
    EXPECT_EQ(set.rows, 2);
    EXPECT_EQ(set.columns, 2);
    EXPECT_EQ(set.points, 2);
    EXPECT_EQ(set.values, (std::vector<double>{1, 5, 2, 6, 3, 7, 4, 8}));
    EXPECT_TRUE(set.bConverted);
    EXPECT_EQ(set.topography.size(), 4u);
    EXPECT_EQ(set.biases, (std::vector<double>{-0.5, 0.25}));
    EXPECT_EQ(set.maxMin, (std::vector<std::pair<int, int>>{{300, -300}, {310, -310}}));
    EXPECT_DOUBLE_EQ(set.measures.at("X Offset").GetValue("\xC5"), -7.0);
    EXPECT_DOUBLE_EQ(set.measures.at("Y Offset").GetValue("\xC5"), 9.0);
    EXPECT_DOUBLE_EQ(set.measures.at("X Amplitude").GetValue("\xC5"), 500.0);
    EXPECT_DOUBLE_EQ(set.measures.at("Signal Gain").GetValue(""), 2.5);
    EXPECT_NEAR(set.measures.at("Current Amplitude").GetValue("nA"), 0.8, 1e-6);
    EXPECT_EQ(set.texts.at("Comments"), "probe");
    EXPECT_EQ(set.texts.at("Version"), "1.0 (August 2005)");
    EXPECT_EQ(set.integers.at("Number of points per IV"), 2);

    // Without bias points the data set holds its topography alone, one row left unlevelled.
    m_dataSets.clear();
    const Read_t topographyOnly = Read("scan.cits", CitsImg(1, 2, 0, {10, 20}));
    ASSERT_EQ(topographyOnly.iResult, GRAPH_READ_OK);
    ASSERT_EQ(m_dataSets.size(), 1u);
    EXPECT_TRUE(m_dataSets[0].bTopography);
    EXPECT_EQ(m_dataSets[0].points, 0);
}

TEST_F(SpectroscopyGridReadersTest, DamagedCitsImgFilesAreRefused)
{
    ExpectRefused("scan.cits",
                  {
                      {"cut inside the frames", CitsImg(1, 2, 2, {10, 20, 1, 2, 3})},
                      {"cut inside the topography", CitsImg(1, 2, 0, {10})},
                      {"more than 256 bias points", CitsImg(1, 1, 257, std::vector<int>(258, 1))},
                      {"negative bias points", CitsImg(1, 1, -1, {1})},
                      {"negative rows", CitsImg(-1, 2, 0, {1, 2})},
                      {"sizes beyond the file", CitsImg(32767, 32767, 256, {1, 2})},
                      {"truncated header", CitsImg(1, 1, 0, {1}).substr(0, 2000)},
                  });
}
