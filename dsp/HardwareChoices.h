#pragma once

#include <atomic>

// What the acquisition frame chose about the hardware and the face's mode, which the boards, the
// devices and the acquisition's loops read from any thread. The frame holds them and registers
// them while it lives; the defaults are the frame's own.
class CHardwareChoices
{
public:
    // The Ampliq unit talks through the board's UART rather than its own serial port; its SECURE
    // button is wired to the board.
    std::atomic<bool> m_bAmpliqCommInternal{true};
    std::atomic<bool> m_bAmpliqSecureButtonConnected{true};
    // The networked board refuses firmware it was not made for.
    std::atomic<bool> m_bHarvinexFirmwareProtection{true};
    // The frame leads the user through the wizard: its menus, and the program's wait cursor.
    std::atomic<bool> m_bIsWizardDAFrame{false};
    // Raised while the board or the control unit is being made; the board's interrupt callback
    // waits for the board meanwhile.
    std::atomic<bool> m_bCreatingDsp{false};
    std::atomic<bool> m_bCreatingElectronics{false};
};

// The acquisition frame's choices while it lives (the first frame made, when more than one
// exists); null before start-up made it and after it went. Any thread.
const CHardwareChoices* GetHardwareChoices();
void SetHardwareChoices(const CHardwareChoices* pChoices);
// The face runs the wizard; false without a frame.
bool IsWizardAcquisition();
