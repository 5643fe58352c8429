#include "ThreadDSPFixture.h"

#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/GlobalAccessors.h"
#include "data/ImageSTMAcquired.h"
#include "platform/win/Time.h"

void ThreadDSPTest::TearDown()
{
    FinishThread();
    SetThreadDSP(nullptr);
    m_pThread.reset();
    SetDADoc(nullptr);
    m_pDoc.reset();
    SetAcquisitionSettings(nullptr);
    m_pAcquisitionSettings.reset();
    DspTest::TearDown();
}

CAcquisitionSettings& ThreadDSPTest::InstallAcquisitionSettings()
{
    m_pAcquisitionSettings = std::make_unique<CAcquisitionSettings>();
    SetAcquisitionSettings(m_pAcquisitionSettings.get());
    return *m_pAcquisitionSettings;
}

CScriptedDsp& ThreadDSPTest::Board(int iPoints, DWORD dwResponseTimeoutMs)
{
    CScriptedDsp::Options_t options;
    options.dwResponseTimeoutMs = dwResponseTimeoutMs;
    CScriptedDsp& board = InstallScriptedBoard(options);
    board.m_iNumPoints = iPoints;
    InstallMailbox();
    m_pScripted = &board;
    return board;
}

void ThreadDSPTest::QueuePhotodiodeReadings()
{
    std::vector<int> arrReadings;
    for (int i = 0; i < 200; ++i)
        arrReadings.insert(arrReadings.end(), {100, -200, 300});
    Board().QueueMailboxWords(arrReadings);
}

CThreadDSP& ThreadDSPTest::CreateThread()
{
    m_pThread = std::make_unique<CThreadDSP>();
    SetThreadDSP(m_pThread.get());
    return *m_pThread;
}

CThreadDSP& ThreadDSPTest::StartThread()
{
    if (!m_pThread)
        CreateThread();
    // The board's action word away from DO_NOTHING, so that the loop's first exchange shows.
    const bool bScripted = m_pScripted && m_pDPRam && m_pDPRam->SetActionAndWait(DO_PAUSE_DSP, 1);
    EXPECT_TRUE(m_pThread->Start());
    if (bScripted)
    {
        EXPECT_TRUE(m_pScripted->WaitUntil(
            [&] {
                return m_pDPRam->GetDPRamActionAck() == DO_NOTHING &&
                       m_pThread->GetAck() == THREAD_DO_NOTHING;
            },
            TEST_BOUND_MS));
    }
    return *m_pThread;
}

BOOL ThreadDSPTest::FinishThread()
{
    if (!m_pThread)
        return TRUE;
    m_pThread->SetAction(THREAD_FINISH);
    return m_pThread->Stop(TRUE);
}

CDADoc& ThreadDSPTest::InstallDocument(int iSize, const std::vector<int>& arrDataIndices,
                                       const std::vector<int>& arrRetraceIndices)
{
    SetDADoc(nullptr);
    m_pDoc = std::make_unique<CDADoc>();
    std::vector<CChannelsManagerInput::BlockColumn_t> arrColumns;
    auto addImages = [&](int iIndex)
    {
        if (m_pDoc->m_ppDataFwd[iIndex])
            return;
        m_pDoc->m_ppDataFwd[iIndex] = new CImageSTMAcquired(TRUE, CImageSTMAcquired::LINE_KIND_ORDINARY);
        m_pDoc->m_ppDataBck[iIndex] = new CImageSTMAcquired(FALSE, CImageSTMAcquired::LINE_KIND_ORDINARY);
        m_pDoc->m_ppDataFwd[iIndex]->SetSize(iSize, iSize);
        m_pDoc->m_ppDataBck[iIndex]->SetSize(iSize, iSize);
        m_pDoc->m_ppDataFwd[iIndex]->ZeroData();
        m_pDoc->m_ppDataBck[iIndex]->ZeroData();
    };
    for (std::size_t j = 0; j < arrDataIndices.size(); ++j)
    {
        CChannelsManagerInput::BlockColumn_t column;
        column.iDataIndex = arrDataIndices[j];
        if (column.iDataIndex >= 0)
            addImages(column.iDataIndex);
        if (j < arrRetraceIndices.size())
        {
            column.iRetraceDataIndex = arrRetraceIndices[j];
            addImages(column.iRetraceDataIndex);
        }
        arrColumns.push_back(column);
    }
    m_pDoc->m_pChannelsManagerInput->SetBlockColumns(arrColumns);
    SetDADoc(m_pDoc.get());
    return *m_pDoc;
}

bool ThreadDSPTest::WaitForAck(int iAction, DWORD dwBoundMs)
{
    // The acknowledge has no event of its own: the board's progress wakes the look.
    return m_pScripted && m_pScripted->WaitUntil([&] { return m_pThread->GetAck() == iAction; }, dwBoundMs);
}

bool ThreadDSPTest::WaitForLines(std::size_t iCount, DWORD dwBoundMs)
{
    const ULONGLONG ulEnd = GetTickCount64() + dwBoundMs;
    while (PostsOf(WM_LINE_ACQUIRED).size() < iCount)
    {
        const ULONGLONG ulNow = GetTickCount64();
        if (ulNow >= ulEnd)
            return false;
        WaitForPosts(Posts().size() + 1, static_cast<DWORD>(ulEnd - ulNow));
    }
    return true;
}
