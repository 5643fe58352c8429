#include "view3d/DialogCenterLDOSData.h"

#include <algorithm>
#include <vector>

#include "data/ImageIsoSurface.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogCenterLDOSData, CDialogIsoSurfaceWorkingCopy)
ON_COMMAND(IDC_BUTTON_ISOSURFACE_CENTER_APPLY, &CDialogCenterLDOSData::OnApply)
ON_COMMAND(IDC_BUTTON_ISOSURFACE_CENTER_OK, &CDialogCenterLDOSData::OnAccept)
END_MESSAGE_MAP()

namespace
{
struct OffsetField_t
{
    UINT nID;
    UINT nScrollID;
    const char* pszName;
};

constexpr OffsetField_t OFFSET_FIELDS[3] = {
    {IDC_EDIT_ISOSURFACE_OFFSET_X, IDC_SCROLLBAR_ISOSURFACE_OFFSET_X, "Offset X"},
    {IDC_EDIT_ISOSURFACE_OFFSET_Y, IDC_SCROLLBAR_ISOSURFACE_OFFSET_Y, "Offset Y"},
    {IDC_EDIT_ISOSURFACE_OFFSET_Z, IDC_SCROLLBAR_ISOSURFACE_OFFSET_Z, "Offset Z"},
};
} // namespace

CDialogCenterLDOSData::CDialogCenterLDOSData(const CImageIsoSurface* pSource, CWnd* pParent)
    : CDialogIsoSurfaceWorkingCopy(IDD_DIALOG_ISOSURFACE_CENTER, pSource, pParent)
{
    for (std::unique_ptr<CNumericEdit>& pEdit : m_pEditOffsets)
        pEdit = std::make_unique<CNumericEdit>(this);
    std::vector<UnitItem_t> items = {
        {"Button", "", BS_OWNERDRAW, 7, 7, 150, 150, IDC_BUTTON_ISOSURFACE_PREVIEW},
        {"Button", "Apply", WS_TABSTOP, 165, 100, 68, 14, IDC_BUTTON_ISOSURFACE_CENTER_APPLY},
        {"Button", "OK", WS_TABSTOP, 90, 175, 68, 14, IDC_BUTTON_ISOSURFACE_CENTER_OK},
        {"Button", "Cancel", WS_TABSTOP, 165, 175, 68, 14, IDCANCEL}};
    for (int i = 0; i < 3; ++i)
    {
        const int y = 10 + 28 * i;
        items.push_back({"Static", OFFSET_FIELDS[i].pszName, 0, 165, y, 70, 10, IDC_STATIC});
        items.push_back({"Edit", "", ES_RIGHT | WS_TABSTOP, 165, y + 11, 58, 12, OFFSET_FIELDS[i].nID});
        items.push_back({"ScrollBar", "", SBS_VERT, 224, y + 11, 10, 12, OFFSET_FIELDS[i].nScrollID});
    }
    SetTemplateInDialogUnits(240, 200, items);
}

BOOL CDialogCenterLDOSData::OnInitDialog()
{
    CDialogIsoSurfaceWorkingCopy::OnInitDialog();
    SetWindowText(CAPTION);
    const int counts[3] = {m_pSurface ? m_pSurface->m_iNx : 1, m_pSurface ? m_pSurface->m_iNy : 1,
                           m_pSurface ? m_pSurface->m_iNz : 1};
    for (int i = 0; i < 3; ++i)
    {
        SetUpEdit(*m_pEditOffsets[i], static_cast<int>(OFFSET_FIELDS[i].nID),
                  static_cast<int>(OFFSET_FIELDS[i].nScrollID), OFFSET_FIELDS[i].pszName, 0, 0.0, 0.0,
                  counts[i] - 1.0);
        m_pEditOffsets[i]->SetSteps(0, 1.0, 1.0, 1.0);
    }
    ShowInPreview(m_pSurface.get());
    return TRUE;
}

void CDialogCenterLDOSData::OnApply()
{
    int offsets[3];
    bool bChanged = false;
    for (int i = 0; i < 3; ++i)
    {
        offsets[i] = static_cast<int>(m_pEditOffsets[i]->GetValue());
        bChanged = bChanged || offsets[i] != m_iOffsets[i];
    }
    if (!bChanged || !m_pSurface)
        return;
    std::copy_n(offsets, 3, m_iOffsets);
    m_pShifted.reset(m_pSurface->ShiftData(offsets[0], offsets[1], offsets[2]));
    ShowInPreview(const_cast<CImageIsoSurface*>(GetShifted()));
}
