#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "files/RhkSm3Parser.h"
#include "formats/ForeignOpenTest.h"
#include "formats/rhk/RhkPages.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
// One page of an SM3 file as the instrument writes it, all numbers little-endian.
struct Sm3Page_t
{
    int iHeaderSize = 170;
    int iPageType = 1;
    int iLineType = 0;
    int iColumns = 3;
    int iRows = 2;
    int iScanDirection = 0;
    float fXScale = 2e-9f;
    float fYScale = -3e-9f;
    float fZScale = 1e-10f;
    float fXOffset = 1e-9f;
    float fYOffset = 0;
    float fZOffset = 0;
    float fPeriod = 1e-3f;
    float fBias = 0.5f;
    float fAngle = 30.7f;
    std::vector<std::string> texts = {"a", "b", "c", "d", "e", "f", "g", "m", "m", "m", "extra"};
    // The values in file order, each 4 bytes (integers unless the line type says floats).
    std::vector<std::string> values;
    // The data size field; -1 writes the size of the values.
    std::int64_t llDataSize = -1;

    bool IsSpectrum() const
    {
        for (int type : {7, 8, 9, 10, 16, 18, 24})
            if (iPageType == type)
                return true;
        return false;
    }
    std::string Bytes() const
    {
        std::string strData;
        for (const std::string& value : values)
            strData += value;
        std::string header = Le16(static_cast<unsigned>(iHeaderSize)) +
                             Utf16Le(iHeaderSize == 158 ? "STiMage 004.001" : "STiMage 004.002");
        header.resize(static_cast<std::size_t>(iHeaderSize) + 2, '\0');
        const auto Put = [&header](std::size_t at, const std::string& bytes)
        { header.replace(at, bytes.size(), bytes); };
        Put(38, Le16(static_cast<unsigned>(texts.size())));
        Put(44, Le32(static_cast<std::uint32_t>(iPageType)));
        Put(52, Le32(static_cast<std::uint32_t>(iLineType)));
        Put(64, Le32(static_cast<std::uint32_t>(iColumns)));
        Put(68, Le32(static_cast<std::uint32_t>(iRows)));
        Put(80, Le32(static_cast<std::uint32_t>(iScanDirection)));
        Put(88, Le32(static_cast<std::uint32_t>(llDataSize < 0 ? strData.size() : llDataSize)));
        const float floats[] = {fXScale,  fYScale, fZScale, 0, fXOffset, fYOffset,
                                fZOffset, fPeriod, fBias,   0, fAngle};
        for (std::size_t i = 0; i < std::size(floats); ++i)
            Put(100 + 4 * i, LeFloat(floats[i]));
        std::string strTexts;
        for (const std::string& text : texts)
            strTexts += Le16(static_cast<unsigned>(text.size())) + Utf16Le(text);
        // An image page ends with its colour block.
        return header + strTexts + strData + (IsSpectrum() ? std::string() : Le16(3) + "rgb");
    }
};

std::vector<std::string> Integers(const std::vector<int>& values)
{
    std::vector<std::string> bytes;
    for (int value : values)
        bytes.push_back(Le32(static_cast<std::uint32_t>(value)));
    return bytes;
}

std::vector<std::string> Floats(const std::vector<float>& values)
{
    std::vector<std::string> bytes;
    for (float value : values)
        bytes.push_back(LeFloat(value));
    return bytes;
}

Sm3Page_t ImagePage()
{
    Sm3Page_t page;
    page.texts[7] = "m";
    page.values = Integers({1, 2, 3, 4, 5, 7});
    return page;
}

Sm3Page_t SpectrumPage()
{
    Sm3Page_t page;
    page.iPageType = 7;
    page.iColumns = 5;
    page.iRows = 2;
    page.fXScale = 1;
    page.fXOffset = 0;
    page.fZScale = 2;
    page.fZOffset = 1;
    page.texts[7] = "V";
    page.texts[9] = "A";
    page.values = Integers({0, 1, 2, 3, 4, 10, 11, 12, 13, 14});
    return page;
}

CString Value(const CImageSTM* pImage, const char* pszSection, const char* pszKey)
{
    return pImage->GetHeader()->GetString(pszSection, pszKey);
}
} // namespace

class RhkSm3ReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadAll("pages.sm3", bytes); }
    int Count(const std::string& bytes) { return GraphsReadFixture::Count("count.sm3", bytes); }
};

TEST_F(RhkSm3ReaderTest, PagesAreCountedUpToTheFirstOfAnotherHeaderSize)
{
    Sm3Page_t old = ImagePage();
    old.iHeaderSize = 158;
    Sm3Page_t other = ImagePage();
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        int nPages;
    } cases[] = {
        {"image, spectrum, image", ImagePage().Bytes() + SpectrumPage().Bytes() + ImagePage().Bytes(), 3},
        {"a 4.002 file with a page of 158", ImagePage().Bytes() + old.Bytes(), 1},
        {"a 4.001 file with a page of 170", old.Bytes() + old.Bytes() + ImagePage().Bytes(), 2},
        {"a page beyond the file", ImagePage().Bytes() + ImagePage().Bytes().substr(0, 200), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Count(c.strBytes), c.nPages) << c.pszCase;
    ASSERT_EQ(Read(cases[0].strBytes), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 3);
    EXPECT_TRUE(m_graphs[0]->IsImageSTM());
    EXPECT_TRUE(m_graphs[1]->IsCurve());
    EXPECT_TRUE(m_graphs[2]->IsImageSTM());
    // Both colour blocks are passed over: the last image reads as the first.
    EXPECT_EQ(Image(2)->m_mxData[0][0], Image(0)->m_mxData[0][0]);
    ASSERT_EQ(Read(cases[2].strBytes), GRAPH_READ_OK);
    EXPECT_EQ(m_graphs.GetSize(), 2);
}

TEST_F(RhkSm3ReaderTest, AnIntegerImagePageKeepsItsRowsBottomUpWithItsScalesInTheHeader)
{
    ASSERT_EQ(Read(ImagePage().Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    const CImageSTM* pImage = Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // The first row of the file is the last of the image; the counts are scaled into their
    // range of 6 x 0.1 nm, shown as 6 Å.
    const double expected[2][3] = {{4, 5, 7}, {1, 2, 3}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pImage->m_mxData[r][c], expected[r][c], 1e-9) << r << " " << c;
    EXPECT_EQ(Value(pImage, "General Info", "Z Amplitude"), "6 \xC5");
    EXPECT_EQ(Value(pImage, "Control", "X Amplitude"), "6 nm");
    EXPECT_EQ(Value(pImage, "Control", "Y Amplitude"), "6 nm");
    EXPECT_EQ(Value(pImage, "Control", "X Offset"), "10 \xC5");
    EXPECT_EQ(Value(pImage, "Control", "Topography Bias"), "0.5 V");
    EXPECT_EQ(Value(pImage, "Control", "Angle"), "30");
    // 1 / (2 x 1 ms x 3 columns).
    EXPECT_EQ(Value(pImage, "Control", "X-Frequency"), "166.667 Hz");
    // 6 Å over 6 counts of 3/32768 V.
    EXPECT_EQ(Value(pImage, "Head Settings", "Z Calibration"), "10922.7 \xC5/V");
    EXPECT_EQ(Value(pImage, "Head Settings", "X Calibration"), "100 nm/V");
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Topography");
    EXPECT_EQ(pImage->GetAcquisitionPrimaryChannel(), "Topography");
    EXPECT_EQ(pImage->GetHeadType(), "AFM");
    EXPECT_EQ(pImage->GetVersion(), "1.0 (April 2000)");
    EXPECT_EQ(pImage->GetComments(), "Converted from RHK files\n");
}

TEST_F(RhkSm3ReaderTest, PageTypeNamesTheChannelsAndTheScanDirectionCodeTheDirection)
{
    const struct
    {
        int iPageType;
        int iScanDirection;
        const char* pszChannel;
        const char* pszPrimary;
        const char* pszDirection;
    } cases[] = {
        {1, 0, "Topography", "Topography", "Forward"}, {2, 1, "Current", "Channel 1", "Backward"},
        {3, 2, "Aux", "Channel 4", "Forward"},         {4, 1, "Force", "Channel 1", "Backward"},
        {5, 0, "Signal", "Channel 3", "Forward"},      {6, 0, "Unknown", "Unknown", "Forward"},
        {0, 3, "Unknown", "Unknown", "Forward"},
    };
    for (const auto& c : cases)
    {
        Sm3Page_t page = ImagePage();
        page.iPageType = c.iPageType;
        page.iScanDirection = c.iScanDirection;
        ASSERT_EQ(Read(page.Bytes()), GRAPH_READ_OK) << c.iPageType;
        ASSERT_EQ(m_graphs.GetSize(), 1);
        EXPECT_EQ(Image(0)->GetAcquisitionChannel(), c.pszChannel) << c.iPageType;
        EXPECT_EQ(Image(0)->GetAcquisitionPrimaryChannel(), c.pszPrimary) << c.iPageType;
        EXPECT_EQ(Value(Image(0), "General Info", "X scanning direction"), c.pszDirection) << c.iPageType;
    }
}

TEST_F(RhkSm3ReaderTest, APageIsReadAsFloatsExactlyWhenItsOwnLineTypeIsAFloatType)
{
    // A float page between integer pages: the pages after it read integers again.
    Sm3Page_t floats = ImagePage();
    floats.iLineType = 1;
    floats.values = Floats({0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 6.5f});
    floats.fZScale = 1e-9f;
    ASSERT_EQ(Read(ImagePage().Bytes() + floats.Bytes() + ImagePage().Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 3);
    EXPECT_NEAR(Image(0)->m_mxData[1][0], 1, 1e-9);
    EXPECT_NEAR(Image(1)->m_mxData[1][0], 0.5, 1e-6);
    EXPECT_NEAR(Image(1)->m_mxData[0][2], 6.5, 1e-6);
    EXPECT_EQ(Value(Image(1), "General Info", "Z Amplitude"), "6 nm");
    EXPECT_NEAR(Image(2)->m_mxData[1][0], 1, 1e-9);
    for (int iLineType : {1, 6, 9, 10, 11, 13, 18, 19, 21, 22})
        EXPECT_TRUE(IsRhkFloatLineType(iLineType)) << iLineType;
    for (int iLineType : {0, 2, 3, 4, 5, 7, 8, 12, 14, 20, 23, -1})
        EXPECT_FALSE(IsRhkFloatLineType(iLineType)) << iLineType;
}

TEST_F(RhkSm3ReaderTest, ASpectrumPageSpansItsWholeExtentAndScalesEveryValue)
{
    ASSERT_EQ(Read(ImagePage().Bytes() + SpectrumPage().Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CCurve* pCurve = Curve(1);
    ASSERT_NE(pCurve, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 5);
    EXPECT_EQ(pCurve->GetXUnit(), "V");
    EXPECT_EQ(pCurve->GetYUnit(), "A");
    const double x[] = {0, 1.25, 2.5, 3.75, 5};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, i).x, x[i]);
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, i).y, i * 2 + 1);
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(1, i).y, (10 + i) * 2 + 1);
    }
    EXPECT_EQ(pCurve->GetComments(), "Converted from RHK files");

    // The page reader titles its curve after the file and the graphs before it; one point per
    // spectrum stands at the offset.
    Sm3Page_t single = SpectrumPage();
    single.iColumns = 1;
    single.iRows = 1;
    single.fXOffset = 0.25f;
    single.values = Integers({4});
    const std::string strPath = m_folder.WriteFile("single.sm3", single.Bytes());
    CZoltStream stream;
    ASSERT_TRUE(stream.Open(strPath.c_str()));
    CGraphReaderContext context;
    context.SetFileName("scan.sm3");
    RhkPageParameters_t parameters;
    InitRhkPageParameters(&parameters);
    parameters.m_iColumns = 1;
    parameters.m_iRows = 1;
    parameters.m_lfXScale = 1;
    parameters.m_lfXOffset = 0.25;
    parameters.m_lfZScale = 1;
    parameters.m_llDataSize = 4;
    const LONGLONG llData = static_cast<LONGLONG>(single.Bytes().size()) - 4;
    std::unique_ptr<CCurve> pSingle(ReadRhk4SpectrumPage(&stream, parameters, llData, false, 1, &context));
    ASSERT_NE(pSingle, nullptr);
    EXPECT_EQ(pSingle->GetTitle(), "scan.sm3 Curve 1");
    EXPECT_DOUBLE_EQ(pSingle->GetPoint(0, 0).x, 0.25);
    EXPECT_DOUBLE_EQ(pSingle->GetPoint(0, 0).y, 4);
    EXPECT_EQ(ReadRhk4SpectrumPage(&stream, parameters, llData, false, 1, nullptr), nullptr);
}

TEST_F(RhkSm3ReaderTest, APageWithoutPeriodOrUnitTextsStillOpens)
{
    Sm3Page_t page = ImagePage();
    page.fPeriod = 0;
    // Fewer than ten texts: no units.
    page.texts.resize(4);
    ASSERT_EQ(Read(page.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_FALSE(Image(0)->GetHeader()->HasKey("Control", "X-Frequency"));
    EXPECT_EQ(Value(Image(0), "Head Settings", "Z Calibration"), "1 nm/V");
}

TEST_F(RhkSm3ReaderTest, ADamagedFileGivesThreeWithinItsOwnSize)
{
    const auto Damaged = [](auto change)
    {
        Sm3Page_t page = ImagePage();
        change(page);
        return page.Bytes();
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"rows beyond the data", Damaged([](Sm3Page_t& p) { p.iRows = 3; })},
        {"2^31 - 1 rows", Damaged([](Sm3Page_t& p) { p.iRows = 2147483647; })},
        {"2^31 - 1 of both", Damaged([](Sm3Page_t& p) { p.iRows = p.iColumns = 2147483647; })},
        {"negative columns", Damaged([](Sm3Page_t& p) { p.iColumns = -3; })},
        {"no rows", Damaged([](Sm3Page_t& p) { p.iRows = 0; })},
        {"a data size beyond the file", Damaged([](Sm3Page_t& p) { p.llDataSize = 2147483647; })},
        {"a negative data size", Damaged([](Sm3Page_t& p) { p.llDataSize = 0xFFFFFFF0; })},
        {"a text beyond the file",
         Damaged([](Sm3Page_t& p) { p.texts[9] = std::string(40000, 'x'); }).substr(0, 500)},
        {"a spectrum beyond its data", Damaged(
                                           [](Sm3Page_t& p)
                                           {
                                               p = SpectrumPage();
                                               p.iRows = 3;
                                           })},
        {"cut in the header", ImagePage().Bytes().substr(0, 120)},
        {"garbage after the signature", ImagePage().Bytes().substr(0, 40) + std::string(300, '\xff')},
    };
    for (const auto& c : cases)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), GRAPH_READ_UNREADABLE) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE) << c.pszCase;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszCase;
    }
}

class RhkSm3OpenTest : public ForeignOpenTest
{
};

TEST_F(RhkSm3OpenTest, FileOpenGivesTheImageAndTheSpectraOfTheFile)
{
    const std::vector<const CGraph*> graphs =
        Open(WriteData("pages.sm3", ImagePage().Bytes() + SpectrumPage().Bytes()));
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_TRUE(graphs[0]->IsImageSTM());
    EXPECT_TRUE(graphs[1]->IsCurve());
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
