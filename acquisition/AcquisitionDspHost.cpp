#include "acquisition/AcquisitionDspHost.h"

#include <algorithm>

#include "acquisition/AcquisitionPoints.h"
#include "acquisition/ApproachMotor.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/Channel.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/ThreadDSP.h"
#include "devices/Electronics.h"
#include "devices/SimulatedDynamicBoard.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"

namespace
{
// The mutex of the microscope object that orders the exchanges of actions with the board.
constexpr int ACTIONS_MUTEX = 0;

int HeldToConverter(int iUnits)
{
    return std::clamp(iUnits, -CChannel::MAX_DAC, CChannel::MAX_DAC);
}
} // namespace

CDspHost& GetDspHost()
{
    static CAcquisitionDspHost s_host;
    return s_host;
}

bool CAcquisitionDspHost::HasMicroscope() const
{
    return GetMicro() != nullptr;
}

BOOL CAcquisitionDspHost::LockActions(const char* pszCaller)
{
    CMicro* pMicro = GetMicro();
    return pMicro && pMicro->LockMutex(ACTIONS_MUTEX, pszCaller);
}

void CAcquisitionDspHost::UnlockActions()
{
    if (CMicro* pMicro = GetMicro())
        pMicro->ReleaseMutex(ACTIONS_MUTEX);
}

BOOL CAcquisitionDspHost::DoAction(int iCode)
{
    CMicro* pMicro = GetMicro();
    return pMicro && pMicro->DoDSPAction(iCode);
}

BOOL CAcquisitionDspHost::HoldThread(BOOL bOnlyIfRunning)
{
    CMicro* pMicro = GetMicro();
    return pMicro && pMicro->StopThread(bOnlyIfRunning, TRUE, TRUE);
}

void CAcquisitionDspHost::ResumeThread()
{
    if (CMicro* pMicro = GetMicro())
        pMicro->RestartThread();
}

bool CAcquisitionDspHost::HasThread() const
{
    return GetThreadDSP() != nullptr;
}

bool CAcquisitionDspHost::IsThreadBusy() const
{
    const CThreadDSP* pThread = GetThreadDSP();
    return pThread && pThread->GetAction() != THREAD_DO_NOTHING && GetMicro();
}

void CAcquisitionDspHost::WriteScanParameters()
{
    if (CThreadDSP* pThread = GetThreadDSP())
        pThread->WriteScanParameters();
}

int CAcquisitionDspHost::ReadAllChannels(int* piValues, int iCount, BOOL bInputsOnly,
                                         double lfAveragingSeconds, int iOption)
{
    CMicro* pMicro = GetMicro();
    return pMicro ? pMicro->ReadAllChannels(piValues, iCount, bInputsOnly, lfAveragingSeconds, iOption) : -1;
}

bool CAcquisitionDspHost::GetScanOffsetDAC(CPoint* pOffset) const
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro)
        return false;
    *pOffset = CPoint(pMicro->m_iXOffsetDSP, pMicro->m_iYOffsetDSP);
    return true;
}

bool CAcquisitionDspHost::GetZOffsetDAC(int* piOffset) const
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro)
        return false;
    const CScanningOffsets* pOffsets = GetScanningOffsets();
    *piOffset = RoundToNearestInt(pMicro->ZOffsetNanometersToDAC(pOffsets ? pOffsets->GetZOffset() : 0.0));
    return true;
}

bool CAcquisitionDspHost::LocateSimulatedFeature(bool bMinimum, CPoint* pOffset, CPoint* pFeature) const
{
    const CMicro* pMicro = GetMicro();
    if (!pMicro)
        return false;
    const double lfX = GetXOffset();
    const double lfY = GetYOffset();
    double lfFeatureX = 0.0;
    double lfFeatureY = 0.0;
    CThreadDSP::NearestSimulatedFeature(lfX, lfY, bMinimum, &lfFeatureX, &lfFeatureY);
    const auto toDAC = [pMicro](double lfXNanometers, double lfYNanometers)
    {
        return CPoint(RoundToNearestInt(pMicro->XNanometersToDAC(lfXNanometers)),
                      RoundToNearestInt(pMicro->YNanometersToDAC(lfYNanometers)));
    };
    *pOffset = toDAC(lfX, lfY);
    *pFeature = toDAC(lfFeatureX, lfFeatureY);
    return true;
}

void CAcquisitionDspHost::GetSimulatedInputs(bool bTipInRange, float* pfInputs, int iCount) const
{
    std::fill(pfInputs, pfInputs + std::max(iCount, 0), 0.0f);
    for (int iUnit = 0; iUnit < 2; ++iUnit)
        if (const auto* pBoard = dynamic_cast<const CSimulatedDynamicBoard*>(GetLockIn(iUnit)))
            pBoard->DriveInputs(pfInputs, iCount);
    // In range, the loop holds the feedback signal at the set point.
    const CMicro* pMicro = GetMicro();
    const CFeedback* pFeedback = GetFeedback();
    const int iInput = pFeedback ? pFeedback->GetChannelNumber() - 1 : -1;
    if (bTipInRange && pMicro && iInput >= 0 && iInput < iCount)
    {
        const int iSetPoint = pMicro->m_iChangeSetPointLastSetPoint;
        if (iSetPoint != MICRO_NO_SET_POINT)
            pfInputs[iInput] = static_cast<float>(iSetPoint);
    }
}

bool CAcquisitionDspHost::GetAcquisitionPointsDAC(std::vector<CPoint>* pPoints) const
{
    pPoints->clear();
    const CAcquisitionPoints* pAcquisitionPoints = GetMainChannelViewerAcquisitionPoints();
    if (!pAcquisitionPoints || pAcquisitionPoints->GetNumberOfPoints() == 0)
        return true;
    const CMicro* pMicro = GetMicro();
    if (!pMicro)
        return false;
    std::vector<CRealPoint> arrPoints;
    pAcquisitionPoints->GetPoints(arrPoints);
    pPoints->reserve(arrPoints.size());
    for (const CRealPoint& point : arrPoints)
        pPoints->emplace_back(HeldToConverter(RoundToNearestInt(pMicro->XNanometersToDAC(point.x))),
                              HeldToConverter(RoundToNearestInt(pMicro->YNanometersToDAC(point.y))));
    return true;
}

int CAcquisitionDspHost::GetCoarseZMotion(int iDriveWord) const
{
    const CApproachMotor* pMotor = GetMotor();
    return pMotor ? pMotor->GetCoarseZMotion(iDriveWord) : 0;
}

int CAcquisitionDspHost::GetOutputStream(const CChannel* pChannel, CString* pName) const
{
    *pName = pChannel->GetName();
    return pChannel->GetDataIndex(false);
}

int CAcquisitionDspHost::OutputValueToDAC(const CChannel* pChannel, double lfValue) const
{
    return HeldToConverter(pChannel->PhysicalToDAC(lfValue));
}

void CAcquisitionDspHost::AddAtomTrackingSample(int iX, int iY, int iTimeMs, int iDriftX, int iDriftY)
{
    if (CAtomTrackingData* pData = GetAtomTrackingData())
        pData->AddPoint(iX, iY, iTimeMs, iDriftX, iDriftY);
}

DspHeadConfiguration_t CAcquisitionDspHost::GetHeadConfiguration() const
{
    DspHeadConfiguration_t configuration;
    if (const CPiezoSettings* pPiezo = GetActivePiezoSettings())
    {
        configuration.bMainZPositive = pPiezo->GetZCalibration() > 0.0;
        configuration.bAuxiliaryZPositive = pPiezo->GetAuxZScannerCalibration(false) >= 0.0;
    }
    CHeadSettings head;
    if (CopyActiveHead(&head))
    {
        configuration.bForceHead = !head.IsSTM();
        configuration.strApproach = head.GetApproach();
    }
    return configuration;
}

void CAcquisitionDspHost::SetVariableGainPreampDetected(BOOL bDetected)
{
    CHeadSettings head;
    if (!CopyActiveHead(&head))
        return;
    if (!bDetected)
    {
        if (head.GetPreamplifier() == PREAMPLIFIER_TOLVEX)
            SetActiveHeadPreamplifier(PREAMPLIFIER_FIXED);
        return;
    }
    if (head.GetPreamplifier() != PREAMPLIFIER_FIXED)
        ShowMessage("Tolvex has been detected but another IV converter has\nbeen selected in Head Settings "
                    "dialog.The latter will be ignored.");
    SetActiveHeadPreamplifier(PREAMPLIFIER_TOLVEX);
}

bool CAcquisitionDspHost::IsFastAcquisitionActive() const
{
    const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
    return pFast && pFast->IsActive();
}

CString CAcquisitionDspHost::GetControlUnitModelName() const
{
    CElectronics* pElectronics = GetElectronics();
    return pElectronics ? pElectronics->GetModelName() : CString();
}
