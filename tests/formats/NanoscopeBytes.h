#pragma once

#include <string>
#include <vector>

#include "files/ForeignBytes.h"

// Nanoscope files of a text header ("\*File list") written line by line: the header padded to the
// data offset, then the samples.
namespace nanoscope_bytes
{
using foreign_bytes::Le16;

inline constexpr int DATA_OFFSET = 8192;

// A header of CR LF lines ended by "\*File list end", padded with zero bytes to the data offset,
// then the samples.
inline std::string NanoscopeFile(const std::vector<std::string>& lines, const std::string& strData = {})
{
    std::string strBytes;
    for (const std::string& strLine : lines)
        strBytes += strLine + "\r\n";
    strBytes += "\\*File list end\r\n";
    strBytes.resize(DATA_OFFSET, '\0');
    return strBytes + strData;
}

inline std::string Samples(const std::vector<int>& values)
{
    std::string strBytes;
    for (int v : values)
        strBytes += Le16(static_cast<unsigned>(v) & 0xFFFF);
    return strBytes;
}

inline std::string Ramp(int n, int iStart = 0)
{
    std::vector<int> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = (iStart + i) % 30000;
    return Samples(values);
}

inline const std::string OFFSET = "\\Data offset: " + std::to_string(DATA_OFFSET);

// An image section of columns x rows with the scale entry of the sensitivity example.
inline std::vector<std::string> ImageSection(int iColumns, int iRows,
                                             const std::vector<std::string>& extra = {})
{
    std::vector<std::string> lines = {"\\*Ciao image list",
                                      OFFSET,
                                      "\\Data length: " + std::to_string(iColumns * iRows * 2),
                                      "\\Samps/line: " + std::to_string(iColumns),
                                      "\\Number of lines: " + std::to_string(iRows),
                                      "\\Scan size: 10 10 ~m",
                                      "\\@2:Image Data: S [Height] \"Height\""};
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
}

inline std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline const std::vector<std::string> FILE_LIST = {"\\*File list", "\\Version: 0x05120005",
                                                   "\\Date: 02:34:41 PM Wed Oct 19 2005"};
inline const std::vector<std::string> SCANNER = {"\\*Scanner list", "\\@Sens. Zscan: V 8.736770 nm/V"};
inline const std::string Z_SCALE = "\\@2:Z scale: V [Sens. Zscan] (0.006713867 V/LSB) 1.760000 V";
} // namespace nanoscope_bytes
