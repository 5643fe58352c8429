#pragma once

#include "foundation/StringsArray.h"
#include "platform/ui/FileDialog.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// The program's open and save dialog. An open dialog made for more than one file with
// OFN_ALLOWMULTISELECT lets the user choose any number of files, and answers every chosen path
// whatever their number or length. GUI thread.
class CZoltFileDialog : public CFileDialog
{
public:
    // With nMaxFiles above 1 the initial file name is not shown.
    CZoltFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                    LPCTSTR lpszFilter, CWnd* pParentWnd, int nMaxFiles);

    BOOL IsMultipleSelection() const { return m_bMultipleSelection; }
    // The chosen path's file name with its extension.
    CString GetChosenFileName() const;
    // The chosen path's folder.
    CString GetChosenFolder() const;
    // Appends every chosen full path, in the order the dialog gives them; nothing for a null array.
    void GetChosenFiles(CStringArray* pFiles) const;

private:
    BOOL m_bMultipleSelection;
};

// The open dialog for several files: "SPM Images" (with bImages), "Curve Files" (with bCurves)
// and "All Files", in this order, room for nMaxFiles names. Every chosen path is appended to
// pPaths in the dialog's order; Cancel leaves it as it was, and a null array shows nothing.
void SelectFilesToOpen(bool bImages, bool bCurves, CStringArray* pPaths, int nMaxFiles, CWnd* pParentWnd);
