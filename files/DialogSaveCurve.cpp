#include "files/DialogSaveCurve.h"

CDialogSaveCurve::CDialogSaveCurve(LPCTSTR lpszDefExt, LPCTSTR lpszFileName, LPCTSTR lpszFilter, int iWidth,
                                   int iHeight, double lfRatio, int iQuality,
                                   const CString& strNativeExtension)
    : CDialogSaveFile(lpszDefExt, lpszFileName, lpszFilter, iWidth, iHeight, lfRatio, iQuality, false, true,
                      strNativeExtension)
{
}
