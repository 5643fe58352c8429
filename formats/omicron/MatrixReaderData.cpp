#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "formats/omicron/MatrixReader.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
constexpr LONGLONG VALUES_AT = 104;
constexpr int VALUE_BYTES = 4;

std::int32_t Value(const unsigned char* pBytes)
{
    std::int32_t iValue = 0;
    std::memcpy(&iValue, pBytes, sizeof iValue);
    return iValue;
}

// Up to count bytes from the offset, as many as the stream holds there; their number.
std::size_t ReadAt(CCommonStreamInterface* pStream, LONGLONG llOffset, unsigned char* pBuffer,
                   std::size_t count)
{
    const LONGLONG llLeft = pStream->GetLength() - llOffset;
    if (llLeft <= 0 || pStream->Seek(llOffset, 0) != llOffset)
        return 0;
    const auto wanted = static_cast<std::size_t>(std::min<LONGLONG>(llLeft, static_cast<LONGLONG>(count)));
    return pStream->ReadExactly(pBuffer, wanted) ? wanted : 0;
}

CString StreamName(const CCommonStreamInterface* pStream)
{
    const auto* pFile = dynamic_cast<const CZoltStream*>(pStream);
    return pFile ? pFile->GetStreamName() : CString();
}

// The values read so far stand in for those a short file lacks: their mean, 0 before any.
struct FillMean_t
{
    double lfSum = 0;
    LONGLONG nValues = 0;

    void Add(double lfRaw)
    {
        lfSum += lfRaw;
        ++nValues;
    }
    double Get() const { return nValues > 0 ? lfSum / static_cast<double>(nValues) : 0.0; }
};
} // namespace

void CMatrixReader::LookUpChannel(const CString& strChannel, CString* pUnit, int* pFunction) const
{
    const auto& names = m_params.arrChannelNames;
    const auto found = std::find(names.begin(), names.end(), strChannel);
    const auto i = static_cast<std::size_t>(found - names.begin());
    *pUnit =
        found != names.end() && i < m_params.arrChannelUnits.size() ? m_params.arrChannelUnits[i] : CString();
    *pFunction = found != names.end() ? static_cast<int>(i) : 0;
}

int CMatrixReader::MatrixGridSide(LONGLONG llValues) const
{
    const LONGLONG S = m_params.iSpectroscopyPoints;
    if (llValues <= 0 || S < 1)
        return 0;
    const LONGLONG c = llValues / S;
    LONGLONG N = 0;
    if (!m_params.bRampReversal)
        N = IntegerSquareRoot(c);
    else
    {
        // Up, or up and down: the grid that fits exactly, else the largest of the up frame.
        const LONGLONG N2 = IntegerSquareRoot(c / 2);
        const LONGLONG N4 = IntegerSquareRoot(c / 4);
        N = S * N2 * N2 * 2 == llValues || S * N4 * N4 * 4 != llValues ? N2 : N4;
    }
    return N >= 1 && N <= std::numeric_limits<int>::max() ? static_cast<int>(N) : 0;
}

CImageSTM* CMatrixReader::ReadMatrixImageDirection(CCommonStreamInterface* pStream, int iDirection,
                                                   bool bTrace, const CString& strChannel,
                                                   const CString& strTitle)
{
    const int L = m_params.iLines;
    const int P = m_params.iPointsPerLine;
    if (!pStream || L < 1 || P < 1)
        return nullptr;
    CString strUnit;
    int iFunction = 0;
    LookUpChannel(strChannel, &strUnit, &iFunction);
    const LONGLONG llFrameStart = pStream->GetPosition();
    const bool bDown = iDirection >= 2;
    const LONGLONG llLineBytes = static_cast<LONGLONG>(P) * 2 * VALUE_BYTES;
    const LONGLONG llAvailable =
        std::clamp<LONGLONG>(pStream->GetLength() - llFrameStart, 0, static_cast<LONGLONG>(L) * llLineBytes);
    // The values of this direction begin a trace line into each line pair.
    const LONGLONG llOwnOffset = bTrace ? 0 : static_cast<LONGLONG>(P) * VALUE_BYTES;
    // Only the lines the file holds are made, at least one.
    const int k = llAvailable >= llOwnOffset + VALUE_BYTES
                      ? static_cast<int>(std::min<LONGLONG>(L - 1, (llAvailable - llOwnOffset - VALUE_BYTES) /
                                                                       llLineBytes)) +
                            1
                      : 1;
    auto pImage = std::unique_ptr<CImageSTM>(new (std::nothrow) CImageSTM);
    if (!pImage)
        return nullptr;
    pImage->SetSize(k, P);
    if (pImage->GetRows() != k || pImage->GetColumns() != P)
        return nullptr;
    std::vector<unsigned char> line(static_cast<std::size_t>(P) * VALUE_BYTES);
    FillMean_t mean;
    const TransferLine_t transfer = GetMatrixTransferLine(iFunction);
    for (int v = 0; v < k; ++v)
    {
        const LONGLONG llStart = llFrameStart + v * llLineBytes + llOwnOffset;
        const LONGLONG llInFrame = llFrameStart + llAvailable - llStart;
        const std::size_t got = llInFrame > 0 ? ReadAt(pStream, llStart, line.data(),
                                                       static_cast<std::size_t>(std::min<LONGLONG>(
                                                           llInFrame, static_cast<LONGLONG>(line.size()))))
                                              : 0;
        double* pRow = pImage->m_mxData[bDown ? k - 1 - v : v];
        for (int p = 0; p < P; ++p)
        {
            double lfRaw = 0;
            if (got >= static_cast<std::size_t>(p + 1) * VALUE_BYTES)
            {
                lfRaw = Value(line.data() + static_cast<std::size_t>(p) * VALUE_BYTES);
                mean.Add(lfRaw);
            }
            else
                lfRaw = mean.Get();
            pRow[bTrace ? P - 1 - p : p] = transfer.Apply(lfRaw);
        }
    }
    pImage->SetTitle(strTitle);
    pImage->BuildTitle(-1, CString());
    // A zoom below 1 is no zoom.
    const double lfZoom = std::max(m_params.iZoom, 1);
    pImage->SetXAmplitude(CMeasure(m_params.mWidth.GetValue("m") / lfZoom, "m"));
    pImage->SetYAmplitude(CMeasure(m_params.mHeight.GetValue("m") / lfZoom, "m"));
    pImage->SetXOffset(m_params.mXOffset);
    pImage->SetYOffset(m_params.mYOffset);
    pImage->UpdateLimits();
    pImage->SetZAmplitude(CMeasure(pImage->GetMaximum() - pImage->GetMinimum(), strUnit));
    return pImage.release();
}

CImageSpectroscopyImaging* CMatrixReader::ReadMatrixGridDirection(CCommonStreamInterface* pStream, int N,
                                                                  int iDirection, const CString& strChannel,
                                                                  const CString& strTitle)
{
    const int S = m_params.iSpectroscopyPoints;
    if (!pStream || N < 1 || S < 1)
        return nullptr;
    CString strUnit;
    int iFunction = 0;
    LookUpChannel(strChannel, &strUnit, &iFunction);
    const bool bReversal = m_params.bRampReversal;
    const LONGLONG C = static_cast<LONGLONG>(S) * VALUE_BYTES;
    const LONGLONG llPixel = bReversal ? 2 * C : C;
    const LONGLONG llCurveOffset = bReversal && iDirection % 2 == 1 ? C : 0;
    const LONGLONG llGrid = static_cast<LONGLONG>(N) * N;
    const LONGLONG llFrameStart = pStream->GetPosition();
    const LONGLONG llAvailable =
        std::clamp<LONGLONG>(pStream->GetLength() - llFrameStart, 0, llGrid * llPixel);
    // The rows of pixels the file holds, at least one.
    const LONGLONG llLastWhole = llAvailable >= llCurveOffset + C
                                     ? std::min(llGrid - 1, (llAvailable - llCurveOffset - C) / llPixel)
                                     : 0;
    const int m = static_cast<int>(llLastWhole / N) + 1;
    if (S > CImageSpectroscopyImaging::MAX_POINTS_PER_RAMP)
    {
        LogMessage("[CMatrixReader::ReadMatrixGridDirection] %d points a curve are more than a map holds", S);
        return nullptr;
    }
    auto pMap = std::unique_ptr<CImageSpectroscopyImaging>(new (std::nothrow) CImageSpectroscopyImaging);
    if (!pMap)
        return nullptr;
    pMap->Reshape(m, N, S);
    if (pMap->GetNumberOfRows() != m || pMap->GetNumberOfColumns() != N ||
        pMap->GetNumberOfPointsPerRamp() != S)
        return nullptr;
    std::vector<double> arrMaximum(static_cast<std::size_t>(S), -std::numeric_limits<double>::max());
    std::vector<double> arrMinimum(static_cast<std::size_t>(S), std::numeric_limits<double>::max());
    std::vector<unsigned char> curve(static_cast<std::size_t>(C));
    FillMean_t mean;
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < N; ++j)
        {
            const LONGLONG q = static_cast<LONGLONG>(i) * N + j;
            const bool bWhole = q <= llLastWhole && llAvailable >= q * llPixel + llCurveOffset + C &&
                                ReadAt(pStream, llFrameStart + q * llPixel + llCurveOffset, curve.data(),
                                       curve.size()) == curve.size();
            const double lfFill = mean.Get();
            for (int k = 0; k < S; ++k)
            {
                const int kRamp = bReversal && iDirection % 2 == 0 ? S - 1 - k : k;
                double lfRaw = lfFill;
                if (bWhole)
                {
                    lfRaw = Value(curve.data() + static_cast<std::size_t>(k) * VALUE_BYTES);
                    mean.Add(lfRaw);
                }
                const double lfValue = ApplyMatrixTransferFunction(lfRaw, iFunction);
                pMap->SetDataValue(N - 1 - j, i, kRamp, lfValue, true);
                pMap->SetDataValue(N - 1 - j, i, kRamp, lfValue, false);
                auto& maximum = arrMaximum[static_cast<std::size_t>(kRamp)];
                auto& minimum = arrMinimum[static_cast<std::size_t>(kRamp)];
                maximum = std::max(maximum, lfValue);
                minimum = std::min(minimum, lfValue);
            }
        }
    const double lfStep = S > 1 ? (m_params.lfRampEnd - m_params.lfRampStart) / (S - 1) : 0.0;
    for (int k = 0; k < S; ++k)
    {
        pMap->SetRampValue(k, CMeasure(m_params.lfRampStart + k * lfStep, "V"));
        pMap->SetImageMaxMin(k, arrMaximum[static_cast<std::size_t>(k)],
                             arrMinimum[static_cast<std::size_t>(k)]);
    }
    pMap->SetSpectroscopyAmplitude(CMeasure(*std::max_element(arrMaximum.begin(), arrMaximum.end()) -
                                                *std::min_element(arrMinimum.begin(), arrMinimum.end()),
                                            strUnit));
    pMap->SetXAmplitude(m_params.mWidth);
    pMap->SetYAmplitude(m_params.mHeight);
    pMap->SetXOffset(m_params.mXOffset);
    pMap->SetYOffset(m_params.mYOffset);
    pMap->SetComments("Converted from Omicron Matrix files");
    pMap->SetSecondImage(pMap->GetTopography());
    pMap->SetTitle(strTitle);
    pMap->AllocateBitmaps();
    return pMap.release();
}

CCurve* CMatrixReader::ReadMatrixCurve(CCommonStreamInterface* pDataStream, bool bBuild)
{
    if (!pDataStream || !bBuild)
        return nullptr;
    const int P = m_params.iPointsPerLine;
    const LONGLONG llValueBytes = pDataStream->GetLength() - VALUES_AT;
    if (P < 1 || static_cast<LONGLONG>(P) * VALUE_BYTES > llValueBytes)
    {
        LogMessage("[CMatrixReader::ReadMatrixCurve] A curve of %d points does not fit %s", P,
                   StreamName(pDataStream).GetString());
        return nullptr;
    }
    const CString strName = StreamName(pDataStream);
    const CString strChannel = GetMatrixChannel(strName);
    CString strUnit;
    int iFunction = 0;
    LookUpChannel(strChannel, &strUnit, &iFunction);
    auto pCurve = std::unique_ptr<CCurve>(new (std::nothrow) CCurve("", strUnit, 0));
    if (!pCurve || !pCurve->SetSize(1, P, true))
        return nullptr;
    std::vector<unsigned char> values(static_cast<std::size_t>(P) * VALUE_BYTES);
    if (ReadAt(pDataStream, VALUES_AT, values.data(), values.size()) != values.size())
        return nullptr;
    const double lfStep = P > 1 ? (m_params.lfRampEnd - m_params.lfRampStart) / (P - 1) : 0.0;
    for (int i = 0; i < P; ++i)
        pCurve->SetPoint(0, i, m_params.lfRampStart + i * lfStep,
                         ApplyMatrixTransferFunction(
                             Value(values.data() + static_cast<std::size_t>(i) * VALUE_BYTES), iFunction));
    CString strAxis;
    strAxis.Format("%s[#y]", strChannel.GetString());
    pCurve->SetYAxisText(CFormattedString(strAxis, true));
    pCurve->UpdateLimits(false);
    CString strTitle;
    strTitle.Format("%s Curve - %s", strChannel.GetString(), strName.GetString());
    pCurve->SetTitle(strTitle);
    return pCurve.release();
}
