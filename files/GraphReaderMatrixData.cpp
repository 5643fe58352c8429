#include <algorithm>
#include <cstdint>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/MatrixParameters.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
// A data file: 60 bytes, the 32-bit count V of stored values, 40 bytes, the values.
constexpr LONGLONG VALUE_COUNT_AT = 60;
constexpr LONGLONG VALUES_AT = 104;
constexpr LONGLONG VALUE_BYTES = 4;
constexpr int MAX_DIRECTIONS = 4;

// V, when the values it counts lie in the file.
bool ReadValueCount(CZoltStream* pStream, LONGLONG* pCount)
{
    std::int32_t n = 0;
    const LONGLONG llValueBytes = pStream->GetLength() - VALUES_AT;
    if (pStream->Seek(VALUE_COUNT_AT, 0) != VALUE_COUNT_AT || pStream->Read(&n, sizeof(n)) != sizeof(n) ||
        n < 0 || static_cast<LONGLONG>(n) * VALUE_BYTES > llValueBytes)
    {
        LogMessage("[CGraphReader::ReadMatrixData] The value count of %s does not fit the file",
                   pStream->GetStreamName().GetString());
        return false;
    }
    *pCount = n;
    return true;
}
} // namespace

bool CGraphReader::ReadMatrixImageData(CZoltStream* pDataStream, CMatrixParameters* pParameters,
                                       CGraphArray* pGraphs, CGraphReaderContext* pContext, int* pAdded) const
{
    if (!pDataStream || !pParameters || !pGraphs || !pContext || !pAdded)
        return false;
    *pAdded = 0;
    LONGLONG llValues = 0;
    if (!ReadValueCount(pDataStream, &llValues))
        return false;
    _sMatrixParameters_t& params = pParameters->GetParameters();
    // An experiment without a raster: a square of four directions' values, 1 m wide.
    if (params.iLines == 0 || params.iPointsPerLine == 0)
    {
        params.iLines = params.iPointsPerLine =
            static_cast<int>(CMatrixParameters::IntegerSquareRoot(llValues / MAX_DIRECTIONS));
        params.mWidth = CMeasure(1.0, "m");
        params.mHeight = CMeasure(1.0, "m");
        params.iGridMode = 0;
    }
    const LONGLONG llLines = params.iLines;
    const LONGLONG llPoints = params.iPointsPerLine;
    const LONGLONG llValueBytes = pDataStream->GetLength() - VALUES_AT;
    // A line of trace and retrace values lies in the file before anything is made.
    if (llLines < 1 || llPoints < 1 || llPoints * 2 * VALUE_BYTES > llValueBytes)
    {
        LogMessage("[CGraphReader::ReadMatrixImageData] %lld lines of %lld points do not fit %s",
                   static_cast<long long>(llLines), static_cast<long long>(llPoints),
                   pDataStream->GetStreamName().GetString());
        return false;
    }
    // The up frame (trace and retrace of each line) comes first; more values are the down frame.
    // Lines beyond the file give no down frame (and their product is not formed).
    const LONGLONG llLineBytes = llPoints * 2 * VALUE_BYTES;
    const bool bDown = llLines <= (llValueBytes - 1) / llLineBytes;
    const LONGLONG llUpFrame = bDown ? llLines * llLineBytes : 0;
    const int nDirections = bDown ? 4 : 2;
    params.iDirections = nDirections;
    if (pContext->IsModeCount())
    {
        *pAdded = nDirections;
        return true;
    }
    pContext->SetKeepTitles(true);
    const CString strName = pDataStream->GetStreamName();
    const CString strChannel = CMatrixParameters::GetMatrixChannel(strName);
    for (int d = 0; d < nDirections; ++d)
    {
        pDataStream->Seek(VALUES_AT + (d >= 2 ? llUpFrame : 0), 0);
        CImageSTM* pImage = pParameters->ReadMatrixImageDirection(
            pDataStream, d, d % 2 == 0, strChannel,
            CMatrixParameters::MatrixImageTitle(d, strChannel, strName));
        if (!pImage)
            return false;
        ++*pAdded;
        if (!AddGraph(pImage, pGraphs, pContext))
            return pContext->IsModeFirst();
    }
    return true;
}

bool CGraphReader::ReadMatrixGridData(CZoltStream* pDataStream, CMatrixParameters* pParameters,
                                      CGraphArray* pGraphs, CGraphReaderContext* pContext, int* pAdded) const
{
    if (!pDataStream || !pParameters || !pGraphs || !pContext || !pAdded)
        return false;
    *pAdded = 0;
    LONGLONG llValues = 0;
    if (!ReadValueCount(pDataStream, &llValues))
        return false;
    const LONGLONG llSide = pParameters->MatrixGridSide(llValues);
    const LONGLONG llCurvePoints = pParameters->GetPointsPerCurve();
    if (llSide < 1 || llCurvePoints < 1)
    {
        // No grid: the values are one curve.
        const bool bBuild = !pContext->IsModeCount();
        pDataStream->SeekToBegin();
        CCurve* pCurve = pParameters->ReadMatrixCurve(pDataStream, bBuild);
        if (bBuild && !pCurve)
            return false;
        *pAdded = 1;
        return !pCurve || AddGraph(pCurve, pGraphs, pContext) || pContext->IsModeFirst();
    }
    const LONGLONG llGridValues = llSide * llSide * llCurvePoints;
    const int nDirections = static_cast<int>(std::min<LONGLONG>(llValues / llGridValues, MAX_DIRECTIONS));
    if (pContext->IsModeCount())
    {
        *pAdded = nDirections;
        return true;
    }
    pContext->SetKeepTitles(true);
    const CString strName = pDataStream->GetStreamName();
    const CString strChannel = CMatrixParameters::GetMatrixChannel(strName);
    for (int d = 0; d < nDirections; ++d)
    {
        // Each frame holds the forward and backward grids of its slow direction.
        pDataStream->Seek(VALUES_AT + (d >= 2 ? 2 * llGridValues * VALUE_BYTES : 0), 0);
        CImageSpectroscopyImaging* pMap =
            pParameters->ReadMatrixGridDirection(pDataStream, static_cast<int>(llSide), d, strChannel,
                                                 CMatrixParameters::MatrixGridTitle(d, strChannel, strName));
        if (!pMap)
            return false;
        ++*pAdded;
        if (!AddGraph(pMap, pGraphs, pContext))
            return pContext->IsModeFirst();
    }
    return true;
}
