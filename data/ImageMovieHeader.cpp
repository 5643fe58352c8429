#include <algorithm>
#include <climits>
#include <cmath>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "data/TitleSize.h"
#include "foundation/ImageHeader.h"
#include "foundation/UnitTexts.h"

namespace
{
constexpr const char* UNIT_SECONDS = "s";
constexpr const char* MOVIE_FROM_MAP_VERSION = "1.0 (April 2000)";
constexpr const char* DIRECTION_UP = "Up";
constexpr const char* DIRECTION_DOWN = "Down";
// Heads whose data sets record a force constant rather than a preamplifier gain.
constexpr const char* FORCE_HEADS[] = {"AFM", "SNOM", "Interferometer", "MFM"};
} // namespace

int CImageMovie::TruncatedCount(double lfValue)
{
    if (!(lfValue > 0.0))
        return 0;
    return lfValue >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(lfValue);
}

void CImageMovie::AddProcess(CString processName)
{
    UpdateTitleSize(this);
    CZoltImage::AddProcess(processName);
}

int CImageMovie::GetNumberOfFramesInHeader(CImageHeader* pHeader)
{
    return pHeader ? TruncatedCount(pHeader->GetNumber(SECTION_GENERAL_INFO, KEY_NUMBER_OF_FRAMES)) : 0;
}

void CImageMovie::SetNumberOfFramesInHeader(int iFrames, CImageHeader* pHeader)
{
    if (pHeader)
        pHeader->SetInt(SECTION_GENERAL_INFO, KEY_NUMBER_OF_FRAMES, iFrames);
}

void CImageMovie::SetNumberOfFrames(int iFrames)
{
    SetNumberOfFramesInHeader(iFrames, GetHeader());
}

int CImageMovie::GetNumberOfColumnsInHeader() const
{
    return TruncatedCount(GetHeader()->GetNumber(SECTION_GENERAL_INFO, KEY_NUMBER_OF_COLUMNS));
}

int CImageMovie::GetNumberOfRowsInHeader() const
{
    return TruncatedCount(GetHeader()->GetNumber(SECTION_GENERAL_INFO, KEY_NUMBER_OF_ROWS));
}

void CImageMovie::SetFrameSize(int iColumns, int iRows)
{
    m_pFrame->SetSize(std::max(iColumns, 0), std::max(iRows, 0));
    SetNumberOfRows(iRows);
    SetNumberOfColumns(iColumns);
    m_bRedraw = TRUE;
}

void CImageMovie::SetDelayBetweenFrames(const CMeasure& delay)
{
    GetHeader()->SetMeasure(SECTION_GENERAL_INFO, KEY_DELAY_BETWEEN_FRAMES, delay);
}

CMeasure CImageMovie::GetTotalTime() const
{
    return GetHeader()->GetMeasure(SECTION_GENERAL_INFO, KEY_TOTAL_TIME);
}

double CImageMovie::GetTotalTimeIn(const CString& unit) const
{
    return MeasureInUnit(GetTotalTime(), unit);
}

void CImageMovie::SetTotalTime(const CMeasure& total)
{
    GetHeader()->SetMeasure(SECTION_GENERAL_INFO, KEY_TOTAL_TIME, total);
}

CDateTime CImageMovie::GetAcquisitionStartTime(CImageHeader* pHeader)
{
    return pHeader ? pHeader->GetDateTime(SECTION_GENERAL_INFO, KEY_ACQUISITION_START_TIME) : CDateTime();
}

CDateTime CImageMovie::GetAcquisitionStartTime() const
{
    return GetAcquisitionStartTime(GetHeader());
}

void CImageMovie::SetAcquisitionStartTime(const CDateTime& start)
{
    GetHeader()->SetDateTime(SECTION_GENERAL_INFO, KEY_ACQUISITION_START_TIME, start);
}

double CImageMovie::GetMaximumDAC() const
{
    return GetHeader()->GetNumber(SECTION_MISCELLANEOUS, KEY_MAXIMUM_DAC);
}

void CImageMovie::SetMaximumDAC(double lfValue)
{
    GetHeader()->SetNumber(SECTION_MISCELLANEOUS, KEY_MAXIMUM_DAC, lfValue);
}

void CImageMovie::SetMinimumDAC(double lfValue)
{
    GetHeader()->SetNumber(SECTION_MISCELLANEOUS, KEY_MINIMUM_DAC, lfValue);
}

CString CImageMovie::GetFastDirection() const
{
    return GetHeader()->GetString(SECTION_MISCELLANEOUS, KEY_FAST_DIRECTION);
}

void CImageMovie::SetFastDirection(CString direction)
{
    GetHeader()->SetString(SECTION_MISCELLANEOUS, KEY_FAST_DIRECTION, direction);
}

void CImageMovie::SetContinuousScan(bool bContinuous)
{
    GetHeader()->SetBool(SECTION_MISCELLANEOUS, KEY_CONTINUOUS_SCAN, bContinuous);
}

CString CImageMovie::GetDirection() const
{
    return GetHeader()->GetString(SECTION_MISCELLANEOUS, KEY_DIRECTION);
}

void CImageMovie::SetDirection(CString direction)
{
    GetHeader()->SetString(SECTION_MISCELLANEOUS, KEY_DIRECTION, direction);
}

int CImageMovie::GetDirectionSign(bool bDefaultUp) const
{
    const CString direction = GetDirection();
    if (direction == DIRECTION_UP)
        return 1;
    if (direction == DIRECTION_DOWN)
        return -1;
    return bDefaultUp ? 1 : -1;
}

bool CImageMovie::ReadViewType(CParametersFile* pFile)
{
    if (!pFile)
        return false;
    if (!pFile->HasKey(SECTION_MISCELLANEOUS, KEY_VIEW_TYPE))
        pFile->SetBool(SECTION_MISCELLANEOUS, KEY_VIEW_TYPE, false);
    return pFile->GetBool(SECTION_MISCELLANEOUS, KEY_VIEW_TYPE);
}

void CImageMovie::WriteViewType(CParametersFile* pFile, bool b3D)
{
    if (pFile)
        pFile->SetBool(SECTION_MISCELLANEOUS, KEY_VIEW_TYPE, b3D);
}

bool CImageMovie::ReadMovieMoving(CParametersFile* pFile)
{
    if (!pFile)
        return true;
    if (!pFile->HasKey(SECTION_MISCELLANEOUS, KEY_MOVIE_MOVING))
        pFile->SetBool(SECTION_MISCELLANEOUS, KEY_MOVIE_MOVING, true);
    return pFile->GetBool(SECTION_MISCELLANEOUS, KEY_MOVIE_MOVING);
}

void CImageMovie::WriteMovieMoving(CParametersFile* pFile, bool bMoving)
{
    if (pFile)
        pFile->SetBool(SECTION_MISCELLANEOUS, KEY_MOVIE_MOVING, bMoving);
}

void CImageMovie::SetViewType(bool b3D)
{
    if (m_bViewType != b3D)
        m_bRedraw = TRUE;
    m_bViewType = b3D;
    WriteViewType(GetHeader(), b3D);
}

void CImageMovie::WriteViewSettings(CParametersFile* pFile)
{
    if (!pFile)
        return;
    if (const CSTMPalette* pPalette = GetPalette())
        pPalette->WriteToHeader(pFile);
    WriteViewType(pFile, ReadViewType(GetHeader()));
    WriteMovieMoving(pFile, ReadMovieMoving(GetHeader()));
}

void CImageMovie::ReadViewSettings(CImageHeader* pFile)
{
    LoadPaletteFromHeader(pFile != nullptr, pFile);
    CImageHeader* pSource = pFile ? pFile : GetHeader();
    if (pSource->HasSection(SECTION_3D_PARAMETERS))
    {
        C3DParam parameters;
        parameters.ReadFromHeader(pSource);
        m_3DParam = parameters;
    }
    SetViewType(ReadViewType(pSource));
    WriteMovieMoving(GetHeader(), ReadMovieMoving(pSource));
}

void CImageMovie::RemovePaletteFromHeader(CParametersFile* pFile) const
{
    if (const CSTMPalette* pPalette = GetPalette(); pPalette && pFile)
        pPalette->RemoveFromHeader(pFile);
}

void CImageMovie::SetHeaderFromSpectroscopyImaging(const CZoltImage* pSource, int iFrames)
{
    if (!pSource)
        return;
    CImageHeader* pSourceHeader = pSource->GetHeader();
    SetFrameSize(TruncatedCount(pSourceHeader->GetNumber(SECTION_GENERAL_INFO, KEY_NUMBER_OF_COLUMNS)),
                 TruncatedCount(pSourceHeader->GetNumber(SECTION_GENERAL_INFO, KEY_NUMBER_OF_ROWS)));
    SetAcquisitionChannel(pSource->GetAcquisitionChannel());
    SetAcquisitionPrimaryChannel(pSource->GetAcquisitionPrimaryChannel());
    SetNumberOfFrames(iFrames);
    SetVersion(MOVIE_FROM_MAP_VERSION);
    SetXAmplitude(pSource->GetXAmplitude());
    SetYAmplitude(pSource->GetYAmplitude());
    SetZAmplitude(pSource->GetZAmplitude());
    SetXOffset(pSource->GetXOffset());
    SetYOffset(pSource->GetYOffset());
    SetXCalibration(pSource->GetXCalibration());
    SetZCalibration(pSource->GetZCalibration());
    SetSignalGain(pSource->GetSignalGain());
    SetZGain(pSource->GetZGain());
    SetXFrequency(pSource->GetXFrequency());
    GetHeader()->SetString(SECTION_GENERAL_INFO, KEY_IMAGE_DATA_TYPE, IMAGE_DATA_TYPE_DOUBLE);
    SetComments(pSource->GetComments());
    const CString head = pSource->GetHeadType();
    if (std::find(std::begin(FORCE_HEADS), std::end(FORCE_HEADS), head) != std::end(FORCE_HEADS))
        SetForceConstant(pSource->GetForceConstant());
    else
        SetPreampGain(pSource->GetPreampGain());
    SetHeadType(head);
}

CMeasure CImageMovie::GetInitialBias() const
{
    return GetHeader()->GetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_INITIAL_BIAS);
}

void CImageMovie::SetInitialBias(const CMeasure& bias)
{
    GetHeader()->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_INITIAL_BIAS, bias);
}

CMeasure CImageMovie::GetFinalBias() const
{
    return GetHeader()->GetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_FINAL_BIAS);
}

void CImageMovie::SetFinalBias(const CMeasure& bias)
{
    GetHeader()->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_FINAL_BIAS, bias);
}

CMeasure CImageMovie::GetInitialSetPoint() const
{
    return GetHeader()->GetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_INITIAL_SET_POINT);
}

void CImageMovie::SetInitialSetPoint(const CMeasure& setPoint)
{
    GetHeader()->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_INITIAL_SET_POINT, setPoint);
}

CMeasure CImageMovie::GetFinalSetPoint() const
{
    return GetHeader()->GetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_FINAL_SET_POINT);
}

void CImageMovie::SetFinalSetPoint(const CMeasure& setPoint)
{
    GetHeader()->SetMeasure(SECTION_PARAMETERS_EVOLUTION, KEY_FINAL_SET_POINT, setPoint);
}

CString CImageMovie::GetEvolvingOutputChannel() const
{
    return GetHeader()->GetString(SECTION_PARAMETERS_EVOLUTION, KEY_EVOLVING_OUTPUT_CHANNEL);
}

void CImageMovie::SetEvolvingOutputChannel(CString channel)
{
    GetHeader()->SetString(SECTION_PARAMETERS_EVOLUTION, KEY_EVOLVING_OUTPUT_CHANNEL, channel);
}

CString CImageMovie::OutputValueKey(const char* pszWhich) const
{
    CString key;
    key.Format("%s %s Value", pszWhich, GetEvolvingOutputChannel().GetString());
    return key;
}

CMeasure CImageMovie::GetInitialOutputValue() const
{
    if (GetEvolvingOutputChannel().IsEmpty())
        return CMeasure(0.0, UNIT_TEXT_ARBITRARY);
    return GetHeader()->GetMeasure(SECTION_PARAMETERS_EVOLUTION, OutputValueKey("Initial"));
}

void CImageMovie::SetInitialOutputValue(const CMeasure& value)
{
    if (!GetEvolvingOutputChannel().IsEmpty())
        GetHeader()->SetMeasure(SECTION_PARAMETERS_EVOLUTION, OutputValueKey("Initial"), value);
}

CMeasure CImageMovie::GetFinalOutputValue() const
{
    if (GetEvolvingOutputChannel().IsEmpty())
        return CMeasure(0.0, UNIT_TEXT_ARBITRARY);
    return GetHeader()->GetMeasure(SECTION_PARAMETERS_EVOLUTION, OutputValueKey("Final"));
}

void CImageMovie::SetFinalOutputValue(const CMeasure& value)
{
    if (!GetEvolvingOutputChannel().IsEmpty())
        GetHeader()->SetMeasure(SECTION_PARAMETERS_EVOLUTION, OutputValueKey("Final"), value);
}

CMeasure CImageMovie::ValueAtFrameByTime(const char* pszInitial, const char* pszFinal, int iFrame) const
{
    CImageHeader* pHeader = GetHeader();
    const CMeasure initial = pHeader->GetMeasure(SECTION_PARAMETERS_EVOLUTION, pszInitial);
    const CMeasure final = pHeader->GetMeasure(SECTION_PARAMETERS_EVOLUTION, pszFinal);
    const double t = m_FramesTimes.GetTime(iFrame).GetValue(UNIT_SECONDS);
    const double T = GetTotalTime().GetValue(UNIT_SECONDS);
    // A movie of no duration stays at its initial value.
    if (T == 0.0 || !std::isfinite(t / T))
        return initial;
    return initial + (final - initial) / T * t;
}

CMeasure CImageMovie::GetBiasAtFrame(int iFrame) const
{
    return ValueAtFrameByTime(KEY_INITIAL_BIAS, KEY_FINAL_BIAS, iFrame);
}

CMeasure CImageMovie::GetSetPointAtFrame(int iFrame) const
{
    return ValueAtFrameByTime(KEY_INITIAL_SET_POINT, KEY_FINAL_SET_POINT, iFrame);
}

CMeasure CImageMovie::StepOf(const CMeasure& initial, const CMeasure& final) const
{
    const int iFrames = GetNumberOfFrames(true) - m_iFirstFrame;
    const int d = iFrames >= 2 ? iFrames - 1 : 1;
    return (final - initial) / d;
}

CMeasure CImageMovie::GetBiasStep() const
{
    return StepOf(GetInitialBias(), GetFinalBias());
}

CMeasure CImageMovie::GetSetPointStep() const
{
    return StepOf(GetInitialSetPoint(), GetFinalSetPoint());
}

CMeasure CImageMovie::GetOutputValueStep() const
{
    return StepOf(GetInitialOutputValue(), GetFinalOutputValue());
}

CMeasure CImageMovie::GetOutputValueAtFrame(int n) const
{
    const CMeasure initial = GetInitialOutputValue();
    return initial + GetOutputValueStep() * n;
}

CString CImageMovie::GetDisplayUnit(const CMeasure& a, const CMeasure& b)
{
    const CMeasure absA = a.Abs();
    const CMeasure absB = b.Abs();
    const CMeasure absDifference = (b - a).Abs();
    CMeasure kept = absA > absB ? absA : absB;
    kept = kept > absDifference ? kept : absDifference;
    return kept.GetNormalized().GetUnit();
}

CString CImageMovie::GetBiasDisplayUnit() const
{
    return GetDisplayUnit(GetInitialBias(), GetFinalBias());
}

CString CImageMovie::GetSetPointDisplayUnit() const
{
    return GetDisplayUnit(GetInitialSetPoint(), GetFinalSetPoint());
}
