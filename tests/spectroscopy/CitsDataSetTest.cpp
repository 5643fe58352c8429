#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/CitsFileBytes.h"
#include "common/NativeFileReading.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/CurveIV.h"
#include "data/ImageCits.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/SpectroscopyImagingBuilder.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"
#include "process/ImageProcessRegistry.h"
#include "spectroscopy/CitsDataSetBuilder.h"

namespace
{
constexpr const char* GENERAL = CZoltImage::SECTION_GENERAL_INFO;

int KeysNamed(CImageHeader* pHeader, const char* pSection, const char* pKey)
{
    int n = 0;
    for (const CString& key : pHeader->GetAllSectionKeys(pSection))
        n += key == pKey ? 1 : 0;
    return n;
}

class CitsDataSetTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        // The topography beside a binary file is plane flattened.
        RegisterImageProcesses();
        SetSpectroscopyImagingBuilderMaker(&CCitsDataSetBuilder::Make);
    }
    void TearDown() override
    {
        SetSpectroscopyImagingBuilderMaker(nullptr);
        ZoltAppTest::TearDown();
    }
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (m_folder.Path() / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // The one graph the format table makes of the file, or null; the code in *pResult.
    static std::unique_ptr<CGraph> ReadThroughTable(const std::string& path, int* pResult)
    {
        CZoltStream stream;
        if (!stream.Open(path.c_str()))
            return nullptr;
        CGraphArray graphs;
        *pResult = CGraphReader().ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
        if (graphs.GetSize() != 1)
        {
            for (CGraph* pGraph : graphs)
                delete pGraph;
            return nullptr;
        }
        return std::unique_ptr<CGraph>(graphs[0]);
    }
    CTemporaryFolder m_folder;
};
} // namespace

TEST_F(CitsDataSetTest, OlderKeysAnswerFirstAndMoveToTheGenericKeysOnTheirFirstRead)
{
    CImageCits map;
    CImageHeader* pHeader = map.GetHeader();
    ASSERT_TRUE(pHeader->ReadFromText("[General Info]\r\n    Current Amplitude: 2 nA\r\n"
                                      "    Number of points per IV: 7\r\n    Number of points per ramp: 3\r\n"
                                      "[Current images bias list]\r\n    Image 005: 0.25 V\r\n"
                                      "    Image 1234: -0.5 V\r\n"
                                      "[Spectroscopy images ramp value list]\r\n    Image 006: 9 mV\r\n"));

    EXPECT_EQ(map.GetSpectroscopyAmplitude(), CMeasure(2, "nA"));
    EXPECT_FALSE(pHeader->HasKey(GENERAL, CImageCits::KEY_CURRENT_AMPLITUDE));
    EXPECT_EQ(pHeader->GetMeasure(GENERAL, CImageSpectroscopyImaging::KEY_SPECTROSCOPY_AMPLITUDE),
              CMeasure(2, "nA"));
    EXPECT_EQ(map.GetSpectroscopyAmplitude(), CMeasure(2, "nA")) << "read again from the generic key";

    EXPECT_EQ(map.GetNumberOfPointsPerRamp(), 7) << "the older count wins over the generic one";
    EXPECT_FALSE(pHeader->HasKey(GENERAL, CImageCits::KEY_POINTS_PER_IV));
    EXPECT_EQ(pHeader->GetNumber(GENERAL, CImageSpectroscopyImaging::KEY_NUMBER_OF_POINTS_PER_RAMP), 7);
    EXPECT_EQ(KeysNamed(pHeader, GENERAL, CImageSpectroscopyImaging::KEY_NUMBER_OF_POINTS_PER_RAMP), 1);

    const struct
    {
        int iIndex;
        const char* pKey;
        CMeasure value;
    } ramps[] = {{5, "Image 005", CMeasure(0.25, "V")}, {1234, "Image 1234", CMeasure(-0.5, "V")}};
    for (const auto& ramp : ramps)
    {
        EXPECT_EQ(map.GetRampValue(ramp.iIndex), ramp.value) << ramp.pKey;
        EXPECT_FALSE(pHeader->HasKey(CImageCits::SECTION_BIAS_LIST, ramp.pKey)) << ramp.pKey;
        EXPECT_EQ(pHeader->GetMeasure(CImageSpectroscopyImaging::SECTION_RAMP_VALUES, ramp.pKey), ramp.value)
            << ramp.pKey;
    }
    EXPECT_EQ(map.GetRampValue(6), CMeasure(9, "mV")) << "a point the older list lacks reads the generic key";
}

TEST_F(CitsDataSetTest, ItIsCitsWhateverTheHeaderSaysAndItsCurvesAreCurrentAgainstBias)
{
    CImageCits map;
    map.SetScanningMode(CImageSpectroscopyImaging::SCANNING_MODE_FORCE_VOLUME);
    map.GetHeader()->ReadFromText("[General Info]\r\n    Current Amplitude: 3 pA\r\n"
                                  "[Current images bias list]\r\n    Image 000: -1 V\r\n");
    EXPECT_EQ(map.GetScanningMode(), "CITS");
    EXPECT_STREQ(map.GetRuntimeClassName(), "CImageSpectroscopyImaging") << "no class of its own";

    std::unique_ptr<CCurve> pCurve(map.CreateCurve());
    ASSERT_TRUE(pCurve);
    EXPECT_NE(dynamic_cast<CCurveIV*>(pCurve.get()), nullptr);
    EXPECT_EQ(pCurve->GetXAxisText(false).GetText(), "V[#x]");
    EXPECT_EQ(pCurve->GetYAxisText(false).GetText(), "I[#y]");
    EXPECT_EQ(pCurve->GetXUnit(), "V");
    EXPECT_EQ(pCurve->GetYUnit(), "pA");

    std::unique_ptr<CImageSpectroscopyImaging> pClone(map.Clone());
    ASSERT_NE(dynamic_cast<CImageCits*>(pClone.get()), nullptr) << "a copy is a CITS map too";
}

TEST_F(CitsDataSetTest, SizingLeavesOneRowAndOneColumnKeyOfAHeaderThatRepeatedThem)
{
    CImageCits map;
    CImageHeader* pHeader = map.GetHeader();
    pHeader->ReadFromText("[General Info]\r\n    Number of rows: 3\r\n    Number of columns: 5\r\n");
    pHeader->ReadFromText("[General Info]\r\n    Number of rows: 4\r\n    Number of columns: 6\r\n");
    map.SetSize(8, 9);
    EXPECT_EQ(KeysNamed(pHeader, GENERAL, CZoltImage::KEY_NUMBER_OF_ROWS), 1);
    EXPECT_EQ(KeysNamed(pHeader, GENERAL, CZoltImage::KEY_NUMBER_OF_COLUMNS), 1);
    EXPECT_EQ(map.GetNumberOfRows(), 8);
    EXPECT_EQ(map.GetNumberOfColumns(), 9);
}

TEST_F(CitsDataSetTest, ANativeFileOfTheOlderKindOpensAsACitsMapWithGenericKeys)
{
    int iResult = -1;
    auto pMap = ReadNativeGraph<CImageSpectroscopyImaging>(Write("old.gsi", cits_bytes::NativeCits(3, 4, 5)),
                                                           &CGraph::IsSpectroscopyImaging, &iResult);
    ASSERT_EQ(iResult, GRAPH_READ_OK);
    ASSERT_TRUE(pMap);
    ASSERT_NE(dynamic_cast<CImageCits*>(pMap.get()), nullptr);
    EXPECT_TRUE(pMap->IsCitsOrCitm()) << "from the mode the map answers, not the header's";
    ASSERT_EQ(pMap->GetNumberOfPointsPerRamp(), 5);
    ASSERT_EQ(pMap->GetNumberOfRows(), 3);
    ASSERT_EQ(pMap->GetNumberOfColumns(), 4);
    EXPECT_FALSE(pMap->GetHeader()->HasKey(GENERAL, CImageCits::KEY_POINTS_PER_IV));
    EXPECT_EQ(pMap->GetRampValue(4), CMeasure(1, "V"));
    // Counts through the gains: 6 V over 65536 counts, 1000 mV/nA and a signal gain of 1.
    const double lfCount = 6.0 / 65536.0;
    EXPECT_NEAR(pMap->GetDataValue(3, 2, 4, true), cits_bytes::Value(3, 2, 4) * lfCount, 1e-12);
    EXPECT_NEAR(pMap->GetDataValue(0, 1, 0, true), cits_bytes::Value(0, 1, 0) * lfCount, 1e-12);
}

TEST_F(CitsDataSetTest, AnOlderPointCountOutsideOneTo4096RefusesTheFile)
{
    for (const char* pCount : {"0", "4097", "-3", "1e300"})
    {
        SCOPED_TRACE(pCount);
        int iResult = -1;
        const std::string path =
            Write("bad.gsi", cits_bytes::NativeCits(2, 2, 2,
                                                    std::string("    Number of points per IV: ") + pCount +
                                                        "\r\n    Number of points per ramp: 2\r\n"));
        EXPECT_FALSE(
            ReadNativeGraph<CImageSpectroscopyImaging>(path, &CGraph::IsSpectroscopyImaging, &iResult));
        EXPECT_EQ(iResult, GRAPH_READ_UNREADABLE);
    }
}

TEST_F(CitsDataSetTest, ABinaryFileBuildsACitsMapWhoseKeysConvertAsAnyOlderMap)
{
    Write("probe.stm", cits_bytes::SiblingTopography(4));
    int iResult = -1;
    std::unique_ptr<CGraph> pGraph =
        ReadThroughTable(Write("probe.cits", cits_bytes::BinaryCits4096(4, 4, 6)), &iResult);
    ASSERT_EQ(iResult, GRAPH_READ_OK);
    auto* pMap = dynamic_cast<CImageCits*>(pGraph.get());
    ASSERT_TRUE(pMap);
    EXPECT_EQ(pMap->GetScanningMode(), "CITS");
    ASSERT_EQ(pMap->GetNumberOfPointsPerRamp(), 6);
    EXPECT_EQ(pMap->GetSpectroscopyAmplitude(), CMeasure(2, "nA"));
    EXPECT_FALSE(pMap->GetHeader()->HasKey(GENERAL, CImageCits::KEY_CURRENT_AMPLITUDE));
    EXPECT_EQ(pMap->GetRampValue(5), CMeasure(1.5, "V"));
    const double lfCount = 6.0 / 65536.0;
    EXPECT_NEAR(pMap->GetDataValue(2, 3, 5, true), cits_bytes::Value(2, 3, 5) * lfCount, 1e-12);
    ASSERT_TRUE(pMap->GetTopography());
    EXPECT_EQ(pMap->GetTopography()->GetRows(), 4);
}

TEST_F(CitsDataSetTest, ATopographyOfAnotherSizeLeavesTheMapItsOwnGrid)
{
    Write("wide.stm", cits_bytes::SiblingTopography(8));
    int iResult = -1;
    std::unique_ptr<CGraph> pGraph =
        ReadThroughTable(Write("wide.cits", cits_bytes::BinaryCits4096(3, 3, 2)), &iResult);
    ASSERT_EQ(iResult, GRAPH_READ_OK);
    auto* pMap = dynamic_cast<CImageCits*>(pGraph.get());
    ASSERT_TRUE(pMap);
    EXPECT_EQ(pMap->GetNumberOfRows(), 3);
    EXPECT_EQ(pMap->GetNumberOfColumns(), 3);
    ASSERT_TRUE(pMap->GetTopography());
    EXPECT_EQ(pMap->GetTopography()->GetRows(), 3);
    EXPECT_NEAR(pMap->GetDataValue(2, 2, 1, true), cits_bytes::Value(2, 2, 1) * 6.0 / 65536.0, 1e-12);
}

TEST_F(CitsDataSetTest, OnlyCitsAndCitmFilesGetABuilder)
{
    EXPECT_TRUE(CCitsDataSetBuilder::Make(GRAPH_FILE_TYPE_CITS));
    EXPECT_TRUE(CCitsDataSetBuilder::Make(GRAPH_FILE_TYPE_CIM));
    EXPECT_FALSE(CCitsDataSetBuilder::Make(GRAPH_FILE_TYPE_NONE));
}

TEST_F(CitsDataSetTest, ABuilderStoresWholeLinesAndLeavesOutThoseOutsideItsGrid)
{
    std::unique_ptr<CSpectroscopyImagingBuilder> pBuilder = CCitsDataSetBuilder::Make(GRAPH_FILE_TYPE_CITS);
    ASSERT_TRUE(pBuilder);
    const std::vector<std::int16_t> line{-3, 7, 32767};
    // Before the grid is made a line has nowhere to go.
    pBuilder->SetDataLine(0, 0, line);
    ASSERT_TRUE(pBuilder->SetSize(2, 3, 2));
    const std::vector<std::int16_t> zeros(3, 0);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < 2; ++k)
            pBuilder->SetDataLine(r, k, zeros);
    pBuilder->SetDataLine(1, 1, line);
    const std::vector<std::int16_t> tooLong{1, 1, 1, 1};
    for (const auto& [row, image] : {std::pair{2, 0}, {-1, 0}, {0, 2}, {0, -1}})
        pBuilder->SetDataLine(row, image, line);
    pBuilder->SetDataLine(0, 0, tooLong);
    std::unique_ptr<CGraph> pGraph(pBuilder->ReleaseGraph());
    auto* pMap = dynamic_cast<CImageCits*>(pGraph.get());
    ASSERT_TRUE(pMap);
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_EQ(pMap->GetDataValue(c, 1, 1, true), line[static_cast<std::size_t>(c)]);
        EXPECT_EQ(pMap->GetDataValue(c, 0, 0, true), 0.0) << "a line longer than a row is left out";
        EXPECT_EQ(pMap->GetDataValue(c, 0, 1, true), 0.0);
        EXPECT_EQ(pMap->GetDataValue(c, 1, 0, true), 0.0);
    }
}

TEST_F(CitsDataSetTest, EveryValueOfANonSquareBinaryFileLandsAtItsColumnRowAndPoint)
{
    Write("strip.stm", cits_bytes::SiblingTopography(2));
    int iResult = -1;
    std::unique_ptr<CGraph> pGraph =
        ReadThroughTable(Write("strip.cits", cits_bytes::BinaryCits4096(2, 5, 3)), &iResult);
    ASSERT_EQ(iResult, GRAPH_READ_OK);
    auto* pMap = dynamic_cast<CImageCits*>(pGraph.get());
    ASSERT_TRUE(pMap);
    ASSERT_EQ(pMap->GetNumberOfRows(), 2);
    ASSERT_EQ(pMap->GetNumberOfColumns(), 5);
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c)
                EXPECT_NEAR(pMap->GetDataValue(c, r, k, true), cits_bytes::Value(c, r, k) * 6.0 / 65536.0,
                            1e-12)
                    << c << ", " << r << ", " << k;
}
