#include <gtest/gtest.h>

#include "acquisition/SavingOptions.h"
#include "common/GuiTest.h"
#include "common/TemporaryFolder.h"
#include "common/TestVideoCapture.h"
#include "console/WebCamView.h"

namespace
{
struct AspectCase_t
{
    int iVideoWidth;
    int iVideoHeight;
    int iClientWidth;
    int iClientHeight;
    int iWidth;
    int iHeight;
};

// The camera view's file names, over saving options of the test's own.
class WebCamViewTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_options.SetName("Sample");
        m_options.SetNumber("0041");
        SetSavingOptions(&m_options);
    }
    void TearDown() override
    {
        SetSavingOptions(nullptr);
        GuiTest::TearDown();
    }

    CTemporaryFolder m_folder;
    CSavingOptions m_options;
    CTestVideoCapture m_camera{{"Cam A"}};
};
} // namespace

TEST(WebCamViewAspectTest, OneSideOfTheClientStaysAndTheOtherTakesTheVideosRatio)
{
    constexpr AspectCase_t CASES[] = {
        // 400 x 4/3 = 533.33 exceeds 400: the height stays.
        {640, 480, 400, 400, 533, 400},
        // A tall video: the width stays.
        {480, 640, 400, 400, 400, 533},
        {640, 480, 640, 480, 640, 480},
        // Nothing known of a video of no size: the client stays.
        {0, 480, 300, 200, 300, 200},
        {640, 0, 300, 200, 300, 200},
    };
    for (const AspectCase_t& c : CASES)
    {
        const CSize fitted =
            CWebCamView::FitToAspectRatio(c.iVideoWidth, c.iVideoHeight, c.iClientWidth, c.iClientHeight);
        EXPECT_EQ(fitted.cx, c.iWidth) << c.iVideoWidth << " x " << c.iVideoHeight;
        EXPECT_EQ(fitted.cy, c.iHeight) << c.iVideoWidth << " x " << c.iVideoHeight;
    }
}

TEST_F(WebCamViewTest, DefaultNamesTakeTheNextNumbersOfTheAcquiredImagesAndOneSeparator)
{
    const CString strFolder = m_folder.Path().string().c_str();
    for (const CString& strGiven : {strFolder, strFolder + "/", strFolder + "\\"})
    {
        m_options.SetFolder(strGiven);
        m_options.SetNumber("0041");
        CWebCamView view;
        const CString strFirst = view.ChooseOutputFile(".bmp");
        const CString strSecond = view.ChooseOutputFile(".avi");
        EXPECT_EQ(strFirst.Right(16), "/Sample_0041.bmp") << strFirst.GetString();
        EXPECT_EQ(strSecond.Right(16), "/Sample_0042.avi") << strSecond.GetString();
        EXPECT_EQ(strFirst.Find("//"), -1) << strFirst.GetString();
        EXPECT_EQ(strFirst.Find("\\/"), -1) << strFirst.GetString();
        // The next acquired image goes on after them.
        EXPECT_EQ(m_options.GetNameWithNumber(), "Sample_0043");
    }
}
