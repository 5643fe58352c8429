#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Curve.h"
#include "data/CurveIV.h"
#include "files/ForeignBytes.h"
#include "files/ForeignReadFixture.h"

using namespace foreign_bytes;

namespace
{
// A JEOL file: the signature, the point count at 82 and the floats from 6090 on.
std::string JeolBytes(int points, const std::vector<float>& values)
{
    std::string bytes(6090, '\0');
    bytes.replace(0, 4, Le32(500));
    bytes.replace(82, 2, Le16(static_cast<unsigned>(points) & 0xFFFF));
    for (float value : values)
        bytes += LeFloat(value);
    return bytes;
}

std::string Le32s(std::int32_t value)
{
    return Le32(static_cast<std::uint32_t>(value));
}

// One value of an Igor wave type as stored.
std::string WaveValue(int type, double value)
{
    switch (type)
    {
    case 2:
        return LeFloat(static_cast<float>(value));
    case 4:
        return LeDouble(value);
    case 8:
        return std::string(1, static_cast<char>(static_cast<std::int8_t>(value)));
    case 16:
        return Le16(static_cast<unsigned>(static_cast<std::int16_t>(value)) & 0xFFFF);
    case 32:
        return Le32s(static_cast<std::int32_t>(value));
    default:
        return Le32(static_cast<std::uint32_t>(value));
    }
}

int WaveWidth(int type)
{
    return type == 4 ? 8 : type == 8 ? 1 : type == 16 ? 2 : 4;
}

// A force file: the values from 384 on, column after column, and the " Force" tail. The record
// size puts the first value where the layout says, unless the test gives its own.
std::string ForceBytes(int type, int points, const std::vector<std::vector<double>>& columns,
                       std::optional<std::int32_t> givenRecordSize = {})
{
    const int nColumns = static_cast<int>(columns.size());
    const std::int64_t recordSize =
        givenRecordSize ? *givenRecordSize : 384 - 64 + std::int64_t{nColumns} * points * WaveWidth(type);
    std::string bytes(384, '\0');
    bytes.replace(0, 2, Le16(5));
    bytes.replace(4, 4, Le32(static_cast<std::uint32_t>(recordSize)));
    bytes.replace(80, 2, Le16(static_cast<unsigned>(type)));
    bytes.replace(132, 4, Le32s(points));
    bytes.replace(136, 4, Le32s(nColumns));
    for (const std::vector<double>& column : columns)
        for (double value : column)
            bytes += WaveValue(type, value);
    return bytes + " Force";
}

// A version 2 profile wave whose values start at 200.
std::string ProfileBytes(int type, int points, const std::vector<double>& values,
                         const char* name = "SectionWave")
{
    std::string bytes(200, '\0');
    bytes.replace(0, 2, Le16(2));
    bytes.replace(2, 4, Le32s(200 + points * WaveWidth(type)));
    bytes.replace(16, 2, Le16(static_cast<unsigned>(type)));
    bytes.replace(22, 11, name);
    bytes.replace(58, 4, Le32s(points));
    for (double value : values)
        bytes += WaveValue(type, value);
    return bytes;
}

class JeolAsylumReadersTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(JeolAsylumReadersTest, AJeolFileIsOneCurrentVoltageCurveOfItsVoltagesAndCurrents)
{
    const Read_t read = Read("iv.jeol", JeolBytes(3, {1, 2, 3, -1, 0, 1}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 1u);
    auto* pCurve = dynamic_cast<CCurveIV*>(read.arrGraphs[0].get());
    ASSERT_NE(pCurve, nullptr);
    ASSERT_EQ(pCurve->GetNumberOfLines(), 1);
    ASSERT_EQ(pCurve->GetNumberOfPoints(0), 3);
    const double lfExpected[3][2] = {{-1, 1}, {0, 2}, {1, 3}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, i), lfExpected[i][0]) << i;
        EXPECT_DOUBLE_EQ(pCurve->GetY(0, i), lfExpected[i][1]) << i;
    }
    EXPECT_EQ(pCurve->GetXUnit(), "V");
    EXPECT_EQ(pCurve->GetYUnit(), "nA");
    EXPECT_EQ(pCurve->GetComments(), "Converted from JEOL files");
}

TEST_F(JeolAsylumReadersTest, AShortJeolFileRepeatsTheLastValueItHolds)
{
    struct Case_t
    {
        const char* pszName;
        std::vector<float> values;
        std::vector<double> lfX;
        std::vector<double> lfY;
    };
    const std::vector<Case_t> cases = {
        {"voltages cut after the first", {1, 2, 3, -1}, {-1, -1, -1}, {1, 2, 3}},
        {"currents cut after the second", {1, 2}, {2, 2, 2}, {1, 2, 2}},
        {"no value at all", {}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case_t& c : cases)
    {
        // Half a float at the end is no value.
        const Read_t read = Read("short.jeol", JeolBytes(3, c.values) + "\x01\x02");
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        ASSERT_EQ(read.arrGraphs.size(), 1u) << c.pszName;
        const auto* pCurve = dynamic_cast<const CCurve*>(read.arrGraphs[0].get());
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_DOUBLE_EQ(pCurve->GetX(0, i), c.lfX[static_cast<std::size_t>(i)]) << c.pszName << " " << i;
            EXPECT_DOUBLE_EQ(pCurve->GetY(0, i), c.lfY[static_cast<std::size_t>(i)]) << c.pszName << " " << i;
        }
    }
}

TEST_F(JeolAsylumReadersTest, DamagedJeolFilesAreRefused)
{
    std::string cutBeforeCount = JeolBytes(3, {}).substr(0, 83);
    ExpectRefused("bad.jeol",
                  {
                      {"cut before its count", cutBeforeCount},
                      {"no point", JeolBytes(0, {1, 2})},
                      {"a negative count", JeolBytes(-3, {1, 2, 3, 4, 5, 6})},
                      {"more points than the file has bytes", JeolBytes(32767, {}).substr(0, 100)},
                  });
}

TEST_F(JeolAsylumReadersTest, AForceFileGivesACurveOfEachColumnAgainstTheFirst)
{
    const Read_t read = Read("pull.ibw", ForceBytes(2, 2, {{0.5, 1.5}, {10, 20}, {-1, -2}}));
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 2u);
    const double lfY[2][2] = {{10, 20}, {-1, -2}};
    for (std::size_t i = 0; i < 2; ++i)
    {
        const auto* pCurve = dynamic_cast<const CCurve*>(read.arrGraphs[i].get());
        ASSERT_NE(pCurve, nullptr);
        ASSERT_EQ(pCurve->GetNumberOfPoints(0), 2);
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, 0), 0.5);
        EXPECT_DOUBLE_EQ(pCurve->GetX(0, 1), 1.5);
        EXPECT_DOUBLE_EQ(pCurve->GetY(0, 0), lfY[i][0]);
        EXPECT_DOUBLE_EQ(pCurve->GetY(0, 1), lfY[i][1]);
        EXPECT_EQ(pCurve->GetXUnit(), "a.u.");
        EXPECT_EQ(pCurve->GetYUnit(), "a.u.");
        EXPECT_EQ(pCurve->GetXAxisText(false).GetText(), "X[#x]");
        EXPECT_EQ(pCurve->GetYAxisText(false).GetText(), "Y[#y]");
        EXPECT_EQ(pCurve->GetComments(), "Converted from Asylum files");
    }
}

TEST_F(JeolAsylumReadersTest, AProfileWaveOfEachTypeIsItsValuesAgainstTheirIndex)
{
    struct Case_t
    {
        int type;
        std::vector<double> values;
    };
    const std::vector<Case_t> cases = {
        {2, {0.25, -1.5, 3}}, {4, {1e-9, -2.5, 7}},        {8, {-128, 127, 5}},
        {16, {-32768, 1, 2}}, {32, {-2147483647.0, 0, 9}}, {64, {4294967294.0, 1, 2}},
    };
    for (const Case_t& c : cases)
    {
        const Read_t read = Read("profile.ibw", ProfileBytes(c.type, 3, c.values));
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.type;
        ASSERT_EQ(read.arrGraphs.size(), 1u) << c.type;
        const auto* pCurve = dynamic_cast<const CCurve*>(read.arrGraphs[0].get());
        ASSERT_EQ(pCurve->GetNumberOfPoints(0), 3) << c.type;
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_DOUBLE_EQ(pCurve->GetX(0, k), k) << c.type;
            EXPECT_FLOAT_EQ(pCurve->GetY(0, k), c.values[static_cast<std::size_t>(k)]) << c.type;
        }
    }
}

TEST_F(JeolAsylumReadersTest, WavesOfOtherTypesOrNamesAreNotRead)
{
    // Complex values are a format not read; another name is not a profile of this row at all.
    EXPECT_EQ(Read("complex.ibw", ForceBytes(1, 2, {{1, 2}, {3, 4}})).iResult, GRAPH_READ_UNKNOWN_FORMAT);
    const Read_t other = Read("other.ibw", ProfileBytes(2, 3, {1, 2, 3}, "OtherWaves!"));
    // Their bytes are more than 64 bits hold.
    std::string manyColumns = ForceBytes(4, 0x7FFFFFFF, {{1, 2}, {3, 4}});
    manyColumns.replace(136, 4, Le32s(0x7FFFFFFF));
    EXPECT_NE(other.iResult, GRAPH_READ_OK);
    EXPECT_TRUE(other.arrGraphs.empty());
    ExpectRefused("bad.ibw",
                  {
                      {"unsigned with the sign flag", ForceBytes(96, 2, {{1, 2}, {3, 4}})},
                      {"no point", ProfileBytes(2, 0, {})},
                      {"a negative count", ProfileBytes(2, -3, {1, 2, 3})},
                      {"values beyond the file", ForceBytes(2, 2, {{1, 2}, {3, 4}}, 100000)},
                      {"values before the file", ForceBytes(2, 2, {{1, 2}, {3, 4}}, -100)},
                      {"a record size of 2^31 - 1", ForceBytes(2, 2, {{1, 2}, {3, 4}}, 0x7FFFFFFF)},
                      {"2^31 - 1 points", ForceBytes(2, 0x7FFFFFFF, {{1, 2}, {3, 4}})},
                      {"2^31 - 1 columns of 2^31 - 1 doubles", manyColumns},
                      {"cut in its header", ProfileBytes(2, 3, {1, 2, 3}).substr(0, 60)},
                  });
}
