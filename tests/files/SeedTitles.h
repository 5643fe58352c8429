#pragma once

#include <string>
#include <vector>

#include "platform/win/String.h"

// The titles a file's graphs bear after the format table has named them.
namespace seed_titles
{
// A graph's scan size as its title shows it: "(2.0nm x 1.0nm)".
inline std::string ScanSize(double x, const char* xUnit, double y, const char* yUnit)
{
    CString text;
    text.Format("(%.1lf%s x %.1lf%s)", x, xUnit, y, yUnit);
    return std::string(text.GetString());
}

// The titles given relative to the file's own name, as the graphs of the file at the path bear
// them: its folder first, the mark of a converted file last.
inline std::vector<std::string> ConvertedTitles(const std::string& path, const std::string& fileName,
                                                const std::vector<std::string>& titles)
{
    const std::string folder = path.substr(0, path.size() - fileName.size());
    std::vector<std::string> converted;
    for (const std::string& title : titles)
        converted.push_back(folder + title + " :converted");
    return converted;
}
} // namespace seed_titles
