#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "formats/ForeignOpenTest.h"
#include "formats/rhk/RhkStimageReader.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
// A page of an STiMage file: a 512-byte header of text at fixed places, then 16-bit values.
struct Rhk3Page_t
{
    std::string strKind = "0 1 0";
    int iColumns = 3;
    int iRows = 2;
    // -1 writes the size of the values.
    long long llDataSize = -1;
    std::string strX = "X 1e-9 -1e-7 m";
    std::string strY = "Y 2e-9 0 m";
    std::string strZ = "Z 1e-11 0 m";
    std::string strXY = "XY 0 x 30.7";
    std::string strIV = "IV 0 0.25";
    std::string strLabel = "Topography";
    std::string strComment = "gold";
    std::vector<int> values = {1, 2, 3, 4, 5, 100};

    std::string Bytes() const
    {
        std::string strValues;
        for (int value : values)
            strValues += Le16(static_cast<unsigned>(value) & 0xFFFF);
        std::string strHeader(512, '\0');
        const auto Put = [&strHeader](std::size_t at, const std::string& strText)
        { strHeader.replace(at, strText.size(), strText); };
        Put(0, "STiMage 3.1");
        Put(32, strKind + " " + std::to_string(iColumns) + " " + std::to_string(iRows) + " " +
                    std::to_string(llDataSize == -1 ? static_cast<long long>(strValues.size()) : llDataSize) +
                    " 1");
        Put(64, strX);
        Put(96, strY);
        Put(128, strZ);
        Put(160, strXY);
        Put(192, strIV);
        Put(224, "scan 1 0.5");
        Put(256, "id 1 2");
        Put(320, strLabel);
        Put(352, strComment);
        return strHeader + strValues;
    }
};

Rhk3Page_t Spectrum(const std::string& strLabel)
{
    Rhk3Page_t page;
    page.strKind = "1 1 0";
    page.iColumns = 4;
    page.iRows = 2;
    page.strX = "X 0.5 -1 V";
    page.strZ = "Z 1e-12 0 A";
    page.strLabel = strLabel;
    page.values = {0, 1, 2, 3, 10, 11, 12, 13};
    return page;
}

// A text-header file: key lines up to "Mat", then the data.
std::string TextFile(const std::string& strLines, const std::string& strData)
{
    return "Ss* RHK\n" + strLines + "Mat\n" + strData;
}

std::string Be16s(const std::vector<int>& values)
{
    std::string strBytes;
    for (int value : values)
        strBytes += std::string{static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
    return strBytes;
}
} // namespace

class RhkStimageReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes, int* pCount = nullptr) { return ReadAll("scan.stm", bytes, pCount); }
};

TEST_F(RhkStimageReaderTest, AnImagePageTakesItsLateralValuesAsMetres)
{
    Rhk3Page_t page;
    page.iColumns = 256;
    page.iRows = 1;
    page.values.assign(256, 0);
    page.values[255] = 100;
    page.values[0] = -100;
    page.strX = "X 1e-9 -1e-7 nm";
    ASSERT_EQ(Read(page.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    CImageSTM* pImage = dynamic_cast<CImageSTM*>(m_graphs[0]);
    EXPECT_NEAR(pImage->GetXAmplitude().GetValue("\xC5"), 2560, 1e-6);
    EXPECT_NEAR(pImage->GetXOffset().GetValue("\xC5"), -1000, 1e-6);
    EXPECT_NEAR(pImage->GetFastScanOffset().GetValue("\xC5"), 280, 1e-6);
    // 100 counts of 1e-11 m are 10 Angstrom.
    EXPECT_NEAR(pImage->m_mxData[0][255], 10, 1e-9);
    EXPECT_NEAR(pImage->m_mxData[0][0], -10, 1e-9);
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("\xC5"), 20, 1e-6);
    EXPECT_EQ(pImage->GetAngle(), 30);
    EXPECT_NEAR(pImage->GetHeader()->GetMeasure("Control", "Topography Bias").GetValue("V"), 0.25, 1e-9);
    EXPECT_EQ(pImage->GetAcquisitionPrimaryChannel(), "Topography");
    EXPECT_EQ(pImage->GetComments(), "gold\nConverted from RHK files.");

    // The first row of the file is the image's last; a current in nA, another label as it is.
    Rhk3Page_t current;
    current.strZ = "Z 1e-12 0 A";
    current.strLabel = "Tip current";
    ASSERT_EQ(Read(current.Bytes() + page.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    EXPECT_NEAR(Image(0)->m_mxData[1][0], 1e-3, 1e-12);
    EXPECT_NEAR(Image(0)->m_mxData[0][2], 0.1, 1e-12);
    EXPECT_EQ(Image(0)->GetAcquisitionChannel(), "Tip current");
    EXPECT_NE(Image(0)->GetAcquisitionPrimaryChannel(), "Topography");
    EXPECT_EQ(Image(1)->GetColumns(), 256);
}

TEST_F(RhkStimageReaderTest, SpectrumPagesGiveCurvesOfTheKindTheirLabelNames)
{
    const struct
    {
        const char* pszKind;
        const char* pszLabel;
        bool bIV;
        bool bIZ;
    } cases[] = {
        {"1 1 0", "Current whatever follows", true, false},
        {"0 2 0", "I-V spectrum", true, false},
        {"1 1 0", "I-Z spectrum", false, true},
        {"1 1 0", "Height", false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszLabel);
        Rhk3Page_t page = Spectrum(c.pszLabel);
        page.strKind = c.pszKind;
        ASSERT_EQ(Read(page.Bytes()), GRAPH_READ_OK);
        ASSERT_EQ(m_graphs.GetSize(), 1);
        const CCurve* pCurve = Curve(0);
        ASSERT_NE(pCurve, nullptr);
        EXPECT_EQ(pCurve->IsCurveIV(), c.bIV);
        EXPECT_EQ(pCurve->IsCurveIZ(), c.bIZ);
        EXPECT_EQ(pCurve->GetXUnit(), "V");
        EXPECT_EQ(pCurve->GetYUnit(), "pA");
        ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
        ASSERT_EQ(pCurve->GetNumberOfPoints(1), 4);
        EXPECT_NEAR(pCurve->GetX(1, 2), 0, 1e-12);
        EXPECT_NEAR(pCurve->GetY(1, 2), 12, 1e-9);
        EXPECT_EQ(pCurve->GetComments(), "Converted from RHK files");
        if (!c.bIV && !c.bIZ)
        {
            EXPECT_EQ(pCurve->GetXAxisText(false).GetText(), CFormattedString("Z[#x]", true).GetText());
            EXPECT_EQ(pCurve->GetYAxisText(false).GetText(), CFormattedString("[#y]", true).GetText());
        }
    }
    // A length unit is in Angstrom, any other unit is arbitrary.
    Rhk3Page_t page = Spectrum("I-Z spectrum");
    page.strX = "X 1e-10 0 m";
    page.strZ = "Z 1 0 counts";
    ASSERT_EQ(Read(page.Bytes()), GRAPH_READ_OK);
    EXPECT_EQ(Curve(0)->GetXUnit(), "\xC5");
    EXPECT_NEAR(Curve(0)->GetX(0, 3), 3, 1e-9);
    EXPECT_EQ(Curve(0)->GetYUnit(), "a.u.");
}

TEST_F(RhkStimageReaderTest, PagesFollowTheirDataSizesWithinTheFile)
{
    int nCount = 0;
    ASSERT_EQ(Read(Rhk3Page_t().Bytes() + Spectrum("Current").Bytes() + Rhk3Page_t().Bytes(), &nCount),
              GRAPH_READ_OK);
    EXPECT_EQ(nCount, 3);
    ASSERT_EQ(m_graphs.GetSize(), 3);
    EXPECT_TRUE(m_graphs[1]->IsCurve());

    const auto Page = [](auto change)
    {
        Rhk3Page_t page;
        change(page);
        return page.Bytes();
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        int iResult;
    } cases[] = {
        {"a data size beyond the file", Page([](Rhk3Page_t& p) { p.llDataSize = 2147483647; }),
         GRAPH_READ_UNREADABLE},
        {"a negative data size", Page([](Rhk3Page_t& p) { p.llDataSize = -2; }), GRAPH_READ_UNREADABLE},
        {"rows x columns beyond the data", Page([](Rhk3Page_t& p) { p.iRows = 30000; }),
         GRAPH_READ_UNREADABLE},
        {"negative columns", Page([](Rhk3Page_t& p) { p.iColumns = -3; }), GRAPH_READ_UNREADABLE},
        {"spectra beyond the data",
         []
         {
             Rhk3Page_t p = Spectrum("Current");
             p.iRows = 1000000;
             return p.Bytes();
         }(),
         GRAPH_READ_UNREADABLE},
        {"a second page cut in its header", Rhk3Page_t().Bytes() + Rhk3Page_t().Bytes().substr(0, 300),
         GRAPH_READ_PARTIAL},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), c.iResult);
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE);
        EXPECT_EQ(m_graphs.GetSize(), c.iResult == GRAPH_READ_PARTIAL ? 1 : 0);
    }
}

TEST(RhkTextHeaderTest, TheGainIsTheImageChannelsNibble)
{
    RhkTextHeader_t header;
    header.m_iGainSelector = 0x1234;
    const struct
    {
        int iChannel;
        int iGain;
    } cases[] = {{0, 16}, {1, 8}, {2, 4}, {3, 2}, {4, 1}, {-1, 1}};
    for (const auto& c : cases)
    {
        header.m_iImageChannel = c.iChannel;
        EXPECT_EQ(header.Gain(), c.iGain) << c.iChannel;
    }
    header.m_iGainSelector = 0xF;
    header.m_iImageChannel = 0;
    EXPECT_EQ(header.Gain(), 32768);
    header.m_lfSCV = 3;
    header.m_lfS20 = 2;
    header.m_lfMAD = 0.5;
    EXPECT_DOUBLE_EQ(header.ZFactor(), 6.0 / (0.5 * 32768));
    header.m_lfA3V = 0;
    EXPECT_EQ(header.ZFactor(), 0);
}

TEST_F(RhkStimageReaderTest, TextHeaderFilesGiveAnImageOrTheTunnelCurrent)
{
    const std::string strKeys =
        "Pix 3\nLin 2\nSR0 2.5e-10\nSR1 1e-10\nO00 4\nO10 2\nSGn 4660\nImC 1\nSCV 16\n";
    // The last 12 bytes, mirrored in both directions.
    const std::string strImage = TextFile(strKeys, std::string(40, 'x') + Be16s({1, 2, 3, 4, 5, 65535}));
    ASSERT_EQ(Read(strImage), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const CImageSTM* pImage = Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    EXPECT_NEAR(pImage->GetXAmplitude().GetValue("\xC5"), 1e-9, 1e-20);
    EXPECT_NEAR(pImage->GetYAmplitude().GetValue("\xC5"), 2e-10, 1e-20);
    // 16 / 8: the channel's gain.
    EXPECT_NEAR(pImage->GetZAmplitude().GetValue("\xC5"), 2, 1e-9);
    EXPECT_EQ(pImage->GetAcquisitionPrimaryChannel(), "Topography");
    EXPECT_EQ(pImage->GetMaximum(), pImage->m_mxData[0][0]);
    EXPECT_EQ(pImage->GetMinimum(), pImage->m_mxData[1][2]);
    EXPECT_GT(pImage->m_mxData[1][0], pImage->m_mxData[1][1]);
    EXPECT_GT(pImage->m_mxData[0][2], pImage->m_mxData[1][0]);

    ASSERT_EQ(Read(TextFile("A1N Topography\n" + strKeys, Be16s({1, 2, 3, 4, 5, 6}))), GRAPH_READ_OK);
    EXPECT_EQ(Image(0)->GetAcquisitionChannel(), "Topography");
    EXPECT_NE(Image(0)->GetAcquisitionPrimaryChannel(), "Topography");

    // The forward sweep numbered from the last point, then the backward sweep, from 4096 on.
    std::string strCurve = TextFile("A1N Tunnel Current\nPix 3\nLin 2\n", "");
    strCurve.resize(4096, ' ');
    strCurve += Le16(5) + Le16(6) + Le16(7) + Le16(static_cast<unsigned>(-8) & 0xFFFF) + Le16(9) + Le16(10);
    ASSERT_EQ(Read(strCurve), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const CCurve* pCurve = Curve(0);
    ASSERT_NE(pCurve, nullptr);
    EXPECT_TRUE(pCurve->IsCurveIV());
    ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
    EXPECT_EQ(pCurve->GetX(0, 0), 2);
    EXPECT_EQ(pCurve->GetY(0, 0), 5);
    EXPECT_EQ(pCurve->GetX(1, 0), 0);
    EXPECT_EQ(pCurve->GetY(1, 0), -8);

    // One line holds the forward sweep only.
    std::string strOneLine = TextFile("A1N Tunnel Current\nPix 3\nLin 1\n", "");
    strOneLine.resize(4096, ' ');
    strOneLine += Le16(5) + Le16(6) + Le16(7);
    ASSERT_EQ(Read(strOneLine), GRAPH_READ_OK);
    EXPECT_EQ(Curve(0)->GetNumberOfLines(), 1);

    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } refused[] = {
        {"no Mat line", "Ss* RHK\nPix 3\nLin 2\n" + Be16s({1, 2, 3, 4, 5, 6})},
        {"no Pix line", TextFile("Lin 2\n", Be16s({1, 2}))},
        {"an image beyond the file", TextFile("Pix 30000\nLin 30000\n", Be16s({1, 2}))},
        {"a curve beyond the file", TextFile("A1N Tunnel Current\nPix 3\nLin 2\n", Le16(1))},
    };
    for (const auto& c : refused)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), GRAPH_READ_UNREADABLE) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE) << c.pszCase;
    }
}

class RhkStimageOpenTest : public ForeignOpenTest
{
};

TEST_F(RhkStimageOpenTest, FileOpenGivesThePagesAndTheTextHeaderImage)
{
    std::vector<const CGraph*> graphs =
        Open(WriteData("scan.stm", Rhk3Page_t().Bytes() + Spectrum("Current").Bytes()));
    ASSERT_EQ(graphs.size(), 2u);
    graphs = Open(WriteData("image.rhk", TextFile("Pix 3\nLin 2\n", Be16s({1, 2, 3, 4, 5, 6}))));
    ASSERT_EQ(graphs.size(), 3u);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
