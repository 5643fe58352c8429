#pragma once

#include <fstream>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/ThreadDSP.h"
#include "console/ConsoleAccessors.h"
#include "modes/DialogMultipleDCMotor.h"
#include "tour/TourTest.h"

// The approach panels of heads with several motors on the simulated board and control unit.
class MultiMotorApproachTour : public TourTest
{
protected:
    // The head's approach type (and its type, when given) in the user's settings, then the panel
    // from View > Approach.
    ::testing::AssertionResult OpenApproachPanel(const char* pszApproach, CDialogMultipleDCMotor** ppPanel,
                                                 const char* pszHeadType = nullptr)
    {
        {
            std::ofstream user(ProgramFolder() / "Ini" / "Zolt.ini");
            user << "[Heads]\n\n    Active head: 0\n    Head 0 Approach: " << pszApproach << "\n";
            if (pszHeadType)
                user << "    Head 0 Type: " << pszHeadType << "\n";
            user << "\n[Multiple Motor Approach]\n\n    Step: false\n";
        }
        ::testing::AssertionResult step = Start();
        if (step)
            step = StartSimulatedAcquisition();
        if (!step)
            return step;
        *ppPanel = ShowApproachPanel<CDialogMultipleDCMotor>();
        if (!*ppPanel)
            return ::testing::AssertionFailure() << "no multi-motor approach panel shown for " << pszApproach;
        return ::testing::AssertionSuccess();
    }
    static bool ThreadIn(int iAction)
    {
        const CThreadDSP* pThread = GetThreadDSP();
        return pThread && pThread->GetAck() == iAction;
    }
};
