#pragma once

#include "files/DialogSaveFile.h"

// The image view's "Save as": the output size for the bitmap type (3), size and quality for JPEG
// (4), nothing for the others. A top view (view type 0) keeps its proportion with no way to change
// it; a 3D view starts with the proportion free and offers "Keep Proportion".
class CDialogSaveImage : public CDialogSaveFile
{
public:
    CDialogSaveImage(LPCTSTR lpszDefExt, LPCTSTR lpszFileName, LPCTSTR lpszFilter, int iWidth, int iHeight,
                     double lfRatio, int iQuality, INT_PTR nViewType);

    INT_PTR GetViewType() const { return m_nViewType; }

protected:
    void ShowOptionsForType(int iFilterIndex) override;

private:
    INT_PTR m_nViewType;
};
