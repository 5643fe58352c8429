#pragma once

#include <memory>
#include <vector>

#include "files/GraphReader.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCommonStreamInterface;
class CCurve;
class CGraphReaderContext;
class CImageSTM;
class CImageSpectroscopyImaging;

// One transfer function of the XFER block: raw integers of a channel to physical values.
struct MTRX_zs
{
    static constexpr int KIND_LINEAR = 1;
    static constexpr int KIND_MULTILINEAR = 2;
    static constexpr int NAME_CHARACTERS = 511;

    int iKind = KIND_LINEAR;
    double lfFactor = 1.0;
    double lfOffset = 0.0;
    double lfNeutralFactor = 1.0;
    double lfPreFactor = 1.0;
    double lfPreOffset = 0.0;
    double lfRaw1 = 1.0;
    double lfMultilinearScale = 0.0;
    CString strName = "TFF_Linear1D";
};

// The experiment as the blocks before a data file reference describe it.
struct _sMatrixParameters_t
{
    int iDirections = 0;
    int iLines = 0;
    int iPointsPerLine = 0;
    int iSpectroscopyPoints = 0;
    int iGridMode = 0;
    int iZoom = 1;
    bool bRampReversal = false;
    double lfRampStart = 0;
    double lfRampEnd = 0;
    double lfRasterTime = 0;
    CMeasure mWidth{0.0, "m"};
    CMeasure mHeight{0.0, "m"};
    CMeasure mXOffset{0.0, "m"};
    CMeasure mYOffset{0.0, "m"};
    std::vector<CString> arrChannelNames;
    std::vector<CString> arrChannelUnits;
    std::vector<int> arrChannelIds;
    std::vector<MTRX_zs> arrTransferFunctions;
};

// The working record of a walk over a MATRIX parameter file and the parsers and decoders that
// know its payloads and the values of its data files. The walk and the data-file readers of the
// format table fix the order of the blocks, directions and calls; the separate MATRIX reader
// registers a maker of its record. Each parse reads its payload from the block's start (after tag
// and length) and answers false when it cannot.
class CMatrixParameters
{
public:
    virtual ~CMatrixParameters() = default;

    virtual bool ParseMatrixExperiment(CCommonStreamInterface* pStream) = 0;
    virtual bool ParseMatrixDomp(CCommonStreamInterface* pStream) = 0;
    virtual bool ParseMatrixDictionary(CCommonStreamInterface* pStream) = 0;
    virtual bool ParseMatrixTransfer(CCommonStreamInterface* pStream, DWORD dwLength) = 0;

    // The single curve of a spectroscopy data file, a new curve or null; without bBuild the values
    // are only passed over and nothing is built.
    virtual CCurve* ReadMatrixCurve(CCommonStreamInterface* pDataStream, bool bBuild) = 0;
    // The side of the square grid of spectra a data file of llValues stored values holds; 0 when
    // no grid fits.
    virtual int MatrixGridSide(LONGLONG llValues) const = 0;
    // One scan direction of an image data file (0 trace up, 1 retrace up, 2 trace down,
    // 3 retrace down) from the stream's position, where that direction's frame begins; a new image
    // or null.
    virtual CImageSTM* ReadMatrixImageDirection(CCommonStreamInterface* pDataStream, int iDirection,
                                                bool bTrace, const CString& strChannel,
                                                const CString& strTitle) = 0;
    // One direction's grid of iSide x iSide spectra from the stream's position, where that
    // direction's frame begins; a new data set or null.
    virtual CImageSpectroscopyImaging* ReadMatrixGridDirection(CCommonStreamInterface* pDataStream, int iSide,
                                                               int iDirection, const CString& strChannel,
                                                               const CString& strTitle) = 0;

    // What the blocks gave; the data-file readers set the image size a file without one implies
    // and the number of directions read.
    _sMatrixParameters_t& GetParameters() { return m_params; }
    const _sMatrixParameters_t& GetParameters() const { return m_params; }
    // Points of each spectroscopy curve, as the experiment parameters give them.
    int GetPointsPerCurve() const { return m_params.iSpectroscopyPoints; }

    // The channel of a data file's name: ".Z_mtrx" gives Z, ".I(V)_mtrx" gives I(V).
    static CString GetMatrixChannel(const CString& strFileName);
    // The titles of a direction's image and spectroscopy grid; empty beyond the four directions.
    static CString MatrixImageTitle(int iDirection, const CString& strChannel, const CString& strFileName);
    static CString MatrixGridTitle(int iDirection, const CString& strChannel, const CString& strFileName);
    // The largest integer whose square is at most llValue; 0 below 1.
    static LONGLONG IntegerSquareRoot(LONGLONG llValue);

protected:
    _sMatrixParameters_t m_params;
};

// Makes a fresh working record for one walk; null while no MATRIX reader is registered.
using MatrixParametersMaker_t = std::unique_ptr<CMatrixParameters> (*)();
MatrixParametersMaker_t GetMatrixParametersMaker();
void SetMatrixParametersMaker(MatrixParametersMaker_t pfnMaker);
