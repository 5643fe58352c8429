#include "view3d/DialogIsoSurfaceChangeAtomsAndBonds.h"

#include <iterator>
#include <vector>

#include "data/ImageIsoSurface.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

BEGIN_MESSAGE_MAP(CDialogIsoSurfaceChangeAtomsAndBonds, CDialogIsoSurfaceWorkingCopy)
ON_COMMAND(IDC_BUTTON_ISOSURFACE_CHANGE_ATOMS_BONDS_OK, &CDialogIsoSurfaceChangeAtomsAndBonds::OnAccept)
ON_COMMAND(IDC_BUTTON_ATOM_COLOR_APPLY, &CDialogIsoSurfaceChangeAtomsAndBonds::OnApplyColor)
ON_COMMAND(IDC_BUTTON_ATOM_RADIUS_APPLY, &CDialogIsoSurfaceChangeAtomsAndBonds::OnApplyRadius)
ON_COMMAND(IDC_BUTTON_ATOM_VISIBILITY, &CDialogIsoSurfaceChangeAtomsAndBonds::OnChangeVisibility)
ON_COMMAND(IDC_BUTTON_SPHERE_QUALITY, &CDialogIsoSurfaceChangeAtomsAndBonds::OnSphereQuality)
ON_COMMAND(IDC_BUTTON_ATOM_COLOR, &CDialogIsoSurfaceChangeAtomsAndBonds::OnCustomColor)
ON_MESSAGE(WM_DRAWITEM, &CDialogIsoSurfaceChangeAtomsAndBonds::OnDrawItemMessage)
END_MESSAGE_MAP()

namespace
{
struct Column_t
{
    const char* pszHeading;
    int iCharacters;
};

constexpr Column_t COLUMNS[] = {{"Atom", 8},         {"Z", 4},
                                {"x [Bohr]", 10},    {"y [Bohr]", 10},
                                {"z [Bohr]", 10},    {"Color (R,G,B)", 16},
                                {"Size [Bohr]", 14}, {"Visible (Y/N)", 12}};
constexpr int COLUMN_COLOR = 5;
constexpr int COLUMN_SIZE = 6;
constexpr int COLUMN_VISIBLE = 7;
// The average character of the dialog font, in pixels.
constexpr int CHARACTER_WIDTH = 6;

struct QualityState_t
{
    int iState;
    const char* pszText;
    int iQuality;
};

// In the order a three-state push button steps: unchecked, checked, indeterminate.
constexpr QualityState_t QUALITY_STATES[] = {
    {BST_UNCHECKED, "Low", CDialogIsoSurfaceChangeAtomsAndBonds::QUALITY_LOW},
    {BST_CHECKED, "High", CDialogIsoSurfaceChangeAtomsAndBonds::QUALITY_HIGH},
    {BST_INDETERMINATE, "Medium", CDialogIsoSurfaceChangeAtomsAndBonds::QUALITY_MEDIUM},
};
} // namespace

CDialogIsoSurfaceChangeAtomsAndBonds::CDialogIsoSurfaceChangeAtomsAndBonds(const CImageIsoSurface* pSource,
                                                                           CWnd* pParent)
    : CDialogIsoSurfaceWorkingCopy(IDD_DIALOG_ISOSURFACE_CHANGE_ATOMS_BONDS, pSource, pParent),
      m_editRadius(this)
{
    const DWORD group = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
    SetTemplateInDialogUnits(
        470, 290,
        {{"SysListView32", "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 456, 110,
          IDC_LIST_ATOMS},
         {"Button", "", BS_OWNERDRAW, 7, 124, 140, 140, IDC_BUTTON_ISOSURFACE_PREVIEW},
         {"Button", "Selected atoms color:", BS_GROUPBOX, 155, 124, 150, 46, IDC_STATIC},
         {"Button", "Auto", group, 162, 136, 40, 10, IDC_RADIO_ATOM_COLOR_AUTO},
         {"Button", "Custom", BS_AUTORADIOBUTTON, 162, 152, 40, 10, IDC_RADIO_ATOM_COLOR_CUSTOM},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 205, 150, 30, 14, IDC_BUTTON_ATOM_COLOR},
         {"Button", "Apply", WS_TABSTOP, 250, 150, 48, 14, IDC_BUTTON_ATOM_COLOR_APPLY},
         {"Button", "Selected atoms radius:", BS_GROUPBOX, 155, 176, 150, 46, IDC_STATIC},
         {"Button", "Auto", group, 162, 188, 40, 10, IDC_RADIO_ATOM_RADIUS_AUTO},
         {"Button", "Custom", BS_AUTORADIOBUTTON, 162, 204, 40, 10, IDC_RADIO_ATOM_RADIUS_CUSTOM},
         {"Static", "Bohr: ", 0, 205, 188, 25, 10, IDC_STATIC},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 205, 202, 40, 12, IDC_EDIT_ATOM_RADIUS},
         {"Button", "Apply", WS_TABSTOP, 250, 202, 48, 14, IDC_BUTTON_ATOM_RADIUS_APPLY},
         {"Button", "Atoms Visibility:", BS_GROUPBOX, 312, 124, 150, 34, IDC_STATIC},
         {"Button", "Change", WS_TABSTOP, 320, 138, 48, 14, IDC_BUTTON_ATOM_VISIBILITY},
         {"Button", "Sphere quality:", BS_GROUPBOX, 312, 164, 150, 34, IDC_STATIC},
         {"Button", "", WS_TABSTOP, 320, 178, 48, 14, IDC_BUTTON_SPHERE_QUALITY},
         {"Button", "OK", WS_TABSTOP, 320, 268, 68, 14, IDC_BUTTON_ISOSURFACE_CHANGE_ATOMS_BONDS_OK},
         {"Button", "Cancel", WS_TABSTOP, 395, 268, 68, 14, IDCANCEL}});
}

void CDialogIsoSurfaceChangeAtomsAndBonds::DoDataExchange(CDataExchange* pDX)
{
    CDialogIsoSurfaceWorkingCopy::DoDataExchange(pDX);
    if (!m_listAtoms.GetSafeHwnd())
        DDX_Control(pDX, IDC_LIST_ATOMS, m_listAtoms);
}

CString CDialogIsoSurfaceChangeAtomsAndBonds::ColorText(COLORREF color, bool bAuto)
{
    CString text;
    text.Format(bAuto ? "Auto: (%.3d,%.3d,%.3d)" : "(%.3d,%.3d,%.3d)", GetRValue(color), GetGValue(color),
                GetBValue(color));
    return text;
}

CString CDialogIsoSurfaceChangeAtomsAndBonds::RadiusText(double lfRadius, bool bAuto)
{
    CString text;
    text.Format(bAuto ? "Auto: %f" : "%f", lfRadius);
    return text;
}

BOOL CDialogIsoSurfaceChangeAtomsAndBonds::OnInitDialog()
{
    CDialogIsoSurfaceWorkingCopy::OnInitDialog();
    SetWindowText(CAPTION);
    m_listAtoms.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    for (int c = 0; c < static_cast<int>(std::size(COLUMNS)); ++c)
        m_listAtoms.InsertColumn(c, COLUMNS[c].pszHeading, LVCFMT_LEFT,
                                 COLUMNS[c].iCharacters * CHARACTER_WIDTH);
    const int nAtoms = m_pSurface && m_pSurface->m_bAtoms ? m_pSurface->m_iAtoms : 0;
    for (int i = 0; i < nAtoms; ++i)
    {
        CString text;
        text.Format("%d", i);
        m_listAtoms.InsertItem(i, text);
        FillRow(i);
    }
    if (nAtoms > 0)
        m_listAtoms.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    SetUpEdit(m_editRadius, IDC_EDIT_ATOM_RADIUS, -1, "Atom Radius [Bohr]", 2, 1.0, 0.01, 100.0);
    m_editRadius.SetSteps(0, 0.1, 0.1, 0.01);
    CheckDlgButton(IDC_RADIO_ATOM_COLOR_AUTO, BST_CHECKED);
    CheckDlgButton(IDC_RADIO_ATOM_RADIUS_AUTO, BST_CHECKED);
    const int iQuality = m_pSurface ? m_pSurface->m_iSphereQuality : QUALITY_LOW;
    m_iQualityState = iQuality == QUALITY_MEDIUM ? BST_INDETERMINATE
                      : iQuality == QUALITY_HIGH ? BST_CHECKED
                                                 : BST_UNCHECKED;
    ShowSphereQuality();
    ShowFirstSelected();
    ShowInPreview(m_pSurface.get());
    return TRUE;
}

void CDialogIsoSurfaceChangeAtomsAndBonds::FillRow(int iAtom)
{
    const CImageIsoSurface& surface = *m_pSurface;
    CString text;
    text.Format("%d", surface.m_piAtomicNumbers[iAtom]);
    m_listAtoms.SetItemText(iAtom, 1, text);
    for (int k = 0; k < 3; ++k)
    {
        text.Format("%f", surface.m_plfAtomPositions[3 * static_cast<std::size_t>(iAtom) + k]);
        m_listAtoms.SetItemText(iAtom, 2 + k, text);
    }
    m_listAtoms.SetItemText(iAtom, COLUMN_COLOR,
                            ColorText(surface.m_pAtomColors[iAtom], surface.m_pbAtomColorAuto[iAtom] != 0));
    m_listAtoms.SetItemText(
        iAtom, COLUMN_SIZE,
        RadiusText(surface.m_plfAtomRadii[iAtom], surface.m_pbAtomRadiusAuto[iAtom] != 0));
    m_listAtoms.SetItemText(iAtom, COLUMN_VISIBLE, surface.m_pbAtomVisible[iAtom] ? "Yes" : "No");
}

std::vector<int> CDialogIsoSurfaceChangeAtomsAndBonds::SelectedAtoms() const
{
    std::vector<int> atoms;
    if (!m_pSurface || !m_pSurface->m_bAtoms)
        return atoms;
    for (int i = m_listAtoms.GetNextItem(-1, LVNI_SELECTED); i >= 0 && i < m_pSurface->m_iAtoms;
         i = m_listAtoms.GetNextItem(i, LVNI_SELECTED))
        atoms.push_back(i);
    return atoms;
}

void CDialogIsoSurfaceChangeAtomsAndBonds::ShowFirstSelected()
{
    const std::vector<int> atoms = SelectedAtoms();
    if (atoms.empty())
        return;
    m_customColor = m_pSurface->m_pAtomColors[atoms.front()];
    m_editRadius.SetValue(m_pSurface->m_plfAtomRadii[atoms.front()], false, true);
    if (CWnd* pSwatch = GetDlgItem(IDC_BUTTON_ATOM_COLOR))
        pSwatch->Invalidate();
}

void CDialogIsoSurfaceChangeAtomsAndBonds::ShowSphereQuality()
{
    for (const QualityState_t& state : QUALITY_STATES)
        if (state.iState == m_iQualityState)
        {
            SetDlgItemText(IDC_BUTTON_SPHERE_QUALITY, state.pszText);
            if (m_pSurface)
                m_pSurface->m_iSphereQuality = state.iQuality;
        }
}

BOOL CDialogIsoSurfaceChangeAtomsAndBonds::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHeader = reinterpret_cast<const NMHDR*>(lParam);
    if (pHeader && pHeader->idFrom == IDC_LIST_ATOMS && pHeader->code == LVN_ITEMCHANGED)
        ShowFirstSelected();
    return CDialogIsoSurfaceWorkingCopy::OnNotify(wParam, lParam, pResult);
}

LRESULT CDialogIsoSurfaceChangeAtomsAndBonds::OnDrawItemMessage(WPARAM, LPARAM lParam)
{
    const auto* pItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!pItem || pItem->CtlID != IDC_BUTTON_ATOM_COLOR)
        return Default();
    if (CDC* pDC = CDC::FromHandle(pItem->hDC))
        pDC->FillSolidRect(&pItem->rcItem, m_customColor);
    return TRUE;
}

void CDialogIsoSurfaceChangeAtomsAndBonds::OnCustomColor()
{
    COLORREF customColors[CUSTOM_COLOR_COUNT] = {m_customColor};
    CHOOSECOLORA choice;
    choice.hwndOwner = m_hWnd;
    choice.rgbResult = m_customColor;
    choice.lpCustColors = customColors;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (ChooseColorA(&choice))
        m_customColor = choice.rgbResult;
    if (CWnd* pSwatch = GetDlgItem(IDC_BUTTON_ATOM_COLOR))
        pSwatch->Invalidate();
}

void CDialogIsoSurfaceChangeAtomsAndBonds::OnApplyColor()
{
    const bool bAuto = IsDlgButtonChecked(IDC_RADIO_ATOM_COLOR_AUTO) == BST_CHECKED;
    for (int i : SelectedAtoms())
    {
        m_pSurface->m_pbAtomColorAuto[i] = bAuto ? 1 : 0;
        m_pSurface->m_pAtomColors[i] =
            bAuto ? CImageIsoSurface::GetAutoAtomColor(m_pSurface->m_piAtomicNumbers[i]) : m_customColor;
        m_listAtoms.SetItemText(i, COLUMN_COLOR, ColorText(m_pSurface->m_pAtomColors[i], bAuto));
    }
    RefreshPreview();
}

void CDialogIsoSurfaceChangeAtomsAndBonds::OnApplyRadius()
{
    const bool bAuto = IsDlgButtonChecked(IDC_RADIO_ATOM_RADIUS_AUTO) == BST_CHECKED;
    for (int i : SelectedAtoms())
    {
        m_pSurface->m_pbAtomRadiusAuto[i] = bAuto ? 1 : 0;
        m_pSurface->m_plfAtomRadii[i] =
            bAuto ? CImageIsoSurface::GetAutoAtomRadius(m_pSurface->m_piAtomicNumbers[i])
                  : m_editRadius.GetValue();
        m_listAtoms.SetItemText(i, COLUMN_SIZE, RadiusText(m_pSurface->m_plfAtomRadii[i], bAuto));
    }
    RefreshPreview();
}

void CDialogIsoSurfaceChangeAtomsAndBonds::OnChangeVisibility()
{
    for (int i : SelectedAtoms())
    {
        m_pSurface->m_pbAtomVisible[i] = m_pSurface->m_pbAtomVisible[i] ? 0 : 1;
        m_listAtoms.SetItemText(i, COLUMN_VISIBLE, m_pSurface->m_pbAtomVisible[i] ? "Yes" : "No");
    }
    RefreshPreview();
}

void CDialogIsoSurfaceChangeAtomsAndBonds::OnSphereQuality()
{
    for (std::size_t k = 0; k < std::size(QUALITY_STATES); ++k)
        if (QUALITY_STATES[k].iState == m_iQualityState)
        {
            m_iQualityState = QUALITY_STATES[(k + 1) % std::size(QUALITY_STATES)].iState;
            break;
        }
    ShowSphereQuality();
    RefreshPreview();
}
