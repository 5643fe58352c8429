#include "platform/ui/FontFaces.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <strings.h>

#include "platform/ui/QtText.h"
#include "platform/win/LogSink.h"

namespace
{
struct FaceMapping_t
{
    const char* pszFace;
    const char* pszFamily;
};

constexpr FaceMapping_t s_arrFaces[] = {
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"MS Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"System", "Liberation Sans"},
    {"Symbol", "DejaVu Sans"},
    {"", "Liberation Sans"},
};
} // namespace

CString MapFontFace(const char* pszFace)
{
    const char* pszName = pszFace ? pszFace : "";
    for (const FaceMapping_t& mapping : s_arrFaces)
        if (strcasecmp(mapping.pszFace, pszName) == 0)
            return mapping.pszFamily;
    return pszName;
}

bool IsSymbolFace(const char* pszFace)
{
    return pszFace && strcasecmp(pszFace, "Symbol") == 0;
}

int LogMissingFontFamilies(const std::vector<CString>& arrInstalled)
{
    const auto Contains = [](const std::vector<CString>& arrFamilies, const char* pszFamily)
    {
        for (const CString& strFamily : arrFamilies)
            if (strFamily.CompareNoCase(pszFamily) == 0)
                return true;
        return false;
    };
    std::vector<CString> arrReported;
    for (const FaceMapping_t& mapping : s_arrFaces)
    {
        if (Contains(arrInstalled, mapping.pszFamily) || Contains(arrReported, mapping.pszFamily))
            continue;
        arrReported.push_back(mapping.pszFamily);
        LogMessage("[LogMissingFontFamilies] The font family \"%s\" is not installed: texts in \"%s\" and "
                   "the faces it stands for are drawn in another font, with other metrics",
                   mapping.pszFamily, mapping.pszFace);
    }
    return static_cast<int>(arrReported.size());
}

int LogMissingFontFamilies()
{
    // Without the GUI application there is no font database, and nothing is drawn.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    std::vector<CString> arrInstalled;
    for (const QString& family : QFontDatabase::families())
        arrInstalled.push_back(FromQString(family));
    return LogMissingFontFamilies(arrInstalled);
}
