#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/RemoteControlServices.h"
#include "acquisition/SaveQuestions.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "data/ImageSTMAcquired.h"
#include "dsp/DPRam.h"
#include "foundation/Logger.h"
#include "foundation/PathHelpers.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/MessageBox.h"
#include "shell/CommonApp.h"

std::atomic<bool> CDADoc::s_bOverwriteWithoutAsking{false};

namespace
{
// The spectroscopy-imaging data sets a frame completes: each direction of the image with each
// direction of the ramps, where the scan and the ramps run that way.
struct SpectroscopyImagingSave_t
{
    int iCombination;
    const char* pszSuffix;
    bool bBackwardLine;
    bool bBackwardRamp;
};
constexpr SpectroscopyImagingSave_t SPECTROSCOPY_IMAGING_SAVES[] = {
    {0, "ff", false, false}, {1, "fb", false, true}, {2, "bf", true, false}, {3, "bb", true, true}};

// Only while spectroscopy imaging runs.
void SaveFrameSpectroscopyImagingData(CDADoc& doc)
{
    const CSpectroscopyImagingSettings* pSettings = doc.GetSpectroscopyImagingSettings();
    if (!pSettings || !pSettings->m_bActive)
        return;
    const CScanOptions* pScanOptions = GetScanOptions();
    const bool bBothLines = pScanOptions && pScanOptions->ScansBothLineDirections();
    const bool bBothRamps = pSettings->IsForwardAndBackward();
    for (const SpectroscopyImagingSave_t& save : SPECTROSCOPY_IMAGING_SAVES)
        if ((!save.bBackwardLine || bBothLines) && (!save.bBackwardRamp || bBothRamps))
            doc.SaveSpectroscopyImagingData(save.iCombination, save.pszSuffix);
}

// Why an image was not written.
enum class ESaveOutcome
{
    Saved,
    // Cancelled, refused without a question, or nothing to write.
    NotWritten,
    WriteFailed
};

// The buffers hold the last line scanned first and a forward line from its end: the file wants
// them upside down, and a forward image mirrored too.
void TurnForFile(CImageSTMAcquired& image)
{
    const int iRows = image.GetRows();
    const int iColumns = image.GetColumns();
    if (iRows < 1 || iColumns < 1)
        return;
    short* psFirst = image.m_mxData[0];
    const std::size_t columns = static_cast<std::size_t>(iColumns);
    if (image.m_bMirrorX)
    {
        std::reverse(psFirst, psFirst + columns * static_cast<std::size_t>(iRows));
        return;
    }
    for (int iRow = 0; iRow < iRows / 2; ++iRow)
        std::swap_ranges(image.m_mxData[iRow], image.m_mxData[iRow] + columns,
                         image.m_mxData[iRows - 1 - iRow]);
}

// The channel whose extension ends an automatic name: without a working board every image's header
// names "Simulation", so the channel handed in names it then.
CString GetChannelForName(const CImageSTMAcquired& image, const CChannelInput* pChannel)
{
    const CDPRam* pDPRam = GetDPRam();
    if (pChannel && (!pDPRam || !pDPRam->IsWorking()))
        return pChannel->GetName();
    return image.GetAcquisitionPrimaryChannel();
}

CString GetAutomaticPath(const CSavingOptions& options, const CImageSTMAcquired& image,
                         const CChannelInput* pChannel)
{
    return options.GetChannelFilePath(image.m_bMirrorX != 0, image.m_iLineKind,
                                      GetChannelForName(image, pChannel));
}

// The automatic name after the questions its folder or an existing file raise; empty when the
// image is not to be written.
CString ResolveAutomaticPath(const CSavingOptions& options, const CImageSTMAcquired& image,
                             const CChannelInput* pChannel, bool bAsk)
{
    for (;;)
    {
        const CString strFolder = options.GetFolder();
        const CString strPath = GetAutomaticPath(options, image, pChannel);
        const bool bFolder = !strFolder.IsEmpty() && IsFolder(strFolder);
        if (bFolder && (CDADoc::s_bOverwriteWithoutAsking || !FileExists(strPath)))
            return strPath;
        if (!bAsk)
        {
            LogMessage("[CDADoc::SaveAcquiredChannel] %s not written: %s", strPath.GetString(),
                       bFolder ? "the file exists" : "the folder does not exist");
            return CString();
        }
        const int iAnswer = bFolder ? AskSaveQuestion(SAVE_QUESTION_FILE_EXISTS, strPath)
                                    : AskSaveQuestion(SAVE_QUESTION_FOLDER_NOT_FOUND, strFolder);
        const int iButton = iAnswer & ~SAVE_ANSWER_CHECK_BOX;
        if (iButton == IDYES &&
            AskSaveQuestion(SAVE_QUESTION_SAVING_OPTIONS, CString()) != SAVE_QUESTION_DIALOG_CLOSED)
            return CString();
        if (iAnswer & SAVE_ANSWER_CHECK_BOX)
        {
            CDADoc::s_bOverwriteWithoutAsking = true;
            return strPath;
        }
        if (iButton == IDNO)
            return strPath;
        if (iButton != IDYES)
        {
            LogMessage("[CDADoc::SaveAcquiredChannel] %s not written: cancelled", strPath.GetString());
            return CString();
        }
    }
}

// Steps after the copy: header, name, questions, write. The copy is the caller's.
CString SaveTurnedCopy(CDADoc& doc, CImageSTMAcquired& copy, CChannelInput* pChannel,
                       const CString& strFileName, bool bAsk, CFastAcqModeImageInfo* pInfo,
                       ESaveOutcome* peOutcome, CString* pstrFailure)
{
    *peOutcome = ESaveOutcome::NotWritten;
    TurnForFile(copy);
    doc.FillAcquisitionHeader(&copy, pChannel, pInfo);
    CString strPath = strFileName;
    if (strPath.IsEmpty())
    {
        const CSavingOptions* pOptions = GetSavingOptions();
        if (!pOptions)
        {
            LogMessage("[CDADoc::SaveAcquiredChannel] No saving options: nothing written");
            return CString();
        }
        strPath = ResolveAutomaticPath(*pOptions, copy, pChannel, bAsk);
        if (strPath.IsEmpty())
            return CString();
    }
    if (!copy.SaveToFile(strPath))
    {
        *peOutcome = ESaveOutcome::WriteFailed;
        if (pstrFailure)
            *pstrFailure = FormatErrorMessage("Could not save the file " + strPath + "\n", "", true);
        return CString();
    }
    *peOutcome = ESaveOutcome::Saved;
    return strPath;
}

bool IsDocumentImage(const CDADoc& doc, const CImageSTMAcquired* pImage)
{
    for (int i = 0; i < DADOC_DATA_INDICES; ++i)
        if (doc.m_ppDataFwd[i] == pImage || doc.m_ppDataBck[i] == pImage)
            return true;
    return false;
}

// A copy made under the images' mutex, so that no release or resize frees the image meanwhile;
// with bMustBeListed only while the document still holds it. Null, logged, otherwise.
std::unique_ptr<CImageSTMAcquired> CopyUnderMutex(CDADoc& doc, const CImageSTMAcquired* pImage,
                                                  bool bMustBeListed)
{
    if (!doc.LockMutex(DADOC_MUTEX_RESIZE, "CDADoc::SaveAcquiredChannel"))
        return nullptr;
    std::unique_ptr<CImageSTMAcquired> pCopy;
    if (!bMustBeListed || IsDocumentImage(doc, pImage))
        pCopy.reset(new (std::nothrow) CImageSTMAcquired(pImage));
    doc.ReleaseMutex(DADOC_MUTEX_RESIZE);
    if (!pCopy)
        LogMessage("[CDADoc::SaveAcquiredChannel] The image could not be copied");
    return pCopy;
}
} // namespace

CString CDADoc::SaveAcquiredChannel(const CImageSTMAcquired* pImage, CChannelInput* pChannel,
                                    CString strFileName, bool bAsk, CFastAcqModeImageInfo* pInfo)
{
    if (!pImage)
        return CString();
    const std::unique_ptr<CImageSTMAcquired> pCopy = CopyUnderMutex(*this, pImage, false);
    if (!pCopy)
        return CString();
    ESaveOutcome eOutcome = ESaveOutcome::NotWritten;
    const CString strPath =
        SaveTurnedCopy(*this, *pCopy, pChannel, strFileName, bAsk, pInfo, &eOutcome, nullptr);
    if (!strPath.IsEmpty())
        NotifyRemoteImageSaved({strPath});
    return strPath;
}

bool CDADoc::SaveAcquiredChannels(bool bAsk, CFastAcqModeImageInfo* pInfo, CString* pstrFailure)
{
    if (pstrFailure)
        pstrFailure->Empty();
    if (CCommonApp* pApp = GetCommonApp())
        pApp->SaveAllIniFiles();
    std::vector<CImageSTMAcquired*> arrImages;
    std::vector<CChannelInput*> arrChannels;
    if (m_pChannelsViewerManager)
        m_pChannelsViewerManager->GetDisplayedImages(arrImages, arrChannels);
    std::vector<CString> arrSaved;
    for (std::size_t i = 0; i < arrImages.size(); ++i)
    {
        const std::unique_ptr<CImageSTMAcquired> pCopy = CopyUnderMutex(*this, arrImages[i], true);
        ESaveOutcome eOutcome = ESaveOutcome::NotWritten;
        const CString strPath = pCopy ? SaveTurnedCopy(*this, *pCopy, arrChannels[i], CString(), bAsk, pInfo,
                                                       &eOutcome, pstrFailure)
                                      : CString();
        if (strPath.IsEmpty())
        {
            if (eOutcome == ESaveOutcome::WriteFailed)
                LogMessage(
                    "[CDADoc::SaveAcquiredChannels] A write failed; %d of %d images saved, the number stays",
                    static_cast<int>(arrSaved.size()), static_cast<int>(arrImages.size()));
            else
                LogMessage("[CDADoc::SaveAcquiredChannels] Image %d not written; the number stays",
                           static_cast<int>(i + 1));
            return false;
        }
        arrSaved.push_back(strPath);
    }
    if (!arrSaved.empty())
        NotifyRemoteImageSaved(arrSaved);
    SaveFrameSpectroscopyImagingData(*this);
    PlayBeep(MB_OK);
    if (CSavingOptions* pOptions = GetSavingOptions())
        pOptions->IncrementFileNumber();
    return true;
}
