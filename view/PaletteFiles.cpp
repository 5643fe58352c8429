#include "view/PaletteFiles.h"

#include "controls/ControlHelpers.h"
#include "foundation/FileFolderHelpers.h"
#include "foundation/StringsArray.h"

void FillListWithPaletteFiles(CListBox* pList, const CString& folder)
{
    CStringArray extensions;
    for (const char* pszExtension : {".lut", ".pal", ".LUT", ".PAL"})
        extensions.Add(pszExtension);
    FillListWithFiles(pList, folder, &extensions);
    SetListBoxHorizontalExtent(pList);
}
