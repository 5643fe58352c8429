#pragma once

#include "dsp/DspHost.h"

// The acquisition's answers to its boards: each is asked of the acquisition's object that the
// global accessors name at the time, so an object made or deleted meanwhile is seen at once.
class CAcquisitionDspHost final : public CDspHost
{
public:
    bool HasMicroscope() const override;
    BOOL LockActions(const char* pszCaller) override;
    void UnlockActions() override;
    BOOL DoAction(int iCode) override;
    BOOL HoldThread(BOOL bOnlyIfRunning) override;
    void ResumeThread() override;
    bool HasThread() const override;
    bool IsThreadBusy() const override;
    void WriteScanParameters() override;
    int ReadAllChannels(int* piValues, int iCount, BOOL bInputsOnly, double lfAveragingSeconds,
                        int iOption) override;
    bool GetScanOffsetDAC(CPoint* pOffset) const override;
    bool GetZOffsetDAC(int* piOffset) const override;
    bool LocateSimulatedFeature(bool bMinimum, CPoint* pOffset, CPoint* pFeature) const override;
    bool GetAcquisitionPointsDAC(std::vector<CPoint>* pPoints) const override;
    void GetSimulatedInputs(bool bTipInRange, float* pfInputs, int iCount) const override;
    int GetCoarseZMotion(int iDriveWord) const override;
    int GetOutputStream(const CChannel* pChannel, CString* pName) const override;
    int OutputValueToDAC(const CChannel* pChannel, double lfValue) const override;
    void AddAtomTrackingSample(int iX, int iY, int iTimeMs, int iDriftX, int iDriftY) override;
    DspHeadConfiguration_t GetHeadConfiguration() const override;
    void SetVariableGainPreampDetected(BOOL bDetected) override;
    bool IsFastAcquisitionActive() const override;
    CString GetControlUnitModelName() const override;
};
