#include "files/NanoscopeParser.h"

#include <cstring>
#include <iterator>

#include "foundation/CommonStreamInterface.h"

namespace
{
constexpr int HEADER_LINE_MAX = 4096;
constexpr char FILE_LIST_END[] = "\\*File list end";
constexpr char TEXT_END = 0x1A;

constexpr const char* IMAGE_SECTIONS[] = {"\\*Ciao image list", "\\*NCAFM image list",  "\\*AFM image list",
                                          "\\*STM image list",  "\\*EC STM image list", "\\*NS 2 image list",
                                          "\\*Image list"};
constexpr const char* CURVE_SECTIONS[] = {"\\*Ciao scope image list", "\\*Ciao force image list",
                                          "\\*Force image list", "\\*Section line list"};
// Curve sections recognised by their beginning: the name and the characters compared.
constexpr struct
{
    const char* pszName;
    int nCompared;
} CURVE_SECTION_PREFIXES[] = {{"\\*STS plot i(v) image list", 26},
                              {"\\*STS plot i(s) image list", 26},
                              {"\\*EC STM plot", 13},
                              {"\\*EC AFM plot", 13}};
constexpr const char* SCAN_SECTIONS[] = {"\\*Scanner list", "\\*Ciao scan list", "\\*Ciao force list"};
} // namespace

_eNanoscopeSection NanoscopeSectionKind(const CString& strTitle)
{
    for (const char* pszName : IMAGE_SECTIONS)
        if (strTitle == pszName)
            return _eNanoscopeSection::IMAGE;
    for (const char* pszName : CURVE_SECTIONS)
        if (strTitle == pszName)
            return _eNanoscopeSection::CURVES;
    for (const auto& prefix : CURVE_SECTION_PREFIXES)
        if (strTitle.GetLength() >= prefix.nCompared &&
            std::strncmp(strTitle.GetString(), prefix.pszName, static_cast<std::size_t>(prefix.nCompared)) ==
                0)
            return _eNanoscopeSection::CURVES;
    return NanoscopeScanSectionIndex(strTitle) >= 0 ? _eNanoscopeSection::SCAN : _eNanoscopeSection::OTHER;
}

int NanoscopeScanSectionIndex(const CString& strTitle)
{
    for (int i = 0; i < static_cast<int>(std::size(SCAN_SECTIONS)); ++i)
        if (strTitle == SCAN_SECTIONS[i])
            return i;
    return -1;
}

bool IsNanoscopeForceVolumeContext(const CString& strContext)
{
    return strContext.Left(4) == "FVOL";
}

bool ReadNanoscopeLine(CCommonStreamInterface* pStream, CString* pLine)
{
    char buffer[HEADER_LINE_MAX + 1];
    if (!pStream || !pStream->ReadLine(buffer, HEADER_LINE_MAX))
        return false;
    *pLine = buffer;
    return true;
}

bool IsNanoscopeHeaderEnd(const CString& strLine)
{
    return strLine.Left(static_cast<int>(sizeof(FILE_LIST_END) - 1)) == FILE_LIST_END ||
           (!strLine.IsEmpty() && strLine[0] == TEXT_END);
}
