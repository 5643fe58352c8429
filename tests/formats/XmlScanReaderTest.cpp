#include <gtest/gtest.h>

#include <algorithm>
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
#include "formats/ForeignOpenTest.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

namespace
{
// Base64 of the bytes, groups completed with "=".
std::string Base64(const std::string& bytes)
{
    static const char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3)
    {
        std::uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            group |= static_cast<unsigned char>(bytes[i + 2]);
        text += ALPHABET[group >> 18 & 63];
        text += ALPHABET[group >> 12 & 63];
        text += i + 1 < bytes.size() ? ALPHABET[group >> 6 & 63] : '=';
        text += i + 2 < bytes.size() ? ALPHABET[group & 63] : '=';
    }
    return text;
}

std::string V(const std::string& strName, const std::string& strValue)
{
    return "<" + strName + "><v>" + strValue + "</v></" + strName + ">";
}

struct XmlChannel_t
{
    std::string strName;
    std::string strUnit;
    std::vector<float> values;
    // The data text as written; empty: the Base64 of the values.
    std::string strData;
};

struct XmlDirection_t
{
    std::string strName;
    std::vector<XmlChannel_t> channels;
};

// A scan document: the size of the scan, an area (images) or swept axes (curves), and the values of
// every channel of every direction.
struct XmlScan_t
{
    int iFast = 4;
    int iSlow = 3;
    bool bArea = true;
    int nAxes = 0;
    std::string strPhi = "0.5";
    std::vector<XmlDirection_t> directions;
    // A channel element without elements among the channels of every direction.
    bool bEmptyChannel = true;

    std::string Bytes() const
    {
        std::string strText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<scan><vector><contents>"
                              "<size><contents>" +
                              V("comment", "taken at 4 K") + V("fast_axis", std::to_string(iFast)) +
                              V("slow_axis", std::to_string(iSlow)) + "</contents></size>";
        if (bArea)
            strText += "<area><contents><center><contents>" + V("x", "1e-9") + V("y", "-2e-9") +
                       "</contents></center><size><contents>" + V("fast_axis", "1e-7") +
                       V("slow_axis", "2.56e-7") + "</contents></size>" + V("phi", strPhi) +
                       V("display_scale", "1e9") + V("display_unit", "nm") + "</contents></area>";
        if (nAxes > 0)
        {
            strText += "<axis><vector>";
            for (int i = 0; i < nAxes; ++i)
                strText += "<contents>" + V("name", "Bias") + V("display_unit", "V") +
                           V("display_scale", "1") +
                           "<start><vector><v>-1</v></vector></start><stop><vector><v>1</v></vector></stop>"
                           "</contents>";
            strText += "</vector></axis>";
        }
        strText += "<direction><vector>";
        for (const XmlDirection_t& direction : directions)
        {
            strText += "<contents>" + V("name", direction.strName) + "<channel><vector>";
            if (bEmptyChannel)
                strText += "<contents/>";
            for (const XmlChannel_t& channel : direction.channels)
            {
                std::string strBytes;
                for (float value : channel.values)
                    strBytes += foreign_bytes::LeFloat(value);
                strText += "<contents>" + V("name", channel.strName) + V("unit", channel.strUnit) +
                           V("display_unit", channel.strUnit) + V("display_scale", "2") +
                           V("data", channel.strData.empty() ? Base64(strBytes) : channel.strData) +
                           "</contents>";
            }
            strText += "</vector></channel></contents>";
        }
        return strText + "</vector></direction></contents></vector></scan>\n";
    }
};

std::vector<float> Ramp(int n, float fFirst = 0)
{
    std::vector<float> values;
    for (int i = 0; i < n; ++i)
        values.push_back(fFirst + static_cast<float>(i));
    return values;
}

XmlScan_t SixImages()
{
    XmlScan_t scan;
    for (const char* pszDirection : {"forward", "backward"})
        scan.directions.push_back({pszDirection,
                                   {{"Z", "nm", Ramp(12), {}},
                                    {"Current", "nA", Ramp(12, 10), {}},
                                    {"Phase", "Deg", Ramp(12, 20), {}}}});
    return scan;
}

XmlScan_t TwoCurves()
{
    XmlScan_t scan;
    scan.bArea = false;
    scan.nAxes = 1;
    scan.iFast = 200;
    scan.iSlow = 2;
    scan.directions = {{"forward", {{"I", "nA", Ramp(400), {}}}},
                       {"backward", {{"I", "nA", Ramp(400, 1), {}}}}};
    return scan;
}

CString Value(const CImageSTM* pImage, const char* pszSection, const char* pszKey)
{
    return pImage->GetHeader()->GetString(pszSection, pszKey);
}
} // namespace

class XmlScanReaderTest : public ZoltAppTest
{
protected:
    void TearDown() override
    {
        Clear();
        ZoltAppTest::TearDown();
    }
    void Clear()
    {
        for (int i = 0; i < m_graphs.GetSize(); ++i)
            delete m_graphs[i];
        m_graphs.RemoveAll();
    }
    int Read(const std::string& strBytes)
    {
        Clear();
        m_strPath = m_folder.WriteFile("scan.xml", strBytes);
        CZoltStream stream;
        if (!stream.Open(m_strPath.c_str()))
            return -1;
        m_strStreamName = stream.GetStreamName();
        return GetGraphReader()->ReadAllGraphs(&stream, &m_graphs, false, -1);
    }
    const CImageSTM* Image(int i) const { return dynamic_cast<const CImageSTM*>(m_graphs[i]); }
    const CCurve* Curve(int i) const { return dynamic_cast<const CCurve*>(m_graphs[i]); }

    CTemporaryFolder m_folder;
    std::string m_strPath;
    CString m_strStreamName;
    CGraphArray m_graphs;
};

TEST_F(XmlScanReaderTest, TwoDirectionsOfThreeChannelsGiveSixImagesInDirectionOrder)
{
    ASSERT_EQ(Read(SixImages().Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 6);
    const char* titles[] = {"Z - forward",  "Current - forward",  "Phase - forward",
                            "Z - backward", "Current - backward", "Phase - backward"};
    const char* units[] = {"nm", "nA", "Deg"};
    for (int i = 0; i < 6; ++i)
    {
        const CImageSTM* pImage = Image(i);
        ASSERT_NE(pImage, nullptr);
        EXPECT_NE(pImage->GetTitle().Find(titles[i]), -1) << pImage->GetTitle().GetString();
        EXPECT_EQ(pImage->GetTitle().Find(m_strStreamName), 0) << pImage->GetTitle().GetString();
        EXPECT_EQ(pImage->GetSourceName(), m_strStreamName);
        EXPECT_EQ(pImage->GetRows(), 3);
        EXPECT_EQ(pImage->GetColumns(), 4);
        EXPECT_EQ(Value(pImage, "General Info", "Z Amplitude"), CString("11 ") + units[i % 3]);
    }
    // The value read first of a line is the last column.
    const CImageSTM* pCurrent = Image(1);
    const double expected[3][4] = {{13, 12, 11, 10}, {17, 16, 15, 14}, {21, 20, 19, 18}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(pCurrent->m_mxData[r][c], expected[r][c]) << r << " " << c;
    EXPECT_EQ(Value(pCurrent, "Control", "X Amplitude"), "100 nm");
    EXPECT_EQ(Value(pCurrent, "Control", "X Offset"), "1 nm");
    EXPECT_EQ(Value(pCurrent, "Control", "Y Offset"), "-2 nm");
    // The rotation is kept as the real number it is: 0.5 rad.
    EXPECT_EQ(Value(pCurrent, "Control", "Angle"), "28.6479");
    EXPECT_EQ(pCurrent->GetComments(), "taken at 4 K");
}

TEST_F(XmlScanReaderTest, TheDecodedValuesDecideTheLinesAndTheHeightFollows)
{
    XmlScan_t scan;
    scan.iSlow = 256;
    // 100 of 256 lines, the text broken over lines and indented as a writer may do.
    std::string strBytes;
    for (float value : Ramp(400))
        strBytes += foreign_bytes::LeFloat(value);
    std::string strText = Base64(strBytes);
    for (std::size_t i = 76; i < strText.size(); i += 78)
        strText.insert(i, "\r\n\t ");
    scan.directions = {{"forward", {{"Z", "nm", {}, strText}}}};
    ASSERT_EQ(Read(scan.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(Image(0)->GetRows(), 100);
    EXPECT_EQ(Value(Image(0), "Control", "Y Amplitude"), "100 nm");
    EXPECT_EQ(Image(0)->m_mxData[99][0], 399);
    // A rotation of 0 and no channels but the empty one.
    scan.strPhi = "0";
    scan.directions[0].channels.clear();
    scan.directions.push_back({"backward", {{"Z", "nm", Ramp(12), {}}}});
    ASSERT_EQ(Read(scan.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 1);
    EXPECT_EQ(Value(Image(0), "Control", "Angle"), "0");
}

TEST_F(XmlScanReaderTest, ADocumentOfOneAxisGivesCurvesAlongIt)
{
    ASSERT_EQ(Read(TwoCurves().Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    const CCurve* pCurve = Curve(0);
    ASSERT_NE(pCurve, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 2);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 200);
    for (int i : {0, 1, 100, 199})
    {
        EXPECT_NEAR(pCurve->GetPoint(0, i).x, -1 + i * 0.01, 1e-12) << i;
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(0, i).y, 2.0 * i) << i;
        EXPECT_DOUBLE_EQ(pCurve->GetPoint(1, i).y, 2.0 * (200 + i)) << i;
    }
    EXPECT_EQ(pCurve->GetXUnit(), "V");
    EXPECT_EQ(pCurve->GetYUnit(), "nA");
    EXPECT_EQ(pCurve->GetHeader()->GetString("General Info", "X axis text"), "Bias[#x]");
    EXPECT_EQ(pCurve->GetHeader()->GetString("General Info", "Y axis text"), "I[#y]");
    EXPECT_EQ(pCurve->GetComments(), "taken at 4 K");
    EXPECT_EQ(pCurve->GetTitle(), m_strStreamName + " [I - forward] :converted");
    EXPECT_EQ(Curve(1)->GetTitle(), m_strStreamName + " [I - backward] :converted");

    // An area beside the axes does not make an image document; two axes are curves as well.
    XmlScan_t both = TwoCurves();
    both.bArea = true;
    both.nAxes = 2;
    ASSERT_EQ(Read(both.Bytes()), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 2);
    EXPECT_TRUE(m_graphs[0]->IsCurve());
}

TEST_F(XmlScanReaderTest, ADamagedDocumentIsRefusedWithinItsOwnSize)
{
    const auto Images = [](auto change)
    {
        XmlScan_t scan = SixImages();
        change(scan);
        return scan.Bytes();
    };
    const auto Curves = [](auto change)
    {
        XmlScan_t scan = TwoCurves();
        change(scan);
        return scan.Bytes();
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        int iResult;
    } cases[] = {
        {"a character outside Base64",
         Images([](XmlScan_t& s) { s.directions[0].channels[1].strData = "AAAA@AAA"; }), GRAPH_READ_PARTIAL},
        {"text after the padding",
         Images([](XmlScan_t& s) { s.directions[0].channels[0].strData = "AA==AAAA"; }),
         GRAPH_READ_UNREADABLE},
        {"no points a line", Images([](XmlScan_t& s) { s.iFast = 0; }), GRAPH_READ_UNREADABLE},
        {"2^31 - 1 points a line", Images([](XmlScan_t& s) { s.iFast = 2147483647; }), GRAPH_READ_UNREADABLE},
        {"a negative count", Images([](XmlScan_t& s) { s.iFast = -4; }), GRAPH_READ_UNREADABLE},
        {"curves beyond the data", Curves([](XmlScan_t& s) { s.iSlow = 3; }), GRAPH_READ_UNREADABLE},
        {"2^31 - 1 curves", Curves([](XmlScan_t& s) { s.iSlow = 2147483647; }), GRAPH_READ_UNREADABLE},
        {"three axes", Curves([](XmlScan_t& s) { s.nAxes = 3; }), GRAPH_READ_UNKNOWN_FORMAT},
        {"no area and no axis", Curves([](XmlScan_t& s) { s.nAxes = 0; }), GRAPH_READ_UNKNOWN_FORMAT},
        {"cut in the middle", SixImages().Bytes().substr(0, 700), GRAPH_READ_UNKNOWN_FORMAT},
        {"garbage", "<?xml version=\"1.0\"?>\x01\xff<scan><<<", GRAPH_READ_UNKNOWN_FORMAT},
    };
    for (const auto& c : cases)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), c.iResult) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), 4 * c.strBytes.size() + CZoltStream::BUFFER_SIZE) << c.pszCase;
        if (c.iResult != GRAPH_READ_PARTIAL)
        {
            EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszCase;
        }
    }
}

class XmlScanOpenTest : public ForeignOpenTest
{
};

TEST_F(XmlScanOpenTest, FileOpenGivesTheImagesOrTheCurvesOfTheDocument)
{
    std::vector<const CGraph*> graphs = Open(WriteData("images.xml", SixImages().Bytes()));
    ASSERT_EQ(graphs.size(), 6u);
    for (const CGraph* pGraph : graphs)
        EXPECT_TRUE(pGraph->IsImageSTM());
    graphs = Open(WriteData("curves.xml", TwoCurves().Bytes()));
    ASSERT_EQ(graphs.size(), 8u);
    EXPECT_EQ(
        std::count_if(graphs.begin(), graphs.end(), [](const CGraph* pGraph) { return pGraph->IsCurve(); }),
        2);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
