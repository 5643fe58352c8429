#include "foundation/FileTypes.h"

namespace
{
constexpr const char* FILE_TYPE_NAMES[FILE_TYPE_COUNT] = {"SPM Image File Type",
                                                          "SPM Movie File Type",
                                                          "CITS File Type",
                                                          "CITM File Type",
                                                          "Spectroscopy Imaging File Type",
                                                          "IV File Type",
                                                          "IZ File Type",
                                                          "ZV File Type",
                                                          "FZ File Type",
                                                          "Generic File Type",
                                                          "SPM Profile File Type",
                                                          "SPM Roughness Histogram File Type",
                                                          "Lithography pattern File Type",
                                                          "Lithography font File Type",
                                                          "SIESTA calculated LDOS File Type",
                                                          "SIESTA calculated RHO File Type",
                                                          "SIESTA calculated XV File Type",
                                                          "Gaussian Cube File Type",
                                                          "Zolt session file File Type",
                                                          "Group File Type",
                                                          "All File Type"};

// The types as the browser's list shows them, each with its patterns between brackets.
constexpr const char* FILE_TYPE_FILTERS[FILE_TYPE_COUNT] = {
    "SPM Images(*.to?; *.ch?; *.ch??; *.2ndfeed; *.adh; *.pa?; *.c2?; *.st?; *.dt?; *.auxfeed; *.phase; "
    "*.phase2)",
    "SPM Movies(*.m*)",
    "CITS Files(*.cit; *.cits)",
    "CITM Files(*.cim)",
    "General Spectroscopy Imaging Files(*.gsi)",
    "IV Files(*.iv?; *.div; *.din; *.iv.cur)",
    "IZ Files(*.iz?; *.liz; *.iz.cur)",
    "ZV Files(*.zv?; *.dzv; *.zv.cur)",
    "FZ Files(*.fz?; *.fz.cur)",
    "Generic Curves (*.curve; *.cur)",
    "SPM Profiles(*.pr?)",
    "SPM Roughness Histograms(*.dst)",
    "Lithography patterns(*.litho)",
    "Lithography fonts(*.fnt)",
    "SIESTA calculated LDOS files(*.LDOS*)",
    "SIESTA calculated RHO files(*.RHO*)",
    "SIESTA calculated XV files(*.XV*)",
    "Gaussian Cube files (*.cube)",
    "Session files(*.zolt)",
    "Group files(*.zq)",
    "All Files(*.*)",
};

void AppendFilterEntry(CString* filter, const char* title, const char* patterns)
{
    filter->AppendFormat("%s (%s)|%s|", title, patterns, patterns);
}
} // namespace

CString GetFileTypeName(int index)
{
    if (index < 0 || index >= FILE_TYPE_COUNT)
        return CString();
    return FILE_TYPE_NAMES[index];
}

CString GetFileTypeFilter(int index)
{
    if (index < 0 || index >= FILE_TYPE_COUNT)
        return CString();
    return FILE_TYPE_FILTERS[index];
}

int GetFileTypeIndex(const CString& typeName)
{
    for (int index = FILE_TYPE_COUNT - 1; index >= 0; --index)
        if (typeName == FILE_TYPE_NAMES[index])
            return index;
    return 0;
}

CString GetOpenFilesFilter(bool bImages, bool bCurves)
{
    CString filter;
    if (bImages)
        AppendFilterEntry(&filter, "SPM Images", IMAGE_FILES_PATTERNS);
    if (bCurves)
        AppendFilterEntry(&filter, "Curve Files", CURVE_FILES_PATTERNS);
    AppendFilterEntry(&filter, "All Files", ALL_FILES_PATTERNS);
    filter += "|";
    return filter;
}
