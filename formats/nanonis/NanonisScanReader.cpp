#include "formats/nanonis/NanonisScanReader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr int MAX_TABLE_TOKENS = 6;
constexpr int BYTES_PER_VALUE = 4;

constexpr char SECTION_CONTROL[] = "Control";
constexpr char SECTION_GENERAL_INFO[] = "General Info";

bool BeginsWith(const CString& strLine, const char* pszPrefix, bool bCaseSensitive = true)
{
    return StartsWith(strLine, pszPrefix, bCaseSensitive);
}

// At most MAX_TABLE_TOKENS tokens between blanks and tabs; the rest of the line is ignored.
std::vector<CString> SplitTableLine(const CString& strLine)
{
    std::vector<CString> tokens;
    const int iLength = strLine.GetLength();
    for (int i = 0; i < iLength && static_cast<int>(tokens.size()) < MAX_TABLE_TOKENS;)
    {
        while (i < iLength && (strLine[i] == ' ' || strLine[i] == '\t'))
            ++i;
        const int iStart = i;
        while (i < iLength && strLine[i] != ' ' && strLine[i] != '\t')
            ++i;
        if (i > iStart)
            tokens.push_back(strLine.Mid(iStart, i - iStart));
    }
    return tokens;
}

int FindColumn(const std::vector<CString>& columns, const char* pszName)
{
    const auto found = std::find(columns.begin(), columns.end(), CString(pszName));
    return found == columns.end() ? -1 : static_cast<int>(found - columns.begin());
}

CString TokenAt(const std::vector<CString>& tokens, int iColumn)
{
    return iColumn >= 0 && iColumn < static_cast<int>(tokens.size())
               ? tokens[static_cast<std::size_t>(iColumn)]
               : CString();
}

// A pixel count as written; 0 for one that is not a whole number in the int range.
int ToCount(double lfValue)
{
    if (!(lfValue >= 0.0) || lfValue > static_cast<double>(std::numeric_limits<int>::max()))
        return lfValue < 0.0 ? -1 : 0;
    return static_cast<int>(lfValue);
}

constexpr std::uint32_t FLOAT_EXPONENT_BITS = 0x7F800000u;

// Four values at a time in the compilers' vector types: the optimiser keeps them in registers and
// turns the byte swap, the limits and the widening into a few instructions each.
using Words4_t = std::uint32_t __attribute__((vector_size(16)));
using Masks4_t = std::int32_t __attribute__((vector_size(16)));
using Floats4_t = float __attribute__((vector_size(16)));
using Doubles2_t = double __attribute__((vector_size(16)));

constexpr float NOT_SCANNED = std::numeric_limits<float>::quiet_NaN();
constexpr Floats4_t NOT_SCANNED_4 = {NOT_SCANNED, NOT_SCANNED, NOT_SCANNED, NOT_SCANNED};

std::uint32_t SwapBytes(std::uint32_t uBits)
{
    return (uBits >> 24) | ((uBits >> 8) & 0xFF00u) | ((uBits << 8) & 0xFF0000u) | (uBits << 24);
}

// A value not scanned (NaN or infinite) is NaN; the limits then pass over it, as every comparison
// with NaN is false.
float ReadValue(const unsigned char* pBytes)
{
    std::uint32_t uBits = 0;
    std::memcpy(&uBits, pBytes, sizeof uBits);
    uBits = SwapBytes(uBits);
    return (uBits & FLOAT_EXPONENT_BITS) == FLOAT_EXPONENT_BITS ? NOT_SCANNED : std::bit_cast<float>(uBits);
}

// Four big-endian floats, those not scanned as NaN; counts them into *pNotScanned.
Floats4_t ReadValues4(const unsigned char* pBytes, Masks4_t* pNotScanned)
{
    Words4_t words;
    std::memcpy(&words, pBytes, sizeof words);
    words = (words >> 24) | ((words >> 8) & 0xFF00u) | ((words << 8) & 0xFF0000u) | (words << 24);
    const Masks4_t notScanned = (words & FLOAT_EXPONENT_BITS) == FLOAT_EXPONENT_BITS;
    // A comparison gives -1 where it holds.
    *pNotScanned -= notScanned;
    Floats4_t values;
    std::memcpy(&values, &words, sizeof values);
    return notScanned ? NOT_SCANNED_4 : values;
}

// The limits of a row's values scanned (+inf and -inf without any) and whether every value was.
bool MeasureRow(const unsigned char* pBytes, int iColumns, float* pMinimum, float* pMaximum)
{
    constexpr float INF = std::numeric_limits<float>::infinity();
    Floats4_t minimum = {INF, INF, INF, INF};
    Floats4_t maximum = -minimum;
    Masks4_t notScannedCount = {0, 0, 0, 0};
    int j = 0;
    for (; j + 4 <= iColumns; j += 4)
    {
        const Floats4_t values =
            ReadValues4(pBytes + static_cast<std::size_t>(j) * BYTES_PER_VALUE, &notScannedCount);
        minimum = values < minimum ? values : minimum;
        maximum = values > maximum ? values : maximum;
    }
    float fMinimum = std::min({minimum[0], minimum[1], minimum[2], minimum[3]});
    float fMaximum = std::max({maximum[0], maximum[1], maximum[2], maximum[3]});
    int nNotScanned = notScannedCount[0] + notScannedCount[1] + notScannedCount[2] + notScannedCount[3];
    for (; j < iColumns; ++j)
    {
        const float fValue = ReadValue(pBytes + static_cast<std::size_t>(j) * BYTES_PER_VALUE);
        fMinimum = fValue < fMinimum ? fValue : fMinimum;
        fMaximum = fValue > fMaximum ? fValue : fMaximum;
        nNotScanned += std::isnan(fValue) ? 1 : 0;
    }
    *pMinimum = fMinimum;
    *pMaximum = fMaximum;
    return nNotScanned == 0;
}

// The row's big-endian floats as doubles times the factor, from its end for a forward row; a value
// not scanned becomes the fill.
void StoreRow(const unsigned char* pBytes, int iColumns, bool bFromEnd, double lfFactor, double lfFill,
              double* pRow)
{
    const Doubles2_t factor = {lfFactor, lfFactor};
    const Doubles2_t fill = {lfFill, lfFill};
    Masks4_t notScannedCount = {0, 0, 0, 0};
    int j = 0;
    for (; j + 4 <= iColumns; j += 4)
    {
        const Floats4_t values =
            ReadValues4(pBytes + static_cast<std::size_t>(j) * BYTES_PER_VALUE, &notScannedCount);
        Doubles2_t low = Doubles2_t{values[0], values[1]} * factor;
        Doubles2_t high = Doubles2_t{values[2], values[3]} * factor;
        // NaN alone differs from itself.
        low = low == low ? low : fill;
        high = high == high ? high : fill;
        if (bFromEnd)
        {
            const Doubles2_t lowReversed = {low[1], low[0]};
            const Doubles2_t highReversed = {high[1], high[0]};
            std::memcpy(pRow + iColumns - 2 - j, &lowReversed, sizeof lowReversed);
            std::memcpy(pRow + iColumns - 4 - j, &highReversed, sizeof highReversed);
        }
        else
        {
            std::memcpy(pRow + j, &low, sizeof low);
            std::memcpy(pRow + j + 2, &high, sizeof high);
        }
    }
    for (; j < iColumns; ++j)
    {
        const double lfValue =
            static_cast<double>(ReadValue(pBytes + static_cast<std::size_t>(j) * BYTES_PER_VALUE)) * lfFactor;
        pRow[bFromEnd ? iColumns - 1 - j : j] = std::isnan(lfValue) ? lfFill : lfValue;
    }
}

// The rows from the first complete one to the last, in file order, and the limits of the values
// scanned inside them.
struct RowBand_t
{
    void AddRow(int k, bool bComplete, float fRowMinimum, float fRowMaximum)
    {
        if (kFirst < 0 && !bComplete)
            return;
        fPendingMinimum = std::min(fPendingMinimum, fRowMinimum);
        fPendingMaximum = std::max(fPendingMaximum, fRowMaximum);
        if (!bComplete)
            return;
        if (kFirst < 0)
            kFirst = k;
        kLast = k;
        fMinimum = std::min(fMinimum, fPendingMinimum);
        fMaximum = std::max(fMaximum, fPendingMaximum);
        fPendingMinimum = std::numeric_limits<float>::infinity();
        fPendingMaximum = -fPendingMinimum;
    }

    int kFirst = -1;
    int kLast = -1;
    float fMinimum = std::numeric_limits<float>::infinity();
    float fMaximum = -std::numeric_limits<float>::infinity();
    // The limits of the rows after the last complete one, which join the band with the next.
    float fPendingMinimum = std::numeric_limits<float>::infinity();
    float fPendingMaximum = -std::numeric_limits<float>::infinity();
};

// Reads the rows of an image from the stream's position in pieces of whole rows into the piece
// buffer and hands each row, in file order, to the visitor; false when the stream ends early.
template <class TVisit>
bool VisitRows(CCommonStreamInterface* pStream, std::size_t rowBytes, int iRows,
               std::vector<unsigned char>* pPiece, TVisit visit)
{
    const int iPieceRows = static_cast<int>(pPiece->size() / rowBytes);
    for (int k0 = 0; k0 < iRows; k0 += iPieceRows)
    {
        const int nRows = std::min(iPieceRows, iRows - k0);
        if (!pStream->ReadExactly(pPiece->data(), rowBytes * static_cast<std::size_t>(nRows)))
            return false;
        for (int i = 0; i < nRows; ++i)
            visit(k0 + i, pPiece->data() + static_cast<std::size_t>(i) * rowBytes);
    }
    return true;
}
} // namespace

std::unique_ptr<CNanonisScanParser> CNanonisScanReader::Make()
{
    return std::make_unique<CNanonisScanReader>();
}

CString CNanonisScanReader::AppendNanonisHeaderLine(const CString& strLine, const CString& strText)
{
    const bool bOwnLine = (!strLine.IsEmpty() && strLine[0] == ':') || strLine == "_";
    return strText + (bOwnLine ? "\n" : " ") + strLine;
}

int CNanonisScanReader::CountNanonisScanImages(CCommonStreamInterface* pStream)
{
    if (!pStream)
        return 0;
    CString strLine;
    bool bTable = false;
    while (!bTable && pStream->ReadString(strLine))
        bTable = BeginsWith(strLine, ":DATA_INFO:", false);
    int iDirection = -1;
    if (bTable && pStream->ReadString(strLine))
        iDirection = FindColumn(SplitTableLine(strLine), "Direction");
    int nImages = 0;
    while (iDirection >= 0 && pStream->ReadString(strLine))
    {
        strLine.Trim();
        if (strLine.IsEmpty() || BeginsWith(strLine, ":SCANIT_END:", false))
            break;
        nImages += TokenAt(SplitTableLine(strLine), iDirection) == "both" ? 2 : 1;
    }
    pStream->SeekToBegin();
    return nImages;
}

bool CNanonisScanReader::ReadNanonisScanHeader(CCommonStreamInterface* pStream)
{
    m_header = NanonisScanHeader_t();
    if (!pStream)
        return false;
    if (!ParseHeader(pStream))
    {
        LogMessage("[CNanonisScanReader::ReadNanonisScanHeader] The header ends before \":SCANIT_END:\"");
        return false;
    }
    return CheckDataSize(pStream);
}

bool CNanonisScanReader::ParseHeader(CCommonStreamInterface* pStream)
{
    m_header.m_strText = "NANONIS ASCII HEADER:";
    m_header.m_mBias = CMeasure(0.0, "V");
    m_header.m_mSetPoint = CMeasure(0.0, "a.u.");
    CString strLine;
    CString strValue;
    while (pStream->ReadString(strLine))
    {
        m_header.m_strText = AppendNanonisHeaderLine(strLine, m_header.m_strText);
        if (BeginsWith(strLine, ":SCANIT_END:"))
        {
            m_header.m_llDataStart = pStream->GetPosition();
            pStream->ReadString(strValue);
            pStream->ReadString(strValue);
            m_header.m_strText += "\n";
            return true;
        }
        if (BeginsWith(strLine, ":DATA_INFO:"))
            return ParseDataInfo(pStream);
        // Every other key the reader knows has its value on the next line.
        const bool bPixels = BeginsWith(strLine, ":SCAN_PIXELS:");
        const bool bRange = BeginsWith(strLine, ":SCAN_RANGE:");
        const bool bDirection = BeginsWith(strLine, ":SCAN_DIR:");
        const bool bChannels = BeginsWith(strLine, ":Scan>channels:");
        const bool bBias = strLine == ":BIAS:";
        const bool bSetPoint = strLine == ":Z-Controller>Setpoint:";
        const bool bSetPointUnit = strLine == ":Z-Controller>Setpoint unit:";
        const bool bAngle = strLine == ":SCAN_ANGLE:";
        if (!(bPixels || bRange || bDirection || bChannels || bBias || bSetPoint || bSetPointUnit || bAngle))
            continue;
        if (!pStream->ReadString(strValue))
            return false;
        CString strAdded;
        if (bPixels)
        {
            m_header.m_iColumns = ToCount(GetNumberFromString(strValue, 0));
            m_header.m_iRows = ToCount(GetNumberFromString(strValue, -1));
            strAdded.Format("( %i, %i )", m_header.m_iColumns, m_header.m_iRows);
        }
        else if (bRange)
        {
            m_header.m_lfRangeX = GetNumberFromString(strValue, 0);
            m_header.m_lfRangeY = GetNumberFromString(strValue, -1);
            strAdded.Format("( %g, %g )", m_header.m_lfRangeX, m_header.m_lfRangeY);
        }
        else if (bDirection)
        {
            strAdded = strValue;
            m_header.m_strScanDir = strValue;
            if (BeginsWith(strValue, "up"))
                m_header.m_bUp = true;
            else if (BeginsWith(strValue, "down"))
                m_header.m_bUp = false;
        }
        else if (bBias)
            m_header.m_mBias = CMeasure(StringToDouble(strValue), "V");
        else if (bSetPoint)
            m_header.m_mSetPoint.SetValue(StringToDouble(strValue));
        else if (bSetPointUnit)
            m_header.m_mSetPoint.SetUnit(strValue.Trim());
        else if (bAngle)
            m_header.m_lfAngle = StringToDouble(strValue);
        if (!strAdded.IsEmpty())
            m_header.m_strText = AppendNanonisHeaderLine(strAdded, m_header.m_strText);
    }
    return false;
}

bool CNanonisScanReader::ParseDataInfo(CCommonStreamInterface* pStream)
{
    CString strLine;
    if (!pStream->ReadString(strLine))
        return false;
    m_header.m_strText += "\n" + strLine;
    const std::vector<CString> columns = SplitTableLine(strLine);
    const int iName = FindColumn(columns, "Name");
    const int iUnit = FindColumn(columns, "Unit");
    const int iDirection = FindColumn(columns, "Direction");
    while (pStream->ReadString(strLine))
    {
        if (CString strTrimmed = strLine; strTrimmed.Trim().IsEmpty())
            continue;
        if (BeginsWith(strLine, ":SCANIT_END:"))
        {
            m_header.m_llDataStart = pStream->GetPosition();
            CString strDropped;
            pStream->ReadString(strDropped);
            pStream->ReadString(strDropped);
            m_header.m_strText = AppendNanonisHeaderLine(strDropped, m_header.m_strText) + "\n";
            return true;
        }
        m_header.m_strText += "\n\t" + strLine;
        const std::vector<CString> tokens = SplitTableLine(strLine);
        const CString strName = TokenAt(tokens, iName);
        const CString strUnit = TokenAt(tokens, iUnit);
        const CString strDirection = TokenAt(tokens, iDirection);
        const auto Add = [this, &strName, &strUnit](const CString& strImageDirection, bool bBackward)
        {
            m_header.m_arrNames.push_back(strName);
            m_header.m_arrUnits.push_back(strUnit);
            m_header.m_arrDirections.push_back(strImageDirection);
            m_header.m_arrFactors.push_back(1.0);
            m_header.m_arrBackward.push_back(bBackward);
        };
        if (strDirection == "both")
        {
            Add("forward", false);
            Add("backward", true);
        }
        else if (BeginsWith(strDirection, "forward") || BeginsWith(strDirection, "backward"))
            Add(strDirection, BeginsWith(strDirection, "backward"));
        else
            Add("forward", false);
    }
    return false;
}

bool CNanonisScanReader::CheckDataSize(const CCommonStreamInterface* pStream) const
{
    const LONGLONG llAvailable = pStream->GetLength() - m_header.m_llDataStart;
    const int nImages = m_header.GetImageCount();
    bool bFits = m_header.m_iColumns >= 1 && m_header.m_iRows >= 1 && nImages >= 1 && llAvailable >= 0;
    if (bFits)
    {
        // n x rows x columns values in the bytes after the header, without ever multiplying past them.
        const auto ullValues = static_cast<unsigned long long>(llAvailable) / BYTES_PER_VALUE;
        const auto ullPerColumn = ullValues / static_cast<unsigned long long>(m_header.m_iColumns);
        const auto ullPerPixel = ullPerColumn / static_cast<unsigned long long>(m_header.m_iRows);
        bFits = static_cast<unsigned long long>(nImages) <= ullPerPixel;
    }
    if (!bFits)
        LogMessage(
            "[CNanonisScanReader::ReadNanonisScanHeader] %d images of %d x %d pixels do not fit the %lld "
            "bytes after the header",
            nImages, m_header.m_iColumns, m_header.m_iRows, static_cast<long long>(llAvailable));
    return bFits;
}

CImageSTM* CNanonisScanReader::BuildNanonisScanImage(int iImage, CCommonStreamInterface* pStream, int nImages)
{
    const int iColumns = m_header.m_iColumns;
    const int iRows = m_header.m_iRows;
    if (!pStream || iImage < 0 || iImage >= nImages || iImage >= m_header.GetImageCount() || iColumns < 1 ||
        iRows < 1)
        return nullptr;
    const std::size_t rowBytes = static_cast<std::size_t>(iColumns) * BYTES_PER_VALUE;
    const LONGLONG llImageBytes = static_cast<LONGLONG>(rowBytes) * iRows;
    // Located from the end of the file; never before the header's end.
    const LONGLONG llStart = pStream->GetLength() - static_cast<LONGLONG>(nImages - iImage) * llImageBytes;
    if (llStart < m_header.m_llDataStart)
    {
        LogMessage("[CNanonisScanReader::BuildNanonisScanImage] Image %d would begin inside the header",
                   iImage);
        return nullptr;
    }
    const bool bBackward = m_header.m_arrBackward[static_cast<std::size_t>(iImage)];
    // Whole rows at a time, twice the stream's window: past the rest of the window that holds the
    // header, the bytes come straight from the file into the piece.
    std::vector<unsigned char> arrPiece(
        rowBytes *
        std::clamp<std::size_t>(2 * CZoltStream::BUFFER_SIZE / rowBytes, 1, static_cast<std::size_t>(iRows)));
    const auto RowOf = [this, iRows](int k) { return m_header.m_bUp ? k : iRows - 1 - k; };
    // The first pass finds the band and its limits, so that the second stores each value scaled
    // once, in its place.
    RowBand_t band;
    const bool bMeasured = pStream->Seek(llStart, 0) == llStart &&
                           VisitRows(pStream, rowBytes, iRows, &arrPiece,
                                     [&band, iColumns](int k, const unsigned char* pBytes)
                                     {
                                         float fRowMinimum = 0.0f;
                                         float fRowMaximum = 0.0f;
                                         const bool bComplete =
                                             MeasureRow(pBytes, iColumns, &fRowMinimum, &fRowMaximum);
                                         band.AddRow(k, bComplete, fRowMinimum, fRowMaximum);
                                     });
    if (!bMeasured)
    {
        LogMessage("[CNanonisScanReader::BuildNanonisScanImage] Image %d ends early", iImage);
        return nullptr;
    }
    if (band.kFirst < 0)
    {
        LogMessage("[CNanonisScanReader::BuildNanonisScanImage] Image %d has no complete row: skipped",
                   iImage);
        return nullptr;
    }
    const int iFirst = std::min(RowOf(band.kFirst), RowOf(band.kLast));
    const int iKept = band.kLast - band.kFirst + 1;
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(iKept, iColumns);
    if (pImage->GetRows() != iKept || pImage->GetColumns() != iColumns)
    {
        LogMessage("[CNanonisScanReader::BuildNanonisScanImage] No memory for image %d of %d x %d", iImage,
                   iColumns, iKept);
        return nullptr;
    }
    const CString& strName = m_header.m_arrNames[static_cast<std::size_t>(iImage)];
    const CString& strUnit = m_header.m_arrUnits[static_cast<std::size_t>(iImage)];
    pImage->SetRelativeZValue(strName == "Z" && strUnit == "m");
    pImage->SetMaximum(band.fMaximum);
    pImage->SetMinimum(band.fMinimum);
    const double lfMaximum = pImage->GetMaximum();
    const double lfMinimum = pImage->GetMinimum();

    CImageHeader* pHeader = pImage->GetHeader();
    if (pHeader)
        pHeader->SetMeasure(SECTION_CONTROL, "Topography Bias", m_header.m_mBias);
    pImage->SetXAmplitude(CMeasure(m_header.m_lfRangeX * 1e6, "\xB5m").GetNormalized());
    pImage->SetYAmplitude(CMeasure(iKept * m_header.m_lfRangeY * 1e6 / iRows, "\xB5m").GetNormalized());
    pImage->SetZAmplitude(
        CMeasure((lfMaximum - lfMinimum) * m_header.m_arrFactors[static_cast<std::size_t>(iImage)], strUnit)
            .GetNormalized());
    pImage->SetZGain(1.0);
    pImage->SetAcquisitionPrimaryChannel(strName);
    pImage->SetAcquisitionChannel(strName);
    if (m_header.m_mSetPoint.GetValue("") != 0.0 || m_header.m_mSetPoint.GetUnit(true) != "a.u.")
        pImage->SetSetPoint(m_header.m_mSetPoint.GetNormalized());
    // The values stored scaled so that their range is the Z amplitude; pixels not scanned inside
    // the band take the lowest value scanned, never a stray one.
    const double lfFactor = pImage->RecordDACRange();
    const bool bStored = pStream->Seek(llStart, 0) == llStart &&
                         VisitRows(pStream, rowBytes, iRows, &arrPiece,
                                   [&](int k, const unsigned char* pBytes)
                                   {
                                       const int r = RowOf(k) - iFirst;
                                       // A forward row is written from its end.
                                       if (r >= 0 && r < iKept)
                                           StoreRow(pBytes, iColumns, !bBackward, lfFactor,
                                                    lfMinimum * lfFactor, pImage->m_mxData[r]);
                                   });
    if (!bStored)
    {
        LogMessage("[CNanonisScanReader::BuildNanonisScanImage] Image %d ends early", iImage);
        return nullptr;
    }
    pImage->ScaleLimits(lfFactor);
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from Nanonis files\r\n\r\n" + ReplaceAll(m_header.m_strText, "\n", "\\n"));
    if (pHeader)
    {
        pHeader->SetString(SECTION_GENERAL_INFO, "X scanning direction",
                           m_header.m_arrDirections[static_cast<std::size_t>(iImage)]);
        pHeader->SetString(SECTION_GENERAL_INFO, "Y scanning direction", m_header.m_strScanDir);
    }
    pImage->SetHeadType("STM");
    pImage->SetAngle(m_header.m_lfAngle);

    const auto* pFile = dynamic_cast<const CZoltStream*>(pStream);
    pImage->SetTitle(pFile ? pFile->GetStreamName() : CString());
    CString strSuffix;
    strSuffix.Format("%s (%s)", strName.GetString(), strUnit.GetString());
    pImage->BuildTitle(iImage, strSuffix);
    return pImage.release();
}
