#include "formats/omicron/MatrixReader.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "foundation/CommonStreamInterface.h"
#include "foundation/Logger.h"
#include "platform/win/CodePage.h"

namespace
{
constexpr LONGLONG BLOCK_HEAD = 12;
constexpr LONGLONG DICTIONARY_HEAD = 8;

LONGLONG BytesLeft(const CCommonStreamInterface* pStream)
{
    return pStream->GetLength() - pStream->GetPosition();
}

// Moves on by the count, never past the end of the stream.
bool Skip(CCommonStreamInterface* pStream, LONGLONG llCount)
{
    if (llCount < 0 || llCount > BytesLeft(pStream))
        return false;
    return pStream->Seek(llCount, 1) >= 0;
}

bool ReadInt32(CCommonStreamInterface* pStream, std::int32_t* pValue)
{
    return BytesLeft(pStream) >= 4 && pStream->Read(pValue, 4) == 4;
}

// A count of entries of at least 4 bytes each, which the rest of the stream can hold.
bool ReadCount(CCommonStreamInterface* pStream, std::int32_t* pCount)
{
    return ReadInt32(pStream, pCount) && *pCount >= 0 && *pCount <= BytesLeft(pStream) / 4;
}

double Number(const CMatrixReader::MatrixValue_t& value)
{
    switch (value.eType)
    {
    case CMatrixReader::MATRIX_VALUE_LONG:
        return value.iLong;
    case CMatrixReader::MATRIX_VALUE_BOOL:
        return value.bBool ? 1.0 : 0.0;
    case CMatrixReader::MATRIX_VALUE_DOUBLE:
        return value.lfDouble;
    default:
        return 0.0;
    }
}

int Integer(const CMatrixReader::MatrixValue_t& value)
{
    const double lfNumber = Number(value);
    if (!(lfNumber > std::numeric_limits<int>::min()) || !(lfNumber < std::numeric_limits<int>::max()))
        return lfNumber > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return static_cast<int>(lfNumber);
}

bool IsKeptGroup(const CString& strGroup)
{
    return strGroup == "XYScanner" || strGroup == "Spectroscopy";
}
} // namespace

std::unique_ptr<CMatrixParameters> CMatrixReader::Make()
{
    return std::make_unique<CMatrixReader>();
}

bool CMatrixReader::ReadMatrixString(CCommonStreamInterface* pStream, CString* pText)
{
    std::int32_t count = 0;
    if (!ReadInt32(pStream, &count) || count < 0 || static_cast<LONGLONG>(count) * 2 > BytesLeft(pStream))
        return false;
    std::u16string text(static_cast<std::size_t>(count), u'\0');
    const unsigned bytes = static_cast<unsigned>(count) * 2;
    if (bytes > 0 && pStream->Read(text.data(), bytes) != bytes)
        return false;
    *pText = Utf16ToAnsi(text);
    return true;
}

bool CMatrixReader::ReadMatrixValue(CCommonStreamInterface* pStream, MatrixValue_t* pValue, bool bSkip4)
{
    char tag[4] = {};
    if ((bSkip4 && !Skip(pStream, 4)) || BytesLeft(pStream) < 4 || pStream->Read(tag, 4) != 4)
        return false;
    MatrixValue_t value;
    if (std::memcmp(tag, "GNOL", 4) == 0)
    {
        std::int32_t iValue = 0;
        if (!ReadInt32(pStream, &iValue))
            return false;
        value.eType = MATRIX_VALUE_LONG;
        value.iLong = iValue;
    }
    else if (std::memcmp(tag, "LOOB", 4) == 0)
    {
        std::int32_t iValue = 0;
        if (!ReadInt32(pStream, &iValue))
            return false;
        value.eType = MATRIX_VALUE_BOOL;
        value.bBool = iValue != 0;
    }
    else if (std::memcmp(tag, "BUOD", 4) == 0)
    {
        if (BytesLeft(pStream) < 8 || pStream->Read(&value.lfDouble, 8) != 8)
            return false;
        value.eType = MATRIX_VALUE_DOUBLE;
    }
    else if (std::memcmp(tag, "GRTS", 4) == 0)
    {
        if (!ReadMatrixString(pStream, &value.strText))
            return false;
        value.eType = MATRIX_VALUE_STRING;
    }
    if (pValue)
        *pValue = value;
    return true;
}

void CMatrixReader::SetMatrixParameter(const CString& strName, const CString& strUnit,
                                       const MatrixValue_t& value)
{
    if (strName == "Width")
        m_params.mWidth = CMeasure(Number(value), "m");
    else if (strName == "Height")
        m_params.mHeight = CMeasure(Number(value), "m");
    else if (strName == "X_Points" || strName == "Points")
        m_params.iPointsPerLine = Integer(value);
    else if (strName == "Y_Points" || strName == "Lines")
        m_params.iLines = Integer(value);
    else if (strName == "X_Offset")
        m_params.mXOffset = CMeasure(Number(value), "m");
    else if (strName == "Y_Offset")
        m_params.mYOffset = CMeasure(Number(value), "m");
    else if (strName == "Raster_Period_Time" || strName == "Raster_Time")
        m_params.lfRasterTime = Number(value);
    else if (strName == "Grid_Mode" || strName == "Scan_Constraint")
        m_params.iGridMode = Integer(value);
    else if (strName == "Zoom")
        m_params.iZoom = Integer(value);
    else if ((strName == "Device_1_Start" || strName == "Alternate_Device_1_Start") && strUnit == "Volt")
        m_params.lfRampStart = Number(value);
    else if ((strName == "Device_1_End" || strName == "Alternate_Device_1_End") && strUnit == "Volt")
        m_params.lfRampEnd = Number(value);
    else if ((strName == "Device_1_Points" || strName == "Alternate_Device_1_Points") && strUnit == "Count")
        m_params.iSpectroscopyPoints = Integer(value);
    else if (strName == "Enable_Device_1_Ramp_Reversal")
        m_params.bRampReversal = Number(value) != 0.0;
}

bool CMatrixReader::ParseMatrixExperiment(CCommonStreamInterface* pStream)
{
    std::int32_t nGroups = 0;
    if (!pStream || !Skip(pStream, BLOCK_HEAD) || !ReadCount(pStream, &nGroups))
        return false;
    for (std::int32_t g = 0; g < nGroups; ++g)
    {
        CString strGroup;
        std::int32_t nParameters = 0;
        if (!ReadMatrixString(pStream, &strGroup) || !ReadCount(pStream, &nParameters))
            return false;
        for (std::int32_t p = 0; p < nParameters; ++p)
        {
            CString strName, strUnit;
            MatrixValue_t value;
            if (!ReadMatrixString(pStream, &strName) || !ReadMatrixString(pStream, &strUnit) ||
                !ReadMatrixValue(pStream, &value, true))
                return false;
            if (IsKeptGroup(strGroup))
                SetMatrixParameter(strName, strUnit, value);
        }
    }
    if (m_params.iLines == -1)
        m_params.iLines = m_params.iPointsPerLine;
    return true;
}

bool CMatrixReader::ParseMatrixDomp(CCommonStreamInterface* pStream)
{
    CString strGroup, strName, strUnit;
    MatrixValue_t value;
    if (!pStream || !Skip(pStream, BLOCK_HEAD) || !ReadMatrixString(pStream, &strGroup) ||
        !ReadMatrixString(pStream, &strName) || !ReadMatrixString(pStream, &strUnit) ||
        !ReadMatrixValue(pStream, &value, true))
        return false;
    if (IsKeptGroup(strGroup))
        SetMatrixParameter(strName, strUnit, value);
    return Skip(pStream, 4);
}

bool CMatrixReader::ParseMatrixDictionary(CCommonStreamInterface* pStream)
{
    m_params.arrChannelNames.clear();
    m_params.arrChannelUnits.clear();
    m_params.arrChannelIds.clear();
    if (!pStream || !Skip(pStream, DICTIONARY_HEAD))
        return false;
    std::int32_t nEntries = 0;
    CString strDropped;
    if (!ReadCount(pStream, &nEntries))
        return false;
    for (std::int32_t i = 0; i < nEntries; ++i)
        if (!Skip(pStream, 16) || !ReadMatrixString(pStream, &strDropped) ||
            !ReadMatrixString(pStream, &strDropped))
            return false;
    if (!ReadCount(pStream, &nEntries))
        return false;
    for (std::int32_t i = 0; i < nEntries; ++i)
    {
        std::int32_t iId = 0;
        CString strName, strUnit;
        if (!Skip(pStream, 4) || !ReadInt32(pStream, &iId) || !Skip(pStream, 8) ||
            !ReadMatrixString(pStream, &strName) || !ReadMatrixString(pStream, &strUnit))
            return false;
        m_params.arrChannelIds.push_back(iId);
        m_params.arrChannelNames.push_back(strName);
        m_params.arrChannelUnits.push_back(strUnit);
    }
    if (!ReadCount(pStream, &nEntries))
        return false;
    for (std::int32_t i = 0; i < nEntries; ++i)
        if (!Skip(pStream, 16) || !ReadMatrixString(pStream, &strDropped))
            return false;
    return true;
}

bool CMatrixReader::ParseMatrixTransfer(CCommonStreamInterface* pStream, DWORD dwLength)
{
    m_params.arrTransferFunctions.clear();
    if (!pStream || static_cast<LONGLONG>(dwLength) > BytesLeft(pStream))
        return false;
    const LONGLONG llEnd = pStream->GetPosition() + static_cast<LONGLONG>(dwLength);
    while (pStream->GetPosition() < llEnd)
    {
        const LONGLONG llEntry = pStream->GetPosition();
        MTRX_zs function;
        CString strDropped;
        std::int32_t nParameters = 0;
        if (!Skip(pStream, 8) || !ReadMatrixString(pStream, &function.strName) ||
            !ReadMatrixString(pStream, &strDropped) || !ReadCount(pStream, &nParameters))
            return false;
        function.strName = function.strName.Left(MTRX_zs::NAME_CHARACTERS);
        function.iKind =
            function.strName == "TFF_MultiLinear1D" ? MTRX_zs::KIND_MULTILINEAR : MTRX_zs::KIND_LINEAR;
        for (std::int32_t p = 0; p < nParameters; ++p)
        {
            CString strName;
            MatrixValue_t value;
            if (!ReadMatrixString(pStream, &strName) || !ReadMatrixValue(pStream, &value, false))
                return false;
            const double lfValue = Number(value);
            if (strName == "Factor")
                function.lfFactor = lfValue;
            else if (strName == "Offset")
                function.lfOffset = lfValue;
            else if (strName == "NeutralFactor")
                function.lfNeutralFactor = lfValue;
            else if (strName == "PreFactor")
                function.lfPreFactor = lfValue;
            else if (strName == "PreOffset")
                function.lfPreOffset = lfValue;
            else if (strName == "Raw_1")
                function.lfRaw1 = lfValue;
        }
        const double lfDivisor = function.lfPreFactor * function.lfNeutralFactor;
        if (function.iKind == MTRX_zs::KIND_MULTILINEAR && lfDivisor != 0.0)
            function.lfMultilinearScale = (function.lfRaw1 - function.lfPreOffset) / lfDivisor;
        m_params.arrTransferFunctions.push_back(function);
        // Every entry moves the block on.
        if (pStream->GetPosition() <= llEntry)
            return false;
    }
    return true;
}

double CMatrixReader::ApplyMatrixTransferFunction(double lfRaw, int iFunction) const
{
    return GetMatrixTransferLine(iFunction).Apply(lfRaw);
}

CMatrixReader::TransferLine_t CMatrixReader::GetMatrixTransferLine(int iFunction) const
{
    TransferLine_t line;
    if (iFunction < 0 || iFunction >= static_cast<int>(m_params.arrTransferFunctions.size()))
        return line;
    const MTRX_zs& function = m_params.arrTransferFunctions[static_cast<std::size_t>(iFunction)];
    line.bMultilinear = function.iKind == MTRX_zs::KIND_MULTILINEAR;
    if ((line.bMultilinear ? function.lfPreFactor * function.lfNeutralFactor : function.lfFactor) == 0.0)
    {
        if (!m_bDivisionLogged)
            LogMessage(
                "[CMatrixReader::ApplyMatrixTransferFunction] The transfer function %s divides by 0: its "
                "values are 0",
                function.strName.GetString());
        m_bDivisionLogged = true;
        return line;
    }
    line.bZero = false;
    line.lfOffset = line.bMultilinear ? function.lfPreOffset : function.lfOffset;
    line.lfFactor = line.bMultilinear ? function.lfMultilinearScale : function.lfFactor;
    return line;
}
