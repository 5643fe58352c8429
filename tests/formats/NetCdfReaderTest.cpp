#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/AllocationWatch.h"
#include "common/LogLines.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTM.h"
#include "files/ForeignBytes.h"
#include "files/GraphReader.h"
#include "files/GraphsReadFixture.h"
#include "formats/FileOpenFixture.h"
#include "formats/netcdf/NetCDFFile.h"
#include "foundation/ImageHeader.h"
#include "foundation/ZoltStream.h"

using foreign_bytes::Be32;
using foreign_bytes::BeDouble;
using foreign_bytes::BeFloat;

namespace
{
constexpr int NC_BYTE = 1;
constexpr int NC_CHAR = 2;
constexpr int NC_SHORT = 3;
constexpr int NC_INT = 4;
constexpr int NC_FLOAT = 5;
constexpr int NC_DOUBLE = 6;

std::string Be16(int iValue)
{
    return std::string{static_cast<char>((iValue >> 8) & 0xFF), static_cast<char>(iValue & 0xFF)};
}

std::string Padded(std::string strBytes)
{
    strBytes.resize((strBytes.size() + 3) / 4 * 4, '\0');
    return strBytes;
}

std::string Name(const std::string& strName)
{
    return Be32(static_cast<std::uint32_t>(strName.size())) + Padded(strName);
}

struct Attribute_t
{
    std::string strName;
    int iType;
    int nValues;
    std::string strValues;
};

Attribute_t Text(const std::string& strName, const std::string& strText)
{
    return {strName, NC_CHAR, static_cast<int>(strText.size()), strText};
}

std::string Attributes(const std::vector<Attribute_t>& attributes)
{
    if (attributes.empty())
        return Be32(0) + Be32(0);
    std::string strBytes = Be32(12) + Be32(static_cast<std::uint32_t>(attributes.size()));
    for (const Attribute_t& a : attributes)
        strBytes += Name(a.strName) + Be32(static_cast<std::uint32_t>(a.iType)) +
                    Be32(static_cast<std::uint32_t>(a.nValues)) + Padded(a.strValues);
    return strBytes;
}

struct Variable_t
{
    std::string strName;
    std::vector<int> dimensions;
    std::vector<Attribute_t> attributes;
    int iType;
    std::string strData;
    int iSize = -1;
};

Variable_t Scalar(const std::string& strName, double lfValue, const std::string& strUnit = {})
{
    Variable_t variable{strName, {}, {}, NC_DOUBLE, BeDouble(lfValue)};
    if (!strUnit.empty())
        variable.attributes.push_back(Text("var_unit", strUnit));
    return variable;
}

// A classic file: the dimensions, global attributes and variables, their data after the header in
// the order given.
struct NetCdf_t
{
    char chVersion = 1;
    std::vector<std::pair<std::string, int>> dimensions = {{"dimx", 3}, {"dimy", 2}};
    std::vector<Attribute_t> globals = {Text("title", "scan"), {"count", NC_INT, 1, Be32(7)}};
    std::vector<Variable_t> variables;

    std::string Header(int iDataStart) const
    {
        std::string strBytes = std::string("CDF") + chVersion + Be32(0) + Be32(10) +
                               Be32(static_cast<std::uint32_t>(dimensions.size()));
        for (const auto& [strName, iLength] : dimensions)
            strBytes += Name(strName) + Be32(static_cast<std::uint32_t>(iLength));
        strBytes += Attributes(globals) + Be32(11) + Be32(static_cast<std::uint32_t>(variables.size()));
        int iBegin = iDataStart;
        for (const Variable_t& v : variables)
        {
            strBytes += Name(v.strName) + Be32(static_cast<std::uint32_t>(v.dimensions.size()));
            for (int iId : v.dimensions)
                strBytes += Be32(static_cast<std::uint32_t>(iId));
            strBytes += Attributes(v.attributes) + Be32(static_cast<std::uint32_t>(v.iType)) +
                        Be32(static_cast<std::uint32_t>(v.iSize == -1 ? static_cast<int>(v.strData.size())
                                                                      : v.iSize)) +
                        Be32(static_cast<std::uint32_t>(iBegin));
            iBegin += static_cast<int>(Padded(v.strData).size());
        }
        return strBytes;
    }
    std::string Bytes() const
    {
        std::string strBytes = Header(static_cast<int>(Header(0).size()));
        for (const Variable_t& v : variables)
            strBytes += Padded(v.strData);
        return strBytes;
    }
};

std::string Shorts(const std::vector<int>& values)
{
    std::string strBytes;
    for (int v : values)
        strBytes += Be16(v);
    return strBytes;
}

// The variables of an image of 3 x 2 shorts 1 ... 6, 10 x 20 nm, dz 0.5, Z in nm.
NetCdf_t ImageFile()
{
    NetCdf_t file;
    file.variables = {{"H", {1, 0}, {Text("var_unit", "nm")}, NC_SHORT, Shorts({1, 2, 3, 4, 5, 6})},
                      Scalar("rangex", 10, "nm"),
                      Scalar("rangey", 20, "nm"),
                      {"rangez", {}, {Text("unit", "nm")}, NC_DOUBLE, BeDouble(0)},
                      Scalar("dz", 0.5),
                      Scalar("offsetx", 2, "um"),
                      {"bias", {}, {Text("var_unit", "V")}, NC_FLOAT, BeFloat(1.5f)},
                      {"points", {}, {}, NC_INT, Be32(256)},
                      {"comment", {0}, {}, NC_CHAR, "hello"}};
    return file;
}
} // namespace

// The parser over files written by the test.
class NetCdfParserTest : public ZoltAppTest
{
protected:
    bool Parse(const std::string& strBytes)
    {
        m_strPath = m_folder.WriteFile("file.nc", strBytes);
        return m_stream.Open(m_strPath.c_str()) && m_file.Read(&m_stream);
    }

    CTemporaryFolder m_folder;
    std::string m_strPath;
    CZoltStream m_stream;
    CNetCDFFile m_file;
};

TEST_F(NetCdfParserTest, TheHeaderGivesDimensionsAttributesAndVariables)
{
    NetCdf_t file = ImageFile();
    // A 5-byte name takes 8 bytes, a 3-value short attribute 8; two variables of one name.
    file.dimensions.push_back({"five5", 9});
    file.globals.push_back({"shorts", NC_SHORT, 3, Shorts({1, 2, 3})});
    file.variables.push_back({"odd", {}, {}, NC_SHORT, std::string(3, '\0')});
    file.variables.push_back({"H", {}, {}, NC_BYTE, "x"});
    ASSERT_TRUE(Parse(file.Bytes()));
    int iLength = 0;
    ASSERT_TRUE(m_file.FindDimLength("five5", &iLength));
    EXPECT_EQ(iLength, 9);
    EXPECT_FALSE(m_file.FindDimLength("Dimx", &iLength));
    ASSERT_EQ(m_file.GetGlobalAttCount(), 3);
    EXPECT_EQ(m_file.GetGlobalAtt(2)->m_arrValues.size(), 3u);
    EXPECT_DOUBLE_EQ(m_file.GetGlobalAtt(2)->m_arrValues[2].GetValue(), 3.0);
    EXPECT_EQ(m_file.GetGlobalAtt(3), nullptr);
    ASSERT_EQ(m_file.GetVarCount(), 11);
    int iType = 0;
    ASSERT_TRUE(m_file.GetVarType("H", &iType));
    EXPECT_EQ(iType, NC_SHORT) << "the first of two variables of one name";
    CString strText;
    EXPECT_TRUE(m_file.GetAttText("rangex", "var_unit", &strText, -1));
    EXPECT_EQ(strText, "nm");
    EXPECT_TRUE(m_file.GetAttText("", "", &strText, 0));
    EXPECT_EQ(strText, "scan");
    EXPECT_FALSE(m_file.GetAttText("", "", &strText, 1)) << "a numeric attribute has no text";
    EXPECT_EQ(strText, "");
    double lfValue = 0;
    EXPECT_TRUE(m_file.GetScalar("rangey", &lfValue));
    EXPECT_DOUBLE_EQ(lfValue, 20.0);
    EXPECT_TRUE(m_file.GetScalar("bias", &lfValue));
    EXPECT_DOUBLE_EQ(lfValue, 1.5);
    EXPECT_FALSE(m_file.GetScalar("comment", &lfValue)) << "a variable with a dimension is no scalar";
    std::vector<char> buffer(16);
    EXPECT_FALSE(m_file.ReadVarData16("odd", buffer.data(), -1));
    std::vector<std::int16_t> shorts(6);
    ASSERT_TRUE(m_file.ReadVarData16("H", shorts.data(), -1));
    EXPECT_EQ(shorts[5], 6);
    // One object reads one header.
    EXPECT_FALSE(m_file.Read(&m_stream));
}

TEST_F(NetCdfParserTest, MalformedHeadersFail)
{
    const auto Changed = [](auto change)
    {
        NetCdf_t file = ImageFile();
        change(file);
        return file.Bytes();
    };
    const std::string strGood = ImageFile().Bytes();
    std::string strTagZeroCountOne = strGood;
    // The global attribute list begins after the magic, numrecs and the two dimensions.
    const std::size_t iGlobals = 8 + 8 + 2 * (4 + 4 + 4);
    strTagZeroCountOne.replace(iGlobals, 8, Be32(0) + Be32(1));
    std::string strTagZeroCountZero = Changed([](NetCdf_t& f) { f.globals.clear(); });
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        bool bParses;
    } cases[] = {
        {"the whole file", strGood, true},
        {"attributes absent", strTagZeroCountZero, true},
        {"attributes absent with a count of 1", strTagZeroCountOne, false},
        {"version 2", Changed([](NetCdf_t& f) { f.chVersion = 2; }), false},
        {"empty", "", false},
        {"inside the dimensions", strGood.substr(0, 20), false},
        {"inside the attributes", strGood.substr(0, iGlobals + 12), false},
        {"inside the variables", strGood.substr(0, 120), false},
        {"a type of 7", Changed([](NetCdf_t& f) { f.variables[0].iType = 7; }), false},
        {"data beyond the file", Changed([](NetCdf_t& f) { f.variables[0].iSize = 0x7FFFFF00; }), false},
        {"negative size", Changed([](NetCdf_t& f) { f.variables[0].iSize = -4; }), false},
        {"a negative dimension id", Changed([](NetCdf_t& f) { f.variables[0].dimensions = {-1}; }), false},
    };
    for (const auto& c : cases)
    {
        CNetCDFFile file;
        const std::string strPath = m_folder.WriteFile("case.nc", c.strBytes);
        CZoltStream stream;
        ASSERT_TRUE(stream.Open(strPath.c_str())) << c.pszCase;
        CAllocationWatch watch;
        EXPECT_EQ(file.Read(&stream) != FALSE, c.bParses) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE) << c.pszCase;
    }
}

// Files read through the format table of an application object, whose start registers the reader.
class NetCdfReaderTest : public GraphsReadFixture
{
protected:
    int Read(const std::string& bytes) { return ReadAll("scan.nc", bytes); }
    CString Header(const char* pszSection, const char* pszKey) const
    {
        return Image()->GetHeader()->GetString(pszSection, pszKey);
    }
};

TEST_F(NetCdfReaderTest, AnImageTurnedWithItsHeaderOfEveryVariable)
{
    ASSERT_EQ(Read(ImageFile().Bytes()), GRAPH_READ_OK);
    const CImageSTM* pImage = Image();
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 2);
    ASSERT_EQ(pImage->GetColumns(), 3);
    // The first value of the file is the last pixel: turned by 180 degrees.
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][2], 0.5);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[1][0], 1.5);
    EXPECT_DOUBLE_EQ(pImage->m_mxData[0][0], 3.0);
    EXPECT_EQ(Header("Control", "X Amplitude"), "10 nm");
    EXPECT_EQ(Header("Control", "Y Amplitude"), "20 nm");
    EXPECT_EQ(Header("General Info", "Z Amplitude"), "2.5 nm");
    EXPECT_EQ(Header("Control", "X Offset"), "2 \xB5m");
    EXPECT_FALSE(Image()->GetHeader()->HasKey("Control", "Y Offset"));
    EXPECT_EQ(Header("NetCDF Variables", "bias"), "1.5 V");
    EXPECT_EQ(Header("NetCDF Variables", "points"), "256");
    EXPECT_EQ(Header("NetCDF Variables", "dz"), "0.5");
    EXPECT_EQ(Header("NetCDF Variables", "comment"), "hello");
    EXPECT_EQ(Header("NetCDF Variables", "H"), "Not able to dump variable");
    EXPECT_EQ(Header("NetCDF Attributes", "title"), "scan");
    EXPECT_TRUE(Image()->GetHeader()->HasKey("NetCDF Attributes", "count"));
    EXPECT_EQ(Header("NetCDF Attributes", "count"), "");
    EXPECT_EQ(pImage->GetComments(), "Converted from NetCDF files");
    EXPECT_EQ(pImage->GetVersion(), "1.0 (April 2000)");
}

TEST_F(NetCdfReaderTest, DataTypesUnitsAndNamesAsTheImportFindsThem)
{
    const auto Changed = [](auto change)
    {
        NetCdf_t file = ImageFile();
        change(file);
        return file.Bytes();
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
        double lfFirstPixel;
        const char* pszXAmplitude;
    } cases[] = {
        {"bytes, 0xFF as -1",
         Changed(
             [](NetCdf_t& f) {
                 f.variables[0] = {"H", {1, 0}, {}, NC_BYTE, "\xFF\x02\x03\x04\x05\x06"};
             }),
         -0.5, "10 nm"},
        {"ints",
         Changed(
             [](NetCdf_t& f) {
                 f.variables[0] = {"H", {1, 0}, {}, NC_INT, Be32(8) + std::string(20, 'x')};
             }),
         4, "10 nm"},
        {"floats from FloatField",
         Changed(
             [](NetCdf_t& f) {
                 f.variables[0] = {"FloatField", {1, 0}, {}, NC_FLOAT, BeFloat(3) + std::string(20, '\0')};
             }),
         1.5, "10 nm"},
        {"H before FloatField",
         Changed(
             [](NetCdf_t& f) {
                 f.variables.push_back(
                     {"FloatField", {1, 0}, {}, NC_FLOAT, BeFloat(9) + std::string(20, '\0')});
             }),
         0.5, "10 nm"},
        {"doubles",
         Changed(
             [](NetCdf_t& f) {
                 f.variables[0] = {"H", {1, 0}, {}, NC_DOUBLE, BeDouble(-2) + std::string(40, '\0')};
             }),
         -1, "10 nm"},
        {"mm", Changed([](NetCdf_t& f) { f.variables[1] = Scalar("rangex", 0.5, "mm"); }), 0.5, "500 \xB5m"},
        {"m reads as angstrom", Changed([](NetCdf_t& f) { f.variables[1] = Scalar("rangex", 0.5, "m"); }),
         0.5, "0.5 \xC5"},
        {"Grad", Changed([](NetCdf_t& f) { f.variables[1] = Scalar("rangex", 3, "Grad"); }), 0.5, "3 Deg"},
    };
    for (const auto& c : cases)
    {
        ASSERT_EQ(Read(c.strBytes), GRAPH_READ_OK) << c.pszCase;
        ASSERT_NE(Image(), nullptr) << c.pszCase;
        EXPECT_DOUBLE_EQ(Image()->m_mxData[1][2], c.lfFirstPixel) << c.pszCase;
        EXPECT_EQ(Header("Control", "X Amplitude"), c.pszXAmplitude) << c.pszCase;
    }
    // An offset without a unit text is left out.
    ASSERT_EQ(Read(Changed([](NetCdf_t& f) { f.variables[5] = Scalar("offsetx", 2); })), GRAPH_READ_OK);
    EXPECT_FALSE(Image()->GetHeader()->HasKey("Control", "X Offset"));
}

TEST_F(NetCdfReaderTest, AFileWithoutARequiredNameOrItsDataGivesThree)
{
    const auto Changed = [](auto change)
    {
        NetCdf_t file = ImageFile();
        change(file);
        return file.Bytes();
    };
    const auto Without = [&](const char* pszName)
    {
        return Changed(
            [pszName](NetCdf_t& f)
            {
                for (Variable_t& v : f.variables)
                    if (v.strName == pszName)
                        v.strName = "gone";
            });
    };
    const struct
    {
        const char* pszCase;
        std::string strBytes;
    } cases[] = {
        {"no dz", Without("dz")},
        {"no rangex", Without("rangex")},
        {"no data", Without("H")},
        {"no unit of rangez", Changed([](NetCdf_t& f) { f.variables[3].attributes.clear(); })},
        {"no dimy", Changed([](NetCdf_t& f) { f.dimensions[1].first = "dimz"; })},
        {"fewer values than pixels", Changed(
                                         [](NetCdf_t& f) {
                                             f.variables[0].strData = Shorts({1, 2, 3, 4, 5});
                                         })},
        {"2^31 - 1 columns", Changed([](NetCdf_t& f) { f.dimensions[0].second = 0x7FFFFFFF; })},
        {"2^31 - 1 of both", Changed(
                                 [](NetCdf_t& f) {
                                     f.dimensions = {{"dimx", 0x7FFFFFFF}, {"dimy", 0x7FFFFFFF}};
                                 })},
        {"no rows", Changed([](NetCdf_t& f) { f.dimensions[1].second = 0; })},
        {"version 2", Changed([](NetCdf_t& f) { f.chVersion = 2; })},
        {"a dimension count of 2^31 - 1", ImageFile().Bytes().replace(12, 4, Be32(0x7FFFFFFF))},
        {"a name of 2^31 - 1 bytes", ImageFile().Bytes().replace(16, 4, Be32(0x7FFFFFFF))},
        {"truncated", ImageFile().Bytes().substr(0, 200)},
        {"garbage", "CDF\x01" + std::string(400, '\xC3')},
    };
    for (const auto& c : cases)
    {
        CAllocationWatch watch;
        EXPECT_EQ(Read(c.strBytes), GRAPH_READ_UNREADABLE) << c.pszCase;
        watch.Stop();
        EXPECT_LT(watch.GetLargest(), c.strBytes.size() + CZoltStream::BUFFER_SIZE) << c.pszCase;
        EXPECT_EQ(m_graphs.GetSize(), 0) << c.pszCase;
    }
    EXPECT_TRUE(LogContains("3 x 2 values of H are not in the file"));
}

class NetCdfFileOpenTest : public FileOpenFixture
{
};

TEST_F(NetCdfFileOpenTest, AFileOpensIntoAnImageDocument)
{
    const std::vector<CDocument*> images = Open("scan.nc", ImageFile().Bytes(), &CZoltApp::m_pDocTemplateSTM);
    EXPECT_EQ(images.size(), 1u);
    EXPECT_TRUE(m_arrBoxes.empty()) << (m_arrBoxes.empty() ? "" : m_arrBoxes[0].GetString());
}
