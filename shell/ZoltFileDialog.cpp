#include "shell/ZoltFileDialog.h"

#include "foundation/FileTypes.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/MessageBox.h"

CZoltFileDialog::CZoltFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                                 DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd, int nMaxFiles)
    : CFileDialog(bOpenFileDialog, lpszDefExt, nMaxFiles > 1 ? nullptr : lpszFileName, dwFlags, lpszFilter,
                  pParentWnd),
      m_bMultipleSelection(nMaxFiles > 1 ? TRUE : FALSE)
{
}

CString CZoltFileDialog::GetChosenFileName() const
{
    return GetFileNameWithExtension(GetPathName());
}

CString CZoltFileDialog::GetChosenFolder() const
{
    return GetFolderOfPath(GetPathName());
}

void CZoltFileDialog::GetChosenFiles(CStringArray* pFiles) const
{
    if (!pFiles)
        return;
    for (POSITION pos = GetStartPosition(); pos;)
        pFiles->Add(GetNextPathName(pos));
}

void SelectFilesToOpen(bool bImages, bool bCurves, CStringArray* pPaths, int nMaxFiles, CWnd* pParentWnd)
{
    if (!pPaths)
        return;
    const CString filter = GetOpenFilesFilter(bImages, bCurves);
    CZoltFileDialog dialog(TRUE, nullptr, "", OFN_ALLOWMULTISELECT, filter, pParentWnd, nMaxFiles);
    if (dialog.DoModal() == IDOK)
        dialog.GetChosenFiles(pPaths);
}
