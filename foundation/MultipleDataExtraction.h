#pragma once

#include "foundation/GraphExtractionInterface.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"

// What to do with a file that holds several graphs, and the split of such a file into one native
// file per graph in the subfolder "Extracted Files".

enum MultipleDataAction
{
    MULTIPLE_DATA_NOTHING = 0,
    MULTIPLE_DATA_EXTRACT = 1,
    MULTIPLE_DATA_LOAD = 2,
    MULTIPLE_DATA_EXTRACT_AND_LOAD = 3
};

inline constexpr char EXTRACTED_FILES_FOLDER[] = "Extracted Files";

// Asks with the buttons "Extract & Load", "Extract", "Load" and "Cancel"; with pbDontShowAgain the
// box has a "Do not show again" check box, and Cancel cannot be chosen while it is ticked.
MultipleDataAction AskMultipleDataAction(bool* pbDontShowAgain);

// Writes every graph as its own file into folder + "/Extracted Files" (the current folder when
// folder is empty), named after the source file: its name cut before the last ".", stripped of
// anything that could leave the folder, and a suffix by kind ("_%03d.stp" for movie frames from 0
// and images from 1, "_%03d.fz", ".iv", ".iz", ".zv", ".curve" for curves from 0, "_%03d.gsi" for
// spectroscopy maps from 1). Empty entries and graphs of other kinds are skipped. A name already
// given in the same run gets a "_2", "_3", ... before its extension; a file of that name from an
// earlier run is replaced. Each file is written whole beside its name before it replaces it. The
// graphs stay the caller's. True when every file was written; a file that fails does not stop
// the others.
bool ExtractGraphsToFolder(const CArray<CGraph*>& graphs, const CString& sourcePath, const CString& folder,
                           CGraphExtractionInterface& io);
// The extract-to-folder dialog for one file named by its full path or relative to the current
// folder, through the runner the application registered; FALSE, logged, without one.
BOOL ShowExtractToFolderDialog(const CString& fileName);
// Shows the extract-to-folder dialog for the file at the path; the application registers it while
// it lives (null afterwards).
using ExtractToFolderDialogRunner = BOOL (*)(const CString& path);
void SetExtractToFolderDialogRunner(ExtractToFolderDialogRunner pRunner);
