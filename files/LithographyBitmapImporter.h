#pragma once

#include "platform/win/String.h"

class CGraph;

// What the bitmap row of the lithography face needs of its importer, which stands above the
// files: turning a bitmap into point instructions, after asking the user for the distance between
// the points. The lithography face registers its importer; while none is registered, bitmaps
// taken as designs cannot be read.
class CLithographyBitmapImporter
{
public:
    virtual ~CLithographyBitmapImporter() = default;

    // Builds the point instructions of the bitmap file; false when it refuses, with *pbFlagged
    // set when it has told the user why.
    virtual bool ImportLithographyBitmap(const CString& fileName, bool* pbFlagged) = 0;
    // A new copy of the instruction block the last import built, or null.
    virtual CGraph* CopyImportedBlock() = 0;
};

// Null while no importer is registered; the registration is not owned.
CLithographyBitmapImporter* GetLithographyBitmapImporter();
void SetLithographyBitmapImporter(CLithographyBitmapImporter* pImporter);
