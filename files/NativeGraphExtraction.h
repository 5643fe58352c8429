#pragma once

#include "foundation/GraphExtractionInterface.h"

// The single files of a file of several data sets: images, curves and each frame of a movie as
// their native files, each through a temporary file beside its name. No progress is shown.
class CNativeGraphExtraction : public CGraphExtractionInterface
{
public:
    _eGraphExtractionKind GetExtractionKind(const CGraph* graph) const override;
    int GetNumberOfFrames(const CGraph* movie) const override;
    bool WriteMovieFrame(CGraph* movie, int frame, const CString& path) override;
    bool WriteGraph(CGraph* graph, const CString& path) override;
    void BeginProgress(const CString&, int) override {}
    void StepProgress() override {}
    void EndProgress() override {}
};
