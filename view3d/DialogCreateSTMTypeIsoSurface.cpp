#include "view3d/DialogCreateSTMTypeIsoSurface.h"

#include <algorithm>

#include "data/ImageIsoSurface.h"
#include "data/ImageSTM.h"
#include "foundation/Rounding.h"
#include "platform/ui/Button.h"
#include "resources/Resource.h"
#include "view3d/DialogChangeIsoValue.h"

BEGIN_MESSAGE_MAP(CDialogCreateSTMTypeIsoSurface, CDialogIsoSurfaceWorkingCopy)
ON_COMMAND(IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_APPLY, &CDialogCreateSTMTypeIsoSurface::OnApply)
ON_COMMAND(IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_OK, &CDialogCreateSTMTypeIsoSurface::OnAccept)
END_MESSAGE_MAP()

CDialogCreateSTMTypeIsoSurface::CDialogCreateSTMTypeIsoSurface(const CImageIsoSurface* pSource, CWnd* pParent)
    : CDialogIsoSurfaceWorkingCopy(IDD_DIALOG_CREATE_STM_TYPE_ISOSURFACE, nullptr, pParent),
      m_pSource(pSource), m_editIsoValue(this), m_editSize(this), m_editPoints(this)
{
    SetTemplateInDialogUnits(
        250, 200,
        {{"Button", "", BS_OWNERDRAW, 7, 7, 150, 150, IDC_BUTTON_ISOSURFACE_PREVIEW},
         {"Static", "Isovalue", 0, 165, 10, 80, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 165, 21, 62, 12, IDC_EDIT_ISOVALUE},
         {"ScrollBar", "", SBS_VERT, 228, 21, 10, 12, IDC_SCROLLBAR_ISOVALUE},
         {"Static", "Image size [\xC5]:", 0, 165, 38, 80, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 165, 49, 62, 12, IDC_EDIT_STM_IMAGE_SIZE},
         {"ScrollBar", "", SBS_VERT, 228, 49, 10, 12, IDC_SCROLLBAR_STM_IMAGE_SIZE},
         {"Static", "Image Points", 0, 165, 66, 80, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 165, 77, 62, 12, IDC_EDIT_STM_IMAGE_POINTS},
         {"ScrollBar", "", SBS_VERT, 228, 77, 10, 12, IDC_SCROLLBAR_STM_IMAGE_POINTS},
         {"Button", "Fill deep holes with minimum", BS_AUTOCHECKBOX | WS_TABSTOP, 165, 96, 80, 20,
          IDC_CHECK_FILL_DEEP_HOLES},
         {"Button", "Apply", WS_TABSTOP, 165, 122, 72, 14, IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_APPLY},
         {"Button", "OK", WS_TABSTOP, 95, 175, 68, 14, IDC_BUTTON_CREATE_STM_TYPE_ISOSURFACE_OK},
         {"Button", "Cancel", WS_TABSTOP, 170, 175, 68, 14, IDCANCEL}});
}

CDialogCreateSTMTypeIsoSurface::~CDialogCreateSTMTypeIsoSurface() = default;

BOOL CDialogCreateSTMTypeIsoSurface::OnInitDialog()
{
    CDialogIsoSurfaceWorkingCopy::OnInitDialog();
    SetWindowText(CAPTION);
    const double lfDiagonal =
        m_pSource ? std::max(m_pSource->GetDiagonalSum(), m_pSource->GetDiagonalDifference()) : 0.0;
    SetUpEdit(m_editIsoValue, IDC_EDIT_ISOVALUE, IDC_SCROLLBAR_ISOVALUE, "Isovalue",
              CDialogChangeIsoValue::DECIMALS, m_pSource ? m_pSource->m_lfIsoValue : m_lfIsoValue,
              CDialogChangeIsoValue::MINIMUM, CDialogChangeIsoValue::MAXIMUM);
    m_editIsoValue.SetSteps(1, 1.0, 0.1, 0.01);
    SetUpEdit(m_editSize, IDC_EDIT_STM_IMAGE_SIZE, IDC_SCROLLBAR_STM_IMAGE_SIZE, "Image Size", 4,
              RoundToSignificantDigits(lfDiagonal, 1), 0.0, 10000.0);
    m_editSize.SetSteps(1, 0.1, 0.01, 0.01);
    SetUpEdit(m_editPoints, IDC_EDIT_STM_IMAGE_POINTS, IDC_SCROLLBAR_STM_IMAGE_POINTS, "Image Points", 0,
              128.0, 2.0, 1024.0);
    m_editPoints.SetSteps(0, 1.0, 0.1, 0.01);
    CheckDlgButton(IDC_CHECK_FILL_DEEP_HOLES, BST_CHECKED);
    ShowInPreview(nullptr);
    return TRUE;
}

void CDialogCreateSTMTypeIsoSurface::OnApply()
{
    if (!m_pSource)
        return;
    const double lfIsoValue = m_editIsoValue.GetValue();
    const double lfSize = m_editSize.GetValue();
    const int iPoints = static_cast<int>(m_editPoints.GetValue());
    const BOOL bFill = IsDlgButtonChecked(IDC_CHECK_FILL_DEEP_HOLES) == BST_CHECKED;
    if (lfIsoValue == m_lfIsoValue && lfSize == m_lfSize && iPoints == m_iPoints && bFill == m_bFill)
        return;
    m_lfIsoValue = lfIsoValue;
    m_lfSize = lfSize;
    m_iPoints = iPoints;
    m_bFill = bFill;
    m_preview.SetGraph(nullptr);
    m_pResult.reset(m_pSource->CreateSTMTypeImage(m_lfIsoValue, m_lfSize, m_iPoints, m_bFill));
    ShowInPreview(m_pResult.get());
}
