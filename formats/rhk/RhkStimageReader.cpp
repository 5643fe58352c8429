#include "formats/rhk/RhkStimageReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <vector>

#include "data/Curve.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/ImageSTM.h"
#include "formats/ForeignReading.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/FormattedString.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/StringHelpers.h"

namespace
{
constexpr LONGLONG PAGE_HEADER = 512;
constexpr int LINE = 32;
constexpr int AT_COUNTS = 32;
constexpr int AT_X = 64;
constexpr int AT_Y = 96;
constexpr int AT_Z = 128;
constexpr int AT_XY = 160;
constexpr int AT_IV = 192;
constexpr int AT_LABEL = 320;
constexpr int IMAGE_LABEL = 20;
constexpr int SPECTRUM_LABEL = 32;
constexpr int AT_COMMENT = 352;
constexpr int COMMENT = 160;
// Text-header files: a curve's sweeps start here.
constexpr LONGLONG CURVE_DATA = 4096;

// The 512 bytes of a page header, or false when they do not lie within the stream.
bool ReadPageHeader(CCommonStreamInterface* pStream, LONGLONG llPage, char* pHeader)
{
    return pStream && llPage >= 0 && llPage <= pStream->GetLength() - PAGE_HEADER &&
           pStream->Seek(llPage, 0) == llPage && pStream->ReadExactly(pHeader, PAGE_HEADER);
}

// The text at a place of the header, up to its first zero byte or line end.
CString TextAt(const char* pHeader, int iAt, int iSize)
{
    int n = 0;
    while (n < iSize && pHeader[iAt + n] != '\0' && pHeader[iAt + n] != '\n' && pHeader[iAt + n] != '\r')
        ++n;
    return CString(pHeader + iAt, n);
}

// The seven integers of the line at 32; the ones it does not hold stay 0.
struct PageCounts_t
{
    int aiValues[7] = {};
    int Columns() const { return aiValues[3]; }
    int Rows() const { return aiValues[4]; }
    LONGLONG DataSize() const { return aiValues[5]; }
};

PageCounts_t CountsOf(const char* pHeader)
{
    PageCounts_t counts;
    int* v = counts.aiValues;
    std::sscanf(TextAt(pHeader, AT_COUNTS, LINE).GetString(), "%d %d %d %d %d %d %d", v, v + 1, v + 2, v + 3,
                v + 4, v + 5, v + 6);
    return counts;
}

// The blank-separated fields of a header line.
std::vector<CString> FieldsOf(const CString& strLine)
{
    std::vector<CString> fields;
    int iStart = -1;
    for (int i = 0; i <= strLine.GetLength(); ++i)
    {
        const bool bBlank = i == strLine.GetLength() || strLine[i] == ' ' || strLine[i] == '\t';
        if (!bBlank && iStart < 0)
            iStart = i;
        else if (bBlank && iStart >= 0)
        {
            fields.push_back(strLine.Mid(iStart, i - iStart));
            iStart = -1;
        }
    }
    return fields;
}

// Field i as a real number in the file's own notation, whatever the user's locale; 0 when it is
// missing or not a number.
double RealField(const std::vector<CString>& fields, std::size_t i)
{
    if (i >= fields.size())
        return 0;
    const char* pBegin = fields[i].GetString();
    const char* pEnd = pBegin + fields[i].GetLength();
    if (pBegin != pEnd && *pBegin == '+')
        ++pBegin;
    double lfValue = 0;
    const std::from_chars_result result = std::from_chars(pBegin, pEnd, lfValue);
    return result.ec == std::errc() ? lfValue : 0.0;
}

// A scale line "K scale offset unit"; a line of another key holds nothing.
struct ScaleLine_t
{
    double lfScale = 0;
    double lfOffset = 0;
    CString strUnit;
};

ScaleLine_t ScaleLineOf(const char* pHeader, int iAt, const char* pszKey)
{
    ScaleLine_t line;
    const std::vector<CString> fields = FieldsOf(TextAt(pHeader, iAt, LINE));
    if (fields.empty() || fields[0] != pszKey)
        return line;
    line.lfScale = RealField(fields, 1);
    line.lfOffset = RealField(fields, 2);
    if (fields.size() > 3)
        line.strUnit = fields[3];
    return line;
}

char FirstOf(const CString& strText)
{
    return strText.IsEmpty() ? '\0' : strText[0];
}

// rows x columns 16-bit values within the page's data size, and that within the file.
bool FitsPage(CCommonStreamInterface* pStream, LONGLONG llPage, const PageCounts_t& counts, int iRows,
              int iColumns, const char* pszReader)
{
    if (iRows > 0 && iColumns > 0 && counts.DataSize() >= 0 &&
        counts.DataSize() <= pStream->GetLength() - llPage - PAGE_HEADER &&
        FitsInBytes(iRows, iColumns, 1, 2, counts.DataSize()))
        return true;
    LogMessage("[%s] %d x %d values do not fit the page's %lld data bytes", pszReader, iRows, iColumns,
               static_cast<long long>(counts.DataSize()));
    return false;
}

bool ReadInt16Row(CCommonStreamInterface* pStream, std::vector<std::int16_t>* pRow)
{
    return pStream->ReadExactly(pRow->data(), pRow->size() * sizeof(std::int16_t));
}

int KeyOf(const CString& strLine, const char* pszKey)
{
    return strLine.GetLength() >= 3 && strLine.Left(3) == pszKey;
}
} // namespace

int CountRhk3Pages(CCommonStreamInterface* pStream)
{
    if (!pStream || !pStream->IsOpen())
        return 0;
    int nPages = 0;
    char header[PAGE_HEADER];
    for (LONGLONG llPage = 0; llPage < pStream->GetLength();)
    {
        if (!ReadPageHeader(pStream, llPage, header))
            break;
        const LONGLONG llDataSize = CountsOf(header).DataSize();
        if (llDataSize < 0 || llDataSize > pStream->GetLength() - llPage - PAGE_HEADER)
            break;
        ++nPages;
        llPage += PAGE_HEADER + llDataSize;
    }
    pStream->SeekToBegin();
    return nPages;
}

CImageSTM* ReadRhk3ImagePage(CCommonStreamInterface* pStream, LONGLONG llPage)
{
    char header[PAGE_HEADER];
    if (!ReadPageHeader(pStream, llPage, header))
        return nullptr;
    const PageCounts_t counts = CountsOf(header);
    const int iColumns = counts.Columns();
    const int iRows = counts.Rows();
    if (!FitsPage(pStream, llPage, counts, iRows, iColumns, "ReadRhk3ImagePage"))
        return nullptr;
    const ScaleLine_t x = ScaleLineOf(header, AT_X, "X");
    const ScaleLine_t y = ScaleLineOf(header, AT_Y, "Y");
    const ScaleLine_t z = ScaleLineOf(header, AT_Z, "Z");
    // "XY value letter angle" and "IV value bias".
    const std::vector<CString> xy = FieldsOf(TextAt(header, AT_XY, LINE));
    const double lfAngle = !xy.empty() && xy[0] == "XY" ? RealField(xy, 3) : 0.0;
    const std::vector<CString> iv = FieldsOf(TextAt(header, AT_IV, LINE));
    const double lfBias = !iv.empty() && iv[0] == "IV" ? RealField(iv, 2) : 0.0;
    const CString strLabel = TextAt(header, AT_LABEL, IMAGE_LABEL);
    const CString strComment = TextAt(header, AT_COMMENT, COMMENT);

    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    // The lateral values are metres, whatever their unit says.
    const double lfXExtent = x.lfScale * 1e10 * iColumns;
    const double lfYExtent = y.lfScale * 1e10 * iRows;
    pImage->SetXAmplitude(CMeasure(std::fabs(lfXExtent), "\xC5"));
    pImage->SetXOffset(CMeasure(x.lfOffset * 1e10, "\xC5"));
    pImage->SetFastScanOffset(CMeasure(lfXExtent / 2 + x.lfOffset * 1e10, "\xC5"));
    pImage->SetYAmplitude(CMeasure(std::fabs(lfYExtent), "\xC5"));
    pImage->SetYOffset(CMeasure(y.lfOffset * 1e10, "\xC5"));
    pImage->SetSlowScanOffset(CMeasure(lfYExtent / 2 + y.lfOffset * 1e10, "\xC5"));
    pImage->SetAngle(std::trunc(lfAngle));
    double lfZFactor = 1;
    CString strZUnit = z.strUnit;
    if (FirstOf(z.strUnit) == 'm')
    {
        lfZFactor = 1e10;
        strZUnit = "\xC5";
    }
    else if (FirstOf(z.strUnit) == 'V')
        strZUnit = "V";
    else if (FirstOf(z.strUnit) == 'A')
    {
        lfZFactor = 1e9;
        strZUnit = "nA";
    }
    pImage->GetHeader()->SetMeasure(CZoltImage::SECTION_CONTROL, "Topography Bias", CMeasure(lfBias, "V"));
    if (StartsWith(strLabel, "Topography") || StartsWith(strLabel, "Topographic image") ||
        StartsWith(strLabel, "Topographic Data"))
    {
        pImage->SetAcquisitionChannel("Topography");
        pImage->SetAcquisitionPrimaryChannel("Topography");
    }
    else
        pImage->SetAcquisitionChannel(strLabel);
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns ||
        pStream->Seek(llPage + PAGE_HEADER, 0) != llPage + PAGE_HEADER)
        return nullptr;
    std::vector<std::int16_t> row(static_cast<std::size_t>(iColumns));
    for (int r = 0; r < iRows; ++r)
    {
        if (!ReadInt16Row(pStream, &row))
            return nullptr;
        double* pRow = pImage->m_mxData[iRows - 1 - r];
        for (int c = 0; c < iColumns; ++c)
            pRow[c] = (row[static_cast<std::size_t>(c)] * z.lfScale + z.lfOffset) * lfZFactor;
    }
    pImage->UpdateLimits();
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), strZUnit));
    CompleteRhkHeader(pImage.get(), strComment + "\nConverted from RHK files.", false);
    return pImage.release();
}

CCurve* ReadRhk3SpectrumPage(CCommonStreamInterface* pStream, LONGLONG llPage)
{
    char header[PAGE_HEADER];
    if (!ReadPageHeader(pStream, llPage, header))
        return nullptr;
    // The counts are the fourth and fifth integers of the line, however wide the first three are.
    const PageCounts_t counts = CountsOf(header);
    const int iPoints = counts.Columns();
    const int iSpectra = counts.Rows();
    if (!FitsPage(pStream, llPage, counts, iSpectra, iPoints, "ReadRhk3SpectrumPage"))
        return nullptr;
    ScaleLine_t x = ScaleLineOf(header, AT_X, "X");
    ScaleLine_t z = ScaleLineOf(header, AT_Z, "Z");
    CString strXUnit = "a.u.";
    if (FirstOf(x.strUnit) == 'm')
    {
        x.lfScale *= 1e10;
        x.lfOffset *= 1e10;
        strXUnit = "\xC5";
    }
    else if (FirstOf(x.strUnit) == 'V')
        strXUnit = "V";
    else if (FirstOf(x.strUnit) == 'A')
    {
        x.lfScale *= 1000;
        x.lfOffset *= 1000;
        strXUnit = "mA";
    }
    CString strYUnit = "a.u.";
    if (FirstOf(z.strUnit) == 'm')
    {
        z.lfScale *= 1e10;
        strYUnit = "\xC5";
    }
    else if (FirstOf(z.strUnit) == 'V')
        strYUnit = "V";
    else if (FirstOf(z.strUnit) == 'A')
    {
        z.lfScale *= 1e12;
        strYUnit = "pA";
    }
    const CString strLabel = TextAt(header, AT_LABEL, SPECTRUM_LABEL);
    std::unique_ptr<CCurve> pCurve;
    if (StartsWith(strLabel, "I-V spectrum") || StartsWith(strLabel, "Current"))
        pCurve.reset(new (std::nothrow) CCurveIV(strXUnit, strYUnit, 0));
    else if (StartsWith(strLabel, "I-Z spectrum"))
        pCurve.reset(new (std::nothrow) CCurveIZ(strXUnit, strYUnit, 0));
    else
    {
        pCurve.reset(new (std::nothrow) CCurve(strXUnit, strYUnit, 0));
        if (pCurve)
        {
            pCurve->SetXAxisText(CFormattedString("Z[#x]", true));
            pCurve->SetYAxisText(CFormattedString("[#y]", true));
        }
    }
    if (!pCurve || !pCurve->SetSize(iSpectra, iPoints, true) ||
        pStream->Seek(llPage + PAGE_HEADER, 0) != llPage + PAGE_HEADER)
        return nullptr;
    std::vector<std::int16_t> spectrum(static_cast<std::size_t>(iPoints));
    for (int s = 0; s < iSpectra; ++s)
    {
        if (!ReadInt16Row(pStream, &spectrum))
            return nullptr;
        for (int j = 0; j < iPoints; ++j)
            pCurve->SetPoint(s, j, j * x.lfScale + x.lfOffset,
                             spectrum[static_cast<std::size_t>(j)] * z.lfScale);
    }
    pCurve->UpdateLimits(false);
    pCurve->SetComments("Converted from RHK files");
    return pCurve.release();
}

int RhkTextHeader_t::Gain() const
{
    if (m_iImageChannel < 0 || m_iImageChannel > 3)
        return 1;
    const auto selector = static_cast<std::uint16_t>(m_iGainSelector);
    return 1 << ((selector >> (4 * m_iImageChannel)) & 15);
}

double RhkTextHeader_t::ZFactor() const
{
    const double lfDenominator = m_lfA3V * m_lfMAD * m_lfSG3 * Gain();
    if (lfDenominator == 0)
    {
        LogMessage("[RhkTextHeader_t] The Z factor has a denominator of 0");
        return 0;
    }
    return m_lfSCV * m_lfS20 / lfDenominator;
}

RhkTextHeader_t ReadRhkTextHeader(CCommonStreamInterface* pStream)
{
    RhkTextHeader_t header;
    InitRhkPageParameters(&header.m_parameters);
    RhkPageParameters_t& p = header.m_parameters;
    if (!pStream || !pStream->IsOpen())
        return header;
    pStream->SeekToBegin();
    CString strLine;
    while (!header.m_bComplete && pStream->ReadString(strLine))
    {
        // The last number of the line: a key's own digits come first.
        const double lfLast = GetNumberFromString(strLine, -1);
        if (KeyOf(strLine, "Pix"))
            p.m_iColumns = static_cast<int>(std::clamp(LoneNumber(strLine), -2147483647.0, 2147483647.0));
        else if (KeyOf(strLine, "Lin"))
            p.m_iRows = static_cast<int>(std::clamp(LoneNumber(strLine), -2147483647.0, 2147483647.0));
        else if (KeyOf(strLine, "SR0"))
            p.m_lfXScale = lfLast;
        else if (KeyOf(strLine, "SR1"))
            p.m_lfYScale = lfLast;
        else if (KeyOf(strLine, "O00"))
            p.m_lfXFactor = lfLast;
        else if (KeyOf(strLine, "O10"))
            p.m_lfYFactor = lfLast;
        else if (KeyOf(strLine, "RO3"))
            p.m_lfZScale = lfLast;
        else if (KeyOf(strLine, "SPt"))
            p.m_lfSetPointValue = lfLast;
        else if (KeyOf(strLine, "LoB"))
            p.m_lfZMin = lfLast;
        else if (KeyOf(strLine, "HiB"))
            p.m_lfZMax = lfLast;
        else if (KeyOf(strLine, "SGn"))
            header.m_iGainSelector = static_cast<std::int16_t>(static_cast<long long>(lfLast));
        else if (KeyOf(strLine, "ImC"))
            header.m_iImageChannel = static_cast<std::int8_t>(static_cast<long long>(lfLast));
        else if (KeyOf(strLine, "S20"))
            header.m_lfS20 = lfLast;
        else if (KeyOf(strLine, "SCV"))
            header.m_lfSCV = lfLast;
        else if (KeyOf(strLine, "MAD"))
            header.m_lfMAD = lfLast;
        else if (KeyOf(strLine, "A3V"))
            header.m_lfA3V = lfLast;
        else if (KeyOf(strLine, "SG3"))
            header.m_lfSG3 = lfLast;
        else if (KeyOf(strLine, "A1N"))
            header.m_strLabel = strLine.Mid(std::min(4, strLine.GetLength()));
        else if (KeyOf(strLine, "Mat"))
            header.m_bComplete = true;
    }
    return header;
}

CGraph* ReadRhkTextFile(CCommonStreamInterface* pStream)
{
    if (!pStream)
        return nullptr;
    const RhkTextHeader_t header = ReadRhkTextHeader(pStream);
    if (!header.m_bComplete)
    {
        LogMessage("[ReadRhkTextFile] The header has no \"Mat\" line");
        return nullptr;
    }
    if (header.m_strLabel == "Tunnel Current")
        return ReadRhkTextCurve(pStream, header.m_parameters);
    return ReadRhkTextImage(pStream, header.m_parameters, header.ZFactor(), header.m_strLabel);
}

CImageSTM* ReadRhkTextImage(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters,
                            double lfZFactor, const CString& strLabel)
{
    const int iRows = parameters.m_iRows;
    const int iColumns = parameters.m_iColumns;
    if (!pStream || iRows <= 0 || iColumns <= 0 || !FitsInBytes(iRows, iColumns, 1, 2, pStream->GetLength()))
    {
        LogMessage("[ReadRhkTextImage] An image of %d x %d does not fit the file", iColumns, iRows);
        return nullptr;
    }
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetXAmplitude(CMeasure(parameters.m_lfXFactor * parameters.m_lfXScale, "\xC5"));
    pImage->SetYAmplitude(CMeasure(parameters.m_lfYFactor * parameters.m_lfYScale, "\xC5"));
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns)
        return nullptr;
    if (strLabel.IsEmpty())
    {
        pImage->SetAcquisitionChannel("Topography");
        pImage->SetAcquisitionPrimaryChannel("Topography");
    }
    else
        pImage->SetAcquisitionChannel(strLabel);
    const LONGLONG llData = pStream->GetLength() - LONGLONG{iRows} * iColumns * 2;
    if (pStream->Seek(llData, 0) != llData)
        return nullptr;
    std::vector<std::uint16_t> row(static_cast<std::size_t>(iColumns));
    for (int r = 0; r < iRows; ++r)
    {
        if (!pStream->ReadExactly(row.data(), row.size() * 2))
            return nullptr;
        double* pRow = pImage->m_mxData[iRows - 1 - r];
        for (int c = 0; c < iColumns; ++c)
        {
            const std::uint16_t raw = row[static_cast<std::size_t>(c)];
            pRow[iColumns - 1 - c] = static_cast<std::uint16_t>(raw << 8 | raw >> 8);
        }
    }
    pImage->UpdateLimits();
    pImage->SetZAmplitude(CMeasure(lfZFactor, "\xC5"));
    CompleteRhkHeader(pImage.get(), "Converted from RHK files");
    return pImage.release();
}

CCurve* ReadRhkTextCurve(CCommonStreamInterface* pStream, const RhkPageParameters_t& parameters)
{
    const int iPoints = parameters.m_iColumns;
    // A file of fewer than two lines has its forward sweep only.
    const int iLines = parameters.m_iRows >= 2 ? 2 : 1;
    if (!pStream || iPoints <= 0 || parameters.m_iRows <= 0 ||
        !FitsInBytes(iLines, iPoints, 1, 2, pStream->GetLength() - CURVE_DATA) ||
        pStream->Seek(CURVE_DATA, 0) != CURVE_DATA)
    {
        LogMessage("[ReadRhkTextCurve] A curve of %d points does not fit the file", iPoints);
        return nullptr;
    }
    auto pCurve = std::unique_ptr<CCurve>(new (std::nothrow) CCurveIV("V", "nA", 0));
    if (!pCurve || !pCurve->SetSize(iLines, iPoints, true))
        return nullptr;
    std::vector<std::int16_t> sweep(static_cast<std::size_t>(iPoints));
    for (int l = 0; l < iLines; ++l)
    {
        if (!ReadInt16Row(pStream, &sweep))
            return nullptr;
        // The forward sweep runs from the last point number.
        for (int j = 0; j < iPoints; ++j)
            pCurve->SetPoint(l, j, l == 0 ? iPoints - 1 - j : j, sweep[static_cast<std::size_t>(j)]);
    }
    pCurve->UpdateLimits(false);
    pCurve->SetComments("Converted from RHK files");
    return pCurve.release();
}

std::unique_ptr<CRhkStimageParser> CRhkStimageReader::Make()
{
    return std::make_unique<CRhkStimageReader>();
}

CGraph* CRhkStimageReader::BuildRhkImagePage(CCommonStreamInterface* pStream, int, LONGLONG llOffset,
                                             CGraphReaderContext*)
{
    return ReadRhk3ImagePage(pStream, llOffset);
}

CGraph* CRhkStimageReader::BuildRhkCurvePage(CCommonStreamInterface* pStream, int, LONGLONG llOffset)
{
    return ReadRhk3SpectrumPage(pStream, llOffset);
}
