#pragma once

#include "foundation/GraphExtractionInterface.h"

// The single files of a file of several data sets: images and curves as their native files,
// each through a temporary file beside its name. Movies have no frames to write until they open
// as documents. No progress is shown.
class CNativeGraphExtraction : public CGraphExtractionInterface
{
public:
    _eGraphExtractionKind GetExtractionKind(const CGraph* graph) const override;
    int GetNumberOfFrames(const CGraph*) const override { return 0; }
    bool WriteMovieFrame(CGraph* movie, int frame, const CString& path) override;
    bool WriteGraph(CGraph* graph, const CString& path) override;
    void BeginProgress(const CString&, int) override {}
    void StepProgress() override {}
    void EndProgress() override {}
};
