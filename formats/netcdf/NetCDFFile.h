#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "files/NetCdfParser.h"
#include "formats/netcdf/NetCDFRecords.h"
#include "foundation/Measure.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CImageHeader;

// A NetCDF classic file (version 1, 32-bit offsets): its dimensions, global attributes and
// variables read from the header, the data of a variable read when asked for. The image import
// makes one image of the variables "H" or "FloatField" over "dimx" x "dimy" and copies every
// variable and global attribute into its header. The header and lookups stand in NetCDFFile.cpp,
// the import in NetCDFFileImport.cpp.
class CNetCDFFile : public CNetCdfParser
{
public:
    CNetCDFFile() = default;
    ~CNetCDFFile() override = default;

    static std::unique_ptr<CNetCdfParser> Make();

    bool ReadHeader(CCommonStreamInterface* pStream) override { return Read(pStream) != FALSE; }
    bool FillImage(CCommonStreamInterface*, CImageSTM* pImage) override
    {
        return ImportImage(pImage) != FALSE;
    }

    // Parses the header; FALSE for anything but a whole classic header, and for a second call.
    BOOL Read(CCommonStreamInterface* pStream);
    BOOL FindDimLength(const CString& strName, int* pLength) const;
    const CNetCDFVar* FindVar(const CString& strName) const;
    const CNetCDFVar* GetVar(int iIndex) const;
    const CNetCDFAtt* GetGlobalAtt(int iIndex) const;
    int GetVarCount() const { return static_cast<int>(m_arrVars.size()); }
    int GetGlobalAttCount() const { return static_cast<int>(m_arrGlobalAtts.size()); }
    const CNetCDFAtt* FindVarAtt(const CString& strVariable, const CString& strAttribute) const;
    BOOL GetVarType(const CString& strName, int* pType) const;
    BOOL GetVarSize(const CString& strName, int* pSize) const;
    // The variable's bytes as stored, by index unless it is -1, else by name; the buffer holds at
    // least its size. Null when there is none or its bytes are not all in the file.
    const CNetCDFVar* ReadVarData(const CString& strName, void* pBuffer, int iIndex) const;
    // The same, in the machine's order for elements of 1, 2, 4 or 8 bytes.
    BOOL ReadVarData8(const CString& strName, void* pBuffer, int iIndex) const;
    BOOL ReadVarData16(const CString& strName, void* pBuffer, int iIndex) const;
    BOOL ReadVarData32(const CString& strName, void* pBuffer, int iIndex) const;
    BOOL ReadVarData64(const CString& strName, void* pBuffer, int iIndex) const;
    BOOL GetScalar(const CString& strName, double* pValue) const;
    // One character a value of a one-byte attribute: the variable's, or the global one of the
    // index unless that is -1.
    BOOL GetAttText(const CString& strVariable, const CString& strAttribute, CString* pText,
                    int iIndex) const;

    BOOL ImportImage(CImageSTM* pImage) const;
    static void MakeMeasure(CMeasure* pMeasure, double lfValue, const CString& strUnit);
    // Wide enough that the padding of the largest count a file can give does not overflow.
    static std::int64_t PadTo4(std::int64_t n) { return n % 4 == 0 ? n : n + 4 - n % 4; }
    // The width in the file of a value of a NetCDF type, 0 for a type the format does not have.
    static int TypeWidth(int iType);

private:
    bool ReadByte(std::uint8_t* pValue);
    bool ReadInt(std::int32_t* pValue);
    bool ReadCount(std::int32_t* pValue);
    bool ReadName(CString* pName);
    bool ReadAttributes(std::vector<CNetCDFAtt>* pList);
    bool ReadAttribute(CNetCDFAtt* pAttribute);
    bool ReadVariable(CNetCDFVar* pVariable);
    // The list's tag and count: false for a wrong tag, or a count the rest of the stream cannot hold.
    bool ReadListHead(std::int32_t iTag, std::int32_t* pCount);
    BOOL ReadConverted(const CString& strName, void* pBuffer, int iIndex, int iWidth) const;
    // "var_unit", else "unit".
    bool GetUnitText(const CString& strVariable, CString* pUnit) const;
    template <class T> BOOL FillImageFrom(CImageSTM* pImage) const;
    void DumpVariables(CImageSTM* pImage) const;
    void DumpGlobalAttributes(CImageSTM* pImage) const;

    std::vector<CNetCDFDim> m_arrDims;
    std::vector<CNetCDFAtt> m_arrGlobalAtts;
    std::vector<CNetCDFVar> m_arrVars;
    CCommonStreamInterface* m_pStream = nullptr;
};
