#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ScriptedDsp.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "common/ZoltAppTest.h"
#include "dsp/DPRam.h"
#include "dsp/DspWindowMessages.h"
#include "platform/win/CriticalSection.h"

// A message a board object posted through the window poster.
struct PostedMessage_t
{
    int iWindow;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // The text of a posted message box or wait text, whose heap record the poster frees.
    CString strText;
    // The value of a posted bias or scan-bar set point, whose heap double the poster frees.
    double lfValue = 0.0;
};

// An application object (and so a log), a board, a mailbox and a microscope object registered
// where the program's code finds them, and a window poster that records what is posted.
class DspTest : public ZoltAppTest
{
protected:
    // Bound of every wait of a test on the board's thread.
    static constexpr DWORD TEST_BOUND_MS = 10000;

    void SetUp() override;
    void TearDown() override;

    // Opened and registered as the frame's board; replaces an earlier one.
    CScriptedDsp& InstallScriptedBoard(const CScriptedDsp::Options_t& options = {});
    CDsp& InstallSimulatedBoard();
    // The acquisition document's mailbox and microscope object.
    void InstallMailbox();
    void RemoveMailbox();
    void RemoveBoard();

    static std::vector<PostedMessage_t> Posts();
    static void ClearPosts();
    // Waits until at least iCount messages were posted.
    static bool WaitForPosts(std::size_t iCount, DWORD dwBoundMs = TEST_BOUND_MS);
    static int CountLogLines(const char* text);
    static std::vector<PostedMessage_t> PostsOf(UINT message);

    std::unique_ptr<CDsp> m_pBoard;
    std::unique_ptr<CMicro> m_pMicro;
    std::unique_ptr<CDPRam> m_pDPRam;
};
