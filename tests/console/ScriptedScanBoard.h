#pragma once

#include <memory>

#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/ScanMessages.h"
#include "acquisition/ThreadDSP.h"
#include "common/EchoingThread.h"
#include "dsp/DPRam.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/ScriptedDsp.h"

// A scripted board of 300 ms answers with its mailbox, a microscope object and a DSP thread that
// takes every action at once, registered where the program's code finds them while the object
// lives; what the engine posts to windows is dropped, its heap payloads freed.
class CScriptedScanBoard
{
public:
    // The word of the host's action code and the first int and float parameter words.
    static constexpr int ACTION_WORD = 0;
    static constexpr int FIRST_INT_WORD = 100;
    static constexpr int FIRST_FLOAT_WORD = 403;

    explicit CScriptedScanBoard(bool bNetworked = false)
    {
        SetDspWindowPoster(&DropPost);
        SetMicro(&m_micro);
        SetDPRam(&m_dpram);
        SetThreadDSP(&m_thread.Get());
        Install(bNetworked);
    }
    ~CScriptedScanBoard()
    {
        SetThreadDSP(nullptr);
        SetDsp(nullptr);
        SetDPRam(nullptr);
        SetMicro(nullptr);
        SetDspWindowPoster(nullptr);
    }
    CScriptedScanBoard(const CScriptedScanBoard&) = delete;
    CScriptedScanBoard& operator=(const CScriptedScanBoard&) = delete;

    // A new board takes the old one's place.
    void Install(bool bNetworked)
    {
        SetDsp(nullptr);
        CScriptedDsp::Options_t options;
        options.bIsC6678 = bNetworked;
        options.dwResponseTimeoutMs = 300;
        m_pBoard = std::make_unique<CScriptedDsp>(options);
        m_pBoard->Open();
        SetDsp(m_pBoard.get());
    }
    CScriptedDsp& Board() { return *m_pBoard; }
    int Actions(int iAction) const { return m_pBoard->CountTransfers(ACTION_WORD, iAction); }

    CMicro m_micro;
    CDPRam m_dpram;
    CEchoingThread m_thread;

private:
    static BOOL DropPost(int, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_SET_Z_GAIN_EDIT || message == WM_SET_POINT_TO_BOARD)
            delete reinterpret_cast<double*>(wParam);
        else if (message == WM_SHOW_WAIT_TEXT)
            delete reinterpret_cast<CString*>(wParam);
        else if (message == WM_SET_STATUS_TEXT)
            delete reinterpret_cast<CString*>(lParam);
        return TRUE;
    }

    std::unique_ptr<CScriptedDsp> m_pBoard;
};
