#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/FileSizeLimit.h"
#include "common/NativeFileBytes.h"
#include "common/NativeFileReading.h"
#include "common/NativeFileTest.h"
#include "common/SpectroscopyDataSets.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/MessageBox.h"

namespace
{
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t EndOfHeader(const std::string& bytes)
{
    const std::string end = "\r\n[Header end]\r\n";
    const std::size_t at = bytes.find(end);
    return at == std::string::npos ? std::string::npos : at + end.size();
}

// A "short" map of rows x columns and n ramp points in the file's order: the topography, then the
// ramp images, with the given lines in "General Info" and "Head Settings".
std::string ShortMapBytes(int iRows, int iColumns, int n, const std::vector<short>& values,
                          const std::string& strGeneral, const std::string& strOther = "")
{
    const std::string sections =
        "[General Info]\r\n\r\n    Image Data Type: short\r\n    Number of columns: " +
        std::to_string(iColumns) + "\r\n    Number of points per ramp: " + std::to_string(n) +
        "\r\n    Number of rows: " + std::to_string(iRows) + "\r\n" + strGeneral + strOther;
    return NativeFileBytes("Spectroscopy Imaging Image file", sections, ValueBlock(values));
}

class NativeSpectroscopyImagingFileTest : public NativeFileTest
{
protected:
    // The data set the native reader makes of the file, or null with the code.
    static std::unique_ptr<CImageSpectroscopyImaging> Read(const std::string& path, int* pResult = nullptr,
                                                           std::size_t* pLargest = nullptr)
    {
        return ReadNativeGraph<CImageSpectroscopyImaging, CAllocationWatch>(
            path, &CGraph::IsSpectroscopyImaging, pResult, pLargest);
    }
};
} // namespace

TEST_F(NativeSpectroscopyImagingFileTest, AMapRoundTripsToTheBit)
{
    auto pMap = MakeDataSet(
        2, 3, 4, [](int c, int r, int k) { return std::sin(c + 3.0 * r + 7.0 * k) * 1e-7; },
        [](int k) { return -0.1 + 0.2 / 3 * k; });
    pMap->SetScanningMode("CITS");
    const std::string path = PathOf("map.gsi");
    ASSERT_TRUE(pMap->SaveToFile(path.c_str(), pMap->GetTopography()));
    const std::string bytes = ReadBytes(path);
    const std::string start = "Zolt file copyright ZQK\r\nSpectroscopy Imaging Image file\r\n";
    EXPECT_EQ(bytes.compare(0, start.size(), start), 0) << "a CITS map is written as any other";
    const std::size_t header = EndOfHeader(bytes);
    ASSERT_NE(header, std::string::npos);
    EXPECT_EQ(bytes.size() - header, 240u) << "(4 + 1) x 2 x 3 doubles";
    EXPECT_NE(bytes.find("    Image Data Type: double\r\n"), std::string::npos);

    auto pBack = Read(path);
    ASSERT_TRUE(pBack);
    EXPECT_TRUE(pBack->IsCitsOrCitm());
    ASSERT_EQ(pBack->GetNumberOfPointsPerRamp(), 4);
    for (int k = 0; k < 4; ++k)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
            {
                const double lfWritten = pMap->GetDataValue(c, r, k, true);
                const double lfRead = pBack->GetDataValue(c, r, k, true);
                EXPECT_EQ(std::memcmp(&lfWritten, &lfRead, sizeof(double)), 0) << k << r << c;
            }
    EXPECT_DOUBLE_EQ(pBack->GetTopography()->m_mxData[1][2], 12);
    ASSERT_NE(pBack->GetSecondImage(), nullptr);
    EXPECT_DOUBLE_EQ(pBack->GetSecondImage()->m_mxData[1][2], 12);
    EXPECT_EQ(pBack->GetShownImage(2), 4);
}

TEST_F(NativeSpectroscopyImagingFileTest, CountsBecomePhysicalUnitsThroughTheGains)
{
    const std::vector<short> values = {0, 0, 32767, -32768};
    const struct
    {
        const char* label;
        std::string strGeneral;
        std::string strOther;
        double lfExpected;
    } cases[] = {
        {"preamplifier and signal gain", "",
         "\r\n[Control]\r\n\r\n    Signal Gain: 1\r\n\r\n[Head Settings]\r\n\r\n    Preamp Gain: 100 "
         "mV/nA\r\n",
         32767 * 6.0 * 1000 / 100 / 65536},
        {"the conversion of input channel 0",
         "    ADC to V conversion factor: 0.001\r\n    Conversion factor 0 for input channel: 2 nA/V\r\n"
         "    Conversion offset 0 for input channel: 1 nA\r\n",
         "", 32767 * 0.002 + 1},
        {"no gain: the counts stay", "", "\r\n[Head Settings]\r\n\r\n    Preamp Gain: 100 mV/nA\r\n", 32767},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        const std::string path =
            m_folder.WriteFile("short.gsi", ShortMapBytes(1, 2, 1, values, c.strGeneral, c.strOther));
        auto pMap = Read(path);
        ASSERT_TRUE(pMap);
        EXPECT_NEAR(pMap->GetDataValue(0, 0, 0, true), c.lfExpected, 5e-5);
        EXPECT_TRUE(std::isfinite(pMap->GetDataValue(1, 0, 0, true)));
    }
    EXPECT_NEAR(32767 * 6.0 * 1000 / 100 / 65536, 29.9991, 5e-5);
    EXPECT_TRUE(LogContains("[CImageSpectroscopyImaging::ConvertRawToUnits]"));
}

TEST_F(NativeSpectroscopyImagingFileTest, AnAcquiredMapReadsBackTurnedByHalfATurn)
{
    CImageSpectroscopyImagingAcquired acquired("Image Forward with Forward Ramps", "Forward");
    acquired.Reshape(2, 3, 2);
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                acquired.SetRawValue(c, r, k, static_cast<short>(100 * k + 10 * r + c), true);
    acquired.SetTopographyValue(0, 0, 5);
    acquired.SetADCToVConversionFactor(1);
    acquired.SetInputConversionFactor(0, CMeasure(1, "V/V"));
    acquired.SetInputConversionOffset(0, CMeasure(0, "V"));
    acquired.SetZAmplitude(CMeasure(1, "nm"));
    const std::string path = PathOf("acquired.gsi");
    ASSERT_TRUE(acquired.SaveToFile(path.c_str(), nullptr));
    EXPECT_NE(ReadBytes(path).find("    Image Data Type: short\r\n"), std::string::npos);

    auto pBack = Read(path);
    ASSERT_TRUE(pBack);
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_DOUBLE_EQ(pBack->GetDataValue(c, r, k, true),
                                 acquired.GetRawValue(2 - c, 1 - r, k, true))
                    << k << r << c;
    EXPECT_DOUBLE_EQ(pBack->GetTopography()->m_mxData[1][2], pBack->GetTopography()->GetMaximum());
}

TEST_F(NativeSpectroscopyImagingFileTest, ViewSettingsAreWrittenOnlyWhenAsked)
{
    auto pMap = MakeDataSet(
        2, 2, 3, [](int c, int, int k) { return c + k; }, [](int k) { return k; });
    pMap->SetDisplayMode(CImageSpectroscopyImaging::DISPLAY_GAUSSIAN);
    pMap->SetScaleMode(CImageSpectroscopyImaging::SCALE_DERIVATIVE);
    pMap->SetExpandedLayout(true);
    pMap->SetShownImage(2, 1);
    pMap->SetSavedWithViewSettings(true);
    const std::string path = PathOf("settings.gsi");
    ASSERT_TRUE(pMap->SaveToFile(path.c_str(), nullptr));
    auto pBack = Read(path);
    ASSERT_TRUE(pBack);
    pBack->ReadDisplaySettings(nullptr);
    EXPECT_EQ(pBack->GetDisplayMode(), CImageSpectroscopyImaging::DISPLAY_GAUSSIAN);
    EXPECT_EQ(pBack->GetScaleMode(), CImageSpectroscopyImaging::SCALE_DERIVATIVE);
    EXPECT_TRUE(pBack->IsExpandedLayout());
    EXPECT_EQ(pBack->GetShownImage(1), 2);

    pMap->SetSavedWithViewSettings(false);
    ASSERT_TRUE(pMap->SaveToFile(path.c_str(), nullptr));
    const std::string bytes = ReadBytes(path);
    for (const char* key : {"    Display:", "    Scale:", "    Expand:", "    Second Image:"})
        EXPECT_EQ(bytes.find(key), std::string::npos) << key;
    auto pPlain = Read(path);
    ASSERT_TRUE(pPlain);
    pPlain->ReadDisplaySettings(nullptr);
    EXPECT_EQ(pPlain->GetDisplayMode(), CImageSpectroscopyImaging::DISPLAY_MAX_MIN);
    EXPECT_FALSE(pPlain->IsExpandedLayout());
}

TEST_F(NativeSpectroscopyImagingFileTest, AFailedSaveKeepsTheOldFile)
{
    auto pMap = MakeDataSet(
        8, 8, 4, [](int c, int r, int k) { return c * r * k; }, [](int k) { return k; });
    const std::string path = PathOf("kept.gsi");
    ASSERT_TRUE(pMap->SaveToFile(path.c_str(), nullptr));
    const std::string before = ReadBytes(path);
    BOOL bSaved = TRUE;
    {
        CFileSizeLimit limit(before.size() / 2);
        ASSERT_TRUE(limit.IsSet());
        bSaved = pMap->SaveToFile(path.c_str(), pMap->GetTopography());
    }
    EXPECT_FALSE(bSaved);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_NE(pMap->GetSecondImage(), nullptr) << "the second image follows the call whatever its outcome";
    EXPECT_TRUE(LogContains("[CImageSpectroscopyImaging::SaveToFile] Could not save"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}

TEST_F(NativeSpectroscopyImagingFileTest, DamagedFilesAreRefusedWithoutAllocatingWhatTheyClaim)
{
    const std::vector<short> values(5 * 2 * 2, 1);
    const std::string good = ShortMapBytes(2, 2, 4, values, "");
    const std::size_t header = EndOfHeader(good);
    auto withCounts = [&](const std::string& rows, const std::string& columns, const std::string& points)
    {
        return NativeFileBytes(
            "Spectroscopy Imaging Image file",
            "[General Info]\r\n\r\n    Image Data Type: short\r\n    Number of columns: " + columns +
                "\r\n    Number of points per ramp: " + points + "\r\n    Number of rows: " + rows + "\r\n",
            ValueBlock(values));
    };
    std::mt19937 random(20);
    std::string noise(4000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const struct
    {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"header cut", good.substr(0, header - 30)},
        {"topography cut", good.substr(0, header + 6)},
        {"ramp images cut", good.substr(0, good.size() - 2)},
        {"rows 0", withCounts("0", "2", "4")},
        {"columns negative", withCounts("2", "-2", "4")},
        {"points 0", withCounts("2", "2", "0")},
        {"points 5000", withCounts("1", "1", "5000")},
        {"rows 2^31 - 1", withCounts("2147483647", "2", "4")},
        {"everything 2^31 - 1", withCounts("2147483647", "2147483647", "4096")},
        {"random bytes", "Zolt file copyright ZQK\r\nSpectroscopy Imaging Image file\r\n" + noise},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        int iResult = -1;
        std::size_t largest = 0;
        EXPECT_FALSE(Read(m_folder.WriteFile("damaged.gsi", c.bytes), &iResult, &largest));
        EXPECT_EQ(iResult, GRAPH_READ_UNREADABLE);
        // The empty data set itself, its header and what the file holds, never what it claims.
        EXPECT_LT(largest, std::max<std::size_t>(c.bytes.size(), 64 * 1024));
    }
    EXPECT_TRUE(m_arrBoxes.empty()) << "readers show no box";
    EXPECT_TRUE(Read(m_folder.WriteFile("good.gsi", good)));
}

TEST_F(NativeSpectroscopyImagingFileTest, TheXYZFExportReadsBackAsTheMap)
{
    auto pMap = MakeDataSet(
        3, 2, 4, [](int c, int r, int k) { return 1.23456789 * (c + 1) + r - 0.1 * k; },
        [](int k) { return 0.5 + 0.25 * k; });
    const std::string path = PathOf("map.txt");
    ASSERT_TRUE(pMap->WriteAsciiXYZF(path.c_str()));
    const std::string text = ReadBytes(path);
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "Zolt file copyright ZQK\r");
    std::getline(lines, line);
    EXPECT_EQ(line, "Zolt ASCII XYZF file\r");
    std::getline(lines, line);
    EXPECT_EQ(line, "X[nm]\tY[nm]\tZ[V]\tF[nA]\r");
    std::getline(lines, line);
    EXPECT_EQ(line, "\r");
    std::getline(lines, line);
    EXPECT_EQ(line, "0\t0\t0.5\t1.23457\r");

    auto pBack = Read(path);
    ASSERT_TRUE(pBack);
    ASSERT_EQ(pBack->GetNumberOfRows(), 3);
    ASSERT_EQ(pBack->GetNumberOfColumns(), 2);
    ASSERT_EQ(pBack->GetNumberOfPointsPerRamp(), 4);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(pBack->GetRampValue(k).GetValue("V"), pMap->GetRampValue(k).GetValue("V"), 1e-6);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(pBack->GetDataValue(c, r, k, true), pMap->GetDataValue(c, r, k, true), 1e-5);
    }
    EXPECT_DOUBLE_EQ(pBack->GetXAmplitude().GetValue("nm"), 20);

    // One column has no step in x, and an empty unit keeps its brackets.
    auto pColumn = MakeDataSet(
        2, 1, 2, [](int, int r, int k) { return r + k; }, [](int k) { return k; });
    pColumn->SetXAmplitude(CMeasure(5, ""));
    ASSERT_TRUE(pColumn->WriteAsciiXYZF(path.c_str()));
    const std::string column = ReadBytes(path);
    EXPECT_NE(column.find("X[]\tY[nm]"), std::string::npos);
    EXPECT_NE(column.find("\r\n0\t20\t1\t2\r\n"), std::string::npos);
}
