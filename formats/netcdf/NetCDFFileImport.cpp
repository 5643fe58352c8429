#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "data/ImageSTM.h"
#include "formats/netcdf/NetCDFFile.h"
#include "foundation/CommonStreamInterface.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"

namespace
{
constexpr char SECTION_VARIABLES[] = "NetCDF Variables";
constexpr char SECTION_ATTRIBUTES[] = "NetCDF Attributes";

// The image data: "H", else "FloatField".
const char* DataName(const CNetCDFFile& file)
{
    return file.FindVar("H") ? "H" : file.FindVar("FloatField") ? "FloatField" : nullptr;
}
} // namespace

void CNetCDFFile::MakeMeasure(CMeasure* pMeasure, double lfValue, const CString& strUnit)
{
    static const struct
    {
        const char* pszText;
        const char* pszUnit;
        double lfFactor;
    } UNITS[] = {{"AA", "\xC5", 1},  {"Ang", "\xC5", 1},    {"A", "\xC5", 1}, {"nm", "nm", 1},
                 {"um", "\xB5m", 1}, {"mm", "\xB5m", 1000}, {"Sec", "s", 1},  {"V", "V", 1},
                 {"Amp", "A", 1},    {"nA", "nA", 1},       {"pA", "pA", 1},  {"nN", "nN", 1},
                 {"Hz", "Hz", 1},    {"Grad", "Deg", 1}};
    for (const auto& unit : UNITS)
        if (strUnit == unit.pszText)
        {
            pMeasure->Set(lfValue * unit.lfFactor, unit.pszUnit);
            return;
        }
    pMeasure->Set(lfValue, "\xC5");
}

bool CNetCDFFile::GetUnitText(const CString& strVariable, CString* pUnit) const
{
    return GetAttText(strVariable, "var_unit", pUnit, -1) || GetAttText(strVariable, "unit", pUnit, -1);
}

template <class T> BOOL CNetCDFFile::FillImageFrom(CImageSTM* pImage) const
{
    const char* pszData = DataName(*this);
    int iSize = 0;
    if (!pszData || !GetVarSize(pszData, &iSize))
        return FALSE;
    const int iRows = pImage->GetRows();
    const int iColumns = pImage->GetColumns();
    // The variable holds a value for every pixel.
    if (static_cast<LONGLONG>(iRows) * iColumns * static_cast<LONGLONG>(sizeof(T)) > iSize)
    {
        LogMessage("[CNetCDFFile::ImportImage] %s holds %d bytes, fewer than %d x %d values", pszData, iSize,
                   iColumns, iRows);
        return FALSE;
    }
    // The rows are read one at a time, big-endian values turned into the machine's order.
    const CNetCDFVar* pVariable = FindVar(pszData);
    if (!pVariable || !m_pStream || pVariable->m_iSize % static_cast<int>(sizeof(T)) != 0)
        return FALSE;
    const LONGLONG llBegin = pVariable->m_iBegin;
    if (m_pStream->Seek(llBegin, 0) != llBegin)
        return FALSE;
    std::vector<unsigned char> row(static_cast<std::size_t>(iColumns) * sizeof(T));
    for (int r = 0; r < iRows; ++r)
    {
        if (!m_pStream->ReadExactly(row.data(), row.size()))
            return FALSE;
        double* pImageRow = pImage->m_mxData[iRows - 1 - r];
        for (int c = 0; c < iColumns; ++c)
        {
            const unsigned char* pValue = row.data() + static_cast<std::size_t>(c) * sizeof(T);
            unsigned char bytes[sizeof(T)];
            for (std::size_t k = 0; k < sizeof(T); ++k)
                bytes[k] = pValue[sizeof(T) - 1 - k];
            T value;
            std::memcpy(&value, bytes, sizeof(T));
            pImageRow[iColumns - 1 - c] = static_cast<double>(value);
        }
    }
    return TRUE;
}

BOOL CNetCDFFile::ImportImage(CImageSTM* pImage) const
{
    if (!pImage)
        return FALSE;
    int iColumns = 0, iRows = 0, iType = 0, iSize = 0;
    if (!FindDimLength("dimx", &iColumns) || !FindDimLength("dimy", &iRows))
        return FALSE;
    const char* pszData = DataName(*this);
    if (!pszData || !GetVarType(pszData, &iType) || !GetVarSize(pszData, &iSize) || iType < 1 || iType > 6)
        return FALSE;
    // The variable's size was checked against the file, so the pixels it holds are too.
    if (iRows < 1 || iColumns < 1 || static_cast<LONGLONG>(iRows) * iColumns * TypeWidth(iType) > iSize)
    {
        LogMessage("[CNetCDFFile::ImportImage] %d x %d values of %s are not in the file", iColumns, iRows,
                   pszData);
        return FALSE;
    }
    pImage->SetSize(iRows, iColumns);
    if (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns)
        return FALSE;
    BOOL bFilled = FALSE;
    switch (iType)
    {
    case 1:
    case 2:
        bFilled = FillImageFrom<std::int8_t>(pImage);
        break;
    case 3:
        bFilled = FillImageFrom<std::int16_t>(pImage);
        break;
    case 4:
        bFilled = FillImageFrom<std::int32_t>(pImage);
        break;
    case 5:
        bFilled = FillImageFrom<float>(pImage);
        break;
    default:
        bFilled = FillImageFrom<double>(pImage);
        break;
    }
    double lfRangeX = 0, lfRangeY = 0, lfDz = 0;
    CString strUnitX, strUnitY, strUnitZ;
    if (!bFilled || !GetScalar("rangex", &lfRangeX) || !GetScalar("rangey", &lfRangeY) ||
        !GetUnitText("rangex", &strUnitX) || !GetUnitText("rangey", &strUnitY) ||
        !GetUnitText("rangez", &strUnitZ) || !GetScalar("dz", &lfDz))
        return FALSE;
    pImage->ScaleData(lfDz);
    // The limits of the scaled values; the Z amplitude follows from them below.
    pImage->UpdateLimits();
    CMeasure measure;
    MakeMeasure(&measure, lfRangeX, strUnitX);
    pImage->SetXAmplitude(measure);
    MakeMeasure(&measure, lfRangeY, strUnitY);
    pImage->SetYAmplitude(measure);
    MakeMeasure(&measure, pImage->GetMaximum() - pImage->GetMinimum(), strUnitZ);
    pImage->SetZAmplitude(measure);
    double lfOffset = 0;
    CString strUnit;
    if (GetScalar("offsetx", &lfOffset) && GetUnitText("offsetx", &strUnit))
    {
        MakeMeasure(&measure, lfOffset, strUnit);
        pImage->SetXOffset(measure);
    }
    if (GetScalar("offsety", &lfOffset) && GetUnitText("offsety", &strUnit))
    {
        MakeMeasure(&measure, lfOffset, strUnit);
        pImage->SetYOffset(measure);
    }
    DumpVariables(pImage);
    DumpGlobalAttributes(pImage);
    pImage->SetVersion("1.0 (April 2000)");
    pImage->SetComments("Converted from NetCDF files");
    return TRUE;
}

void CNetCDFFile::DumpVariables(CImageSTM* pImage) const
{
    CImageHeader* pHeader = pImage->GetHeader();
    if (!pHeader)
        return;
    for (int i = 0; i < GetVarCount(); ++i)
    {
        const CNetCDFVar& variable = m_arrVars[static_cast<std::size_t>(i)];
        const int iType = variable.m_iType;
        if (iType <= 2)
        {
            std::vector<char> text(static_cast<std::size_t>(variable.m_iSize) + 1, '\0');
            pHeader->SetString(SECTION_VARIABLES, variable.m_strName,
                               ReadVarData8(variable.m_strName, text.data(), i)
                                   ? CString(text.data())
                                   : CString("Not able to dump variable"));
            continue;
        }
        unsigned char bytes[8] = {};
        BOOL bRead = FALSE;
        const int iWidth = TypeWidth(iType);
        if (variable.m_iSize == iWidth)
            bRead = iType == 3   ? ReadVarData16(variable.m_strName, bytes, i)
                    : iType == 6 ? ReadVarData64(variable.m_strName, bytes, i)
                                 : ReadVarData32(variable.m_strName, bytes, i);
        if (!bRead)
        {
            pHeader->SetString(SECTION_VARIABLES, variable.m_strName, "Not able to dump variable");
            continue;
        }
        CNetCDFDataElem value;
        std::memcpy(&value.ullBits, bytes, static_cast<std::size_t>(iWidth));
        value.iType = iType;
        CString strUnit;
        if (GetUnitText(variable.m_strName, &strUnit))
        {
            CMeasure measure;
            MakeMeasure(&measure, value.GetValue(), strUnit);
            pHeader->SetMeasure(SECTION_VARIABLES, variable.m_strName, measure);
        }
        else if (iType == 3 || iType == 4)
            pHeader->SetInt(SECTION_VARIABLES, variable.m_strName, static_cast<int>(value.GetValue()));
        else
            pHeader->SetNumber(SECTION_VARIABLES, variable.m_strName, value.GetValue());
    }
}

void CNetCDFFile::DumpGlobalAttributes(CImageSTM* pImage) const
{
    CImageHeader* pHeader = pImage->GetHeader();
    if (!pHeader)
        return;
    for (int i = 0; i < GetGlobalAttCount(); ++i)
    {
        CString strText;
        GetAttText("", "", &strText, i);
        pHeader->SetString(SECTION_ATTRIBUTES, m_arrGlobalAtts[static_cast<std::size_t>(i)].m_strName,
                           strText);
    }
}
