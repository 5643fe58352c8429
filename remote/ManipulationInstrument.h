#pragma once

#include <string>

#include "remote/HapticDataSets.h"
#include "remote/NmmPayloads.h"

// What the microscope device asks of the instrument it serves: the scan's region, rate and grid,
// the feedback and its modes, tip moves with their readings, and the bar's state. The
// nanomanipulation server implements it over the acquisition; every call comes from its worker.
class CManipulationInstrument
{
public:
    virtual ~CManipulationInstrument() = default;

    // x min, y min, x max, y max (nm) of the scan around its offsets.
    virtual void GetScanRegion(float tfRegion[4]) = 0;
    // nm/s.
    virtual double GetScanRate() = 0;
    // FALSE, nothing applied, when the square lies beyond the scanner's reach.
    virtual bool SetScanRegion(float fXMin, float fXMax, float fYMin, float fYMax) = 0;
    // FALSE when the scan has no size to divide the rate by.
    virtual bool SetScanRate(double lfRate) = 0;
    // Whether the gains and the set point lie where the feedback and scan bars take them typed.
    virtual bool AreFeedbackValuesAllowed(double lfP, double lfI, double lfSetPoint) = 0;
    virtual void SetSetPoint(double lfSetPoint) = 0;
    virtual void SetGains(double lfP, double lfI) = 0;
    virtual void StopScanning() = 0;
    virtual void StartScanning() = 0;
    virtual void PrepareContactMode() = 0;
    virtual bool PrepareOscillatingMode() = 0;
    virtual void ApplyTopography() = 0;
    virtual NmmFeedback_t ReadFeedbackValues(bool bOscillating) = 0;
    virtual bool IsDynamicMode() = 0;
    virtual std::string GetScannerDescription() = 0;
    virtual int GetLineResolution() = 0;
    virtual void FillScanDataSets(CHapticSetOfDataSets* pSets) = 0;
    virtual void FillPointDataSets(CHapticSetOfPointSets* pSets) = 0;
    // The tip moved to (x, y) nm at the speed (nm/s) and the channels read there into pfValues
    // (iCount of them); false when the move failed.
    virtual bool MoveTipTo(double lfX, double lfY, float fSpeed, float* pfValues, int iCount) = 0;
    // ms the feedback is given to settle after a mode change.
    virtual int GetStabilizationTime() = 0;
    // The worker is asked to end: long work stops.
    virtual bool IsStopping() = 0;
    virtual void SetClientConnected(bool bConnected) = 0;
};
