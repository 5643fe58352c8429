#pragma once

#include <gtest/gtest.h>

#include "common/ProgramFolderTest.h"
#include "console/MainDAFrame.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WindowMessages.h"

// The program on the simulated board and unit with its acquisition frame shown, large enough for
// the tool windows at their stored sizes. The end finishes any acquisition without its questions.
class SimulatedFrameTest : public ProgramFolderTest
{
protected:
    void StartShownFrame(const CString& strName)
    {
        WriteSimulatedHardwareIni();
        ASSERT_TRUE(StartProgram(strName));
        m_pFrame = m_pApp->GetMainDAFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->MoveWindow(0, 0, 1200, 1000);
    }
    void TearDown() override
    {
        FinishAcquisitionQuietly();
        ProgramFolderTest::TearDown();
    }
    // The frame's command that opens or closes a tool window, and the window it leaves open.
    template <class View> View* ToggleWindow(UINT nCommand, View* CMainDAFrame::*pMember) const
    {
        m_pFrame->SendMessage(WM_COMMAND, nCommand, 0);
        PumpPendingMessages();
        return m_pFrame->*pMember;
    }

    CMainDAFrame* m_pFrame = nullptr;
};
