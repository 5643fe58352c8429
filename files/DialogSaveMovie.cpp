#include "files/DialogSaveMovie.h"

CDialogSaveMovie::CDialogSaveMovie(LPCTSTR lpszDefExt, LPCTSTR lpszFileName, LPCTSTR lpszFilter, int iWidth,
                                   int iHeight, double lfRatio, int iQuality, INT_PTR nViewType)
    : CDialogSaveFile(lpszDefExt, lpszFileName, lpszFilter, iWidth, iHeight, lfRatio, iQuality,
                      nViewType == 0, false, ""),
      m_nViewType(nViewType), m_bView3D(nViewType != 0)
{
}

void CDialogSaveMovie::ShowOptionsForType(int iFilterIndex)
{
    ShowOptions(iFilterIndex == 3, false, iFilterIndex == 3 && m_bView3D);
}
