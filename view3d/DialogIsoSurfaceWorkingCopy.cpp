#include "view3d/DialogIsoSurfaceWorkingCopy.h"

#include <new>

#include "data/ImageIsoSurface.h"
#include "foundation/Logger.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
constexpr int INTEGER_DIGITS = 6;
} // namespace

CDialogIsoSurfaceWorkingCopy::CDialogIsoSurfaceWorkingCopy(UINT nIDTemplate, const CImageIsoSurface* pSource,
                                                           CWnd* pParent)
    : CDialogResizing(nIDTemplate, pParent)
{
    if (!pSource)
        return;
    m_pSurface.reset(new (std::nothrow) CImageIsoSurface(*pSource));
    if (!m_pSurface)
        LogMessage("[CDialogIsoSurfaceWorkingCopy] No memory for a copy of the surface");
}

CDialogIsoSurfaceWorkingCopy::~CDialogIsoSurfaceWorkingCopy()
{
    // The button does not own what it shows.
    m_preview.SetGraph(nullptr);
}

void CDialogIsoSurfaceWorkingCopy::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    if (!m_preview.GetSafeHwnd())
        DDX_Control(pDX, IDC_BUTTON_ISOSURFACE_PREVIEW, m_preview);
}

void CDialogIsoSurfaceWorkingCopy::OnAccept()
{
    EndDialog(IDOK);
}

void CDialogIsoSurfaceWorkingCopy::ShowInPreview(CGraph* pGraph)
{
    m_preview.SetGraph(pGraph);
    if (pGraph && pGraph->IsIsoSurface())
        m_preview.SetPreviewMode(CButtonPreview::MODE_3D);
    SIZE removed = {};
    m_preview.MakeSquare(&removed);
    m_preview.InitPreview();
    RefreshPreview();
}

void CDialogIsoSurfaceWorkingCopy::RefreshPreview()
{
    if (m_preview.GetSafeHwnd())
        m_preview.Refresh(FALSE, TRUE);
}

void CDialogIsoSurfaceWorkingCopy::SetUpEdit(CNumericEdit& edit, int nID, int nScrollID,
                                             const CString& strName, int nDecimals, double lfValue,
                                             double lfMinimum, double lfMaximum)
{
    edit.SubclassEdit(nID, this, lfMinimum < 0.0, INTEGER_DIGITS, nDecimals, true, lfValue, strName, -1,
                      nScrollID);
    edit.SetMinimum(lfMinimum, true);
    edit.SetMaximum(lfMaximum, true);
}
