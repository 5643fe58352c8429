#pragma once

#include "files/DialogSaveFile.h"

// The movie view's "Save as": the output size for the video type (3), nothing for the others;
// "Keep Proportion" is offered for a 3D view only.
class CDialogSaveMovie : public CDialogSaveFile
{
public:
    CDialogSaveMovie(LPCTSTR lpszDefExt, LPCTSTR lpszFileName, LPCTSTR lpszFilter, int iWidth, int iHeight,
                     double lfRatio, int iQuality, INT_PTR nViewType);

    INT_PTR GetViewType() const { return m_nViewType; }
    bool IsView3D() const { return m_bView3D; }

protected:
    void ShowOptionsForType(int iFilterIndex) override;

private:
    INT_PTR m_nViewType;
    bool m_bView3D;
};
