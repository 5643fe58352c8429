#include "DspTestFixture.h"

#include "acquisition/ApproachMotor.h"
#include "acquisition/FastAcqModeImageInfo.h"
#include "acquisition/ScanMessages.h"
#include "dsp/DummyDsp.h"
#include "foundation/AfxMessageBoxInfo.h"
#include "platform/win/Synchronization.h"
#include "platform/win/Time.h"

namespace
{
struct PostRecord_t
{
    CRITICAL_SECTION section;
    std::vector<PostedMessage_t> arrMessages;
    HANDLE hPosted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
};

PostRecord_t& Record()
{
    static PostRecord_t record;
    return record;
}

BOOL RecordPost(int iWindow, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The receiver owns these records; no window takes them here.
    CString text;
    double lfValue = 0.0;
    if (message == WM_SET_BIAS || (message == WM_SCAN_BAR_SET_POINT && iWindow == DSP_WINDOW_SCAN_BAR))
    {
        auto* pValue = reinterpret_cast<double*>(wParam);
        lfValue = *pValue;
        delete pValue;
    }
    else if (message == WM_SHOW_MESSAGE_BOX)
    {
        auto* pInfo = reinterpret_cast<CAfxMessageBoxInfo*>(wParam);
        text = pInfo->m_strText;
        delete pInfo;
    }
    else if (message == WM_SHOW_WAIT_TEXT)
    {
        auto* pText = reinterpret_cast<CString*>(wParam);
        text = *pText;
        delete pText;
    }
    else if (message == WM_SET_STATUS_TEXT)
    {
        auto* pText = reinterpret_cast<CString*>(lParam);
        if (pText)
            text = *pText;
        delete pText;
    }
    else if (message == WM_FAST_FRAME_LEVELS)
        delete reinterpret_cast<CFastAcqModeImageInfo*>(lParam);
    PostRecord_t& record = Record();
    EnterCriticalSection(&record.section);
    record.arrMessages.push_back({iWindow, message, wParam, lParam, text, lfValue});
    LeaveCriticalSection(&record.section);
    SetEvent(record.hPosted);
    return TRUE;
}
} // namespace

void DspTest::SetUp()
{
    ZoltAppTest::SetUp();
    ClearPosts();
    SetDspWindowPoster(RecordPost);
}

void DspTest::TearDown()
{
    RemoveMailbox();
    RemoveBoard();
    SetDspWindowPoster(nullptr);
    SetClockHook(nullptr);
    ZoltAppTest::TearDown();
}

CScriptedDsp& DspTest::InstallScriptedBoard(const CScriptedDsp::Options_t& options)
{
    RemoveBoard();
    auto pBoard = std::make_unique<CScriptedDsp>(options);
    CScriptedDsp& board = *pBoard;
    m_pBoard = std::move(pBoard);
    EXPECT_EQ(board.Open(), 0);
    SetDsp(&board);
    return board;
}

CDsp& DspTest::InstallSimulatedBoard()
{
    RemoveBoard();
    m_pBoard = std::make_unique<CDummyDsp>();
    EXPECT_EQ(m_pBoard->Open(), 0);
    SetDsp(m_pBoard.get());
    return *m_pBoard;
}

void DspTest::InstallMailbox()
{
    RemoveMailbox();
    m_pMicro = std::make_unique<CMicro>();
    SetMicro(m_pMicro.get());
    m_pDPRam = std::make_unique<CDPRam>();
    SetDPRam(m_pDPRam.get());
}

void DspTest::RemoveMailbox()
{
    SetDPRam(nullptr);
    m_pDPRam.reset();
    SetMicro(nullptr);
    m_pMicro.reset();
}

void DspTest::RemoveBoard()
{
    SetDsp(nullptr);
    m_pBoard.reset();
}

void DspTest::ClearPosts()
{
    PostRecord_t& record = Record();
    EnterCriticalSection(&record.section);
    record.arrMessages.clear();
    LeaveCriticalSection(&record.section);
}

std::vector<PostedMessage_t> DspTest::Posts()
{
    PostRecord_t& record = Record();
    EnterCriticalSection(&record.section);
    std::vector<PostedMessage_t> arrMessages = record.arrMessages;
    LeaveCriticalSection(&record.section);
    return arrMessages;
}

bool DspTest::WaitForPosts(std::size_t iCount, DWORD dwBoundMs)
{
    const ULONGLONG ulEnd = GetTickCount64() + dwBoundMs;
    while (Posts().size() < iCount)
    {
        const ULONGLONG ulNow = GetTickCount64();
        if (ulNow >= ulEnd)
            return false;
        WaitForSingleObject(Record().hPosted, static_cast<DWORD>(ulEnd - ulNow));
    }
    return true;
}

int DspTest::CountLogLines(const char* text)
{
    int iCount = 0;
    for (const CString& line : LogLines())
        if (line.Find(text) >= 0)
            ++iCount;
    return iCount;
}

std::vector<PostedMessage_t> DspTest::PostsOf(UINT message)
{
    std::vector<PostedMessage_t> arrMessages;
    for (const PostedMessage_t& posted : Posts())
        if (posted.message == message)
            arrMessages.push_back(posted);
    return arrMessages;
}
