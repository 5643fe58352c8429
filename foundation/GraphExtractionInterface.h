#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CGraph;

// What splitting a multi-data file needs of its graphs and of the window showing the progress;
// the data model and the status bar fill it.
enum _eGraphExtractionKind
{
    GRAPH_EXTRACTION_OTHER,
    GRAPH_EXTRACTION_MOVIE,
    GRAPH_EXTRACTION_IMAGE,
    GRAPH_EXTRACTION_CURVE_FZ,
    GRAPH_EXTRACTION_CURVE_IV,
    GRAPH_EXTRACTION_CURVE_IZ,
    GRAPH_EXTRACTION_CURVE_ZV,
    GRAPH_EXTRACTION_CURVE,
    GRAPH_EXTRACTION_SPECTROSCOPY_IMAGING
};

class CGraphExtractionInterface
{
public:
    virtual ~CGraphExtractionInterface() = default;

    // The first of movie, image, curve (by its kind), spectroscopy imaging that the graph is.
    virtual _eGraphExtractionKind GetExtractionKind(const CGraph* graph) const = 0;
    // The frames the movie shows (its enabled frames).
    virtual int GetNumberOfFrames(const CGraph* movie) const = 0;
    // Writes the frame-th of the frames the movie shows, with the movie's header items, as a
    // native image file at path.
    virtual bool WriteMovieFrame(CGraph* movie, int frame, const CString& path) = 0;
    // Writes an image, a curve or a spectroscopy map as its native file at path.
    virtual bool WriteGraph(CGraph* graph, const CString& path) = 0;

    virtual void BeginProgress(const CString& text, int steps) = 0;
    virtual void StepProgress() = 0;
    virtual void EndProgress() = 0;
};
