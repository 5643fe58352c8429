#include "formats/netcdf/NetCDFFile.h"

#include <algorithm>
#include <cstring>

#include "foundation/CommonStreamInterface.h"

namespace
{
constexpr std::int32_t TAG_ABSENT = 0;
constexpr std::int32_t TAG_DIMENSIONS = 10;
constexpr std::int32_t TAG_VARIABLES = 11;
constexpr std::int32_t TAG_ATTRIBUTES = 12;
// Every element of a list takes at least one 32-bit integer.
constexpr LONGLONG SMALLEST_ELEMENT = 4;

// Big-endian elements of the width turned into the machine's order.
void Reverse(unsigned char* pBytes, std::size_t size, int iWidth)
{
    for (std::size_t i = 0; i + static_cast<std::size_t>(iWidth) <= size;
         i += static_cast<std::size_t>(iWidth))
        std::reverse(pBytes + i, pBytes + i + iWidth);
}
} // namespace

int CNetCDFFile::TypeWidth(int iType)
{
    static constexpr int WIDTHS[] = {0, 1, 1, 2, 4, 4, 8};
    return iType >= 1 && iType <= 6 ? WIDTHS[iType] : 0;
}

std::unique_ptr<CNetCdfParser> CNetCDFFile::Make()
{
    return std::make_unique<CNetCDFFile>();
}

bool CNetCDFFile::ReadByte(std::uint8_t* pValue)
{
    return m_pStream->IsOpen() && m_pStream->Read(pValue, 1) == 1;
}

bool CNetCDFFile::ReadInt(std::int32_t* pValue)
{
    return m_pStream->IsOpen() && m_pStream->GetLength() - m_pStream->GetPosition() >= 4 &&
           m_pStream->Read(pValue, 4, true) == 4;
}

bool CNetCDFFile::ReadCount(std::int32_t* pValue)
{
    return ReadInt(pValue) && *pValue >= 0;
}

bool CNetCDFFile::ReadName(CString* pName)
{
    std::int32_t iLength = 0;
    if (!ReadCount(&iLength))
        return false;
    const std::int64_t iPadded = PadTo4(iLength);
    if (iPadded > static_cast<std::int64_t>(m_pStream->GetLength() - m_pStream->GetPosition()))
        return false;
    std::vector<char> bytes(static_cast<std::size_t>(iPadded));
    if (iPadded > 0 &&
        m_pStream->Read(bytes.data(), static_cast<unsigned>(iPadded)) != static_cast<unsigned>(iPadded))
        return false;
    const auto end = std::find(bytes.begin(), bytes.begin() + iLength, '\0');
    *pName = CString(std::string(bytes.begin(), end).c_str());
    return true;
}

bool CNetCDFFile::ReadListHead(std::int32_t iTag, std::int32_t* pCount)
{
    std::int32_t iRead = 0;
    if (!ReadInt(&iRead) || !ReadInt(pCount))
        return false;
    if (iRead == TAG_ABSENT)
        return *pCount == 0;
    if (iRead != iTag)
        return false;
    *pCount = std::max(*pCount, 0);
    return *pCount <= (m_pStream->GetLength() - m_pStream->GetPosition()) / SMALLEST_ELEMENT;
}

bool CNetCDFFile::ReadAttribute(CNetCDFAtt* pAttribute)
{
    std::int32_t iType = 0;
    std::int32_t nValues = 0;
    if (!ReadName(&pAttribute->m_strName) || !ReadInt(&iType) || TypeWidth(iType) == 0 ||
        !ReadCount(&nValues))
        return false;
    const int iWidth = TypeWidth(iType);
    const LONGLONG llBytes = static_cast<LONGLONG>(nValues) * iWidth;
    const LONGLONG llPadded = (llBytes + 3) / 4 * 4;
    if (llPadded > m_pStream->GetLength() - m_pStream->GetPosition())
        return false;
    pAttribute->m_arrValues.reserve(static_cast<std::size_t>(nValues));
    for (std::int32_t i = 0; i < nValues; ++i)
    {
        unsigned char bytes[8] = {};
        if (m_pStream->Read(bytes, static_cast<unsigned>(iWidth), true) != static_cast<unsigned>(iWidth))
            return false;
        CNetCDFDataElem value;
        std::uint64_t ullBits = 0;
        std::memcpy(&ullBits, bytes, static_cast<std::size_t>(iWidth));
        value.ullBits = ullBits;
        value.iType = iType <= 2 ? CNetCDFDataElem::TYPE_BYTE : iType;
        pAttribute->m_arrValues.push_back(value);
    }
    for (LONGLONG i = llBytes; i < llPadded; ++i)
    {
        std::uint8_t dropped = 0;
        if (!ReadByte(&dropped))
            return false;
    }
    return true;
}

bool CNetCDFFile::ReadAttributes(std::vector<CNetCDFAtt>* pList)
{
    std::int32_t nAttributes = 0;
    if (!ReadListHead(TAG_ATTRIBUTES, &nAttributes))
        return false;
    for (std::int32_t i = 0; i < nAttributes; ++i)
    {
        CNetCDFAtt attribute;
        if (!ReadAttribute(&attribute))
            return false;
        pList->push_back(attribute);
    }
    return true;
}

bool CNetCDFFile::ReadVariable(CNetCDFVar* pVariable)
{
    std::int32_t nDimensions = 0;
    if (!ReadName(&pVariable->m_strName) || !ReadCount(&nDimensions) ||
        nDimensions > (m_pStream->GetLength() - m_pStream->GetPosition()) / 4)
        return false;
    for (std::int32_t i = 0; i < nDimensions; ++i)
    {
        std::int32_t iId = 0;
        if (!ReadCount(&iId))
            return false;
        pVariable->m_arrDimIds.push_back(iId);
    }
    std::vector<CNetCDFAtt> attributes;
    std::int32_t iType = 0, iSize = 0, iBegin = 0;
    if (!ReadAttributes(&attributes) || !ReadInt(&iType) || TypeWidth(iType) == 0 || !ReadCount(&iSize) ||
        !ReadCount(&iBegin))
        return false;
    // The data a variable names lie in the file.
    if (static_cast<LONGLONG>(iBegin) + iSize > m_pStream->GetLength())
        return false;
    pVariable->m_arrAtts = std::move(attributes);
    pVariable->m_iType = iType;
    pVariable->m_iSize = iSize;
    pVariable->m_iBegin = iBegin;
    return true;
}

BOOL CNetCDFFile::Read(CCommonStreamInterface* pStream)
{
    // One object reads one header.
    if (!pStream || m_pStream)
        return FALSE;
    m_pStream = pStream;
    pStream->SeekToBegin();
    char magic[4] = {};
    std::int32_t nRecords = 0;
    if (pStream->Read(magic, 4) != 4 || std::memcmp(magic, "CDF\x01", 4) != 0 || !ReadCount(&nRecords))
        return FALSE;
    std::int32_t nDimensions = 0;
    if (!ReadListHead(TAG_DIMENSIONS, &nDimensions))
        return FALSE;
    for (std::int32_t i = 0; i < nDimensions; ++i)
    {
        CNetCDFDim dimension;
        std::int32_t iLength = 0;
        if (!ReadName(&dimension.m_strName) || !ReadCount(&iLength))
            return FALSE;
        dimension.m_iLength = iLength;
        m_arrDims.push_back(dimension);
    }
    if (!ReadAttributes(&m_arrGlobalAtts))
        return FALSE;
    std::int32_t nVariables = 0;
    if (!ReadListHead(TAG_VARIABLES, &nVariables))
        return FALSE;
    for (std::int32_t i = 0; i < nVariables; ++i)
    {
        CNetCDFVar variable;
        if (!ReadVariable(&variable))
            return FALSE;
        m_arrVars.push_back(variable);
    }
    return TRUE;
}

BOOL CNetCDFFile::FindDimLength(const CString& strName, int* pLength) const
{
    for (const CNetCDFDim& dimension : m_arrDims)
        if (dimension.m_strName == strName)
        {
            *pLength = dimension.m_iLength;
            return TRUE;
        }
    return FALSE;
}

const CNetCDFVar* CNetCDFFile::FindVar(const CString& strName) const
{
    for (const CNetCDFVar& variable : m_arrVars)
        if (variable.m_strName == strName)
            return &variable;
    return nullptr;
}

const CNetCDFVar* CNetCDFFile::GetVar(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetVarCount() ? &m_arrVars[static_cast<std::size_t>(iIndex)] : nullptr;
}

const CNetCDFAtt* CNetCDFFile::GetGlobalAtt(int iIndex) const
{
    return iIndex >= 0 && iIndex < GetGlobalAttCount() ? &m_arrGlobalAtts[static_cast<std::size_t>(iIndex)]
                                                       : nullptr;
}

const CNetCDFAtt* CNetCDFFile::FindVarAtt(const CString& strVariable, const CString& strAttribute) const
{
    const CNetCDFVar* pVariable = FindVar(strVariable);
    if (!pVariable)
        return nullptr;
    for (const CNetCDFAtt& attribute : pVariable->m_arrAtts)
        if (attribute.m_strName == strAttribute)
            return &attribute;
    return nullptr;
}

BOOL CNetCDFFile::GetVarType(const CString& strName, int* pType) const
{
    const CNetCDFVar* pVariable = FindVar(strName);
    if (pVariable)
        *pType = pVariable->m_iType;
    return pVariable ? TRUE : FALSE;
}

BOOL CNetCDFFile::GetVarSize(const CString& strName, int* pSize) const
{
    const CNetCDFVar* pVariable = FindVar(strName);
    if (pVariable)
        *pSize = pVariable->m_iSize;
    return pVariable ? TRUE : FALSE;
}

const CNetCDFVar* CNetCDFFile::ReadVarData(const CString& strName, void* pBuffer, int iIndex) const
{
    const CNetCDFVar* pVariable = iIndex != -1 ? GetVar(iIndex) : FindVar(strName);
    if (!pVariable || !m_pStream || !pBuffer)
        return nullptr;
    const LONGLONG llBegin = pVariable->m_iBegin;
    if (m_pStream->Seek(llBegin, 0) != llBegin ||
        !m_pStream->ReadExactly(pBuffer, static_cast<std::size_t>(pVariable->m_iSize)))
        return nullptr;
    return pVariable;
}

BOOL CNetCDFFile::ReadConverted(const CString& strName, void* pBuffer, int iIndex, int iWidth) const
{
    const CNetCDFVar* pVariable = iIndex != -1 ? GetVar(iIndex) : FindVar(strName);
    if (!pVariable || pVariable->m_iSize % iWidth != 0 || !ReadVarData(strName, pBuffer, iIndex))
        return FALSE;
    Reverse(static_cast<unsigned char*>(pBuffer), static_cast<std::size_t>(pVariable->m_iSize), iWidth);
    return TRUE;
}

BOOL CNetCDFFile::ReadVarData8(const CString& strName, void* pBuffer, int iIndex) const
{
    return ReadConverted(strName, pBuffer, iIndex, 1);
}

BOOL CNetCDFFile::ReadVarData16(const CString& strName, void* pBuffer, int iIndex) const
{
    return ReadConverted(strName, pBuffer, iIndex, 2);
}

BOOL CNetCDFFile::ReadVarData32(const CString& strName, void* pBuffer, int iIndex) const
{
    return ReadConverted(strName, pBuffer, iIndex, 4);
}

BOOL CNetCDFFile::ReadVarData64(const CString& strName, void* pBuffer, int iIndex) const
{
    return ReadConverted(strName, pBuffer, iIndex, 8);
}

BOOL CNetCDFFile::GetScalar(const CString& strName, double* pValue) const
{
    const CNetCDFVar* pVariable = FindVar(strName);
    if (!pVariable || !pVariable->m_arrDimIds.empty() || !m_pStream)
        return FALSE;
    const int iWidth = TypeWidth(pVariable->m_iType);
    unsigned char bytes[8] = {};
    const LONGLONG llBegin = pVariable->m_iBegin;
    if (m_pStream->Seek(llBegin, 0) != llBegin ||
        m_pStream->Read(bytes, static_cast<unsigned>(iWidth), true) != static_cast<unsigned>(iWidth))
        return FALSE;
    CNetCDFDataElem value;
    std::memcpy(&value.ullBits, bytes, static_cast<std::size_t>(iWidth));
    value.iType = pVariable->m_iType <= 2 ? CNetCDFDataElem::TYPE_BYTE : pVariable->m_iType;
    *pValue = value.GetValue();
    return TRUE;
}

BOOL CNetCDFFile::GetAttText(const CString& strVariable, const CString& strAttribute, CString* pText,
                             int iIndex) const
{
    *pText = "";
    const CNetCDFAtt* pAttribute =
        iIndex == -1 ? FindVarAtt(strVariable, strAttribute) : GetGlobalAtt(iIndex);
    if (!pAttribute)
        return FALSE;
    std::string text;
    for (const CNetCDFDataElem& value : pAttribute->m_arrValues)
    {
        if (value.iType != CNetCDFDataElem::TYPE_BYTE)
            return FALSE;
        text += static_cast<char>(value.ullBits & 0xFF);
    }
    *pText = CString(text.c_str());
    return TRUE;
}
