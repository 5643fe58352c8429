#pragma once

#include <atomic>

#include "foundation/ObjectWithMutex.h"
#include "platform/win/Types.h"

// The microscope action object of the acquisition document: the one road by which the program
// makes the DSP board do a single action. Its mutex 0 ("Zolt DspAction") is the mailbox lock that
// CDPRam::SetActionAndWait holds around every post-and-echo exchange, so that the exchanges of
// different threads never interleave.
class CMicro : public CObjectWithMutex
{
public:
    CMicro();

    // SetActionAndWait (code, 5 ms); FALSE when the board did not echo the code in time or no
    // exchange could be made.
    BOOL DoDSPAction(int iCode);
    // One read of all channels into piValues (room for iCount words), with a real board and a
    // mailbox only: the board averages over lfAveragingSeconds and sends one block of kind 2.
    // The words copied, 0 when no block came (piValues is then left as it was).
    int ReadAllChannels(int* piValues, int iCount, BOOL bInputsOnly, double lfAveragingSeconds, int iOption);
    // The same read with the words taken as the 32-bit floats the board averages into.
    int ReadAllChannelsFloat(float* pfValues, int iCount, BOOL bInputsOnly, double lfAveragingSeconds,
                             int iOption);

    // Brings the DSP thread to THREAD_DO_NOTHING and waits (bounded) until it acknowledges. FALSE
    // at once without bStop, without a thread, or with bOnlyIfRunning while the thread is idle;
    // FALSE with a log line when the thread did not acknowledge in time. With bRemember the
    // thread's action is kept for RestartThread.
    BOOL StopThread(BOOL bOnlyIfRunning, BOOL bRemember, BOOL bStop);
    // Gives the DSP thread back the action kept by StopThread.
    void RestartThread();
    // The tip to a pixel column and row of the scan (int parameters 234 and 235), with
    // DO_MOVE_XY_TO_COLUMN_ROW; with bSetUpdateLine the DSP thread's line becomes the row first.
    // FALSE when the board did not take the move.
    BOOL MoveXYToColumnRow(int iColumn, int iRow, BOOL bSetUpdateLine);
    void SetAcquisitionStopped(BOOL bStopped) { m_bAcquisitionStopped = bStopped != FALSE; }

    // nm to X DAC units: nm x 65536 / (20 V x XY gain x |X calibration|), with the scan's XY gain
    // and the selected scanner's calibration; 0 without them.
    double XNanometersToDAC(double lfNanometers) const;
    // As XNanometersToDAC with the Y calibration.
    double YNanometersToDAC(double lfNanometers) const;
    // X DAC units to nm: units x 20 V / 65536 x XY gain x |X calibration|; 0 without them.
    double XDACToNanometers(double lfUnits) const;
    double YDACToNanometers(double lfUnits) const;
    // nm to Z DAC units of the main scanner: nm x 3276.8 / Z calibration / Z gain; 0 without them.
    double ZNanometersToDACMainScanner(double lfNanometers) const;
    // Z DAC units at a Z gain value to nm: units / 3276.8 x gain x Z calibration; 0 without a
    // scanner.
    double ZDACToNanometers(double lfUnits, double lfGain, bool bAuxiliary) const;
    // nm of Z offset to DAC units: 3276.8 x nm / Z calibration, limited to +-32767; 0 without a
    // scanner.
    int NanometersToZDAC(double lfNanometers) const;
    // nm of Z offset room at a Z gain value: the control unit's room in volts x |Z calibration|.
    double GetZRange(double lfGain) const;
    // Has the board report its Z (DO_UPDATE_Z_FROM_DSP).
    void UpdateZFromDsp();
    // The Z output in DAC units as the board reported it last.
    int GetCurrentZ() const { return m_iCurrentZ; }
    // The DAC limits of the Z window: the converter's range.
    void GetZOffsetDACLimits(int& iLower, int& iUpper, bool bUseGiven, double lfValue) const;

    // The XY point (DAC units) the tip was last moved to; setting it keeps the former one as the
    // last point.
    void SetCurrentPoint(int x, int y);
    POINT GetCurrentPoint() const;
    POINT GetLastPoint() const;

    // The X and Y scan offset as the board applies it, in offset units.
    std::atomic<int> m_iXOffsetDSP{0};
    std::atomic<int> m_iYOffsetDSP{0};
    // The live acquisition is stopped: actions go to the board without the scan running.
    std::atomic<bool> m_bAcquisitionStopped{false};
    // The board's Z output, DAC units; the scan's reports keep it.
    std::atomic<int> m_iCurrentZ{0};

private:
    std::atomic<int> m_iRememberedAction{0};
    // x in the low and y in the high 32 bits, so that both change at once.
    std::atomic<unsigned long long> m_ullCurrentPoint{0};
    std::atomic<unsigned long long> m_ullLastPoint{0};
};
