#pragma once

#include <memory>
#include <vector>

#include "files/MatrixParameters.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CImageSTM;
class CImageSpectroscopyImaging;

// Omicron MATRIX experiments: a parameter file of tagged little-endian blocks, walked by the format
// table, and the data files its references name, one channel of one run each. The reader keeps the
// record the blocks fill for one walk; the format table makes a fresh reader for every walk. The
// block and value readers stand in MatrixReader.cpp, the decoding of the data files' directions in
// MatrixReaderData.cpp.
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
    CCurve* ReadMatrixCurve(CCommonStreamInterface* pDataStream, bool bBuild) override;
    int MatrixGridSide(LONGLONG llValues) const override;
    CImageSTM* ReadMatrixImageDirection(CCommonStreamInterface* pDataStream, int iDirection, bool bTrace,
                                        const CString& strChannel, const CString& strTitle) override;
    CImageSpectroscopyImaging* ReadMatrixGridDirection(CCommonStreamInterface* pDataStream, int iSide,
                                                       int iDirection, const CString& strChannel,
                                                       const CString& strTitle) override;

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

private:
    // The channel's unit and transfer function.
    void LookUpChannel(const CString& strChannel, CString* pUnit, int* pFunction) const;

    // Transfer functions that would divide by 0 are logged once a walk.
    mutable bool m_bDivisionLogged = false;
};
