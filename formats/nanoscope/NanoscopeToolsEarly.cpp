#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "formats/HeaderCompletion.h"
#include "formats/nanoscope/NanoscopeTools.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"

namespace
{
constexpr char TEXT_END = 0x1A;
// The product holds 65636, not 65536, on purpose: the instrument's own Z amplitudes follow it.
constexpr double Z_AMPLITUDE_DIVISOR = 65536.0 * 65636.0;
constexpr LONGLONG BINARY_SIZE_FLAG_AT = 6;
constexpr LONGLONG BINARY_FIRST_DIMENSION_AT = 191;
constexpr LONGLONG BINARY_SECOND_DIMENSION_AT = 197;
constexpr LONGLONG BINARY_HEADER_END = 201;

bool Begins(const CString& strLine, const char* pszPrefix, std::size_t nCompared)
{
    return std::strncmp(strLine.GetString(), pszPrefix, nCompared) == 0;
}

bool ReadInt32At(CCommonStreamInterface* pStream, LONGLONG llOffset, std::int32_t* pValue)
{
    return pStream->Seek(llOffset, 0) == llOffset && pStream->Read(pValue, 4) == 4;
}
} // namespace

CImageSTM* CNanoscopeTools::ReadTextHeaderImage(CCommonStreamInterface* pStream) const
{
    if (!pStream)
        return nullptr;
    pStream->SeekToBegin();
    double lfScanSize = 0, lfSamples = 0, lfZScale = 0, lfZDScale = 0, lfZToAngstrom = 0;
    CString strHead = "AFM";
    bool bSamples = false;
    CString strLine;
    while (ReadNanoscopeLine(pStream, &strLine) && !(!strLine.IsEmpty() && strLine[0] == TEXT_END))
    {
        if (Begins(strLine, "scan_sz", 7))
            lfScanSize = StringToDouble(strLine);
        else if (Begins(strLine, "h_id", 4))
            strHead = strLine.Find("STM") >= 0 ? "STM" : "AFM";
        else if (Begins(strLine, "num_samp", 8))
        {
            lfSamples = StringToDouble(strLine);
            bSamples = true;
        }
        else if (Begins(strLine, "z_scale", 7))
            lfZScale = StringToDouble(strLine);
        else if (Begins(strLine, "z_dscale =", 10))
            lfZDScale = StringToDouble(strLine);
        else if (Begins(strLine, "z_vtoangs", 9))
            lfZToAngstrom = StringToDouble(strLine);
    }
    // n x n samples of 2 bytes end the file.
    const LONGLONG llLength = pStream->GetLength();
    const LONGLONG llSamples = lfSamples >= 1.0 && lfSamples <= std::numeric_limits<int>::max()
                                   ? static_cast<LONGLONG>(lfSamples)
                                   : 0;
    if (!bSamples || llSamples < 1 || 2 * llSamples * llSamples > llLength)
    {
        LogMessage("[CNanoscopeTools::ReadTextHeaderImage] %g samples per line do not fit the %lld bytes of "
                   "the file",
                   lfSamples, static_cast<long long>(llLength));
        return nullptr;
    }
    const int n = static_cast<int>(llSamples);
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetXAmplitude(CMeasure(lfScanSize, "nm"));
    pImage->SetYAmplitude(CMeasure(lfScanSize, "nm"));
    pImage->SetSize(n, n);
    if (pImage->GetRows() != n || pImage->GetColumns() != n)
        return nullptr;
    pImage->SetHeadType(strHead);
    const LONGLONG llStart = llLength - 2 * llSamples * llSamples;
    if (pStream->Seek(llStart, 0) != llStart)
        return nullptr;
    std::vector<unsigned char> row(static_cast<std::size_t>(n) * 2);
    for (int r = 0; r < n; ++r)
    {
        if (!pStream->ReadExactly(row.data(), row.size()))
            return nullptr;
        for (int j = 0; j < n; ++j)
            pImage->m_mxData[r][n - 1 - j] = static_cast<std::int16_t>(row[2 * j] | (row[2 * j + 1] << 8));
    }
    pImage->UpdateLimits();
    const double lfMaximum = pImage->GetMaximum();
    const double lfRange = lfMaximum - pImage->GetMinimum();
    const CMeasure zAmplitude(
        2.0 * lfMaximum * lfRange * lfZScale * lfZDScale * lfZToAngstrom / Z_AMPLITUDE_DIVISOR, "nm");
    pImage->SetZAmplitude(zAmplitude);
    pImage->SetAcquisitionChannel("Topography");
    pImage->SetAcquisitionPrimaryChannel("Topography");
    CompleteZCalibration(pImage.get());
    pImage->UpdateDACRange();
    pImage->SetZGain(1.0);
    pImage->SetXCalibration(CMeasure(100.0, "nm/V"));
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from di files");
    return pImage.release();
}

int CNanoscopeTools::CountBinaryImages(CCommonStreamInterface* pStream)
{
    if (!pStream)
        return 0;
    const LONGLONG llSaved = pStream->GetPosition();
    int nImages = 0;
    char chFlag = 0;
    if (pStream->Seek(BINARY_SIZE_FLAG_AT, 0) != BINARY_SIZE_FLAG_AT || pStream->Read(&chFlag, 1) != 1 ||
        chFlag != 'H')
        nImages = 2;
    else
    {
        std::int32_t a = 0, b = 0;
        if (ReadInt32At(pStream, BINARY_FIRST_DIMENSION_AT, &a) &&
            ReadInt32At(pStream, BINARY_SECOND_DIMENSION_AT, &b) && a > 0 && b > 0)
        {
            const LONGLONG llImage = 2LL * a * b;
            const LONGLONG llData = pStream->GetLength() - BINARY_HEADER_END;
            nImages =
                llData > 0
                    ? static_cast<int>(std::min<LONGLONG>(llData / llImage, std::numeric_limits<int>::max()))
                    : 0;
        }
    }
    pStream->Seek(llSaved, 0);
    return nImages;
}
