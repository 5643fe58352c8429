#pragma once

#include "dsp/Dsp.h"

// The simulated board, used when no real board is chosen or none could be opened: it keeps every
// write in the DPRAM shadow, acknowledges every action at once, sends no data and reports fixed
// rates. The rest of the program knows it by IsSimulation and by its generation 0.
class CDummyDsp : public CDsp
{
public:
    CDummyDsp() = default;
    ~CDummyDsp() override;

    bool IsSimulation() const override { return true; }
    int GetDPRamSize() const override { return 256; }
    int GetDataBlockSize() const override { return 256; }
    double GetSecondInterruptFrequency() const override { return 33333.0; }
    void UpdateSamplingFrequency() override;
    int Open() override;
    // The action word is echoed at once.
    void WriteDPRamWord(int iIndex, int iValue) override;
    // The simulated board queues nothing, so there is never anything to clear.
    void ClearNewData() override;
    DWORD GetResponseTimeout() const override { return 30000; }
    int ToDspFixedPoint(float /*fValue*/) const override { return 1; }
    float FromDspFixedPoint(int /*iValue*/) const override { return 1.0f; }
    CString GetVersionText() override { return "Simulation"; }
    double GetMaxLoopFrequency() const override { return 100000.0; }
    double GetMaxSecondLoopFrequency() const override { return 20000.0; }
    // One word, always 0.
    int PollMailboxWord(int* piValue) override;
};
