#include "view3d/Dialog3DSettingsIsoSurface.h"

#include <memory>
#include <new>

#include "data/GraphDocumentOpener.h"
#include "data/ImageIsoSurface.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/IniFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/View.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialog3DSettingsIsoSurface, CDialogIsoSurfaceWorkingCopy)
ON_COMMAND(IDC_BUTTON_3DSETTINGS_OK, &CDialog3DSettingsIsoSurface::OnAccept)
ON_COMMAND(IDC_BUTTON_BACKGROUNDCOLOR, &CDialog3DSettingsIsoSurface::OnBackgroundColor)
ON_COMMAND(IDC_BUTTON_AXESCOLOR, &CDialog3DSettingsIsoSurface::OnCellColor)
ON_COMMAND(IDC_BUTTON_BASECOLOR, &CDialog3DSettingsIsoSurface::OnBaseColor)
ON_COMMAND(IDC_BUTTON_TEXTURE_DEFAULT, &CDialog3DSettingsIsoSurface::OnTexturePalette)
ON_COMMAND(IDC_BUTTON_TEXTURE_IMAGE, &CDialog3DSettingsIsoSurface::OnTextureImage)
ON_COMMAND(IDC_BUTTON_3D_SET_DEFAULT, &CDialog3DSettingsIsoSurface::OnSetAsDefault)
ON_COMMAND(IDC_BUTTON_3D_RESTORE, &CDialog3DSettingsIsoSurface::OnRestore)
ON_COMMAND(IDC_CHECK_SPECULAR, &CDialog3DSettingsIsoSurface::OnControlsChanged)
ON_COMMAND(IDC_CHECK_DRAWAXES, &CDialog3DSettingsIsoSurface::OnControlsChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_DISPLAYTYPE_ISOSURFACE, &CDialog3DSettingsIsoSurface::OnControlsChanged)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_PROJECTION, &CDialog3DSettingsIsoSurface::OnControlsChanged)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialog3DSettingsIsoSurface::OnNumericChanged)
ON_MESSAGE(WM_DRAWITEM, &CDialog3DSettingsIsoSurface::OnDrawItemMessage)
ON_WM_HSCROLL()
END_MESSAGE_MAP()

namespace
{
constexpr double NO_LIMIT = 1e27;

// A numeric field: its edit, its spin bar or slider, and what it edits of the working copy, a
// float of the 3D parameters or a cell count.
struct Field_t
{
    int nEditID;
    int nSpinID;
    int nSliderID;
    const char* pszName;
    int nDecimals;
    double lfMinimum;
    double lfMaximum;
    double lfPlain, lfShift, lfCtrl;
    float C3DParam::*pFloat;
    int CImageIsoSurface::*pCells;
};

constexpr Field_t FIELDS[CDialog3DSettingsIsoSurface::FIELD_COUNT] = {
    {IDC_EDIT_CELLS_V1, IDC_SCROLLBAR_CELLS_V1, 0, "V1 Lattice", 0, CImageIsoSurface::MIN_CELL_COPIES,
     CImageIsoSurface::MAX_CELL_COPIES, 1, 1, 1, nullptr, &CImageIsoSurface::m_iCellsV1},
    {IDC_EDIT_CELLS_V2, IDC_SCROLLBAR_CELLS_V2, 0, "V2 Lattice", 0, CImageIsoSurface::MIN_CELL_COPIES,
     CImageIsoSurface::MAX_CELL_COPIES, 1, 1, 1, nullptr, &CImageIsoSurface::m_iCellsV2},
    {IDC_EDIT_CELLS_V3, IDC_SCROLLBAR_CELLS_V3, 0, "V3 Lattice", 0, CImageIsoSurface::MIN_CELL_COPIES,
     CImageIsoSurface::MAX_CELL_COPIES, 1, 1, 1, nullptr, &CImageIsoSurface::m_iCellsV3},
    {IDC_EDIT_XOFFSET, IDC_SCROLLBAR_XOFFSET, 0, "X Offset", 2, -512, 512, 20, 2, 0.2, &C3DParam::m_fOffsetX,
     nullptr},
    {IDC_EDIT_YOFFSET, IDC_SCROLLBAR_YOFFSET, 0, "Y Offset", 2, -512, 512, 20, 2, 0.2, &C3DParam::m_fOffsetY,
     nullptr},
    {IDC_EDIT_ZOFFSET, IDC_SCROLLBAR_ZOFFSET, 0, "Z Offset", 2, -NO_LIMIT, NO_LIMIT, 20, 2, 0.2,
     &C3DParam::m_fOffsetZ, nullptr},
    {IDC_EDIT_ZSCALE, IDC_SCROLLBAR_ZSCALE, 0, "Z Scale", 2, -NO_LIMIT, NO_LIMIT, 0.1, 0.01, 0.01,
     &C3DParam::m_fScaleZ, nullptr},
    {IDC_EDIT_XYSCALE, IDC_SCROLLBAR_XYSCALE, 0, "X-Y Scale", 2, -NO_LIMIT, NO_LIMIT, 0.1, 0.01, 0.01,
     &C3DParam::m_fScaleXY, nullptr},
    {IDC_EDIT_ROTATION, 0, IDC_SLIDER_ROTATION, "Rotation", 0, 0, 360, 1, 1, 1, &C3DParam::m_fRotationAngle,
     nullptr},
    {IDC_EDIT_TILT, 0, IDC_SLIDER_TILT, "Tilt", 0, 0, 360, 1, 1, 1, &C3DParam::m_fTiltAngle, nullptr},
    {IDC_EDIT_LIGHTROTATION, 0, IDC_SLIDER_LIGHTROTATION, "Light Rotation", 0, 0, 360, 1, 1, 1,
     &C3DParam::m_fLightRotationAngle, nullptr},
    {IDC_EDIT_LIGHTTILT, 0, IDC_SLIDER_LIGHTTILT, "Light Tilt", 0, 0, 360, 1, 1, 1,
     &C3DParam::m_fLightTiltAngle, nullptr},
    {IDC_EDIT_AMBIENTINTENSITY, IDC_SCROLLBAR_AMBIENTINTENSITY, 0, "Ambient light Intensity", 2, 0, 1, 0.1,
     0.01, 0.01, &C3DParam::m_fAmbientIntensity, nullptr},
    {IDC_EDIT_DIFFUSEINTENSITY, IDC_SCROLLBAR_DIFFUSEINTENSITY, 0, "Diffuse light Intensity", 2, 0, 1, 0.1,
     0.01, 0.01, &C3DParam::m_fDiffuseIntensity, nullptr},
    {IDC_EDIT_SPECULARINTENSITY, IDC_SCROLLBAR_SPECULARINTENSITY, 0, "Specular light Intensity", 2, 0, 1, 0.1,
     0.01, 0.01, &C3DParam::m_fSpecularIntensity, nullptr},
    {IDC_EDIT_ALPHA, IDC_SCROLLBAR_ALPHA, 0, "Alpha", 2, 0, 1, 0.1, 0.01, 0.01,
     &C3DParam::m_fAlphaTransparency, nullptr},
};

constexpr const char* CELL_KEYS[3] = {CImageIsoSurface::KEY_CELLS_V1, CImageIsoSurface::KEY_CELLS_V2,
                                      CImageIsoSurface::KEY_CELLS_V3};

// The dialog's layout: a column of labelled fields from (x, y) down, 16 units a row.
void AddFieldRows(std::vector<CDialog::UnitItem_t>& items, int iFirst, int iLast, int x, int y)
{
    for (int i = iFirst; i <= iLast; ++i, y += 16)
    {
        const Field_t& field = FIELDS[i];
        items.push_back({"Static", field.pszName, 0, x, y + 2, 62, 8, IDC_STATIC});
        items.push_back(
            {"Edit", "", ES_RIGHT | WS_TABSTOP, x + 64, y, 36, 12, static_cast<UINT>(field.nEditID)});
        if (field.nSpinID)
            items.push_back(
                {"ScrollBar", "", SBS_VERT, x + 101, y, 10, 12, static_cast<UINT>(field.nSpinID)});
        else
            items.push_back(
                {TRACKBAR_CLASS, "", WS_TABSTOP, x + 101, y - 1, 50, 14, static_cast<UINT>(field.nSliderID)});
    }
}
} // namespace

CDialog3DSettingsIsoSurface::CDialog3DSettingsIsoSurface(const CImageIsoSurface* pSource, CWnd* pParent)
    : CDialogIsoSurfaceWorkingCopy(IDD_DIALOG_3DSETTINGS_ISOSURFACE, pSource, pParent)
{
    for (std::unique_ptr<CNumericEdit>& pEdit : m_pEdits)
        pEdit = std::make_unique<CNumericEdit>(this);
    std::vector<UnitItem_t> items = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 150, 150, IDC_BUTTON_ISOSURFACE_PREVIEW},
        {"Button", "", BS_OWNERDRAW, 5, 160, 60, 60, IDC_BUTTON_SPHERE},
        {"Static", "Display type:", 0, 162, 7, 50, 8, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 214, 5, 100, 80,
         IDC_COMBO_DISPLAYTYPE_ISOSURFACE},
        {"Static", "Projection:", 0, 162, 23, 50, 8, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 214, 21, 100, 40, IDC_COMBO_PROJECTION},
        {"Button", "Specular reflection", BS_AUTOCHECKBOX | WS_TABSTOP, 162, 38, 100, 10, IDC_CHECK_SPECULAR},
        {"Button", "Draw unit cell", BS_AUTOCHECKBOX | WS_TABSTOP, 162, 50, 100, 10, IDC_CHECK_DRAWAXES},
        {"Static", "Background:", 0, 75, 164, 50, 8, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 127, 162, 20, 12, IDC_BUTTON_BACKGROUNDCOLOR},
        {"Static", "Unit cell:", 0, 75, 180, 50, 8, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 127, 178, 20, 12, IDC_BUTTON_AXESCOLOR},
        {"Button", "Texture:", BS_GROUPBOX, 70, 194, 85, 44, IDC_STATIC},
        {"Static", "Color:", 0, 75, 208, 28, 8, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 105, 206, 20, 12, IDC_BUTTON_BASECOLOR},
        {"Button", "Palette", BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 75, 222, 36, 12,
         IDC_BUTTON_TEXTURE_DEFAULT},
        {"Button", "Image...", BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP, 114, 222, 36, 12,
         IDC_BUTTON_TEXTURE_IMAGE},
        {"Button", "Set as default", WS_TABSTOP, 320, 226, 60, 14, IDC_BUTTON_3D_SET_DEFAULT},
        {"Button", "Restore", WS_TABSTOP, 384, 226, 50, 14, IDC_BUTTON_3D_RESTORE},
        {"Button", "OK", WS_TABSTOP, 438, 226, 50, 14, IDC_BUTTON_3DSETTINGS_OK},
        {"Button", "Cancel", WS_TABSTOP, 492, 226, 50, 14, IDCANCEL}};
    AddFieldRows(items, 0, 7, 162, 66);
    AddFieldRows(items, 8, 15, 330, 5);
    SetTemplateInDialogUnits(550, 246, items);
}

CDialog3DSettingsIsoSurface::~CDialog3DSettingsIsoSurface() = default;

void CDialog3DSettingsIsoSurface::DoDataExchange(CDataExchange* pDX)
{
    CDialogIsoSurfaceWorkingCopy::DoDataExchange(pDX);
    if (!m_sphere.GetSafeHwnd())
        DDX_Control(pDX, IDC_BUTTON_SPHERE, m_sphere);
}

BOOL CDialog3DSettingsIsoSurface::OnInitDialog()
{
    CDialogIsoSurfaceWorkingCopy::OnInitDialog();
    SetWindowText(CAPTION);
    if (auto* pDisplay = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_DISPLAYTYPE_ISOSURFACE)))
        for (const char* pszType : DISPLAY_TYPES)
            pDisplay->AddString(pszType);
    if (auto* pProjection = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PROJECTION)))
    {
        pProjection->AddString("Orthogonal");
        pProjection->AddString("Perspective");
    }
    ExchangeControls(false);
    for (int i = 0; i < FIELD_COUNT; ++i)
    {
        const Field_t& field = FIELDS[i];
        double lfValue = 0.0;
        if (m_pSurface)
            lfValue =
                field.pFloat ? double{m_pSurface->m_3DParam.*field.pFloat} : (*m_pSurface).*field.pCells;
        SetUpEdit(*m_pEdits[i], field.nEditID, field.nSpinID ? field.nSpinID : -1, field.pszName,
                  field.nDecimals, lfValue, field.lfMinimum, field.lfMaximum);
        m_pEdits[i]->SetSteps(0, field.lfPlain, field.lfShift, field.lfCtrl);
        if (auto* pSlider =
                field.nSliderID ? dynamic_cast<CSliderCtrl*>(GetDlgItem(field.nSliderID)) : nullptr)
        {
            pSlider->SetRange(0, 360);
            pSlider->SetPos(static_cast<int>(lfValue));
        }
    }
    RefreshSphere();
    ShowInPreview(m_pSurface.get());
    UpdateTextureButtons();
    m_bInitialised = true;
    return TRUE;
}

void CDialog3DSettingsIsoSurface::ExchangeControls(bool bFromControls)
{
    if (!m_pSurface)
        return;
    C3DParam& parameters = m_pSurface->m_3DParam;
    auto* pDisplay = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_DISPLAYTYPE_ISOSURFACE));
    auto* pProjection = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_PROJECTION));
    if (bFromControls)
    {
        parameters.m_bSpecularReflection = IsDlgButtonChecked(IDC_CHECK_SPECULAR) == BST_CHECKED;
        parameters.m_bDrawAxes = IsDlgButtonChecked(IDC_CHECK_DRAWAXES) == BST_CHECKED;
        if (pDisplay && pDisplay->GetCurSel() >= 0)
            parameters.m_iDisplayType = pDisplay->GetCurSel();
        if (pProjection && pProjection->GetCurSel() >= 0)
            parameters.m_bPerspectiveProjection = pProjection->GetCurSel() == 1;
        return;
    }
    CheckDlgButton(IDC_CHECK_SPECULAR, parameters.m_bSpecularReflection ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_DRAWAXES, parameters.m_bDrawAxes ? BST_CHECKED : BST_UNCHECKED);
    if (pDisplay)
        pDisplay->SetCurSel(parameters.m_iDisplayType);
    if (pProjection)
        pProjection->SetCurSel(parameters.m_bPerspectiveProjection ? 1 : 0);
}

void CDialog3DSettingsIsoSurface::SyncWithModel(bool bToCopy)
{
    if (m_bSyncing || !m_pSurface)
        return;
    m_bSyncing = true;
    C3DParam& parameters = m_pSurface->m_3DParam;
    for (int i = 0; i < FIELD_COUNT; ++i)
    {
        const Field_t& field = FIELDS[i];
        CNumericEdit& edit = *m_pEdits[i];
        if (field.pCells)
        {
            // The cell counts only ever go from the fields to the copy.
            const int iShown = static_cast<int>(edit.GetValue());
            if (iShown != (*m_pSurface).*field.pCells)
                (*m_pSurface).*field.pCells = iShown;
            continue;
        }
        float& member = parameters.*field.pFloat;
        const float shown = static_cast<float>(edit.GetValue());
        if (shown != member)
        {
            if (bToCopy)
                member = shown;
            else
                edit.SetValue(member, false, true);
        }
        if (auto* pSlider =
                field.nSliderID ? dynamic_cast<CSliderCtrl*>(GetDlgItem(field.nSliderID)) : nullptr)
            pSlider->SetPos(static_cast<int>(member));
    }
    ExchangeControls(bToCopy);
    RefreshSphere();
    m_pSurface->m_bRedraw = TRUE;
    RefreshPreview();
    m_bSyncing = false;
}

void CDialog3DSettingsIsoSurface::RefreshSphere()
{
    if (!m_pSurface || !m_sphere.GetSafeHwnd())
        return;
    m_sphere.Set3DParam(m_pSurface->m_3DParam);
    m_sphere.Redraw();
}

void CDialog3DSettingsIsoSurface::UpdateTextureButtons()
{
    const int iType = m_pSurface ? m_pSurface->m_3DParam.m_iTextureType : C3DParam::TEXTURE_UNIFORM;
    CheckDlgButton(IDC_BUTTON_TEXTURE_DEFAULT,
                   iType == C3DParam::TEXTURE_PALETTE ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_BUTTON_TEXTURE_IMAGE, iType == C3DParam::TEXTURE_BITMAP ? BST_CHECKED : BST_UNCHECKED);
}

void CDialog3DSettingsIsoSurface::OnControlsChanged()
{
    if (m_bInitialised)
        SyncWithModel(true);
}

LRESULT CDialog3DSettingsIsoSurface::OnNumericChanged(WPARAM, LPARAM)
{
    OnControlsChanged();
    return 0;
}

void CDialog3DSettingsIsoSurface::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    // The slider sends itself as the scroll bar of the notice.
    const HWND hSlider = pScrollBar ? reinterpret_cast<CWnd*>(pScrollBar)->m_hWnd : nullptr;
    for (int i = 0; i < FIELD_COUNT && hSlider; ++i)
        if (auto* pSlider =
                FIELDS[i].nSliderID ? dynamic_cast<CSliderCtrl*>(GetDlgItem(FIELDS[i].nSliderID)) : nullptr;
            pSlider && pSlider->m_hWnd == hSlider)
            m_pEdits[i]->SetValue(pSlider->GetPos());
}

LRESULT CDialog3DSettingsIsoSurface::OnDrawItemMessage(WPARAM, LPARAM lParam)
{
    const auto* pItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!pItem || !m_pSurface)
        return Default();
    int index = -1;
    switch (pItem->CtlID)
    {
    case IDC_BUTTON_BACKGROUNDCOLOR:
        index = C3DParam::COLOR_BACKGROUND;
        break;
    case IDC_BUTTON_AXESCOLOR:
        index = C3DParam::COLOR_AXES;
        break;
    case IDC_BUTTON_BASECOLOR:
        index = C3DParam::COLOR_BASE;
        break;
    default:
        return Default();
    }
    if (CDC* pDC = CDC::FromHandle(pItem->hDC))
        pDC->FillSolidRect(&pItem->rcItem, m_pSurface->m_3DParam.GetColor(index));
    return TRUE;
}

void CDialog3DSettingsIsoSurface::EditColor(int index, COLORREF extraCustomColor)
{
    if (!m_pSurface)
        return;
    COLORREF customColors[CUSTOM_COLOR_COUNT] = {extraCustomColor};
    CHOOSECOLORA choice;
    choice.hwndOwner = m_hWnd;
    choice.rgbResult = m_pSurface->m_3DParam.GetColor(index);
    choice.lpCustColors = customColors;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (ChooseColorA(&choice))
    {
        m_pSurface->m_3DParam.SetColor(index, choice.rgbResult);
        m_pSurface->m_bRedraw = TRUE;
        RefreshPreview();
    }
    Invalidate();
}

void CDialog3DSettingsIsoSurface::OnBackgroundColor()
{
    EditColor(C3DParam::COLOR_BACKGROUND, RGB(0, 0, 127));
    RefreshSphere();
}

void CDialog3DSettingsIsoSurface::OnCellColor()
{
    EditColor(C3DParam::COLOR_AXES, RGB(204, 204, 204));
}

void CDialog3DSettingsIsoSurface::OnBaseColor()
{
    EditColor(C3DParam::COLOR_BASE, RGB(204, 204, 204));
    if (m_pSurface)
        m_pSurface->m_3DParam.SetTextureType(C3DParam::TEXTURE_UNIFORM);
    UpdateTextureButtons();
    SyncWithModel(true);
}

void CDialog3DSettingsIsoSurface::OnTexturePalette()
{
    if (m_pSurface)
        m_pSurface->m_3DParam.SetTextureType(C3DParam::TEXTURE_PALETTE);
    SyncWithModel(true);
    UpdateTextureButtons();
}

void CDialog3DSettingsIsoSurface::OnTextureImage()
{
    if (!m_pSurface)
    {
        UpdateTextureButtons();
        return;
    }
    // The window's own surface first, then every other open one of the same mesh.
    CArray<CGraph*> candidates;
    candidates.Add(m_pSurface.get());
    std::unique_ptr<CArray<CGraph*>> pOpen(GetOpenGraphs());
    const CView* pView = dynamic_cast<const CView*>(m_pParentWnd);
    for (int i = 0;
         pOpen && i < pOpen->GetSize() && candidates.GetSize() < CImageSTMSelectDialog::MAX_CANDIDATES; ++i)
    {
        const auto* pOther = dynamic_cast<const CImageIsoSurface*>(pOpen->GetAt(i));
        if (pOther && pOther->m_iNx == m_pSurface->m_iNx && pOther->m_iNy == m_pSurface->m_iNy &&
            pOther->m_iNz == m_pSurface->m_iNz && (!pView || FindViewOfGraph(pOther) != pView))
            candidates.Add(pOpen->GetAt(i));
    }
    CImageSTMSelectDialog dialog(candidates, this, FALSE, FALSE);
    const auto* pChosen = dialog.DoModal() == IDOK
                              ? dynamic_cast<const CImageIsoSurface*>(dialog.GetFirstSelectedImage())
                              : nullptr;
    if (pChosen)
    {
        C3DParam& parameters = m_pSurface->m_3DParam;
        parameters.ClearTexture();
        parameters.SetTextureImage(new (std::nothrow) CImageIsoSurface(*pChosen));
        parameters.m_iTextureType = C3DParam::TEXTURE_BITMAP;
        SyncWithModel(true);
    }
    UpdateTextureButtons();
}

void CDialog3DSettingsIsoSurface::OnSetAsDefault()
{
    CIniFile* pIni = GetIniFile();
    if (!pIni || !m_pSurface)
        return;
    SyncWithModel(true);
    m_pSurface->m_3DParam.SaveDefaults(pIni, C3DParam::KIND_ISO_SURFACE);
    const int cells[3] = {m_pSurface->m_iCellsV1, m_pSurface->m_iCellsV2, m_pSurface->m_iCellsV3};
    for (int k = 0; k < 3; ++k)
        pIni->SetNumber(C3DParam::SECTION_ISO_SURFACE, CELL_KEYS[k], cells[k]);
}

void CDialog3DSettingsIsoSurface::OnRestore()
{
    if (!m_pSurface)
        return;
    m_pSurface->m_3DParam = C3DParam(C3DParam::KIND_ISO_SURFACE, true);
    ExchangeControls(false);
    SyncWithModel(false);
    // The shipped cell counts, not the user's saved ones.
    if (CIniFile* pIni = GetIniFile())
        for (int k = 0; k < 3; ++k)
            m_pEdits[k]->SetValue(pIni->GetDefaultNumber(C3DParam::SECTION_ISO_SURFACE, CELL_KEYS[k]), false,
                                  true);
    SyncWithModel(true);
    UpdateTextureButtons();
    Invalidate();
}
