#include "formats/tiff/TiffImages.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

#include "data/ImageSTM.h"
#include "formats/HeaderCompletion.h"
#include "formats/tiff/TiffMakers.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"

namespace
{
constexpr int TAG_WIDTH = 256;
constexpr int TAG_LENGTH = 257;
constexpr int TAG_BITS_PER_SAMPLE = 258;
constexpr int TAG_PHOTOMETRIC = 262;
constexpr int TAG_MAKE = 271;
constexpr int TAG_STRIP_OFFSETS = 273;
constexpr int TAG_SAMPLES_PER_PIXEL = 277;
constexpr int TAG_STRIP_BYTE_COUNTS = 279;
constexpr int TAG_TEXT_SIZE = 34118;
constexpr int TAG_PSIA_FIRST = 50432;
constexpr int TAG_PSIA_SECOND = 50433;
constexpr int TAG_SDF = 65000;
constexpr int SDF_MARK = 0x00534446;
constexpr int MAX_BYTES_PER_SAMPLE = 8;

void LogVariantMissing(const char* pszVariant, int iDirectory)
{
    LogMessage("[ReadTiffImage] TIFF variant not available: the %s directory %d is not read", pszVariant,
               iDirectory);
}

// One sample of 1 to 8 bytes in the file's order: 1 to 3 bytes unsigned, 4 signed, the low 4 bytes
// of a longer one.
std::int32_t Sample(const unsigned char* pBytes, int iBytes, bool bLittleEndian)
{
    std::uint32_t uValue = 0;
    const int nUsed = std::min(iBytes, 4);
    for (int i = 0; i < nUsed; ++i)
    {
        const int iByte = bLittleEndian ? i : iBytes - 1 - i;
        uValue |= static_cast<std::uint32_t>(pBytes[iByte]) << (8 * i);
    }
    return static_cast<std::int32_t>(uValue);
}
// One row of single samples of BYTES bytes, from the last column down.
template <int BYTES, bool LITTLE>
void ReadGreyRow(const unsigned char* pBytes, int iColumns, double* pRow, double lfOffset, double lfScale)
{
    for (int c = 0; c < iColumns; ++c)
    {
        const unsigned char* pSample = pBytes + static_cast<std::size_t>(c) * BYTES;
        std::uint32_t uValue = 0;
        for (int i = 0; i < BYTES; ++i)
            uValue |= static_cast<std::uint32_t>(pSample[LITTLE ? i : BYTES - 1 - i]) << (8 * i);
        pRow[iColumns - 1 - c] = lfOffset + lfScale * static_cast<std::int32_t>(uValue);
    }
}

using GreyRowReader_t = void (*)(const unsigned char*, int, double*, double, double);

// The row reader of single samples of 1, 2 or 4 bytes; null for the others.
GreyRowReader_t GreyRowReader(int iBytes, int iSamples, bool bLittleEndian)
{
    if (iSamples != 1)
        return nullptr;
    switch (iBytes)
    {
    case 1:
        return &ReadGreyRow<1, true>;
    case 2:
        return bLittleEndian ? &ReadGreyRow<2, true> : &ReadGreyRow<2, false>;
    case 4:
        return bLittleEndian ? &ReadGreyRow<4, true> : &ReadGreyRow<4, false>;
    default:
        return nullptr;
    }
}
} // namespace

int ParseTiffImageTags(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t& info, int iDirectory,
                       bool bLittleEndian, bool bMakerChannels, TiffImageTags_t* pTags)
{
    const LONGLONG llSaved = pStream->GetPosition();
    const int iFirst = info.FirstEntry(iDirectory);
    const int iEnd = std::min(iFirst + info.m_aiEntries[iDirectory], info.m_iTagCount);
    std::unique_ptr<CTiffChannelSelection> pSelection;
    bool bSelectionFailed = false;
    if (bMakerChannels)
    {
        const TiffMakerReaders_t& makers = GetTiffMakerReaders();
        pSelection = makers.pfnMakeJpkChannelSelection ? makers.pfnMakeJpkChannelSelection() : nullptr;
        pTags->m_bVariantMissing = !pSelection;
    }
    int nRecognised = 0;
    bool bPsiaFirst = false, bPsiaSecond = false;
    for (int i = iFirst; i < iEnd; ++i)
    {
        const TiffTag_t& tag = info.m_pTags[static_cast<std::size_t>(i)];
        switch (tag.m_iTag)
        {
        case TAG_WIDTH:
            pTags->m_iColumns = tag.m_iValue;
            ++nRecognised;
            break;
        case TAG_LENGTH:
            pTags->m_iRows = tag.m_iValue;
            ++nRecognised;
            break;
        case TAG_BITS_PER_SAMPLE:
            pTags->m_iBytesPerSample =
                tag.m_iCount == 1 ? std::min(tag.m_iValue / 8, MAX_BYTES_PER_SAMPLE) : 1;
            ++nRecognised;
            break;
        case TAG_PHOTOMETRIC:
            pTags->m_iPhotometric = tag.m_iValue;
            ++nRecognised;
            break;
        case TAG_MAKE:
            // A make of at most 4 bytes stands in the value field itself.
            pTags->m_strMake = GetTiffTagText(pStream, tag, true);
            ++nRecognised;
            break;
        case TAG_STRIP_OFFSETS:
            if (GetTiffTagValues(pStream, tag, &pTags->m_arrStripOffsets, bLittleEndian))
            {
                pTags->m_iStrips = tag.m_iCount;
                ++nRecognised;
            }
            break;
        case TAG_SAMPLES_PER_PIXEL:
            pTags->m_iSamplesPerPixel = tag.m_iValue;
            break;
        case TAG_STRIP_BYTE_COUNTS:
            if (GetTiffTagValues(pStream, tag, &pTags->m_arrStripByteCounts, bLittleEndian))
            {
                pTags->m_iStrips = tag.m_iCount;
                ++nRecognised;
            }
            break;
        case TAG_TEXT_SIZE:
            pTags->m_bTextSize = true;
            break;
        case TAG_PSIA_FIRST:
        case TAG_PSIA_SECOND:
            (tag.m_iTag == TAG_PSIA_FIRST ? bPsiaFirst : bPsiaSecond) = true;
            ++nRecognised;
            break;
        default:
            if (tag.m_iTag == TAG_SDF && tag.m_iValue == SDF_MARK)
            {
                pTags->m_bSdf = true;
                pStream->Seek(llSaved, 0);
                return nRecognised;
            }
            if (pSelection && !bSelectionFailed)
                bSelectionFailed = !pSelection->TakeEntry(pStream, tag, bLittleEndian);
            break;
        }
    }
    pTags->m_bPsia = bPsiaFirst && bPsiaSecond;
    pStream->Seek(llSaved, 0);
    if (!bMakerChannels)
        return nRecognised;
    if (!pSelection || bSelectionFailed || !pSelection->IsDone())
        return -1;
    pTags->m_lfScale = pSelection->GetScale();
    pTags->m_lfOffset = pSelection->GetOffset();
    pTags->m_strChannelUnit = pSelection->GetUnit();
    return nRecognised;
}

CImageSTM* ReadTiffStrips(CCommonStreamInterface* pStream, const TiffImageTags_t& tags, bool bLittleEndian,
                          bool bKeepRowOrder)
{
    const int iRows = tags.m_iRows;
    const int iColumns = tags.m_iColumns;
    const int iBytes = tags.m_iBytesPerSample;
    const int iSamples = std::max(tags.m_iSamplesPerPixel, 1);
    const LONGLONG llLength = pStream->GetLength();
    // Every pixel's samples fit the file, and every strip begins inside it. Each count is held
    // against the file before the next multiplies it, so no product leaves 64 bits.
    const LONGLONG llPixelBytes = static_cast<LONGLONG>(iBytes) * iSamples;
    const bool bSamplesFit = iRows >= 1 && iColumns >= 1 && iBytes >= 1 && llPixelBytes <= llLength &&
                             iColumns <= llLength / llPixelBytes &&
                             iRows <= llLength / (iColumns * llPixelBytes);
    const LONGLONG llRowBytes = bSamplesFit ? iColumns * llPixelBytes : 0;
    if (!bSamplesFit || tags.m_arrStripOffsets.empty() ||
        std::any_of(tags.m_arrStripOffsets.begin(), tags.m_arrStripOffsets.end(),
                    [llLength](int iOffset) { return static_cast<std::uint32_t>(iOffset) > llLength; }))
    {
        LogMessage("[ReadTiffStrips] %d x %d samples of %lld bytes do not fit the %lld bytes of the file",
                   iColumns, iRows, static_cast<long long>(llPixelBytes), static_cast<long long>(llLength));
        return nullptr;
    }
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns)
        return nullptr;
    const auto nStrips = static_cast<int>(tags.m_arrStripOffsets.size());
    const bool bByteCounts = !tags.m_arrStripByteCounts.empty();
    const auto StripBytes = [&](int iStrip)
    {
        return bByteCounts && iStrip < static_cast<int>(tags.m_arrStripByteCounts.size())
                   ? static_cast<LONGLONG>(static_cast<std::uint32_t>(tags.m_arrStripByteCounts[iStrip]))
                   : llRowBytes * iRows / nStrips;
    };
    int iStrip = 0;
    LONGLONG llInStrip = 0;
    LONGLONG llStripBytes = StripBytes(0);
    LONGLONG llOffset = static_cast<std::uint32_t>(tags.m_arrStripOffsets[0]);
    if (pStream->Seek(llOffset, 0) != llOffset)
        return nullptr;
    std::vector<unsigned char> row(static_cast<std::size_t>(llRowBytes));
    const GreyRowReader_t pfnGreyRow = GreyRowReader(iBytes, iSamples, bLittleEndian);
    for (int r = 0; r < iRows; ++r)
    {
        if (!pStream->ReadExactly(row.data(), row.size()))
        {
            LogMessage("[ReadTiffStrips] The strips end at row %d of %d", r, iRows);
            return nullptr;
        }
        double* pRow = pImage->m_mxData[bKeepRowOrder ? r : iRows - 1 - r];
        if (pfnGreyRow)
            pfnGreyRow(row.data(), iColumns, pRow, tags.m_lfOffset, tags.m_lfScale);
        else
            for (int c = 0; c < iColumns; ++c)
            {
                const unsigned char* pPixel = row.data() + static_cast<std::size_t>(c) * iBytes * iSamples;
                const std::int32_t iSample = Sample(pPixel, iBytes, bLittleEndian);
                for (int s = 1; s < iSamples; ++s)
                    if (Sample(pPixel + static_cast<std::size_t>(s) * iBytes, iBytes, bLittleEndian) !=
                        iSample)
                    {
                        LogMessage("[ReadTiffStrips] The samples of pixel %d, %d differ: a colour image", c,
                                   r);
                        return nullptr;
                    }
                pRow[iColumns - 1 - c] = tags.m_lfOffset + tags.m_lfScale * iSample;
            }
        llInStrip += llRowBytes;
        if (llInStrip >= llStripBytes && iStrip + 1 < nStrips)
        {
            ++iStrip;
            llInStrip = 0;
            llStripBytes = StripBytes(iStrip);
            llOffset = static_cast<std::uint32_t>(tags.m_arrStripOffsets[static_cast<std::size_t>(iStrip)]);
            if (pStream->Seek(llOffset, 0) != llOffset)
                return nullptr;
        }
    }
    pImage->UpdateLimits();
    return pImage.release();
}

int ReadTiffImage(CCommonStreamInterface* pStream, CImageSTM** ppImage, const TiffDirectoryInfo_t* pInfo,
                  int iDirectory, bool bLittleEndian, bool bMakerChannels, bool* pbVariantMissing)
{
    bool bVariantMissing = false;
    if (!pbVariantMissing)
        pbVariantMissing = &bVariantMissing;
    *pbVariantMissing = false;
    if (!pStream || !ppImage || !pInfo)
        return 6;
    *ppImage = nullptr;
    if (pInfo->m_iTagCount == 0 || iDirectory < 0 || iDirectory >= pInfo->m_iDirectories)
        return 3;
    TiffImageTags_t tags;
    const int nRecognised =
        ParseTiffImageTags(pStream, *pInfo, iDirectory, bLittleEndian, bMakerChannels, &tags);
    if (nRecognised < 0)
    {
        *pbVariantMissing = tags.m_bVariantMissing;
        if (tags.m_bVariantMissing)
            LogVariantMissing("JPK", iDirectory);
        else
            LogMessage("[ReadTiffImage] The channel of directory %d has no scaling", iDirectory);
        return 3;
    }
    if (nRecognised < 4 || tags.m_iStrips < 1 || tags.m_iColumns < 1 || tags.m_iRows < 1 ||
        tags.m_iBytesPerSample < 1)
    {
        LogMessage("[ReadTiffImage] Directory %d holds no image (%d tags known)", iDirectory, nRecognised);
        return 3;
    }
    const TiffMakerReaders_t& makers = GetTiffMakerReaders();
    double lfXLength = 0, lfYLength = 0;
    bool bKeepRowOrder = false;
    bool bJpk = false;
    if ((!bLittleEndian || tags.m_bSdf) && bMakerChannels)
    {
        if (!makers.pfnReadJpkTiffGeometry)
        {
            *pbVariantMissing = true;
            LogVariantMissing("JPK", iDirectory);
            return 3;
        }
        if (makers.pfnReadJpkTiffGeometry(pStream, *pInfo, &lfXLength, &lfYLength, &bKeepRowOrder) != 0)
            return 3;
        bJpk = true;
    }
    const bool bWinSpm = bLittleEndian && !tags.m_bSdf && tags.m_strMake.Left(6) == "WinSPM";
    const bool bJeolSpm = bLittleEndian && !tags.m_bSdf && tags.m_strMake.Left(8) == "JEOL SPM";
    const bool bPsia = bLittleEndian && tags.m_bPsia;
    const bool bTextSize = !bWinSpm && !bJeolSpm && !bPsia && !tags.m_bSdf && !bJpk && tags.m_bTextSize;
    const struct
    {
        bool bNeeded;
        bool bAvailable;
        const char* pszName;
    } variants[] = {
        {bPsia, makers.pfnReadPsiaTiffData && makers.pfnReadPsiaTiffHeader, "PSIA"},
        {tags.m_bSdf, makers.pfnReadSdfTiffImage != nullptr, "SDF"},
        {bWinSpm, makers.pfnReadWinSpmTiffHeader != nullptr, "WinSPM"},
        {bTextSize, makers.pfnReadTiffTextSize != nullptr, "text-size"},
    };
    for (const auto& variant : variants)
        if (variant.bNeeded && !variant.bAvailable)
        {
            *pbVariantMissing = true;
            LogVariantMissing(variant.pszName, iDirectory);
            return 3;
        }
    if (tags.m_iPhotometric != 0 && tags.m_iPhotometric != 1 && tags.m_iPhotometric != 3)
        return 9;

    std::unique_ptr<CImageSTM> pImage;
    if (bPsia)
        pImage.reset(
            makers.pfnReadPsiaTiffData(pStream, bLittleEndian, false, tags.m_lfOffset, tags.m_lfScale));
    else if (tags.m_bSdf)
        pImage.reset(makers.pfnReadSdfTiffImage(pStream, *pInfo, iDirectory, tags.m_iRows, tags.m_iColumns,
                                                bLittleEndian));
    else
        pImage.reset(ReadTiffStrips(pStream, tags, bLittleEndian, bKeepRowOrder));
    if (!pImage)
        return 3;

    // The strips' reader left the limits and the Z amplitude of the values it read.
    const bool bFromStrips = !bPsia && !tags.m_bSdf;
    const auto UpdateZAmplitude = [&]
    {
        if (!bFromStrips)
            pImage->UpdateZAmplitude();
    };
    if (bWinSpm)
        makers.pfnReadWinSpmTiffHeader(pStream, pImage.get());
    else if (bJeolSpm)
    {
        pImage->SetXAmplitude(CMeasure(1.0, "nm"));
        pImage->SetYAmplitude(CMeasure(1.0, "nm"));
        UpdateZAmplitude();
    }
    else if (bPsia)
        makers.pfnReadPsiaTiffHeader(pStream, pImage.get());
    else if (tags.m_bSdf)
        pImage->UpdateZAmplitude();
    else if (bJpk)
    {
        pImage->SetXAmplitude(CMeasure(lfXLength, "m"));
        pImage->SetYAmplitude(CMeasure(lfYLength, "m"));
        UpdateZAmplitude();
        pImage->SetZAmplitude(CMeasure(pImage->GetZAmplitude().GetValue(nullptr), tags.m_strChannelUnit));
    }
    else if (bTextSize)
        makers.pfnReadTiffTextSize(pStream, pImage.get(), *pInfo);
    else
    {
        pImage->SetXAmplitude(CMeasure(1.0, "a.u."));
        pImage->SetYAmplitude(CMeasure(1.0, "a.u."));
        UpdateZAmplitude();
    }
    if (!tags.m_bSdf)
    {
        pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
        pImage->SetZGain(1.0);
        CompleteZCalibration(pImage.get());
        pImage->UpdateDACRange();
    }
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments(bWinSpm          ? "Converted from JEOL TIFF files"
                        : bPsia          ? "Converted from PSIA TIFF files"
                        : bMakerChannels ? "Converted from JPK files"
                        : tags.m_bSdf    ? "Converted from SDF files"
                                         : "Converted from TIFF files");
    if (!tags.m_bSdf)
    {
        pImage->SetHeadType("AFM");
        pImage->SetAcquisitionChannel("Topography");
        pImage->SetAcquisitionPrimaryChannel("Topography");
    }
    *ppImage = pImage.release();
    return 0;
}
