#pragma once

#include <memory>

#include "platform/win/GameInput.h"

// Last: the input event codes are macros that would rename members of the program's headers.
#include "common/ScriptedGamepad.h"

// A Logitech Cordless RumblePad 2 plugged in while the object lives, the only controller the
// program finds; made before the program starts, so that the acquisition's gamepad is this one.
class CTourGamepad
{
public:
    // The pad's buttons as the frame names them: its first and second left triggers.
    static constexpr int L1 = 4;
    static constexpr int L2 = 6;

    CTourGamepad()
    {
        CGameInput::SetDeviceFolder("");
        m_pPad = std::make_unique<CScriptedGamepad>(
            CScriptedGamepad::Description("Logitech Cordless RumblePad 2"));
    }
    ~CTourGamepad()
    {
        m_pPad.reset();
        CGameInput::RemoveScriptedDevices();
        CGameInput::SetDeviceFolder("/dev/input");
    }
    CTourGamepad(const CTourGamepad&) = delete;
    CTourGamepad& operator=(const CTourGamepad&) = delete;

    CScriptedGamepad& Pad() { return *m_pPad; }

private:
    std::unique_ptr<CScriptedGamepad> m_pPad;
};
