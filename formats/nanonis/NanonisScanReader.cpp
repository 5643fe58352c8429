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
// turns the byte swap, the widening and the limits into a few instructions each.
using Words4_t = std::uint32_t __attribute__((vector_size(16)));
using Masks4_t = std::int32_t __attribute__((vector_size(16)));
using Floats4_t = float __attribute__((vector_size(16)));
using Doubles2_t = double __attribute__((vector_size(16)));

// A value not scanned (NaN or infinite) is NaN; the limits then pass over it, as every comparison
// with NaN is false.
double WidenValue(const unsigned char* pBytes)
{
    std::uint32_t uBits = 0;
    std::memcpy(&uBits, pBytes, sizeof uBits);
    uBits = (uBits >> 24) | ((uBits >> 8) & 0xFF00u) | ((uBits << 8) & 0xFF0000u) | (uBits << 24);
    return (uBits & FLOAT_EXPONENT_BITS) == FLOAT_EXPONENT_BITS
               ? std::numeric_limits<double>::quiet_NaN()
               : static_cast<double>(std::bit_cast<float>(uBits));
}

// The row's big-endian floats as doubles, from its end for a forward row, a value not scanned as
// NaN. Widens the limits by the values scanned and returns whether every value was.
bool ConvertRow(const unsigned char* pBytes, int iColumns, bool bFromEnd, double* pRow, double* pMinimum,
                double* pMaximum)
{
    constexpr float NOT_SCANNED = std::numeric_limits<float>::quiet_NaN();
    constexpr Floats4_t NOT_SCANNED_4 = {NOT_SCANNED, NOT_SCANNED, NOT_SCANNED, NOT_SCANNED};
    Doubles2_t minimum = {*pMinimum, *pMinimum};
    Doubles2_t maximum = {*pMaximum, *pMaximum};
    Masks4_t notScannedCount = {0, 0, 0, 0};
    int j = 0;
    for (; j + 4 <= iColumns; j += 4)
    {
        Words4_t words;
        std::memcpy(&words, pBytes + static_cast<std::size_t>(j) * BYTES_PER_VALUE, sizeof words);
        words = (words >> 24) | ((words >> 8) & 0xFF00u) | ((words << 8) & 0xFF0000u) | (words << 24);
        const Masks4_t notScanned = (words & FLOAT_EXPONENT_BITS) == FLOAT_EXPONENT_BITS;
        // A comparison gives -1 where it holds.
        notScannedCount -= notScanned;
        Floats4_t values;
        std::memcpy(&values, &words, sizeof values);
        values = notScanned ? NOT_SCANNED_4 : values;
        const Doubles2_t low = {values[0], values[1]};
        const Doubles2_t high = {values[2], values[3]};
        minimum = low < minimum ? low : minimum;
        maximum = low > maximum ? low : maximum;
        minimum = high < minimum ? high : minimum;
        maximum = high > maximum ? high : maximum;
        if (bFromEnd)
        {
            const Doubles2_t lowReversed = {values[1], values[0]};
            const Doubles2_t highReversed = {values[3], values[2]};
            std::memcpy(pRow + iColumns - 2 - j, &lowReversed, sizeof lowReversed);
            std::memcpy(pRow + iColumns - 4 - j, &highReversed, sizeof highReversed);
        }
        else
        {
            std::memcpy(pRow + j, &low, sizeof low);
            std::memcpy(pRow + j + 2, &high, sizeof high);
        }
    }
    double lfMinimum = std::min(minimum[0], minimum[1]);
    double lfMaximum = std::max(maximum[0], maximum[1]);
    int nNotScanned = notScannedCount[0] + notScannedCount[1] + notScannedCount[2] + notScannedCount[3];
    for (; j < iColumns; ++j)
    {
        const double lfValue = WidenValue(pBytes + static_cast<std::size_t>(j) * BYTES_PER_VALUE);
        pRow[bFromEnd ? iColumns - 1 - j : j] = lfValue;
        lfMinimum = lfValue < lfMinimum ? lfValue : lfMinimum;
        lfMaximum = lfValue > lfMaximum ? lfValue : lfMaximum;
        nNotScanned += std::isnan(lfValue) ? 1 : 0;
    }
    *pMinimum = lfMinimum;
    *pMaximum = lfMaximum;
    return nNotScanned == 0;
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
    if (pStream->Seek(llStart, 0) != llStart)
        return nullptr;
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns)
    {
        LogMessage("[CNanonisScanReader::BuildNanonisScanImage] No memory for image %d of %d x %d", iImage,
                   iColumns, iRows);
        return nullptr;
    }
    const bool bBackward = m_header.m_arrBackward[static_cast<std::size_t>(iImage)];
    std::vector<bool> arrIncomplete(static_cast<std::size_t>(iRows), false);
    int iFirstComplete = -1;
    int iLastComplete = -1;
    double lfMaximum = -std::numeric_limits<double>::max();
    double lfMinimum = std::numeric_limits<double>::max();
    // Whole rows at a time, twice the stream's window: past the rest of the window that holds the
    // header, the bytes come straight from the file into the piece, each row then widened into its
    // place.
    const int iPieceRows = static_cast<int>(
        std::clamp<std::size_t>(2 * CZoltStream::BUFFER_SIZE / rowBytes, 1, static_cast<std::size_t>(iRows)));
    std::vector<unsigned char> arrPiece(rowBytes * static_cast<std::size_t>(iPieceRows));
    for (int k0 = 0; k0 < iRows; k0 += iPieceRows)
    {
        const int nRows = std::min(iPieceRows, iRows - k0);
        if (!pStream->ReadExactly(arrPiece.data(), rowBytes * static_cast<std::size_t>(nRows)))
        {
            LogMessage("[CNanonisScanReader::BuildNanonisScanImage] Image %d ends early", iImage);
            return nullptr;
        }
        for (int i = 0; i < nRows; ++i)
        {
            const int k = k0 + i;
            const int r = m_header.m_bUp ? k : iRows - 1 - k;
            // A forward row is written from its end.
            const bool bComplete =
                ConvertRow(arrPiece.data() + static_cast<std::size_t>(i) * rowBytes, iColumns, !bBackward,
                           pImage->m_mxData[r], &lfMinimum, &lfMaximum);
            arrIncomplete[static_cast<std::size_t>(r)] = !bComplete;
            if (bComplete)
            {
                if (iFirstComplete < 0)
                    iFirstComplete = r;
                iLastComplete = r;
            }
        }
    }
    if (iFirstComplete < 0)
    {
        LogMessage("[CNanonisScanReader::BuildNanonisScanImage] Image %d has no complete row: skipped",
                   iImage);
        return nullptr;
    }
    const int iFirst = std::min(iFirstComplete, iLastComplete);
    const int iLast = std::max(iFirstComplete, iLastComplete);
    const int iKept = iLast - iFirst + 1;
    if (iKept != iRows)
    {
        auto pCropped = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
        if (!pCropped)
            return nullptr;
        pCropped->SetSize(iKept, iColumns);
        for (int r = 0; r < iKept; ++r)
            std::copy_n(pImage->m_mxData[iFirst + r], iColumns, pCropped->m_mxData[r]);
        pImage = std::move(pCropped);
    }
    const CString& strName = m_header.m_arrNames[static_cast<std::size_t>(iImage)];
    const CString& strUnit = m_header.m_arrUnits[static_cast<std::size_t>(iImage)];
    pImage->SetRelativeZValue(strName == "Z" && strUnit == "m");
    // The limits of the values read, which the kept band of a cropped image may narrow.
    if (iKept == iRows)
    {
        pImage->SetMaximum(lfMaximum);
        pImage->SetMinimum(lfMinimum);
    }
    else
        pImage->UpdateLimits();
    // Pixels not scanned inside the kept band take the lowest value scanned, never a stray one.
    for (int r = 0; r < iKept; ++r)
        if (arrIncomplete[static_cast<std::size_t>(iFirst + r)])
            std::replace_if(
                pImage->m_mxData[r], pImage->m_mxData[r] + iColumns, [](double v) { return std::isnan(v); },
                pImage->GetMinimum());
    lfMaximum = pImage->GetMaximum();
    lfMinimum = pImage->GetMinimum();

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
    pImage->UpdateDACRange();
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
