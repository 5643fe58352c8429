#pragma once

#include <memory>

#include "acquisition/ChannelsViewerManager.h"
#include "foundation/ObjectWithMutex.h"
#include "platform/win/Types.h"

class CApproachMotor;
class CChannel;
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
    // The images a save writes: those of both tables that hold rows.
    int GetImagesToSaveCount() const;
    // Writes every image to save under the saving options' channel paths, then advances the
    // running number once. An image that is not written stops the save there and leaves the number
    // as it was (logged). FALSE then, and when there was nothing to write.
    BOOL SaveAcquiredChannels(BOOL bAtFrameEnd);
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
    // The live windows' layouts, which say what a frame end saves.
    std::unique_ptr<CChannelsViewerManager> m_pChannelsViewerManager =
        std::make_unique<CChannelsViewerManager>();
};
