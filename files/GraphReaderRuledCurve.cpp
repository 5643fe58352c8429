#include <memory>

#include "data/Curve.h"
#include "data/CurveFZ.h"
#include "data/CurveHistogram.h"
#include "data/CurveIV.h"
#include "data/CurveIZ.h"
#include "data/CurveProfile.h"
#include "data/CurveZV.h"
#include "data/Graph.h"
#include "files/GraphReader.h"
#include "files/GraphReaderContext.h"
#include "foundation/Logger.h"
#include "foundation/ZoltStream.h"

namespace
{
// The kind the file does not say: the caller's file type, else the file name's.
std::unique_ptr<CCurve> MakeCurve(int iFileType)
{
    switch (iFileType)
    {
    case GRAPH_FILE_TYPE_CURVE_IZ:
        return std::make_unique<CCurveIZ>("\xC5", "nA", 0);
    case GRAPH_FILE_TYPE_CURVE_ZV:
        return std::make_unique<CCurveZV>("V", "nm", 0);
    case GRAPH_FILE_TYPE_CURVE_FZ:
        return std::make_unique<CCurveFZ>("nm", "V", 0);
    case GRAPH_FILE_TYPE_PROFILE:
        return std::make_unique<CCurveProfile>("nm", "nm", 0);
    case GRAPH_FILE_TYPE_HISTOGRAM:
        return std::make_unique<CCurveHistogram>("nm", "events", 0);
    default:
        return std::make_unique<CCurveIV>("V", "nA", 0);
    }
}
} // namespace

int CGraphReader::ReadEventsTextFile(CZoltStream* pStream, CGraphArray* pGraphs,
                                     CGraphReaderContext* pContext) const
{
    if (!pStream || !pGraphs || !pContext)
        return GRAPH_READ_INTERNAL_FAILURE;
    const int iFileType = pContext->m_iExpectedType != GRAPH_FILE_TYPE_NONE
                              ? pContext->m_iExpectedType
                              : CGraph::GetFileTypeFromName(pStream->GetFileName());
    std::unique_ptr<CCurve> pCurve = MakeCurve(iFileType);
    // The rule of the first line is skipped; the header runs to the next rule.
    if (!ReadOldCurveBlock(pStream, pCurve.get(), true, false, false))
    {
        LogMessage("[CGraphReader::ReadEventsTextFile] %s holds no curve",
                   pStream->GetFileName().GetString());
        return GRAPH_READ_UNREADABLE;
    }
    AddGraph(pCurve.release(), pGraphs, pContext);
    return GRAPH_READ_OK;
}
