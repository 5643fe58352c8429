// The header of a movie under acquisition, rewritten after every stored frame.
#include <algorithm>
#include <climits>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsManagerInput.h"
#include "acquisition/Comments.h"
#include "acquisition/DADoc.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/HeadList.h"
#include "acquisition/HeadSettings.h"
#include "acquisition/Micro.h"
#include "acquisition/MovieAcquisitionData.h"
#include "acquisition/PiezoSettings.h"
#include "acquisition/RetraceSettings.h"
#include "acquisition/ScanOptions.h"
#include "acquisition/ScanningOffsets.h"
#include "acquisition/Topo.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMAcquired.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/ProgramVersion.h"
#include "foundation/RealPointWithUnits.h"
#include "movies/DialogMovieAcquisitionInProgress.h"

namespace
{
constexpr const char* SECTION_OFFSET_CORRECTION = "Offset correction";
constexpr double ANGSTROMS_PER_NANOMETER = 10.0;
constexpr const char* UNIT_ANGSTROM_PER_VOLT = "\xC5/V";

// The extremes of the frame's raw samples.
void SampleExtremes(const CImageSTMAcquired& image, double* plfMaximum, double* plfMinimum)
{
    int iMaximum = SHRT_MIN;
    int iMinimum = SHRT_MAX;
    for (int r = 0; r < image.GetRows(); ++r)
        for (int c = 0; c < image.GetColumns(); ++c)
        {
            iMaximum = std::max<int>(iMaximum, image.m_mxData[r][c]);
            iMinimum = std::min<int>(iMinimum, image.m_mxData[r][c]);
        }
    *plfMaximum = iMaximum;
    *plfMinimum = iMinimum;
}
} // namespace

void CDialogMovieAcquisitionInProgress::WriteFrameHeader(CImageMovie& movie, const CImageSTMAcquired& image,
                                                         const CChannelInput* pChannel) const
{
    CImageHeader& header = *movie.GetHeader();
    const CTopo* pTopo = GetTopo();
    const CMicro* pMicro = GetMicro();
    const CMovieAcquisitionData* pData = GetMovieAcquisitionData();
    const int k = m_iFrameCounter;
    const int nFrames = pData ? pData->GetNumberOfFrames() : 1;
    if (const CScanningOffsets* pOffsets = GetScanningOffsets())
    {
        movie.SetXOffset(CMeasure(pOffsets->GetXOffset(), "nm"));
        movie.SetYOffset(CMeasure(pOffsets->GetYOffset(), "nm"));
        movie.SetZOffset(CMeasure(pOffsets->GetZOffset(), "nm"));
    }
    movie.SetFrameSize(image.GetColumns(), image.GetRows());
    movie.SetAcquisitionChannel(image.GetAcquisitionChannel());
    movie.SetAcquisitionPrimaryChannel(image.GetAcquisitionPrimaryChannel());
    // The extremes cover every frame stored.
    double lfMaximum = 0.0;
    double lfMinimum = 0.0;
    SampleExtremes(image, &lfMaximum, &lfMinimum);
    const bool bFirst = !header.HasKey(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM);
    const double lfOldMaximum = header.GetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM);
    const double lfOldMinimum = header.GetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MINIMUM);
    movie.SetMaximum(bFirst ? lfMaximum : std::max(lfMaximum, lfOldMaximum));
    movie.SetMinimum(bFirst ? lfMinimum : std::min(lfMinimum, lfOldMinimum));
    if (pTopo)
        movie.SetZGain(pTopo->GetZGain(false));
    movie.SetVersion(MOVIE_VERSION);
    if (pMicro)
    {
        const CMeasure size = pMicro->GetFastScanSize().GetNormalized();
        movie.SetXAmplitude(size);
        movie.SetYAmplitude(size);
    }
    const CRetraceSettings* pRetrace = GetRetraceSettings();
    if (image.m_iLineKind == CImageSTMAcquired::LINE_KIND_RETRACE && pRetrace)
        header.SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                          CMeasure(pRetrace->m_lfBias, "mV"));
    else if (pTopo)
        header.SetMeasure(CZoltImage::SECTION_CONTROL, CZoltImage::KEY_TOPOGRAPHY_BIAS,
                          CMeasure(pTopo->m_lfBias, "mV"));
    if (pMicro)
        movie.SetXFrequency(pMicro->GetScanFrequency());
    if (const CDADoc* pDoc = GetDADoc(); pDoc && pDoc->GetComments())
        movie.SetComments(pDoc->GetComments()->GetText());
    if (const CPiezoSettings* pPiezo = GetActivePiezoSettings())
    {
        movie.SetXCalibration(
            CMeasure(pPiezo->GetXCalibration(PIEZO_SIZE_PRESENT_SCAN) * ANGSTROMS_PER_NANOMETER,
                     UNIT_ANGSTROM_PER_VOLT));
        movie.SetZCalibration(
            CMeasure(pPiezo->GetZCalibration() * ANGSTROMS_PER_NANOMETER, UNIT_ANGSTROM_PER_VOLT));
    }
    if (pChannel)
    {
        FillChannelConversionKeys(header, *pChannel);
        movie.SetChannelInverted(IsReverseChannel(pChannel));
    }
    movie.SetSignalGain(GetInputGain());
    CHeadSettings head;
    const bool bHead = CopyActiveHead(&head) != FALSE;
    if (bHead && (head.IsSTM() || head.IsTuningFork()))
        movie.SetPreampGain(CMeasure(head.GetPreamplifierGain(), "mV/nA"));
    if (IsDriftCorrectionOn() && pMicro)
    {
        CString strKey;
        strKey.Format("Frame %03i offset", k);
        header.SetRealPointWithUnits(
            CImageMovie::SECTION_OFFSETS_LIST, strKey,
            CRealPointWithUnits(CMeasure(pMicro->XOffsetDACToNanometers(m_iFrameOffsetX), "nm"),
                                CMeasure(pMicro->YOffsetDACToNanometers(m_iFrameOffsetY), "nm")));
        header.SetString(SECTION_OFFSET_CORRECTION, "Frame synchronization",
                         pData ? pData->GetFrameSynchronizationText() : CString("Off"));
        header.SetString(SECTION_OFFSET_CORRECTION, "Reference frame",
                         m_iDriftMethod == 0 ? "First frame" : "Previous frame");
        CString strMaximum = "Off";
        if (pData && pData->IsMaximumDriftCorrection())
            strMaximum.Format("%.6lf %s", pData->GetMaximumDriftCorrectionValue(), "nm");
        header.SetString(SECTION_OFFSET_CORRECTION, "Maximum drift correction", strMaximum);
    }
    if (bHead)
        movie.SetHeadType(head.GetType());
    if (pTopo)
        movie.SetSetPoint(CMeasure(pTopo->GetSetPoint(m_strSetPointUnit), m_strSetPointUnit));
    movie.SetNumberOfFrames(k + 1);
    const CScanOptions* pOptions = GetScanOptions();
    const int iYMode = pOptions ? pOptions->m_iYScanMode.load() : 0;
    movie.SetDirection(iYMode == 0 ? "Down" : iYMode == 1 ? "Up" : "Down and Up");
    movie.SetFastDirection(image.m_bMirrorX != 0 ? "Forward" : "Backward");
    movie.SetContinuousScan(true);
    movie.SetTotalTime(CMeasure(ElapsedSeconds(m_tStart, m_tCurrent), "s"));
    movie.SetAcquisitionStartTime(CDateTime(m_tStart));
    const CChannel* pZChannel = pChannel;
    if (!pZChannel)
        if (const CChannelsManagerInput* pInputs = GetChannelsManagerInput())
            pZChannel = pInputs->FindChannel("Topography");
    if (pZChannel)
    {
        const double lfTop = header.GetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MAXIMUM);
        const double lfBottom = header.GetNumber(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_MINIMUM);
        movie.SetZAmplitude(CMeasure(pZChannel->DACToPhysical(lfTop) - pZChannel->DACToPhysical(lfBottom),
                                     pZChannel->GetUnitName()));
    }
    if (pData)
    {
        movie.SetDelayBetweenFrames(CMeasure(pData->GetTimeDelay(), "ms"));
        if (pData->IsParameterEvolutionAllowed())
        {
            const double lfDivisor = std::max(nFrames - 1, 1);
            const double lfBias =
                pData->GetInitialBias() + (pData->GetFinalBias() - pData->GetInitialBias()) / lfDivisor * k;
            const double lfInitialSetPoint = DSPVoltsToUnit(pData->GetInitialSetPoint(), m_strSetPointUnit);
            const double lfFinalSetPoint = DSPVoltsToUnit(pData->GetFinalSetPoint(), m_strSetPointUnit);
            movie.SetInitialBias(CMeasure(pData->GetInitialBias(), "mV"));
            movie.SetFinalBias(CMeasure(lfBias, "mV"));
            movie.SetInitialSetPoint(CMeasure(lfInitialSetPoint, m_strSetPointUnit));
            movie.SetFinalSetPoint(
                CMeasure(lfInitialSetPoint + (lfFinalSetPoint - lfInitialSetPoint) / lfDivisor * k,
                         m_strSetPointUnit));
        }
    }
    header.SetString(CZoltImage::SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, IMAGE_DATA_TYPE_SHORT);
    header.SetString(CZoltImage::SECTION_MISCELLANEOUS, "Acquired with version", GetProgramVersion());
    if (pOptions)
    {
        header.SetString(CZoltImage::SECTION_GENERAL_INFO, "X scanning mode", pOptions->GetXScanModeText());
        header.SetString(CZoltImage::SECTION_GENERAL_INFO, "Y scanning mode", pOptions->GetYScanModeText());
    }
    header.SetString(CZoltImage::SECTION_MISCELLANEOUS, CZoltImage::KEY_SAVED_WITH_VERSION,
                     GetProgramVersion());
    movie.WriteEnvironmentInfo(k);
}
