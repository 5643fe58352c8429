#pragma once

#include <memory>

#include "foundation/ObjectWithMutex.h"
#include "platform/win/Types.h"

class C2ndFeedback;
class C2ndHeadSettings;
class C3dModes;
class CApproachMotor;
class CActiveLever;
class CAtomTrackingData;
class CAttocubeSettings;
class CChannel;
class CChannelsManagerInput;
class CChannelsManagerOutput;
class CChannelsViewerManager;
class CChannelsVirtualData;
class CComments;
class CCommonThread;
class CDigitalGainsAndOffsetsData;
class CDocument;
class CDPRam;
class CDriftCorrectionSettings;
class CDump;
class CDynamicImpedanceData;
class CEFMData;
class CElectrochemistryData;
class CExternalScanSettings;
class CFastAcqModeImageInfo;
class CFastAcqModeSettings;
class CFastSTMSettings;
class CFeedback;
class CFeedbackXY;
class CFeedbackZScanner;
class CForceCaliData;
class CForceClampSettings;
class CFZDAData;
class CFZSavingOptions;
class CGainsManager;
class CImageHeader;
class CImageSTMAcquired;
class CImageSTMTrans;
class CInterferometerSettings;
class CIVVariableGainSettings;
class CJumpingSettings;
class CLongTimeZStabilizationData;
class CManipulationSettings;
class CMFMSettings;
class CMicro;
class CMovieAcquisitionData;
class CNonLinearData;
class COmicronGains;
class COpticalFiberEtchingData;
class CPhotodiodeData;
class CPiezoresponseSettings;
class CPio;
class CPlaneScan;
class CPolinomioNL;
class CRearBNCData;
class CRemoteControlSettings;
class CRemoteControlThreadCommands;
class CRemoteControlThreadNotifications;
class CRemoteNotificationManager;
class CRetraceSettings;
class CSavingOptions;
class CScanningOffsets;
class CScanOptions;
class CSlotsManager;
class CSnomSettings;
class CSpectroscopyImagingSettings;
class CTessarelDigitalSignals;
class CThermoVoltageSettings;
class CThreadDSP;
class CTipSafeSettings;
class CTopo;
class CValues;
class CWizardDAData;
class CZoltSolutionsTM;
class CZoomPreviewSettings;

// Mutexes of the acquisition document: 0 while the position background image changes, 1 while
// acquired images are resized or released, 2 while a line is copied into them.
inline constexpr int DADOC_MUTEX_POSITION_IMAGE = 0;
inline constexpr int DADOC_MUTEX_RESIZE = 1;
inline constexpr int DADOC_MUTEX_LINE_COPY = 2;
// Data indices of the acquired channels.
inline constexpr int DADOC_DATA_INDICES = 87;
// The auxiliary feedback loops and the heads with an active lever.
inline constexpr int DADOC_2ND_FEEDBACKS = 3;
inline constexpr int DADOC_ACTIVE_LEVERS = 1;

// The acquisition document: the owner of every object of one acquisition run, the acquired images
// of every channel in two tables (forward and backward direction) by data index among them. It
// registers each object for the global accessors right after making it and clears the
// registration before deleting it.
class CDADoc : public CObjectWithMutex
{
public:
    // The channel managers and the approach engine, which need no hardware; a document made only
    // so can hold images without an acquisition.
    CDADoc();
    // Stops every worker first, then deletes the objects in an order that leaves the hardware
    // safe: images before hardware, outputs at rest and the board's program ended while the
    // board still exists, the control unit's switches opened before it goes.
    ~CDADoc() override;

    // The acquisition's objects in the order in which each may use those before it, and the
    // hardware start-up among them. Separate from the constructor so that a document can hold
    // images without hardware. Undone by the destructor.
    void CreateAcquisitionObjects();
    // Has the frame make the board, gives it fresh outputs and a fresh mailbox, and warns when it
    // is the simulated one.
    void InitDsp();
    // Has the frame make the control unit, warns when it is the simulated one, and starts it with
    // the active piezo settings.
    void InitElectronics();
    // A new coarse-approach engine for the current head's approach type; null without a head or
    // for a type without an engine.
    static std::unique_ptr<CApproachMotor> CreateApproachMotor();
    // A forward and a backward image for every data index the configuration acquires, each
    // named after the channel of the next primary input channel; with the simulated board every
    // image is ordinary and named "Simulation".
    void CreateAcquiredImages();

    // The image of a data index, or null where the channel has none (and for an index outside
    // 0 to 86).
    CImageSTMAcquired* GetAcquiredImage(bool bForward, int iIndex) const;
    // Every image of both tables that holds rows becomes size x size; emptied images stay empty.
    // With bShowWaitText the acquisition frame shows a wait text for each channel meanwhile.
    void ResizeDataMatrix(int iSize, bool bShowWaitText);
    // The images a save writes: those of both tables that hold rows.
    int GetImagesToSaveCount() const;
    // Writes every image to save under the saving options' channel paths, then advances the
    // running number once. An image that is not written stops the save there and leaves the number
    // as it was (logged). FALSE then, and when there was nothing to write.
    BOOL SaveAcquiredChannels(BOOL bAtFrameEnd);
    // Writes the state of the microscope into the header of an acquired image of the channel;
    // pImageInfo describes a frame of the fast acquisition mode and is null otherwise.
    void FillAcquisitionHeader(CImageSTMAcquired* pImage, CChannel* pChannel,
                               CFastAcqModeImageInfo* pImageInfo);
    // The closed-loop scanner, piezo set and scan-mode sections every acquired file carries.
    void FillScannerHeaderSections(CImageHeader& header);
    // Completes and saves every spectroscopy-imaging data set of a direction combination (-1 the
    // settings' own), the suffix ending their file names.
    void SaveSpectroscopyImagingData(int iCombination, CString strSuffix);
    // The "Anti Noise" worker's function: while it is not stopped, at most 20 times a run and more
    // than a second apart, writes a state dump when the trigger "crash_dump.txt" stands in the dump
    // folder, and deletes the trigger. Its result is 0.
    static UINT CrashDumpWatcherProc(CCommonThread* pThread);
    // The members under the parent node of a state dump, each node under its own guard; reads
    // without a lock, so a member freed meanwhile costs one "Inaccessible" node.
    void Dump(CDump* pDump, const CString& strParent) const;

    CChannelsManagerInput* GetChannelsManagerInput() const { return m_pChannelsManagerInput.get(); }
    CChannelsManagerOutput* GetChannelsManagerOutput() const { return m_pChannelsManagerOutput.get(); }
    CApproachMotor* GetMotor() const { return m_pMotor.get(); }

    // The members, in the order the state dump knows them. Owned unless said otherwise; null until
    // made, and null again right before their object goes. Members of classes the program does
    // not have yet stay null.
    CImageSTMTrans* m_pPositionBackgroundImage = nullptr;
    std::unique_ptr<CTopo> m_pTopo;
    CValues* m_pValues = nullptr;
    std::unique_ptr<CFeedback> m_pFeedback;
    std::unique_ptr<CMicro> m_pMicro;
    std::unique_ptr<CDPRam> m_pDPRam;
    std::unique_ptr<CSavingOptions> m_pSavingOptions;
    // The documents showing the ramps of the spectroscopy imaging; not owned.
    CDocument* m_pRampInSpectroscopyImagingDocFwd = nullptr;
    CDocument* m_pRampInSpectroscopyImagingDocBwd = nullptr;
    CRemoteNotificationManager* m_pRemoteNotificationManager = nullptr;
    CGainsManager* m_pGainsManager = nullptr;
    // The drawing surface's handle, 0 until the surface's first use makes it.
    UINT_PTR m_hDD = 0;
    CTessarelDigitalSignals* m_pTessarelDigitalSignals = nullptr;
    std::unique_ptr<CPio> m_pPio;
    std::unique_ptr<C2ndFeedback> m_tp2ndFeedback[DADOC_2ND_FEEDBACKS];
    CFeedbackXY* m_pFeedbackXY = nullptr;
    CFeedbackZScanner* m_pFeedbackZScanner = nullptr;
    C3dModes* m_p3dModes = nullptr;
    CPlaneScan* m_pPlaneScan = nullptr;
    // The coarse-approach engine of the active head; null for heads without a motor approach.
    std::unique_ptr<CApproachMotor> m_pMotor;
    std::unique_ptr<CScanOptions> m_pScanOptions;
    CRetraceSettings* m_pRetraceSettings = nullptr;
    CJumpingSettings* m_pJumpingSettings = nullptr;
    CComments* m_pComments = nullptr;
    CSnomSettings* m_pSnomSettings = nullptr;
    CMFMSettings* m_pMFMSettings = nullptr;
    CForceClampSettings* m_pForceClampSettings = nullptr;
    std::unique_ptr<CAtomTrackingData> m_pAtomTrackingData;
    CDynamicImpedanceData* m_pDynamicImpedanceData = nullptr;
    CLongTimeZStabilizationData* m_pLongTimeZStabilizationData = nullptr;
    CWizardDAData* m_pWizardDAData = nullptr;
    CPhotodiodeData* m_pPhotodiodeData = nullptr;
    CDigitalGainsAndOffsetsData* m_pDigitalGainsAndOffsetsData = nullptr;
    CExternalScanSettings* m_pExternalScannerSettings = nullptr;
    std::unique_ptr<CScanningOffsets> m_pScanningOffsets;
    CTipSafeSettings* m_pTipSafeSettings = nullptr;
    CPiezoresponseSettings* m_pPiezoresponseSettings = nullptr;
    CFastAcqModeSettings* m_pFastAcqModeSettings = nullptr;
    CZoomPreviewSettings* m_pZoomPreviewSettings = nullptr;
    CThermoVoltageSettings* m_pThermoVoltageSettings = nullptr;
    CRemoteControlSettings* m_pRemoteControlSettings = nullptr;
    CAttocubeSettings* m_pAttocubeSettings = nullptr;
    CChannelsViewerManager* m_pChannelsViewerManager = nullptr;
    std::unique_ptr<CManipulationSettings> m_pManipulationSettings;
    COmicronGains* m_pOmicronGains = nullptr;
    C2ndHeadSettings* m_p2ndHeadSettings = nullptr;
    std::unique_ptr<CIVVariableGainSettings> m_pIVVariableGainSettings;
    std::unique_ptr<CChannelsManagerInput> m_pChannelsManagerInput;
    std::unique_ptr<CChannelsManagerOutput> m_pChannelsManagerOutput;
    CInterferometerSettings* m_pInterferometerSettings = nullptr;
    CFastSTMSettings* m_pFastSTMSettings = nullptr;
    CSpectroscopyImagingSettings* m_pSpectroscopyImagingSettings = nullptr;
    CActiveLever* m_tpActiveLever[DADOC_ACTIVE_LEVERS] = {};
    std::unique_ptr<CThreadDSP> m_pThreadDSP;
    CRemoteControlThreadCommands* m_pRemoteControlThreadCommands = nullptr;
    CRemoteControlThreadNotifications* m_pRemoteControlThreadNotifications = nullptr;
    CFZDAData* m_pFZDAData = nullptr;
    CFZDAData* m_pIZDAData = nullptr;
    CFZDAData* m_pIVDAData = nullptr;
    CFZDAData* m_pZVDAData = nullptr;
    CFZDAData* m_pGCDAData = nullptr;
    CFZSavingOptions* m_pFZSavingOptions = nullptr;
    CFZSavingOptions* m_pIZSavingOptions = nullptr;
    CFZSavingOptions* m_pIVSavingOptions = nullptr;
    CFZSavingOptions* m_pZVSavingOptions = nullptr;
    CFZSavingOptions* m_pGCSavingOptions = nullptr;
    CForceCaliData* m_pForceCaliData = nullptr;
    COpticalFiberEtchingData* m_pOpticalFiberEtchingData = nullptr;
    CPolinomioNL* m_pPolinomioNL = nullptr;
    CMovieAcquisitionData* m_pMovieAcquisitionData = nullptr;
    CZoltSolutionsTM* m_pZoltSolutionsTM = nullptr;
    CSlotsManager* m_pSlotsManager = nullptr;
    CNonLinearData* m_pNonLinearData = nullptr;
    std::unique_ptr<CDriftCorrectionSettings> m_pDriftCorrectionSettings;
    CElectrochemistryData* m_pElectrochemistryData = nullptr;
    std::unique_ptr<CEFMData> m_pEFMData;
    CChannelsVirtualData* m_pChannelsVirtualData = nullptr;
    CRearBNCData* m_pRearBNCData = nullptr;
    CImageSTMAcquired* m_ppDataFwd[DADOC_DATA_INDICES] = {};
    CImageSTMAcquired* m_ppDataBck[DADOC_DATA_INDICES] = {};

private:
    // The document ran the control unit's start-up, so its teardown shuts the unit down.
    bool m_bElectronicsStarted = false;
    // The control unit's outputs at the start: high voltage on, the output switches open, the
    // lock-ins' input relays off; NC-AFM heads also get digital output 17 cleared.
    void StartUpOutputs();
};
