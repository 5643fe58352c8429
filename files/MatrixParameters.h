#pragma once

#include <memory>

#include "files/GraphReader.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CCurve;
class CGraphReaderContext;

// The working record of a walk over a MATRIX parameter file and the parsers and builders that
// know its payloads and data files. The walk fixes only the order of the blocks and calls; the
// separate MATRIX reader registers a maker of its record. Each parse reads its payload from the
// block's start (after tag and length) and answers false when it cannot.
class CMatrixParameters
{
public:
    virtual ~CMatrixParameters() = default;

    virtual bool ParseMatrixExperiment(CCommonStreamInterface* pStream) = 0;
    virtual bool ParseMatrixDomp(CCommonStreamInterface* pStream) = 0;
    virtual bool ParseMatrixDictionary(CCommonStreamInterface* pStream) = 0;
    virtual bool ParseMatrixTransfer(CCommonStreamInterface* pStream, DWORD dwLength) = 0;
    // Points of each spectroscopy curve, as the experiment parameters give them.
    virtual int GetPointsPerCurve() const = 0;

    // The single curve of a spectroscopy data file, a new curve or null; without bBuild the values
    // are only passed over and nothing is built.
    virtual CCurve* ReadMatrixCurve(CCommonStreamInterface* pDataStream, bool bBuild) = 0;
    // The data file as an n x n grid of curves, or its images, handed over with AddGraph; the
    // number handed over in *pAdded. False on failure.
    virtual bool BuildMatrixGridSpectroscopy(const CGraphReader* pReader, CCommonStreamInterface* pDataStream,
                                             int n, CGraphArray* pGraphs, CGraphReaderContext* pContext,
                                             int* pAdded) = 0;
    virtual bool BuildMatrixImages(const CGraphReader* pReader, CCommonStreamInterface* pDataStream,
                                   CGraphArray* pGraphs, CGraphReaderContext* pContext, int* pAdded) = 0;
};

// Makes a fresh working record for one walk; null while no MATRIX reader is registered.
using MatrixParametersMaker_t = std::unique_ptr<CMatrixParameters> (*)();
MatrixParametersMaker_t GetMatrixParametersMaker();
void SetMatrixParametersMaker(MatrixParametersMaker_t pfnMaker);
