#include "formats/tiff/TiffVariants.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "formats/tiff/JpkChannelSelection.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"

namespace
{
constexpr int TAG_JPK_X_LENGTH = 32834;
constexpr int TAG_JPK_Y_LENGTH = 32835;
constexpr int TAG_JPK_ROW_ORDER = 32837;

constexpr LONGLONG PSIA_BLOCK_BYTES = 580;
// Text fields of the PSIA block hold 8 UTF-16 code units.
constexpr int PSIA_TEXT_UNITS = 8;

constexpr int TAG_SDF_KIND = 65002;
constexpr int TAG_SDF_DATA = 65006;
constexpr int TAG_SDF_DIVISOR = 65007;
constexpr int TAG_SDF_Z_UNIT = 65008;
constexpr int TAG_SDF_X_LENGTH = 65009;
constexpr int TAG_SDF_Y_LENGTH = 65010;
constexpr int TAG_SDF_X_UNIT = 65012;
constexpr int TAG_SDF_Y_UNIT = 65013;

constexpr LONGLONG WINSPM_BLOCK_AT = 96;

const char* const MICROMETRES = "\xB5m";

std::unique_ptr<CTiffChannelSelection> MakeJpkChannelSelection()
{
    return std::make_unique<CJpkChannelSelection>();
}

// The entries of one directory in m_pTags: [first, end).
std::pair<int, int> DirectoryEntries(const TiffDirectoryInfo_t& info, int iDirectory)
{
    const int iFirst = info.FirstEntry(iDirectory);
    return {iFirst, std::min(iFirst + info.m_aiEntries[iDirectory], info.m_iTagCount)};
}

// The bytes of one number in the file's order as an unsigned number of up to 8 bytes.
std::uint64_t Bits(const unsigned char* pBytes, int iBytes, bool bLittleEndian)
{
    std::uint64_t uBits = 0;
    for (int i = 0; i < iBytes; ++i)
        uBits |= static_cast<std::uint64_t>(pBytes[bLittleEndian ? i : iBytes - 1 - i]) << (8 * i);
    return uBits;
}

// The bytes a sample of an SDF data type takes, 0 for a type the files do not use.
int SdfSampleBytes(int iType)
{
    switch (iType)
    {
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
        return 4;
    case 12:
        return 8;
    default:
        return 0;
    }
}

double SdfSample(const unsigned char* pBytes, int iType, bool bLittleEndian)
{
    const int iBytes = SdfSampleBytes(iType);
    const std::uint64_t uBits = Bits(pBytes, iBytes, bLittleEndian);
    switch (iType)
    {
    case 11:
    {
        const auto uFloat = static_cast<std::uint32_t>(uBits);
        float fValue = 0;
        std::memcpy(&fValue, &uFloat, sizeof fValue);
        return fValue;
    }
    case 12:
    {
        double lfValue = 0;
        std::memcpy(&lfValue, &uBits, sizeof lfValue);
        return lfValue;
    }
    default:
        return iBytes == 2 ? static_cast<std::int16_t>(uBits) : static_cast<std::int32_t>(uBits);
    }
}

// The offset of values that do not fit the field; the walk keeps the two halves of a SHORT tag's
// field apart and reads a FLOAT tag's field as the float.
LONGLONG ValuesOffset(const TiffTag_t& tag, bool bLittleEndian)
{
    if (tag.m_iType == TiffTag_t::TYPE_FLOAT)
    {
        // The field as read into the float holds the offset's bits.
        std::uint32_t uOffset = 0;
        std::memcpy(&uOffset, &tag.m_fValue, sizeof uOffset);
        return uOffset;
    }
    if (tag.m_iType != TiffTag_t::TYPE_SHORT)
        return static_cast<std::uint32_t>(tag.m_iValue);
    const auto uFirst = static_cast<std::uint32_t>(tag.m_iValue),
               uSecond = static_cast<std::uint32_t>(tag.m_iValue2);
    return bLittleEndian ? uFirst | (uSecond << 16) : (uFirst << 16) | uSecond;
}

bool IsSdfKind(int iKind)
{
    return (iKind >= 1 && iKind <= 6) || (iKind >= 257 && iKind <= 262) || (iKind >= 513 && iKind <= 520);
}

// An image of rows x columns, null when the memory cannot be had.
std::unique_ptr<CImageSTM> NewImage(int iRows, int iColumns)
{
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns)
        return nullptr;
    return pImage;
}

// The size after marker up to the line's end: its number, and the text after its first space as
// the unit; 0 without a unit when the text holds no marker.
CMeasure TextSize(const CString& strText, const char* pszMarker)
{
    const int iMarker = strText.Find(pszMarker);
    if (iMarker < 0)
        return CMeasure(0.0, "");
    const int iStart = iMarker + static_cast<int>(std::strlen(pszMarker));
    const int iEnd = strText.Find('\n', iStart);
    CString strLine = iEnd < 0 ? strText.Mid(iStart) : strText.Mid(iStart, iEnd - iStart);
    strLine.TrimRight('\r');
    const int iSpace = strLine.Find(' ');
    return CMeasure(StringToDouble(strLine), iSpace < 0 ? CString() : strLine.Mid(iSpace + 1));
}
} // namespace

const TiffMakerReaders_t& GetTiffVariantReaders()
{
    static const TiffMakerReaders_t READERS = {
        .pfnReadJpkTiffGeometry = &ReadJpkTiffGeometry,
        .pfnMakeJpkChannelSelection = &MakeJpkChannelSelection,
        .pfnReadPsiaTiffData = &ReadPsiaTiffData,
        .pfnReadPsiaTiffHeader = &ReadPsiaTiffHeader,
        .pfnReadSdfTiffImage = &ReadSdfTiffImage,
        .pfnReadWinSpmTiffHeader = &ReadWinSpmTiffHeader,
        .pfnReadTiffTextSize = &ReadTiffTextSize,
    };
    return READERS;
}

bool ReadJpkTiffNumber(CCommonStreamInterface* pStream, const TiffTag_t& tag, bool bLittleEndian,
                       double* pValue)
{
    if (tag.m_iType == TiffTag_t::TYPE_FLOAT)
        *pValue = tag.m_fValue;
    else if (tag.m_iType != TiffTag_t::TYPE_DOUBLE)
        *pValue = static_cast<std::uint32_t>(tag.m_iValue);
    else
    {
        // Only the first value of the tag is read.
        const LONGLONG llOffset = static_cast<std::uint32_t>(tag.m_iValue);
        if (!pStream || llOffset + 8 > pStream->GetLength() || pStream->Seek(llOffset, 0) != llOffset ||
            !pStream->ReadDouble(pValue, !bLittleEndian))
            return false;
    }
    return std::isfinite(*pValue);
}

int ReadJpkTiffGeometry(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t& info, double* pXLength,
                        double* pYLength, bool* pbKeepRowOrder)
{
    if (!pStream || !pXLength || !pYLength || !pbKeepRowOrder || info.m_iDirectories < 1)
        return -1;
    const LONGLONG llSaved = pStream->GetPosition();
    const auto [iFirst, iEnd] = DirectoryEntries(info, 0);
    int iState = 0;
    int iResult = -1;
    for (int i = iFirst; i < iEnd && iResult != 0; ++i)
    {
        const TiffTag_t& tag = info.m_pTags[static_cast<std::size_t>(i)];
        if (iState == 0 && tag.m_iTag == TAG_JPK_X_LENGTH)
        {
            if (!ReadJpkTiffNumber(pStream, tag, false, pXLength))
                break;
            iState = 1;
        }
        else if (iState == 1 && tag.m_iTag == TAG_JPK_Y_LENGTH)
        {
            if (!ReadJpkTiffNumber(pStream, tag, false, pYLength))
                break;
            iState = 2;
        }
        else if (iState == 2 && tag.m_iTag == TAG_JPK_ROW_ORDER)
        {
            *pbKeepRowOrder = tag.m_iValue == 0;
            iResult = 0;
        }
    }
    pStream->Seek(llSaved, 0);
    if (iResult != 0)
        LogMessage("[ReadJpkTiffGeometry] The first directory holds no readable scan lengths and row order");
    return iResult;
}

CImageSTM* ReadPsiaTiffData(CCommonStreamInterface* pStream, bool bLittleEndian, bool bReverseRows,
                            double lfOffset, double lfScale)
{
    if (!pStream)
        return nullptr;
    const LONGLONG llBlock = pStream->GetLength() - PSIA_BLOCK_BYTES;
    int iColumns = 0, iRows = 0;
    if (llBlock < 0 || pStream->Seek(llBlock + 100, 0) != llBlock + 100 ||
        !pStream->ReadInt32(&iColumns, !bLittleEndian) || !pStream->ReadInt32(&iRows, !bLittleEndian))
    {
        LogMessage("[ReadPsiaTiffData] The file of %lld bytes holds no header block",
                   static_cast<long long>(pStream->GetLength()));
        return nullptr;
    }
    const LONGLONG llBytes = static_cast<LONGLONG>(iRows) * iColumns * 2;
    if (iRows < 1 || iColumns < 1 || llBytes > llBlock)
    {
        LogMessage("[ReadPsiaTiffData] %d x %d pixels do not fit the %lld bytes before the header block",
                   iColumns, iRows, static_cast<long long>(llBlock));
        return nullptr;
    }
    std::unique_ptr<CImageSTM> pImage = NewImage(iRows, iColumns);
    if (!pImage || pStream->Seek(llBlock - llBytes, 0) != llBlock - llBytes)
        return nullptr;
    std::vector<unsigned char> row(static_cast<std::size_t>(iColumns) * 2);
    for (int r = 0; r < iRows; ++r)
    {
        if (!pStream->ReadExactly(row.data(), row.size()))
            return nullptr;
        double* pRow = pImage->m_mxData[bReverseRows ? iRows - 1 - r : r];
        for (int c = 0; c < iColumns; ++c)
        {
            const auto iValue =
                static_cast<std::int16_t>(Bits(&row[static_cast<std::size_t>(c) * 2], 2, bLittleEndian));
            pRow[iColumns - 1 - c] = iValue * lfScale + lfOffset;
        }
    }
    pImage->UpdateLimits();
    return pImage.release();
}

void ReadPsiaTiffHeader(CCommonStreamInterface* pStream, CImageSTM* pImage)
{
    if (!pStream || !pImage)
        return;
    const LONGLONG llBlock = pStream->GetLength() - PSIA_BLOCK_BYTES;
    if (llBlock < 0)
        return;
    const auto Seek = [&](int iAt) { return pStream->Seek(llBlock + iAt, 0) == llBlock + iAt; };
    const auto IntAt = [&](int iAt)
    {
        int iValue = -1;
        return Seek(iAt) && pStream->ReadInt32(&iValue, false) ? iValue : -1;
    };
    const auto DoubleAt = [&](int iAt)
    {
        double lfValue = 0;
        return Seek(iAt) && pStream->ReadDouble(&lfValue, false) && std::isfinite(lfValue) ? lfValue : 0.0;
    };
    const auto TextAt = [&](int iAt)
    { return Seek(iAt) ? ReadWideString(pStream, PSIA_TEXT_UNITS) : CString(); };

    pImage->SetNumberOfColumns(IntAt(100));
    pImage->SetNumberOfRows(IntAt(104));
    pImage->SetAngle(std::trunc(DoubleAt(108)));
    // 0 and 1 name the directions; other values leave them unset.
    const int iXDirection = IntAt(128);
    if (iXDirection == 0 || iXDirection == 1)
        pImage->SetXScanDirection(iXDirection == 1 ? 1 : -1);
    const int iYDirection = IntAt(132);
    if (iYDirection == 0 || iYDirection == 1)
        pImage->SetYScanDirection(iYDirection == 1 ? 1 : -1);
    pImage->SetXAmplitude(CMeasure(DoubleAt(140), MICROMETRES));
    pImage->SetYAmplitude(CMeasure(DoubleAt(148), MICROMETRES));
    pImage->SetXOffset(CMeasure(DoubleAt(156), MICROMETRES));
    pImage->SetYOffset(CMeasure(DoubleAt(164), MICROMETRES));
    pImage->SetXFrequency(CMeasure(DoubleAt(172), "Hz"));
    const double lfSetPoint = DoubleAt(180);
    pImage->SetSetPoint(CMeasure(lfSetPoint, TextAt(188)));
    if (CImageHeader* pHeader = pImage->GetHeader())
        pHeader->SetMeasure(CZoltImage::SECTION_CONTROL, "Topography Bias", CMeasure(DoubleAt(204), "V"));
    const double lfZScale = DoubleAt(220);
    pImage->SetZAmplitude(CMeasure(1.0, TextAt(244)));
    pImage->ScaleData(lfZScale);
    pImage->UpdateZAmplitude();
}

CImageSTM* ReadSdfTiffImage(CCommonStreamInterface* pStream, const TiffDirectoryInfo_t& info, int iDirectory,
                            int iRows, int iColumns, bool bLittleEndian)
{
    if (!pStream || iDirectory < 0 || iDirectory >= info.m_iDirectories || iRows < 1 || iColumns < 1)
        return nullptr;
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    const auto [iFirst, iEnd] = DirectoryEntries(info, iDirectory);
    bool bData = false;
    std::uint32_t uDivisor = 0;
    double lfXLength = 0, lfYLength = 0;
    for (int i = iFirst; i < iEnd; ++i)
    {
        const TiffTag_t& tag = info.m_pTags[static_cast<std::size_t>(i)];
        switch (tag.m_iTag)
        {
        case TAG_SDF_KIND:
            if (!IsSdfKind(tag.m_iValue))
            {
                LogMessage("[ReadSdfTiffImage] Kind %d is not an SDF image", tag.m_iValue);
                return nullptr;
            }
            break;
        case TAG_SDF_DATA:
        {
            const int iBytes = SdfSampleBytes(tag.m_iType);
            const LONGLONG llCount = static_cast<std::uint32_t>(tag.m_iCount);
            const LONGLONG llOffset = ValuesOffset(tag, bLittleEndian);
            if (iBytes == 0 || llCount != static_cast<LONGLONG>(iRows) * iColumns ||
                llOffset + llCount * iBytes > pStream->GetLength())
            {
                LogMessage(
                    "[ReadSdfTiffImage] %lld samples of type %d at %lld are no %d x %d image in the file",
                    static_cast<long long>(llCount), tag.m_iType, static_cast<long long>(llOffset), iColumns,
                    iRows);
                return nullptr;
            }
            pImage = NewImage(iRows, iColumns);
            if (!pImage || pStream->Seek(llOffset, 0) != llOffset)
                return nullptr;
            std::vector<unsigned char> row(static_cast<std::size_t>(iColumns) * iBytes);
            for (int r = 0; r < iRows; ++r)
            {
                if (!pStream->ReadExactly(row.data(), row.size()))
                    return nullptr;
                double* pRow = pImage->m_mxData[iRows - 1 - r];
                for (int c = 0; c < iColumns; ++c)
                    pRow[iColumns - 1 - c] =
                        SdfSample(&row[static_cast<std::size_t>(c) * iBytes], tag.m_iType, bLittleEndian);
            }
            bData = true;
            break;
        }
        case TAG_SDF_DIVISOR:
            uDivisor = static_cast<std::uint32_t>(tag.m_iValue);
            break;
        case TAG_SDF_Z_UNIT:
            pImage->SetZAmplitude(CMeasure(0.0, GetTiffTagText(pStream, tag, true)));
            break;
        case TAG_SDF_X_LENGTH:
            lfXLength = tag.m_fValue;
            break;
        case TAG_SDF_Y_LENGTH:
            lfYLength = tag.m_fValue;
            break;
        case TAG_SDF_X_UNIT:
            pImage->SetXAmplitude(CMeasure(lfXLength, GetTiffTagText(pStream, tag, true)));
            break;
        case TAG_SDF_Y_UNIT:
            pImage->SetYAmplitude(CMeasure(lfYLength, GetTiffTagText(pStream, tag, true)));
            break;
        default:
            break;
        }
    }
    if (!bData)
    {
        LogMessage("[ReadSdfTiffImage] Directory %d holds no SDF data", iDirectory);
        return nullptr;
    }
    // A divisor of 0 is taken as none.
    if (uDivisor != 0)
        for (int r = 0; r < iRows; ++r)
            for (double* pValue = pImage->m_mxData[r]; pValue != pImage->m_mxData[r] + iColumns; ++pValue)
                *pValue /= uDivisor;
    pImage->UpdateLimits();
    return pImage.release();
}

void ReadWinSpmTiffHeader(CCommonStreamInterface* pStream, CImageSTM* pImage)
{
    if (!pStream || !pImage)
        return;
    float afRanges[4] = {};
    bool bRead = pStream->Seek(WINSPM_BLOCK_AT, 0) == WINSPM_BLOCK_AT;
    for (float& fRange : afRanges)
        bRead = bRead && pStream->ReadInt32(&fRange, false) && std::isfinite(fRange);
    if (!bRead)
    {
        LogMessage("[ReadWinSpmTiffHeader] The file of %lld bytes holds no ranges at byte %lld",
                   static_cast<long long>(pStream->GetLength()), static_cast<long long>(WINSPM_BLOCK_AT));
        pImage->SetXAmplitude(CMeasure(1.0, "a.u."));
        pImage->SetYAmplitude(CMeasure(1.0, "a.u."));
        return;
    }
    pImage->SetXAmplitude(CMeasure(afRanges[0], "nm"));
    pImage->SetYAmplitude(CMeasure(afRanges[1], "nm"));
    pImage->SetZAmplitude(CMeasure(static_cast<double>(afRanges[3]) - afRanges[2], "nm"));
}

void ReadTiffTextSize(CCommonStreamInterface* pStream, CImageSTM* pImage, const TiffDirectoryInfo_t& info)
{
    if (!pStream || !pImage || info.m_pTags.empty())
        return;
    // The text's count is bounded by the file before any byte is read.
    const CString strText = GetTiffTagText(pStream, info.m_pTags.back(), true);
    pImage->SetYAmplitude(TextSize(strText, "\nHeight = "));
    pImage->SetXAmplitude(TextSize(strText, "\nWidth = "));
}
