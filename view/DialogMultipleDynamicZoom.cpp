#include "view/DialogMultipleDynamicZoom.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <tuple>
#include <utility>

#include "controls/NumericColorEdit.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/View.h"
#include "process/SimilarImagesSource.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/STMView.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr double INITIAL_APERTURE = 0.1;
constexpr UINT ZOOM_IDS[] = {IDC_BUTTON_IMG_SOURCE_ZOOM, IDC_BUTTON_IMG_ZOOM1, IDC_BUTTON_IMG_ZOOM2,
                             IDC_BUTTON_IMG_ZOOM3};
constexpr UINT NAME_IDS[] = {IDC_EDIT_MDZ_NAME0, IDC_EDIT_MDZ_NAME1, IDC_EDIT_MDZ_NAME2, IDC_EDIT_MDZ_NAME3};
constexpr UINT DATA_IDS[] = {IDC_EDIT_MDZ_DATA0, IDC_EDIT_MDZ_DATA1, IDC_EDIT_MDZ_DATA2, IDC_EDIT_MDZ_DATA3};

CMeasure PositiveNormalized(const CMeasure& measure)
{
    const CMeasure normalised = measure.GetNormalized();
    return CMeasure(std::fabs(normalised.GetValue("")), normalised.GetUnit());
}

// The slots' places: 3 top left, 0 top right, 2 bottom left, 1 bottom right.
struct SlotPlace_t
{
    int x;
    int y;
};
constexpr SlotPlace_t SLOT_PLACES[] = {{400, 22}, {400, 162}, {4, 162}, {4, 22}};
} // namespace

BEGIN_MESSAGE_MAP(CDialogMultipleDynamicZoom, CDialogResizing)
ON_COMMAND(IDC_BUTTON_SELECT_ALL, &CDialogMultipleDynamicZoom::OnSelectImages)
ON_COMMAND(IDC_BUTTON_APPLY, &CDialogMultipleDynamicZoom::OnApply)
ON_COMMAND_RANGE(IDC_BUTTON_IMG_ZOOM1, IDC_BUTTON_IMG_ZOOM3, &CDialogMultipleDynamicZoom::OnZoomClicked)
ON_COMMAND(IDC_BUTTON_IMG_SOURCE, &CDialogMultipleDynamicZoom::OnMainClicked)
ON_COMMAND(IDC_CHECK_MDZ_RECAL_MAX_MIN_IN_ZOOM, &CDialogMultipleDynamicZoom::OnRecalculate)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogMultipleDynamicZoom::OnApertureCommitted)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogMultipleDynamicZoom::OnApertureChanged)
ON_MESSAGE(WM_PREVIEW_MOUSEMOVE, &CDialogMultipleDynamicZoom::OnPreviewMouseMove)
END_MESSAGE_MAP()

CDialogMultipleDynamicZoom::CDialogMultipleDynamicZoom(const CImageSTM* pImage, CSTMView* pView)
    : CDialogResizing(IDD_DIALOG_MULTIPLE_DYNAMIC_ZOOM, pView), m_pView(pView)
{
    m_arrSources.emplace_back(pImage ? new (std::nothrow) CImageSTM(pImage) : new (std::nothrow) CImageSTM);
    m_arrZooms.emplace_back();
    m_arrSlots = {true};
    if (const CImageSTM* pSource = m_arrSources[0].get())
    {
        m_xSizeUnit = PositiveNormalized(pSource->GetXAmplitude());
        m_ySizeUnit = PositiveNormalized(pSource->GetYAmplitude());
    }
    m_lfApertureX = INITIAL_APERTURE * m_xSizeUnit.GetValue("");
    m_lfApertureY = INITIAL_APERTURE * m_ySizeUnit.GetValue("");
    for (auto* ppEdit : {&m_pEditX, &m_pEditY})
        ppEdit->reset(new (std::nothrow) CNumericColorEdit(this, WHITE, WHITE, WHITE, WHITE, RGB(0, 0, 0)));

    std::vector<UnitItem_t> items = {
        {"Button", "Select  images", WS_TABSTOP, 4, 4, 60, 14, IDC_BUTTON_SELECT_ALL},
        {"Static", " Size X (...):", 0, 124, 7, 70, 10, IDC_STATIC_APERTURE_X},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 196, 5, 50, 12, IDC_EDIT_APERTURE_X},
        {"Static", " Size Y (...):", 0, 256, 7, 70, 10, IDC_STATIC_APERTURE_Y},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 328, 5, 50, 12, IDC_EDIT_APERTURE_Y},
        {"Button", "", BS_OWNERDRAW, 117, 22, 282, 267, IDC_BUTTON_IMG_SOURCE},
        {"Edit", "", ES_READONLY, 4, 306, 110, 12, IDC_EDIT_MDZ_DATA_SOURCE},
        {"Button", "Recalculate max and min ", BS_AUTOCHECKBOX | WS_TABSTOP, 120, 307, 110, 10,
         IDC_CHECK_MDZ_RECAL_MAX_MIN_IN_ZOOM},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 345, 305, 50, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 401, 305, 50, 14, IDCANCEL},
        {"Button", "Apply", WS_TABSTOP, 457, 305, 50, 14, IDC_BUTTON_APPLY},
    };
    for (int i = 0; i < SHOWN_SLOTS; ++i)
    {
        const SlotPlace_t& place = SLOT_PLACES[i];
        items.push_back({"Edit", "", ES_READONLY, place.x, place.y, 114, 12, NAME_IDS[i]});
        items.push_back({"Button", "", BS_OWNERDRAW, place.x, place.y + 14, 114, 105, ZOOM_IDS[i]});
        items.push_back({"Edit", "", ES_READONLY, place.x, place.y + 121, 114, 12, DATA_IDS[i]});
    }
    SetTemplateInDialogUnits(517, 325, items);
}

CDialogMultipleDynamicZoom::~CDialogMultipleDynamicZoom()
{
    ClearStatusText();
    m_main.SetGraph(nullptr);
    for (CButtonPreviewWithTools& preview : m_arrZoomPreviews)
        preview.SetGraph(nullptr);
}

void CDialogMultipleDynamicZoom::ClearStatusText()
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText("", 1, FALSE);
}

const CImageSTM* CDialogMultipleDynamicZoom::GetSource(int i) const
{
    return i >= 0 && i < GetSlotCount() ? m_arrSources[i].get() : nullptr;
}

const CImageSTM* CDialogMultipleDynamicZoom::GetZoom(int i) const
{
    return i >= 0 && i < static_cast<int>(m_arrZooms.size()) ? m_arrZooms[i].get() : nullptr;
}

void CDialogMultipleDynamicZoom::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMG_SOURCE, m_main);
    for (int i = 0; i < SHOWN_SLOTS; ++i)
        DDX_Control(pDX, ZOOM_IDS[i], m_arrZoomPreviews[i]);
}

BOOL CDialogMultipleDynamicZoom::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    CImageSTM* pSource = m_arrSources[0].get();
    if (!pSource || !m_pEditX || !m_pEditY)
    {
        LogMessage("[CDialogMultipleDynamicZoom::OnInitDialog] No memory for the image");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    for (auto [pEdit, nID, pszName, lfValue] :
         {std::tuple{m_pEditX.get(), IDC_EDIT_APERTURE_X, "Aperture X", m_lfApertureX},
          std::tuple{m_pEditY.get(), IDC_EDIT_APERTURE_Y, "Aperture Y", m_lfApertureY}})
    {
        pEdit->SubclassEdit(nID, this, false, 4, 2, true, lfValue, pszName);
        pEdit->SetSteps(0, 1.0, 1.0, 1.0);
        pEdit->SetMinimum(0.0, false);
    }
    m_main.SetGraph(pSource);
    SIZE removed = {};
    m_main.MakeSquare(&removed);
    m_main.InitPreview();
    m_main.Refresh(FALSE, TRUE);
    m_main.SetCrosshairMode(true, false);
    SetBox(m_lfApertureX, m_lfApertureY);
    m_main.SetBoxMode(true);

    m_arrZooms[0].reset(new (std::nothrow) CImageSTM(pSource));
    ComputeRegion();
    ResetZoom(m_arrZooms[0].get());
    for (int i = 0; i < SHOWN_SLOTS; ++i)
    {
        m_arrZoomPreviews[i].InitPreview();
        m_arrZoomPreviews[i].MakeSquare(&removed);
    }
    ShowZoom(0);
    SetDlgItemText(NAME_IDS[0], pSource->GetTitle());
    SetDlgItemText(IDC_STATIC_APERTURE_X, "Size X (" + m_xSizeUnit.GetUnit() + "):");
    SetDlgItemText(IDC_STATIC_APERTURE_Y, "Size Y (" + m_ySizeUnit.GetUnit() + "):");
    EnableEnding(m_iRegionWidth > 1 && m_iRegionHeight > 1);
    m_bInitialised = true;
    return TRUE;
}

void CDialogMultipleDynamicZoom::SetBox(double x, double y)
{
    const CImageSTM* pSource = m_arrSources[0].get();
    const double xAmplitude = std::fabs(pSource->GetXAmplitude().GetValue(m_xSizeUnit.GetUnit()));
    const double yAmplitude = std::fabs(pSource->GetYAmplitude().GetValue(m_ySizeUnit.GetUnit()));
    m_main.SetBoxSize(xAmplitude > 0.0 ? x / xAmplitude : 0.0, yAmplitude > 0.0 ? y / yAmplitude : 0.0);
    m_iBoxWidth = m_main.GetBoxWidth();
    m_iBoxHeight = m_main.GetBoxHeight();
}

void CDialogMultipleDynamicZoom::ComputeRegion()
{
    const CImageSTM* pSource = m_arrSources[0].get();
    const SIZE drawn = pSource->m_sizeDrawn;
    if (drawn.cx < 2 || drawn.cy < 2)
    {
        m_iRegionWidth = m_iRegionHeight = 0;
        return;
    }
    const int c = drawn.cx / 2;
    const int d = drawn.cy / 2;
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
    pSource->BitmapToMatrix(c - m_iBoxWidth / 2, d + m_iBoxHeight / 2, &firstColumn, &firstRow, true);
    pSource->BitmapToMatrix(c + m_iBoxWidth / 2, d - m_iBoxHeight / 2, &lastColumn, &lastRow, true);
    m_iRegionWidth = lastColumn - firstColumn;
    m_iRegionHeight = lastRow - firstRow;
}

void CDialogMultipleDynamicZoom::ResetZoom(CImageSTM* pZoom) const
{
    if (!pZoom || m_iRegionWidth < 1 || m_iRegionHeight < 1)
        return;
    pZoom->SetSize(m_iRegionHeight, m_iRegionWidth);
    const double flat = (std::trunc(pZoom->GetMinimum()) + pZoom->GetMaximum()) / 2.0;
    for (int r = 0; r < m_iRegionHeight; ++r)
        std::fill_n(pZoom->m_mxData[r], m_iRegionWidth, flat);
}

void CDialogMultipleDynamicZoom::ShowZoom(int i)
{
    if (i < 0 || i >= SHOWN_SLOTS || !m_arrZoomPreviews[i].GetSafeHwnd())
        return;
    CButtonPreviewWithTools& preview = m_arrZoomPreviews[i];
    preview.SetGraph(i < static_cast<int>(m_arrZooms.size()) ? m_arrZooms[i].get() : nullptr);
    preview.InitPreview();
    preview.Refresh(FALSE, TRUE);
}

void CDialogMultipleDynamicZoom::EnableEnding(bool bEnable)
{
    for (int nID : {IDOK, IDC_BUTTON_APPLY, IDCANCEL})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

int CDialogMultipleDynamicZoom::ReadApertures()
{
    const double x = std::fabs(m_pEditX->GetValue());
    const double y = std::fabs(m_pEditY->GetValue());
    SetBox(x, y);
    if (x == m_lfApertureX && y == m_lfApertureY)
        return 0;
    ComputeRegion();
    const bool bValid = m_iRegionWidth > 1 && m_iRegionHeight > 1;
    EnableEnding(bValid);
    return bValid ? 1 : -1;
}

void CDialogMultipleDynamicZoom::ApplyApertures()
{
    m_lfApertureX = std::fabs(m_pEditX->GetValue());
    m_lfApertureY = std::fabs(m_pEditY->GetValue());
    SetBox(m_lfApertureX, m_lfApertureY);
    ComputeRegion();
    for (int i = 0; i < GetSlotCount(); ++i)
        if (m_arrSlots[i])
        {
            ResetZoom(m_arrZooms[i].get());
            ShowZoom(i);
        }
    m_main.SetGraph(m_arrSources[0].get());
    m_main.Refresh(FALSE, TRUE);
}

LRESULT CDialogMultipleDynamicZoom::OnApertureCommitted(WPARAM, LPARAM)
{
    if (m_bInitialised && ReadApertures() == 1)
    {
        m_pEditX->RefreshColor(false, true);
        m_pEditY->RefreshColor(false, true);
        EnableEnding(true);
    }
    return 0;
}

LRESULT CDialogMultipleDynamicZoom::OnApertureChanged(WPARAM, LPARAM)
{
    if (m_bInitialised && ReadApertures() == 1)
        ApplyApertures();
    return 0;
}

LRESULT CDialogMultipleDynamicZoom::OnPreviewMouseMove(WPARAM, LPARAM)
{
    MouseAt(m_main.m_ptTracking.x, m_main.m_ptTracking.y);
    return 0;
}

void CDialogMultipleDynamicZoom::MouseAt(double rx, double ry)
{
    if (m_bFrozen || !(rx >= 0.0 && rx <= 1.0 && ry >= 0.0 && ry <= 1.0))
        return;
    const CImageSTM* pSource = m_arrSources[0].get();
    const int width = pSource->m_sizeDrawn.cx;
    const int height = pSource->m_sizeDrawn.cy;
    if (width < 2 || height < 2)
        return;
    const int x = static_cast<int>(rx * width);
    const int y = height - static_cast<int>(ry * height) - 1;
    int c = 0;
    int r = 0;
    pSource->BitmapToMatrix(x, y, &c, &r, true);
    const int columns = pSource->GetColumns();
    const int rows = pSource->GetRows();
    const CMeasure xAmplitude = pSource->GetXAmplitude();
    const CMeasure yAmplitude = pSource->GetYAmplitude();
    const CMeasure px = CMeasure(xAmplitude.GetValue("") * c / columns, xAmplitude.GetUnit()).GetNormalized();
    const CMeasure py = CMeasure(yAmplitude.GetValue("") * r / rows, yAmplitude.GetUnit()).GetNormalized();
    CString position;
    position.Format("%.1f%s, %.1f%s", px.GetValue(""), px.GetUnit().GetString(), py.GetValue(""),
                    py.GetUnit().GetString());
    SetDlgItemText(IDC_EDIT_MDZ_DATA_SOURCE, position);
    for (int i = 0; i < std::min(GetSlotCount(), SHOWN_SLOTS); ++i)
        if (m_arrSlots[i] && m_arrSources[i])
        {
            // The data column under the pointed pixel, as the view's tools read it.
            const CMeasure z = m_arrSources[i]->GetValueAt(columns - c - 1, r).GetNormalized();
            SetDlgItemText(DATA_IDS[i], "Z = " + FormatNumber(z.GetValue(""), 3) + z.GetUnit());
        }
    const bool bInside = m_iBoxWidth / 2 <= x && x <= width - m_iBoxWidth / 2 && m_iBoxHeight / 2 <= y &&
                         y <= height - m_iBoxHeight / 2;
    if (!bInside)
    {
        if (m_main.m_bBoxMode)
            m_main.SetBoxMode(false);
        return;
    }
    if (!m_main.m_bBoxMode)
        m_main.SetBoxMode(true);
    int centreColumn = 0;
    pSource->BitmapToMatrix(width - x - 1, y, &centreColumn, nullptr, true);
    UpdateZooms(centreColumn, r);
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CDialogMultipleDynamicZoom::CopyRegion(const CImageSTM& source, CImageSTM* pZoom, int firstColumn,
                                            int firstRow, bool bRecalculate)
{
    const int height = pZoom->GetRows();
    const int width = pZoom->GetColumns();
    // Only the rows and columns that lie in the image are taken; the others keep their value.
    const int u0 = std::max(0, -firstRow);
    const int u1 = std::min(height, source.GetRows() - firstRow);
    const int v0 = std::max(0, -firstColumn);
    const int v1 = std::min(width, source.GetColumns() - firstColumn);
    pZoom->SetMaximum(source.GetMaximum());
    pZoom->SetMinimum(source.GetMinimum());
    if (v1 > v0)
        for (int u = u0; u < u1; ++u)
            std::copy(source.m_mxData[firstRow + u] + firstColumn + v0,
                      source.m_mxData[firstRow + u] + firstColumn + v1, pZoom->m_mxData[u] + v0);
    if (bRecalculate)
        pZoom->UpdateLimits();
}

void CDialogMultipleDynamicZoom::UpdateZooms(int centreColumn, int centreRow)
{
    const int firstColumn = centreColumn - m_iRegionWidth / 2;
    const int firstRow = centreRow - m_iRegionHeight / 2;
    for (int i = 0; i < GetSlotCount(); ++i)
    {
        CImageSTM* pZoom = m_arrZooms[i].get();
        const CImageSTM* pSource = m_arrSources[i].get();
        if (!m_arrSlots[i] || !pZoom || !pSource || pZoom->GetRows() != m_iRegionHeight ||
            pZoom->GetColumns() != m_iRegionWidth)
            continue;
        CopyRegion(*pSource, pZoom, firstColumn, firstRow, m_bRecalculateRange);
        if (i < SHOWN_SLOTS && m_arrZoomPreviews[i].GetSafeHwnd())
        {
            pZoom->SetRedraw(TRUE);
            m_arrZoomPreviews[i].Refresh(FALSE, TRUE);
        }
    }
}

void CDialogMultipleDynamicZoom::SetOtherImages(const std::vector<const CImageSTM*>& arrImages)
{
    while (GetSlotCount() > 1)
    {
        if (GetSlotCount() - 1 < SHOWN_SLOTS)
        {
            m_arrZoomPreviews[GetSlotCount() - 1].SetGraph(nullptr);
            SetDlgItemText(NAME_IDS[GetSlotCount() - 1], "");
        }
        m_arrSources.pop_back();
        m_arrZooms.pop_back();
        m_arrSlots.pop_back();
    }
    for (const CImageSTM* pImage : arrImages)
    {
        if (!pImage)
            continue;
        const int k = GetSlotCount();
        m_arrSources.emplace_back(new (std::nothrow) CImageSTM(pImage));
        m_arrZooms.emplace_back(m_arrSources.back() ? new (std::nothrow) CImageSTM(m_arrSources.back().get())
                                                    : nullptr);
        m_arrSlots.push_back(m_arrSources.back() && m_arrZooms.back());
        ResetZoom(m_arrZooms.back().get());
        if (k < SHOWN_SLOTS)
        {
            SetDlgItemText(NAME_IDS[k], pImage->GetTitle());
            ShowZoom(k);
        }
    }
}

void CDialogMultipleDynamicZoom::OnSelectImages()
{
    CArray<CGraph*>* pCandidates =
        GetSimilarOpenImages(m_pView ? m_pView->GetImage() : nullptr, SIMILAR_IMAGES_BY_DATE, true);
    if (!pCandidates)
        return;
    CImageSTMSelectDialog selection(*pCandidates, this, TRUE, TRUE);
    pCandidates->RemoveAll();
    delete pCandidates;
    if (selection.CheckEnoughImages(MESSAGE_NO_MORE_IMAGES) < 2)
    {
        if (CWnd* pButton = GetDlgItem(IDC_BUTTON_SELECT_ALL))
            pButton->EnableWindow(FALSE);
        return;
    }
    if (selection.DoModal() != IDOK)
        return;
    std::vector<const CImageSTM*> arrOthers;
    const CArray<CGraph*>& arrSelected = selection.GetSelectedImages();
    for (int k = 1; k < arrSelected.GetSize(); ++k)
        if (arrSelected[k] && arrSelected[k]->IsImageSTM())
            arrOthers.push_back(static_cast<const CImageSTM*>(arrSelected[k]));
    SetOtherImages(arrOthers);
}

bool CDialogMultipleDynamicZoom::Apply()
{
    for (int i = 0; i < GetSlotCount(); ++i)
    {
        CImageSTM* pZoom = m_arrZooms[i].get();
        const CImageSTM* pSource = m_arrSources[i].get();
        if (!m_arrSlots[i] || !pZoom || !pSource)
            continue;
        const CMeasure xAmplitude = pSource->GetXAmplitude();
        const CMeasure yAmplitude = pSource->GetYAmplitude();
        pZoom->SetXAmplitude(
            CMeasure(xAmplitude.GetValue("") * m_iRegionWidth / pSource->GetColumns(), xAmplitude.GetUnit()));
        pZoom->SetYAmplitude(
            CMeasure(yAmplitude.GetValue("") * m_iRegionHeight / pSource->GetRows(), yAmplitude.GetUnit()));
        auto* pCopy = new (std::nothrow) CImageSTM(pZoom);
        if (!pCopy)
        {
            LogMessage("[CDialogMultipleDynamicZoom::Apply] No memory for zoom %d", i);
            return false;
        }
        pCopy->UpdateZAmplitude();
        bool bReturnView = true;
        // The opener says so itself when no document could be made; the zoom stays ours then.
        CView* pNewView = OpenGraphInNewStmDocument(pCopy, PROCESS_NAME, bReturnView, "");
        if (!pNewView)
        {
            delete pCopy;
            return false;
        }
        if (pZoom->GetViewType() != 0)
            if (auto* pLayers = dynamic_cast<CCommonSTMViewInterface*>(pNewView))
                pLayers->SetViewType(1, false);
    }
    return true;
}

void CDialogMultipleDynamicZoom::OnApply()
{
    Apply();
}

void CDialogMultipleDynamicZoom::OnOK()
{
    Apply();
    CDialogResizing::OnOK();
}

void CDialogMultipleDynamicZoom::SwapWithFirst(int a)
{
    if (a < 1 || a >= std::min(GetSlotCount(), SHOWN_SLOTS) || !m_arrSources[a])
        return;
    std::swap(m_arrSources[0], m_arrSources[a]);
    std::swap(m_arrZooms[0], m_arrZooms[a]);
    CString first;
    CString other;
    GetDlgItemText(NAME_IDS[0], first);
    GetDlgItemText(NAME_IDS[a], other);
    SetDlgItemText(NAME_IDS[0], other);
    SetDlgItemText(NAME_IDS[a], first);
    ShowZoom(a);
    ShowZoom(0);
    m_main.SetGraph(m_arrSources[0].get());
    m_main.InitPreview();
    m_main.Refresh(FALSE, TRUE);
}

void CDialogMultipleDynamicZoom::OnZoomClicked(UINT nID)
{
    SwapWithFirst(
        static_cast<int>(std::find(std::begin(ZOOM_IDS), std::end(ZOOM_IDS), nID) - std::begin(ZOOM_IDS)));
}

void CDialogMultipleDynamicZoom::OnMainClicked()
{
    m_bFrozen = !m_bFrozen;
}

void CDialogMultipleDynamicZoom::OnRecalculate()
{
    m_bRecalculateRange = IsDlgButtonChecked(IDC_CHECK_MDZ_RECAL_MAX_MIN_IN_ZOOM) == BST_CHECKED;
}
