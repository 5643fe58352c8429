#include "view3d/DialogIsoSurfacePreview.h"

#include "data/ImageIsoSurface.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
CString VectorText(const float vector[3])
{
    CString text;
    text.Format("( %.6f, %.6f, %.6f )", vector[0], vector[1], vector[2]);
    return text;
}
} // namespace

CDialogIsoSurfacePreview::CDialogIsoSurfacePreview(CImageIsoSurface* pSurface, int iGraphCount, int iMode,
                                                   CWnd* pParent, CSTMDoc* pDocument)
    : CDialogGraphPreview(pSurface, iGraphCount, IDD_DIALOG_ISOSURFACE_PREVIEW, iMode, pParent, pDocument),
      m_pSurface(pSurface)
{
    SetTemplateInDialogUnits(
        330, 230,
        {{"Button", "", BS_OWNERDRAW, 7, 7, 180, 180, IDC_BUTTON_ISOSURFACE_PREVIEW},
         {"Static", "Mesh Points:", 0, 195, 10, 130, 10, IDC_STATIC},
         {"Static", "", 0, 205, 22, 120, 10, IDC_STATIC_ISOSURFACE_MESH},
         {"Static", "Unit Cell Vectors (\xC5):", 0, 195, 40, 130, 10, IDC_STATIC},
         {"Static", "", 0, 205, 52, 120, 10, IDC_STATIC_ISOSURFACE_V1},
         {"Static", "", 0, 205, 64, 120, 10, IDC_STATIC_ISOSURFACE_V2},
         {"Static", "", 0, 205, 76, 120, 10, IDC_STATIC_ISOSURFACE_V3},
         {"Static", "Isovalue:", 0, 195, 94, 130, 10, IDC_STATIC},
         {"Static", "", 0, 205, 106, 120, 10, IDC_STATIC_ISOSURFACE_ISOVALUE},
         {"Static", "Nr. of Triangles:", 0, 195, 124, 130, 10, IDC_STATIC},
         {"Static", "", 0, 205, 136, 120, 10, IDC_STATIC_ISOSURFACE_TRIANGLES},
         {"Static", "", 0, 7, 192, 180, 10, IDC_STATIC_GRAPH_PREVIEW_COUNT},
         {"Static", "Name:", 0, 7, 206, 25, 10, IDC_STATIC},
         {"Edit", "", ES_READONLY | WS_TABSTOP, 35, 204, 152, 13, IDC_GRAPH_PREVIEW_DIALOG_GRAPH_NAME},
         {"Button", "Load", BS_DEFPUSHBUTTON | WS_TABSTOP, 205, 204, 55, 14, IDOK},
         {"Button", "Cancel", WS_TABSTOP, 268, 204, 55, 14, IDCANCEL}});
}

void CDialogIsoSurfacePreview::DoDataExchange(CDataExchange* pDX)
{
    CDialogGraphPreview::DoDataExchange(pDX);
    if (!m_preview.GetSafeHwnd())
        DDX_Control(pDX, IDC_BUTTON_ISOSURFACE_PREVIEW, m_preview);
}

BOOL CDialogIsoSurfacePreview::OnInitDialog()
{
    // A file's preview names its file instead.
    SetWindowText(CAPTION);
    CDialogGraphPreview::OnInitDialog();
    SIZE removed = {};
    m_preview.MakeSquare(&removed);
    if (!m_pSurface)
        return TRUE;
    CString text;
    text.Format("%dx%dx%d", m_pSurface->m_iNx, m_pSurface->m_iNy, m_pSurface->m_iNz);
    SetDlgItemText(IDC_STATIC_ISOSURFACE_MESH, text);
    SetDlgItemText(IDC_STATIC_ISOSURFACE_V1, VectorText(m_pSurface->m_fV1));
    SetDlgItemText(IDC_STATIC_ISOSURFACE_V2, VectorText(m_pSurface->m_fV2));
    SetDlgItemText(IDC_STATIC_ISOSURFACE_V3, VectorText(m_pSurface->m_fV3));
    text.Format("%g", m_pSurface->m_lfIsoValue);
    SetDlgItemText(IDC_STATIC_ISOSURFACE_ISOVALUE, text);
    text.Format("%d", m_pSurface->m_iTriangles);
    SetDlgItemText(IDC_STATIC_ISOSURFACE_TRIANGLES, text);
    return TRUE;
}
