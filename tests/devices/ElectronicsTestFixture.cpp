#include "ElectronicsTestFixture.h"

#include "acquisition/GlobalAccessors.h"
#include "dsp/DspWindowMessages.h"
#include "platform/win/CriticalSection.h"

namespace
{
struct BroadcastRecord_t
{
    CRITICAL_SECTION section;
    std::vector<Broadcast_t> arrBroadcasts;
};

BroadcastRecord_t& Record()
{
    static BroadcastRecord_t record;
    return record;
}
} // namespace

void ElectronicsTest::RecordBroadcast(UINT message, WPARAM wParam, LPARAM /*lParam*/, bool bSend)
{
    BroadcastRecord_t& record = Record();
    EnterCriticalSection(&record.section);
    record.arrBroadcasts.push_back({message, wParam, bSend});
    LeaveCriticalSection(&record.section);
}

void ElectronicsTest::SetUp()
{
    SerialTestBench::SetUp();
    {
        BroadcastRecord_t& record = Record();
        EnterCriticalSection(&record.section);
        record.arrBroadcasts.clear();
        LeaveCriticalSection(&record.section);
    }
    SetPanelBroadcaster(&RecordBroadcast);
    SetHardwareChoices(&m_choices);
    SetMessageBoxTestHook(
        [this](const MessageBoxParams_t& params)
        {
            m_arrBoxes.push_back({params.strText, params.strCaption, params.uType});
            if (params.pbResult && m_bTickCheckBox)
                *params.pbResult = true;
            return m_iBoxAnswer;
        });
    m_pScriptedBoard = std::make_unique<CScriptedDsp>();
    ASSERT_EQ(m_pScriptedBoard->Open(), 0);
    SetDsp(m_pScriptedBoard.get());
    m_pMicro = std::make_unique<CMicro>();
    SetMicro(m_pMicro.get());
    m_pDPRam = std::make_unique<CDPRam>();
    SetDPRam(m_pDPRam.get());
    MakeFrame();
    m_head.m_strType = HEAD_TYPE_AFM;
    SetHeadSettings(&m_head);
    SetActivePiezoSettings(&m_piezo);
    SetScanningOffsets(&m_offsets);
    SetFeedback(&m_feedback);
    SetAcquisitionSettings(&m_settings);
    SetPio(&m_pio);
    SetTopo(&m_topo);
}

void ElectronicsTest::TearDown()
{
    m_pDocument.reset();
    SetDADoc(nullptr);
    DeleteFrame();
    SetElectronics(nullptr);
    SetTopo(nullptr);
    SetPio(nullptr);
    SetAcquisitionSettings(nullptr);
    SetFeedback(nullptr);
    SetScanningOffsets(nullptr);
    SetActivePiezoSettings(nullptr);
    SetHeadSettings(nullptr);
    SetMessageBoxTestHook({});
    SetHardwareChoices(nullptr);
    SetPanelBroadcaster(nullptr);
    SetDPRam(nullptr);
    m_pDPRam.reset();
    SetMicro(nullptr);
    m_pMicro.reset();
    SetDsp(nullptr);
    m_pScriptedBoard.reset();
    SerialTestBench::TearDown();
}

void ElectronicsTest::InstallDocument()
{
    m_pDocument = std::make_unique<CDADoc>();
    SetDADoc(m_pDocument.get());
}

std::vector<Broadcast_t> ElectronicsTest::Broadcasts()
{
    BroadcastRecord_t& record = Record();
    EnterCriticalSection(&record.section);
    std::vector<Broadcast_t> arrBroadcasts = record.arrBroadcasts;
    LeaveCriticalSection(&record.section);
    return arrBroadcasts;
}

std::vector<Broadcast_t> ElectronicsTest::BroadcastsOf(UINT message)
{
    std::vector<Broadcast_t> arrFound;
    for (const Broadcast_t& broadcast : Broadcasts())
        if (broadcast.message == message)
            arrFound.push_back(broadcast);
    return arrFound;
}

const ActiveScanner_t* ElectronicsTest::ActiveScanner()
{
    return GetActiveScanner(&m_scanner) ? &m_scanner : nullptr;
}

int ElectronicsTest::CountLogLines(const char* pszText)
{
    int iCount = 0;
    for (const CString& line : LogLines())
        if (line.Find(pszText) >= 0)
            ++iCount;
    return iCount;
}
