#include "view3d/DialogChangeIsoValue.h"

#include "data/ImageIsoSurface.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogChangeIsoValue, CDialogIsoSurfaceWorkingCopy)
ON_COMMAND(IDC_BUTTON_ISOVALUE_APPLY, &CDialogChangeIsoValue::OnApply)
ON_COMMAND(IDC_BUTTON_ISOVALUE_OK, &CDialogChangeIsoValue::OnAccept)
END_MESSAGE_MAP()

CDialogChangeIsoValue::CDialogChangeIsoValue(const CImageIsoSurface* pSource, CWnd* pParent)
    : CDialogIsoSurfaceWorkingCopy(IDD_DIALOG_CHANGE_ISOVALUE, pSource, pParent), m_editIsoValue(this)
{
    SetTemplateInDialogUnits(240, 200,
                             {{"Button", "", BS_OWNERDRAW, 7, 7, 150, 150, IDC_BUTTON_ISOSURFACE_PREVIEW},
                              {"Static", "Isovalue", 0, 165, 10, 70, 10, IDC_STATIC},
                              {"Edit", "", ES_RIGHT | WS_TABSTOP, 165, 22, 58, 12, IDC_EDIT_ISOVALUE},
                              {"ScrollBar", "", SBS_VERT, 224, 22, 10, 12, IDC_SCROLLBAR_ISOVALUE},
                              {"Button", "Apply", WS_TABSTOP, 165, 42, 68, 14, IDC_BUTTON_ISOVALUE_APPLY},
                              {"Button", "OK", WS_TABSTOP, 90, 175, 68, 14, IDC_BUTTON_ISOVALUE_OK},
                              {"Button", "Cancel", WS_TABSTOP, 165, 175, 68, 14, IDCANCEL}});
}

BOOL CDialogChangeIsoValue::OnInitDialog()
{
    CDialogIsoSurfaceWorkingCopy::OnInitDialog();
    SetWindowText(CAPTION);
    SetUpEdit(m_editIsoValue, IDC_EDIT_ISOVALUE, IDC_SCROLLBAR_ISOVALUE, "Isovalue", DECIMALS,
              m_pSurface ? m_pSurface->m_lfIsoValue : MINIMUM, MINIMUM, MAXIMUM);
    m_editIsoValue.SetSteps(1, 1.0, 0.1, 0.01);
    ShowInPreview(m_pSurface.get());
    return TRUE;
}

void CDialogChangeIsoValue::OnApply()
{
    const double lfValue = m_editIsoValue.GetValue();
    if (!m_pSurface || lfValue == m_pSurface->m_lfIsoValue)
        return;
    m_pSurface->ExtractIsoSurface(lfValue, true);
    RefreshPreview();
}
