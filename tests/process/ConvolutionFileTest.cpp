#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "common/ProcessLogTest.h"
#include "common/TemporaryFolder.h"
#include "process/ConvolutionFile.h"

namespace
{
// 25 values: the centre 1, the rest 0.
constexpr const char* IDENTITY = "0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0";

class ConvolutionFileTest : public ProcessLogTest
{
protected:
    void SetUp() override
    {
        ProcessLogTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        m_previousFolder = CIniFile::GetIniFolder();
        CIniFile::SetIniFolder(m_folder.Path().string().c_str());
        m_folder.WriteFile(CConvolutionFile::DEFAULT_FILE,
                           std::string("[Laplacian]\n\n    Values: ") + IDENTITY + "\n\n");
    }
    void TearDown() override
    {
        CIniFile::SetIniFolder(m_previousFolder);
        ProcessLogTest::TearDown();
    }
    std::string ReadUserFile() const
    {
        std::ifstream in(m_folder.Path() / CConvolutionFile::USER_FILE, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CTemporaryFolder m_folder;
    CString m_previousFolder;
};
} // namespace

TEST_F(ConvolutionFileTest, OnlyTextsOfExactly25NumbersLoad)
{
    m_folder.WriteFile(
        CConvolutionFile::USER_FILE,
        "[Short]\n\n    Values: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24\n\n"
        "[Long]\n\n    Values: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26\n\n"
        "[Mine]\n\n    Comment: kept\n    Values: 1;2;3;4;5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 "
        "21 22 23 24 25\n\n");
    CConvolutionFile file;
    file.m_bSaveOnDestroy = false;
    ASSERT_EQ(file.GetCount(), 2);
    EXPECT_GE(file.FindMatrix("Mine"), 0);
    EXPECT_GE(file.FindMatrix("Laplacian"), 0);
    EXPECT_EQ(file.FindMatrix("Short"), -1);
    EXPECT_EQ(file.FindMatrix("Long"), -1);
    CMx<double> values;
    CString name;
    file.GetMatrix(file.FindMatrix("Mine"), &values, &name);
    EXPECT_EQ(name, "Mine");
    ASSERT_EQ(values.GetWidth(), 5);
    ASSERT_EQ(values.GetHeight(), 5);
    EXPECT_EQ(values[0][4], 5.0);
    EXPECT_EQ(values[1][0], 6.0);
    EXPECT_EQ(values[4][4], 25.0);
    // Out of range: both outputs as they were.
    file.GetMatrix(2, &values, &name);
    EXPECT_EQ(name, "Mine");
    file.GetMatrix(-1, &values, &name);
    EXPECT_EQ(values[4][4], 25.0);
}

TEST_F(ConvolutionFileTest, AddedAndRemovedMatricesReachTheUserFileRoundedToTwoDecimals)
{
    {
        CConvolutionFile file;
        ASSERT_EQ(file.GetCount(), 1);
        CMx<double> values(5, 5);
        values.Fill(0.0);
        values[2][2] = 1.23456;
        values[0][0] = -0.5;
        file.AddMatrix("Sharp", values);
        file.AddMatrix("Gone", values);
        EXPECT_TRUE(file.RemoveMatrix("Gone"));
        EXPECT_FALSE(file.RemoveMatrix("Gone"));
    }
    const std::string text = ReadUserFile();
    EXPECT_NE(text.find("[Sharp]"), std::string::npos);
    EXPECT_EQ(text.find("[Gone]"), std::string::npos);
    EXPECT_NE(text.find("-0.50 0.00 0.00 0.00 0.00 "), std::string::npos);
    EXPECT_NE(text.find(" 1.23 "), std::string::npos);

    CConvolutionFile again;
    again.m_bSaveOnDestroy = false;
    ASSERT_EQ(again.GetCount(), 2);
    CMx<double> values;
    CString name;
    again.GetMatrix(again.FindMatrix("Sharp"), &values, &name);
    EXPECT_DOUBLE_EQ(values[2][2], 1.23);
    // The shipped matrix comes once, from the user file now.
    EXPECT_GE(again.FindMatrix("Laplacian"), 0);
}
