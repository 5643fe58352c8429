#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/MovFramesTimes.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "movies/DialogMovieFromSTMImages.h"
#include "movies/MovieAssembly.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessagePump.h"
#include "platform/win/Files.h"
#include "resources/Resource.h"

namespace
{
class DialogMovieFromSTMImagesTest : public GraphDocumentsTest
{
protected:
    void TearDown() override
    {
        SetDialogTestHook({});
        for (const std::string& path : m_arrMade)
            std::filesystem::remove(path);
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // An open image of side x side, its values first + r side + c, acquired at 12:mm:ss.ms.
    CImageSTM* OpenTimedImage(int side, int minute, int second, int millisecond, double first,
                              const char* pszZUnit = "nm")
    {
        CImageSTM* pImage = OpenImage(side, minute);
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                pImage->m_mxData[r][c] = first + r * side + c;
        pImage->UpdateLimits();
        pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), pszZUnit));
        SYSTEMTIME time{};
        time.wYear = 2024;
        time.wMonth = 3;
        time.wDay = 1;
        time.wHour = 12;
        time.wMinute = static_cast<WORD>(minute);
        time.wSecond = static_cast<WORD>(second);
        time.wMilliseconds = static_cast<WORD>(millisecond);
        pImage->SetAcquisitionTime(CDateTime(time));
        return pImage;
    }
    static std::string TemporaryFolder()
    {
        char szFolder[MAX_PATH + 1] = {};
        GetTempPathA(MAX_PATH, szFolder);
        return szFolder;
    }
    std::vector<std::string> m_arrMade;
};

TEST_F(DialogMovieFromSTMImagesTest, TheCandidatesAreTheImagesOfOneSizeByTime)
{
    CImageSTM* pLate = OpenTimedImage(8, 0, 5, 0, 0.0);
    OpenTimedImage(4, 0, 0, 0, 0.0);
    OpenTimedImage(8, 0, 1, 0, 100.0);
    OpenTimedImage(8, 0, 3, 0, 200.0);
    CDialogMovieFromSTMImages byTime(pLate, CDialogMovieFromSTMImages::SORT_BY_TIME, nullptr);
    ASSERT_EQ(byTime.GetCandidateCount(), 3) << "the small image is never offered";
    EXPECT_EQ(byTime.GetCandidate(0)->m_mxData[0][0], 100.0);
    EXPECT_EQ(byTime.GetCandidate(1)->m_mxData[0][0], 200.0);
    EXPECT_EQ(byTime.GetCandidate(2)->m_mxData[0][0], 0.0);
    CDialogMovieFromSTMImages firstKept(pLate, CDialogMovieFromSTMImages::SORT_BY_TIME_BUT_FIRST, nullptr);
    EXPECT_EQ(firstKept.GetCandidate(0)->m_mxData[0][0], 0.0);
    EXPECT_EQ(firstKept.GetCandidate(1)->m_mxData[0][0], 100.0);
}

TEST_F(DialogMovieFromSTMImagesTest, FramesGoIntoTheFileWithTheTimeOfTheLastImage)
{
    // MOVIE_0 to MOVIE_3 are taken: the movie is MOVIE_4.
    const std::string folder = TemporaryFolder();
    for (int i = 0; i < 4; ++i)
    {
        const std::string path = folder + "/MOVIE_" + std::to_string(i) + ".mpp";
        if (!std::filesystem::exists(path))
        {
            ASSERT_TRUE(CreateNewFileA(path.c_str()));
            m_arrMade.push_back(path);
        }
    }
    CImageSTM* pFirst = OpenTimedImage(4, 0, 0, 0, 0.0);
    CImageSTM* pSecond = OpenTimedImage(4, 0, 2, 500, 100.0);
    CImageSTM* pThird = OpenTimedImage(4, 0, 1, 0, 2000.0, "\xC5");
    CDialogMovieFromSTMImages dialog(pFirst, CDialogMovieFromSTMImages::SORT_BY_TIME_BUT_FIRST, nullptr);
    ASSERT_TRUE(dialog.PrepareMovieFile());
    const std::string path = dialog.GetMovieFileName().GetString();
    m_arrMade.push_back(path);
    EXPECT_EQ(std::filesystem::path(path).filename(), "MOVIE_4.mpp");

    ASSERT_EQ(dialog.AddImagesToMovie({pFirst, pSecond}), 2);
    EXPECT_NEAR(dialog.GetHeader().GetMeasure("General Info", "Total Time").GetValue("s"), 2.5, 1e-9);
    ASSERT_EQ(dialog.AddImagesToMovie({pThird}), 1);
    EXPECT_NEAR(dialog.GetHeader().GetMeasure("General Info", "Total Time").GetValue("s"), 1.0, 1e-9)
        << "the time of the image added last";
    // The third image is in Angstrom: its extremes count in the movie's nanometres.
    EXPECT_NEAR(dialog.GetHeader().GetNumber("Miscellaneous", "Maximum"), 201.5, 1e-9);

    auto pMovie = ReadMovieFromFile(path.c_str());
    ASSERT_TRUE(pMovie);
    ASSERT_EQ(pMovie->GetNumberOfFrames(true), 3);
    EXPECT_EQ(pMovie->GetFramesTimes().GetCount(), 1) << "only frame 0 at 0 s";
    // Each frame holds its image in the image's own order.
    const CImageSTM* images[] = {pFirst, pSecond, pThird};
    for (int f = 0; f < 3; ++f)
    {
        std::unique_ptr<CImageSTM> pFrame = pMovie->GetFrameImage(f, FALSE, "", "");
        ASSERT_TRUE(pFrame);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(pFrame->m_mxData[r][c], images[f]->m_mxData[r][c]) << f << " " << r << " " << c;
    }
    EXPECT_EQ(pMovie->GetAcquisitionStartTime().FormatTime(), pFirst->GetAcquisitionTime().FormatTime());
}

TEST_F(DialogMovieFromSTMImagesTest, RemoveAndCancelInTheDialog)
{
    CImageSTM* pFirst = OpenTimedImage(4, 0, 0, 0, 0.0);
    OpenTimedImage(4, 0, 1, 0, 50.0);
    std::string path;
    int iFramesShown = -1;
    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            auto* pBuild = dynamic_cast<CDialogMovieFromSTMImages*>(pDialog);
            ASSERT_NE(pBuild, nullptr);
            path = pBuild->GetMovieFileName().GetString();
            EXPECT_FALSE(pDialog->GetDlgItem(IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK)->IsWindowEnabled());
            for (int i = 0; i < 3; ++i)
                pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_ADD_IMAGE2MOV);
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_REMOVE_LAST);
            EXPECT_EQ(CImageMovie::GetNumberOfFramesInHeader(&pBuild->GetHeader()), 3) << "until OK";
            ASSERT_NE(pBuild->GetMovie(), nullptr);
            iFramesShown = pBuild->GetMovie()->GetNumberOfFrames(true);
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_REMOVE_MOVIE_FRAMES_OK);
        });
    CDialogMovieFromSTMImages dialog(pFirst, CDialogMovieFromSTMImages::SORT_BY_TIME, nullptr);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    m_arrMade.push_back(path);
    EXPECT_EQ(iFramesShown, 2);
    auto pMovie = ReadMovieFromFile(path.c_str());
    ASSERT_TRUE(pMovie);
    EXPECT_EQ(pMovie->GetNumberOfFrames(true), 2);

    SetDialogTestHook(
        [&](CDialog* pDialog)
        {
            path = dynamic_cast<CDialogMovieFromSTMImages*>(pDialog)->GetMovieFileName().GetString();
            pDialog->SendMessage(WM_COMMAND, IDC_BUTTON_ADD_IMAGE2MOV);
            pDialog->SendMessage(WM_COMMAND, IDCANCEL);
        });
    CDialogMovieFromSTMImages cancelled(pFirst, CDialogMovieFromSTMImages::SORT_BY_TIME, nullptr);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_FALSE(path.empty());
    EXPECT_FALSE(std::filesystem::exists(path)) << "Cancel deletes the movie";
}
} // namespace
