#include "files/NativeGraphExtraction.h"

#include "data/Graph.h"
#include "foundation/Logger.h"

_eGraphExtractionKind CNativeGraphExtraction::GetExtractionKind(const CGraph* graph) const
{
    if (!graph)
        return GRAPH_EXTRACTION_OTHER;
    if (graph->IsMovie())
        return GRAPH_EXTRACTION_MOVIE;
    if (graph->IsImageSTM())
        return GRAPH_EXTRACTION_IMAGE;
    if (graph->IsCurveFZ())
        return GRAPH_EXTRACTION_CURVE_FZ;
    if (graph->IsCurveIV())
        return GRAPH_EXTRACTION_CURVE_IV;
    if (graph->IsCurveIZ())
        return GRAPH_EXTRACTION_CURVE_IZ;
    if (graph->IsCurveZV())
        return GRAPH_EXTRACTION_CURVE_ZV;
    if (graph->IsCurve())
        return GRAPH_EXTRACTION_CURVE;
    if (graph->IsSpectroscopyImaging())
        return GRAPH_EXTRACTION_SPECTROSCOPY_IMAGING;
    return GRAPH_EXTRACTION_OTHER;
}

bool CNativeGraphExtraction::WriteMovieFrame(CGraph*, int, const CString& path)
{
    LogMessage("[CNativeGraphExtraction] Movie frames cannot be written yet: %s", path.GetString());
    return false;
}

bool CNativeGraphExtraction::WriteGraph(CGraph* graph, const CString& path)
{
    return CGraph::SaveNativeFileThroughTemporaryFile(graph, path) != FALSE;
}
