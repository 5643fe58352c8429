#include "files/NativeGraphExtraction.h"

#include <memory>

#include "data/Graph.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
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

int CNativeGraphExtraction::GetNumberOfFrames(const CGraph* movie) const
{
    const auto* pMovie = dynamic_cast<const CImageMovie*>(movie);
    return pMovie ? pMovie->GetNumberOfFrames(false) : 0;
}

bool CNativeGraphExtraction::WriteMovieFrame(CGraph* movie, int frame, const CString& path)
{
    auto* pMovie = dynamic_cast<CImageMovie*>(movie);
    const std::unique_ptr<CImageSTM> pFrame =
        pMovie && frame >= 0 && frame < pMovie->GetNumberOfFrames(false)
            ? pMovie->GetFrameImage(pMovie->GetFrameOfPosition(frame), FALSE, "", "")
            : nullptr;
    if (!pFrame)
    {
        LogMessage("[CNativeGraphExtraction] Frame %d has no image to write: %s", frame, path.GetString());
        return false;
    }
    return CGraph::SaveNativeFileThroughTemporaryFile(pFrame.get(), path) != FALSE;
}

bool CNativeGraphExtraction::WriteGraph(CGraph* graph, const CString& path)
{
    return CGraph::SaveNativeFileThroughTemporaryFile(graph, path) != FALSE;
}
