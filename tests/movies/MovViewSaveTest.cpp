#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GraphDocumentsTest.h"
#include "common/MovieFiles.h"
#include "data/ImageMovie.h"
#include "data/PictureRendering.h"
#include "movies/MovView.h"
#include "platform/kits/AviFile.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"
#include "resources/Resource.h"
#include "view/STMDoc.h"

namespace
{
std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MovViewSaveTest : public GraphDocumentsTest
{
protected:
    void SetUp() override
    {
        GraphDocumentsTest::SetUp();
        SetMessageBoxTestHook(
            [this](const MessageBoxParams_t& params)
            {
                m_arrBoxes.push_back(params.strText.GetString());
                return IDOK;
            });
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetFileDialogTestHook({});
        PumpPendingMessages();
        GraphDocumentsTest::TearDown();
    }
    // Three frames of 4 x 4 cells: frame f is the ramp 0 .. 15 plus 40 f.
    CMovView* OpenMovie(const char* name)
    {
        MovieFile_t file;
        file.iRows = 4;
        file.iColumns = 4;
        for (int f = 0; f < 3; ++f)
            file.frames.push_back(CountingFrame(4, 4, 40.0 * f));
        file.strOtherSections = "\r\n[Miscellaneous]\r\n\r\n    Maximum: 95\r\n    Minimum: 0\r\n";
        m_strMoviePath = m_folder.WriteFile(name, MovieBytes(file));
        auto* pDoc = dynamic_cast<CSTMDoc*>(m_pApp->OpenDocumentFile(m_strMoviePath.c_str()));
        auto* pView = pDoc ? dynamic_cast<CMovView*>(pDoc->GetFirstView()) : nullptr;
        if (!pView || !pView->GetMovie())
            return nullptr;
        pView->GetMovie()->m_iDelay = 1000000;
        pView->Invalidate(FALSE);
        pView->UpdateWindow();
        PumpPendingMessages();
        pView->SendMessage(WM_COMMAND, ID_DISPLAY_FRAMEBYFRAME);
        return pView;
    }
    std::string m_strMoviePath;
    std::vector<std::string> m_arrBoxes;
};

TEST_F(MovViewSaveTest, TheVideoHoldsEveryEnabledFrameAsTheWindowDrawsIt)
{
    CMovView* pView = OpenMovie("video.mpp");
    ASSERT_NE(pView, nullptr);
    CImageMovie* pMovie = pView->GetMovie();
    pMovie->EnableFrame(1, false);
    pMovie->SetCurrentFrame(2, TRUE);
    pMovie->m_iDelay = 100;
    const std::filesystem::path path = m_folder.Path() / "video.AVI";
    constexpr SIZE size = {10, 10};
    ASSERT_TRUE(pView->SaveMovieAsAVI(path.string().c_str(), size));
    EXPECT_EQ(pMovie->GetCurrentFrame(TRUE), 2) << "the current frame is the same again";
    EXPECT_TRUE(m_arrBoxes.empty());

    const std::string bytes = ReadBytes(path);
    ASSERT_EQ(bytes.size(), CAviFile::GetFileSize(2, size.cx, size.cy));
    const size_t movi = bytes.find("movi");
    ASSERT_NE(movi, std::string::npos);
    const size_t uFrame = CAviFile::GetRowBytes(size.cx) * static_cast<size_t>(size.cy);
    std::vector<std::string> chunks;
    for (const int f : {0, 2})
    {
        // The same drawing, done again here: the chunk holds exactly its bitmap.
        pMovie->SetCurrentFrame(f, TRUE);
        pMovie->FitScaleToRect(RECT{0, 0, size.cx, size.cy});
        std::vector<BYTE> expected;
        ASSERT_TRUE(RenderDibOverWhite(
            size.cx, size.cy,
            [&](CDC* pDC, int, int)
            {
                pView->DrawMovie(pDC, RECT{0, 0, size.cx, size.cy});
                pView->DrawMovieLayers(pDC, RECT{0, 0, size.cx, size.cy});
            },
            &expected));
        const size_t chunk = movi + 4 + chunks.size() * (8 + uFrame);
        ASSERT_EQ(bytes.substr(chunk, 4), "00db");
        chunks.push_back(bytes.substr(chunk + 8, uFrame));
        EXPECT_EQ(chunks.back(), std::string(expected.begin(), expected.end())) << f;
    }
    EXPECT_NE(chunks[0], chunks[1]) << "two different frames";
    const size_t strh = bytes.find("strh");
    EXPECT_EQ(bytes.substr(strh + 8 + 24, 4), std::string("\x10\x27\x00\x00", 4)) << "rate 10000";
}

TEST_F(MovViewSaveTest, AVideoThatCannotBeWrittenLeavesNoFileAndSaysSo)
{
    CMovView* pView = OpenMovie("refused.mpp");
    ASSERT_NE(pView, nullptr);
    CImageMovie* pMovie = pView->GetMovie();
    const std::filesystem::path missing = m_folder.Path() / "no" / "video.AVI";
    EXPECT_FALSE(pView->SaveMovieAsAVI(missing.string().c_str(), SIZE{8, 8}));
    EXPECT_FALSE(std::filesystem::exists(missing));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_NE(m_arrBoxes[0].find("Could not write the video"), std::string::npos);

    // Beyond what AVI 1.0 holds: refused before anything is written.
    const std::filesystem::path large = m_folder.Path() / "large.AVI";
    EXPECT_FALSE(pView->SaveMovieAsAVI(large.string().c_str(), SIZE{30000, 30000}));
    EXPECT_FALSE(std::filesystem::exists(large));
    EXPECT_EQ(m_arrBoxes.back(), CImageMovie::MESSAGE_AVI_TOO_LARGE);

    for (int f = 0; f < 3; ++f)
        pMovie->EnableFrame(f, false);
    const std::filesystem::path none = m_folder.Path() / "none.AVI";
    EXPECT_FALSE(pView->SaveMovieAsAVI(none.string().c_str(), SIZE{8, 8}));
    EXPECT_FALSE(std::filesystem::exists(none));
    EXPECT_EQ(m_arrBoxes.back(), CImageMovie::MESSAGE_AVI_NO_FRAME);
}

TEST_F(MovViewSaveTest, SaveAsWritesTheMovieAndTheWindowShowsTheFileWritten)
{
    CMovView* pView = OpenMovie("source.mpp");
    ASSERT_NE(pView, nullptr);
    const std::string before = ReadBytes(m_strMoviePath);
    const std::string target = (m_folder.Path() / "saved.mpp").string();
    SetFileDialogTestHook([&](const CFileDialog&) { return CString(target.c_str()); });
    pView->SendMessage(WM_COMMAND, ID_FILE_SAVEMOVIEAS);
    SetFileDialogTestHook({});
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(ReadBytes(m_strMoviePath), before) << "the source file stays as it was";
    CImageMovie* pSaved = pView->GetMovie();
    ASSERT_NE(pSaved, nullptr);
    EXPECT_EQ(pSaved->GetFileName(), CString(target.c_str()));
    EXPECT_FALSE(pView->GetSTMDocument()->IsModified());
    pView->Invalidate(FALSE);
    pView->UpdateWindow();
    PumpPendingMessages();
    ASSERT_TRUE(pSaved->LoadFrame(2));
    EXPECT_EQ(LoadedFrame(*pSaved), CountingFrame(4, 4, 80.0));
    EXPECT_TRUE(m_arrBoxes.empty());
}
} // namespace
