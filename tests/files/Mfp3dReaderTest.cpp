#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/GraphsReadFixture.h"
#include "foundation/ZoltStream.h"

using namespace foreign_bytes;

namespace
{
struct Wave_t
{
    int iType = 16;
    int columns = 3;
    int rows = 2;
    int layers = 2;
    std::string xUnit = "nm";
    std::string yUnit = "nm";
    std::string note = "FastScanSize:2e-6\rSlowScanSize:1e-6\r";
    std::vector<std::string> channels = {"HeightTraceFileStart", "PhaseRetraceFileStart"};
};

std::string Value(int iType, int value)
{
    switch (iType)
    {
    case 2:
        return LeFloat(static_cast<float>(value));
    case 4:
        return LeDouble(value);
    case 8:
        return std::string(1, static_cast<char>(value));
    case 16:
        return Le16(static_cast<unsigned>(value) & 0xFFFF);
    default:
        return Le32(static_cast<std::uint32_t>(value));
    }
}

// Value k of layer m holds 10 m + k.
std::string MakeWave(const Wave_t& wave)
{
    std::string data;
    for (int m = 0; m < wave.layers; ++m)
        for (int k = 0; k < wave.columns * wave.rows; ++k)
            data += Value(wave.iType, 10 * m + k);
    std::string file(384, '\0');
    const auto put = [&file](std::size_t at, const std::string& bytes)
    { file.replace(at, bytes.size(), bytes); };
    put(0, Le16(5));
    put(4, Le32(static_cast<std::uint32_t>(320 + data.size())));
    put(80, Le16(static_cast<unsigned>(wave.iType)));
    put(132, Le32(static_cast<std::uint32_t>(wave.columns)));
    put(136, Le32(static_cast<std::uint32_t>(wave.rows)));
    put(140, Le32(static_cast<std::uint32_t>(wave.layers)));
    put(216, wave.xUnit.substr(0, 4));
    put(220, wave.yUnit.substr(0, 4));
    file += data + wave.note;
    std::string list;
    for (const std::string& channel : wave.channels)
        list += channel + ":1;";
    list += "EndOfList";
    char length[5];
    std::snprintf(length, sizeof length, "%04d", static_cast<int>(list.size() + 10));
    return file + list + length + " MFP3D";
}

class Mfp3dReaderTest : public GraphsReadFixture
{
protected:
    int Read(const Wave_t& wave) { return ReadFile("scan.ibw", MakeWave(wave)); }
    CImageSTM* Image(int i) const { return dynamic_cast<CImageSTM*>(m_graphs[i]); }
};
} // namespace

TEST_F(Mfp3dReaderTest, EachLayerIsAnImageWithItsRowsMirrored)
{
    for (const int iType : {2, 4, 8, 16, 32, 64})
    {
        Wave_t wave;
        wave.iType = iType;
        wave.layers = 3;
        wave.channels = {"HeightTraceFileStart", "AmplitudeRetraceFileStart", "ZSensorTraceFileStart"};
        ASSERT_EQ(Read(wave), GRAPH_READ_OK) << iType;
        ASSERT_EQ(m_graphs.GetSize(), 3) << iType;
        for (int m = 0; m < 3; ++m)
        {
            const CImageSTM* pImage = Image(m);
            ASSERT_NE(pImage, nullptr);
            ASSERT_EQ(pImage->GetColumns(), 3);
            ASSERT_EQ(pImage->GetRows(), 2);
            // The layer's values 10 m + k span 5 counts: the converter range scales them alike.
            const double lfScale = (pImage->GetMaximum() - pImage->GetMinimum()) / 5.0;
            const double expected[2][3] = {{2, 1, 0}, {5, 4, 3}};
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 3; ++c)
                    EXPECT_DOUBLE_EQ(pImage->m_mxData[r][c] / lfScale, expected[r][c] + 10 * m)
                        << iType << " layer " << m << " " << r << "," << c;
        }
    }
}

TEST_F(Mfp3dReaderTest, TheNoteAndChannelListGiveSizesAndUnits)
{
    Wave_t wave;
    wave.xUnit = "m";
    wave.yUnit = "m";
    wave.layers = 4;
    wave.note = "Setup\rFastScanSize:2e-06\rSlowScanSize: 5e-7\rHeightUnit: nm\rFrequencyUnit:kHz\r";
    wave.channels = {"HeightTraceFileStart", "PhaseRetraceFileStart", "CurrentTRACEFILESTART",
                     "MysteryTraceFileStart"};
    ASSERT_EQ(Read(wave), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 4);
    EXPECT_DOUBLE_EQ(Image(0)->GetXAmplitude().GetValue("\xB5m"), 2.0);
    EXPECT_EQ(Image(0)->GetXAmplitude().GetUnit(), "\xB5m");
    EXPECT_DOUBLE_EQ(Image(0)->GetYAmplitude().GetValue("nm"), 500.0);
    EXPECT_EQ(Image(0)->GetYAmplitude().GetUnit(), "nm");

    struct Layer_t
    {
        const char* pszZUnit;
        bool bRelative;
    };
    // Height's note line wins over its table unit; 5 nm is shown as it is.
    const Layer_t layers[] = {{"nm", true}, {"Deg", false}, {"A", false}, {"a.u.", false}};
    for (int m = 0; m < 4; ++m)
    {
        const CImageSTM* pImage = Image(m);
        EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue(layers[m].pszZUnit), 5.0) << m;
        EXPECT_EQ(pImage->GetRelativeZValue(), layers[m].bRelative) << m;
        EXPECT_EQ(pImage->GetComments(), "Converted from Asylum Research files");
        EXPECT_EQ(pImage->GetHeadType(), "AFM");
        EXPECT_EQ(pImage->GetAcquisitionChannel(), "Topography");
        EXPECT_EQ(pImage->GetVersion(), "1.0 (April 2000)");
    }
    // Current is a unit of its own table row; the amplitude of 5 A keeps no prefix.
    EXPECT_EQ(Image(2)->GetZAmplitude().GetUnit(), "A");

    // Without sizes in the note each amplitude is 1 of its dimension's unit.
    wave.note = "nothing here\r";
    ASSERT_EQ(Read(wave), GRAPH_READ_OK);
    EXPECT_DOUBLE_EQ(Image(0)->GetXAmplitude().GetValue("m"), 1.0);
    // Without its note line Height is metres: 5 m.
    EXPECT_DOUBLE_EQ(Image(0)->GetZAmplitude().GetValue("m"), 5.0);
}

TEST_F(Mfp3dReaderTest, LayersBeyondTheChannelListHaveUnknownUnits)
{
    Wave_t wave;
    wave.layers = 3;
    wave.channels = {"HeightTraceFileStart", "NoColonHere"};
    // The token without a colon ends the list: layers 1 and 2 have no channel name.
    ASSERT_EQ(Read(wave), GRAPH_READ_OK);
    ASSERT_EQ(m_graphs.GetSize(), 3);
    EXPECT_TRUE(Image(0)->GetRelativeZValue());
    EXPECT_DOUBLE_EQ(Image(1)->GetZAmplitude().GetValue("a.u."), 5.0);
    EXPECT_DOUBLE_EQ(Image(2)->GetZAmplitude().GetValue("a.u."), 5.0);
}

TEST_F(Mfp3dReaderTest, DamagedWavesAreRefusedWithoutImages)
{
    struct Case_t
    {
        const char* pszName;
        int iType;
        // Header fields overwritten after the file is made: the sizes at 132, 136 and 140.
        std::size_t patchAt;
        std::string patch;
        int iResult;
    };
    const Case_t cases[] = {
        {"complex", 1, 0, "", GRAPH_READ_UNKNOWN_FORMAT},
        {"unknown type", 3, 0, "", GRAPH_READ_UNREADABLE},
        {"no columns", 16, 132, Le32(0), GRAPH_READ_UNREADABLE},
        {"no rows", 16, 136, Le32(0), GRAPH_READ_UNREADABLE},
        {"layers beyond the end", 16, 140, Le32(1000), GRAPH_READ_UNREADABLE},
        {"huge sizes", 16, 132, Le32(0x40000000) + Le32(0x40000000), GRAPH_READ_UNREADABLE},
    };
    for (const Case_t& c : cases)
    {
        Wave_t wave;
        wave.iType = c.iType;
        std::string file = MakeWave(wave);
        file.replace(c.patchAt, c.patch.size(), c.patch);
        Clear();
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(CString(m_folder.WriteFile("damaged.ibw", file).c_str())));
        CGraphReaderContext context;
        EXPECT_EQ(GetGraphReader()->ReadGraphs(&stream, &m_graphs, &context), c.iResult) << c.pszName;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszName;
    }
}
