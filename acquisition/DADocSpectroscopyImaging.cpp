#include <atomic>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>

#include "acquisition/AcquisitionFace.h"
#include "acquisition/Channel.h"
#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/ChannelsManagerOutput.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/SavingOptions.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/SpectroscopyImagingSettings.h"
#include "acquisition/ThreadDSP.h"
#include "acquisition/Topo.h"
#include "data/Graph.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "data/ImageSpectroscopyImagingAcquired.h"
#include "devices/CommonLockIn.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MutexHold.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramVersion.h"
#include "foundation/SystemHelpers.h"
#include "platform/ui/GuiThread.h"
#include "platform/win/Time.h"

namespace
{
constexpr int COMBINATIONS = 4;

// The spectroscopy type and ramp direction of each combination's data sets.
struct SpectroscopyImagingKind_t
{
    const char* pszType;
    const char* pszDirection;
};
constexpr SpectroscopyImagingKind_t SPECTROSCOPY_IMAGING_KINDS[COMBINATIONS] = {
    {"Image Forward with Forward Ramps", "Forward"},
    {"Image Forward with Backward Ramps", "Backward"},
    {"Image Backward with Forward Ramps", "Forward"},
    {"Image Backward with Backward Ramps", "Backward"}};

// How long a question about an existing file waits for its answer, and how often a worker looks.
constexpr DWORD QUESTION_TIMEOUT_MS = 10 * 60 * 1000;
constexpr DWORD QUESTION_POLL_MS = 100;

constexpr char SECTION_DYNAMIC[] = "Dynamic settings";
constexpr char SECTION_SECOND_DYNAMIC[] = "Second Dynamic settings";
constexpr char DATA_SET_VERSION[] = "1.0 (August 2005)";
// "Å/V" in the program's 8-bit code page.
constexpr char CALIBRATION_UNIT[] = "\xC5/V";
constexpr const char* WAVE_TYPE_NAMES[] = {"Ramp", "Sine", "Stairs"};

// Number 0 for the channel's current unit, then its other units in their order.
template <class TSetFactor, class TSetOffset>
void WriteUnitConversions(const CChannel& channel, TSetFactor setFactor, TSetOffset setOffset)
{
    const int iCurrent = channel.GetUnitIndex();
    int iNumber = 0;
    auto write = [&](int iUnit)
    {
        const CString unit = channel.GetUnitName(iUnit);
        setFactor(iNumber, CMeasure(channel.GetFactor(iUnit), unit));
        setOffset(iNumber, CMeasure(channel.GetOffset(iUnit), unit));
        ++iNumber;
    };
    if (iCurrent >= 0 && iCurrent < channel.GetUnitCount())
        write(iCurrent);
    for (int iUnit = 0; iUnit < channel.GetUnitCount(); ++iUnit)
        if (iUnit != iCurrent)
            write(iUnit);
}

// The physical span in the channel's current unit between two DAC counts.
double DACSpanToPhysical(const CChannel& channel, int iMaximum, int iMinimum)
{
    return channel.DACToPhysical(iMaximum) - channel.DACToPhysical(iMinimum);
}

// Yes, No or Cancel. The GUI thread asks at once; a worker has the GUI thread ask and looks for
// the answer every QUESTION_POLL_MS, giving up as Cancel (logged) after the time-out or when the
// DSP thread must stop. Each question has an answer of its own, so a late one answers nothing else.
int AskAboutExistingFile(const CString& strPath)
{
    CString strText;
    strText.Format("%s\nalready exists. Do you want to save it with a different name?", strPath.GetString());
    PlayBeep(0);
    auto pAnswer = std::make_shared<std::atomic<int>>(0);
    auto ask = [pAnswer, strText]
    {
        *pAnswer = ShowMessageBoxTimeout(strText, MB_YESNOCANCEL | MB_ICONQUESTION,
                                         static_cast<int>(QUESTION_TIMEOUT_MS));
    };
    const char* pszGivenUp = nullptr;
    if (IsGuiThread())
        ask();
    else if (!PostToGuiThread(ask))
        pszGivenUp = "not asked";
    else
        for (const ULONGLONG ulStart = GetTickCount64(); *pAnswer == 0 && !pszGivenUp;
             Sleep(QUESTION_POLL_MS))
        {
            const CThreadDSP* pThread = GetThreadDSP();
            if (pThread && pThread->m_bStopThread)
                pszGivenUp = "the DSP thread stops";
            else if (GetTickCount64() - ulStart > QUESTION_TIMEOUT_MS)
                pszGivenUp = "no answer in time";
        }
    const int iAnswer = *pAnswer;
    if (iAnswer == IDYES || iAnswer == IDNO || iAnswer == IDCANCEL)
        return iAnswer;
    LogMessage("[CDADoc::SaveSpectroscopyImagingData] %s about %s: taken as Cancel",
               pszGivenUp ? pszGivenUp : "No answer", strPath.GetString());
    return IDCANCEL;
}

void ShowSavingOptionsDialog()
{
    if (!RunOnGuiThread(
            []
            {
                if (CAcquisitionFace* pFace = GetAcquisitionFace())
                    pFace->ShowSavingOptions();
            },
            QUESTION_TIMEOUT_MS))
        LogMessage("[CDADoc::SaveSpectroscopyImagingData] The saving options were not shown in time");
}

// Only the GUI thread shows a box; the others post it to the acquisition frame.
void ReportSpectroscopyImagingSaveFailure(const CString& strPath)
{
    const CString strText = FormatErrorMessage("Could not save the file " + strPath + "\n", "", true);
    if (IsGuiThread())
        ShowMessageBox(strText, MB_ICONHAND | MB_OK);
    else
        PostMessageBoxToAcquisitionFrame(strText, MB_ICONHAND | MB_OK);
}
} // namespace

void CDADoc::CreateSpectroscopyImagingObjects()
{
    m_pSpectroscopyImagingSettings = std::make_unique<CSpectroscopyImagingSettings>(
        m_pChannelsManagerInput.get(), m_pChannelsManagerOutput.get());
    AddSpectroscopyImagingSet();
}

BOOL CDADoc::WriteSpectroscopyImagingSettings(const std::function<void(CSpectroscopyImagingSettings&)>& work)
{
    if (!m_pSpectroscopyImagingSettings ||
        !LockMutex(DADOC_MUTEX_LINE_COPY, "CDADoc::WriteSpectroscopyImagingSettings"))
        return FALSE;
    work(*m_pSpectroscopyImagingSettings);
    ReleaseMutex(DADOC_MUTEX_LINE_COPY);
    return TRUE;
}

void CDADoc::AddSpectroscopyImagingSet()
{
    for (int iCombination = 0; iCombination < COMBINATIONS; ++iCombination)
    {
        const SpectroscopyImagingKind_t& kind = SPECTROSCOPY_IMAGING_KINDS[iCombination];
        GetSpectroscopyImagingList(iCombination)
            ->Add(new CImageSpectroscopyImagingAcquired(kind.pszType, kind.pszDirection));
    }
}

CArray<CImageSpectroscopyImagingAcquired*>* CDADoc::GetSpectroscopyImagingList(int iCombination)
{
    switch (iCombination)
    {
    case 1:
        return &m_tpImagingFwdWithBwdRamps;
    case 2:
        return &m_tpImagingBwdWithFwdRamps;
    case 3:
        return &m_tpImagingBwdWithBwdRamps;
    default:
        break;
    }
    return &m_tpImagingFwdWithFwdRamps;
}

CImageSpectroscopyImagingAcquired* CDADoc::GetSpectroscopyImagingData(int iCombination, int iSet)
{
    CSpectroscopyImagingSettings* pSettings = m_pSpectroscopyImagingSettings.get();
    if (iSet == -1)
    {
        if (!pSettings)
            return nullptr;
        iSet = pSettings->GetCurrentChannelIndex();
    }
    if (iCombination == -1)
    {
        if (!pSettings)
            return nullptr;
        iCombination = pSettings->m_iShownDataKind;
    }
    const CArray<CImageSpectroscopyImagingAcquired*>* pList = GetSpectroscopyImagingList(iCombination);
    if (iSet < 0 || iSet >= pList->GetSize())
    {
        LogMessage("[CDADoc::GetSpectroscopyImagingData] There is no set %d", iSet);
        return nullptr;
    }
    return (*pList)[iSet];
}

void CDADoc::SizeSpectroscopyImagingSet(int iSet, int iRows, int iColumns, int iForwardPoints,
                                        int iBackwardPoints)
{
    // The DSP thread writes the maps' lines under the resize lock.
    const CMutexHold resize(*this, DADOC_MUTEX_RESIZE, "CDADoc::SizeSpectroscopyImagingSet");
    if (!resize.IsHeld())
        return;
    const bool bBothRamps =
        m_pSpectroscopyImagingSettings && m_pSpectroscopyImagingSettings->IsForwardAndBackward();
    const CScanOptions* pScanOptions = GetScanOptions();
    const bool bBothLines = pScanOptions && pScanOptions->ScansBothLineDirections();
    for (int iCombination = 0; iCombination < COMBINATIONS; ++iCombination)
    {
        const bool bBackwardLine = iCombination >= 2;
        const bool bBackwardRamp = iCombination % 2 == 1;
        if ((bBackwardLine && !bBothLines) || (bBackwardRamp && !bBothRamps))
            continue;
        if (CImageSpectroscopyImagingAcquired* pData = GetSpectroscopyImagingData(iCombination, iSet))
            pData->Reshape(iRows, iColumns, bBackwardRamp ? iBackwardPoints : iForwardPoints);
    }
}

void CDADoc::SetSpectroscopyImagingRamps(int iSet, double lfStart, double lfEnd)
{
    CSpectroscopyImagingSettings* pSettings = m_pSpectroscopyImagingSettings.get();
    if (!pSettings)
        return;
    // The ramps live in the maps' parameters, which the DSP thread reads as it writes a line.
    const CMutexHold resize(*this, DADOC_MUTEX_RESIZE, "CDADoc::SetSpectroscopyImagingRamps");
    if (!resize.IsHeld())
        return;
    // The point counts are the current set's, whichever set is given.
    int arrPoints[COMBINATIONS] = {};
    for (int iCombination = 0; iCombination < COMBINATIONS; ++iCombination)
        if (const CImageSpectroscopyImagingAcquired* pData = GetSpectroscopyImagingData(iCombination, -1))
            arrPoints[iCombination] = pData->GetNumberOfPointsPerRamp();
    const CChannel* pOutput = pSettings->GetOutputChannel();
    const CString unit = pOutput ? pOutput->GetUnitName() : CString();
    const double a = pSettings->GetStartRampAddOn() / 100.0;
    const double b = pSettings->GetEndRampAddOn() / 100.0;
    const int w = pSettings->GetWaveType();
    if (iSet == -1)
        iSet = pSettings->GetCurrentChannelIndex();
    for (int iCombination = 0; iCombination < COMBINATIONS; ++iCombination)
    {
        CImageSpectroscopyImagingAcquired* pData = GetSpectroscopyImagingData(iCombination, iSet);
        if (!pData)
            continue;
        // Forward ramps run from start to end, backward ones from end to start; each add-on
        // stays beyond its own end.
        if (iCombination % 2 == 0)
            pData->LayOutRamp(w, lfStart, lfEnd, a, b, arrPoints[iCombination], unit, false);
        else
            pData->LayOutRamp(w, lfEnd, lfStart, b, a, arrPoints[iCombination], unit, false);
    }
}

void CDADoc::ClearSpectroscopyImagingData()
{
    for (int iSet = 0; iSet < GetSpectroscopyImagingSetCount(); ++iSet)
        for (int iCombination = 0; iCombination < COMBINATIONS; ++iCombination)
            if (CImageSpectroscopyImagingAcquired* pData = GetSpectroscopyImagingData(iCombination, iSet))
            {
                EnterCriticalSection(pData->GetLock());
                pData->FreeRawData();
                LeaveCriticalSection(pData->GetLock());
            }
}

void CDADoc::RemoveSpectroscopyImagingSet(int iSet)
{
    if (iSet < 0 || iSet >= GetSpectroscopyImagingSetCount())
        return;
    for (int iCombination = 0; iCombination < COMBINATIONS; ++iCombination)
    {
        CArray<CImageSpectroscopyImagingAcquired*>* pList = GetSpectroscopyImagingList(iCombination);
        // The entry leaves the list before its data set goes, so no lookup finds it freed.
        CImageSpectroscopyImagingAcquired* pData = iSet < pList->GetSize() ? (*pList)[iSet] : nullptr;
        pList->RemoveAt(iSet);
        delete pData;
    }
}

void CDADoc::RemoveAllSpectroscopyImagingSets()
{
    for (int iCount = GetSpectroscopyImagingSetCount(); iCount > 0; --iCount)
        RemoveSpectroscopyImagingSet(0);
}

void CDADoc::FillSpectroscopyImagingHeader(CImageSpectroscopyImagingAcquired* pData, const CChannel* pInput)
{
    CImageHeader* pHeader = pData->GetHeader();
    const CSpectroscopyImagingSettings* pSettings = m_pSpectroscopyImagingSettings.get();
    CHeadSettings head;
    const CHeadSettings* pHead = CopyActiveHead(&head) ? &head : nullptr;
    if (m_pTopo)
    {
        pData->SetZGain(m_pTopo->GetZGain(false));
        pData->SetXAmplitude(CMeasure(m_pTopo->GetSize(), "nm"));
        pData->SetYAmplitude(CMeasure(m_pTopo->GetSize(), "nm"));
    }
    pData->SetVersion(DATA_SET_VERSION);
    pHeader->SetNumber(CZoltImage::SECTION_MISCELLANEOUS, "DSP Input voltage range",
                       CDsp::GetDACRangeVolts());
    if (pSettings)
    {
        pData->SetScanningMode(pSettings->GetScanningMode());
        pHeader->SetBool(CZoltImage::SECTION_GENERAL_INFO, "Feedback on between points",
                         pSettings->m_bFeedbackOnBetweenPoints);
        pHeader->SetBool(CZoltImage::SECTION_GENERAL_INFO, "Feedback on during ramp",
                         pSettings->m_bFeedbackOnDuringRamp);
        pHeader->SetBool(CZoltImage::SECTION_GENERAL_INFO, "Feedback on between ramps",
                         pSettings->m_bFeedbackOnBetweenRamps);
    }
    pHeader->SetString(CZoltImage::SECTION_MISCELLANEOUS, "Acquired with version", GetProgramVersion());
    if (const CScanningOffsets* pOffsets = GetScanningOffsets())
    {
        pData->SetXOffset(CMeasure(pOffsets->GetXOffset(), "nm"));
        pData->SetYOffset(CMeasure(pOffsets->GetYOffset(), "nm"));
        pData->SetZOffset(CMeasure(pOffsets->GetZOffset(), "nm"));
    }
    if (m_pTopo)
        pData->SetTopographyBias(CMeasure(m_pTopo->m_lfBias, "mV"));
    if (m_pMicro)
        pData->SetXFrequency(m_pMicro->GetScanFrequency());
    if (m_pComments)
        pData->SetComments(m_pComments->Consume());
    if (const CPiezoSettings* pPiezo = GetActivePiezoSettings())
    {
        pData->SetXCalibration(
            CMeasure(pPiezo->GetXCalibration(PIEZO_SIZE_PRESENT_SCAN) * 10.0, CALIBRATION_UNIT));
        pData->SetZCalibration(CMeasure(pPiezo->GetZCalibration() * 10.0, CALIBRATION_UNIT));
    }
    if (pHead && (pHead->IsSTM() || pHead->IsTuningFork()))
        pData->SetPreampGain(CMeasure(pHead->GetPreamplifierGain(), "mV/nA"));
    pData->SetSignalGain(GetInputGain());
    if (pHead)
        pData->SetHeadType(pHead->GetType());
    if (pSettings && pSettings->GetWaveType() >= 0 &&
        pSettings->GetWaveType() < static_cast<int>(std::size(WAVE_TYPE_NAMES)))
        pData->SetWaveType(WAVE_TYPE_NAMES[pSettings->GetWaveType()]);

    // The range of every ramp-point image is that of the magnitudes of its raw values, taken in
    // 16 bits: -32768 stays -32768, so it may become a minimum but never a maximum.
    const int iPoints = pData->GetNumberOfPointsPerRamp();
    const int iRows = pData->GetNumberOfRows();
    const int iColumns = pData->GetNumberOfColumns();
    for (int i = 0; i < iPoints; ++i)
        pData->SetImageMaxMin(i, -32768, 32767);
    short overallMaximum = -32768;
    short overallMinimum = 32767;
    for (int i = 0; i < iPoints; ++i)
    {
        auto maximum = static_cast<short>(pData->GetImageMaximumAsInt(i));
        auto minimum = static_cast<short>(pData->GetImageMinimumAsInt(i));
        for (int iRow = 0; iRow < iRows; ++iRow)
            for (int iColumn = 0; iColumn < iColumns; ++iColumn)
            {
                const auto magnitude =
                    static_cast<short>(std::abs(pData->GetRawValue(iColumn, iRow, i, true)));
                if (magnitude > maximum)
                    maximum = magnitude;
                if (magnitude < minimum)
                    minimum = magnitude;
            }
        pData->SetImageMaxMin(i, maximum, minimum);
        if (maximum > overallMaximum)
            overallMaximum = maximum;
        if (minimum < overallMinimum)
            overallMinimum = minimum;
    }

    if (CImageSTMAcquired* pTopography = pData->GetTopography())
    {
        EnterCriticalSection(pData->GetLock());
        pTopography->UpdateLimits();
        const auto topographyMaximum = static_cast<short>(pTopography->GetMaximum());
        const auto topographyMinimum = static_cast<short>(pTopography->GetMinimum());
        LeaveCriticalSection(pData->GetLock());
        const CChannel* pTopographyChannel =
            m_pChannelsManagerInput ? m_pChannelsManagerInput->FindChannel("Topography") : nullptr;
        if (pTopographyChannel)
            pData->SetZAmplitude(
                CMeasure(DACSpanToPhysical(*pTopographyChannel, topographyMaximum, topographyMinimum),
                         pTopographyChannel->GetUnitName()));
        pHeader->SetInt(CImageSpectroscopyImaging::SECTION_MAXMINS, "Topography maximum", topographyMaximum);
        pHeader->SetInt(CImageSpectroscopyImaging::SECTION_MAXMINS, "Topography minimum", topographyMinimum);
    }

    pData->SetAcquisitionChannel(pInput->GetName());
    pData->SetAcquisitionPrimaryChannel(pInput->GetPrimaryChannelName());
    pHeader->SetBool(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_CHANNEL_INVERTED,
                     IsReverseChannel(pInput));
    pData->SetADCToVConversionFactor(pInput->GetDACScale());
    FillScannerHeaderSections(*pHeader);
    WriteUnitConversions(
        *pInput, [pData](int i, const CMeasure& factor) { pData->SetInputConversionFactor(i, factor); },
        [pData](int i, const CMeasure& offset) { pData->SetInputConversionOffset(i, offset); });
    pData->SetSpectroscopyAmplitude(
        CMeasure(DACSpanToPhysical(*pInput, overallMaximum, overallMinimum), pInput->GetUnitName()));

    if (const CChannel* pOutput = pSettings ? pSettings->GetOutputChannel() : nullptr)
    {
        pData->SetOutputChannel(pOutput->GetName());
        pData->SetOutputPrimaryChannel(pOutput->GetPrimaryChannelName());
        pData->SetDACToVConversionFactor(pOutput->GetDACScale());
        WriteUnitConversions(
            *pOutput, [pData](int i, const CMeasure& factor) { pData->SetOutputConversionFactor(i, factor); },
            [pData](int i, const CMeasure& offset) { pData->SetOutputConversionOffset(i, offset); });
    }

    for (int k = 0; k < 2; ++k)
    {
        const CCommonLockIn* pLockIn = GetLockIn(k);
        if (!pLockIn || !pLockIn->IsActive())
            continue;
        const char* pszSection = k == 0 ? SECTION_DYNAMIC : SECTION_SECOND_DYNAMIC;
        pHeader->SetMeasure(pszSection, "Frq. Scan Sensitivity",
                            CMeasure(pLockIn->GetOutputAttenuation(), "KHz/V"));
        pHeader->SetInt(pszSection, "Gain in", pLockIn->m_iGainIn);
        pHeader->SetInt(pszSection, "Gain out X", pLockIn->m_iGainOutX);
        pHeader->SetMeasure(pszSection, "Resonance frequency", CMeasure(pLockIn->GetFrequency(), "Hz"));
    }
    if (m_pThreadDSP)
        pHeader->SetString(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_Y_SCANNING_DIRECTION,
                           m_pThreadDSP->GetUpdateLineSentido() > 0 ? "Up" : "Down");
    if (const CDsp* pDsp = GetDsp())
        pHeader->SetMeasure(CZoltImage::SECTION_GENERAL_INFO, CZoltImage::KEY_SAMPLING_FREQUENCY,
                            CMeasure(pDsp->GetSamplingFrequency(), "Hz"));
}

void CDADoc::SaveSpectroscopyImagingData(int iCombination, CString strSuffix)
{
    for (int iSet = 0; iSet < GetSpectroscopyImagingSetCount(); ++iSet)
    {
        CImageSpectroscopyImagingAcquired* pData = GetSpectroscopyImagingData(iCombination, iSet);
        const CChannel* pInput =
            m_pSpectroscopyImagingSettings ? m_pSpectroscopyImagingSettings->GetInputChannel(iSet) : nullptr;
        const CSavingOptions* pOptions = GetSavingOptions();
        if (!pData || !pInput || !pOptions)
        {
            LogMessage(
                "[CDADoc::SaveSpectroscopyImagingData] Set %d has no data set, input channel or saving "
                "options; it and the later ones are not saved",
                iSet);
            return;
        }
        auto buildPath = [&]
        {
            CString strEnding;
            strEnding.Format("%s.%s.%s", strSuffix.GetString(),
                             CSavingOptions::GetChannelExtension(pInput->GetPrimaryChannelName()).GetString(),
                             CGraph::GetDefaultExtension(pData).GetString());
            return pOptions->GetCurrentFilePath() + "." + strEnding;
        };
        CString strPath = buildPath();
        // Asked before the set is stamped, so that a Cancel leaves it, and the later ones, as they were.
        if (FileExists(strPath))
        {
            const int iAnswer = AskAboutExistingFile(strPath);
            if (iAnswer == IDCANCEL)
                return;
            if (iAnswer == IDYES)
            {
                ShowSavingOptionsDialog();
                strPath = buildPath();
            }
        }
        FillSpectroscopyImagingHeader(pData, pInput);
        std::unique_ptr<CImageSTM> pTopography;
        EnterCriticalSection(pData->GetLock());
        if (const CImageSTMAcquired* pAcquired = pData->GetTopography())
            pTopography.reset(pAcquired->ToImageSTM());
        LeaveCriticalSection(pData->GetLock());
        if (!pData->SaveToFile(strPath, pTopography.get()))
            ReportSpectroscopyImagingSaveFailure(strPath);
    }
}
