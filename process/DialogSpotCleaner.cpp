#include "process/DialogSpotCleaner.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "resources/Resource.h"

namespace
{
const char* const OPTIONS[] = {CDialogSpotCleaner::OPTION_COPY, CDialogSpotCleaner::OPTION_PASTE,
                               CDialogSpotCleaner::OPTION_MEDIUM, CDialogSpotCleaner::OPTION_SMOOTH};

// The edits: the source and zoom apertures across and down, and the cutoff.
struct ApertureEdit_t
{
    UINT nID;
    const char* pszName;
};
const ApertureEdit_t EDITS[] = {
    {IDC_EDIT_APERTURE_SOURCE2, "Source aperture"},
    {IDC_EDIT_APERTURE_ZOOM2, "Zoom aperture"},
    {IDC_EDIT_APERTURE_SOURCE, "Source aperture"},
    {IDC_EDIT_APERTURE_ZOOM, "Zoom aperture"},
    {IDC_EDIT_CUTOFF, "Cutoff"},
};
constexpr int EDIT_CUTOFF = 4;

// An image not drawn yet maps its picture positions one to one.
void EnsureDrawnSize(CImageSTM* pImage)
{
    if (pImage && (pImage->m_sizeDrawn.cx < 2 || pImage->m_sizeDrawn.cy < 2))
        pImage->m_sizeDrawn = SIZE{static_cast<LONG>(std::max(pImage->GetColumns(), 2)),
                                   static_cast<LONG>(std::max(pImage->GetRows(), 2))};
}

// The picture size the image was last drawn at, or its own size before a drawing.
SIZE DrawnSize(const CImageSTM* pImage)
{
    if (pImage->m_sizeDrawn.cx > 0 && pImage->m_sizeDrawn.cy > 0)
        return pImage->m_sizeDrawn;
    return SIZE{static_cast<LONG>(pImage->GetColumns()), static_cast<LONG>(pImage->GetRows())};
}

SIZE BoxOf(const CImageSTM* pImage, int iPercentX, int iPercentY)
{
    if (!pImage)
        return SIZE{1, 1};
    const SIZE drawn = DrawnSize(pImage);
    return SIZE{static_cast<LONG>(std::max(1L, std::lround(iPercentX * 0.01 * drawn.cx))),
                static_cast<LONG>(std::max(1L, std::lround(iPercentY * 0.01 * drawn.cy)))};
}

// A copy keeps the picture size of its source, so that the views' positions still fit it.
std::unique_ptr<CImageSTM> Copy(const CImageSTM* pImage)
{
    std::unique_ptr<CImageSTM> pCopy(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    if (pImage && !pCopy)
        LogMessage("[CDialogSpotCleaner] No memory for a copy of the image");
    if (pCopy)
    {
        pCopy->m_sizeDrawn = pImage->m_sizeDrawn;
        EnsureDrawnSize(pCopy.get());
    }
    return pCopy;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogSpotCleaner, CDialogResizing)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_OPTIONS, &CDialogSpotCleaner::OnOptionChange)
ON_COMMAND(IDC_CHECK_SELECT_IN_ZOOM, &CDialogSpotCleaner::OnSelectInZoomClicked)
ON_COMMAND(IDC_BUTTON_UNDO_LAST, &CDialogSpotCleaner::OnUndoLastClicked)
ON_COMMAND(ID_ACEPTAR, &CDialogSpotCleaner::OnSpotCleanerOk)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogSpotCleaner::OnNumericChanged)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_PREVIEW_MOUSEMOVE, &CDialogSpotCleaner::OnPreviewMouseMove)
ON_MESSAGE(WM_PREVIEW_LBUTTONDOWN, &CDialogSpotCleaner::OnPreviewButtonDown)
END_MESSAGE_MAP()

CDialogSpotCleaner::CDialogSpotCleaner(const CImageSTM* pImage, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_SPOT_CLEANER, pParent), m_pWork(Copy(pImage)), m_pUndoWork(Copy(pImage)),
      m_pUndoZoom(Copy(pImage))
{
    const std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 150, 150, IDC_BUTTON_IMG_SOURCE},
        {"Button", "", BS_OWNERDRAW, 160, 5, 150, 150, IDC_BUTTON_IMG_ZOOM},
        {"Static", STATE_REAL_TIME, SS_CENTER, 160, 158, 150, 10, IDC_STATIC_ZOOM_STATE},
        {"Static", "Options:", 0, 320, 7, 40, 10, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 362, 5, 80, 60, IDC_COMBO_OPTIONS},
        {"Static", "Source aperture (%):", 0, 320, 25, 80, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 402, 23, 20, 12, IDC_EDIT_APERTURE_SOURCE2},
        {"Edit", "", WS_TABSTOP, 424, 23, 20, 12, IDC_EDIT_APERTURE_SOURCE},
        {"Static", "Zoom aperture (%):", 0, 320, 41, 80, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 402, 39, 20, 12, IDC_EDIT_APERTURE_ZOOM2},
        {"Edit", "", WS_TABSTOP, 424, 39, 20, 12, IDC_EDIT_APERTURE_ZOOM},
        {"Static", "Cutoff:", 0, 320, 57, 80, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 402, 55, 42, 12, IDC_EDIT_CUTOFF},
        {"Button", "Select in zoom", BS_AUTOCHECKBOX | WS_TABSTOP, 320, 73, 120, 10,
         IDC_CHECK_SELECT_IN_ZOOM},
        {"Button", "Interpolate zoom", BS_AUTOCHECKBOX | WS_TABSTOP, 320, 87, 120, 10,
         IDC_CHECK_INTERPOLATE_IN_ZOOM},
        {"Button", "Recalculate max and min in Zoom", BS_AUTOCHECKBOX | WS_TABSTOP, 320, 101, 125, 10,
         IDC_CHECK_RECAL_MAX_MIN_IN_ZOOM},
        {"Button", "Undo last", WS_TABSTOP, 320, 119, 60, 14, IDC_BUTTON_UNDO_LAST},
        {"Button", "OK", WS_TABSTOP, 320, 152, 60, 14, ID_ACEPTAR},
        {"Button", "Cancel", WS_TABSTOP, 385, 152, 60, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(450, 172, arrItems);
    EnsureDrawnSize(m_pWork.get());
    for (auto& pEdit : m_arrEdits)
        pEdit = std::make_unique<CNumericEdit>(this);
    m_viewSource.Setup(this, m_pWork.get(), SIDE_SOURCE);
    m_viewZoom.Setup(this, m_pWork.get(), SIDE_ZOOM);
}

CDialogSpotCleaner::~CDialogSpotCleaner()
{
    m_viewSource.SetGraph(nullptr);
    m_viewZoom.SetGraph(nullptr);
}

void CDialogSpotCleaner::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMG_SOURCE, m_viewSource);
    DDX_Control(pDX, IDC_BUTTON_IMG_ZOOM, m_viewZoom);
}

BOOL CDialogSpotCleaner::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    const double values[] = {static_cast<double>(m_iSourceX), static_cast<double>(m_iZoomX),
                             static_cast<double>(m_iSourceY), static_cast<double>(m_iZoomY), m_lfCutoff};
    for (int i = 0; i < 5; ++i)
    {
        const bool bCutoff = i == EDIT_CUTOFF;
        m_arrEdits[i]->SubclassEdit(static_cast<int>(EDITS[i].nID), this, false, 3, bCutoff ? 3 : 0, true,
                                    values[i], EDITS[i].pszName);
        m_arrEdits[i]->SetSteps(0, 1.0, 1.0, 1.0);
        m_arrEdits[i]->SetMinimum(bCutoff ? 0.0 : 1.0, true);
    }
    if (m_pWork)
        m_pWork->UpdateLimits();
    for (CButtonSpotCleaner* pView : {&m_viewSource, &m_viewZoom})
    {
        pView->InitPreview();
        // The tracking of the crosshair is what tells the dialog where the box is.
        pView->SetCrosshairMode(true, false);
        pView->SetBoxMode(true);
    }
    m_viewSource.SetGraph(m_pWork.get());
    m_viewSource.SetBoxSize(m_iSourceX * 0.01, m_iSourceY * 0.01);
    ResizeZoom();
    m_viewZoom.SetBoxSize(m_iZoomX * 0.01, m_iZoomY * 0.01);
    m_pPatch = Copy(m_pWork.get());
    ShowZoomState();
    FillZoom();
    if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_OPTIONS)))
    {
        for (const char* pszOption : OPTIONS)
            pCombo->AddString(pszOption);
        pCombo->SetCurSel(0);
    }
    m_strOption = OPTION_COPY;
    CheckDlgButton(IDC_CHECK_SELECT_IN_ZOOM, 1);
    SetSelectInZoom(true);
    m_bInitialized = true;
    return TRUE;
}

SpotRegion_t CDialogSpotCleaner::GetRegion(const CImageSTM* pImage, int cx, int cy, int w, int h)
{
    SpotRegion_t region;
    if (!pImage)
        return region;
    pImage->BitmapToMatrix(cx - w / 2, cy + h / 2, &region.iFirstColumn, &region.iFirstRow, false);
    pImage->BitmapToMatrix(cx + w / 2, cy - h / 2, &region.iEndColumn, &region.iEndRow, false);
    return region;
}

std::unique_ptr<CImageSTM> CDialogSpotCleaner::CopyRegion(const CImageSTM* pImage, const SpotRegion_t& region)
{
    if (!pImage || region.Rows() < 1 || region.Columns() < 1)
        return nullptr;
    auto pPatch = Copy(pImage);
    if (!pPatch)
        return nullptr;
    pPatch->SetSize(region.Rows(), region.Columns());
    if (pPatch->GetRows() != region.Rows() || pPatch->GetColumns() != region.Columns())
        return nullptr;
    for (int r = 0; r < region.Rows(); ++r)
        for (int c = 0; c < region.Columns(); ++c)
        {
            const int row = region.iFirstRow + r;
            const int column = region.iFirstColumn + c;
            const bool bInside =
                row >= 0 && row < pImage->GetRows() && column >= 0 && column < pImage->GetColumns();
            pPatch->m_mxData[r][c] = bInside ? pImage->m_mxData[row][column] : pImage->GetMinimum();
        }
    pPatch->UpdateLimits();
    return pPatch;
}

void CDialogSpotCleaner::PasteRegion(CImageSTM* pImage, const CImageSTM* pPatch, const SpotRegion_t& region)
{
    if (!pImage || !pPatch)
        return;
    for (int r = 0; r < pPatch->GetRows(); ++r)
        for (int c = 0; c < pPatch->GetColumns(); ++c)
        {
            const int row = region.iFirstRow + r;
            const int column = region.iFirstColumn + c;
            if (row >= 0 && row < pImage->GetRows() && column >= 0 && column < pImage->GetColumns())
                pImage->m_mxData[row][column] = pPatch->m_mxData[r][c];
        }
}

void CDialogSpotCleaner::ReplaceOutliers(CImageSTM* pPatch, double lfCutoff)
{
    const int n = pPatch->GetRows() * pPatch->GetColumns();
    if (n == 0)
        return;
    const double m = pPatch->GetMeanValue();
    double sum = 0.0;
    for (int r = 0; r < pPatch->GetRows(); ++r)
        for (int c = 0; c < pPatch->GetColumns(); ++c)
            sum += (pPatch->m_mxData[r][c] - m) * (pPatch->m_mxData[r][c] - m);
    const double sigma = std::sqrt(sum / n);
    const auto inside = [&](double v) { return v > m - lfCutoff * sigma && v < m + lfCutoff * sigma; };
    int k = 0;
    double total = 0.0;
    for (int r = 0; r < pPatch->GetRows(); ++r)
        for (int c = 0; c < pPatch->GetColumns(); ++c)
            if (inside(pPatch->m_mxData[r][c]))
            {
                ++k;
                total += pPatch->m_mxData[r][c];
            }
    // Nothing lies strictly inside the first window (a cutoff of 0): nothing is an outlier.
    if (k == 0)
        return;
    const double m2 = total / k;
    double spread = 0.0;
    for (int r = 0; r < pPatch->GetRows(); ++r)
        for (int c = 0; c < pPatch->GetColumns(); ++c)
            if (inside(pPatch->m_mxData[r][c]))
                spread += (pPatch->m_mxData[r][c] - m2) * (pPatch->m_mxData[r][c] - m2);
    const double sigma2 = std::sqrt(spread / k);
    for (int r = 0; r < pPatch->GetRows(); ++r)
        for (int c = 0; c < pPatch->GetColumns(); ++c)
        {
            double& v = pPatch->m_mxData[r][c];
            if (v > m2 + lfCutoff * sigma2 || v < m2 - lfCutoff * sigma2)
                v = m2;
        }
}

bool CDialogSpotCleaner::SmoothInterior(CImageSTM* pPatch)
{
    if (pPatch->GetRows() <= 5)
        return false;
    const CMx<double> original(pPatch->m_mxData);
    for (int r = 1; r + 1 < pPatch->GetRows(); ++r)
        for (int c = 1; c + 1 < pPatch->GetColumns(); ++c)
        {
            double sum = 0.0;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    sum += original[r + dr][c + dc];
            pPatch->m_mxData[r][c] = sum / 9.0;
        }
    return true;
}

SIZE CDialogSpotCleaner::GetSourceBox() const
{
    return BoxOf(m_pWork.get(), m_iSourceX, m_iSourceY);
}

SIZE CDialogSpotCleaner::GetZoomBox() const
{
    return BoxOf(m_pZoom.get(), m_iZoomX, m_iZoomY);
}

const CImageSTM* CDialogSpotCleaner::GetShownImage(int iSide) const
{
    return iSide == SIDE_ZOOM ? m_pZoom.get() : m_pWork.get();
}

void CDialogSpotCleaner::ResizeZoom()
{
    if (!m_pWork)
        return;
    const SIZE box = GetSourceBox();
    m_viewZoom.SetGraph(nullptr);
    m_pZoom = Copy(m_pWork.get());
    if (m_pZoom)
    {
        m_pZoom->SetSize(box.cy, box.cx);
        m_pZoom->m_sizeDrawn = {};
        EnsureDrawnSize(m_pZoom.get());
    }
    FillZoom();
}

void CDialogSpotCleaner::FillZoom()
{
    if (!m_pWork || !m_pZoom)
        return;
    const SIZE box = GetSourceBox();
    m_pZoom->SetMaximum(m_pWork->GetMaximum());
    m_pZoom->SetMinimum(m_pWork->GetMinimum());
    const int left = m_ptSource.x - box.cx / 2;
    // The zoom's rows count from the bottom, as the box's region does.
    const int bottom = m_ptSource.y + box.cy / 2;
    const int rows = m_pZoom->GetRows();
    for (int j = 0; j < rows; ++j)
        for (int k = 0; k < m_pZoom->GetColumns(); ++k)
        {
            int column = 0;
            int row = 0;
            m_pWork->BitmapToMatrix(left + k, bottom - j, &column, &row, false);
            const bool bInside =
                row >= 0 && row < m_pWork->GetRows() && column >= 0 && column < m_pWork->GetColumns();
            m_pZoom->m_mxData[j][k] = bInside ? m_pWork->m_mxData[row][column] : m_pWork->GetMinimum();
        }
    if (m_bRecalculateZoomLimits)
        m_pZoom->UpdateZAmplitude();
    m_pZoom->FreeBitmapBits();
    m_viewZoom.SetGraph(m_pZoom.get());
    if (m_viewZoom.m_hWnd)
        m_viewZoom.Refresh(FALSE, TRUE);
}

void CDialogSpotCleaner::SetApertures(int iSourceX, int iSourceY, int iZoomX, int iZoomY)
{
    const bool bSourceChanged = iSourceX != m_iSourceX || iSourceY != m_iSourceY;
    m_iSourceX = std::max(iSourceX, 1);
    m_iSourceY = std::max(iSourceY, 1);
    m_iZoomX = std::max(iZoomX, 1);
    m_iZoomY = std::max(iZoomY, 1);
    m_viewSource.SetBoxSize(m_iSourceX * 0.01, m_iSourceY * 0.01);
    if (bSourceChanged)
        ResizeZoom();
    m_viewZoom.SetBoxSize(m_iZoomX * 0.01, m_iZoomY * 0.01);
    Redraw();
}

LRESULT CDialogSpotCleaner::OnNumericChanged(WPARAM, LPARAM)
{
    if (!m_bInitialized)
        return 0;
    m_lfCutoff = m_arrEdits[EDIT_CUTOFF]->GetValue();
    SetApertures(static_cast<int>(m_arrEdits[0]->GetValue()), static_cast<int>(m_arrEdits[2]->GetValue()),
                 static_cast<int>(m_arrEdits[1]->GetValue()), static_cast<int>(m_arrEdits[3]->GetValue()));
    return 0;
}

void CDialogSpotCleaner::MoveSourceBox(int cx, int cy)
{
    m_ptSource = CPoint(cx, cy);
    if (!m_bZoomFrozen)
        FillZoom();
}

void CDialogSpotCleaner::MoveZoomBox(int cx, int cy)
{
    m_ptZoom = CPoint(cx, cy);
}

void CDialogSpotCleaner::ShowZoomState()
{
    if (m_hWnd)
        SetDlgItemText(IDC_STATIC_ZOOM_STATE, m_bZoomFrozen ? STATE_FROZEN : STATE_REAL_TIME);
}

void CDialogSpotCleaner::ClickSource()
{
    if (m_bSelectInZoom || m_bZoomFrozen)
    {
        if (!m_bZoomFrozen && m_bSelectInZoom)
        {
            m_ptFrozen = m_ptSource;
            m_bZoomFrozen = true;
        }
        else
        {
            m_bZoomFrozen = false;
            ResizeZoom();
        }
        ShowZoomState();
        return;
    }
    m_ptFrozen = m_ptSource;
    RunOption(false);
}

void CDialogSpotCleaner::ClickZoom()
{
    if (m_bSelectInZoom)
        RunOption(true);
}

void CDialogSpotCleaner::RunOption(bool bOnZoom)
{
    CImageSTM* pTarget = bOnZoom ? m_pZoom.get() : m_pWork.get();
    if (!pTarget)
        return;
    const SIZE box = bOnZoom ? GetZoomBox() : GetSourceBox();
    const CPoint centre = bOnZoom ? m_ptZoom : m_ptSource;
    const SpotRegion_t region = GetRegion(pTarget, centre.x, centre.y, box.cx, box.cy);
    if (m_strOption == OPTION_COPY)
    {
        if (auto pPatch = CopyRegion(pTarget, region))
        {
            m_pPatch = std::move(pPatch);
            m_bPatchHeld = true;
        }
        return;
    }
    if (m_strOption == OPTION_PASTE)
    {
        if (m_bPatchHeld && m_pPatch)
            WriteBack(bOnZoom, region);
        return;
    }
    auto pPatch = CopyRegion(pTarget, region);
    if (!pPatch)
        return;
    if (m_strOption == OPTION_SMOOTH && !SmoothInterior(pPatch.get()))
    {
        ShowMessageBox(MESSAGE_APERTURE_TOO_SMALL, MB_OK | MB_ICONERROR);
        return;
    }
    if (m_strOption == OPTION_MEDIUM)
        ReplaceOutliers(pPatch.get(), m_lfCutoff);
    m_pPatch = std::move(pPatch);
    m_bPatchHeld = false;
    WriteBack(bOnZoom, region);
}

void CDialogSpotCleaner::WriteBack(bool bOnZoom, const SpotRegion_t& region)
{
    m_pUndoWork = Copy(m_pWork.get());
    m_pUndoZoom = Copy(m_pZoom.get());
    PasteRegion(bOnZoom ? m_pZoom.get() : m_pWork.get(), m_pPatch.get(), region);
    if (bOnZoom)
        MapZoomIntoWork();
    m_pWork->UpdateZAmplitude();
    Redraw();
}

void CDialogSpotCleaner::MapZoomIntoWork()
{
    const SIZE box = GetSourceBox();
    const CPoint centre = m_bZoomFrozen ? m_ptFrozen : m_ptSource;
    const SpotRegion_t region = GetRegion(m_pWork.get(), centre.x, centre.y, box.cx, box.cy);
    const int zoomRows = m_pZoom->GetRows();
    const int zoomColumns = m_pZoom->GetColumns();
    const float rowStep = static_cast<float>(region.Rows()) / static_cast<float>(zoomRows);
    const float columnStep = static_cast<float>(region.Columns()) / static_cast<float>(zoomColumns);
    const int lastRow = m_pWork->GetRows() - 1;
    const int lastColumn = m_pWork->GetColumns() - 1;
    float rowPosition = static_cast<float>(region.iFirstRow);
    for (int j = 0; j < zoomRows; ++j, rowPosition += rowStep)
    {
        const int row = std::min(static_cast<int>(std::lround(rowPosition)), lastRow);
        float columnPosition = static_cast<float>(region.iFirstColumn);
        for (int k = 0; k < zoomColumns; ++k, columnPosition += columnStep)
        {
            const int column = std::min(static_cast<int>(std::lround(columnPosition)), lastColumn);
            if (row >= 0 && column >= 0)
                m_pWork->m_mxData[row][column] = m_pZoom->m_mxData[j][k];
        }
    }
}

void CDialogSpotCleaner::UndoLast()
{
    m_viewSource.SetGraph(nullptr);
    m_viewZoom.SetGraph(nullptr);
    if (m_pUndoWork)
        m_pWork = Copy(m_pUndoWork.get());
    if (m_pUndoZoom)
        m_pZoom = Copy(m_pUndoZoom.get());
    Redraw();
}

void CDialogSpotCleaner::Redraw()
{
    for (CImageSTM* pImage : {m_pWork.get(), m_pZoom.get()})
        if (pImage)
            pImage->FreeBitmapBits();
    m_viewSource.SetGraph(m_pWork.get());
    m_viewZoom.SetGraph(m_pZoom.get());
    for (CButtonSpotCleaner* pView : {&m_viewSource, &m_viewZoom})
        if (pView->m_hWnd)
            pView->Refresh(FALSE, TRUE);
}

void CDialogSpotCleaner::SelectOption(const CString& option)
{
    if (auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_OPTIONS)))
        for (int i = 0; i < pCombo->GetCount(); ++i)
        {
            CString entry;
            pCombo->GetLBText(i, entry);
            if (entry == option)
                pCombo->SetCurSel(i);
        }
    for (CButtonSpotCleaner* pView : {&m_viewSource, &m_viewZoom})
        pView->SetPatch(nullptr, 0, 0);
    m_strOption = option;
    if (m_strOption != OPTION_PASTE)
        m_bPatchHeld = false;
    for (const int nID : {IDC_EDIT_APERTURE_SOURCE2, IDC_EDIT_APERTURE_ZOOM2, IDC_EDIT_APERTURE_SOURCE,
                          IDC_EDIT_APERTURE_ZOOM})
        if (CWnd* pEdit = GetDlgItem(nID))
            pEdit->EnableWindow(m_strOption == OPTION_PASTE ? FALSE : TRUE);
    if (IsPastePreview())
    {
        CButtonSpotCleaner& target = m_bSelectInZoom ? m_viewZoom : m_viewSource;
        if (const CImageSTM* pShown = GetShownImage(target.GetSide()))
            target.SetPatch(m_pPatch.get(), pShown->GetColumns(), pShown->GetRows());
    }
    Redraw();
}

void CDialogSpotCleaner::OnOptionChange()
{
    auto* pCombo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_OPTIONS));
    if (!pCombo || pCombo->GetCurSel() < 0)
        return;
    CString option;
    pCombo->GetLBText(pCombo->GetCurSel(), option);
    SelectOption(option);
}

void CDialogSpotCleaner::SetSelectInZoom(bool bInZoom)
{
    m_bSelectInZoom = bInZoom;
    m_bPatchHeld = false;
    SelectOption(m_strOption);
}

void CDialogSpotCleaner::OnSelectInZoomClicked()
{
    SetSelectInZoom(IsDlgButtonChecked(IDC_CHECK_SELECT_IN_ZOOM) != 0);
}

void CDialogSpotCleaner::OnUndoLastClicked()
{
    UndoLast();
}

void CDialogSpotCleaner::OnMouseMove(UINT, CPoint)
{
    // The cursor has left a view for the dialog: the patch shown under that view's box goes, and
    // the view shows the image itself until the cursor comes back over it.
    if (m_strOption == OPTION_COPY)
        return;
    bool bLeft = false;
    for (CButtonSpotCleaner* pView : {&m_viewSource, &m_viewZoom})
        if (pView->IsMouseInside())
        {
            pView->SetMouseInside(false);
            bLeft = true;
        }
    if (bLeft)
        Redraw();
}

LRESULT CDialogSpotCleaner::OnPreviewMouseMove(WPARAM, LPARAM lParam)
{
    auto* pView = reinterpret_cast<CButtonSpotCleaner*>(lParam);
    POINT point = {CButtonPreviewWithTools::NONE, CButtonPreviewWithTools::NONE};
    if (pView != &m_viewSource && pView != &m_viewZoom)
        return 0;
    pView->GetTrackPointInClient(&point);
    if (CButtonPreviewWithTools::IsNone(point))
        return 0;
    const CPoint picture = CButtonSpotCleaner::ToPicture(GetShownImage(pView->GetSide()), point);
    if (pView == &m_viewSource)
        MoveSourceBox(picture.x, picture.y);
    else
        MoveZoomBox(picture.x, picture.y);
    return 0;
}

LRESULT CDialogSpotCleaner::OnPreviewButtonDown(WPARAM wParam, LPARAM)
{
    auto* pView = reinterpret_cast<CButtonSpotCleaner*>(wParam);
    if (pView == &m_viewSource)
        ClickSource();
    else if (pView == &m_viewZoom)
        ClickZoom();
    return 0;
}

void CDialogSpotCleaner::OnSpotCleanerOk()
{
    EndDialog(IDOK);
}

void CDialogSpotCleaner::OnCancel()
{
    m_viewSource.SetGraph(nullptr);
    m_viewZoom.SetGraph(nullptr);
    CDialogResizing::OnCancel();
}
