#include "view/DialogFFTMeasure.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "controls/NumericEdit.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ScrollBar.h"
#include "resources/Resource.h"
#include "view/SpectrumFilter.h"

namespace
{
constexpr double PI_SINGLE = 3.1415927410125732;
constexpr double TWO_PI_SINGLE = 6.2831854820251465;
constexpr int ZOOM_SLIDER_MIN = 100;
constexpr int ZOOM_SLIDER_MAX = 1600;

bool IsRowType(int iFFTType)
{
    return iFFTType == CImageSTM::FFT_ROWS_PADDED || iFFTType == CImageSTM::FFT_ROWS;
}

bool IsColumnType(int iFFTType)
{
    return iFFTType == CImageSTM::FFT_COLUMNS_PADDED || iFFTType == CImageSTM::FFT_COLUMNS;
}

CString HeaderText(const CImageSTM* pImage, const char* pszKey)
{
    return pImage ? pImage->GetHeader()->GetString(CZoltImage::SECTION_MISCELLANEOUS, pszKey) : CString();
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogFFTMeasure, CDialogFFT)
ON_COMMAND(IDC_BUTTON_START, &CDialogFFTMeasure::OnStart)
ON_COMMAND(IDC_CHECK_SHOW_CENTRE_CROSS, &CDialogFFTMeasure::OnShowCentreCross)
ON_COMMAND(IDC_CHECK_MEASURE_MAXIMUM, &CDialogFFTMeasure::OnMeasureMaximum)
ON_WM_HSCROLL()
ON_MESSAGE(WM_VSCROLL, &CDialogFFTMeasure::OnVScrollMessage)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialogFFTMeasure::OnNumericEditChange)
END_MESSAGE_MAP()

CDialogFFTMeasure::CDialogFFTMeasure(CImageSTM* pImage, CWnd* pParentWnd)
    : CDialogFFT(IDD_DIALOG_FFT_MEASURE, pParentWnd)
{
    const std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW | WS_TABSTOP | WS_DISABLED, 5, 5, 200, 200, IDC_BUTTON_IMAGESTMFFT},
        {"Button", "Measuring", BS_GROUPBOX, 212, 5, 150, 40, IDC_STATIC},
        {"Static", "k convention:", 0, 218, 18, 50, 10, IDC_STATIC},
        {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_DISABLED, 270, 16, 88, 60,
         IDC_COMBO_K_CONVENTION},
        {"Static", "x1", 0, 212, 54, 12, 10, IDC_STATIC},
        {"Static", "Zoom", 0, 270, 48, 30, 8, IDC_STATIC},
        {"ScrollBar", "", SBS_HORZ | WS_TABSTOP, 226, 56, 100, 12, IDC_SLIDER_ZOOM},
        {"Static", "x16", 0, 328, 54, 14, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 212, 72, 30, 12, IDC_EDIT_ZOOM},
        {"Button", "Show center cross", BS_AUTOCHECKBOX | WS_TABSTOP, 212, 90, 120, 10,
         IDC_CHECK_SHOW_CENTRE_CROSS},
        {"Button", "Calculate maximum", BS_AUTOCHECKBOX | WS_TABSTOP, 212, 106, 120, 10,
         IDC_CHECK_MEASURE_MAXIMUM},
        {"Static", "Window size:", 0, 212, 122, 50, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP | WS_DISABLED, 264, 120, 30, 12, IDC_EDIT_WINDOW_SIZE},
        {"ScrollBar", "", SBS_VERT | WS_DISABLED, 295, 120, 10, 12, IDC_SCROLLBAR_WINDOW_SIZE},
        {"Button", "Start measuring", WS_TABSTOP, 212, 142, 80, 14, IDC_BUTTON_START},
        {"Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 212, 190, 60, 14, IDOK},
        {"Button", "Cancel", WS_TABSTOP, 280, 190, 60, 14, IDCANCEL},
    };
    SetTemplateInDialogUnits(367, 210, arrItems);
    if (!pImage)
        return;
    m_pFull.reset(new (std::nothrow) CImageSTM(pImage));
    m_pShown.reset(new (std::nothrow) CImageSTM(pImage));
    if (!m_pFull || !m_pShown || m_pShown->GetRows() != pImage->GetRows())
    {
        LogMessage("[CDialogFFTMeasure::CDialogFFTMeasure] No memory for the copies of the spectrum");
        m_pFull.reset();
        m_pShown.reset();
        return;
    }
    m_iKConvention = KConventionOfText(HeaderText(pImage, CImageSTM::KEY_K_CONVENTION));
    m_iFFTType = FFTTypeOfText(HeaderText(pImage, CImageSTM::KEY_FFT_TYPE));
    m_picking.SetGraph(m_pShown.get());
}

CDialogFFTMeasure::~CDialogFFTMeasure() = default;

int CDialogFFTMeasure::KConventionOfText(const CString& text)
{
    for (int i = 0; i < static_cast<int>(std::size(K_CONVENTION_TEXTS)); ++i)
        if (text == K_CONVENTION_TEXTS[i])
            return i;
    return 0;
}

int CDialogFFTMeasure::FFTTypeOfText(const CString& text)
{
    for (int i = 0; i < static_cast<int>(std::size(FFT_TYPE_TEXTS)); ++i)
        if (text == FFT_TYPE_TEXTS[i])
            return i;
    return 0;
}

void CDialogFFTMeasure::DoDataExchange(CDataExchange* pDX)
{
    CDialogFFT::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMAGESTMFFT, m_picking);
    if (!m_hWnd)
        return;
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_K_CONVENTION));
    auto* pSlider = static_cast<CScrollBar*>(GetDlgItem(IDC_SLIDER_ZOOM));
    if (pDX->m_bSaveAndValidate)
    {
        if (pCombo && pCombo->GetCurSel() >= 0)
            m_iKConvention = pCombo->GetCurSel();
        m_bShowCentreCross = IsDlgButtonChecked(IDC_CHECK_SHOW_CENTRE_CROSS) ? TRUE : FALSE;
        m_bMeasureMaximum = IsDlgButtonChecked(IDC_CHECK_MEASURE_MAXIMUM) ? TRUE : FALSE;
        if (pSlider)
            m_iZoomSlider = pSlider->GetScrollPos();
        return;
    }
    if (pCombo)
        pCombo->SetCurSel(m_iKConvention);
    CheckDlgButton(IDC_CHECK_SHOW_CENTRE_CROSS, m_bShowCentreCross ? 1 : 0);
    CheckDlgButton(IDC_CHECK_MEASURE_MAXIMUM, m_bMeasureMaximum ? 1 : 0);
    if (pSlider)
        pSlider->SetScrollPos(m_iZoomSlider);
}

BOOL CDialogFFTMeasure::OnInitDialog()
{
    CDialogFFT::OnInitDialog();
    SetWindowText("FFT Measuring");
    if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_K_CONVENTION)))
        for (const char* pszItem : K_CONVENTION_TEXTS)
            pCombo->AddString(pszItem);
    if (auto* pSlider = static_cast<CScrollBar*>(GetDlgItem(IDC_SLIDER_ZOOM)))
        pSlider->SetScrollRange(ZOOM_SLIDER_MIN, ZOOM_SLIDER_MAX);
    m_iZoomSlider = ZOOM_SLIDER_MIN;
    m_pEditZoom = std::make_unique<CNumericEdit>(this);
    m_pEditZoom->SubclassEdit(IDC_EDIT_ZOOM, this, false, 2, 2, true, 1.0, "Zoom");
    m_pEditZoom->SetMinimum(1.0, true);
    m_pEditZoom->SetMaximum(16.0, true);
    m_pEditZoom->SetSteps(1, 1.0, 1.0, 1.0);
    m_pEditWindowSize = std::make_unique<CNumericEdit>(this);
    m_pEditWindowSize->SubclassEdit(IDC_EDIT_WINDOW_SIZE, this, false, 3, 0, true, 10.0, "Window size");
    m_pEditWindowSize->SetMinimum(1.0, true);
    m_pEditWindowSize->SetMaximum(100.0, true);
    m_pEditWindowSize->SetSteps(1, 1.0, 1.0, 1.0);
    UpdateData(FALSE);
    m_picking.SetOwner(this);
    m_picking.InitPreview();
    m_picking.m_bCentreLines = true;
    SIZE removed = {};
    m_picking.MakeSquare(&removed);
    m_picking.SetGraph(m_pShown.get());
    return TRUE;
}

double CDialogFFTMeasure::ZoomValue() const
{
    return m_pEditZoom ? std::clamp(m_pEditZoom->GetValue(), 1.0, 16.0) : 1.0;
}

void CDialogFFTMeasure::ZoomSpectrum(double lfZoom)
{
    if (!m_pFull || !m_pShown)
        return;
    ::ZoomSpectrum(m_pFull->m_mxData, m_pShown->m_mxData, std::clamp(lfZoom, 1.0, 16.0), m_iFFTType);
    m_pShown->SetRedraw(TRUE);
}

void CDialogFFTMeasure::StartMeasuring()
{
    if (!m_pShown)
        return;
    UpdateData(TRUE);
    m_picking.SetSpectrumKind(m_iFFTType, m_iKConvention);
    m_picking.SetZoom(ZoomValue());
    m_picking.EnableWindow(TRUE);
    m_picking.SetFocus();
    m_pShown->m_iDrawState = CButton2dfft::MODE_MEASURING_START;
    m_picking.UpdateReadouts();
    m_pShown->m_iDrawState = CButton2dfft::MODE_MEASURING;
}

void CDialogFFTMeasure::OnStart()
{
    StartMeasuring();
}

BOOL CDialogFFTMeasure::IsMaximumSearch()
{
    UpdateData(TRUE);
    return m_bMeasureMaximum;
}

int CDialogFFTMeasure::GetSpectrumRows()
{
    return m_pShown ? m_pShown->GetRows() : 0;
}

int CDialogFFTMeasure::GetSpectrumColumns()
{
    return m_pShown ? m_pShown->GetColumns() : 0;
}

double CDialogFFTMeasure::GetLineDuration()
{
    const double fx = m_pFull ? m_pFull->GetXFrequencyInUnit("Hz") : 0.0;
    return fx == 0.0 ? 0.0 : 1.0 / (2.0 * fx);
}

double CDialogFFTMeasure::SpectrumSize(bool bX)
{
    if (!m_pShown)
        return 0.0;
    const CMeasure amplitude = bX ? m_pShown->GetXAmplitude() : m_pShown->GetYAmplitude();
    const double k = amplitude.GetValue(InvertUnit(UNIT_TEXT_ANGSTROM).GetString());
    // The axis a line spectrum leaves untransformed keeps its length.
    if ((bX && IsColumnType(m_iFFTType)) || (!bX && IsRowType(m_iFFTType)))
        return static_cast<float>(k);
    // A spectrum without an extent reads the centre everywhere.
    if (k == 0.0 || !std::isfinite(k))
        return 0.0;
    const double c = m_iKConvention == 1 ? TWO_PI_SINGLE : m_iKConvention == 2 ? PI_SINGLE : 1.0;
    const int count = bX ? m_pShown->GetColumns() : m_pShown->GetRows();
    return static_cast<float>(c * count / k);
}

double CDialogFFTMeasure::GetSpectrumSizeX()
{
    return SpectrumSize(true);
}

double CDialogFFTMeasure::GetSpectrumSizeY()
{
    return SpectrumSize(false);
}

int CDialogFFTMeasure::GetSearchWindowSize()
{
    return m_pEditWindowSize ? static_cast<int>(m_pEditWindowSize->GetValue()) : 10;
}

void CDialogFFTMeasure::EndMeasuring()
{
    if (m_hWnd)
        m_picking.Refresh(1, 1);
}

void CDialogFFTMeasure::OnShowCentreCross()
{
    UpdateData(TRUE);
    m_picking.m_bCentreLines = m_bShowCentreCross != FALSE;
    m_picking.Invalidate();
}

void CDialogFFTMeasure::OnMeasureMaximum()
{
    UpdateData(TRUE);
    for (const int nID : {IDC_EDIT_WINDOW_SIZE, IDC_SCROLLBAR_WINDOW_SIZE})
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(m_bMeasureMaximum);
}

void CDialogFFTMeasure::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    auto* pSlider = static_cast<CScrollBar*>(GetDlgItem(IDC_SLIDER_ZOOM));
    if (!pSlider || pScrollBar != pSlider || nSBCode == SB_ENDSCROLL || !m_pEditZoom)
        return;
    int position = pSlider->GetScrollPos();
    if (nSBCode == SB_THUMBTRACK || nSBCode == SB_THUMBPOSITION)
        position = static_cast<int>(nPos);
    else if (nSBCode == SB_LINELEFT || nSBCode == SB_PAGELEFT)
        position -= nSBCode == SB_LINELEFT ? 10 : 100;
    else if (nSBCode == SB_LINERIGHT || nSBCode == SB_PAGERIGHT)
        position += nSBCode == SB_LINERIGHT ? 10 : 100;
    position = std::clamp(position, ZOOM_SLIDER_MIN, ZOOM_SLIDER_MAX);
    pSlider->SetScrollPos(position);
    m_iZoomSlider = position;
    m_pEditZoom->SetValue(position / 100.0, false, true);
    ZoomSpectrum(m_pEditZoom->GetValue());
    m_picking.Refresh(1, 1);
}

LRESULT CDialogFFTMeasure::OnVScrollMessage(WPARAM wParam, LPARAM lParam)
{
    const UINT nSBCode = LOWORD(wParam);
    CWnd* pBar = GetDlgItem(IDC_SCROLLBAR_WINDOW_SIZE);
    if (nSBCode == SB_ENDSCROLL || !pBar || reinterpret_cast<HWND>(lParam) != pBar->m_hWnd ||
        !m_pEditWindowSize)
        return 0;
    m_pEditWindowSize->Step(nSBCode != SB_LINEDOWN);
    return 0;
}

LRESULT CDialogFFTMeasure::OnNumericEditChange(WPARAM, LPARAM lParam)
{
    if (!m_pEditZoom || reinterpret_cast<CNumericEdit*>(lParam) != m_pEditZoom.get())
        return 0;
    const double value = m_pEditZoom->GetValue();
    double zoom = value;
    if (value < 1.0 || value > 16.0)
    {
        zoom = value < 1.0 ? 1.0 : 16.0;
        m_pEditZoom->SetValue(zoom, false, true);
    }
    m_iZoomSlider = static_cast<int>(std::trunc(zoom * 100.0));
    if (auto* pSlider = static_cast<CScrollBar*>(GetDlgItem(IDC_SLIDER_ZOOM)))
        pSlider->SetScrollPos(m_iZoomSlider);
    ZoomSpectrum(zoom);
    m_picking.Refresh(1, 1);
    return 0;
}
