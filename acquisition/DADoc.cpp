#include "acquisition/DADoc.h"

#include <algorithm>
#include <new>

#include "acquisition/2ndFeedback.h"
#include "acquisition/2ndHeadSettings.h"
#include "acquisition/3dModes.h"
#include "acquisition/AcquisitionChannelListSource.h"
#include "acquisition/AcquisitionFace.h"
#include "acquisition/ActiveLever.h"
#include "acquisition/ApproachMotor.h"
#include "acquisition/AtomTrackingData.h"
#include "acquisition/AttocubeSettings.h"
#include "acquisition/ChannelInputPrimary.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/ChannelsVirtualData.h"
#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "acquisition/CurveSetCounter.h"
#include "acquisition/DigitalGainsAndOffsets.h"
#include "acquisition/DriftCorrectionSettings.h"
#include "acquisition/DynamicImpedanceData.h"
#include "acquisition/EFMData.h"
#include "acquisition/ElectrochemistryData.h"
#include "acquisition/ExternalScanSettings.h"
#include "acquisition/FZDAData.h"
#include "acquisition/FZSavingOptions.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/FastSTMSettings.h"
#include "acquisition/Feedback.h"
#include "acquisition/ForceCaliData.h"
#include "acquisition/ForceClampSettings.h"
#include "acquisition/GainsManager.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/IVVariableGainSettings.h"
#include "acquisition/InterferometerSettings.h"
#include "acquisition/JumpingSettings.h"
#include "acquisition/LongTimeZStabilizationData.h"
#include "acquisition/MFMSettings.h"
#include "acquisition/ManipulationSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/OmicronGains.h"
#include "acquisition/OpticalFiberEtchingData.h"
#include "acquisition/PhotodiodeData.h"
#include "acquisition/PiezoresponseSettings.h"
#include "acquisition/Pio.h"
#include "acquisition/PlaneScan.h"
#include "acquisition/RearBNCData.h"
#include "acquisition/RemoteControlServices.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/SnomSettings.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThermoVoltageSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/TipSafeSettings.h"
#include "acquisition/Topo.h"
#include "acquisition/Values.h"
#include "acquisition/ZoomPreviewSettings.h"
#include "data/ImageSTMAcquired.h"
#include "devices/AcquisitionAccessors.h"
#include "devices/CommonLockIn.h"
#include "devices/DeviceEnvironmentReadings.h"
#include "devices/Electronics.h"
#include "devices/SerialDeviceManager.h"
#include "devices/SlotsManager.h"
#include "devices/TessarelDigitalSignals.h"
#include "devices/ZoltSolutionsTM.h"
#include "dsp/DPRam.h"
#include "dsp/Dsp.h"
#include "dsp/DspFactory.h"
#include "dsp/DspWindowMessages.h"
#include "dsp/HardwareChoices.h"
#include "foundation/CommonThread.h"
#include "foundation/Dump.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/SystemHelpers.h"
#include "platform/win/Files.h"
#include "platform/win/Time.h"

namespace
{
constexpr UINT MB_ERROR_ICON = 16;
constexpr char CRASH_DUMP_TRIGGER[] = "crash_dump.txt";
constexpr char CRASH_DUMP_PREFIX[] = "crash_dump";
constexpr DWORD TRIGGER_CHECK_GAP_MS = 2000;
// How often the watcher looks at its stop flag.
constexpr DWORD WATCHER_POLL_MS = 100;
// Heads whose approach interface drives digital output 17, which the start clears.
constexpr const char* NC_AFM_APPROACH_TYPES[] = {"NC-AFM Interface", "NC-AFM HVB", "Low temperature ZQK"};
constexpr int DIGITAL_OUTPUT_NC_AFM = 17;
// The channel name of every image without a working board.
constexpr char SIMULATION_CHANNEL_NAME[] = "Simulation";
constexpr int SLOTS_PER_GROUP = 24;
constexpr int LAST_SLOT_GROUP = 3;

// Slots 0 to 23 form group 0, 24 to 47 group 1, 48 to 71 group 2, the rest group 3.
int SlotGroup(int iSlot)
{
    return std::min(iSlot / SLOTS_PER_GROUP, LAST_SLOT_GROUP);
}

// A new object of the member's class, registered for its accessor; without memory it stays null
// (logged).
template <class T> void Register(std::unique_ptr<T>& pMember, void (*pfnSet)(T*))
{
    pMember.reset(new (std::nothrow) T);
    if (!pMember)
        LogMessage("[CDADoc::CreateAcquisitionObjects] Out of memory for an acquisition object");
    pfnSet(pMember.get());
}

} // namespace

namespace
{
CAcquisitionChannelListSource g_channelListSource;
} // namespace

CAcquisitionChannelListSource* GetDocumentChannelListSource()
{
    return &g_channelListSource;
}

CDADoc::CDADoc()
    : CObjectWithMutex("Zolt DADoc", 3), m_pChannelsManagerInput(std::make_unique<CChannelsManagerInput>()),
      m_pChannelsManagerOutput(std::make_unique<CChannelsManagerOutput>())
{
    m_pPlaneScan = new (std::nothrow) CPlaneScan;
    SetPlaneScan(m_pPlaneScan);
    m_pRearBNCData = new (std::nothrow) CRearBNCData;
    SetRearBNCData(m_pRearBNCData);
    m_pOmicronGains = new (std::nothrow) COmicronGains;
    SetOmicronGains(m_pOmicronGains);
    // A second instance of the program does not get the slot: its companions talk to the first.
    m_pSlotsManager = new (std::nothrow) CSlotsManager(SLOT_ZOLT);
    if (m_pSlotsManager)
    {
        m_pSlotsManager->CreateServerSlot(SLOT_ZOLT);
        SetSlotsManager(m_pSlotsManager);
    }
    ConnectTemperatureMonitor();
    // Acquired images record the accessories' readings while the document runs.
    SetEnvironmentReadingsSource(&AddDeviceEnvironmentReadings);
    m_pDigitalGainsAndOffsetsData = std::make_unique<DigitalGainsAndOffsetsData_t>();
    ReadDigitalGainsAndOffsets(*m_pDigitalGainsAndOffsetsData);
    m_pMotor = CreateApproachMotor();
    if (m_pMotor)
        SetMotor(m_pMotor.get());
    m_pTessarelDigitalSignals = new (std::nothrow) CTessarelDigitalSignals;
    if (!m_pTessarelDigitalSignals)
        LogMessage("[CDADoc::CDADoc] Out of memory for the digital signals");
    SetTessarelDigitalSignals(m_pTessarelDigitalSignals);
    m_pInterferometerSettings = new (std::nothrow) CInterferometerSettings;
    if (!m_pInterferometerSettings)
        LogMessage("[CDADoc::CDADoc] Out of memory for the interferometer settings");
    SetInterferometerSettings(m_pInterferometerSettings);
    m_pForceCaliData = new (std::nothrow) CForceCaliData;
    if (!m_pForceCaliData)
        LogMessage("[CDADoc::CDADoc] Out of memory for the force calibration");
    SetForceCaliData(m_pForceCaliData);
    // The first head's mounted lever, as the lever file names it.
    m_tpActiveLever[0] = new (std::nothrow) CActiveLever;
    if (m_tpActiveLever[0])
        m_tpActiveLever[0]->Load(0);
    else
        LogMessage("[CDADoc::CDADoc] Out of memory for the active lever");
    CreateSpectroscopyImagingObjects();
    m_pMovieAcquisitionData = new (std::nothrow) CMovieAcquisitionData;
    if (!m_pMovieAcquisitionData)
        LogMessage("[CDADoc::CDADoc] Out of memory for the movie acquisition data");
    CreateRemoteControlObjects(this);
    if (const WizardDADataFactory_t* pFactory = GetWizardDADataFactory())
    {
        m_pWizardDAData = pFactory->pfnMake();
        m_pfnDeleteWizardDAData = pFactory->pfnDelete;
        SetWizardDAData(m_pWizardDAData);
    }
}

bool CDADoc::ConnectTemperatureMonitor()
{
    if (m_pZoltSolutionsTM)
        return true;
    if (!m_pSlotsManager)
        return false;
    auto* pMonitor = new (std::nothrow) CZoltSolutionsTM;
    if (!pMonitor || !pMonitor->IsConnected())
    {
        delete pMonitor;
        return false;
    }
    m_pZoltSolutionsTM = pMonitor;
    SetZoltSolutionsTM(pMonitor);
    return true;
}

void CDADoc::SetRemoteCommandsEnabled(bool bEnable)
{
    EnableRemoteCommandsServer(this, bEnable);
}

void CDADoc::SetRemoteNotificationsEnabled(bool bEnable)
{
    EnableRemoteNotificationsServer(this, bEnable);
}

std::unique_ptr<CApproachMotor> CDADoc::CreateApproachMotor()
{
    const CHeadSettings* pHead = GetHeadSettings();
    return pHead ? CApproachMotor::Create(pHead->GetApproach()) : nullptr;
}

void CDADoc::CreateAcquisitionObjects()
{
    // Each object below may read those made before it through the accessors, from this on.
    SetDADoc(this);
    SetupPositionBackgroundImage();
    Register(m_pThreadDSP, SetThreadDSP);
    Register(m_pSavingOptions, SetSavingOptions);
    Register(m_pMicro, SetMicro);
    Register(m_pScanningOffsets, SetScanningOffsets);
    Register(m_pTopo, SetTopo);

    InitDsp();
    InitElectronics();
    // The serial accessories are looked for at every start; the controller connects as it is made.
    if (CSerialDeviceManager* pSerialDevices = GetSerialDeviceManager())
    {
        // An "Attocube" head looks for its positioner controller instead of the accessories.
        const CHeadSettings* pHead = GetHeadSettings();
        const bool bAttocube = pHead && pHead->GetApproach() == "Attocube";
        pSerialDevices->Detect(bAttocube, bAttocube && pHead->m_bAttocubeANC150 ? 1 : 0);
        pSerialDevices->CreateDevice(SERIAL_DEVICE_CAL9500);
        // After the controller, which the chiller may take its sample temperature from.
        pSerialDevices->CreateDevice(SERIAL_DEVICE_MINICHILLER);
    }

    Register(m_pScanOptions, SetScanOptions);
    Register(m_pGainsManager, SetGainsManager);
    Register(m_pAtomTrackingData, SetAtomTrackingData);
    Register(m_pIVVariableGainSettings, SetIVVariableGainSettings);
    m_pChannelsManagerInput->Initialize();
    m_pChannelsManagerOutput->Initialize();
    m_bChannelsLoaded = true;
    // The program's channel lists show these channels from now on.
    if (!GetChannelListSource())
        SetChannelListSource(&g_channelListSource);
    m_pChannelsViewerManager->LoadLayoutFiles();
    // After the channels, whose reverse flags it sets.
    m_pValues.reset(new (std::nothrow) CValues);
    Register(m_pFeedback, SetFeedback);
    m_p2ndHeadSettings.reset(new (std::nothrow) C2ndHeadSettings);
    for (int i = 0; i < DADOC_2ND_FEEDBACKS; ++i)
    {
        m_tp2ndFeedback[i].reset(new (std::nothrow) C2ndFeedback(i));
        Set2ndFeedback(i, m_tp2ndFeedback[i].get());
    }
    m_pFeedbackXY.reset(new (std::nothrow) CFeedbackXY);
    m_pFeedbackZScanner.reset(new (std::nothrow) CFeedbackZScanner);
    m_pLongTimeZStabilizationData = new (std::nothrow) CLongTimeZStabilizationData;
    SetLongTimeZStabilizationData(m_pLongTimeZStabilizationData);
    // After the inputs and the second head's settings, whose channels it takes.
    m_pPhotodiodeData = new (std::nothrow) CPhotodiodeData;
    m_pThermoVoltageSettings = new (std::nothrow) CThermoVoltageSettings;
    m_pTipSafeSettings = new (std::nothrow) CTipSafeSettings;
    if (!m_pTipSafeSettings)
        LogMessage("[CDADoc::CreateAcquisitionObjects] Out of memory for the tip-safe settings");
    SetTipSafeSettings(m_pTipSafeSettings);
    StartUpOutputs();
    CreateCurveObjects();

    Register(m_pRetraceSettings, SetRetraceSettings);
    // After the feedback and the outputs, whose names give the axes their codes.
    Register(m_p3dModes, Set3dModes);
    // After the inputs, which its two channels are looked up in.
    Register(m_pFastAcqModeSettings, SetFastAcqModeSettings);
    Register(m_pDriftCorrectionSettings, SetDriftCorrectionSettings);
    // After the inputs, whose channels its sets name.
    m_pOpticalFiberEtchingData = new (std::nothrow) COpticalFiberEtchingData;
    SetOpticalFiberEtchingData(m_pOpticalFiberEtchingData);
    Register(m_pManipulationSettings, SetManipulationSettings);
    Register(m_pNonLinearData, SetNonLinearData);
    Register(m_pEFMData, SetEFMData);
    // After the topography, whose set point is the jumping limit's start, and the outputs, which
    // take the SNOM gain.
    Register(m_pJumpingSettings, SetJumpingSettings);
    Register(m_pSnomSettings, SetSnomSettings);
    Register(m_pAttocubeSettings, SetAttocubeSettings);
    Register(m_pFastSTMSettings, SetFastSTMSettings);
    Register(m_pDynamicImpedanceData, SetDynamicImpedanceData);
    Register(m_pMFMSettings, SetMFMSettings);
    // After the channels, to which it adds its own when it first starts.
    Register(m_pPiezoresponseSettings, SetPiezoresponseSettings);
    Register(m_pZoomPreviewSettings, SetZoomPreviewSettings);
    Register(m_pExternalScannerSettings, SetExternalScannerSettings);
    // After the outputs and the lines, which it drives as it is made.
    m_pElectrochemistryData = new (std::nothrow) CElectrochemistryData;
    if (!m_pElectrochemistryData)
        LogMessage("[CDADoc::CreateAcquisitionObjects] Out of memory for an acquisition object");
    SetElectrochemistryData(m_pElectrochemistryData);
    m_pChannelsVirtualData = std::make_unique<CChannelsVirtualData>();

    CreateAcquiredImages();
}

std::pair<std::unique_ptr<CFZDAData>*, std::unique_ptr<CFZSavingOptions>*> CDADoc::CurveMembers(int iKind)
{
    std::unique_ptr<CFZDAData>* const tpData[CURVE_KIND_COUNT] = {&m_pFZDAData, &m_pIZDAData, &m_pIVDAData,
                                                                  &m_pZVDAData, &m_pGCDAData};
    std::unique_ptr<CFZSavingOptions>* const tpOptions[CURVE_KIND_COUNT] = {
        &m_pFZSavingOptions, &m_pIZSavingOptions, &m_pIVSavingOptions, &m_pZVSavingOptions,
        &m_pGCSavingOptions};
    return {tpData[iKind], tpOptions[iKind]};
}

void CDADoc::CreateCurveObjects()
{
    const char* const tpszKinds[CURVE_KIND_COUNT] = {
        CURVE_KIND_NAME_FZ, CURVE_KIND_NAME_IZ, CURVE_KIND_NAME_IV, CURVE_KIND_NAME_ZV, CURVE_KIND_NAME_GC};
    for (int iKind = 0; iKind < CURVE_KIND_COUNT; ++iKind)
    {
        auto [pData, pOptions] = CurveMembers(iKind);
        pData->reset(new (std::nothrow) CFZDAData(tpszKinds[iKind]));
        pOptions->reset(new (std::nothrow) CFZSavingOptions(tpszKinds[iKind]));
        if (!*pData || !*pOptions)
            LogMessage("[CDADoc::CreateCurveObjects] Out of memory for the curves of \"%s\"",
                       tpszKinds[iKind]);
        SetCurveDAData(iKind, pData->get());
        SetCurveSavingOptions(iKind, pOptions->get());
    }
    m_pCurveSetCounter = std::make_unique<CCurveSetCounter>();
    SetAcquiredCurvesCounter(m_pCurveSetCounter.get());
    // After the topography and the feedback, whose set point and gains it starts from.
    m_pForceClampSettings = new (std::nothrow) CForceClampSettings;
    if (!m_pForceClampSettings)
        LogMessage("[CDADoc::CreateCurveObjects] Out of memory for the force-clamp settings");
    SetForceClampSettings(m_pForceClampSettings);
}

void CDADoc::StartUpOutputs()
{
    CElectronics* pUnit = GetElectronics();
    if (!pUnit)
        return;
    pUnit->SetHighVoltageOn(true);
    const CHeadSettings* pHead = GetHeadSettings();
    const CString strApproach = pHead ? pHead->GetApproach() : CString();
    if (m_pPio)
        for (const char* pszType : NC_AFM_APPROACH_TYPES)
            if (strApproach == pszType)
            {
                m_pPio->SetDigitalSignal(DIGITAL_OUTPUT_NC_AFM, false, false, true, false);
                break;
            }
    pUnit->SetLaser(false, false, false);
    pUnit->ResetLockInInputRelays();
}

void CDADoc::CreateAcquiredImages()
{
    const bool bWorkingBoard = m_pDPRam && m_pDPRam->IsWorking();
    int iPrevious = -1;
    int iUsed = 0;
    for (int iSlot = 0; iSlot < DADOC_DATA_INDICES; ++iSlot)
    {
        const int iIndex = CChannelsManagerInput::GetDataIndex(iSlot, iPrevious, SlotGroup(iSlot), true);
        if (iIndex < 0)
            continue;
        iPrevious = iIndex;
        const CChannelPrimary* pPrimary = m_pChannelsManagerInput->GetPrimaryChannelByIndex(iUsed++);
        const CChannel* pChannel =
            pPrimary ? m_pChannelsManagerInput->FindChannel(pPrimary->m_strName, false) : nullptr;
        int iKind = CImageSTMAcquired::LINE_KIND_ORDINARY;
        CString strChannel = SIMULATION_CHANNEL_NAME;
        CString strPrimary = SIMULATION_CHANNEL_NAME;
        if (bWorkingBoard)
        {
            const auto* pInput = dynamic_cast<const CChannelInputPrimary*>(pPrimary);
            const CString strGroup = pInput ? pInput->m_strGroup : CString();
            if (strGroup == PRIMARY_GROUP_RETRACE)
                iKind = CImageSTMAcquired::LINE_KIND_RETRACE;
            else if (strGroup == PRIMARY_GROUP_JUMPING_PLUS)
                iKind = CImageSTMAcquired::LINE_KIND_JUMPING_PLUS;
            strChannel = pChannel ? pChannel->GetName() : CString();
            strPrimary = pChannel && pPrimary ? pPrimary->m_strName : CString();
        }
        delete m_ppDataFwd[iIndex];
        delete m_ppDataBck[iIndex];
        m_ppDataFwd[iIndex] = new (std::nothrow) CImageSTMAcquired(TRUE, iKind);
        m_ppDataBck[iIndex] = new (std::nothrow) CImageSTMAcquired(FALSE, iKind);
        for (CImageSTMAcquired* pImage : {m_ppDataFwd[iIndex], m_ppDataBck[iIndex]})
            if (pImage)
            {
                pImage->SetAcquisitionChannel(strChannel);
                pImage->SetAcquisitionPrimaryChannel(strPrimary);
            }
        if (!m_ppDataFwd[iIndex] || !m_ppDataBck[iIndex])
        {
            LogMessage("[CDADoc::CreateAcquiredImages] Out of memory for the images of data index %d",
                       iIndex);
            delete m_ppDataFwd[iIndex];
            delete m_ppDataBck[iIndex];
            m_ppDataFwd[iIndex] = nullptr;
            m_ppDataBck[iIndex] = nullptr;
        }
    }
    if (m_pTopo)
        PrepareAcquiredImages(m_pTopo->m_iPoints);
}

void CDADoc::InitDsp()
{
    CAcquisitionFace* pFace = GetAcquisitionFace();
    const int iError = pFace ? pFace->CreateDsp() : 0;
    CDsp* pDsp = GetDsp();
    const int iGeneration = pDsp ? pDsp->GetBoardGeneration() : DSP_MODEL_SIMULATION;
    if (pDsp && m_pTopo)
        pDsp->m_iNumPoints = m_pTopo->m_iPoints.load();
    UnregisterAndDelete(m_pPio, GetPio, SetPio);
    m_pPio = std::make_unique<CPio>();
    SetPio(m_pPio.get());
    if (iGeneration == DSP_MODEL_SIMULATION && iError != 0)
    {
        const CString text =
            GetDspErrorText(iError) + "\nDSP not present. Acquisition will work on SIMULATION mode !!!";
        if (IsWizardAcquisition())
            ShowMessageBoxCaption(text, MB_ERROR_ICON, "Acquisition Wizard - Warning");
        else
            ShowMessageBoxTimeout(text, MB_ERROR_ICON, -1);
    }
    UnregisterAndDelete(m_pDPRam, GetDPRam, SetDPRam);
    m_pDPRam = std::make_unique<CDPRam>();
    m_pDPRam->SetWorking("", iGeneration != DSP_MODEL_SIMULATION);
    SetDPRam(m_pDPRam.get());
}

void CDADoc::InitElectronics()
{
    m_bElectronicsStarted = true;
    CAcquisitionFace* pFace = GetAcquisitionFace();
    if (!pFace)
        return;
    const int iError = pFace->CreateElectronics();
    CElectronics* pUnit = GetElectronics();
    if (!pUnit)
        return;
    if (pUnit->IsSimulatedUnit())
    {
        CString strText =
            iError != ELECTRONICS_ERROR_NONE ? CElectronics::GetErrorText(iError) + "\n" : CString();
        strText += "Control Unit not present. Acquisition will work on SIMULATION mode !!!";
        if (IsWizardAcquisition())
            ShowMessageBoxCaption(strText, MB_ERROR_ICON, "Acquisition Wizard - Warning");
        else
            ShowMessageBoxTimeout(strText, MB_ERROR_ICON, -1);
    }
    ActiveScanner_t scanner;
    pUnit->Initialize(GetActiveScanner(&scanner) ? &scanner : nullptr);
}

UINT CDADoc::CrashDumpWatcherProc(CCommonThread* pThread)
{
    if (!pThread)
        return 0;
    const CString strTrigger = AppendPathName(CDump::GetDumpFolder(), CRASH_DUMP_TRIGGER);
    ULONGLONG ulLastCheck = GetTickCount64();
    while (!pThread->m_bStopThread)
    {
        pThread->KeepAlive();
        const ULONGLONG ulNow = GetTickCount64();
        if (ulNow - ulLastCheck >= TRIGGER_CHECK_GAP_MS && s_iCrashDumpsWritten < MAX_CRASH_DUMPS)
        {
            ulLastCheck = ulNow;
            if (FileExists(strTrigger))
            {
                CDump dump;
                const CString strDump = dump.WriteDumpFile(true, CRASH_DUMP_PREFIX);
                ++s_iCrashDumpsWritten;
                LogMessage("[CDADoc::CrashDumpWatcherProc] The trigger asked for the dump %s",
                           strDump.GetString());
                if (!DeleteFileA(strTrigger))
                    LogMessage("[CDADoc::CrashDumpWatcherProc] The trigger %s could not be deleted",
                               strTrigger.GetString());
            }
        }
        Sleep(WATCHER_POLL_MS);
    }
    return 0;
}
