#include <cstdlib>
#include <ctime>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "console/MainDAFrame.h"
#include "controls/ProgressInStatus.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspAccessors.h"
#include "foundation/ActionNames.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ToolsLog.h"
#include "platform/ui/WaitCursor.h"
#include "platform/win/Time.h"

namespace
{
constexpr int MAILBOX_TEST_WORDS = 1000000;
// The first half counts up; the second half is random, so that stuck or crossed bits show too.
constexpr int MAILBOX_COUNTING_WORDS = 500000;
constexpr int MAILBOX_PROGRESS_STEP = 50000;
constexpr char MAILBOX_LOG[] = "Mailbox.log";

DWORD NextMailboxTestWord(int i)
{
    if (i < MAILBOX_COUNTING_WORDS)
        return static_cast<DWORD>(i);
    const DWORD r1 = static_cast<DWORD>(std::rand() & 0x7FFF);
    const DWORD r2 = static_cast<DWORD>(std::rand() & 0x7FFF);
    const DWORD r3 = static_cast<DWORD>(std::rand() & 0x7FFF);
    return (((r1 << 10) ^ r2) << 10) ^ r3;
}

// The board's side of the start: it answers the host's 1 in word 2 with 2 within the bound.
bool WaitForMailboxHandshake(CDPRam& dpram)
{
    const ULONGLONG ullStart = GetTickCount64();
    while (dpram.GetDPRamWord2() != 2)
    {
        if (GetTickCount64() - ullStart >= CMainDAFrame::MAILBOX_HANDSHAKE_TIMEOUT_MS)
            return false;
        Sleep(1);
    }
    return true;
}
} // namespace

void CMainDAFrame::OnMailboxTest()
{
    CDsp* pDsp = GetDsp();
    CMicro* pMicro = GetMicro();
    CDPRam* pDPRam = GetDPRam();
    if (!pDsp || !pMicro || !pDPRam)
        return;
    const CWaitCursor wait;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    CProgressInStatus progress("Testing mailbox communication", MAILBOX_TEST_WORDS / MAILBOX_PROGRESS_STEP);
    const BOOL bStopped = pMicro->StopThread(TRUE, TRUE, TRUE);
    pMicro->DoDSPAction(DO_NOTHING);
    pDsp->ClearNewData();
    // No other action may reach the board while the words go through its mailbox.
    if (!pMicro->LockMutex(0, "CMainDAFrame::OnMailboxTest"))
    {
        if (bStopped)
            pMicro->RestartThread();
        return;
    }
    pDPRam->SetAction(DO_TEST_MAILBOX);
    pDPRam->SetDPRamWord2(1);
    const bool bAnswered = WaitForMailboxHandshake(*pDPRam);
    int iErrors = 0;
    if (bAnswered)
    {
        pDPRam->SetDPRamWord2(3);
        pDsp->WriteMailboxWord(MAILBOX_TEST_WORDS);
        for (int i = 0; i < MAILBOX_TEST_WORDS; ++i)
        {
            const DWORD dwExpected = NextMailboxTestWord(i);
            if (i % MAILBOX_PROGRESS_STEP == 0)
                progress.StepIt();
            pDsp->WriteMailboxWord(static_cast<int>(dwExpected));
            const DWORD dwRead = static_cast<DWORD>(pDsp->ReadMailboxWord());
            if (dwRead == dwExpected)
                continue;
            CString strLine;
            strLine.Format("Error %04i. Read value 0x%08X, expected value 0x%08X", ++iErrors, dwRead,
                           dwExpected);
            WriteToolsLog(MAILBOX_LOG, strLine, false);
        }
    }
    pMicro->ReleaseMutex(0);
    if (bStopped)
        pMicro->RestartThread();
    if (!bAnswered)
    {
        ShowMessage("Mailbox test: the board did not answer.");
        return;
    }
    if (iErrors == 0)
    {
        ShowMessage("Test completed succesfully with no errors.");
        return;
    }
    CString strText;
    strText.Format("%i/%i error/s. Log file saved as %s", iErrors, MAILBOX_TEST_WORDS,
                   AppendPathName(TempFolder(), MAILBOX_LOG).GetString());
    ShowMessage(strText);
}
