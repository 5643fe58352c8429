#pragma once

#include <memory>

#include "devices/DummyElectronics.h"
#include "modes/ApproachTestFixture.h"

// A multi-motor approach panel of the class given and its engine over the scripted board, a running
// DSP thread and a simulated unit that holds the head's motor driver.
template <class TEngine, class TPanel> class MultipleMotorPanelTest : public MotorPanelTest
{
protected:
    void SetUpFor(const char* pszApproach)
    {
        m_head.m_strApproach = pszApproach;
        m_pUnit = std::make_unique<CDummyElectronics>();
        SetElectronics(m_pUnit.get());
        m_pUnit->Initialize(nullptr);
        m_pEngine = std::make_unique<TEngine>();
        SetMotor(m_pEngine.get());
        StartThread();
    }
    void TearDown() override
    {
        m_pPanel.reset();
        if (m_pThread)
        {
            m_pThread->SetAction(THREAD_FINISH);
            m_pThread->Stop(TRUE);
        }
        SetMotor(nullptr);
        m_pEngine.reset();
        SetElectronics(nullptr);
        m_pUnit.reset();
        MotorPanelTest::TearDown();
    }
    std::unique_ptr<CDialogMotor> MakePanel() override { return std::make_unique<TPanel>(); }
    // Ticks or unticks a push-like button as a click does.
    void Press(int nID, bool bTicked)
    {
        m_pPanel->CheckDlgButton(nID, bTicked ? BST_CHECKED : BST_UNCHECKED);
        Click(nID);
    }
    bool Ticked(int nID) const { return m_pPanel->IsDlgButtonChecked(nID) == BST_CHECKED; }
    bool ThreadIn(int iAction)
    {
        return Board().WaitUntil([&] { return m_pThread->GetAck() == iAction; }, TEST_BOUND_MS) != FALSE;
    }
    bool WaitForBoardAction(int iAction)
    {
        return Board().WaitUntil([&] { return BoardTook(iAction); }, TEST_BOUND_MS) != FALSE;
    }

    std::unique_ptr<CDummyElectronics> m_pUnit;
    std::unique_ptr<TEngine> m_pEngine;
};
