#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "formats/nanoscope/NanoscopeTools.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "platform/win/CRuntime.h"

namespace
{
constexpr unsigned FOUR_BYTE_SAMPLES_FROM = 0x09200000u;
// A value of a row of numbers takes at least a digit and a separator.
constexpr LONGLONG TEXT_BYTES_PER_VALUE = 2;

// A count or offset as written, truncated; -1 for one that is not a number in the int range.
LONGLONG ToInteger(double lfValue, LONGLONG llMaximum = std::numeric_limits<int>::max())
{
    if (!(lfValue >= -1.0) || lfValue > static_cast<double>(llMaximum))
        return -1;
    return static_cast<LONGLONG>(lfValue);
}

// Little-endian signed samples of 2 or 4 bytes.
double Sample(const unsigned char* pBytes, int iBytes)
{
    if (iBytes == 2)
        return static_cast<double>(static_cast<std::int16_t>(pBytes[0] | (pBytes[1] << 8)));
    return static_cast<double>(static_cast<std::int32_t>(
        static_cast<std::uint32_t>(pBytes[0]) | (static_cast<std::uint32_t>(pBytes[1]) << 8) |
        (static_cast<std::uint32_t>(pBytes[2]) << 16) | (static_cast<std::uint32_t>(pBytes[3]) << 24)));
}
} // namespace

bool CNanoscopeTools::GetValidRange(int iStart, int iLength, int iTotal, int* pFirst, int* pLast)
{
    if (iStart == -1 || iLength == -1)
    {
        if (iTotal == -1)
            return false;
        *pFirst = 0;
        *pLast = iTotal - 1;
        return true;
    }
    *pFirst = iStart;
    *pLast = iStart + iLength - 1;
    return true;
}

CImageSTM* CNanoscopeTools::ReadImage(CCommonStreamInterface* pStream, const CString& strSection,
                                      int iFileKind, const NanoscopeSensitivitySections_t& sections) const
{
    if (!pStream)
        return nullptr;
    for (const char* pszKey : {"\\samps/line", "\\scan size", "\\data offset", "\\data length"})
        if (!HasKey(strSection, pszKey))
            return nullptr;
    LONGLONG llColumns = ToInteger(GetNumber(strSection, "\\samps/line"));
    LONGLONG llRows = -1;
    if (HasKey(strSection, "\\number of lines"))
        llRows = ToInteger(GetNumber(strSection, "\\number of lines"));
    else if (HasKey(strSection, "\\lines"))
        llRows = ToInteger(GetNumber(strSection, "\\lines"));
    else
    {
        int iColumns = 0, iRows = 0;
        if (SscanfC(GetString(strSection, "\\samps/line").GetString(), "%i %i", &iColumns, &iRows) != 2)
        {
            LogMessage("[CNanoscopeTools::ReadImage] %s gives no number of lines", strSection.GetString());
            return nullptr;
        }
        llColumns = iColumns;
        llRows = iRows;
    }
    int iBytes = static_cast<int>(ToInteger(GetNumber(strSection, "\\bytes/pixel")));
    if (iBytes == 0)
        iBytes = 2;
    if (m_bVersionRead && static_cast<unsigned>(m_iVersion) >= FOUR_BYTE_SAMPLES_FROM)
        iBytes = 4;

    double lfSizeX = 0, lfSizeY = 0;
    char szUnit[64] = {};
    const CString strScanSize = GetString(strSection, "\\scan size");
    if (SscanfC(strScanSize.GetString(), "%lf %lf %63s", &lfSizeX, &lfSizeY, szUnit) != 3)
    {
        szUnit[0] = '\0';
        SscanfC(strScanSize.GetString(), "%lf %63s", &lfSizeX, szUnit);
        lfSizeY = lfSizeX;
    }
    CString strSizeUnit = szUnit;
    if (strSizeUnit.Left(2) == "~m")
        strSizeUnit = "\xB5m" + strSizeUnit.Mid(2);

    const LONGLONG llOffset =
        ToInteger(GetNumber(strSection, "\\data offset"), std::numeric_limits<LONGLONG>::max() / 2);
    const auto Window = [&](const char* pszKey)
    { return HasKey(strSection, pszKey) ? static_cast<int>(ToInteger(GetNumber(strSection, pszKey))) : -1; };
    const int iStartX = Window("\\valid data start x");
    const int iStartY = Window("\\valid data start y");
    const int iLengthX = Window("\\valid data len x");
    const int iLengthY = Window("\\valid data len y");
    int iAspectA = -1, iAspectB = -1;
    if (HasKey(strSection, "\\aspect ratio") &&
        SscanfC(GetString(strSection, "\\aspect ratio").GetString(), "%d:%d", &iAspectA, &iAspectB) != 2)
        iAspectA = iAspectB = -1;

    const CMeasure zScale = GetZScale(strSection, iFileKind, sections, false);

    if (llColumns < 1 || llRows < 1 || llOffset < 0)
    {
        LogMessage("[CNanoscopeTools::ReadImage] %s: %lld x %lld samples at %lld cannot be read",
                   strSection.GetString(), static_cast<long long>(llColumns), static_cast<long long>(llRows),
                   static_cast<long long>(llOffset));
        return nullptr;
    }
    const int iColumns = static_cast<int>(llColumns);
    const int iRows = static_cast<int>(llRows);
    int iFirstColumn = 0, iLastColumn = 0, iFirstRow = 0, iLastRow = 0;
    if (!GetValidRange(iStartX, iLengthX, iColumns, &iFirstColumn, &iLastColumn))
        return nullptr;
    if (!GetValidRange(iStartY, iLengthY, iRows, &iFirstRow, &iLastRow))
    {
        iFirstRow = iFirstColumn;
        iLastRow = iLastColumn;
    }
    if (iBytes != 2 && iBytes != 4)
    {
        LogMessage("[CNanoscopeTools::ReadImage] %s: %d bytes per sample are not read",
                   strSection.GetString(), iBytes);
        return nullptr;
    }
    // The window lies inside the stored samples.
    if (iFirstColumn < 0 || iLastColumn < iFirstColumn || iLastColumn >= iColumns || iFirstRow < 0 ||
        iLastRow < iFirstRow || iLastRow >= iRows)
    {
        LogMessage("[CNanoscopeTools::ReadImage] %s: the valid data window lies outside the image",
                   strSection.GetString());
        return nullptr;
    }
    const int iWidth = iLastColumn - iFirstColumn + 1;
    const int iHeight = iLastRow - iFirstRow + 1;
    const LONGLONG llLength = pStream->GetLength();
    const bool bText = iFileKind == NANOSCOPE_FILE_FORCE_TEXT;
    // Every sample the image takes lies in the file before anything is allocated. Rows and columns
    // are each below 2^31, so their product stays in 64 bits; it is divided into, not multiplied.
    const LONGLONG llValueBytes = bText ? TEXT_BYTES_PER_VALUE : iBytes;
    const LONGLONG llAvailable = bText ? llLength : llLength - llOffset;
    if (llAvailable < 0 || llRows * llColumns > llAvailable / llValueBytes)
    {
        LogMessage("[CNanoscopeTools::ReadImage] %s: %d x %d samples do not fit the file",
                   strSection.GetString(), iColumns, iRows);
        return nullptr;
    }

    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(iHeight, iWidth);
    if (pImage->GetRows() != iHeight || pImage->GetColumns() != iWidth)
        return nullptr;
    pImage->SetZAmplitude(zScale);
    const double lfScale = zScale.GetValue(nullptr);
    if (bText)
    {
        pImage->ZeroData();
        pStream->SeekToBegin();
        CString strLine;
        if (!pStream->FindText("\\*File list end") || !ReadNanoscopeLine(pStream, &strLine))
            return nullptr;
        std::vector<double> values(static_cast<std::size_t>(iWidth));
        for (int r = 0; r < iHeight; ++r)
        {
            int nValues = 0;
            while (nValues == 0)
            {
                if (!ReadNanoscopeLine(pStream, &strLine))
                {
                    LogMessage("[CNanoscopeTools::ReadImage] %s: the rows of numbers end at row %d",
                               strSection.GetString(), r);
                    return nullptr;
                }
                nValues = ExtractNumbers(strLine.GetString(), strLine.GetLength(), values.data(), iWidth);
            }
            for (int j = 0; j < nValues; ++j)
                pImage->m_mxData[r][iWidth - 1 - j] = values[static_cast<std::size_t>(j)];
        }
    }
    else
    {
        const LONGLONG llRowBytes = llColumns * iBytes;
        const LONGLONG llStart = llOffset + iFirstRow * llRowBytes;
        if (pStream->Seek(llStart, 0) != llStart)
            return nullptr;
        std::vector<unsigned char> row(static_cast<std::size_t>(llRowBytes));
        for (int r = 0; r < iHeight; ++r)
        {
            if (!pStream->ReadExactly(row.data(), row.size()))
                return nullptr;
            double* pRow = pImage->m_mxData[r];
            const unsigned char* pSamples = row.data() + static_cast<std::size_t>(iFirstColumn) * iBytes;
            for (int j = 0; j < iWidth; ++j)
                pRow[iWidth - 1 - j] =
                    lfScale * Sample(pSamples + static_cast<std::size_t>(j) * iBytes, iBytes);
        }
    }
    pImage->UpdateLimits();

    const bool bAspect =
        iAspectA != -1 && iAspectB != -1 && iAspectB != 0 && static_cast<double>(iAspectA) / iAspectB != 1.0;
    pImage->SetXAmplitude(CMeasure(lfSizeX, strSizeUnit));
    pImage->SetYAmplitude(
        CMeasure(bAspect ? lfSizeX / (static_cast<double>(iAspectA) / iAspectB) : lfSizeY, strSizeUnit));
    pImage->SetAcquisitionTime(m_dtDate);
    CString strDirection = GetString(strSection, "\\line direction");
    strDirection.MakeLower();
    pImage->SetXScanDirection(!HasKey(strSection, "\\line direction") || strDirection == "trace" ? 1 : -1);
    if (HasKey(strSection, "\\scan rate"))
        pImage->SetXFrequency(CMeasure(StringToDouble(GetString(strSection, "\\scan rate")), "Hz"));
    const CString strChannel = GetDataName(strSection, iFileKind);
    pImage->SetAcquisitionPrimaryChannel(strChannel);
    pImage->SetAcquisitionChannel(strChannel);
    if (HasKey(strSection, "\\data type"))
        pImage->SetHeadType(GetString(strSection, "\\data type"));
    CImageHeader* pHeader = pImage->GetHeader();
    if (pHeader && HasKey(strSection, "\\@2:bias"))
        pHeader->SetMeasure("Control", "Topography Bias", CMeasure(GetNumber(strSection, "\\@2:bias"), "mV"));
    pImage->SetSetPoint(CMeasure(
        GetNumber(strSection, "\\in sens. aux a") * GetNumber(strSection, "\\setpoint") / 32767.0, "nA"));
    if (pHeader)
        pHeader->SetMeasure("Nanoscope settings", "Tip potential",
                            CMeasure(GetNumber(strSection, "\\tip potential") * 1000.0 *
                                         GetNumber(strSection, "\\in1 max") / 32767.0,
                                     "mV"));
    pImage->SetZGain(1.0);
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from di files");
    return pImage.release();
}
