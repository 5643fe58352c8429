#pragma once

#include <atomic>
#include <memory>

#include "acquisition/ChannelsViewerManager.h"
#include "foundation/ObjectWithMutex.h"
#include "platform/win/Types.h"

class CApproachMotor;
class CChannel;
class CChannelInput;
class CChannelsManagerInput;
class CChannelsManagerOutput;
class CCommonThread;
class CDPRam;
class CFastAcqModeImageInfo;
class CImageHeader;
class CImageSTMAcquired;
class CMicro;
class CPio;
class CSavingOptions;
class CThreadDSP;
class CTopo;

// Mutexes of the acquisition document: 0 while the position background image changes, 1 while
// acquired images are resized or released, 2 while a line is copied into them.
inline constexpr int DADOC_MUTEX_POSITION_IMAGE = 0;
inline constexpr int DADOC_MUTEX_RESIZE = 1;
inline constexpr int DADOC_MUTEX_LINE_COPY = 2;
// Data indices of the acquired channels.
inline constexpr int DADOC_DATA_INDICES = 87;

// The acquisition document, as far as the scan of the DSP thread needs it: the acquired images of
// every channel in two tables (forward and backward direction) by data index, with the input
// channels that map the columns of a line block to data indices.
class CDADoc : public CObjectWithMutex
{
public:
    CDADoc();
    // Releases the PLLs of lock-ins 0 and 1 first, which saves their settings.
    // Shuts the frame's control unit down (bias switch and laser off, shut-down text, link
    // released) and has the frame delete it.
    ~CDADoc() override;

    // The acquisition's objects, registered where the program finds them, and its hardware: the
    // board with its mailbox and outputs, then the control unit. Separate from the constructor so
    // that a document can hold images without hardware. Undone by the destructor.
    void CreateAcquisitionObjects();
    // Has the frame make the board, gives it fresh outputs and a fresh mailbox, and warns when it
    // is the simulated one.
    void InitDsp();
    // Has the frame make the control unit, warns when it is the simulated one, and starts it with
    // the active piezo settings.
    void InitElectronics();

    // The image of a data index, or null where the channel has none (and for an index outside
    // 0 to 86).
    CImageSTMAcquired* GetAcquiredImage(bool bForward, int iIndex) const;
    // Every image of both tables that holds rows becomes size x size; emptied images stay empty.
    // With bShowWaitText the acquisition frame shows a wait text for each channel meanwhile.
    void ResizeDataMatrix(int iSize, bool bShowWaitText);
    // The "Anti Noise" worker's function: while it is not stopped, at most 20 times a run and more
    // than a second apart, writes a state dump when the trigger "crash_dump.txt" stands in the dump
    // folder, and deletes the trigger. Its result is 0.
    // Writes the state of the microscope into the header of an acquired image of the channel;
    // pImageInfo describes a frame of the fast acquisition mode and is null otherwise.
    void FillAcquisitionHeader(CImageSTMAcquired* pImage, CChannel* pChannel,
                               CFastAcqModeImageInfo* pImageInfo);
    // The closed-loop scanner, piezo set and scan-mode sections every acquired file carries.
    void FillScannerHeaderSections(CImageHeader& header);
    // Completes and saves every spectroscopy-imaging data set of a direction combination (-1 the
    // settings' own), the suffix ending their file names.
    void SaveSpectroscopyImagingData(int iCombination, CString strSuffix);
    static UINT CrashDumpWatcherProc(CCommonThread* pThread);
    CChannelsManagerInput* GetChannelsManagerInput() const { return m_pChannelsManagerInput.get(); }
    CChannelsManagerOutput* GetChannelsManagerOutput() const { return m_pChannelsManagerOutput.get(); }

    // Owned by the document.
    CImageSTMAcquired* m_ppDataFwd[DADOC_DATA_INDICES] = {};
    CImageSTMAcquired* m_ppDataBck[DADOC_DATA_INDICES] = {};
    std::unique_ptr<CChannelsManagerInput> m_pChannelsManagerInput;
    std::unique_ptr<CChannelsManagerOutput> m_pChannelsManagerOutput;
    // The coarse-approach engine of the active head, registered for GetMotor; null for heads
    // without a motor approach.
    std::unique_ptr<CApproachMotor> m_pMotor;
    std::unique_ptr<CMicro> m_pMicro;
    std::unique_ptr<CSavingOptions> m_pSavingOptions;
    std::unique_ptr<CThreadDSP> m_pThreadDSP;
    std::unique_ptr<CTopo> m_pTopo;
    std::unique_ptr<CPio> m_pPio;
    std::unique_ptr<CDPRam> m_pDPRam;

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
};
