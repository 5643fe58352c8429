#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "controls/NumericEdit.h"
#include "data/ButtonPreview.h"
#include "platform/win/String.h"

class CGraph;
class CImageIsoSurface;

// The base of the iso-surface window's dialogs: a private copy of the window's surface, which only
// the window takes over after OK, shown in a preview button that renders it again on refresh.
// Enter does not close these dialogs; their own OK buttons do. GUI thread only.
class CDialogIsoSurfaceWorkingCopy : public CDialogResizing
{
public:
    // The source is copied; null gives no working copy.
    CDialogIsoSurfaceWorkingCopy(UINT nIDTemplate, const CImageIsoSurface* pSource, CWnd* pParent);
    ~CDialogIsoSurfaceWorkingCopy() override;

    // The working copy, the dialog's.
    CImageIsoSurface* GetSurface() const { return m_pSurface.get(); }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    // The dialog's own OK button.
    void OnAccept();
    // The graph in the preview button, square; iso-surfaces in the 3D mode, images as they are.
    void ShowInPreview(CGraph* pGraph);
    void RefreshPreview();
    // A numeric field with its spin bar, its limits enforced.
    void SetUpEdit(CNumericEdit& edit, int nID, int nScrollID, const CString& strName, int nDecimals,
                   double lfValue, double lfMinimum, double lfMaximum);

    std::unique_ptr<CImageIsoSurface> m_pSurface;
    CButtonPreview m_preview;
};
