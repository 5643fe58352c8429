#include "files/DialogSaveImage.h"

CDialogSaveImage::CDialogSaveImage(LPCTSTR lpszDefExt, LPCTSTR lpszFileName, LPCTSTR lpszFilter, int iWidth,
                                   int iHeight, double lfRatio, int iQuality, INT_PTR nViewType)
    : CDialogSaveFile(lpszDefExt, lpszFileName, lpszFilter, iWidth, iHeight, lfRatio, iQuality,
                      nViewType == 0, false, ""),
      m_nViewType(nViewType)
{
}

void CDialogSaveImage::ShowOptionsForType(int iFilterIndex)
{
    const bool bPicture = iFilterIndex == 3 || iFilterIndex == 4;
    ShowOptions(bPicture, iFilterIndex == 4, bPicture && m_nViewType != 0);
}
