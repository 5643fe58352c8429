#pragma once

#include <memory>

#include "console/MainDAFrame.h"

// A bench of the control unit's tests (ElectronicsTest or one made on it) with the acquisition
// frame, without its window, made and deleted where the program's order puts it: its broadcasts
// are recorded like the bench's, and it follows the advanced face.
template <class Bench> class AcquisitionFrameBench : public Bench
{
protected:
    void MakeFrame() override
    {
        CMainDAFrame::SetBroadcastHook(&Bench::RecordBroadcast);
        m_pFrame = std::make_unique<CMainDAFrame>();
        m_pFrame->m_bIsWizardDAFrame = false;
    }
    void DeleteFrame() override
    {
        m_pFrame.reset();
        CMainDAFrame::SetBroadcastHook(nullptr);
    }

    std::unique_ptr<CMainDAFrame> m_pFrame;
};
