#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "formats/nanoscope/NanoscopeTools.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/Rounding.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr double VERSION_4_FAMILY = 4000000.0;

// A copy of the image resampled to side x side pixels, each the bilinear mean of its four
// neighbours in the source; null without memory.
CImageSTM* ResampledCopy(const CImageSTM& source, int iSide)
{
    auto pCopy = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM(source, iSide, iSide));
    const int iRows = source.GetRows();
    const int iColumns = source.GetColumns();
    if (!pCopy || pCopy->GetRows() != iSide || pCopy->GetColumns() != iSide || iRows < 1 || iColumns < 1)
        return nullptr;
    const auto Position = [iSide](int i, int n)
    { return iSide > 1 ? static_cast<double>(i) * (n - 1) / (iSide - 1) : 0.0; };
    for (int r = 0; r < iSide; ++r)
    {
        const double lfRow = Position(r, iRows);
        const int r0 = static_cast<int>(lfRow);
        const int r1 = std::min(r0 + 1, iRows - 1);
        const double fr = lfRow - r0;
        for (int c = 0; c < iSide; ++c)
        {
            const double lfColumn = Position(c, iColumns);
            const int c0 = static_cast<int>(lfColumn);
            const int c1 = std::min(c0 + 1, iColumns - 1);
            const double fc = lfColumn - c0;
            pCopy->m_mxData[r][c] =
                (1 - fr) * ((1 - fc) * source.m_mxData[r0][c0] + fc * source.m_mxData[r0][c1]) +
                fr * ((1 - fc) * source.m_mxData[r1][c0] + fc * source.m_mxData[r1][c1]);
        }
    }
    pCopy->UpdateLimits();
    return pCopy.release();
}
} // namespace

CImageSpectroscopyImaging*
CNanoscopeTools::ReadForceVolume(CCommonStreamInterface* pStream, const CString& strSection, bool bFirstHalf,
                                 int iFileKind, const NanoscopeSensitivitySections_t& sections) const
{
    if (!pStream)
        return nullptr;
    for (const char* pszKey : {"\\samps/line", "\\data offset", "\\data length"})
        if (!HasKey(strSection, pszKey))
            return nullptr;
    // The topography belongs to this call on every path.
    std::unique_ptr<CImageSTM> pTopography;
    if (!sections[3].IsEmpty())
        pTopography.reset(ReadImage(pStream, sections[3], iFileKind, sections));

    const double lfOffset = GetNumber(strSection, "\\data offset");
    const double lfDataLength = GetNumber(strSection, "\\data length");
    int iBytes = static_cast<int>(std::fmin(std::fmax(GetNumber(strSection, "\\bytes/pixel"), -1.0), 64.0));
    if (iBytes == 0)
        iBytes = 2;
    CArray<double> numbers;
    ExtractNumbers(GetString(strSection, "\\samps/line"), false, &numbers);
    if (numbers.GetSize() < 2)
    {
        LogMessage("[CNanoscopeTools::ReadForceVolume] %s gives no count of the second half",
                   strSection.GetString());
        return nullptr;
    }
    const auto Count = [](double lfValue)
    {
        return lfValue > -1.0 &&
                       lfValue <= static_cast<double>(CImageSpectroscopyImaging::MAX_POINTS_PER_RAMP)
                   ? static_cast<LONGLONG>(lfValue)
                   : -1;
    };
    LONGLONG llFirst = Count(numbers[0]);
    LONGLONG llSecond = Count(numbers[1]);
    bool bVersion4 = false;
    if (!GetCatalogue().empty())
    {
        double lfVersion = 0;
        if (SscanfC(GetString(GetCatalogue()[0], "\\version").GetString(), "0x%lf", &lfVersion) == 1 &&
            RoundToSignificantDigits(lfVersion, 1) == VERSION_4_FAMILY)
        {
            bVersion4 = true;
            llSecond = llFirst;
        }
    }
    if (llFirst < 0 || llSecond < 0 || llFirst + llSecond == 0 || iBytes < 1 || !(lfOffset >= 0.0) ||
        !(lfDataLength >= 0.0) ||
        lfDataLength > static_cast<double>(std::numeric_limits<LONGLONG>::max() / 2))
    {
        LogMessage("[CNanoscopeTools::ReadForceVolume] %s: the counts of its halves cannot be read",
                   strSection.GetString());
        return nullptr;
    }
    const CMeasure rampSize =
        GetScaledValue(strSection, "\\@4:ramp size", sections[0], sections[1], false, false);
    const CMeasure rampOffset =
        GetScaledValue(strSection, "\\@4:ramp offset", sections[0], sections[1], false, true);
    const CMeasure zScale = GetZScale(strSection, iFileKind, sections, false);
    const CMeasure zOffset =
        GetScaledValue(strSection, "\\@4:z offset", sections[0], sections[1], false, true);

    const auto llSamples = static_cast<unsigned long long>(static_cast<LONGLONG>(lfDataLength)) /
                           static_cast<unsigned long long>(iBytes) /
                           static_cast<unsigned long long>(llFirst + llSecond);
    const auto llSide = static_cast<LONGLONG>(std::sqrt(static_cast<double>(llSamples)));
    const int iPoints = static_cast<int>(bFirstHalf ? llFirst : llSecond);
    const LONGLONG llOffset = NanoscopeFileOffset(lfOffset, pStream->GetLength());
    const bool bText = iFileKind == NANOSCOPE_FILE_FORCE_TEXT;
    // Every sample of the grid lies in the file before the data set is made.
    const LONGLONG llNeeded = llSide * llSide * (llFirst + llSecond) * 2;
    if (llSide < 1 || iPoints < 1 || llSide > std::numeric_limits<int>::max() ||
        (bText ? llNeeded > pStream->GetLength()
               : llOffset > pStream->GetLength() || llNeeded > pStream->GetLength() - llOffset))
    {
        LogMessage(
            "[CNanoscopeTools::ReadForceVolume] %s: a grid of %lld x %lld curves does not fit the file",
            strSection.GetString(), static_cast<long long>(llSide), static_cast<long long>(llSide));
        return nullptr;
    }
    const int iSide = static_cast<int>(llSide);
    auto pVolume = std::unique_ptr<CImageSpectroscopyImaging>(new (std::nothrow) CImageSpectroscopyImaging);
    if (!pVolume)
        return nullptr;
    pVolume->Reshape(iSide, iSide, iPoints);
    if (pVolume->GetNumberOfRows() != iSide || pVolume->GetNumberOfColumns() != iSide ||
        pVolume->GetNumberOfPointsPerRamp() != iPoints)
        return nullptr;
    if (pTopography)
    {
        if (pTopography->GetColumns() != iSide || pTopography->GetRows() != iSide)
        {
            // Without its resampled copy the topography is left out, the data set keeping its own.
            pTopography.reset(ResampledCopy(*pTopography, iSide));
            if (!pTopography)
                LogMessage("[CNanoscopeTools::ReadForceVolume] %s: the topography could not be resampled",
                           strSection.GetString());
        }
        if (pTopography)
            pVolume->SetTopographyImage(pTopography.get());
        pTopography.reset();
    }

    const auto Store = [&](int x, int y, int p, double lfValue)
    { pVolume->SetDataValue(iSide - 1 - x, y, iPoints - 1 - p, lfValue, true); };
    const int nFirst = static_cast<int>(llFirst);
    const int nSecond = static_cast<int>(llSecond);
    if (bText)
    {
        CString strLine;
        ReadNanoscopeLine(pStream, &strLine);
        CArray<double> held;
        for (int y = 0; y < iSide; ++y)
            for (int x = 0; x < iSide; ++x)
            {
                held.RemoveAll();
                while (held.GetSize() < nFirst + nSecond)
                    if (!ReadNanoscopeLine(pStream, &strLine) || !ExtractNumbers(strLine, false, &held))
                    {
                        LogMessage(
                            "[CNanoscopeTools::ReadForceVolume] %s: the rows of numbers end at pixel %d, %d",
                            strSection.GetString(), x, y);
                        return nullptr;
                    }
                for (int p = 0; p < iPoints; ++p)
                    Store(x, y, p, held[bFirstHalf ? p : nFirst + p]);
            }
    }
    else
    {
        if (pStream->Seek(llOffset, 0) != llOffset)
            return nullptr;
        const double lfScale = zScale.GetValue(nullptr);
        std::vector<unsigned char> pixel(static_cast<std::size_t>(nFirst + nSecond) * 2);
        const std::size_t skipped = bFirstHalf ? 0 : static_cast<std::size_t>(nFirst) * 2;
        for (int y = 0; y < iSide; ++y)
            for (int x = 0; x < iSide; ++x)
            {
                if (!pStream->ReadExactly(pixel.data(), pixel.size()))
                    return nullptr;
                for (int p = 0; p < iPoints; ++p)
                {
                    const unsigned char* pSample = pixel.data() + skipped + static_cast<std::size_t>(p) * 2;
                    Store(x, y, p, lfScale * static_cast<std::int16_t>(pSample[0] | (pSample[1] << 8)));
                }
            }
    }

    CImageSTM* pOwnTopography = pVolume->GetTopography();
    if (!pOwnTopography)
        return nullptr;
    pOwnTopography->SetAcquisitionPrimaryChannel("Topography");
    pOwnTopography->SetAcquisitionChannel("Topography");
    const double lfStep = bVersion4 ? 1.0 : rampSize.GetValue(nullptr) / iPoints;
    for (int i = 0; i < iPoints; ++i)
        pVolume->SetRampValue(i, CMeasure(i * lfStep + rampOffset.GetValue(nullptr), "nm"));
    pVolume->SetZAmplitude(pOwnTopography->GetZAmplitude());
    pVolume->SetXAmplitude(pOwnTopography->GetXAmplitude());
    pVolume->SetYAmplitude(pOwnTopography->GetYAmplitude());
    pVolume->SetAcquisitionChannel("Normal Force");
    pVolume->SetOutputChannel("Z");
    pVolume->SetZOffset(zOffset);
    pVolume->SetXOffset(pOwnTopography->GetXOffset());
    pVolume->SetYOffset(pOwnTopography->GetYOffset());
    pVolume->SetSpectroscopyAmplitude(pOwnTopography->GetZAmplitude());
    pVolume->SetAngle(RoundToNearestInt(pOwnTopography->GetAngle()));
    pVolume->SetPreampGain(CMeasure(1.0, "mV/nA"));
    pVolume->SetSignalGain(1.0);
    pVolume->ConvertRawToUnits();
    pOwnTopography->SetPalette(pVolume->GetPalette());
    pVolume->SetSecondImage(pOwnTopography);
    pVolume->SetComments("Converted from di force volume files");
    pVolume->AllocateBitmaps();
    return pVolume.release();
}
