#pragma once

#include <vector>

#include "platform/win/Point.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannel;

// What the board is told of the head at its start.
struct DspHeadConfiguration_t
{
    // The active piezo's main Z scanner calibration is positive, its auxiliary one not negative;
    // both true without piezo settings.
    bool bMainZPositive = true;
    bool bAuxiliaryZPositive = true;
    // There is an active head and it is not a tunnelling one.
    bool bForceHead = false;
    // The active head's approach type; empty without a head.
    CString strApproach;
};

// What the board objects ask of the acquisition that drives them: its microscope action object,
// its DSP thread, its head, channels and settings. Each answer is the one of the acquisition's
// objects at the time of asking; an object that does not exist answers as stated. Any thread.
class CDspHost
{
public:
    virtual ~CDspHost() = default;

    // The microscope action object exists; without it the host's exchanges of actions are refused.
    virtual bool HasMicroscope() const = 0;
    // The microscope's lock of the mailbox's actions, held by one exchange at a time; FALSE, not
    // held, without the microscope object. Each lock taken is released.
    virtual BOOL LockActions(const char* pszCaller) = 0;
    virtual void UnlockActions() = 0;
    // An action through the microscope object, its echo awaited; FALSE without the object or when
    // the board did not echo it.
    virtual BOOL DoAction(int iCode) = 0;
    // Holds the DSP thread idle (with bOnlyIfRunning only while it runs), its action kept for
    // ResumeThread; FALSE when it was not held. ResumeThread gives the action back.
    virtual BOOL HoldThread(BOOL bOnlyIfRunning) = 0;
    virtual void ResumeThread() = 0;
    // The DSP thread exists.
    virtual bool HasThread() const = 0;
    // The DSP thread runs a job (its action is not the idle one) and the microscope object that
    // holds it exists.
    virtual bool IsThreadBusy() const = 0;
    // The DSP thread writes its scan parameters into the mailbox; nothing without the thread.
    virtual void WriteScanParameters() = 0;
    // Every channel read once and averaged; the values read, -1 without the microscope object.
    virtual int ReadAllChannels(int* piValues, int iCount, BOOL bInputsOnly, double lfAveragingSeconds,
                                int iOption) = 0;
    // The scan offset in DAC units that the microscope object last sent; false without the object.
    virtual bool GetScanOffsetDAC(CPoint* pOffset) const = 0;
    // The scan's Z offset in the board's offset units; false without the microscope object.
    virtual bool GetZOffsetDAC(int* piOffset) const = 0;
    // For the simulated board's atom tracking: the scan's offsets and the simulated surface's
    // nearest top to them (with bMinimum its nearest hollow), in the scan's X and Y DAC units;
    // false without the microscope object.
    virtual bool LocateSimulatedFeature(bool bMinimum, CPoint* pOffset, CPoint* pFeature) const = 0;
    // The main channel viewer's acquisition points in DAC units, rounded and held within the
    // converters' range, in their order; empty when there are none. False when there are points
    // but no microscope object to place them.
    virtual bool GetAcquisitionPointsDAC(std::vector<CPoint>* pPoints) const = 0;
    // For the simulated board's read of all channels: its iCount inputs in DAC units, as the
    // simulated control unit's oscillation units drive them (the X and Y of each, the first's PLL
    // output) and, with the tip in range, the feedback channel held at the set point; 0 elsewhere.
    virtual void GetSimulatedInputs(bool bTipInRange, float* pfInputs, int iCount) const = 0;
    // For the simulated board's tip: how a coarse motor's motion with the speed word iDriveWord
    // moves the tip, in thirds of the full rate (a single motor, or the three Z motors of a head
    // together): positive towards the sample, negative away; 0 when nothing moves in Z or there
    // is no approach engine.
    virtual int GetCoarseZMotion(int iDriveWord) const = 0;
    // The data stream of an output channel of the acquisition (negative: it has none), with its
    // name; the board holds the channel only as its caller's handle.
    virtual int GetOutputStream(const CChannel* pChannel, CString* pName) const = 0;
    // A value of the output channel's current unit in DAC units, held within the converter's range.
    virtual int OutputValueToDAC(const CChannel* pChannel, double lfValue) const = 0;
    // A sample of the atom tracking that the board reports; dropped without atom tracking.
    virtual void AddAtomTrackingSample(int iX, int iY, int iTimeMs, int iDriftX, int iDriftY) = 0;
    virtual DspHeadConfiguration_t GetHeadConfiguration() const = 0;
    // The board's detection of the variable-gain preamplifier, told to the active head.
    virtual void SetVariableGainPreampDetected(BOOL bDetected) = 0;
    // The fast acquisition mode is on; false without its settings.
    virtual bool IsFastAcquisitionActive() const = 0;
    // The control unit's model name; empty without a control unit.
    virtual CString GetControlUnitModelName() const = 0;
};

// Defined by the acquisition, which answers through it for whichever of its objects exist: the
// host is always there, each of its objects may not be.
CDspHost& GetDspHost();
