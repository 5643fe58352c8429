#include "view/DialogScaleBar.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <tuple>
#include <utility>

#include "controls/ControlHelpers.h"
#include "controls/NumericColorEdit.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "view/CustomColors.h"
#include "view/STMView.h"

namespace
{
constexpr int SIZE_DIGITS = 6;
constexpr int SIZE_DECIMALS = 2;
constexpr int ABSOLUTE_SIGNIFICANT_DIGITS = 2;
constexpr COLORREF YELLOW = RGB(255, 255, 0);
// Pixels of a move button left around its picture.
constexpr int ICON_MARGIN = 4;

// Each move button: its picture, the bands of the preview it steps towards (one or two), and
// whether it repeats the steps into a corner. The centre button has no band.
struct Move_t
{
    UINT nID;
    UINT nIcon;
    int iVertical;
    int iHorizontal;
    bool bToCorner;
};
constexpr int NO_BAND = 0;
using B = CButtonPreviewWithTools;
constexpr Move_t MOVES[] = {
    {IDC_BUTTON_EDIT_SCALE_BAR_UP, IDI_ICON_MOVE_UP, B::BAND_TOP, NO_BAND, false},
    {IDC_BUTTON_EDIT_SCALE_BAR_DOWN, IDI_ICON_MOVE_DOWN, B::BAND_BOTTOM, NO_BAND, false},
    {IDC_BUTTON_EDIT_SCALE_BAR_LEFT, IDI_ICON_MOVE_LEFT, NO_BAND, B::BAND_LEFT, false},
    {IDC_BUTTON_EDIT_SCALE_BAR_RIGHT, IDI_ICON_MOVE_RIGHT, NO_BAND, B::BAND_RIGHT, false},
    {IDC_BUTTON_EDIT_SCALE_BAR_UP_LEFT, IDI_ICON_MOVE_UP_LEFT, B::BAND_TOP, B::BAND_LEFT, false},
    {IDC_BUTTON_EDIT_SCALE_BAR_UP_RIGHT, IDI_ICON_MOVE_UP_RIGHT, B::BAND_TOP, B::BAND_RIGHT, false},
    {IDC_BUTTON_EDIT_SCALE_BAR_DOWN_LEFT, IDI_ICON_MOVE_DOWN_LEFT, B::BAND_BOTTOM, B::BAND_LEFT, false},
    {IDC_BUTTON_EDIT_SCALE_BAR_DOWN_RIGHT, IDI_ICON_MOVE_DOWN_RIGHT, B::BAND_BOTTOM, B::BAND_RIGHT, false},
    {IDC_BUTTON_EDIT_SCALE_BAR_TOP_UP_LEFT, IDI_ICON_MOVE_TOP_UP_LEFT, B::BAND_TOP, B::BAND_LEFT, true},
    {IDC_BUTTON_EDIT_SCALE_BAR_TOP_UP_RIGHT, IDI_ICON_MOVE_TOP_UP_RIGHT, B::BAND_TOP, B::BAND_RIGHT, true},
    {IDC_BUTTON_EDIT_SCALE_BAR_TOP_DOWN_LEFT, IDI_ICON_MOVE_TOP_DOWN_LEFT, B::BAND_BOTTOM, B::BAND_LEFT,
     true},
    {IDC_BUTTON_EDIT_SCALE_BAR_TOP_DOWN_RIGHT, IDI_ICON_MOVE_TOP_DOWN_RIGHT, B::BAND_BOTTOM, B::BAND_RIGHT,
     true},
    {IDC_BUTTON_EDIT_SCALE_BAR_CENTER, IDI_ICON_MOVE_CENTER, NO_BAND, NO_BAND, false},
};

// The bands a refused place lies in, by the preview's failure code: the corners top-left,
// top-right, bottom-left and bottom-right push from their vertical side first, a band from itself.
struct PushBack_t
{
    int iFirst;
    int iSecond;
};
PushBack_t PushBackOf(int iFailureCode)
{
    switch (iFailureCode)
    {
    case 1:
        return {B::BAND_TOP, B::BAND_LEFT};
    case 2:
        return {B::BAND_TOP, B::BAND_RIGHT};
    case 3:
        return {B::BAND_BOTTOM, B::BAND_LEFT};
    case 4:
        return {B::BAND_BOTTOM, B::BAND_RIGHT};
    case B::BAND_TOP:
    case B::BAND_BOTTOM:
    case B::BAND_LEFT:
    case B::BAND_RIGHT:
        return {iFailureCode, NO_BAND};
    default:
        return {NO_BAND, NO_BAND};
    }
}

// Away from a band is towards the opposite one.
int OppositeOf(int iBand)
{
    switch (iBand)
    {
    case B::BAND_TOP:
        return B::BAND_BOTTOM;
    case B::BAND_BOTTOM:
        return B::BAND_TOP;
    case B::BAND_LEFT:
        return B::BAND_RIGHT;
    default:
        return B::BAND_LEFT;
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogScaleBar, CDialogResizing)
ON_WM_DESTROY()
ON_COMMAND(ID_SCALE_OK, &CDialogScaleBar::OnScaleOK)
ON_COMMAND(IDC_CHECK_SHOW_SCALE_BAR, &CDialogScaleBar::OnShowScaleBar)
ON_COMMAND(IDC_CHECK_USE_DEFAULT_COLOR, &CDialogScaleBar::OnUseDefaultColor)
ON_COMMAND(IDC_BUTTON_SCALE_BAR_COLOR, &CDialogScaleBar::OnScaleBarColor)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_SCALE_TYPE, &CDialogScaleBar::OnScaleTypeChanged)
ON_COMMAND_RANGE(IDC_BUTTON_EDIT_SCALE_BAR_UP, IDC_BUTTON_EDIT_SCALE_BAR_CENTER, &CDialogScaleBar::OnMove)
ON_MESSAGE(WM_NUMERIC_FOCUS_LOST, &CDialogScaleBar::OnSizeCommitted)
ON_MESSAGE(WM_NUMERIC_ENTER, &CDialogScaleBar::OnSizeReformatted)
ON_MESSAGE(WM_PREVIEW_LBUTTONUP, &CDialogScaleBar::OnPickerClicked)
END_MESSAGE_MAP()

CDialogScaleBar::CDialogScaleBar(CSTMView* pView)
    : CDialogResizing(IDD_DIALOG_EDIT_SCALE_BAR, pView), m_pView(pView)
{
    for (auto* ppEdit : {&m_pEditX, &m_pEditY})
        ppEdit->reset(new (std::nothrow) CNumericColorEdit(this, RGB(255, 255, 255), RGB(200, 200, 200),
                                                           YELLOW, RGB(255, 255, 200), RGB(0, 0, 0)));
    SetTemplateInDialogUnits(
        243, 261,
        {{"Button", "Show scale bar", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 100, 10, IDC_CHECK_SHOW_SCALE_BAR},
         {"Button", "Use default color", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 21, 100, 10,
          IDC_CHECK_USE_DEFAULT_COLOR},
         {"Static", "Change color", 0, 120, 21, 50, 10, IDC_STATIC},
         {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 172, 19, 24, 12, IDC_BUTTON_SCALE_BAR_COLOR},
         {"Static", "Scale measures :", 0, 7, 38, 62, 10, IDC_STATIC},
         {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 70, 36, 70, 60, IDC_COMBO_SCALE_TYPE},
         {"Static", "X axis % :", 0, 7, 55, 50, 10, IDC_X_AXIS},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 60, 53, 50, 12, IDC_X_AXIS_MEASURE},
         {"Static", "", 0, 114, 55, 30, 10, IDC_X_AXIS_UNIT},
         {"Static", "Y axis % :", 0, 7, 71, 50, 10, IDC_Y_AXIS},
         {"Edit", "", ES_RIGHT | WS_TABSTOP, 60, 69, 50, 12, IDC_Y_AXIS_MEASURE},
         {"Static", "", 0, 114, 71, 30, 10, IDC_Y_AXIS_UNIT},
         {"Button", "", BS_OWNERDRAW, 7, 88, 150, 150, IDC_EDIT_SCALE_BAR_IMAGE},
         {"Button", "", WS_TABSTOP, 165, 96, 22, 16, IDC_BUTTON_EDIT_SCALE_BAR_UP_LEFT},
         {"Button", "", WS_TABSTOP, 189, 96, 22, 16, IDC_BUTTON_EDIT_SCALE_BAR_UP},
         {"Button", "", WS_TABSTOP, 213, 96, 22, 16, IDC_BUTTON_EDIT_SCALE_BAR_UP_RIGHT},
         {"Button", "", WS_TABSTOP, 165, 114, 22, 16, IDC_BUTTON_EDIT_SCALE_BAR_LEFT},
         {"Button", "", WS_TABSTOP, 189, 114, 22, 16, IDC_BUTTON_EDIT_SCALE_BAR_CENTER},
         {"Button", "", WS_TABSTOP, 213, 114, 22, 16, IDC_BUTTON_EDIT_SCALE_BAR_RIGHT},
         {"Button", "", WS_TABSTOP, 165, 132, 22, 16, IDC_BUTTON_EDIT_SCALE_BAR_DOWN_LEFT},
         {"Button", "", WS_TABSTOP, 189, 132, 22, 16, IDC_BUTTON_EDIT_SCALE_BAR_DOWN},
         {"Button", "", WS_TABSTOP, 213, 132, 22, 16, IDC_BUTTON_EDIT_SCALE_BAR_DOWN_RIGHT},
         {"Button", "", WS_TABSTOP, 165, 160, 34, 16, IDC_BUTTON_EDIT_SCALE_BAR_TOP_UP_LEFT},
         {"Button", "", WS_TABSTOP, 201, 160, 34, 16, IDC_BUTTON_EDIT_SCALE_BAR_TOP_UP_RIGHT},
         {"Button", "", WS_TABSTOP, 165, 178, 34, 16, IDC_BUTTON_EDIT_SCALE_BAR_TOP_DOWN_LEFT},
         {"Button", "", WS_TABSTOP, 201, 178, 34, 16, IDC_BUTTON_EDIT_SCALE_BAR_TOP_DOWN_RIGHT},
         {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 130, 242, 50, 14, ID_SCALE_OK},
         {"Button", "Cancel", WS_TABSTOP, 186, 242, 50, 14, IDCANCEL}});
}

CDialogScaleBar::~CDialogScaleBar()
{
    ClearStatusText();
    m_picker.SetGraph(nullptr);
}

void CDialogScaleBar::ClearStatusText()
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText("", 1, FALSE);
}

void CDialogScaleBar::RedrawView()
{
    m_pView->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

CGraphicLayerScalebar* CDialogScaleBar::GetLayer() const
{
    return m_pView && !m_bCancelled ? m_pView->GetScaleBarLayer() : nullptr;
}

void CDialogScaleBar::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_SCALE_BAR_IMAGE, m_picker);
}

BOOL CDialogScaleBar::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(CAPTION);
    for (const Move_t& move : MOVES)
        if (auto* pButton = dynamic_cast<CButton*>(GetDlgItem(move.nID)))
        {
            // Square, so that the arrows keep their slopes.
            CRect rect;
            pButton->GetClientRect(&rect);
            const int side = std::max(1, std::min(rect.Width(), rect.Height()) - ICON_MARGIN);
            SetButtonIconSized(move.nIcon, pButton, side, side);
        }
    m_pComboType = dynamic_cast<CComboBox*>(GetDlgItem(IDC_COMBO_SCALE_TYPE));
    CGraphicLayerScalebar* pLayer = GetLayer();
    CImageSTM* pImage = m_pView ? m_pView->GetImage() : nullptr;
    if (!pLayer || !pImage || !m_pEditX || !m_pEditY || !m_pComboType)
    {
        LogMessage("[CDialogScaleBar::OnInitDialog] The view has no image or no scale bar");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    // The view links its layers at their first drawing; the shape of the bar needs the image now.
    if (!pLayer->GetImage())
        pLayer->SetImage(pImage);
    m_bTwoAxes = pLayer->NeedsTwoAxes();
    SetPosition(m_pView->GetScaleBarPosition(), false);

    m_pPreviewImage.reset(new (std::nothrow) CImageSTM(pImage));
    m_picker.SetGraph(m_pPreviewImage.get());
    m_picker.InitPreview();
    SIZE removed = {};
    m_picker.MakeSquare(&removed);
    m_picker.SetMarker(m_ptPosition);
    m_picker.m_iMarkerStyle =
        m_bTwoAxes ? CButtonPreviewWithTools::MARKER_BAR_WITH_TICK : CButtonPreviewWithTools::MARKER_BAR;

    m_strXUnit = pImage->GetXAmplitude().GetNormalized().GetUnit();
    m_strYUnit = pImage->GetYAmplitude().GetNormalized().GetUnit();
    SetDlgItemText(IDC_X_AXIS_UNIT, m_strXUnit);
    SetDlgItemText(IDC_Y_AXIS_UNIT, m_strYUnit);

    m_lfSizeXPercent = pLayer->GetSizeX() * 100.0;
    m_lfSizeYPercent = pLayer->GetSizeY() * 100.0;
    m_pBackup.reset(new (std::nothrow) CGraphicLayerScalebar(pLayer));
    for (auto [pEdit, nID, pszName, lfValue] :
         {std::tuple{m_pEditX.get(), IDC_X_AXIS_MEASURE, "Size X", m_lfSizeXPercent},
          std::tuple{m_pEditY.get(), IDC_Y_AXIS_MEASURE, "Size Y", m_lfSizeYPercent}})
    {
        pEdit->SubclassEdit(nID, this, false, SIZE_DIGITS, SIZE_DECIMALS, true, lfValue, pszName);
        pEdit->SetSteps(0, 1.0, 1.0, 1.0);
        pEdit->SetMinimum(MINIMUM_PERCENT, true);
        pEdit->SetMaximum(MAXIMUM_PERCENT, true);
    }
    m_pComboType->AddString(TYPE_PERCENT);
    m_pComboType->AddString(TYPE_ABSOLUTE);
    m_pComboType->SetCurSel(0);
    ApplySizeType(false);
    if (GetAmplitude(true) < SMALLEST_ABSOLUTE_AMPLITUDE ||
        (m_bTwoAxes && GetAmplitude(false) < SMALLEST_ABSOLUTE_AMPLITUDE))
        m_pComboType->EnableWindow(FALSE);
    if (!m_bTwoAxes)
        for (int nID : {IDC_Y_AXIS, IDC_Y_AXIS_MEASURE, IDC_Y_AXIS_UNIT})
            if (CWnd* pItem = GetDlgItem(nID))
                pItem->ShowWindow(SW_HIDE);
    ApplyMargins();
    m_buttonColor.AttachToItem(IDC_BUTTON_SCALE_BAR_COLOR, this, pLayer->GetColor(), 0, 0, 0);
    m_picker.m_bScaleBarPlacement = true;
    UpdateControls();
    RefreshPicker();
    return TRUE;
}

double CDialogScaleBar::GetAmplitude(bool bX) const
{
    const CImageSTM* pImage = m_pView ? m_pView->GetImage() : nullptr;
    if (!pImage)
        return 0.0;
    const CMeasure amplitude = bX ? pImage->GetXAmplitude() : pImage->GetYAmplitude();
    return std::fabs(amplitude.GetNormalized().GetValue(""));
}

bool CDialogScaleBar::IsAbsolute() const
{
    return m_pComboType && m_pComboType->GetCurSel() == 1;
}

double CDialogScaleBar::ReadPercent(const CNumericColorEdit* pEdit, bool bX) const
{
    if (!IsAbsolute())
        return pEdit->GetValue();
    const double amplitude = GetAmplitude(bX);
    return amplitude > 0.0 ? pEdit->GetValue() * 100.0 / amplitude : pEdit->GetValue();
}

void CDialogScaleBar::ApplySizeType(bool bConvert)
{
    const bool bAbsolute = IsAbsolute();
    SetDlgItemText(IDC_X_AXIS, bAbsolute ? "X axis:" : "X axis % :");
    SetDlgItemText(IDC_Y_AXIS, bAbsolute ? "Y axis:" : "Y axis % :");
    for (auto [pEdit, bX] : {std::pair{m_pEditX.get(), true}, std::pair{m_pEditY.get(), false}})
    {
        const double amplitude = GetAmplitude(bX);
        // Limits and rounding first, so that the converted value is held by the new ones.
        const double scale = bAbsolute ? amplitude / 100.0 : 1.0;
        pEdit->SetSignificantDigits(bAbsolute ? ABSOLUTE_SIGNIFICANT_DIGITS : -1);
        pEdit->SetMinimum(MINIMUM_PERCENT * scale, true);
        pEdit->SetMaximum(MAXIMUM_PERCENT * scale, true);
        if (bConvert && amplitude > 0.0)
            pEdit->SetValue(bAbsolute ? pEdit->GetValue() * amplitude / 100.0
                                      : pEdit->GetValue() * 100.0 / amplitude);
        pEdit->RefreshColor(false, true);
    }
    if (CWnd* pUnit = GetDlgItem(IDC_X_AXIS_UNIT))
        pUnit->ShowWindow(bAbsolute ? SW_SHOW : SW_HIDE);
    if (CWnd* pUnit = GetDlgItem(IDC_Y_AXIS_UNIT))
        pUnit->ShowWindow(bAbsolute && m_bTwoAxes ? SW_SHOW : SW_HIDE);
}

void CDialogScaleBar::ApplyMargins()
{
    // Half lengths as fractions of the image; the bar's place is its middle.
    const double hx = m_lfSizeXPercent / 200.0;
    const double hy = m_lfSizeYPercent / 200.0;
    if (m_bTwoAxes)
        m_picker.SetScaleBarMargins(hy, hx, hx, hx + hy);
    else
        m_picker.SetScaleBarMargins(hx, hx, hx, hx);
    m_picker.SetMarkerHalfSizes(hx, m_bTwoAxes ? 2.0 * hy : hx);
}

void CDialogScaleBar::UpdateControls()
{
    const CGraphicLayerScalebar* pLayer = GetLayer();
    if (!pLayer)
        return;
    const bool bActive = pLayer->IsActive() != FALSE;
    CheckDlgButton(IDC_CHECK_SHOW_SCALE_BAR, bActive ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CHECK_USE_DEFAULT_COLOR, pLayer->GetDefaultColor() ? BST_CHECKED : BST_UNCHECKED);
    for (int nID : {IDC_CHECK_USE_DEFAULT_COLOR, IDC_BUTTON_SCALE_BAR_COLOR})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bActive ? TRUE : FALSE);
    m_buttonColor.SetFrameColor(pLayer->GetColor(), true);
}

void CDialogScaleBar::RefreshPicker()
{
    const CGraphicLayerScalebar* pLayer = GetLayer();
    if (!pLayer || !m_picker.GetSafeHwnd())
        return;
    m_picker.m_bShowMarker = pLayer->IsActive() != FALSE;
    m_picker.m_crMarker = pLayer->GetColor();
    m_picker.Refresh(FALSE, TRUE);
}

CPoint CDialogScaleBar::ToClient(const CRealPoint& point)
{
    CRect client;
    m_picker.GetClientRect(&client);
    return CPoint(static_cast<int>(point.x * client.Width()), static_cast<int>(point.y * client.Height()));
}

void CDialogScaleBar::SetPosition(const CRealPoint& point, bool bApply)
{
    m_ptPosition = point;
    const CGraphicLayerScalebar* pLayer = GetLayer();
    if (!bApply || !pLayer || !pLayer->IsActive())
        return;
    m_ptPosition = CRealPoint(std::clamp(point.x, 0.0, 1.0), std::clamp(point.y, 0.0, 1.0));
    m_pView->SetScaleBarPosition(m_ptPosition);
    m_picker.SetMarker(m_ptPosition);
    RefreshPicker();
}

bool CDialogScaleBar::Step(int iDirection)
{
    if (!m_picker.CheckScaleBarEdge(CRealPoint(ToClient(m_ptPosition)), iDirection))
        return false;
    CRealPoint next = m_ptPosition;
    double& coordinate =
        iDirection == CButtonPreviewWithTools::BAND_TOP || iDirection == CButtonPreviewWithTools::BAND_BOTTOM
            ? next.y
            : next.x;
    const bool bDecrease =
        iDirection == CButtonPreviewWithTools::BAND_TOP || iDirection == CButtonPreviewWithTools::BAND_LEFT;
    const double moved = std::clamp(coordinate + (bDecrease ? -STEP : STEP), 0.0, 1.0);
    if (moved == coordinate)
        return false;
    coordinate = moved;
    SetPosition(next, m_bApplyPositions);
    return true;
}

void CDialogScaleBar::PushInside(int iSide)
{
    m_bApplyPositions = false;
    const int iAway = OppositeOf(iSide);
    for (int i = 0; i < MAX_STEPS && !m_picker.CheckScaleBarEdge(CRealPoint(ToClient(m_ptPosition)), iSide);
         ++i)
    {
        CRealPoint next = m_ptPosition;
        double& coordinate =
            iAway == CButtonPreviewWithTools::BAND_TOP || iAway == CButtonPreviewWithTools::BAND_BOTTOM
                ? next.y
                : next.x;
        const bool bDecrease =
            iAway == CButtonPreviewWithTools::BAND_TOP || iAway == CButtonPreviewWithTools::BAND_LEFT;
        const double moved = std::clamp(coordinate + (bDecrease ? -STEP : STEP), 0.0, 1.0);
        if (moved == coordinate)
            break;
        coordinate = moved;
        SetPosition(next, false);
    }
    m_bApplyPositions = true;
}

void CDialogScaleBar::OnMove(UINT nID)
{
    if (!GetLayer())
        return;
    ClearStatusText();
    const auto* pMove = std::find_if(std::begin(MOVES), std::end(MOVES),
                                     [nID](const Move_t& move) { return move.nID == nID; });
    if (pMove == std::end(MOVES))
        return;
    if (pMove->iVertical == NO_BAND && pMove->iHorizontal == NO_BAND)
    {
        SetPosition(CRealPoint(0.5, 0.5), false);
        if (!m_picker.CheckScaleBarPosition(CRealPoint(ToClient(m_ptPosition)), TRUE, TRUE, TRUE, TRUE))
        {
            PushInside(CButtonPreviewWithTools::BAND_TOP);
            PushInside(CButtonPreviewWithTools::BAND_LEFT);
        }
        SetPosition(m_ptPosition, true);
        return;
    }
    if (pMove->bToCorner)
    {
        m_bApplyPositions = false;
        for (int iBand : {pMove->iVertical, pMove->iHorizontal})
            for (int i = 0; i < MAX_STEPS && Step(iBand); ++i)
            {
            }
        m_bApplyPositions = true;
        SetPosition(m_ptPosition, true);
        return;
    }
    // A diagonal moves only when both of its steps are allowed from where the bar is.
    const CRealPoint here(ToClient(m_ptPosition));
    for (int iBand : {pMove->iVertical, pMove->iHorizontal})
        if (iBand != NO_BAND && !m_picker.CheckScaleBarEdge(here, iBand))
            return;
    for (int iBand : {pMove->iVertical, pMove->iHorizontal})
        if (iBand != NO_BAND)
            Step(iBand);
}

LRESULT CDialogScaleBar::OnSizeCommitted(WPARAM, LPARAM lParam)
{
    if (!GetLayer())
        return 0;
    auto* pEdit = reinterpret_cast<CNumericColorEdit*>(lParam);
    if (pEdit != m_pEditX.get() && pEdit != m_pEditY.get())
        return 0;
    if (pEdit == m_pEditY.get() && !m_bTwoAxes)
        return 0;
    pEdit->SetValue(std::clamp(pEdit->GetValue(), pEdit->GetMinimum(), pEdit->GetMaximum()));
    m_lfSizeXPercent = ReadPercent(m_pEditX.get(), true);
    m_lfSizeYPercent = m_bTwoAxes ? ReadPercent(m_pEditY.get(), false) : m_lfSizeXPercent;
    CGraphicLayerScalebar* pLayer = GetLayer();
    pLayer->SetSizeX(m_lfSizeXPercent / 100.0);
    pLayer->SetSizeY(m_lfSizeYPercent / 100.0);
    ApplyMargins();
    if (!m_picker.CheckScaleBarPosition(CRealPoint(ToClient(m_ptPosition)), TRUE, TRUE, TRUE, TRUE))
    {
        const PushBack_t push = PushBackOf(m_picker.m_iScaleBarFailureCode);
        for (int iSide : {push.iFirst, push.iSecond})
            if (iSide != NO_BAND)
                PushInside(iSide);
    }
    m_bApplyPositions = true;
    SetPosition(m_ptPosition, true);
    RefreshPicker();
    RedrawView();
    return 0;
}

LRESULT CDialogScaleBar::OnSizeReformatted(WPARAM wParam, LPARAM lParam)
{
    m_bApplyPositions = false;
    return OnSizeCommitted(wParam, lParam);
}

LRESULT CDialogScaleBar::OnPickerClicked(WPARAM, LPARAM)
{
    if (!GetLayer() || CButtonPreviewWithTools::IsNone(m_picker.m_ptMarker))
        return 0;
    SetPosition(CRealPoint(m_picker.m_ptMarker.x, 1.0 - m_picker.m_ptMarker.y), true);
    return 0;
}

void CDialogScaleBar::OnShowScaleBar()
{
    CGraphicLayerScalebar* pLayer = GetLayer();
    if (!pLayer)
        return;
    pLayer->SetActive(pLayer->IsActive() ? FALSE : TRUE);
    m_pView->Invalidate(TRUE);
    UpdateControls();
    RefreshPicker();
}

void CDialogScaleBar::OnUseDefaultColor()
{
    CGraphicLayerScalebar* pLayer = GetLayer();
    if (!pLayer)
        return;
    pLayer->SetDefaultColor(!pLayer->GetDefaultColor());
    RedrawView();
    UpdateControls();
    RefreshPicker();
}

void CDialogScaleBar::OnScaleBarColor()
{
    CGraphicLayerScalebar* pLayer = GetLayer();
    if (!pLayer)
        return;
    pLayer->SetDefaultColor(false);
    UpdateControls();
    COLORREF custom[CUSTOM_COLOR_COUNT];
    std::copy(std::begin(PROGRAM_CUSTOM_COLORS), std::end(PROGRAM_CUSTOM_COLORS), custom);
    CHOOSECOLORA choice;
    choice.hwndOwner = GetSafeHwnd();
    choice.rgbResult = pLayer->GetColor();
    choice.lpCustColors = custom;
    choice.Flags = CC_FULLOPEN | CC_RGBINIT;
    if (!ChooseColorA(&choice))
        return;
    pLayer->SetColor(choice.rgbResult);
    m_pView->Invalidate(TRUE);
    UpdateControls();
    RefreshPicker();
}

void CDialogScaleBar::OnScaleTypeChanged()
{
    ApplySizeType(true);
}

void CDialogScaleBar::OnScaleOK()
{
    OnOK();
}

void CDialogScaleBar::OnDestroy()
{
    // The buttons' pictures stay their setter's.
    for (const Move_t& move : MOVES)
        DestroyButtonIcon(dynamic_cast<CButton*>(GetDlgItem(move.nID)));
    CDialogResizing::OnDestroy();
}

void CDialogScaleBar::OnOK()
{
    m_pBackup.reset();
    CDialogResizing::OnOK();
}

void CDialogScaleBar::OnCancel()
{
    if (m_pView && !m_bCancelled && m_pBackup)
    {
        CGraphicLayerScalebar* pCurrent = m_pView->GetScaleBarLayer();
        if (m_pView->ReplaceScaleBarLayer(m_pBackup.get()))
        {
            m_pBackup.release();
            delete pCurrent;
        }
        m_pView->Invalidate(TRUE);
    }
    m_bCancelled = true;
    EndDialog(IDCANCEL);
}
