#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/SaveQuestions.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/ViewerSettings.h"
#include "common/FileSizeLimit.h"
#include "common/LogLines.h"
#include "common/MessageBoxRecorder.h"
#include "common/TemporaryFolder.h"
#include "common/TestAcquisitionFace.h"
#include "common/TestChannels.h"
#include "common/ZoltAppTest.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/HardwareChoices.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "foundation/ZoltStream.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/Time.h"

namespace
{
constexpr int TEST_BOUND_MS = 20000;

// What the workers posted: boxes for the frame and the secure order, kept; questions handed to the
// test, which answers them through the frame as its window would.
struct Post_t
{
    int iWindow;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    CString strText;
};
std::mutex s_postMutex;
std::condition_variable s_postSignal;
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
    {
        const std::lock_guard<std::mutex> lock(s_postMutex);
        s_arrPosts.push_back({iWindow, message, wParam, lParam, strText});
    }
    s_postSignal.notify_all();
    return TRUE;
}

std::vector<Post_t> Posts(UINT message)
{
    const std::lock_guard<std::mutex> lock(s_postMutex);
    std::vector<Post_t> arrPosts;
    std::copy_if(s_arrPosts.begin(), s_arrPosts.end(), std::back_inserter(arrPosts),
                 [message](const Post_t& post) { return post.message == message; });
    return arrPosts;
}

// The n-th question posted, waited for with a bound.
bool WaitForQuestion(std::size_t n, Post_t* pPost)
{
    std::unique_lock<std::mutex> lock(s_postMutex);
    const auto count = []
    {
        return std::count_if(s_arrPosts.begin(), s_arrPosts.end(),
                             [](const Post_t& post) { return post.message == WM_ASK_SAVE_QUESTION; });
    };
    if (!s_postSignal.wait_for(lock, std::chrono::milliseconds(TEST_BOUND_MS),
                               [&] { return static_cast<std::size_t>(count()) >= n; }))
        return false;
    std::size_t seen = 0;
    for (const Post_t& post : s_arrPosts)
        if (post.message == WM_ASK_SAVE_QUESTION && ++seen == n)
            *pPost = post;
    return true;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> Entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A fake clock that the save's pauses advance, so that its time-out comes without waiting.
std::atomic<ULONGLONG> s_ulFakeNow{0};
ULONGLONG FakeClock()
{
    return s_ulFakeNow.load();
}
void FakeSleep(DWORD dwMilliseconds)
{
    s_ulFakeNow += dwMilliseconds;
    std::this_thread::yield();
}

// A document with 2 x 2 topography images [[1, 2], [3, 4]] in both directions, shown and marked
// for saving in the general screen, saving as MyFile_0007 into a folder of the test's own; the
// acquisition frame without its window, and every box answered by the test.
class DADocSaveTest : public ZoltAppTest
{
protected:
    void SetUp() override
    {
        ZoltAppTest::SetUp();
        ASSERT_TRUE(CGuiApplication::StartForTests());
        ASSERT_TRUE(m_folder.IsValid());
        CDADoc::s_bOverwriteWithoutAsking = false;
        s_arrPosts.clear();
        SetDspWindowPoster(KeepPosts);
        m_strFolder = m_folder.Path().string().c_str();
        m_options.SetFolder(m_strFolder);
        m_options.SetNumber("0007");
        SetSavingOptions(&m_options);
        SetMicro(&m_micro);
        m_doc.m_ppDataFwd[0] = MakeImage(TRUE, "Topography");
        m_doc.m_ppDataBck[0] = MakeImage(FALSE, "Topography");
        SetDADoc(&m_doc);
        Show(0, 0, &m_topography, VIEWER_DIRECTION_BOTH);
        RecordMessageBoxes(&m_arrBoxes, &m_iAnswer);
    }
    void TearDown() override
    {
        SetMessageBoxTestHook({});
        SetDialogTestHook({});
        SetClockHook(nullptr);
        SetSleepHook(nullptr);
        SetThreadDSP(nullptr);
        SetDADoc(nullptr);
        SetMicro(nullptr);
        SetSavingOptions(nullptr);
        SetDspWindowPoster(nullptr);
        CDADoc::s_bOverwriteWithoutAsking = false;
        ZoltAppTest::TearDown();
    }
    static CImageSTMAcquired* MakeImage(BOOL bForward, const char* pszPrimaryChannel, int iLineKind = 0)
    {
        auto* pImage = new CImageSTMAcquired(bForward, iLineKind);
        pImage->SetSize(2, 2);
        pImage->m_mxData[0][0] = 1;
        pImage->m_mxData[0][1] = 2;
        pImage->m_mxData[1][0] = 3;
        pImage->m_mxData[1][1] = 4;
        pImage->SetAcquisitionPrimaryChannel(pszPrimaryChannel);
        return pImage;
    }
    // The channel in slot iSlot of view 0 of window iWindow, the view marked for saving.
    void Show(int iWindow, int iSlot, CChannelInput* pChannel, int iDirection)
    {
        CViewerSettings* pView = m_doc.m_pChannelsViewerManager->GetSettings(iWindow)->GetView(0);
        pView->SetSave(true);
        CViewerChannelSettings* pSlot = pView->GetChannelSettings(iSlot);
        pSlot->SetChannel(pChannel);
        pSlot->SetDirection(iDirection);
        pSlot->SetShown(true);
    }
    std::filesystem::path PathOf(const char* pszName) const { return m_folder.Path() / pszName; }
    void WriteOld(const char* pszName) const
    {
        std::ofstream(PathOf(pszName), std::ios::binary) << "old file";
    }
    // The values as the program's reader gives them, mapped onto 0 to 1, so that a scaling of
    // counts by the header's Z amplitude does not hide their order.
    std::vector<double> ReadBackNormalised(const char* pszName) const
    {
        CZoltStream stream;
        EXPECT_TRUE(stream.Open(PathOf(pszName).string().c_str()));
        CGraphArray graphs;
        CGraphReaderContext context;
        EXPECT_EQ(m_reader.ReadNativeFile(&stream, &graphs, &context), GRAPH_READ_OK);
        if (graphs.GetSize() != 1)
            return {};
        std::unique_ptr<CImageSTM> pImage(static_cast<CImageSTM*>(graphs[0]));
        std::vector<double> values;
        for (int r = 0; r < pImage->GetRows(); ++r)
            for (int c = 0; c < pImage->GetColumns(); ++c)
                values.push_back(pImage->m_mxData[r][c]);
        const auto [pMin, pMax] = std::minmax_element(values.begin(), values.end());
        const double lfMin = *pMin;
        const double lfSpan = *pMax - *pMin;
        for (double& value : values)
            value = lfSpan > 0.0 ? (value - lfMin) / lfSpan : 0.0;
        return values;
    }
    static std::vector<double> Normalised(std::vector<int> counts)
    {
        std::vector<double> values;
        for (int count : counts)
            values.push_back((count - 1) / 3.0);
        return values;
    }
    static void ExpectNear(const std::vector<double>& values, const std::vector<double>& expected)
    {
        ASSERT_EQ(values.size(), expected.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], expected[i], 1e-9) << i;
    }
    bool Unchanged(const CImageSTMAcquired* pImage) const
    {
        return pImage->GetRows() == 2 && pImage->m_mxData[0][0] == 1 && pImage->m_mxData[0][1] == 2 &&
               pImage->m_mxData[1][0] == 3 && pImage->m_mxData[1][1] == 4;
    }

    CTemporaryFolder m_folder;
    CString m_strFolder;
    CSavingOptions m_options;
    CMicro m_micro;
    CDADoc m_doc;
    CTestInputChannel m_topography{"Topography", 0};
    CGraphReader m_reader;
    int m_iAnswer = IDCANCEL;
    std::vector<CString> m_arrBoxes;
};

TEST_F(DADocSaveTest, TopographyImagesBecomeTurnedSixteenBitFiles)
{
    CString strFailure = "stale";
    EXPECT_TRUE(m_doc.SaveAcquiredChannels(false, nullptr, &strFailure));
    EXPECT_TRUE(strFailure.IsEmpty());
    // Nothing else stays in the folder: no temporary file.
    EXPECT_EQ(Entries(m_folder.Path()), (std::set<std::string>{"MyFile_0007.b.top", "MyFile_0007.f.top"}));
    EXPECT_EQ(m_options.GetNumber(), "0008");
    EXPECT_TRUE(Unchanged(m_doc.m_ppDataFwd[0]));
    EXPECT_TRUE(Unchanged(m_doc.m_ppDataBck[0]));
    EXPECT_TRUE(m_arrBoxes.empty());

    // The forward image upside down and mirrored, the backward one upside down.
    ExpectNear(ReadBackNormalised("MyFile_0007.f.top"), Normalised({4, 3, 2, 1}));
    ExpectNear(ReadBackNormalised("MyFile_0007.b.top"), Normalised({3, 4, 1, 2}));
    struct
    {
        const char* pszName;
        std::string block;
    } const files[] = {{"MyFile_0007.f.top", std::string("\x04\0\x03\0\x02\0\x01\0", 8)},
                       {"MyFile_0007.b.top", std::string("\x03\0\x04\0\x01\0\x02\0", 8)}};
    for (const auto& file : files)
    {
        const std::string bytes = ReadBytes(PathOf(file.pszName));
        EXPECT_EQ(bytes.rfind("Zolt file copyright ZQK\r\nZlt Image file\r\nImage header size: ", 0), 0u)
            << file.pszName;
        EXPECT_NE(bytes.find("Image Data Type: short\r\n"), std::string::npos) << file.pszName;
        const std::string end = "[Header end]\r\n";
        ASSERT_GE(bytes.size(), end.size() + 8) << file.pszName;
        EXPECT_EQ(bytes.substr(bytes.size() - 8 - end.size()), end + file.block) << file.pszName;
    }
}

TEST_F(DADocSaveTest, AnImageShownTwiceIsSavedOnceAndNothingShownStillAdvances)
{
    // The same channel in the first channels viewer adds no file.
    Show(1, 0, &m_topography, VIEWER_DIRECTION_BOTH);
    EXPECT_TRUE(m_doc.SaveAcquiredChannels(false, nullptr));
    EXPECT_EQ(Entries(m_folder.Path()).size(), 2u);

    m_doc.m_pChannelsViewerManager->GetSettings(0)->GetView(0)->SetSave(false);
    m_doc.m_pChannelsViewerManager->GetSettings(1)->SetVisible(false);
    EXPECT_TRUE(m_doc.SaveAcquiredChannels(false, nullptr));
    EXPECT_EQ(Entries(m_folder.Path()).size(), 2u);
    EXPECT_EQ(m_options.GetNumber(), "0009");
}

TEST_F(DADocSaveTest, AGivenNameIsWrittenOverAndTheAutomaticNameOnlyAfterTheQuestion)
{
    WriteOld("given.top");
    const CString strGiven = (m_folder.Path() / "given.top").string().c_str();
    EXPECT_EQ(m_doc.SaveAcquiredChannel(m_doc.m_ppDataFwd[0], &m_topography, strGiven, true, nullptr),
              strGiven);
    EXPECT_NE(ReadBytes(PathOf("given.top")), "old file");
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_EQ(m_doc.SaveAcquiredChannel(nullptr, &m_topography, "", true, nullptr), "");
    EXPECT_EQ(m_options.GetNumber(), "0007");
}

TEST_F(DADocSaveTest, ExistingFiles)
{
    struct
    {
        const char* pszCase;
        bool bAsk;
        int iAnswer;
        bool bResult;
        // The old forward and backward files after the save.
        bool bForwardKept;
        bool bBackwardKept;
        int iQuestions;
    } const cases[] = {
        {"not asked", false, IDYES, false, true, true, 0},
        {"cancelled", true, IDCANCEL, false, true, true, 1},
        {"no overwrites", true, IDNO, true, false, false, 2},
        // Ticked once, the rest of the run overwrites without a question.
        {"check box", true, IDCANCEL | static_cast<int>(MB_CHECKBOXCHECKED), true, false, false, 1},
        {"after the check box", true, IDCANCEL, true, false, false, 0},
    };
    for (const auto& test : cases)
    {
        m_options.SetNumber("0007");
        WriteOld("MyFile_0007.f.top");
        WriteOld("MyFile_0007.b.top");
        m_arrBoxes.clear();
        m_iAnswer = test.iAnswer;
        EXPECT_EQ(m_doc.SaveAcquiredChannels(test.bAsk, nullptr), test.bResult) << test.pszCase;
        EXPECT_EQ(ReadBytes(PathOf("MyFile_0007.f.top")) == "old file", test.bForwardKept) << test.pszCase;
        EXPECT_EQ(ReadBytes(PathOf("MyFile_0007.b.top")) == "old file", test.bBackwardKept) << test.pszCase;
        EXPECT_EQ(m_arrBoxes.size(), static_cast<std::size_t>(test.iQuestions)) << test.pszCase;
        EXPECT_EQ(m_options.GetNumber(), test.bResult ? "0008" : "0007") << test.pszCase;
        EXPECT_EQ(Entries(m_folder.Path()).size(), 2u) << test.pszCase;
        if (!m_arrBoxes.empty())
        {
            EXPECT_EQ(m_arrBoxes[0], m_strFolder +
                                         "/MyFile_0007.f.top\nalready exists. Do you want to save it "
                                         "with a different name?")
                << test.pszCase;
        }
    }
    EXPECT_TRUE(Posts(WM_SHOW_MESSAGE_BOX).empty());

    // A missing folder is still asked about after the check box.
    m_options.SetFolder(m_strFolder + "/gone");
    m_arrBoxes.clear();
    m_iAnswer = IDNO;
    CString strFailure;
    EXPECT_FALSE(m_doc.SaveAcquiredChannels(true, nullptr, &strFailure));
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(m_arrBoxes[0], m_strFolder + "/gone\nfolder not found. Do you want to select another folder?");
    // No tries the write, which fails: a failed write, reported.
    EXPECT_EQ(strFailure.Find("Could not save the file " + m_strFolder + "/gone/MyFile_0008.f.top"), 0);
}

TEST_F(DADocSaveTest, TheSecondImageCancelledKeepsTheFirstAndTheNumber)
{
    WriteOld("MyFile_0007.b.top");
    m_iAnswer = IDCANCEL;
    EXPECT_FALSE(m_doc.SaveAcquiredChannels(true, nullptr));
    EXPECT_NE(ReadBytes(PathOf("MyFile_0007.f.top")), "");
    EXPECT_EQ(ReadBytes(PathOf("MyFile_0007.b.top")), "old file");
    EXPECT_EQ(m_options.GetNumber(), "0007");
}

TEST_F(DADocSaveTest, YesOpensTheSavingOptionsAndTheirNewFolderIsTaken)
{
    const std::filesystem::path other = m_folder.Path() / "other";
    std::filesystem::create_directory(other);
    WriteOld("MyFile_0007.f.top");
    m_iAnswer = IDYES;
    // The face shows its saving options dialog (tests/console/DialogSavingOptionsTest), where the
    // user picks the other folder.
    CTestAcquisitionFace face(
        [&]
        {
            m_options.SetFolder(other.string().c_str());
            m_iAnswer = IDCANCEL;
        });
    EXPECT_TRUE(m_doc.SaveAcquiredChannels(true, nullptr));
    EXPECT_EQ(face.m_iSavingOptionsShown, 1);
    EXPECT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_EQ(ReadBytes(PathOf("MyFile_0007.f.top")), "old file");
    EXPECT_EQ(Entries(other), (std::set<std::string>{"MyFile_0007.b.top", "MyFile_0007.f.top"}));
}

TEST_F(DADocSaveTest, AMissingFolderIsNeitherMadeNorWrittenWithoutAsking)
{
    m_options.SetFolder(m_strFolder + "/missing");
    CString strFailure;
    EXPECT_FALSE(m_doc.SaveAcquiredChannels(false, nullptr, &strFailure));
    EXPECT_TRUE(strFailure.IsEmpty());
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() / "missing"));
    EXPECT_EQ(m_options.GetNumber(), "0007");
    EXPECT_TRUE(LogContains("the folder does not exist"));
}

TEST_F(DADocSaveTest, AWorkersQuestionIsAnsweredOnTheFrame)
{
    CMainDAFrame frame;
    ASSERT_EQ(GetMainDAFrame(), &frame);
    WriteOld("MyFile_0007.f.top");
    m_iAnswer = IDNO;
    // Told to stop, it releases a worker whose question never came.
    CThreadDSP thread;
    SetThreadDSP(&thread);
    bool bSaved = false;
    std::thread worker([&] { bSaved = m_doc.SaveAcquiredChannels(true, nullptr); });
    Post_t question{};
    const bool bAsked = WaitForQuestion(1, &question);
    if (bAsked)
    {
        EXPECT_EQ(question.iWindow, DSP_WINDOW_ACQUISITION_FRAME);
        EXPECT_EQ(*reinterpret_cast<CString*>(question.wParam), m_strFolder + "/MyFile_0007.f.top");
        frame.OnAskSaveQuestion(question.wParam, question.lParam);
    }
    else
        thread.m_bStopThread = TRUE;
    worker.join();
    SetThreadDSP(nullptr);
    ASSERT_TRUE(bAsked);
    EXPECT_TRUE(bSaved);
    ASSERT_EQ(m_arrBoxes.size(), 1u);
    EXPECT_NE(ReadBytes(PathOf("MyFile_0007.f.top")), "old file");
    EXPECT_EQ(m_options.GetNumber(), "0008");
}

TEST_F(DADocSaveTest, AQuestionNeverAnsweredEndsAsCancelAndItsLateAnswerAnswersNothing)
{
    CMainDAFrame frame;
    WriteOld("MyFile_0007.f.top");
    m_iAnswer = IDNO;
    s_ulFakeNow = 1000;
    SetClockHook(FakeClock);
    SetSleepHook(FakeSleep);
    bool bSaved = true;
    std::thread worker([&] { bSaved = m_doc.SaveAcquiredChannels(true, nullptr); });
    worker.join();
    EXPECT_FALSE(bSaved);
    EXPECT_GE(s_ulFakeNow.load(), 1000 + SAVE_QUESTION_TIMEOUT_MS);
    EXPECT_TRUE(LogContains("time ran out"));
    EXPECT_EQ(ReadBytes(PathOf("MyFile_0007.f.top")), "old file");
    Post_t first{};
    ASSERT_TRUE(WaitForQuestion(1, &first));

    // The DSP thread told to stop ends the next wait at once.
    CThreadDSP thread;
    thread.m_bStopThread = TRUE;
    SetThreadDSP(&thread);
    std::thread stopping([&] { bSaved = m_doc.SaveAcquiredChannels(true, nullptr); });
    stopping.join();
    SetThreadDSP(nullptr);
    EXPECT_FALSE(bSaved);
    EXPECT_TRUE(LogContains("the DSP thread stops"));

    // The late answer of the first question shows nothing and leaves the word as it is.
    const std::int64_t iWord = GetSavingQuestionWord().load();
    frame.OnAskSaveQuestion(first.wParam, first.lParam);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_EQ(GetSavingQuestionWord().load(), iWord);
    EXPECT_EQ(ReadBytes(PathOf("MyFile_0007.f.top")), "old file");
    EXPECT_EQ(m_options.GetNumber(), "0007");
    Post_t second{};
    ASSERT_TRUE(WaitForQuestion(2, &second));
    delete reinterpret_cast<CString*>(second.wParam);
}

TEST_F(DADocSaveTest, WithoutAWorkingBoardTheChannelHandedInNamesTheFile)
{
    // Without a working board every header names "Simulation".
    CTestInputChannel channel2("Channel 2", 2);
    m_doc.m_ppDataFwd[2] = MakeImage(TRUE, "Simulation");
    m_doc.m_ppDataFwd[0]->SetAcquisitionPrimaryChannel("Simulation");
    m_doc.m_ppDataBck[0]->SetAcquisitionPrimaryChannel("Simulation");
    Show(0, 1, &channel2, VIEWER_DIRECTION_FORWARD);
    CDPRam dpram;
    dpram.SetWorking("", FALSE);
    SetDPRam(&dpram);
    EXPECT_TRUE(m_doc.SaveAcquiredChannels(false, nullptr));
    EXPECT_EQ(Entries(m_folder.Path()),
              (std::set<std::string>{"MyFile_0007.b.top", "MyFile_0007.f.ch2", "MyFile_0007.f.top"}));
    // A working board's header names the channel.
    dpram.SetWorking("", TRUE);
    m_doc.m_ppDataFwd[2]->SetAcquisitionPrimaryChannel("Channel 3");
    m_doc.m_ppDataFwd[0]->SetAcquisitionPrimaryChannel("Topography");
    m_doc.m_ppDataBck[0]->SetAcquisitionPrimaryChannel("Topography");
    EXPECT_TRUE(m_doc.SaveAcquiredChannels(false, nullptr));
    SetDPRam(nullptr);
    EXPECT_TRUE(std::filesystem::exists(PathOf("MyFile_0008.f.ch3")));
    EXPECT_TRUE(std::filesystem::exists(PathOf("MyFile_0008.f.top")));
}

TEST_F(DADocSaveTest, AFullDiskKeepsTheOldFilesIsReportedAndLeavesSavingArmed)
{
    for (const int iType : {SAVING_TYPE_ONE, SAVING_TYPE_CONTINUOUS, SAVING_TYPE_ONE_AND_SECURE})
    {
        WriteOld("MyFile_0007.f.top");
        WriteOld("MyFile_0007.b.top");
        CDADoc::s_bOverwriteWithoutAsking = true;
        m_options.SetSavingType(iType);
        m_micro.StartSaving();
        s_arrPosts.clear();
        {
            // Files cannot grow past 64 bytes, as on a full disk. In this process: a forked child of
            // a process with threads may find a lock taken for ever.
            CFileSizeLimit limit(64);
            ASSERT_TRUE(limit.IsSet());
            CThreadDSP thread;
            thread.SaveAtFrameEnd();
        }
        const std::vector<Post_t> arrBoxes = Posts(WM_SHOW_MESSAGE_BOX);
        ASSERT_EQ(arrBoxes.size(), 1u) << iType;
        EXPECT_EQ(arrBoxes[0].strText.Find("Could not save the file " + m_strFolder + "/MyFile_0007.f.top"),
                  0)
            << iType;
        EXPECT_TRUE(m_micro.m_bSaveImageToDisk) << iType;
        EXPECT_TRUE(Posts(WM_SECURE_AFTER_SAVE).empty()) << iType;
        EXPECT_EQ(m_options.GetNumber(), "0007") << iType;
        EXPECT_EQ(ReadBytes(PathOf("MyFile_0007.f.top")), "old file") << iType;
        EXPECT_EQ(ReadBytes(PathOf("MyFile_0007.b.top")), "old file") << iType;
        EXPECT_EQ(Entries(m_folder.Path()), (std::set<std::string>{"MyFile_0007.b.top", "MyFile_0007.f.top"}))
            << iType;
    }
}

TEST_F(DADocSaveTest, AFolderThatTakesNoFileKeepsItsFiles)
{
    // Root writes anywhere: the kernel's own folder takes no file from anyone.
    m_options.SetFolder("/proc");
    CDADoc::s_bOverwriteWithoutAsking = true;
    CString strFailure;
    EXPECT_FALSE(m_doc.SaveAcquiredChannels(true, nullptr, &strFailure));
    EXPECT_EQ(strFailure.Find("Could not save the file /proc/MyFile_0007.f.top"), 0);
    EXPECT_TRUE(m_arrBoxes.empty());
    EXPECT_EQ(m_options.GetNumber(), "0007");
    if (geteuid() == 0)
        return;
    std::filesystem::path locked = m_folder.Path() / "locked";
    std::filesystem::create_directory(locked);
    std::ofstream(locked / "MyFile_0007.f.top") << "old file";
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    m_options.SetFolder(locked.string().c_str());
    EXPECT_FALSE(m_doc.SaveAcquiredChannels(true, nullptr, &strFailure));
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadBytes(locked / "MyFile_0007.f.top"), "old file");
    EXPECT_EQ(Entries(locked).size(), 1u);
}

TEST_F(DADocSaveTest, TheSavingTypeDecidesWhatFollowsASavedFrame)
{
    struct
    {
        int iType;
        bool bStillSaving;
        std::size_t secures;
    } const cases[] = {{SAVING_TYPE_ONE, false, 0},
                       {SAVING_TYPE_CONTINUOUS, true, 0},
                       {SAVING_TYPE_ONE_AND_SECURE, false, 1},
                       // Any other type ends as one image does.
                       {7, false, 0}};
    CThreadDSP thread;
    int iNumber = 7;
    for (const auto& test : cases)
    {
        s_arrPosts.clear();
        m_options.SetSavingType(test.iType);
        m_micro.StartSaving();
        thread.SaveAtFrameEnd();
        CString base;
        base.Format("MyFile_%04d", iNumber++);
        EXPECT_TRUE(std::filesystem::exists(PathOf(base + ".f.top"))) << test.iType;
        EXPECT_TRUE(std::filesystem::exists(PathOf(base + ".b.top"))) << test.iType;
        EXPECT_EQ(m_micro.m_bSaveImageToDisk.load(), test.bStillSaving) << test.iType;
        EXPECT_EQ(Posts(WM_SECURE_AFTER_SAVE).size(), test.secures) << test.iType;
        EXPECT_TRUE(Posts(WM_SHOW_MESSAGE_BOX).empty()) << test.iType;
    }

    // Not armed: nothing at all.
    m_micro.StopSaving();
    thread.SaveAtFrameEnd();
    EXPECT_EQ(m_options.GetNumber(), "0011");
    EXPECT_FALSE(std::filesystem::exists(PathOf("MyFile_0011.f.top")));
}

TEST_F(DADocSaveTest, ACancelledFrameDisarmsWithoutSecuringOrReporting)
{
    // The frame end asks; without a frame to ask, the question ends as Cancel.
    WriteOld("MyFile_0007.f.top");
    m_options.SetSavingType(SAVING_TYPE_ONE_AND_SECURE);
    m_micro.StartSaving();
    std::thread worker([] { CThreadDSP().SaveAtFrameEnd(); });
    worker.join();
    EXPECT_FALSE(m_micro.m_bSaveImageToDisk.load());
    EXPECT_TRUE(Posts(WM_SECURE_AFTER_SAVE).empty());
    EXPECT_TRUE(Posts(WM_SHOW_MESSAGE_BOX).empty());
    EXPECT_EQ(ReadBytes(PathOf("MyFile_0007.f.top")), "old file");
    EXPECT_TRUE(LogContains("No acquisition frame to ask"));
}

TEST_F(DADocSaveTest, TheWizardFaceOnlyStopsSaving)
{
    // The face's choices say that it runs the wizard.
    CHardwareChoices choices;
    choices.m_bIsWizardDAFrame = true;
    SetHardwareChoices(&choices);
    m_options.SetSavingType(SAVING_TYPE_ONE_AND_SECURE);
    m_micro.StartSaving();
    CThreadDSP().SaveAtFrameEnd();
    SetHardwareChoices(nullptr);
    EXPECT_TRUE(Entries(m_folder.Path()).empty());
    EXPECT_FALSE(m_micro.m_bSaveImageToDisk.load());
    EXPECT_TRUE(Posts(WM_SECURE_AFTER_SAVE).empty());
}
} // namespace
