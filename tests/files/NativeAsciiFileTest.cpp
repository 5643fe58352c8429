#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "common/AllocationWatch.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr const char* OWNER = "Zolt file copyright ZQK\r\n";
constexpr const char* MATRIX = "Zolt ASCII Matrix file\r\n";
constexpr const char* LABELLED = "Zolt ASCII Matrix Labeled file\r\n";
constexpr const char* XYZ = "Zolt ASCII XYZ file\r\n";
constexpr const char* AMPLITUDES = "X Amplitude: 30 nm\r\nY Amplitude: 20 nm\r\nZ Amplitude: 4 nm\r\n";

// 3 rows x 4 columns, every value different, 30 nm x 20 nm.
std::unique_ptr<CImageSTM> MakeImage()
{
    auto pImage = std::make_unique<CImageSTM>();
    pImage->SetSize(3, 4);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            pImage->m_mxData[r][c] = r * 10 + c + 0.25;
    pImage->SetXAmplitude(CMeasure(30.0, "nm"));
    pImage->SetYAmplitude(CMeasure(20.0, "nm"));
    pImage->SetZAmplitude(CMeasure(1.0, "pm"));
    pImage->UpdateZAmplitude();
    pImage->SetRelativeZValue(false);
    return pImage;
}

class NativeAsciiFileTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
    }

    std::string PathOf(const std::string& name) const { return (m_folder.Path() / name).string(); }

    // Reads the file through the format table; the image, or null with the code.
    std::unique_ptr<CImageSTM> Read(const std::string& path, int* pResult = nullptr) const
    {
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(path.c_str()));
        CGraphArray graphs;
        const int result = m_reader.ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
        if (pResult)
            *pResult = result;
        EXPECT_LE(graphs.GetSize(), 1);
        if (graphs.GetSize() == 0)
            return nullptr;
        EXPECT_EQ(result, GRAPH_READ_OK);
        EXPECT_TRUE(graphs[0]->IsImageSTM());
        return std::unique_ptr<CImageSTM>(static_cast<CImageSTM*>(graphs[0]));
    }
    std::unique_ptr<CImageSTM> ReadBytes(const std::string& bytes, int* pResult = nullptr) const
    {
        return Read(m_folder.WriteFile("ascii.txt", bytes), pResult);
    }

    CTemporaryFolder m_folder;
    CGraphReader m_reader;
};
} // namespace

TEST_F(NativeAsciiFileTest, ExportedImagesReadBackWithTheirValuesInTheirPlaces)
{
    const std::unique_ptr<CImageSTM> pImage = MakeImage();
    const struct
    {
        const char* name;
        BOOL (*write)(CImageSTM*, const CString&);
    } cases[] = {
        {"matrix", [](CImageSTM* p, const CString& path) { return p->ExportAsciiMatrix(path, false); }},
        {"labelled", [](CImageSTM* p, const CString& path) { return p->ExportAsciiMatrix(path, true); }},
        {"xyz", [](CImageSTM* p, const CString& path) { return p->ExportAsciiXYZ(path); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(std::string(c.name) + ".txt");
        ASSERT_TRUE(c.write(pImage.get(), path.c_str()));
        const std::unique_ptr<CImageSTM> pRead = Read(path);
        ASSERT_TRUE(pRead);
        ASSERT_EQ(pRead->GetRows(), 3);
        ASSERT_EQ(pRead->GetColumns(), 4);
        for (int r = 0; r < 3; ++r)
            for (int c2 = 0; c2 < 4; ++c2)
                EXPECT_EQ(pRead->m_mxData[r][c2], pImage->m_mxData[r][c2]) << r << ", " << c2;
        EXPECT_EQ(pRead->GetXAmplitude().GetValue(""), 30.0);
        EXPECT_EQ(pRead->GetXAmplitude().GetUnit(), "nm");
        EXPECT_EQ(pRead->GetYAmplitude().GetValue(""), 20.0);
        EXPECT_EQ(pRead->GetZUnit(), "pm");
        EXPECT_DOUBLE_EQ(pRead->GetZAmplitude().GetValue(""), 23.0);
        EXPECT_EQ(pRead->GetMinimum(), 0.25);
        EXPECT_EQ(pRead->GetMaximum(), 23.25);
        EXPECT_EQ(pRead->GetHeadType(), "AFM");
        EXPECT_EQ(pRead->GetAcquisitionPrimaryChannel(), "Topography");
        EXPECT_EQ(pRead->GetVersion(), "1.0 (April 2000)");
        // Finished as a native file: titled by its name and size, not marked as converted.
        EXPECT_EQ(pRead->GetTitle(), CString(path.c_str()) + " (30.0nm x 20.0nm)");
        EXPECT_EQ(pRead->GetHeader()->GetString("General Info", "Image processes").Find("converted"), -1);
    }
    // Relative heights are written from the minimum.
    pImage->SetRelativeZValue(true);
    const std::string path = PathOf("relative.txt");
    ASSERT_TRUE(pImage->ExportAsciiMatrix(path.c_str(), false));
    const std::unique_ptr<CImageSTM> pRelative = Read(path);
    ASSERT_TRUE(pRelative);
    EXPECT_EQ(pRelative->m_mxData[0][0], 0.0);
    EXPECT_EQ(pRelative->m_mxData[2][3], 23.0);
}

TEST_F(NativeAsciiFileTest, MatrixFilesWrittenByHand)
{
    const struct
    {
        const char* name;
        std::string bytes;
        int rows;
        int columns;
        double values[9];
        const char* zAmplitude;
    } cases[] = {
        // Extra numbers of a row are dropped, never moved into the next.
        {"3, 3, 4",
         std::string(OWNER) + MATRIX + AMPLITUDES + "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\t10\r\n",
         3,
         3,
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         "8 nm"},
        // Only the unit of the Z line survives.
        {"Z in pA",
         std::string(OWNER) + MATRIX +
             "X Amplitude: 1 nm\r\nY Amplitude: 1 nm\r\nZ Amplitude: 5 pA\r\n1 2\r\n3 4\r\n",
         2,
         2,
         {1, 2, 3, 4},
         "3 pA"},
        // Empty and blank lines are no rows; numbers are found in any text.
        {"blank lines",
         std::string(OWNER) + MATRIX + AMPLITUDES + "\r\n  1e1 -2.5E-1\r\n \t \r\nx=3;y=+4\r\n\r\n",
         2,
         2,
         {10, -0.25, 3, 4},
         "10.25 nm"},
        {"labelled",
         std::string(OWNER) + LABELLED + AMPLITUDES +
             "Y (nm)\\X (nm)\t30\t15\t0\r\n0\t1\t2\t3\r\n20\t4\t5\t6\r\n",
         2,
         3,
         {1, 2, 3, 4, 5, 6},
         "5 nm"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CImageSTM> pRead = ReadBytes(c.bytes);
        ASSERT_TRUE(pRead);
        ASSERT_EQ(pRead->GetRows(), c.rows);
        ASSERT_EQ(pRead->GetColumns(), c.columns);
        for (int k = 0; k < c.rows * c.columns; ++k)
            EXPECT_EQ(pRead->m_mxData[k / c.columns][k % c.columns], c.values[k]) << k;
        const CMeasure z = pRead->GetZAmplitude();
        CString zText;
        zText.Format("%g %s", z.GetValue(""), z.GetUnit().GetString());
        EXPECT_EQ(zText, c.zAmplitude);
    }
}

TEST_F(NativeAsciiFileTest, UnitWordsAreCutAndMissingAmplitudesKept)
{
    const std::unique_ptr<CImageSTM> pRead =
        ReadBytes(std::string(OWNER) + MATRIX +
                  "X Amplitude: 12 abcdefghijklmnopqrstuvwxyz\r\nY Amplitude\r\nZ Amplitude: 2\r\n1 2\r\n");
    ASSERT_TRUE(pRead);
    EXPECT_EQ(pRead->GetXAmplitude().GetUnit(), "abcdefghijklmnopqrs");
    EXPECT_EQ(pRead->GetXAmplitude().GetValue(""), 12.0);
    EXPECT_EQ(pRead->GetYAmplitude().GetValue(""), CImageSTM().GetYAmplitude().GetValue(""));
    EXPECT_EQ(pRead->GetZUnit(), CImageSTM().GetZUnit());
}

TEST_F(NativeAsciiFileTest, TheZCalibrationComesFromALengthRange)
{
    const struct
    {
        const char* name;
        const char* zLine;
        const char* rows;
        double calibration;
        const char* unit;
    } cases[] = {
        {"nm", "Z Amplitude: 1 nm", "1 2\r\n3 7\r\n", 10.0 * 65536.0 / 6.0, "\xC5/V"},
        {"um", "Z Amplitude: 1 \xB5m", "0 0.5\r\n", 1e4 * 65536.0 / 6.0, "\xC5/V"},
        {"pA", "Z Amplitude: 1 pA", "1 2\r\n3 7\r\n", 1.0, "nm/V"},
        // A flat image spans no counts.
        {"flat", "Z Amplitude: 1 nm", "5 5\r\n5 5\r\n", 1.0, "nm/V"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<CImageSTM> pRead =
            ReadBytes(std::string(OWNER) + MATRIX + "X Amplitude: 1 nm\r\nY Amplitude: 1 nm\r\n" + c.zLine +
                      "\r\n" + c.rows);
        ASSERT_TRUE(pRead);
        const CMeasure calibration = pRead->GetZCalibration();
        // The header keeps six significant digits.
        EXPECT_NEAR(calibration.GetValue(""), c.calibration, c.calibration * 1e-5);
        EXPECT_EQ(calibration.GetUnit(), c.unit);
        EXPECT_EQ(pRead->GetXCalibration().GetValue(""), 100.0);
        EXPECT_EQ(pRead->GetXCalibration().GetUnit(), "nm/V");
        EXPECT_EQ(pRead->GetZGain(), 1.0);
    }
}

TEST_F(NativeAsciiFileTest, XYZFilesWrittenByHand)
{
    const std::string head = std::string(OWNER) + XYZ + "X[\xB5m]\t\tY[nm]\t\tZ[pA]\r\n\r\n";
    // One point of four numbers: z is the last.
    {
        const std::unique_ptr<CImageSTM> pRead = ReadBytes(head + "  1.5 2.5\t3.5 4.5\r\n");
        ASSERT_TRUE(pRead);
        ASSERT_EQ(pRead->GetRows(), 1);
        ASSERT_EQ(pRead->GetColumns(), 1);
        EXPECT_EQ(pRead->m_mxData[0][0], 4.5);
        EXPECT_EQ(pRead->GetFastScanOffset().GetValue(""), 1.5);
        EXPECT_EQ(pRead->GetSlowScanOffset().GetValue(""), 2.5);
        EXPECT_EQ(pRead->GetXAmplitude().GetUnit(), "\xB5m");
        EXPECT_EQ(pRead->GetYAmplitude().GetUnit(), "nm");
        EXPECT_EQ(pRead->GetZUnit(), "pA");
    }
    // Two rows of three, X fast from x = 0: the first point of a row is its last column.
    {
        const std::unique_ptr<CImageSTM> pRead =
            ReadBytes(head + "0 0 1\r\n1 0 2\r\n2 0 3\r\n0 5 4\r\n1 5 5\r\n2 5 6\r\n");
        ASSERT_TRUE(pRead);
        ASSERT_EQ(pRead->GetRows(), 2);
        ASSERT_EQ(pRead->GetColumns(), 3);
        EXPECT_EQ(pRead->m_mxData[0][2], 1.0);
        EXPECT_EQ(pRead->m_mxData[0][0], 3.0);
        EXPECT_EQ(pRead->m_mxData[1][2], 4.0);
        EXPECT_EQ(pRead->GetXAmplitude().GetValue(""), 2.0);
        EXPECT_EQ(pRead->GetYAmplitude().GetValue(""), 5.0);
    }
    // Points off any raster are gridded by weight, about one cell a point with their aspect.
    {
        const std::unique_ptr<CImageSTM> pRead = ReadBytes(head + "0 0 1\r\n1 0 2\r\n7 3 3\r\n0.5 9 4\r\n");
        ASSERT_TRUE(pRead);
        EXPECT_EQ(pRead->GetRows(), 2);
        EXPECT_EQ(pRead->GetColumns(), 1);
        EXPECT_EQ(pRead->GetXAmplitude().GetValue(""), 7.0);
        EXPECT_EQ(pRead->GetYAmplitude().GetValue(""), 9.0);
    }
}

TEST_F(NativeAsciiFileTest, DamagedFilesAreRefused)
{
    const struct
    {
        const char* name;
        std::string bytes;
        const char* log;
    } cases[] = {
        {"matrix without rows", std::string(OWNER) + MATRIX + AMPLITUDES + "\r\n \r\n", "ReadAsciiMatrix"},
        {"matrix cut in its amplitudes", std::string(OWNER) + MATRIX + "X Amplitude: 3 nm\r\n",
         "ReadAsciiMatrix"},
        {"short row", std::string(OWNER) + MATRIX + AMPLITUDES + "1 2 3\r\n4 5\r\n6 7 8\r\n", "fewer than 3"},
        {"text row", std::string(OWNER) + MATRIX + AMPLITUDES + "1 2\r\nend\r\n", "fewer than 2"},
        {"labels only", std::string(OWNER) + LABELLED + AMPLITUDES + "Y (nm)\\X (nm)\t1\t2\r\n0\r\n1\r\n",
         "ReadAsciiMatrix"},
        {"xyz without points", std::string(OWNER) + XYZ + "X[nm]\t\tY[nm]\t\tZ[nm]\r\n\r\n", "ReadAsciiXYZ"},
        {"xyz of two numbers", std::string(OWNER) + XYZ + "\r\n0 0 1\r\n1 0\r\n", "ReadAsciiXYZ"},
        {"xyz shorter than its first", std::string(OWNER) + XYZ + "0 0 0 1\r\n1 0 2\r\n", "ReadAsciiXYZ"},
        {"xyz on one line off any raster", std::string(OWNER) + XYZ + "0 0 1\r\n1 0 2\r\n7 0 3\r\n",
         "ReadAsciiXYZ"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int result = -1;
        EXPECT_FALSE(ReadBytes(c.bytes, &result));
        EXPECT_EQ(result, GRAPH_READ_UNREADABLE);
        EXPECT_TRUE(LogContains(c.log)) << c.log;
    }
}

TEST_F(NativeAsciiFileTest, DamagedCountsAllocateNoMoreThanTheFileHolds)
{
    // A first row of many numbers over many short rows would ask for rows x columns values.
    std::string wide;
    for (int i = 0; i < 20000; ++i)
        wide += "1\t";
    std::string shortRows;
    for (int i = 0; i < 20000; ++i)
        shortRows += "1\n";
    // Tiny point lines: the points are counted before they are kept.
    std::string points;
    for (int i = 0; i < 20000; ++i)
        points += std::to_string(i) + " 0 1\n";
    const struct
    {
        std::string bytes;
        int result;
    } cases[] = {
        {std::string(OWNER) + MATRIX + AMPLITUDES + wide + "\r\n" + shortRows, GRAPH_READ_UNREADABLE},
        {std::string(OWNER) + LABELLED + AMPLITUDES + "\r\n" + wide + "\r\n" + shortRows,
         GRAPH_READ_UNREADABLE},
        {std::string(OWNER) + XYZ + "\r\n" + points, GRAPH_READ_OK}};
    for (const auto& [bytes, expected] : cases)
    {
        const std::string path = m_folder.WriteFile("damaged.txt", bytes);
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(path.c_str()));
        CGraphArray graphs;
        CAllocationWatch watch;
        const int result = m_reader.ReadAllGraphs(&stream, &graphs, false, GRAPH_FILE_TYPE_NONE);
        watch.Stop();
        EXPECT_EQ(result, expected);
        for (CGraph* pGraph : graphs)
            delete pGraph;
        EXPECT_LT(watch.GetLargest(), 8 * bytes.size());
    }
}
