#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/PiezoFile.h"
#include "common/NonAsciiIniFolderTest.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/CodePage.h"

namespace
{
// The settings folder is a folder named with non-ASCII letters inside the test's own folder.
class PiezoFileTest : public NonAsciiIniFolderTest
{
protected:
    void SetUp() override
    {
        NonAsciiIniFolderTest::SetUp();
        std::ofstream(m_iniFolder / CPiezoFile::DEFAULT_FILE) << "";
    }
    void WriteUserFile(const std::string& strBytes) const
    {
        std::ofstream(m_iniFolder / CPiezoFile::USER_FILE, std::ios::binary) << strBytes;
    }
    std::string ReadUserFile() const
    {
        std::ifstream in(m_iniFolder / CPiezoFile::USER_FILE, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The current set of a file: one fit of an image of 256 rows and 512 columns.
    static void FillSet(CPiezoFile& file, float fFirst)
    {
        const float tfA[3] = {fFirst, 0.5f, 0.25f};
        const float tfB[3] = {1.0f, 2.0f, 3.0f};
        const float tfInvA[3] = {-1.0f, -2.0f, -3.0f};
        const float tfInvB[3] = {4.0f, 5.0f, 6.0f};
        file.SetCoefficients(tfA, tfB, tfInvA, tfInvB);
        file.SetImageRows(256);
        file.SetImageColumns(512);
        file.SetSizeX(20000);
        file.SetSizeY(10000);
        file.SetFrequency(2.5);
        file.SetXYGain(10.0);
        file.SetDirectionX(-1);
        file.SetDirectionY(-1);
    }
};

TEST_F(PiezoFileTest, CoefficientKeysCarryTheSetBetweenLetterAndIndex)
{
    CStringsArray arrKeys;
    arrKeys.Add("left over");
    CPiezoFile::GetCoefficientKeys("Scanner", 1, arrKeys);
    ASSERT_EQ(arrKeys.GetSize(), 12);
    EXPECT_EQ(arrKeys[0], "a1_0");
    EXPECT_EQ(arrKeys[5], "b1_2");
    EXPECT_EQ(arrKeys[10], "Inv_b1_1");
}

TEST_F(PiezoFileTest, ASavedSetLoadsBackFromTheFileWithItsSixDigits)
{
    {
        CPiezoFile file;
        FillSet(file, 0.123456789f);
        ASSERT_TRUE(file.StoreSet("Tube"));
    }
    const std::string strText = ReadUserFile();
    EXPECT_NE(strText.find("NumRows0: 256"), std::string::npos) << strText;
    EXPECT_NE(strText.find("NumCols0: 512"), std::string::npos);
    EXPECT_NE(strText.find("a0_0: 0.123457"), std::string::npos);
    EXPECT_NE(strText.find("Original image direction x0: Backward"), std::string::npos);
    EXPECT_NE(strText.find("Number of different sets: 1"), std::string::npos);

    CPiezoFile file;
    file.LoadSet("Tube", 0);
    EXPECT_EQ(file.GetImageRows(), 256);
    EXPECT_EQ(file.GetImageColumns(), 512);
    EXPECT_EQ(file.GetSizeX(), 20000);
    EXPECT_EQ(file.GetSizeY(), 10000);
    EXPECT_EQ(file.GetFrequency(), 2.5);
    EXPECT_EQ(file.GetXYGain(), 10.0);
    EXPECT_EQ(file.GetDirectionX(), -1);
    EXPECT_EQ(file.GetDirectionY(), -1);
    float tfA[3], tfB[3], tfInvA[3], tfInvB[3];
    file.GetCoefficients(tfA, tfB, tfInvA, tfInvB);
    EXPECT_EQ(tfA[0], 0.123457f);
    EXPECT_EQ(tfInvB[2], 6.0f);
    EXPECT_TRUE(m_arrBoxes.empty());
}

TEST_F(PiezoFileTest, FourSavesKeepTheLastThreeNewestFirstAndNoKeepsTheFile)
{
    CPiezoFile file;
    for (int i = 1; i <= 4; ++i)
    {
        FillSet(file, static_cast<float>(i));
        ASSERT_TRUE(file.StoreSet("Tube"));
    }
    // The first save met a new name; the other three asked.
    EXPECT_EQ(m_arrBoxes.size(), 3u);
    EXPECT_EQ(file.GetNumber("Tube", CPiezoFile::KEY_SET_COUNT), 3.0);
    for (int iSet = 0; iSet < 3; ++iSet)
    {
        file.LoadSet("Tube", iSet);
        float tfA[3], tfB[3], tfInvA[3], tfInvB[3];
        file.GetCoefficients(tfA, tfB, tfInvA, tfInvB);
        EXPECT_EQ(tfA[0], static_cast<float>(4 - iSet)) << iSet;
    }
    m_iAnswer = IDNO;
    FillSet(file, 9.0f);
    EXPECT_FALSE(file.StoreSet("Tube"));
    EXPECT_EQ(m_arrBoxes.back(), "This Piezo name is already in the list. Overwrite it?");
    EXPECT_EQ(file.GetNumber("Tube", "a0_0"), 4.0);
}

TEST_F(PiezoFileTest, ShiftingThreeNoneAndAHandEditedFive)
{
    WriteUserFile("[Five]\n\n"
                  "    Number of different sets: 5\n"
                  "    a0_0: 10\n    a1_0: 11\n    a2_0: 12\n    a3_0: 13\n    a4_0: 14\n\n"
                  "[Three]\n\n"
                  "    Number of different sets: 3\n"
                  "    a0_0: 0\n    a1_0: 1\n    a2_0: 2\n    NumRows2: 64\n    NumRows1: 32\n\n");
    CPiezoFile file;
    file.ShiftSets("Three");
    EXPECT_EQ(file.GetNumber("Three", CPiezoFile::KEY_SET_COUNT), 3.0);
    EXPECT_EQ(file.GetNumber("Three", "a2_0"), 1.0);
    EXPECT_EQ(file.GetNumber("Three", "a1_0"), 0.0);
    // Set 0 keeps its values until the caller writes the new one.
    EXPECT_EQ(file.GetNumber("Three", "a0_0"), 0.0);
    EXPECT_EQ(file.GetNumber("Three", "NumRows2"), 32.0);

    file.ShiftSets("None");
    EXPECT_EQ(file.GetNumber("None", CPiezoFile::KEY_SET_COUNT), 1.0);
    EXPECT_FALSE(file.HasKey("None", "a1_0"));

    file.ShiftSets("Five");
    EXPECT_EQ(file.GetNumber("Five", CPiezoFile::KEY_SET_COUNT), 3.0);
    EXPECT_EQ(file.GetNumber("Five", "a2_0"), 11.0);
    EXPECT_EQ(file.GetNumber("Five", "a1_0"), 10.0);
    // Beyond the three sets the keys stay, never read again.
    EXPECT_EQ(file.GetNumber("Five", "a3_0"), 13.0);
    EXPECT_EQ(file.GetNumber("Five", "a4_0"), 14.0);
    // And the shift reached the file.
    EXPECT_NE(ReadUserFile().find("a2_0: 11"), std::string::npos);
}

TEST_F(PiezoFileTest, LoadingClampsTheIndexReadsDirectionsExactlyAndRefusesEmptyCounts)
{
    // Both sets have all their coefficients, which a set must have to load.
    std::string strCoefficients;
    for (const char* pszKey : {"a", "b", "Inv_a", "Inv_b"})
        for (int iSet = 0; iSet < 2; ++iSet)
            for (int j = 0; j < 3; ++j)
                strCoefficients +=
                    "    " + std::string(pszKey) + std::to_string(iSet) + "_" + std::to_string(j) + ": 0\n";
    WriteUserFile("[Two]\n\n"
                  "    Number of different sets: 2\n"
                  "    NumRows0: 100\n    NumRows1: 200\n"
                  "    Original image direction x1: backward\n"
                  "    Original image direction x0: Backward\n    Original image direction y0: Down\n" +
                  strCoefficients +
                  "\n[Empty]\n\n    Number of different sets: 0\n    NumRows0: 7\n\n"
                  "[Negative]\n\n    Number of different sets: -2\n    NumRows0: 7\n\n");
    CPiezoFile file;
    // Other keys the sets lack are invented, which the user is told of unless told not to be.
    file.m_bWarningsOff = true;
    struct Case_t
    {
        int iSet;
        int iRows;
        int iDirectionX;
        int iDirectionY;
    };
    // Set 1 writes its direction in lower case and has no Y direction: both read as +1.
    const Case_t tCases[] = {{5, 200, 1, 1}, {1, 200, 1, 1}, {0, 100, -1, -1}, {-3, 100, -1, -1}};
    for (const Case_t& c : tCases)
    {
        file.LoadSet("Two", c.iSet);
        EXPECT_EQ(file.GetImageRows(), c.iRows) << c.iSet;
        EXPECT_EQ(file.GetDirectionX(), c.iDirectionX) << c.iSet;
        EXPECT_EQ(file.GetDirectionY(), c.iDirectionY) << c.iSet;
    }
    // A count of 0, a negative one or none loads nothing.
    for (const char* pszName : {"Empty", "Negative", "Missing"})
    {
        file.LoadSet(pszName, 0);
        EXPECT_EQ(file.GetImageRows(), 100) << pszName;
    }
    EXPECT_TRUE(m_arrBoxes.empty());
    file.LoadSet("", 0);
    file.StoreSet("");
    ASSERT_EQ(m_arrBoxes.size(), 2u);
    EXPECT_EQ(m_arrBoxes[0], "No Valid Name. Please type another");
    EXPECT_EQ(m_arrBoxes[1], "No Valid Name. Please type another");
    EXPECT_EQ(file.GetImageRows(), 100);
}
} // namespace

TEST_F(PiezoFileTest, ASetMissingACoefficientSaysSoAndLoadsNothing)
{
    WriteUserFile("[Grating]\r\n"
                  "    Number of different sets: 9\r\n"
                  "    NumRows0: 64\r\n"
                  "    a0_0: 1.5\r\n"
                  "    a0_1: 2\r\n");
    CPiezoFile file;
    FillSet(file, 7.0f);
    m_arrBoxes.clear();
    file.LoadSet("Grating", 0);
    EXPECT_EQ(m_arrBoxes, std::vector<CString>{"Error reading Non Linear Coefficients"});
    float tfA[3], tfB[3], tfInvA[3], tfInvB[3];
    file.GetCoefficients(tfA, tfB, tfInvA, tfInvB);
    EXPECT_EQ(tfA[0], 7.0f);
    EXPECT_EQ(file.GetImageRows(), 256);
}
