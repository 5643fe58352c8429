#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/GuiTest.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessagePump.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

// An application that handles one command, to tell which commands reached the end of their route.
class CFrameTestApp : public CWinApp
{
public:
    static constexpr UINT ID_APP_PROBE = 0x7F01;
    std::vector<UINT> m_arrCommands;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID != ID_APP_PROBE || nCode != CN_COMMAND)
            return CWinApp::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
        if (pHandlerInfo)
            pHandlerInfo->pTarget = this;
        else
            m_arrCommands.push_back(nID);
        return TRUE;
    }
};

// Tests of frames with an application object. Frames are made with new and delete themselves
// with their windows; those a test leaves are destroyed at its end, the main window last and
// after it stopped being the main window, so that no test ends the application's loop.
class FrameTest : public GuiTest
{
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        m_pApp = std::make_unique<CFrameTestApp>();
    }
    void TearDown() override
    {
        m_pApp->m_pMainWnd = nullptr;
        for (const HWND hWnd : m_arrFrames)
            if (CWnd* pWnd = CWnd::FromHandle(hWnd))
                pWnd->DestroyWindow();
        PumpPendingMessages();
        EXPECT_FALSE(IsQuitPosted());
        m_pApp.reset();
        GuiTest::TearDown();
    }

    // Keeps the frame for the clean-up at the end.
    template <class T> T* Keep(T* pFrame)
    {
        if (pFrame && pFrame->m_hWnd)
            m_arrFrames.push_back(pFrame->m_hWnd);
        return pFrame;
    }

    std::unique_ptr<CFrameTestApp> m_pApp;
    std::vector<HWND> m_arrFrames;
};

inline void PrintTo(const CRect& rect, std::ostream* pStream)
{
    *pStream << "(" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ")";
}
