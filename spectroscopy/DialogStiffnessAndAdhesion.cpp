#include "spectroscopy/DialogStiffnessAndAdhesion.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/CurveFZ.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "resources/Resource.h"

namespace
{
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF GREY = RGB(200, 200, 200);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
constexpr COLORREF LIGHT_YELLOW = RGB(255, 255, 200);
// Posted to itself, so that the warning comes over the opened dialog.
constexpr UINT WM_STIFFNESS_DIRECTION_WARNING = WM_APP + 0xB1;

constexpr UINT IMAGE_POINT_GROUP[] = {IDC_STATIC_IMAGE_POINT, IDC_STATIC_ROW, IDC_ROW, IDC_STATIC_COL,
                                      IDC_COL};
constexpr UINT WINDOW_GROUP[] = {IDC_STATIC_STIFFNESS_REGION, IDC_STATIC_START, IDC_START,
                                 IDC_STATIC_LENGTH,           IDC_LENGTH,       IDC_BUTTON_CURVE};

double Sig3(double v)
{
    return RoundToSignificantDigits(v, 3);
}

bool IsFraction(double v)
{
    return v >= 0.0 && v <= 1.0;
}

std::vector<CDialog::UnitItem_t> Layout()
{
    return {
        {"Static", "Topography", 0, 5, 5, 100, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 5, 16, 100, 100, IDC_BUTTON_TOPO},
        {"Static", "Adhesion", 0, 110, 5, 100, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 110, 16, 100, 100, IDC_BUTTON_ADHESION},
        {"Static", "Stiffness", 0, 215, 5, 100, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 215, 16, 100, 100, IDC_BUTTON_STIFFNESS},
        {"Static", "Selected Curve FZ", 0, 320, 5, 100, 10, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 320, 16, 100, 100, IDC_BUTTON_CURVE},
        {"Button", "Preview Curve Settings", BS_GROUPBOX, 5, 122, 205, 70, IDC_STATIC},
        {"Button", "Type", BS_GROUPBOX, 10, 132, 90, 55, IDC_STATIC},
        {"Button", "Average", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 15, 145, 80, 10,
         IDC_RADIO_CURVE_AVERAGE},
        {"Button", "User defined", BS_AUTORADIOBUTTON | WS_TABSTOP, 15, 160, 80, 10, IDC_RADIO_CURVE_USER},
        {"Button", "Image Point", BS_GROUPBOX, 105, 132, 100, 55, IDC_STATIC_IMAGE_POINT},
        {"Static", "Row", 0, 110, 147, 35, 10, IDC_STATIC_ROW},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 150, 145, 50, 12, IDC_ROW},
        {"Static", "Column", 0, 110, 165, 35, 10, IDC_STATIC_COL},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 150, 163, 50, 12, IDC_COL},
        {"Button", "Stiffness Settings", BS_GROUPBOX, 215, 122, 205, 70, IDC_STATIC},
        {"Button", "Region", BS_GROUPBOX, 220, 132, 90, 55, IDC_STATIC},
        {"Button", "Automatic", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 225, 145, 80, 10, IDC_RADIO_AUTO},
        {"Button", "User defined", BS_AUTORADIOBUTTON | WS_TABSTOP, 225, 160, 80, 10, IDC_RADIO_USER},
        {"Button", "", BS_GROUPBOX, 315, 132, 100, 55, IDC_STATIC_STIFFNESS_REGION},
        {"Static", "Start", 0, 320, 147, 35, 10, IDC_STATIC_START},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 360, 145, 50, 12, IDC_START},
        {"Static", "Length", 0, 320, 165, 35, 10, IDC_STATIC_LENGTH},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 360, 163, 50, 12, IDC_LENGTH},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 305, 200, 55, 14, ID_STIFFNESS_ADHESION_OK},
        {"Button", "Cancel", WS_TABSTOP, 365, 200, 55, 14, IDCANCEL},
    };
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogStiffnessAndAdhesion, CDialogResizing)
ON_COMMAND(IDC_RADIO_CURVE_AVERAGE, &CDialogStiffnessAndAdhesion::OnPointAverage)
ON_COMMAND(IDC_RADIO_CURVE_USER, &CDialogStiffnessAndAdhesion::OnPointUser)
ON_COMMAND(IDC_RADIO_AUTO, &CDialogStiffnessAndAdhesion::OnWindowAutomatic)
ON_COMMAND(IDC_RADIO_USER, &CDialogStiffnessAndAdhesion::OnWindowUser)
ON_COMMAND(ID_STIFFNESS_ADHESION_OK, &CDialogStiffnessAndAdhesion::OnOK)
ON_MESSAGE(WM_PREVIEW_LBUTTONUP, &CDialogStiffnessAndAdhesion::OnPreviewLeftClick)
ON_MESSAGE(WM_PREVIEW_RBUTTONUP, &CDialogStiffnessAndAdhesion::OnPreviewRightClick)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogStiffnessAndAdhesion::OnNumericChanged)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogStiffnessAndAdhesion::OnNumericEntered)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogStiffnessAndAdhesion::OnNumericEntered)
ON_MESSAGE(WM_STIFFNESS_DIRECTION_WARNING, &CDialogStiffnessAndAdhesion::OnDirectionWarning)
END_MESSAGE_MAP()

CDialogStiffnessAndAdhesion::CDialogStiffnessAndAdhesion(const CImageSpectroscopyImaging* pDataSet,
                                                         CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_STIFFNESS_AND_ADHESION, pParent),
      m_editRow(this, WHITE, GREY, YELLOW, LIGHT_YELLOW, RGB(0, 0, 0)),
      m_editColumn(this, WHITE, GREY, YELLOW, LIGHT_YELLOW, RGB(0, 0, 0)),
      m_editLength(this, WHITE, GREY, YELLOW, LIGHT_YELLOW, RGB(0, 0, 0)),
      m_editStart(this, WHITE, GREY, YELLOW, LIGHT_YELLOW, RGB(0, 0, 0))
{
    if (pDataSet)
        m_pDataSet.reset(new (std::nothrow) CImageSpectroscopyImaging(pDataSet));
    SetTemplateInDialogUnits(425, 220, Layout());
}

CDialogStiffnessAndAdhesion::~CDialogStiffnessAndAdhesion()
{
    for (CButtonPreview* pPreview : std::initializer_list<CButtonPreview*>{
             &m_previewTopography, &m_previewAdhesion, &m_previewStiffness, &m_previewCurve})
        pPreview->SetGraph(nullptr);
}

bool& CDialogStiffnessAndAdhesion::DirectionWarningOff()
{
    static bool s_bOff = false;
    return s_bOff;
}

bool CDialogStiffnessAndAdhesion::CanRun(const CImageSpectroscopyImaging* pDataSet)
{
    const int n = pDataSet ? pDataSet->GetNumberOfPointsPerRamp() : 0;
    if (n < 2 || !pDataSet->GetTopography() || pDataSet->GetNumberOfRows() < 1 ||
        pDataSet->GetNumberOfColumns() < 1)
        return false;
    const double extent = pDataSet->GetRampValue(n - 1).GetValue("") - pDataSet->GetRampValue(0).GetValue("");
    return std::isfinite(extent) && extent != 0.0;
}

double CDialogStiffnessAndAdhesion::Extent() const
{
    const int n = m_pCurve ? m_pCurve->GetNumberOfPoints(0) : 0;
    return n > 0 ? std::fabs(m_pCurve->GetX(0, n - 1) - m_pCurve->GetX(0, 0)) : 0.0;
}

double CDialogStiffnessAndAdhesion::MaxX() const
{
    return m_pCurve ? m_pCurve->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR) : 0.0;
}

double CDialogStiffnessAndAdhesion::XAtFraction(double lfFraction) const
{
    const int n = m_pCurve ? m_pCurve->GetNumberOfPoints(0) : 0;
    const double lowest = n > 0 ? std::min(m_pCurve->GetX(0, 0), m_pCurve->GetX(0, n - 1)) : 0.0;
    return lowest + lfFraction * Extent();
}

BOOL CDialogStiffnessAndAdhesion::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    if (!m_pDataSet)
        return TRUE;
    CheckDlgButton(IDC_RADIO_AUTO, BST_CHECKED);
    CheckDlgButton(IDC_RADIO_CURVE_AVERAGE, BST_CHECKED);
    EnableGroup(IMAGE_POINT_GROUP, static_cast<int>(std::size(IMAGE_POINT_GROUP)), false);
    EnableGroup(WINDOW_GROUP, static_cast<int>(std::size(WINDOW_GROUP)), false);
    SIZE removed = {};
    for (auto [pPreview, nID] : {std::pair<CButtonPreview*, UINT>{&m_previewTopography, IDC_BUTTON_TOPO},
                                 std::pair<CButtonPreview*, UINT>{&m_previewAdhesion, IDC_BUTTON_ADHESION},
                                 std::pair<CButtonPreview*, UINT>{&m_previewStiffness, IDC_BUTTON_STIFFNESS},
                                 std::pair<CButtonPreview*, UINT>{&m_previewCurve, IDC_BUTTON_CURVE}})
    {
        pPreview->SubclassDlgItem(static_cast<int>(nID), this);
        pPreview->MakeSquare(&removed);
    }
    m_previewCurve.m_bShowMarkers = true;
    m_previewCurve.m_bCurveMode = true;
    m_previewCurve.m_bKeepMarkersOrdered = true;
    m_previewTopography.SetGraph(m_pDataSet->GetTopography());
    for (CButtonPreview* pPreview : std::initializer_list<CButtonPreview*>{
             &m_previewTopography, &m_previewAdhesion, &m_previewStiffness, &m_previewCurve})
        pPreview->InitPreview();
    const int rows = m_pDataSet->GetNumberOfRows();
    const int columns = m_pDataSet->GetNumberOfColumns();
    m_editRow.SubclassEdit(IDC_ROW, this, false, 6, 0, true, rows / 2);
    m_editRow.SetMinimum(0, true);
    m_editRow.SetMaximum(rows - 1, true);
    m_editColumn.SubclassEdit(IDC_COL, this, false, 6, 0, true, columns / 2);
    m_editColumn.SetMinimum(0, true);
    m_editColumn.SetMaximum(columns - 1, true);
    m_editLength.SubclassEdit(IDC_LENGTH, this, false, 9, 3, true, 0.0, "Length");
    m_editLength.SetMinimum(0.0, true);
    m_editStart.SubclassEdit(IDC_START, this, false, 9, 3, true, 0.0, "Start");
    m_editStart.SetMinimum(0.0, true);
    m_iRow = rows / 2;
    m_iColumn = columns / 2;
    m_previewTopography.m_ptLeftMarker =
        CRealPoint(1.0 - static_cast<double>(m_iColumn) / columns, static_cast<double>(m_iRow) / rows);
    PostMessage(WM_STIFFNESS_DIRECTION_WARNING, 0, 0);
    BuildSelectedCurve();
    ComputeMaps(true);
    MoveMarkersFromFields();
    return TRUE;
}

LRESULT CDialogStiffnessAndAdhesion::OnDirectionWarning(WPARAM, LPARAM)
{
    bool& bOff = DirectionWarningOff();
    if (!bOff && m_pDataSet && m_pDataSet->GetSpectroscopyDirection() != "Backward")
        ShowMessageBoxEx(DIRECTION_WARNING, MB_OK | MB_ICONWARNING, "", &bOff, 0);
    return 0;
}

void CDialogStiffnessAndAdhesion::EnableGroup(const UINT* pIDs, int count, bool bEnable)
{
    for (int i = 0; i < count; ++i)
        if (CWnd* pItem = GetDlgItem(static_cast<int>(pIDs[i])))
            pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void CDialogStiffnessAndAdhesion::Redraw(CButtonPreview& preview)
{
    if (!preview.GetSafeHwnd())
        return;
    preview.Refresh(FALSE, FALSE);
    preview.Invalidate();
}

void CDialogStiffnessAndAdhesion::BuildSelectedCurve()
{
    m_previewCurve.SetGraph(nullptr);
    m_pCurve.reset();
    if (!m_pDataSet)
        return;
    const int n = m_pDataSet->GetNumberOfPointsPerRamp();
    const int rows = m_pDataSet->GetNumberOfRows();
    const int columns = m_pDataSet->GetNumberOfColumns();
    std::unique_ptr<CCurve> pCreated(m_pDataSet->CreateCurve());
    if (!pCreated)
        return;
    m_pCurve.reset(new (std::nothrow) CCurveFZ(pCreated.get()));
    if (!m_pCurve || !m_pCurve->SetSize(1, n, true))
    {
        LogMessage("[CDialogStiffnessAndAdhesion::BuildSelectedCurve] No memory for a curve of %d points", n);
        m_pCurve.reset();
        return;
    }
    const CString direction = m_pDataSet->GetSpectroscopyDirection();
    m_pCurve->SetSpectroscopyDirection(direction);
    const bool bForward = direction == "Forward";
    for (int i = 0; i < n; ++i)
    {
        const double x = m_pDataSet->GetRampValue(bForward ? n - 1 - i : i).GetValue("");
        double y = 0.0;
        if (m_iPointMode == POINT_USER)
            y = m_pDataSet->GetDataValue(m_iColumn, m_iRow, i, true);
        else
        {
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < columns; ++c)
                    y += m_pDataSet->GetDataValue(c, r, i, true);
            y /= static_cast<double>(rows) * columns;
        }
        m_pCurve->SetPoint(0, i, x, y);
    }
    double s = m_previewCurve.m_ptLeftMarker.x;
    double e = m_previewCurve.m_ptRightMarker.x;
    m_pCurve->FitSlope(m_iWindowMode == WINDOW_USER, &s, &e, nullptr);
    m_previewCurve.m_ptLeftMarker.x = s;
    m_previewCurve.m_ptRightMarker.x = e;
    m_pCurve->UpdateLimits(false);
    SetStart(Sig3(MaxX() - XAtFraction(e)));
    SetLength(Sig3(Extent() * (e - s)));
    m_previewCurve.SetGraph(m_pCurve.get());
    Redraw(m_previewCurve);
}

void CDialogStiffnessAndAdhesion::ComputeMaps(bool bAdhesion)
{
    const CImageSTM* pTopography = m_pDataSet ? m_pDataSet->GetTopography() : nullptr;
    if (!pTopography || !m_pCurve)
        return;
    auto makeMap = [&]() -> CImageSTM*
    {
        auto* pMap = new (std::nothrow) CImageSTM(pTopography);
        if (pMap)
        {
            pMap->SetTitle(m_pDataSet->GetTitle());
            pMap->SetPalette(m_pDataSet->GetPalette());
        }
        return pMap;
    };
    m_previewStiffness.SetGraph(nullptr);
    m_pStiffness.reset(makeMap());
    if (bAdhesion)
    {
        m_previewAdhesion.SetGraph(nullptr);
        m_pAdhesion.reset(makeMap());
    }
    CCurveFZ copy(m_pCurve.get());
    if (!m_pStiffness)
    {
        LogMessage("[CDialogStiffnessAndAdhesion::ComputeMaps] No memory for the maps");
        return;
    }
    m_pDataSet->CalculateStiffnessAndAdhesion(m_pStiffness.get(), m_pAdhesion.get(), &copy, m_iWindowMode,
                                              m_previewCurve.m_ptLeftMarker.x,
                                              m_previewCurve.m_ptRightMarker.x, bAdhesion && m_pAdhesion);
    m_previewStiffness.SetGraph(m_pStiffness.get());
    Redraw(m_previewStiffness);
    if (bAdhesion)
    {
        m_previewAdhesion.SetGraph(m_pAdhesion.get());
        Redraw(m_previewAdhesion);
    }
}

void CDialogStiffnessAndAdhesion::ShowField(CNumericColorEdit& field, double lfValue)
{
    if (!field.GetSafeHwnd() || field.GetValue() == lfValue)
        return;
    field.SetValue(lfValue);
    field.RefreshColor(false, true);
}

void CDialogStiffnessAndAdhesion::SetStart(double lfStart)
{
    m_lfStart = lfStart;
    ShowField(m_editStart, lfStart);
}

void CDialogStiffnessAndAdhesion::SetLength(double lfLength)
{
    m_lfLength = lfLength;
    ShowField(m_editLength, lfLength);
}

void CDialogStiffnessAndAdhesion::MoveMarkersFromFields()
{
    const double R = Extent();
    if (!m_pCurve || !(R > 0.0))
        return;
    const double lfLowest = XAtFraction(0.0);
    m_previewCurve.m_ptLeftMarker.x = (MaxX() - m_lfStart - m_lfLength - lfLowest) / R;
    m_previewCurve.m_ptRightMarker.x = (MaxX() - m_lfStart - lfLowest) / R;
    Redraw(m_previewCurve);
}

void CDialogStiffnessAndAdhesion::StartFromSecondMarker()
{
    SetStart(Sig3(MaxX() - XAtFraction(m_previewCurve.m_ptRightMarker.x)));
}

void CDialogStiffnessAndAdhesion::LengthFromMarkers()
{
    const double R = Extent();
    SetLength(Sig3(std::fabs(m_previewCurve.m_ptRightMarker.x * R - m_previewCurve.m_ptLeftMarker.x * R)));
}

void CDialogStiffnessAndAdhesion::EnterStart(double lfStart)
{
    if (!m_pCurve)
        return;
    const double lfLower = MaxX() - m_lfStart - m_lfLength;
    SetStart(lfStart);
    SetLength(std::max(0.0, MaxX() - m_lfStart - lfLower));
    MoveMarkersFromFields();
    ComputeMaps(false);
}

void CDialogStiffnessAndAdhesion::EnterLength(double lfLength)
{
    if (!m_pCurve)
        return;
    SetLength(lfLength);
    MoveMarkersFromFields();
    ComputeMaps(false);
}

void CDialogStiffnessAndAdhesion::OnWindowAutomatic()
{
    m_iWindowMode = WINDOW_AUTOMATIC;
    EnableGroup(WINDOW_GROUP, static_cast<int>(std::size(WINDOW_GROUP)), false);
    SetStart(0.0);
    BuildSelectedCurve();
    ComputeMaps(false);
}

void CDialogStiffnessAndAdhesion::OnWindowUser()
{
    m_iWindowMode = WINDOW_USER;
    EnableGroup(WINDOW_GROUP, static_cast<int>(std::size(WINDOW_GROUP)), true);
    Redraw(m_previewCurve);
    ComputeMaps(false);
}

void CDialogStiffnessAndAdhesion::OnPointAverage()
{
    m_iPointMode = POINT_AVERAGE;
    EnableGroup(IMAGE_POINT_GROUP, static_cast<int>(std::size(IMAGE_POINT_GROUP)), false);
    m_previewTopography.m_bShowMarkers = false;
    Redraw(m_previewTopography);
    BuildSelectedCurve();
}

void CDialogStiffnessAndAdhesion::OnPointUser()
{
    m_iPointMode = POINT_USER;
    EnableGroup(IMAGE_POINT_GROUP, static_cast<int>(std::size(IMAGE_POINT_GROUP)), true);
    m_previewTopography.m_bShowMarkers = true;
    Redraw(m_previewTopography);
    BuildSelectedCurve();
}

LRESULT CDialogStiffnessAndAdhesion::OnPreviewLeftClick(WPARAM, LPARAM lParam)
{
    if (!m_pDataSet)
        return 0;
    if (reinterpret_cast<CWnd*>(lParam) == &m_previewTopography)
    {
        if (m_iPointMode != POINT_USER)
            return 0;
        const CRealPoint& first = m_previewTopography.m_ptLeftMarker;
        const int columns = m_pDataSet->GetNumberOfColumns();
        const int rows = m_pDataSet->GetNumberOfRows();
        m_iColumn = std::clamp(static_cast<int>((columns - 1) * (1.0 - first.x)), 0, columns - 1);
        m_iRow = std::clamp(static_cast<int>((rows - 1) * first.y), 0, rows - 1);
        ShowField(m_editColumn, m_iColumn);
        ShowField(m_editRow, m_iRow);
        Redraw(m_previewTopography);
        BuildSelectedCurve();
        return 0;
    }
    if (m_iWindowMode == WINDOW_USER && IsFraction(m_previewCurve.m_ptLeftMarker.x))
    {
        LengthFromMarkers();
        ComputeMaps(false);
    }
    return 0;
}

LRESULT CDialogStiffnessAndAdhesion::OnPreviewRightClick(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<CWnd*>(lParam) != &m_previewCurve || m_iWindowMode != WINDOW_USER || !m_pCurve ||
        !IsFraction(m_previewCurve.m_ptRightMarker.x))
        return 0;
    const double lfLower = MaxX() - m_lfStart - m_lfLength;
    StartFromSecondMarker();
    SetLength(MaxX() - m_lfStart - lfLower);
    LengthFromMarkers();
    ComputeMaps(false);
    return 0;
}

LRESULT CDialogStiffnessAndAdhesion::OnNumericChanged(WPARAM, LPARAM lParam)
{
    if (!m_pDataSet)
        return 0;
    auto* pField = reinterpret_cast<CNumericColorEdit*>(lParam);
    const bool bColumn = pField == &m_editColumn;
    if (!bColumn && pField != &m_editRow)
        return 0;
    const int size = bColumn ? m_pDataSet->GetNumberOfColumns() : m_pDataSet->GetNumberOfRows();
    int value = static_cast<int>(pField->GetValue());
    int& stored = bColumn ? m_iColumn : m_iRow;
    if (value == stored)
        return 0;
    if (value >= size)
    {
        value = size - 1;
        ShowField(*pField, value);
    }
    stored = std::max(value, 0);
    if (bColumn)
        m_previewTopography.m_ptLeftMarker.x = 1.0 - static_cast<double>(stored) / size;
    else
        m_previewTopography.m_ptLeftMarker.y = static_cast<double>(stored) / size;
    Redraw(m_previewTopography);
    BuildSelectedCurve();
    return 0;
}

LRESULT CDialogStiffnessAndAdhesion::OnNumericEntered(WPARAM, LPARAM lParam)
{
    auto* pField = reinterpret_cast<CNumericColorEdit*>(lParam);
    if (pField == &m_editStart && pField->GetValue() != m_lfStart)
        EnterStart(pField->GetValue());
    else if (pField == &m_editLength && pField->GetValue() != m_lfLength)
        EnterLength(pField->GetValue());
    return 0;
}

void CDialogStiffnessAndAdhesion::OnOK()
{
    if (!m_pStiffness || !m_pAdhesion || !m_pCurve || !m_pDataSet)
    {
        EndDialog(IDCANCEL);
        return;
    }
    auto* pStiffness = new (std::nothrow) CImageSTM(m_pStiffness.get());
    if (!pStiffness)
        return;
    const CString unit = (m_pCurve->GetYRange() / m_pCurve->GetXRange()).GetUnit();
    // The limits first: they would set the amplitude from the values again.
    pStiffness->UpdateLimits();
    pStiffness->SetZAmplitude(CMeasure(pStiffness->GetMaximum() - pStiffness->GetMinimum(), unit));
    pStiffness->SetTitle("stiffness");
    if (!OpenGraphInNewDocument(pStiffness))
    {
        delete pStiffness;
        return;
    }
    auto* pAdhesion = new (std::nothrow) CImageSTM(m_pAdhesion.get());
    if (!pAdhesion)
        return;
    pAdhesion->UpdateLimits();
    pAdhesion->SetZAmplitude(m_pDataSet->GetSpectroscopyAmplitude());
    pAdhesion->SetTitle("adhesion");
    if (!OpenGraphInNewDocument(pAdhesion))
    {
        delete pAdhesion;
        return;
    }
    EndDialog(IDOK);
}
