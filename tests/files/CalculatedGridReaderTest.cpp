#include <gtest/gtest.h>

#include <string>

#include "files/ForeignReadFixture.h"

namespace
{
const std::string SIGNATURE = "#             - G R I D  2 D -                Quenby Velmar, November 1998\n";

class CalculatedGridReaderTest : public ForeignReadFixture
{
};
} // namespace

TEST_F(CalculatedGridReaderTest, EachBlockIsAColumnOfTheLastNumbersOfItsLines)
{
    // Column 0 with a comment inside and a line of three numbers; column 2 longer than the first.
    const Read_t read = Read("grid.txt", SIGNATURE + "0 0 1\n0 1 2\n# a comment\n0 2 3\n1 2 0.5\n"
                                                     "\n"
                                                     "1 0 5\n1 1 6\n1 2 7\n1 3 8\n"
                                                     " \n"
                                                     "2 0 9\n2 1 10\n2 2 11\n2 3 12\n2 4 99\n"
                                                     "\n\n"
                                                     "3 0 100\n");
    ASSERT_EQ(read.iResult, GRAPH_READ_OK);
    ASSERT_EQ(read.arrGraphs.size(), 1u);
    CImageSTM* pImage = read.Image(0);
    ASSERT_NE(pImage, nullptr);
    ASSERT_EQ(pImage->GetRows(), 4);
    ASSERT_EQ(pImage->GetColumns(), 3);
    EXPECT_EQ(pImage->m_mxData[0][0], 1.0);
    EXPECT_EQ(pImage->m_mxData[2][0], 3.0);
    EXPECT_EQ(pImage->m_mxData[3][0], 0.5);
    EXPECT_EQ(pImage->m_mxData[3][1], 8.0);
    EXPECT_EQ(pImage->m_mxData[3][2], 12.0);
    EXPECT_EQ(pImage->GetXAmplitude().GetUnit(), "\xC5");
    EXPECT_DOUBLE_EQ(pImage->GetXAmplitude().GetValue("\xC5"), 1.0);
    EXPECT_DOUBLE_EQ(pImage->GetYAmplitude().GetValue("\xC5"), 1.0);
    EXPECT_EQ(pImage->GetAcquisitionChannel(), "Calculated");
    EXPECT_EQ(pImage->GetHeadType(), "STM");
    EXPECT_EQ(pImage->GetZUnit(), "a.u.");
    EXPECT_DOUBLE_EQ(pImage->GetZAmplitude().GetValue("a.u."), 11.5);
}

TEST_F(CalculatedGridReaderTest, TheFileEndsAtAnSLineOrTheEndOfTheStream)
{
    struct Case_t
    {
        const char* pszName;
        std::string text;
        int iColumns;
    };
    const Case_t cases[] = {
        // The lines of a block an "S" line cuts short do not reach the image.
        {"S line", "1\n2\n\n3\n4\n\n5\nS\n6\n7\n\n", 2},
        {"end of stream after a block", "1\n2\n\n3\n4\n", 2},
        {"single blank then end of stream", "1\n2\n \n3\n4\n \n", 2},
        {"two single blanks", "1\n2\n \n \n3\n4\n\n", 1},
    };
    for (const Case_t& c : cases)
    {
        const Read_t read = Read("grid.txt", SIGNATURE + c.text);
        ASSERT_EQ(read.iResult, GRAPH_READ_OK) << c.pszName;
        CImageSTM* pImage = read.Image(0);
        ASSERT_NE(pImage, nullptr) << c.pszName;
        EXPECT_EQ(pImage->GetRows(), 2) << c.pszName;
        EXPECT_EQ(pImage->GetColumns(), c.iColumns) << c.pszName;
        EXPECT_EQ(pImage->m_mxData[1][c.iColumns - 1], 2.0 * c.iColumns) << c.pszName;
    }
}

TEST_F(CalculatedGridReaderTest, AShortBlockOrNoWholeBlockIsRefused)
{
    ExpectRefused("grid.txt", {
                                  {"later block shorter", SIGNATURE + "1\n2\n3\n\n4\n5\n\n"},
                                  {"last block cut by the end", SIGNATURE + "1\n2\n3\n\n4\n5\n6\n\n7\n"},
                                  {"signature only", SIGNATURE},
                                  {"empty line first", SIGNATURE + "\n1\n2\n\n"},
                                  {"comments only", SIGNATURE + "# a\n# b\n\n"},
                                  {"S at once", SIGNATURE + "S\n1\n\n"},
                              });
}
