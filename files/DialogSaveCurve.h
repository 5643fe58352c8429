#pragma once

#include "files/DialogSaveFile.h"

// The curve view's "Save as": no size or quality options; the name follows the file type, the
// native extension (for example "fz.cur") included.
class CDialogSaveCurve : public CDialogSaveFile
{
public:
    CDialogSaveCurve(LPCTSTR lpszDefExt, LPCTSTR lpszFileName, LPCTSTR lpszFilter, int iWidth, int iHeight,
                     double lfRatio, int iQuality, const CString& strNativeExtension);
};
