#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "remote/HapticDataSets.h"

// The feedback values a mode report carries.
struct ManipulationFeedback_t
{
    double lfP = 0;
    double lfI = 0;
    double lfSetPoint = 0;
    double lfAmplitude = 0;
    int iInputGain = 0;
    double lfPhase = 0;
    double lfFrequency = 0;
};

// What the microscope device asks of the instrument while it serves a manipulation client. The
// server implements it over the acquisition; every call comes from the server's worker.
class CManipulationInstrument
{
public:
    virtual ~CManipulationInstrument() = default;

    // The square scan region (nm) around the scan offsets.
    virtual void GetScanRegion(double* plfXMin, double* plfXMax, double* plfYMin, double* plfYMax) = 0;
    // Scan size times twice the scan frequency (nm/s).
    virtual double GetScanRate() = 0;
    virtual void SetScanRegion(double lfXMin, double lfXMax, double lfYMin, double lfYMax) = 0;
    // FALSE when the scan size is 0 (the frequency would divide by it).
    virtual BOOL SetScanRate(double lfRate) = 0;
    virtual void SetSetPoint(double lfSetPoint) = 0;
    virtual void SetGains(double lfP, double lfI) = 0;
    virtual void StopScanning() = 0;
    virtual void StartScanning() = 0;
    virtual void PrepareContactMode() = 0;
    // FALSE without a lock-in board: the instrument stays in contact mode.
    virtual BOOL PrepareOscillatingMode() = 0;
    virtual void ApplyTopography() = 0;
    virtual ManipulationFeedback_t ReadFeedbackValues(bool bOscillating) = 0;
    // Moves the tip to (x, y) nm at the speed (nm/s) and reads iCount values there; FALSE when the
    // move could not be made or no values came in time.
    virtual BOOL MoveTipTo(float fX, float fY, float fSpeed, float* pfValues, int iCount) = 0;
    virtual CString GetScannerDescription() = 0;
    virtual void FillScanDataSets(CHapticSetOfDataSets* pSets) = 0;
    virtual void FillPointDataSets(CHapticSetOfPointSets* pSets) = 0;
    // Points per line of the scan in progress.
    virtual int GetLineResolution() = 0;
    // The scan options' dynamic flag.
    virtual bool IsDynamicMode() = 0;
    // The bar's stabilization time (ms).
    virtual int GetStabilizationTime() = 0;
    virtual void SetClientConnected(bool bConnected) = 0;
    // The server is stopping: long steps end early.
    virtual bool IsStopping() = 0;
};
