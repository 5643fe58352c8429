#pragma once

#include <memory>
#include <vector>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/ThreadDSP.h"
#include "dsp/DspTestFixture.h"

// A DSP thread registered where the program finds it, over a scripted board with its mailbox, and
// an acquisition document whose images the scan fills.
class ThreadDSPTest : public DspTest
{
protected:
    void TearDown() override;

    // The board (a real one to the mailbox) with iPoints points per line.
    CScriptedDsp& Board(int iPoints = 64, DWORD dwResponseTimeoutMs = 5000);
    // Created, registered and started; with a scripted board, once the loop has left it idle.
    CThreadDSP& StartThread();
    CThreadDSP& CreateThread();
    // Finishes the thread and waits for its end; FALSE when it did not end within its bound.
    BOOL FinishThread();
    // A document with forward and backward images of iSize x iSize at every data index given;
    // block column j is the channel of arrDataIndices[j], with the retrace partner of the same
    // position in arrRetraceIndices when given.
    CDADoc& InstallDocument(int iSize, const std::vector<int>& arrDataIndices,
                            const std::vector<int>& arrRetraceIndices = {});
    // The acquisition face's preferences, registered where the thread reads them until the test ends.
    CAcquisitionSettings& InstallAcquisitionSettings();
    // The board's mailbox streams 200 photodiode readings, so that a tune action runs until changed.
    void QueuePhotodiodeReadings();
    // Waits until the thread acknowledges the action.
    bool WaitForAck(int iAction, DWORD dwBoundMs = TEST_BOUND_MS);
    bool WaitForLines(std::size_t iCount, DWORD dwBoundMs = TEST_BOUND_MS);

    std::unique_ptr<CThreadDSP> m_pThread;
    std::unique_ptr<CDADoc> m_pDoc;
    std::unique_ptr<CAcquisitionSettings> m_pAcquisitionSettings;
    CScriptedDsp* m_pScripted = nullptr;
};
