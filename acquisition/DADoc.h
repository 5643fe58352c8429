#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/Comments.h"
#include "acquisition/FeedbackXY.h"
#include "acquisition/FeedbackZScanner.h"
#include "acquisition/NonLinearData.h"
#include "acquisition/RetraceSettings.h"
#include "data/ImageSTMTrans.h"
#include "foundation/ObjectWithMutex.h"
#include "platform/win/Array.h"
#include "platform/win/Types.h"

class C2ndFeedback;
class C2ndHeadSettings;
class C3dModes;
class CApproachMotor;
class CActiveLever;
class CAtomTrackingData;
class CAttocubeSettings;
class CChannel;
class CChannelInput;
class CChannelsManagerInput;
class CChannelsManagerOutput;
class CChannelsViewerManager;
class CChannelsVirtualData;
class CComments;
class CCommonThread;
class CDPRam;
struct DigitalGainsAndOffsetsData_t;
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
class CCurveSetCounter;
class CForceClampSettings;
class CFZDAData;
class CFZSavingOptions;
class CGainsManager;
class CImageHeader;
class CImageSpectroscopyImagingAcquired;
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
class CRampPlotDocument;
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
    // Makes the companion temperature monitor when there is none and keeps it only when a
    // companion answered; true while the document has one.
    bool ConnectTemperatureMonitor();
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
    // image is ordinary and named "Simulation". Those the scan fills take its points (as at a
    // start).
    void CreateAcquiredImages();
    // The display data and saving choices of the five curve kinds, registered by kind; the
    // deletion unregisters them first, the saving choices before the data they name.
    void CreateCurveObjects();
    void DeleteCurveObjects();
    // The members holding kind iKind's display data and saving choices (0 to 4).
    std::pair<std::unique_ptr<CFZDAData>*, std::unique_ptr<CFZSavingOptions>*> CurveMembers(int iKind);

    // The image of a data index, or null where the channel has none (and for an index outside
    // 0 to 86).
    CImageSTMAcquired* GetAcquiredImage(bool bForward, int iIndex) const;
    // Every forward and backward image of every data index set to zero under the images' lock;
    // FALSE, nothing cleared, when the lock could not be had.
    BOOL ClearAcquiredImages();
    // Every image of both tables that holds rows becomes size x size; emptied images stay empty.
    // With bShowWaitText the acquisition frame shows a wait text for each channel meanwhile.
    void ResizeDataMatrix(int iSize, bool bShowWaitText);
    // Writes the state of the microscope into the header of an acquired image of the channel;
    // pImageInfo describes a frame of the fast acquisition mode and is null otherwise.
    void FillAcquisitionHeader(CImageSTMAcquired* pImage, CChannel* pChannel,
                               CFastAcqModeImageInfo* pImageInfo);
    // The closed-loop scanner, piezo set and scan-mode sections every acquired file carries.
    void FillScannerHeaderSections(CImageHeader& header);
    CComments* GetComments() const { return m_pComments.get(); }
    // The channel values that the values bar shows; null before the channels are loaded.
    CValues* GetValues() const { return m_pValues.get(); }
    // Null while the scanner has no Z closed loop.
    CFeedbackZScanner* GetFeedbackZScanner() const { return m_pFeedbackZScanner.get(); }
    // Completes and saves every spectroscopy-imaging data set of a direction combination (-1 the
    // settings' own), the suffix ending their file names.
    void SaveSpectroscopyImagingData(int iCombination, CString strSuffix);
    // The "Anti Noise" worker's function: while it is not stopped, every 2 s, writes a state dump
    // when the trigger "crash_dump.txt" stands in the dump folder and deletes the trigger, at most
    // MAX_CRASH_DUMPS dumps in the process however often the worker restarts. Its result is 0.
    static UINT CrashDumpWatcherProc(CCommonThread* pThread);
    static constexpr int MAX_CRASH_DUMPS = 20;
    // The dumps the watcher wrote in this process; only the watcher thread writes it.
    static inline std::atomic<int> s_iCrashDumpsWritten{0};
    // The members under the parent node of a state dump, each node under its own guard; reads
    // without a lock, so a member freed meanwhile costs one "Inaccessible" node.
    void Dump(CDump* pDump, const CString& strParent) const;

    // The remote-control servers, which the constructor enables as their settings allow: made and
    // started, or stopped within their bound and deleted. GUI thread.
    void SetRemoteCommandsEnabled(bool bEnable);
    void SetRemoteNotificationsEnabled(bool bEnable);
    bool HasRemoteCommandsThread() const { return m_pRemoteControlThreadCommands != nullptr; }
    bool HasRemoteNotificationsThread() const { return m_pRemoteControlThreadNotifications != nullptr; }

    CChannelsManagerInput* GetChannelsManagerInput() const { return m_pChannelsManagerInput.get(); }
    CChannelsManagerOutput* GetChannelsManagerOutput() const { return m_pChannelsManagerOutput.get(); }
    CApproachMotor* GetMotor() const { return m_pMotor.get(); }

    // The members, in the order the state dump knows them. Owned unless said otherwise; null until
    // made, and null again right before their object goes. Members of classes the program does
    // not have yet stay null.
    std::unique_ptr<CTopo> m_pTopo;
    std::unique_ptr<CValues> m_pValues;
    std::unique_ptr<CFeedback> m_pFeedback;
    std::unique_ptr<CMicro> m_pMicro;
    std::unique_ptr<CDPRam> m_pDPRam;
    std::unique_ptr<CSavingOptions> m_pSavingOptions;
    CRemoteNotificationManager* m_pRemoteNotificationManager = nullptr;
    std::unique_ptr<CGainsManager> m_pGainsManager;
    // The drawing surface's handle, 0 until the surface's first use makes it.
    UINT_PTR m_hDD = 0;
    CTessarelDigitalSignals* m_pTessarelDigitalSignals = nullptr;
    std::unique_ptr<CPio> m_pPio;
    std::unique_ptr<C2ndFeedback> m_tp2ndFeedback[DADOC_2ND_FEEDBACKS];
    std::unique_ptr<C3dModes> m_p3dModes;
    CPlaneScan* m_pPlaneScan = nullptr;
    // The coarse-approach engine of the active head; null for heads without a motor approach.
    std::unique_ptr<CApproachMotor> m_pMotor;
    std::unique_ptr<CScanOptions> m_pScanOptions;
    std::unique_ptr<CRetraceSettings> m_pRetraceSettings;
    std::unique_ptr<CJumpingSettings> m_pJumpingSettings;
    std::unique_ptr<CSnomSettings> m_pSnomSettings;
    std::unique_ptr<CMFMSettings> m_pMFMSettings;
    CForceClampSettings* m_pForceClampSettings = nullptr;
    std::unique_ptr<CAtomTrackingData> m_pAtomTrackingData;
    std::unique_ptr<CDynamicImpedanceData> m_pDynamicImpedanceData;
    CLongTimeZStabilizationData* m_pLongTimeZStabilizationData = nullptr;
    CWizardDAData* m_pWizardDAData = nullptr;
    // The deleter registered with the maker that made it.
    void (*m_pfnDeleteWizardDAData)(CWizardDAData* pData) = nullptr;
    CPhotodiodeData* m_pPhotodiodeData = nullptr;
    // Read from the settings by the constructor, written back by the destructor.
    std::unique_ptr<DigitalGainsAndOffsetsData_t> m_pDigitalGainsAndOffsetsData;
    std::unique_ptr<CExternalScanSettings> m_pExternalScannerSettings;
    std::unique_ptr<CScanningOffsets> m_pScanningOffsets;
    CTipSafeSettings* m_pTipSafeSettings = nullptr;
    std::unique_ptr<CPiezoresponseSettings> m_pPiezoresponseSettings;
    std::unique_ptr<CFastAcqModeSettings> m_pFastAcqModeSettings;
    std::unique_ptr<CZoomPreviewSettings> m_pZoomPreviewSettings;
    CThermoVoltageSettings* m_pThermoVoltageSettings = nullptr;
    CRemoteControlSettings* m_pRemoteControlSettings = nullptr;
    std::unique_ptr<CAttocubeSettings> m_pAttocubeSettings;
    std::unique_ptr<CManipulationSettings> m_pManipulationSettings;
    COmicronGains* m_pOmicronGains = nullptr;
    std::unique_ptr<C2ndHeadSettings> m_p2ndHeadSettings;
    std::unique_ptr<CIVVariableGainSettings> m_pIVVariableGainSettings;
    std::unique_ptr<CChannelsManagerInput> m_pChannelsManagerInput;
    std::unique_ptr<CChannelsManagerOutput> m_pChannelsManagerOutput;
    CInterferometerSettings* m_pInterferometerSettings = nullptr;
    std::unique_ptr<CFastSTMSettings> m_pFastSTMSettings;
    CActiveLever* m_tpActiveLever[DADOC_ACTIVE_LEVERS] = {};
    std::unique_ptr<CThreadDSP> m_pThreadDSP;
    CRemoteControlThreadCommands* m_pRemoteControlThreadCommands = nullptr;
    CRemoteControlThreadNotifications* m_pRemoteControlThreadNotifications = nullptr;
    std::unique_ptr<CFZDAData> m_pFZDAData;
    std::unique_ptr<CFZDAData> m_pIZDAData;
    std::unique_ptr<CFZDAData> m_pIVDAData;
    std::unique_ptr<CFZDAData> m_pZVDAData;
    std::unique_ptr<CFZDAData> m_pGCDAData;
    std::unique_ptr<CFZSavingOptions> m_pFZSavingOptions;
    std::unique_ptr<CFZSavingOptions> m_pIZSavingOptions;
    std::unique_ptr<CFZSavingOptions> m_pIVSavingOptions;
    std::unique_ptr<CFZSavingOptions> m_pZVSavingOptions;
    std::unique_ptr<CFZSavingOptions> m_pGCSavingOptions;
    // Counts the acquired curves for the "Histogram" curve process.
    std::unique_ptr<CCurveSetCounter> m_pCurveSetCounter;
    CForceCaliData* m_pForceCaliData = nullptr;
    COpticalFiberEtchingData* m_pOpticalFiberEtchingData = nullptr;
    CPolinomioNL* m_pPolinomioNL = nullptr;
    CMovieAcquisitionData* m_pMovieAcquisitionData = nullptr;
    CZoltSolutionsTM* m_pZoltSolutionsTM = nullptr;
    CSlotsManager* m_pSlotsManager = nullptr;
    std::unique_ptr<CNonLinearData> m_pNonLinearData;
    std::unique_ptr<CDriftCorrectionSettings> m_pDriftCorrectionSettings;
    CElectrochemistryData* m_pElectrochemistryData = nullptr;
    std::unique_ptr<CEFMData> m_pEFMData;
    std::unique_ptr<CChannelsVirtualData> m_pChannelsVirtualData;
    CRearBNCData* m_pRearBNCData = nullptr;
    CImageSTMAcquired* m_ppDataFwd[DADOC_DATA_INDICES] = {};
    CImageSTMAcquired* m_ppDataBck[DADOC_DATA_INDICES] = {};

    // Headers of acquired files: the closed-loop scanner sections, each only while its feedback is
    // on, and the section of the active piezo set.
    void FillClosedLoopHeader(CImageHeader& header);
    void FillPiezoSettingsHeader(CImageHeader& header);
    // The comments the next acquired image carries.
    std::unique_ptr<CComments> m_pComments = std::make_unique<CComments>();
    // The closed-loop feedbacks of the scanner; null while the scanner has none.
    std::unique_ptr<CFeedbackXY> m_pFeedbackXY;
    std::unique_ptr<CFeedbackZScanner> m_pFeedbackZScanner;

    // Acquired channel images and the position background image (DADocImages.cpp).
    // Image types: forward and backward by data index, and the retrace partners of a primary
    // channel in both directions.
    static constexpr int IMAGE_FORWARD = 0;
    static constexpr int IMAGE_BACKWARD = 1;
    static constexpr int IMAGE_FORWARD_RETRACE = 2;
    static constexpr int IMAGE_BACKWARD_RETRACE = 3;
    // High-voltage DAC units per volt, as the piezo set keeps the centre of its XY range.
    static constexpr double HV_DAC_UNITS_PER_VOLT = 218.45333862304688;
    // The side of the position background image.
    static constexpr int POSITION_IMAGE_SIZE = 512;

    // Whether the name of primary input channel iChannel (its place in the list) contains
    // " Retrace"; false for a channel that does not exist.
    bool IsRetraceChannel(int iChannel) const;
    // The data index of the primary channel named as primary channel iChannel with " Retrace"
    // added (its retrace data index on an STM head unless bIgnoreRetrace), or -1 without one.
    int GetRetraceDataIndex(int iChannel, bool bIgnoreRetrace) const;
    // The rows of the image of that type and channel (a data index for types 0 and 1, a primary
    // channel for 2 and 3); types other than 0 and 2 read the backward table. -1 without an image.
    int GetAcquiredImageRows(int iType, int iChannel) const;
    // The same for the input channels' reference data index.
    int GetDefaultChannelRows(int iType) const;
    // One image becomes size x size; with bIsDataIndex a retrace type takes iChannel as the data
    // index itself.
    void ResizeAcquiredImage(int iType, int iChannel, int iSize, bool bIsDataIndex);
    static void ResizeAcquiredImageSquare(CImageSTMAcquired* pImage, int iSize);
    // Empties (0 x 0) at each primary channel's data index the images the coming scan will not
    // fill: both of a channel not acquired, both of a retrace channel while retrace is off, the
    // backward one in forward-only and the forward one in backward-only scanning. Under mutexes 1
    // and 2.
    void ReleaseUnacquiredImages();
    // At a start: the images the coming scan fills become iPoints x iPoints (resized as the line
    // path resizes them, an emptied one zeroed) with the scan's lateral size, the others are
    // emptied. Under mutexes 1 and 2; nothing for fewer than 1 point.
    void PrepareAcquiredImages(int iPoints);
    // Makes the position background image when there is none, and clears it: 512 x 512 pixels,
    // none visible, over the XY range of the active piezo set within the head's limit.
    void SetupPositionBackgroundImage();
    // Pastes the finished forward image of data index 0 into the position background image at
    // its place in the XY range.
    void UpdatePositionBackgroundImage();
    // Paints the background image into a picture of the scanner's range, iWidth x iHeight
    // pixels (0xAARRGGBB, rows from the bottom) showing lfHalfRangeVolts on each side of the
    // offsets' centre: its visible pixels opaque in their palette colours, the others left as
    // they are. True when it painted a pixel. Under mutex 0.
    bool DrawPositionBackgroundImage(std::uint32_t* pPixels, int iWidth, int iHeight,
                                     double lfHalfRangeVolts);
    // Every value 0 and every pixel hidden, under mutex 0: the picture shows its background.
    void DiscardPositionBackgroundImage();

    // Owned; changed only under mutex 0.
    std::unique_ptr<CImageSTMTrans> m_pPositionBackgroundImage;
    // After the scan moved, grew, shrank or turned (DADocPadding.cpp): every image holding rows
    // keeps, under mutexes 1 and 2, the samples of the points that lie inside the new scan, each
    // at its new pixel, and reads 0 where the new scan reaches points the old one did not cover.
    // Offsets and sizes in nm, scan angles in degrees (the scanner's mounting angle is added);
    // iMode is the offsets' move mode, which pads alike. "Changing Offsets... (Padding)" shows
    // in the status bar meanwhile. FALSE, images untouched, for values that are not finite or
    // when the images stay locked past the bound.
    BOOL SetPaddedImageAfterChange(double lfOldXOffset, double lfOldYOffset, double lfNewXOffset,
                                   double lfNewYOffset, double lfOldSize, double lfNewSize, double lfOldAngle,
                                   double lfNewAngle, int iMode);
    // Saving the acquired images.
    // Writes the images that the live windows show in views marked for saving, each once, under
    // the saving options' names, then beeps and advances the running number; nothing to write
    // counts as success. bAsk lets the user be asked about an existing file or a missing folder;
    // without it such an image is not written. The first image not written ends the save, the
    // number unchanged: false. pstrFailure, when given, receives the message of a write that
    // failed (empty when the user cancelled or a question was not allowed). pInfo describes a
    // frame of the fast acquisition mode and goes to the header; null otherwise.
    bool SaveAcquiredChannels(bool bAsk, CFastAcqModeImageInfo* pInfo, CString* pstrFailure = nullptr);
    // Writes a copy of the image, turned as the file wants it (upside down; a forward image also
    // mirrored), with its acquisition header, to strFileName as given (overwritten without a
    // question) or, when empty, to its automatic name. The path written, or empty.
    CString SaveAcquiredChannel(const CImageSTMAcquired* pImage, CChannelInput* pChannel, CString strFileName,
                                bool bAsk, CFastAcqModeImageInfo* pInfo);
    // Set once the user ticks the check box of the file-exists question: from then on automatic
    // names overwrite existing files without asking for the rest of the run.
    static std::atomic<bool> s_bOverwriteWithoutAsking;
    // The live windows' layouts, which say what a save writes.
    std::unique_ptr<CChannelsViewerManager> m_pChannelsViewerManager =
        std::make_unique<CChannelsViewerManager>();

    // Spectroscopy-imaging data sets: entry j of the four lists (one per combination of image and
    // ramp direction, 0 to 3) forms set j, one set per input channel of the settings. The lists
    // change only on the GUI thread; each data set guards its data with its own lock.
    // Makes the settings and the first set.
    void CreateSpectroscopyImagingObjects();
    // Appends a new data set to each of the four lists.
    void AddSpectroscopyImagingSet();
    // Combination -1 is the one the settings show, 1 to 3 their own, any other 0; set -1 is the
    // settings' current one. Null for a set outside the lists and for -1 without settings.
    CImageSpectroscopyImagingAcquired* GetSpectroscopyImagingData(int iCombination, int iSet);
    int GetSpectroscopyImagingSetCount() const { return m_tpImagingFwdWithFwdRamps.GetSize(); }
    // Sizes the data sets of a set that the X scan mode and the ramp directions fill.
    void SizeSpectroscopyImagingSet(int iSet, int iRows, int iColumns, int iForwardPoints,
                                    int iBackwardPoints);
    // Gives the ramps of a set (-1 the current one) their axis from start to end, in the unit of
    // the ramped output channel, with the settings' add-ons beyond either end.
    void SetSpectroscopyImagingRamps(int iSet, double lfStart, double lfEnd);
    // Empties every data set; the sets stay.
    void ClearSpectroscopyImagingData();
    // Deletes the four data sets of a set and closes the gap; nothing for a set outside the lists.
    void RemoveSpectroscopyImagingSet(int iSet);
    // Every set goes, as the teardown has them go.
    void RemoveAllSpectroscopyImagingSets();
    // The work on the spectroscopy-imaging settings under the line-copy mutex, which the DSP thread
    // holds while it reads them; FALSE, logged, when the mutex stayed taken or there are no settings.
    BOOL WriteSpectroscopyImagingSettings(const std::function<void(CSpectroscopyImagingSettings&)>& work);
    CSpectroscopyImagingSettings* GetSpectroscopyImagingSettings() const
    {
        return m_pSpectroscopyImagingSettings.get();
    }

    CArray<CImageSpectroscopyImagingAcquired*> m_tpImagingFwdWithFwdRamps;
    CArray<CImageSpectroscopyImagingAcquired*> m_tpImagingFwdWithBwdRamps;
    CArray<CImageSpectroscopyImagingAcquired*> m_tpImagingBwdWithFwdRamps;
    CArray<CImageSpectroscopyImagingAcquired*> m_tpImagingBwdWithBwdRamps;
    std::unique_ptr<CSpectroscopyImagingSettings> m_pSpectroscopyImagingSettings;

    // Ramp plot of the spectroscopy imaging.
    // The curve of one pixel of the selected set in the shown direction: the measured value against
    // the ramped one at every ramp point, one line per ramp direction. A set whose ramp is shorter
    // repeats its last point. Nothing changes for a pixel outside the sets, or without a ramp-plot
    // document, set or channel.
    void UpdateRampPlot(int iColumn, int iLine);
    // Direction 0 the shown one (nothing without the settings), 1 forward, 2 backward, any other
    // forward.
    void SetRampInSpectroscopyImagingDoc(CRampPlotDocument* pDoc, int iDirection);
    CRampPlotDocument* GetRampInSpectroscopyImagingDoc(int iDirection) const;

    // Not owned: the ramp plots' windows own them.
    CRampPlotDocument* m_pRampInSpectroscopyImagingDocFwd = nullptr;
    CRampPlotDocument* m_pRampInSpectroscopyImagingDocBwd = nullptr;

private:
    // The data index of primary channel iPrimary, with which of its images the coming scan leaves
    // unfilled: both of a channel not acquired, both of a retrace channel while retrace is off, the
    // backward one in forward-only and the forward one in backward-only scanning. -1 (logged) for
    // a primary without a data index in the tables.
    int GetUnfilledImages(int iPrimary, bool* pbForward, bool* pbBackward) const;
    // Mutexes 1 and 2, or neither.
    bool LockImages(const char* pszCaller);
    void UnlockImages();
    // The document ran the control unit's start-up, so its teardown shuts the unit down.
    bool m_bElectronicsStarted = false;
    // The acquisition loaded the channel files, so its teardown writes them back.
    bool m_bChannelsLoaded = false;
    // The control unit's outputs at the start: high voltage on, the output switches open, the
    // lock-ins' input relays off; NC-AFM heads also get digital output 17 cleared.
    void StartUpOutputs();
    CArray<CImageSpectroscopyImagingAcquired*>* GetSpectroscopyImagingList(int iCombination);
    // Stamps the acquisition's parameters and the value ranges into a data set before it is saved.
    void FillSpectroscopyImagingHeader(CImageSpectroscopyImagingAcquired* pData, const CChannel* pInput);
};

// A channel's units in a header: the current unit's factor and offset under number 00, then every
// other unit in the order of the channel's list.
void FillChannelConversionKeys(CImageHeader& header, const CChannel& channel);
