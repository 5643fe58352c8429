#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/MainDAFrame.h"
#include "acquisition/Micro.h"
#include "acquisition/SavingOptions.h"
#include "common/TemporaryFolder.h"
#include "common/ZoltAppTest.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ThreadDSP.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"

namespace
{
struct Post_t
{
    int iWindow;
    UINT message;
    WPARAM wParam;
    CString strText;
};
std::mutex s_postMutex;
std::vector<Post_t> s_arrPosts;

BOOL KeepPosts(int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SET_STATUS_TEXT)
        delete reinterpret_cast<CString*>(lParam);
    CString strText;
    if (message == WM_SHOW_MESSAGE_BOX)
    {
        auto* pInfo = reinterpret_cast<CAfxMessageBoxInfo*>(wParam);
        strText = pInfo->m_strText;
        delete pInfo;
    }
    const std::lock_guard<std::mutex> lock(s_postMutex);
    s_arrPosts.push_back({iWindow, message, wParam, strText});
    return TRUE;
}

// The texts of the boxes posted to the acquisition frame.
std::vector<CString> PostedBoxes()
{
    const std::lock_guard<std::mutex> lock(s_postMutex);
    std::vector<CString> arrTexts;
    for (const Post_t& post : s_arrPosts)
        if (post.iWindow == DSP_WINDOW_ACQUISITION_FRAME && post.message == WM_SHOW_MESSAGE_BOX)
            arrTexts.push_back(post.strText);
    return arrTexts;
}

int CountSecurePosts()
{
    const std::lock_guard<std::mutex> lock(s_postMutex);
    int iCount = 0;
    for (const Post_t& post : s_arrPosts)
        if (post.iWindow == DSP_WINDOW_SCAN_BAR && post.message == WM_SECURE_AFTER_SAVE && post.wParam == 1)
            ++iCount;
    return iCount;
}

// A document with a forward and a backward topography and a backward retrace channel, saving
// into a folder of the test's own.
class SaveAtFrameEndTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(m_folder.IsValid());
        s_arrPosts.clear();
        SetDspWindowPoster(KeepPosts);
        m_options.SetFolder(m_folder.Path().string().c_str());
        SetSavingOptions(&m_options);
        SetMicro(&m_micro);
        AddImage(true, 0, "Topography", CImageSTMAcquired::LINE_KIND_ORDINARY);
        AddImage(false, 0, "Topography", CImageSTMAcquired::LINE_KIND_ORDINARY);
        AddImage(false, 5, "Channel 1 Retrace", CImageSTMAcquired::LINE_KIND_RETRACE);
        SetDADoc(&m_doc);
    }
    void TearDown() override
    {
        SetDADoc(nullptr);
        SetMicro(nullptr);
        SetSavingOptions(nullptr);
        SetDspWindowPoster(nullptr);
        ZoltAppTest::TearDown();
    }
    void AddImage(bool bForward, int iIndex, const char* pszChannel, int iLineKind)
    {
        auto* pImage = new CImageSTMAcquired(FALSE, iLineKind);
        pImage->ResizeSquare(8);
        pImage->SetAcquisitionPrimaryChannel(pszChannel);
        (bForward ? m_doc.m_ppDataFwd : m_doc.m_ppDataBck)[iIndex] = pImage;
    }
    bool Saved(const char* pszFile) const { return std::filesystem::exists(m_folder.Path() / pszFile); }

    CTemporaryFolder m_folder;
    CSavingOptions m_options;
    CMicro m_micro;
    CDADoc m_doc;
    CThreadDSP m_thread;
};

TEST_F(SaveAtFrameEndTest, TheSavingTypeDecidesWhatFollowsTheSave)
{
    struct
    {
        int iType;
        bool bStillSaving;
        int iSecurePosts;
    } const cases[] = {{SAVING_TYPE_ONE, false, 0},
                       {SAVING_TYPE_CONTINUOUS, true, 0},
                       {SAVING_TYPE_ONE_AND_SECURE, false, 1},
                       // Any other type ends as one image does.
                       {7, false, 0}};
    int iNumber = 0;
    for (const auto& test : cases)
    {
        s_arrPosts.clear();
        m_options.SetSavingType(test.iType);
        m_micro.StartSaving();
        m_thread.SaveAtFrameEnd();
        CString base;
        base.Format("MyFile_%04d", iNumber++);
        EXPECT_TRUE(Saved(base + ".f.top")) << test.iType;
        EXPECT_TRUE(Saved(base + ".b.top")) << test.iType;
        EXPECT_TRUE(Saved(base + ".b.re.ch1")) << test.iType;
        CString next;
        next.Format("%04d", iNumber);
        EXPECT_EQ(m_options.GetNumber(), next) << test.iType;
        EXPECT_EQ(m_micro.m_bSaveImageToDisk.load(), test.bStillSaving) << test.iType;
        EXPECT_EQ(CountSecurePosts(), test.iSecurePosts) << test.iType;
    }

    // Not armed: nothing at all.
    m_micro.StopSaving();
    m_thread.SaveAtFrameEnd();
    EXPECT_FALSE(Saved("MyFile_0004.f.top"));
    EXPECT_EQ(m_options.GetNumber(), "0004");
}

TEST_F(SaveAtFrameEndTest, AnImageNotWrittenKeepsTheNumberAndIsToldOnTheGuiThread)
{
    // The test's thread is the GUI thread, whose own save shows its box at once.
    ASSERT_TRUE(CGuiApplication::StartForTests());
    // A folder of that name stands where the backward topography goes.
    std::filesystem::create_directory(m_folder.Path() / "MyFile_0000.b.top");
    std::vector<CString> arrShown;
    SetMessageBoxTestHook(
        [&arrShown](const MessageBoxParams_t& params)
        {
            arrShown.push_back(params.strText);
            return IDOK;
        });
    m_options.SetSavingType(SAVING_TYPE_CONTINUOUS);
    m_micro.StartSaving();
    m_thread.SaveAtFrameEnd();
    EXPECT_TRUE(Saved("MyFile_0000.f.top"));
    EXPECT_FALSE(Saved("MyFile_0000.b.re.ch1"));
    EXPECT_EQ(m_options.GetNumber(), "0000");
    // The DSP thread's save shows no box itself: the frame shows it.
    EXPECT_TRUE(arrShown.empty());
    std::vector<CString> arrPosted = PostedBoxes();
    ASSERT_EQ(arrPosted.size(), 1u);
    EXPECT_EQ(arrPosted[0].Find("Could not save the file "), 0);
    EXPECT_GE(arrPosted[0].Find("MyFile_0000.b.top"), 0);

    // Any other worker posts too; the GUI thread's own save shows its box at once.
    BOOL bWorkerSaved = TRUE;
    std::thread worker([this, &bWorkerSaved] { bWorkerSaved = m_doc.SaveAcquiredChannels(FALSE); });
    worker.join();
    EXPECT_FALSE(bWorkerSaved);
    EXPECT_TRUE(arrShown.empty());
    EXPECT_EQ(PostedBoxes().size(), 2u);
    EXPECT_FALSE(m_doc.SaveAcquiredChannels(FALSE));
    SetMessageBoxTestHook({});
    ASSERT_EQ(arrShown.size(), 1u);
    EXPECT_GE(arrShown[0].Find("MyFile_0000.b.top"), 0);
    EXPECT_EQ(PostedBoxes().size(), 2u);
    EXPECT_EQ(m_options.GetNumber(), "0000");
}

TEST_F(SaveAtFrameEndTest, TheWizardFaceOnlyStopsSaving)
{
    CMainDAFrame frame;
    ASSERT_EQ(GetMainDAFrame(), &frame);
    frame.m_bIsWizardDAFrame = true;
    m_options.SetSavingType(SAVING_TYPE_ONE_AND_SECURE);
    m_micro.StartSaving();
    m_thread.SaveAtFrameEnd();
    EXPECT_FALSE(Saved("MyFile_0000.f.top"));
    EXPECT_FALSE(m_micro.m_bSaveImageToDisk.load());
    EXPECT_EQ(CountSecurePosts(), 0);
}
} // namespace
