#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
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
#include "platform/ui/MessageBox.h"

namespace
{
struct Post_t
{
    int iWindow;
    UINT message;
    WPARAM wParam;
};
std::mutex s_postMutex;
std::vector<Post_t> s_arrPosts;

BOOL KeepPosts(int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SET_STATUS_TEXT)
        delete reinterpret_cast<CString*>(lParam);
    const std::lock_guard<std::mutex> lock(s_postMutex);
    s_arrPosts.push_back({iWindow, message, wParam});
    return TRUE;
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

TEST_F(SaveAtFrameEndTest, AnImageNotWrittenKeepsTheNumber)
{
    // A folder of that name stands where the backward topography goes; the failure is told.
    std::filesystem::create_directory(m_folder.Path() / "MyFile_0000.b.top");
    int iBoxes = 0;
    SetMessageBoxTestHook(
        [&iBoxes](const MessageBoxParams_t&)
        {
            ++iBoxes;
            return IDOK;
        });
    m_options.SetSavingType(SAVING_TYPE_CONTINUOUS);
    m_micro.StartSaving();
    m_thread.SaveAtFrameEnd();
    EXPECT_TRUE(Saved("MyFile_0000.f.top"));
    EXPECT_FALSE(Saved("MyFile_0000.b.re.ch1"));
    EXPECT_EQ(m_options.GetNumber(), "0000");
    EXPECT_FALSE(m_doc.SaveAcquiredChannels(FALSE));
    SetMessageBoxTestHook({});
    EXPECT_EQ(iBoxes, 2);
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
