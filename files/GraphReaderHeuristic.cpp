#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/ImageSTM.h"
#include "files/DataSectionHelpers.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "files/HeuristicConfiguration.h"
#include "files/HeuristicLayout.h"
#include "files/HeuristicOpenBuilders.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

CCurve* CGraphReader::ReadRawCurves(CCommonStreamInterface* pStream, LONGLONG llOffset, int nPoints,
                                    int nCurves, bool bReverseBytes, bool bUnsigned, int iDataType,
                                    double lfXStart, double lfXEnd, double lfYMinimum, double lfYMaximum,
                                    int iSet) const
{
    if (!pStream)
        return nullptr;
    if (iDataType == RAW_DATA_HEURISTIC_CURVES)
    {
        CHeuristicOpenBuilders* pBuilders = GetHeuristicOpenBuilders();
        return pBuilders ? pBuilders->ReadHeuristicType10Curves(pStream, llOffset) : nullptr;
    }
    const long long bytes = RawValueBytes(iDataType);
    if (nPoints <= 0 || nCurves <= 0 || iSet < 0 || llOffset < 0)
        return nullptr;
    // The set and every one before it lie in the stream.
    const long long setBytes = RawBlockBytes(iDataType, nPoints, nCurves);
    const long long llLength = pStream->GetLength();
    if (setBytes < 0 || llOffset > llLength ||
        setBytes > (llLength - llOffset) / (static_cast<long long>(iSet) + 1))
    {
        LogMessage("[CGraphReader::ReadRawCurves] Set %d of %d x %d values lies beyond the file", iSet,
                   nCurves, nPoints);
        return nullptr;
    }
    try
    {
        auto pCurve = std::make_unique<CCurve>("", "", 0);
        if (!pCurve->SetSize(nCurves, nPoints, true))
            return nullptr;
        pStream->Seek(llOffset + setBytes * iSet, 0);
        std::vector<unsigned char> line(static_cast<std::size_t>(bytes * nPoints));
        double lfSmallest = std::numeric_limits<double>::max();
        double lfLargest = std::numeric_limits<double>::lowest();
        for (int i = 0; i < nCurves; ++i)
        {
            if (pStream->Read(line.data(), static_cast<unsigned>(line.size())) != line.size())
                return nullptr;
            double* pX = pCurve->GetXLine(i);
            double* pY = pCurve->GetYLine(i);
            for (int j = 0; j < nPoints; ++j)
            {
                pX[j] = lfXStart + j * (lfXEnd - lfXStart) / nPoints;
                pY[j] = DecodeRawValue(line.data() + j * bytes, iDataType, bUnsigned, bReverseBytes);
                lfSmallest = std::min(lfSmallest, pY[j]);
                lfLargest = std::max(lfLargest, pY[j]);
            }
        }
        pCurve->UpdateLimits(false);
        const double lfSpan = lfLargest - lfSmallest;
        for (int i = 0; i < nCurves; ++i)
        {
            double* pY = pCurve->GetYLine(i);
            for (int j = 0; j < nPoints; ++j)
                pY[j] = lfSpan > 0.0 ? lfYMinimum + (pY[j] - lfSmallest) * (lfYMaximum - lfYMinimum) / lfSpan
                                     : lfYMinimum;
        }
        pCurve->UpdateLimits(false);
        pCurve->SetXAxisText(CFormattedString("X[#x]", true));
        pCurve->SetXUnit("nm");
        pCurve->SetYAxisText(CFormattedString("Y[#y]", true));
        pCurve->SetYUnit("V");
        return pCurve.release();
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphReader::ReadRawCurves] Out of memory for %d x %d values", nCurves, nPoints);
        return nullptr;
    }
}

int CGraphReader::ReadHeuristicGraph(CZoltStream* pStream, int iIndex, const CHeuristicConfiguration* pConfig,
                                     CGraph** ppGraph) const
{
    if (!pStream || !pConfig || !ppGraph)
        return GRAPH_READ_INTERNAL_FAILURE;
    *ppGraph = nullptr;
    if (iIndex < 0 || iIndex >= pConfig->GetGraphCount())
        return GRAPH_READ_NO_SUCH_GRAPH;
    CGraph* pGraph = nullptr;
    CHeuristicOpenBuilders* pBuilders = GetHeuristicOpenBuilders();
    if (pConfig->bImage)
    {
        if (pBuilders)
            pGraph = pBuilders->BuildHeuristicImage(pStream, *pConfig, iIndex, pConfig->xUnit, pConfig->yUnit,
                                                    pConfig->zUnit);
        if (pGraph)
            pBuilders->ApplyAutomaticProcesses(pGraph);
    }
    else
        pGraph =
            ReadRawCurves(pStream, pConfig->llDataOffset, pConfig->nPointsPerCurve, pConfig->nCurvesPerSet,
                          pConfig->bReverseBytes, pConfig->bUnsigned, pConfig->iDataType, pConfig->lfXStart,
                          pConfig->lfXEnd, pConfig->lfYMinimum, pConfig->lfYMaximum, iIndex);
    if (!pGraph)
        return GRAPH_READ_UNREADABLE;
    CGraphArray graphs;
    graphs.Add(pGraph);
    CGraphReaderContext context;
    const int iResult = NameReadGraphs(pStream, &graphs, &context, 0);
    if (iResult != GRAPH_READ_OK)
    {
        delete pGraph;
        return iResult;
    }
    *ppGraph = pGraph;
    return GRAPH_READ_OK;
}

int CGraphReader::ReadHeuristicGraphs(CZoltStream* pStream, CGraphArray* pGraphs,
                                      const CHeuristicConfiguration* pConfig) const
{
    if (!pStream || !pGraphs || !pConfig)
        return GRAPH_READ_INTERNAL_FAILURE;
    const int nIndices = pConfig->GetGraphCount();
    // Raw sets and frames beyond the file cannot be read, so a count beyond it is not walked to its
    // end; a text holds one image.
    long long nWalked = nIndices;
    const bool bText = pConfig->bImage ? pConfig->iDataType >= HEURISTIC_TEXT_MATRIX
                                       : pConfig->iDataType == RAW_DATA_HEURISTIC_CURVES;
    if (pConfig->bImage && bText)
        nWalked = std::min(nWalked, 1LL);
    else if (!bText)
    {
        const long long setBytes =
            pConfig->bImage ? RawBlockBytes(pConfig->iDataType, std::max(pConfig->nColumns, 1),
                                            std::max(pConfig->nRows, 1))
                            : RawBlockBytes(pConfig->iDataType, std::max(pConfig->nPointsPerCurve, 1),
                                            std::max(pConfig->nCurvesPerSet, 1));
        const long long bytes = std::max<LONGLONG>(pStream->GetLength() - pConfig->llDataOffset, 0);
        nWalked = setBytes < 0 ? 0 : std::min<long long>(nWalked, bytes / setBytes);
    }
    int nRead = 0;
    for (int i = 0; i < nWalked; ++i)
    {
        CGraph* pGraph = nullptr;
        if (ReadHeuristicGraph(pStream, i, pConfig, &pGraph) != GRAPH_READ_OK)
            continue;
        pGraphs->Add(pGraph);
        ++nRead;
    }
    if (nRead == 0)
        return GRAPH_READ_UNREADABLE;
    return nRead < nIndices ? GRAPH_READ_PARTIAL : GRAPH_READ_OK;
}
