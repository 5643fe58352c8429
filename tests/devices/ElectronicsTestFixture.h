#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "acquisition/AcquisitionSettings.h"
#include "acquisition/DADoc.h"
#include "acquisition/Feedback.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "console/MainDAFrame.h"
#include "devices/SerialTestBench.h"
#include "dsp/DPRam.h"
#include "dsp/ScriptedDsp.h"
#include "platform/ui/MessageBox.h"
#include "platform/win/String.h"

// A broadcast of the acquisition frame as the hook saw it.
struct Broadcast_t
{
    UINT message;
    WPARAM wParam;
    bool bSend;
};

// A box the program asked for, with the answer the test gave.
struct AskedBox_t
{
    CString strText;
    CString strCaption;
    UINT uType;
};

// The acquisition objects the control unit reaches, on the serial test bench: a frame (without
// window), a scripted board with its mailbox, the head, the scanner, the scan offsets, the
// feedback and the outputs, each registered where the program finds it; every broadcast and every
// box is recorded, and boxes are answered with m_iBoxAnswer.
class ElectronicsTest : public SerialTestBench
{
protected:
    void SetUp() override;
    void TearDown() override;

    static std::vector<Broadcast_t> Broadcasts();
    static std::vector<Broadcast_t> BroadcastsOf(UINT message);
    std::vector<AskedBox_t> Boxes() const { return m_arrBoxes; }
    // The document, registered; the filters and rear outputs go to the unit only then.
    void InstallDocument();

    static int CountLogLines(const char* pszText);

    std::unique_ptr<CScriptedDsp> m_pScriptedBoard;
    std::unique_ptr<CMicro> m_pMicro;
    std::unique_ptr<CDPRam> m_pDPRam;
    std::unique_ptr<CMainDAFrame> m_pFrame;
    std::unique_ptr<CDADoc> m_pDocument;
    CHeadSettings m_head;
    CPiezoSettings m_piezo;
    CScanningOffsets m_offsets;
    CFeedback m_feedback;
    CAcquisitionSettings m_settings;
    CPio m_pio;
    CTopo m_topo;
    std::vector<AskedBox_t> m_arrBoxes;
    int m_iBoxAnswer = IDOK;
    // The boxes' "Do not show again" is ticked when they close.
    bool m_bTickCheckBox = false;
};
