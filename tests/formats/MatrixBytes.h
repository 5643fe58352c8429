#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "files/ForeignBytes.h"

// Omicron MATRIX files written byte by byte: a parameter file of tagged blocks (experiment
// parameters, channel dictionary, transfer functions, data-file references) and its data files
// of 32-bit counts.
namespace matrix_bytes
{
using foreign_bytes::Le32;
using foreign_bytes::LeDouble;
using foreign_bytes::Utf16Le;

inline std::string Text(const std::string& strText)
{
    return Le32(static_cast<std::uint32_t>(strText.size())) + Utf16Le(strText);
}
inline std::string Long(int iValue)
{
    return "GNOL" + Le32(static_cast<std::uint32_t>(iValue));
}
inline std::string Double(double lfValue)
{
    return "BUOD" + LeDouble(lfValue);
}
inline std::string Bool(bool bValue)
{
    return "LOOB" + Le32(bValue ? 1 : 0);
}

struct Parameter_t
{
    std::string strName;
    std::string strUnit;
    std::string strValue;
};

inline std::string Block(const std::string& strTag, const std::string& strPayload)
{
    return strTag + Le32(static_cast<std::uint32_t>(strPayload.size())) + strPayload;
}

// The experiment parameters of one group.
inline std::string Experiment(const std::string& strGroup, const std::vector<Parameter_t>& parameters)
{
    std::string strPayload = std::string(12, '\0') + Le32(1) + Text(strGroup) +
                             Le32(static_cast<std::uint32_t>(parameters.size()));
    for (const Parameter_t& p : parameters)
        strPayload += Text(p.strName) + Text(p.strUnit) + std::string(4, '\0') + p.strValue;
    return Block("APEE", strPayload);
}

inline std::string Modification(const std::string& strGroup, const Parameter_t& p)
{
    return Block("DOMP", std::string(12, '\0') + Text(strGroup) + Text(p.strName) + Text(p.strUnit) +
                             std::string(4, '\0') + p.strValue + std::string(4, '\0'));
}

inline std::string Dictionary(const std::vector<std::pair<std::string, std::string>>& channels)
{
    std::string strPayload = std::string(8, '\0') + Le32(1) + std::string(16, '\0') + Text("a") + Text("b") +
                             Le32(static_cast<std::uint32_t>(channels.size()));
    int iId = 1;
    for (const auto& [strName, strUnit] : channels)
        strPayload += std::string(4, '\0') + Le32(static_cast<std::uint32_t>(iId++)) + std::string(8, '\0') +
                      Text(strName) + Text(strUnit);
    return Block("TCID", strPayload + Le32(1) + std::string(16, '\0') + Text("c"));
}

struct Transfer_t
{
    std::string strName;
    std::vector<std::pair<std::string, double>> values;
};

inline std::string Transfers(const std::vector<Transfer_t>& functions)
{
    std::string strPayload;
    for (const Transfer_t& f : functions)
    {
        strPayload += std::string(8, '\0') + Text(f.strName) + Text("unit") +
                      Le32(static_cast<std::uint32_t>(f.values.size()));
        for (const auto& [strName, lfValue] : f.values)
            strPayload += Text(strName) + Double(lfValue);
    }
    return Block("REFX", strPayload);
}

inline std::string Reference(const std::string& strName)
{
    return "FERB" + Le32(0) + std::string(12, '\0') + Text(strName);
}

inline std::string ParameterFile(const std::string& strBlocks)
{
    return "ONTMATRX0101" + Block("ATEM", "") + std::string(8, '\0') + strBlocks + Block("DEOE", "") +
           std::string(8, '\0');
}

// A data file of the values, its count at byte 60 (the number of values unless given).
inline std::string DataFile(const std::vector<int>& values, int iCount = -1)
{
    std::string strBytes =
        "ONTMATRX0101BKLD" + std::string(44, '\0') +
        Le32(static_cast<std::uint32_t>(iCount == -1 ? static_cast<int>(values.size()) : iCount)) +
        std::string(40, '\0');
    for (int v : values)
        strBytes += Le32(static_cast<std::uint32_t>(v));
    return strBytes;
}

inline std::vector<int> Counting(int n, int iFirst = 1)
{
    std::vector<int> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = iFirst + i;
    return values;
}

// An image experiment of lines x points, 10 x 20 nm, and a Z channel in nm read as raw values.
inline std::string ImageBlocks(int iLines, int iPoints, const std::vector<Parameter_t>& extra = {})
{
    std::vector<Parameter_t> parameters = {{"Width", "m", Double(10e-9)},
                                           {"Height", "m", Double(20e-9)},
                                           {"X_Points", "", Long(iPoints)},
                                           {"Y_Points", "", Long(iLines)},
                                           {"X_Offset", "m", Double(1e-9)}};
    parameters.insert(parameters.end(), extra.begin(), extra.end());
    return Experiment("XYScanner", parameters) + Dictionary({{"Z", "nm"}, {"I(V)", "nA"}}) +
           Transfers({{"TFF_Linear1D", {{"Factor", 1}, {"Offset", 0}}},
                      {"TFF_Linear1D", {{"Factor", 1}, {"Offset", 0}}}});
}

inline std::string SpectroscopyBlocks(int iPoints, bool bReversal)
{
    return Experiment("Spectroscopy", {{"Device_1_Points", "Count", Long(iPoints)},
                                       {"Device_1_Start", "Volt", Double(-1)},
                                       {"Device_1_End", "Volt", Double(1)},
                                       {"Enable_Device_1_Ramp_Reversal", "", Bool(bReversal)},
                                       {"Width", "m", Double(10e-9)},
                                       {"Height", "m", Double(10e-9)},
                                       {"Zoom", "", Long(2)}}) +
           Dictionary({{"I(V)", "nA"}}) + Transfers({{"TFF_Linear1D", {{"Factor", 1}}}});
}
} // namespace matrix_bytes
