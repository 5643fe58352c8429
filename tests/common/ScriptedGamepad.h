#pragma once

#include <fcntl.h>
#include <linux/input.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/win/GameInput.h"

// A game controller for tests: a description registered with the game-input layer and a pipe
// through which the test writes the controller's event records, byte by byte if it likes.
class CScriptedGamepad
{
public:
    // Two sticks (X, Y and Z, Rz on 0..255), a throttle slider, a hat and eleven gamepad buttons.
    static GameInputDescription_t Description(const char* pszProductName, bool bForce = true)
    {
        GameInputDescription_t description;
        description.strProductName = pszProductName;
        for (const int iCode : {ABS_X, ABS_Y, ABS_Z, ABS_RZ, ABS_THROTTLE})
            description.arrAxes.push_back({iCode, 0, 255});
        description.arrAxes.push_back({ABS_HAT0X, -1, 1});
        description.arrAxes.push_back({ABS_HAT0Y, -1, 1});
        for (int i = 0; i < 11; ++i)
            description.arrButtons.push_back(BTN_GAMEPAD + i);
        description.bForceConstant = bForce;
        return description;
    }

    explicit CScriptedGamepad(const GameInputDescription_t& description)
    {
        if (pipe(m_tiPipe) == 0)
            m_strInstance = CGameInput::AddScriptedDevice(description, m_tiPipe[0]);
    }
    ~CScriptedGamepad()
    {
        Unplug();
        if (m_tiPipe[0] >= 0)
            close(m_tiPipe[0]);
    }
    CScriptedGamepad(const CScriptedGamepad&) = delete;
    CScriptedGamepad& operator=(const CScriptedGamepad&) = delete;

    const CString& GetInstance() const { return m_strInstance; }
    // One record, then the report's end unless told otherwise; iChunk > 0 writes it in pieces.
    void Send(int iType, int iCode, int iValue, bool bSync = true, std::size_t iChunk = 0)
    {
        WriteRecord(iType, iCode, iValue, iChunk);
        if (bSync)
            WriteRecord(EV_SYN, SYN_REPORT, 0, iChunk);
    }
    void Button(int iIndex, bool bPressed) { Send(EV_KEY, BTN_GAMEPAD + iIndex, bPressed ? 1 : 0); }
    // A raw axis value of 0..255 (128 the centre).
    void Axis(int iCode, int iValue) { Send(EV_ABS, iCode, iValue); }
    // The controller goes: the stream ends.
    void Unplug()
    {
        if (m_tiPipe[1] >= 0)
            close(m_tiPipe[1]);
        m_tiPipe[1] = -1;
    }

private:
    void WriteRecord(int iType, int iCode, int iValue, std::size_t iChunk)
    {
        input_event record{};
        record.type = static_cast<unsigned short>(iType);
        record.code = static_cast<unsigned short>(iCode);
        record.value = iValue;
        const auto* pBytes = reinterpret_cast<const unsigned char*>(&record);
        const std::size_t iStep = iChunk ? iChunk : sizeof(record);
        for (std::size_t i = 0; i < sizeof(record) && m_tiPipe[1] >= 0; i += iStep)
            if (write(m_tiPipe[1], pBytes + i, std::min(iStep, sizeof(record) - i)) < 0)
                break;
    }

    int m_tiPipe[2] = {-1, -1};
    CString m_strInstance;
};
