#pragma once

#include "browser/DialogGraphPreview.h"

class CImageIsoSurface;

// "Info" of a volume image: its rendering, its mesh, its cell vectors in Angstrom, its iso value
// and its number of triangles, with the name and buttons of the graph preview (a file's preview
// from the browser, or the name of the window's document).
class CDialogIsoSurfacePreview : public CDialogGraphPreview
{
public:
    static constexpr const char* CAPTION = "Info";

    // The surface stays the caller's.
    CDialogIsoSurfacePreview(CImageIsoSurface* pSurface, int iGraphCount, int iMode, CWnd* pParent,
                             CSTMDoc* pDocument = nullptr);

    const char* GetRuntimeClassName() const override { return "CDialogIsoSurfacePreview"; }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CImageIsoSurface* m_pSurface;
};
