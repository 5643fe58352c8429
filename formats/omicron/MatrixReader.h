#pragma once

#include <memory>
#include <vector>

#include "files/MatrixParameters.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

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

// Omicron MATRIX experiments: a parameter file of tagged little-endian blocks, walked by the format
// table, and the data files its references name, one channel of one run each. The reader keeps the
// record the blocks fill for one walk; the format table makes a fresh reader for every walk. The
// block and value readers stand in MatrixReader.cpp, the data files in MatrixReaderData.cpp.
class CMatrixReader : public CMatrixParameters
{
public:
    // A typed value: its 4-byte type tag, then the value.
    enum _eMatrixValueType
    {
        MATRIX_VALUE_NONE,
        MATRIX_VALUE_LONG,
        MATRIX_VALUE_BOOL,
        MATRIX_VALUE_DOUBLE,
        MATRIX_VALUE_STRING
    };
    struct MatrixValue_t
    {
        _eMatrixValueType eType = MATRIX_VALUE_NONE;
        int iLong = 0;
        bool bBool = false;
        double lfDouble = 0;
        CString strText;
    };

    static std::unique_ptr<CMatrixParameters> Make();

    bool ParseMatrixExperiment(CCommonStreamInterface* pStream) override;
    bool ParseMatrixDomp(CCommonStreamInterface* pStream) override;
    bool ParseMatrixDictionary(CCommonStreamInterface* pStream) override;
    bool ParseMatrixTransfer(CCommonStreamInterface* pStream, DWORD dwLength) override;
    int GetPointsPerCurve() const override { return m_params.iSpectroscopyPoints; }
    CCurve* ReadMatrixCurve(CCommonStreamInterface* pDataStream, bool bBuild) override;
    bool BuildMatrixGridSpectroscopy(const CGraphReader* pReader, CCommonStreamInterface* pDataStream, int n,
                                     CGraphArray* pGraphs, CGraphReaderContext* pContext,
                                     int* pAdded) override;
    bool BuildMatrixImages(const CGraphReader* pReader, CCommonStreamInterface* pDataStream,
                           CGraphArray* pGraphs, CGraphReaderContext* pContext, int* pAdded) override;

    const _sMatrixParameters_t& GetParameters() const { return m_params; }
    // A UTF-16 text: a 32-bit count of units, then the units; false for a count below 0 or beyond
    // the stream.
    static bool ReadMatrixString(CCommonStreamInterface* pStream, CString* pText);
    // After skipping 4 bytes when asked; false when the stream ends inside the value.
    static bool ReadMatrixValue(CCommonStreamInterface* pStream, MatrixValue_t* pValue, bool bSkip4);
    // Stores a value of the groups the reader keeps.
    void SetMatrixParameter(const CString& strName, const CString& strUnit, const MatrixValue_t& value);
    // 0 for an index beyond the functions and for a function that divides by 0.
    double ApplyMatrixTransferFunction(double lfRaw, int iFunction) const;
    // One transfer function taken once for all the values of an image or curve.
    struct TransferLine_t
    {
        bool bZero = true;
        bool bMultilinear = false;
        double lfOffset = 0.0;
        // The multilinear scale, or the linear factor that divides.
        double lfFactor = 0.0;

        double Apply(double lfRaw) const
        {
            return bZero ? 0.0 : bMultilinear ? (lfRaw - lfOffset) * lfFactor : (lfRaw - lfOffset) / lfFactor;
        }
    };
    // Logs a function that divides by 0 as ApplyMatrixTransferFunction does.
    TransferLine_t GetMatrixTransferLine(int iFunction) const;
    // The side N of the square grid of a map of n values; 0 when no grid fits. *pDirections the maps
    // of the file, at most 4.
    int ComputeMatrixGridSize(LONGLONG n, int* pDirections) const;
    // The channel of a data file's name: ".Z_mtrx" gives Z, ".I(V)_mtrx" gives I(V).
    static CString GetMatrixChannel(const CString& strFileName);
    static CString MatrixImageTitle(int iDirection, const CString& strChannel, const CString& strFileName);
    static CString MatrixGridTitle(int iDirection, const CString& strChannel, const CString& strFileName);

private:
    // The data file's stored value count, when it lies in the file.
    bool ReadValueCount(CCommonStreamInterface* pStream, LONGLONG* pCount) const;
    // The channel's dictionary index, its unit and transfer function.
    void LookUpChannel(CCommonStreamInterface* pStream, CString* pChannel, CString* pUnit,
                       int* pFunction) const;
    CImageSTM* ReadMatrixImage(CCommonStreamInterface* pStream, LONGLONG llFrameStart, int iDirection,
                               const CString& strTitle, int iFunction, const CString& strUnit) const;
    CImageSpectroscopyImaging* ReadMatrixSpectroscopyMap(CCommonStreamInterface* pStream, int N,
                                                         int iDirection, const CString& strTitle,
                                                         int iFunction, const CString& strUnit) const;

    _sMatrixParameters_t m_params;
    // Transfer functions that would divide by 0 are logged once a walk.
    mutable bool m_bDivisionLogged = false;
};
