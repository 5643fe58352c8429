#include <gtest/gtest.h>

#include <vector>

#include "common/RecordingCmdUI.h"
#include "data/ImageSTM.h"
#include "platform/ui/MessageBox.h"
#include "view/CurveAnalysisHooks.h"
#include "view/ImageDialogsTest.h"

namespace
{
class WaveletCommandTest : public ImageDialogsTest
{
protected:
    void SetUp() override
    {
        ImageDialogsTest::SetUp();
        SetWaveletAnalysisRunner([](CImageSTM*, CCurve*, double, int, int, CWnd*) { return true; });
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params);
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetWaveletAnalysisRunner({});
        ImageDialogsTest::TearDown();
    }
    CSTMView* Open(int columns, int rows, const CMeasure& x, const CMeasure& y)
    {
        auto* pImage = new CImageSTM;
        pImage->SetSize(rows, columns);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                pImage->m_mxData[r][c] = static_cast<double>(r + c);
        pImage->UpdateLimits();
        pImage->SetXAmplitude(x);
        pImage->SetYAmplitude(y);
        pImage->SetZAmplitude(CMeasure(1.0, "nm"));
        pImage->SetTitle("scales");
        CDocument* pDoc = m_pApp->OpenGraphInNewDocument(pImage, false);
        return pDoc ? dynamic_cast<CSTMView*>(pDoc->GetFirstView()) : nullptr;
    }
    static int Update(CSTMView* pView, UINT nID)
    {
        CRecordingCmdUI ui;
        ui.m_nID = nID;
        pView->OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.m_iEnabled;
    }

    std::vector<MessageBoxParams_t> m_arrBoxes;
};

const char* const POWER_OF_TWO =
    "Please, adjust to a 2^n dimensioned image before proceeding. (You can use \"Redimension\")";
const char* const X_LENGTH =
    "Please, adjust X scale to a length unit before proceeding. (You can use \"Recalibrate\")";

TEST_F(WaveletCommandTest, EachFailedTestSetsItsBitAndTheLastOneGivesTheMessage)
{
    struct Case_t
    {
        const char* pszName;
        int columns, rows;
        CMeasure x, y;
        int expected;
        const char* pszText;
    };
    const Case_t cases[] = {
        {"square 2^n in nm", 128, 128, {100.0, "nm"}, {100.0, "nm"}, 0, ""},
        {"100 x 100", 100, 100, {100.0, "nm"}, {100.0, "nm"}, 2 | 4, POWER_OF_TWO},
        {"X in volts", 128, 128, {10.0, "V"}, {100.0, "nm"}, 8 | 16, X_LENGTH},
        {"not square",
         128,
         64,
         {100.0, "nm"},
         {100.0, "nm"},
         1,
         "Please, adjust to a square image before proceeding. (You can use \"Redimension\")"},
        {"unequal lengths",
         64,
         64,
         {100.0, "nm"},
         {50.0, "nm"},
         8,
         "X and Y scales must match before proceeding. (You can use \"Recalibrate\")"},
        {"Y in volts, columns 2^n",
         64,
         96,
         {2.0, "V"},
         {2.0, "V"},
         1 | 2 | 16 | 32,
         "Please, adjust Y scale to a length unit before proceeding. (You can use \"Recalibrate\")"},
    };
    for (const Case_t& test : cases)
    {
        CSTMView* pView = Open(test.columns, test.rows, test.x, test.y);
        ASSERT_NE(pView, nullptr) << test.pszName;
        CString text;
        EXPECT_EQ(pView->CheckSquareImageScales(&text), test.expected) << test.pszName;
        EXPECT_EQ(text, test.pszText) << test.pszName;
        EXPECT_EQ(pView->CheckSquareImageScales(nullptr), test.expected) << test.pszName;
    }
}

TEST_F(WaveletCommandTest, AFailingImageGetsTheStopMessageOnceAndNoTool)
{
    CSTMView* pView = Open(128, 128, CMeasure(10.0, "V"), CMeasure(100.0, "nm"));
    ASSERT_NE(pView, nullptr);
    pView->SendMessage(WM_COMMAND, ID_PROCESS_STM_WAVELET);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0].strText, X_LENGTH);
    EXPECT_EQ(m_arrBoxes[0].uType & MB_ICONMASK, MB_ICONHAND);
    EXPECT_FALSE(pView->IsProfileToolRunning());
    EXPECT_FALSE(pView->IsWaveletLine());
}

TEST_F(WaveletCommandTest, AGoodImageStartsTheProfileToolForTheWaveletsUntilAPlainProfile)
{
    CSTMView* pView = Open(64, 64, CMeasure(100.0, "nm"), CMeasure(100.0, "nm"));
    ASSERT_NE(pView, nullptr);
    pView->SendMessage(WM_COMMAND, ID_PROCESS_STM_WAVELET);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_TRUE(pView->IsProfileToolRunning());
    EXPECT_TRUE(pView->IsWaveletLine());
    pView->SendMessage(WM_COMMAND, ID_PROCESS_PROFILE);
    EXPECT_TRUE(pView->IsProfileToolRunning());
    EXPECT_FALSE(pView->IsWaveletLine());
}

TEST_F(WaveletCommandTest, TheCommandIsDisabledAndDoesNothingWithoutAWaveletAnalysis)
{
    CSTMView* pView = Open(100, 100, CMeasure(100.0, "nm"), CMeasure(100.0, "nm"));
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(Update(pView, ID_PROCESS_STM_WAVELET), 1);
    SetWaveletAnalysisRunner({});
    EXPECT_EQ(Update(pView, ID_PROCESS_STM_WAVELET), 0);
    pView->SendMessage(WM_COMMAND, ID_PROCESS_STM_WAVELET);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_FALSE(pView->IsProfileToolRunning());
}
} // namespace
