#include "view/Dialog2dFFTFilter.h"

#include <algorithm>
#include <cmath>

#include "controls/NumericEdit.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageMovie.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/ScrollBar.h"
#include "platform/win/SystemInfo.h"
#include "process/DialogPSD.h"
#include "resources/Resource.h"
#include "shell/ZoltWaitCursor.h"
#include "view/SpectrumFilter.h"

namespace
{
constexpr double TWO_PI_SINGLE = 6.2831854820251465;
constexpr int ZOOM_SLIDER_MIN = 100;
constexpr int ZOOM_SLIDER_MAX = 1600;
// Matrices of the FFT size the dialog owns, and its images of that size.
constexpr int OWNED_MATRICES = 13;
constexpr int SPECTRUM_IMAGES = 4;
// Besides the source copy and the filtered image, the transform's own pair of the source size.
constexpr int SOURCE_SIZED_COPIES = 4;
constexpr const char* UNIT_ARBITRARY = "a.u.";
constexpr const char* PROCESS_FFT = "FFT";
constexpr const char* PROCESS_FFT_FILTERED = "FFT Filtered";

struct ComboItems_t
{
    UINT nID;
    const char* pszLabel;
    std::vector<const char*> arrItems;
};

const std::vector<ComboItems_t>& Combos()
{
    static const std::vector<ComboItems_t> s_arrCombos = {
        {IDC_COMBO_2DFFT_FILTER_NORMALIZATION, "Normalization:", {"Linear", "Logarithmic", "Square root"}},
        {IDC_COMBO_2DFFT_FILTER_FILTER, "Filter:", {"Pass", "Cut"}},
        {IDC_COMBO_2DFFT_FILTER_WINDOW,
         "Window:",
         {"Rectangle", "Ellipse", "Blackman", "Blackman-Harris", "Hann 1", "Hann 2", "Hann 3", "Hamming"}},
        {IDC_COMBO_2DFFT_FILTER_DISPLAY,
         "FFT Display:",
         {"Modulus", "Power Spectrum", "Real Part", "Imaginary Part", "Modulus (Power)", "RMS"}},
        {IDC_COMBO_2DFFT_TYPE,
         "FFT Type:",
         {"2D-FFT", "1D-FFT (rows)", "1D-FFT (columns)", "1D-No Pad FT (rows)", "1D-No Pad FT (columns)"}},
        {IDC_COMBO_2DFFT_K_CONVENTION,
         "k convention:",
         {"k= 1/wavelength", "k= 2Pi/wavelength", "k= Pi/wavelength"}},
    };
    return s_arrCombos;
}

ULONGLONG AvailablePhysicalMemory()
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof(status);
    return GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}

CDialog2dFFTFilter::AvailableMemoryQuery s_pAvailableMemory = AvailablePhysicalMemory;

// The spectrum's values scale with the image's lateral sizes: an image without them (a size of 0
// or not a number) is transformed as measured in pixels, or its spectrum would be all 0.
void GiveSizeInPixels(CImageSTM* pImage)
{
    const auto IsSized = [](const CMeasure& amplitude)
    {
        const double lfValue = amplitude.GetValue("");
        return lfValue != 0.0 && std::isfinite(lfValue);
    };
    if (IsSized(pImage->GetXAmplitude()) && IsSized(pImage->GetYAmplitude()))
        return;
    LogMessage("[CDialog2dFFTFilter::SetImage] The image has no lateral size; it is transformed in pixels");
    pImage->SetXAmplitude(CMeasure(pImage->GetColumns(), UNIT_ARBITRARY));
    pImage->SetYAmplitude(CMeasure(pImage->GetRows(), UNIT_ARBITRARY));
}

bool IsRowType(int iFFTType)
{
    return iFFTType == 1 || iFFTType == 3;
}

// The spectrum size of a source for an FFT type.
void FFTSize(int iFFTType, int rows, int columns, int* pRows, int* pColumns)
{
    switch (iFFTType)
    {
    case 1:
        *pColumns = NextPowerOfTwo(columns);
        *pRows = rows;
        break;
    case 2:
        *pColumns = columns;
        *pRows = NextPowerOfTwo(rows);
        break;
    case 3:
    case 4:
        *pColumns = columns;
        *pRows = rows;
        break;
    default:
        *pRows = *pColumns = NextPowerOfTwo(std::max(rows, columns));
        break;
    }
}
} // namespace

BEGIN_MESSAGE_MAP(CDialog2dFFTFilter, CDialogFFT)
ON_COMMAND(IDC_BUTTON_2DFFT_FILTER_FILTER, &CDialog2dFFTFilter::OnFilter)
ON_COMMAND(IDC_BUTTON_2DFFT_FILTER_RESET, &CDialog2dFFTFilter::OnReset)
ON_COMMAND(IDC_BUTTON_2DFFT_FILTER_MEASURE, &CDialog2dFFTFilter::OnMeasure)
ON_COMMAND(IDC_BUTTON_UNDOLASTFILTER, &CDialog2dFFTFilter::OnUndo)
ON_COMMAND(IDC_BUTTON_PSD, &CDialog2dFFTFilter::OnPsd)
ON_COMMAND(IDC_BUTTON_CW1, &CDialog2dFFTFilter::OnCreateWindowRaw)
ON_COMMAND(IDC_BUTTON_CW2, &CDialog2dFFTFilter::OnCreateWindowFiltered)
ON_COMMAND(IDC_BUTTON_CW3, &CDialog2dFFTFilter::OnCreateWindowFilteredSpectrum)
ON_COMMAND(IDC_BUTTON_EXIT, &CDialog2dFFTFilter::OnExit)
ON_COMMAND(IDC_CHECK_MEASURE_MAXIMUM, &CDialog2dFFTFilter::OnMeasureMaximum)
ON_COMMAND(IDC_CHECK_2DFFT_SHOW_CENTRE_CROSS, &CDialog2dFFTFilter::OnShowCentreCross)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_2DFFT_K_CONVENTION, &CDialog2dFFTFilter::OnDisplayChange)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_2DFFT_FILTER_DISPLAY, &CDialog2dFFTFilter::OnDisplayChange)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_2DFFT_FILTER_NORMALIZATION, &CDialog2dFFTFilter::OnDisplayChange)
ON_CONTROL(CBN_SELCHANGE, IDC_COMBO_2DFFT_TYPE, &CDialog2dFFTFilter::OnFFTTypeChange)
ON_WM_HSCROLL()
ON_MESSAGE(WM_VSCROLL, &CDialog2dFFTFilter::OnVScrollMessage)
ON_MESSAGE(WM_NUMERIC_CHANGED, &CDialog2dFFTFilter::OnNumericEditChange)
END_MESSAGE_MAP()

void CDialog2dFFTFilter::SetAvailableMemoryQuery(AvailableMemoryQuery query)
{
    s_pAvailableMemory = query ? query : AvailablePhysicalMemory;
}

CDialog2dFFTFilter::CDialog2dFFTFilter(CWnd* pParentWnd)
    : CDialogFFT(IDD_DIALOG_2DFFT_FILTER, pParentWnd),
      m_pPsdCurve(std::make_unique<CCurve>(UNIT_ARBITRARY, UNIT_ARBITRARY, 1))
{
    // Four square previews on the left, the settings on the right (dialog units).
    std::vector<UnitItem_t> arrItems = {
        {"Button", "", BS_OWNERDRAW, 5, 5, 150, 150, IDC_BUTTON_IMAGESTMRAWDATA},
        {"Button", "", BS_OWNERDRAW, 160, 5, 150, 150, IDC_BUTTON_IMAGESTMRAWFFT},
        {"Button", "", BS_OWNERDRAW | WS_TABSTOP, 160, 160, 150, 150, IDC_BUTTON_IMAGESTMFILTFFT},
        {"Button", "", BS_OWNERDRAW, 5, 160, 150, 150, IDC_BUTTON_IMAGESTMFILTDATA},
        {"Button", "Create Window", WS_TABSTOP, 160, 312, 70, 14, IDC_BUTTON_CW1},
        {"Button", "Create Window", WS_TABSTOP | WS_DISABLED, 5, 312, 70, 14, IDC_BUTTON_CW2},
        {"Button", "Create Window", WS_TABSTOP | WS_DISABLED, 240, 312, 70, 14, IDC_BUTTON_CW3},
    };
    int y = 5;
    for (const ComboItems_t& combo : Combos())
    {
        arrItems.push_back({"Static", combo.pszLabel, 0, 320, y + 2, 60, 10, IDC_STATIC});
        arrItems.push_back(
            {"ComboBox", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 382, y, 100, 80, combo.nID});
        y += 18;
    }
    const std::vector<UnitItem_t> arrRest = {
        {"Static", "x1", 0, 320, y + 2, 12, 10, IDC_STATIC},
        {"ScrollBar", "", SBS_HORZ | WS_TABSTOP, 334, y, 110, 12, IDC_SLIDER_ZOOM},
        {"Static", "x16", 0, 446, y + 2, 14, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP, 462, y, 24, 12, IDC_EDIT_ZOOM},
        {"Button", "Show center cross", BS_AUTOCHECKBOX | WS_TABSTOP, 320, y + 18, 120, 10,
         IDC_CHECK_2DFFT_SHOW_CENTRE_CROSS},
        {"Button", "Filter", WS_TABSTOP, 320, y + 34, 46, 14, IDC_BUTTON_2DFFT_FILTER_FILTER},
        {"Button", "Reset", WS_TABSTOP, 370, y + 34, 46, 14, IDC_BUTTON_2DFFT_FILTER_RESET},
        {"Button", "Undo Last Filter", WS_TABSTOP | WS_DISABLED, 420, y + 34, 70, 14,
         IDC_BUTTON_UNDOLASTFILTER},
        {"Button", "Measure", WS_TABSTOP, 320, y + 52, 50, 14, IDC_BUTTON_2DFFT_FILTER_MEASURE},
        {"Button", "Calculate maximum when measuring", BS_AUTOCHECKBOX | WS_TABSTOP, 320, y + 70, 170, 10,
         IDC_CHECK_MEASURE_MAXIMUM},
        {"Static", "Window size:", 0, 320, y + 86, 56, 10, IDC_STATIC},
        {"Edit", "", WS_TABSTOP | WS_DISABLED, 378, y + 84, 30, 12, IDC_EDIT_WINDOW_SIZE},
        {"ScrollBar", "", SBS_VERT | WS_DISABLED, 409, y + 84, 10, 12, IDC_SCROLLBAR_WINDOW_SIZE},
        {"Button", "Power Spectral Density", WS_TABSTOP, 320, y + 104, 100, 14, IDC_BUTTON_PSD},
        {"Button", "Exit", WS_TABSTOP, 432, y + 104, 50, 14, IDC_BUTTON_EXIT},
    };
    arrItems.insert(arrItems.end(), arrRest.begin(), arrRest.end());
    SetTemplateInDialogUnits(495, 330, arrItems);
}

CDialog2dFFTFilter::~CDialog2dFFTFilter() = default;

ULONGLONG CDialog2dFFTFilter::GetWorkingSetBytes(int rows, int columns)
{
    int fftRows = 0;
    int fftColumns = 0;
    FFTSize(0, rows, columns, &fftRows, &fftColumns);
    const ULONGLONG ullSpectrum = static_cast<ULONGLONG>(fftRows) * static_cast<ULONGLONG>(fftColumns);
    const ULONGLONG ullSource = static_cast<ULONGLONG>(rows) * static_cast<ULONGLONG>(columns);
    return ((OWNED_MATRICES + SPECTRUM_IMAGES) * ullSpectrum + SOURCE_SIZED_COPIES * ullSource) *
           sizeof(double);
}

BOOL CDialog2dFFTFilter::SetImage(CImageSTM* pImage)
{
    CZoltWaitCursor wait;
    if (!pImage || pImage->GetRows() < 1 || pImage->GetColumns() < 1)
    {
        LogMessage("[CDialog2dFFTFilter::SetImage] The image has no values");
        return FALSE;
    }
    const int rows = pImage->GetRows();
    const int columns = pImage->GetColumns();
    int fftRows = 0;
    int fftColumns = 0;
    FFTSize(0, rows, columns, &fftRows, &fftColumns);
    const ULONGLONG ullNeeded = GetWorkingSetBytes(rows, columns);
    const ULONGLONG ullAvailable = s_pAvailableMemory();
    if (fftRows > CImageSTM::MAX_FFT_LENGTH || ullNeeded > ullAvailable)
    {
        LogMessage("[CDialog2dFFTFilter::SetImage] A %d x %d image needs %llu bytes, %llu are available",
                   columns, rows, static_cast<unsigned long long>(ullNeeded),
                   static_cast<unsigned long long>(ullAvailable));
        ShowMessage(MESSAGE_NO_MEMORY);
        return FALSE;
    }
    m_pSourceImage = pImage;
    m_iSourceRows = rows;
    m_iSourceColumns = columns;
    m_iFFTRows = fftRows;
    m_iFFTColumns = fftColumns;
    std::unique_ptr<CImageSTM>* arrCopies[] = {&m_pFilteredImage,     &m_pSourceCopy,
                                               &m_pFilteredSpectrum,  &m_pRawSpectrum,
                                               &m_pZoomedRawSpectrum, &m_pZoomedFilteredSpectrum};
    for (std::unique_ptr<CImageSTM>* pCopy : arrCopies)
    {
        pCopy->reset(new (std::nothrow) CImageSTM(pImage));
        if (!*pCopy || (*pCopy)->GetRows() != rows)
        {
            LogMessage("[CDialog2dFFTFilter::SetImage] No memory for a copy of the image");
            for (std::unique_ptr<CImageSTM>* pOther : arrCopies)
                pOther->reset();
            m_pSourceImage = nullptr;
            ShowMessage(MESSAGE_NO_MEMORY);
            return FALSE;
        }
    }
    for (CImageSTM* pSpectrum : {m_pFilteredSpectrum.get(), m_pRawSpectrum.get(), m_pZoomedRawSpectrum.get(),
                                 m_pZoomedFilteredSpectrum.get()})
        pSpectrum->SetSize(m_iFFTRows, m_iFFTColumns);
    GiveSizeInPixels(m_pSourceCopy.get());
    return TRUE;
}

BOOL CDialog2dFFTFilter::SizeWorkspace()
{
    CMx<double>* arrMatrices[] = {
        &m_mxRawReal,       &m_mxRawImaginary,     &m_mxReal,          &m_mxImaginary, &m_mxDisplay,
        &m_mxInverseReal,   &m_mxInverseImaginary, &m_mxMask,          &m_mxScratch,   &m_mxUndoReal,
        &m_mxUndoImaginary, &m_mxCumulative,       &m_mxUndoCumulative};
    for (CMx<double>* pMatrix : arrMatrices)
        if (!pMatrix->SetSize(m_iFFTColumns, m_iFFTRows))
            return FALSE;
    for (CMx<double>* pMatrix : arrMatrices)
        pMatrix->Fill(0.0);
    for (CImageSTM* pSpectrum : {m_pFilteredSpectrum.get(), m_pRawSpectrum.get(), m_pZoomedRawSpectrum.get(),
                                 m_pZoomedFilteredSpectrum.get()})
        if (pSpectrum)
            pSpectrum->SetSize(m_iFFTRows, m_iFFTColumns);
    return TRUE;
}

void CDialog2dFFTFilter::DoDataExchange(CDataExchange* pDX)
{
    CDialogFFT::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BUTTON_IMAGESTMRAWFFT, m_previewRawSpectrum);
    DDX_Control(pDX, IDC_BUTTON_IMAGESTMFILTFFT, m_picking);
    DDX_Control(pDX, IDC_BUTTON_IMAGESTMRAWDATA, m_previewRawData);
    DDX_Control(pDX, IDC_BUTTON_IMAGESTMFILTDATA, m_previewFilteredData);
    ExchangeControls(pDX->m_bSaveAndValidate);
}

void CDialog2dFFTFilter::ExchangeControls(BOOL bSave)
{
    if (!m_hWnd)
        return;
    int* arrIndexes[] = {&m_iNormalization, &m_iFilter,  &m_iWindow,
                         &m_iDisplay,       &m_iFFTType, &m_iKConvention};
    std::size_t i = 0;
    for (const ComboItems_t& combo : Combos())
    {
        auto* pCombo = static_cast<CComboBox*>(GetDlgItem(combo.nID));
        if (pCombo && bSave)
            *arrIndexes[i] = pCombo->GetCurSel();
        else if (pCombo)
            pCombo->SetCurSel(*arrIndexes[i]);
        ++i;
    }
    auto* pSlider = static_cast<CScrollBar*>(GetDlgItem(IDC_SLIDER_ZOOM));
    if (bSave)
    {
        m_bMeasureMaximum = IsDlgButtonChecked(IDC_CHECK_MEASURE_MAXIMUM) ? TRUE : FALSE;
        m_bShowCentreCross = IsDlgButtonChecked(IDC_CHECK_2DFFT_SHOW_CENTRE_CROSS) ? TRUE : FALSE;
        if (pSlider)
            m_iZoomSlider = pSlider->GetScrollPos();
        return;
    }
    CheckDlgButton(IDC_CHECK_MEASURE_MAXIMUM, m_bMeasureMaximum ? 1 : 0);
    CheckDlgButton(IDC_CHECK_2DFFT_SHOW_CENTRE_CROSS, m_bShowCentreCross ? 1 : 0);
    if (pSlider)
        pSlider->SetScrollPos(m_iZoomSlider);
}

BOOL CDialog2dFFTFilter::OnInitDialog()
{
    CZoltWaitCursor wait;
    CDialogFFT::OnInitDialog();
    SetWindowText("2d FFT filter");
    for (const ComboItems_t& combo : Combos())
        if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(combo.nID)))
            for (const char* pszItem : combo.arrItems)
                pCombo->AddString(pszItem);
    m_iNormalization = m_iFilter = m_iWindow = m_iDisplay = 0;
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
    if (auto* pSlider = static_cast<CScrollBar*>(GetDlgItem(IDC_SLIDER_ZOOM)))
        pSlider->SetScrollRange(ZOOM_SLIDER_MIN, ZOOM_SLIDER_MAX);
    m_iZoomSlider = ZOOM_SLIDER_MIN;
    ExchangeControls(FALSE);
    if (m_pSourceImage && !SizeWorkspace())
    {
        LogMessage("[CDialog2dFFTFilter::OnInitDialog] No memory for the spectra");
        ShowMessage(MESSAGE_NO_MEMORY);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_mxCumulative.Fill(1.0);
    m_picking.SetOwner(this);
    for (CButtonPreview* pPreview :
         {static_cast<CButtonPreview*>(&m_previewRawSpectrum), static_cast<CButtonPreview*>(&m_picking),
          &m_previewRawData, &m_previewFilteredData})
    {
        pPreview->InitPreview();
        SIZE removed = {};
        pPreview->MakeSquare(&removed);
    }
    m_previewRawData.SetGraph(m_pSourceCopy.get());
    m_previewRawSpectrum.SetGraph(m_pZoomedRawSpectrum.get());
    m_previewRawSpectrum.m_bCentreLines = true;
    m_previewFilteredData.SetGraph(nullptr);
    m_picking.SetGraph(nullptr);
    m_bInitialised = true;
    if (m_pSourceImage)
        Recompute();
    return TRUE;
}

BOOL CDialog2dFFTFilter::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // A run of the picking control is under way.
    for (const CImageSTM* pSpectrum : {m_pZoomedRawSpectrum.get(), m_pZoomedFilteredSpectrum.get()})
        if (pSpectrum && pSpectrum->m_iDrawState != CButton2dfft::MODE_IDLE)
            return TRUE;
    return CDialogFFT::OnCommand(wParam, lParam);
}

void CDialog2dFFTFilter::EnableItem(int nID, BOOL bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable);
}

bool CDialog2dFFTFilter::HasSpectrumSize(const CMx<double>& matrix) const
{
    return matrix.GetWidth() == m_iFFTColumns && matrix.GetHeight() == m_iFFTRows;
}

double CDialog2dFFTFilter::ZoomValue() const
{
    return m_pEditZoom ? std::clamp(m_pEditZoom->GetValue(), 1.0, 16.0) : 1.0;
}

void CDialog2dFFTFilter::Recompute()
{
    if (!m_pSourceCopy)
        return;
    UpdateData(TRUE);
    m_iStoredNormalization = std::max(0, m_iNormalization);
    m_iStoredFilter = std::max(0, m_iFilter);
    m_iStoredDisplay = std::max(0, m_iDisplay);
    m_iStoredFFTType = std::max(0, m_iFFTType);
    m_iStoredKConvention = std::max(0, m_iKConvention);
    m_pStoredFunction = CImageSTM::GetFFTValueFunction(m_iStoredDisplay);
    m_iStoredFlag = 1;
    m_pSourceCopy->PrepareFFT(m_mxRawReal, m_mxRawImaginary, m_mxMask, m_mxScratch, m_iStoredFFTType,
                              m_iFFTColumns, m_iFFTRows, true);
    ComputeDisplays(m_iStoredNormalization, m_iStoredDisplay, m_iStoredFFTType, m_iStoredKConvention,
                    m_pStoredFunction);
    ResetFilterUI();
}

double CDialog2dFFTFilter::DisplayFactor(int iDisplay, int iFFTType) const
{
    return CImageSTM::GetFFTDisplayFactor(iDisplay, iFFTType, m_pSourceCopy->GetXAmplitude().GetValue(""),
                                          m_pSourceCopy->GetYAmplitude().GetValue(""),
                                          m_pRawSpectrum->GetRows(), m_pRawSpectrum->GetColumns());
}

void CDialog2dFFTFilter::ComputeDisplays(int iNormalization, int iDisplay, int iFFTType, int iKConvention,
                                         CImageSTM::FFTValueFunction function, bool bRawChanged)
{
    if (!m_pRawSpectrum)
        return;
    const double factor = DisplayFactor(iDisplay, iFFTType);
    if (bRawChanged)
    {
        m_pRawSpectrum->ComputeFFTImage(m_mxRawReal, m_mxRawImaginary, m_pRawSpectrum->m_mxData,
                                        iNormalization, iFFTType, iKConvention, m_pSourceCopy.get(),
                                        function);
        for (CImageSTM* pSpectrum : {m_pFilteredSpectrum.get(), m_pRawSpectrum.get(),
                                     m_pZoomedRawSpectrum.get(), m_pZoomedFilteredSpectrum.get()})
            pSpectrum->SetFFTZUnit(iNormalization, iFFTType, iDisplay, m_pSourceCopy.get());
        m_pRawSpectrum->UpdateZAmplitude();
        for (CImageSTM* pSpectrum : {m_pFilteredSpectrum.get(), m_pRawSpectrum.get(),
                                     m_pZoomedRawSpectrum.get(), m_pZoomedFilteredSpectrum.get()})
            pSpectrum->SetupFFTImageHeader(m_pSourceCopy.get(), iFFTType, iKConvention);
        if (factor != 1.0)
            m_pRawSpectrum->ScaleData(factor);
    }
    m_pZoomedRawSpectrum->CopyLimits(m_pRawSpectrum.get());
    const double zoom = ZoomValue();
    ZoomSpectrum(m_pRawSpectrum->m_mxData, m_pZoomedRawSpectrum->m_mxData, zoom, iFFTType);
    m_pZoomedRawSpectrum->SetRedraw(TRUE);
    if (m_hWnd)
        m_previewRawSpectrum.Refresh(1, 1);
    if (m_iAppliedFilters == 0)
        return;
    m_pFilteredSpectrum->ComputeFFTImage(m_mxReal, m_mxImaginary, m_pFilteredSpectrum->m_mxData,
                                         iNormalization, iFFTType, iKConvention, m_pSourceCopy.get(),
                                         function);
    if (factor != 1.0)
        m_pFilteredSpectrum->ScaleData(factor);
    m_pFilteredSpectrum->UpdateZAmplitude();
    m_pZoomedFilteredSpectrum->CopyLimits(m_pFilteredSpectrum.get());
    ZoomSpectrum(m_pFilteredSpectrum->m_mxData, m_pZoomedFilteredSpectrum->m_mxData, zoom, iFFTType);
    m_pZoomedFilteredSpectrum->SetRedraw(TRUE);
    m_picking.SetZoom(zoom);
    if (m_hWnd)
        m_picking.Refresh(1, 1);
}

void CDialog2dFFTFilter::ZoomSpectra(double lfZoom)
{
    if (!m_pRawSpectrum)
        return;
    ZoomSpectrum(m_pRawSpectrum->m_mxData, m_pZoomedRawSpectrum->m_mxData, lfZoom, m_iStoredFFTType);
    m_pZoomedRawSpectrum->SetRedraw(TRUE);
    if (m_hWnd)
        m_previewRawSpectrum.Refresh(1, 1);
    if (m_iAppliedFilters == 0)
        return;
    ZoomSpectrum(m_pFilteredSpectrum->m_mxData, m_pZoomedFilteredSpectrum->m_mxData, lfZoom,
                 m_iStoredFFTType);
    m_pZoomedFilteredSpectrum->SetRedraw(TRUE);
    m_picking.SetZoom(lfZoom);
    if (m_hWnd)
        m_picking.Refresh(1, 1);
}

void CDialog2dFFTFilter::ResetFilterUI()
{
    m_picking.m_iMarks = 0;
    if (!m_hWnd)
    {
        m_iAppliedFilters = 0;
        return;
    }
    m_picking.EnableWindow(FALSE);
    m_previewFilteredData.SetGraph(nullptr);
    m_picking.SetGraph(nullptr);
    EnableItem(IDC_BUTTON_CW2, FALSE);
    EnableItem(IDC_BUTTON_CW3, FALSE);
    EnableItem(IDC_BUTTON_UNDOLASTFILTER, FALSE);
    EnableItem(IDC_BUTTON_2DFFT_FILTER_FILTER, m_iStoredFFTType == 0 ? TRUE : FALSE);
    m_iAppliedFilters = 0;
    Invalidate();
}

void CDialog2dFFTFilter::Reset()
{
    Recompute();
    m_mxCumulative.Fill(1.0);
}

void CDialog2dFFTFilter::ChangeFFTType(int iFFTType)
{
    if (iFFTType == m_iStoredFFTType || !m_pSourceCopy)
        return;
    FFTSize(iFFTType, m_iSourceRows, m_iSourceColumns, &m_iFFTRows, &m_iFFTColumns);
    m_iFFTType = iFFTType;
    if (!SizeWorkspace())
    {
        LogMessage("[CDialog2dFFTFilter::ChangeFFTType] No memory for %d x %d spectra", m_iFFTColumns,
                   m_iFFTRows);
        ShowMessage(MESSAGE_NO_MEMORY);
        return;
    }
    m_mxCumulative.Fill(1.0);
    UpdateData(FALSE);
    Recompute();
}

void CDialog2dFFTFilter::StartMarking()
{
    if (!m_pZoomedRawSpectrum)
        return;
    UpdateData(TRUE);
    const double zoom = ZoomValue();
    m_picking.SetZoom(zoom);
    m_picking.m_iMarks = 0;
    m_picking.SetEllipticMarks(m_iWindow != FILTER_WINDOW_RECTANGLE ? TRUE : FALSE);
    if (m_iAppliedFilters == 0)
    {
        m_mxReal = m_mxRawReal;
        m_mxImaginary = m_mxRawImaginary;
        m_picking.SetGraph(m_pZoomedRawSpectrum.get());
        m_picking.SetZoom(zoom);
    }
    CImageSTM* pShown = static_cast<CImageSTM*>(m_picking.GetGraph());
    if (!pShown)
        return;
    m_picking.EnableWindow(TRUE);
    m_picking.SetFocus();
    pShown->m_iDrawState = CButton2dfft::MODE_MARKING_START;
    m_picking.SetFilterKind(std::max(0, m_iFilter));
    m_picking.UpdateReadouts();
    pShown->m_iDrawState = CButton2dfft::MODE_MARKING;
}

void CDialog2dFFTFilter::StartMeasuring()
{
    if (!m_pZoomedRawSpectrum)
        return;
    UpdateData(TRUE);
    const double zoom = ZoomValue();
    m_picking.SetZoom(zoom);
    m_picking.SetSpectrumKind(m_iStoredFFTType, m_iStoredKConvention);
    if (m_iAppliedFilters == 0)
    {
        m_picking.SetGraph(m_pZoomedRawSpectrum.get());
        m_picking.SetZoom(zoom);
    }
    CImageSTM* pShown = static_cast<CImageSTM*>(m_picking.GetGraph());
    if (!pShown)
        return;
    m_picking.EnableWindow(TRUE);
    m_picking.SetFocus();
    pShown->m_iDrawState = CButton2dfft::MODE_MEASURING_START;
    m_picking.UpdateReadouts();
    pShown->m_iDrawState = CButton2dfft::MODE_MEASURING;
}

void CDialog2dFFTFilter::ApplySelection()
{
    if (!m_pSourceCopy || m_mxReal.GetWidth() != m_iFFTColumns)
        return;
    const int n = std::min(m_picking.m_iMarks, static_cast<int>(CButton2dfft::MAX_MARKS));
    if (m_iAppliedFilters == 0 && n == 0)
    {
        Reset();
        return;
    }
    if (n > 0)
    {
        EnableItem(IDC_BUTTON_CW2, TRUE);
        EnableItem(IDC_BUTTON_CW3, TRUE);
        EnableItem(IDC_BUTTON_UNDOLASTFILTER, TRUE);
    }
    ++m_iAppliedFilters;
    UpdateData(TRUE);
    const double s = 1.0 / ZoomValue();
    const double o = (m_iFFTRows / 2 - 1) * (1.0 - s) + 0.5 + (s < 0.5 ? s : 0.0);
    m_mxMask.Fill(0.0);
    const int M = m_iFFTColumns;
    for (int i = 0; i < n; ++i)
    {
        int c0 = M - 1 - static_cast<int>(std::trunc(o + s * m_picking.m_arrFirstColumn[i]));
        int c1 = M - 1 - static_cast<int>(std::trunc(o + s * m_picking.m_arrSecondColumn[i]));
        int r0 = static_cast<int>(std::trunc(o + s * m_picking.m_arrFirstRow[i]));
        int r1 = static_cast<int>(std::trunc(o + s * m_picking.m_arrSecondRow[i]));
        if (c0 > c1)
            std::swap(c0, c1);
        if (r0 > r1)
            std::swap(r0, r1);
        MarkShape(m_mxMask, c0, r0, c1, r1, std::max(0, m_iWindow));
    }
    // With marks the undo copies are taken row by row beside the multiplication, while the rows
    // are at hand; the marks touch only the mask, so the copies hold the spectrum before this filter.
    const bool bCopyRows = n > 0 && HasSpectrumSize(m_mxUndoReal) && HasSpectrumSize(m_mxUndoImaginary) &&
                           HasSpectrumSize(m_mxUndoCumulative);
    if (!bCopyRows)
    {
        m_mxUndoReal = m_mxReal;
        m_mxUndoImaginary = m_mxImaginary;
        m_mxUndoCumulative = m_mxCumulative;
    }
    if (n > 0)
    {
        const bool bCut = m_iFilter == 1;
        for (int r = 0; r < m_iFFTRows; ++r)
        {
            const double* pMask = m_mxMask[r];
            double* pReal = m_mxReal[r];
            double* pImaginary = m_mxImaginary[r];
            double* pCumulative = m_mxCumulative[r];
            if (bCopyRows)
            {
                std::copy_n(pReal, M, m_mxUndoReal[r]);
                std::copy_n(pImaginary, M, m_mxUndoImaginary[r]);
                std::copy_n(pCumulative, M, m_mxUndoCumulative[r]);
            }
            for (int c = 0; c < M; ++c)
            {
                const double factor = bCut ? 1.0 - pMask[c] : pMask[c];
                pReal[c] *= factor;
                pImaginary[c] *= factor;
                pCumulative[c] *= factor;
            }
        }
    }
    CImageMovie::SwapFFTQuadrants(m_mxInverseReal, m_mxInverseImaginary, M, m_iFFTRows, m_mxReal,
                                  m_mxImaginary);
    CImageSTM::InverseFFT(m_mxInverseReal, m_mxInverseImaginary, true);
    if (m_hWnd)
    {
        m_previewFilteredData.SetGraph(m_pFilteredImage.get());
        m_picking.SetGraph(m_pZoomedFilteredSpectrum.get());
    }
    // The raw spectrum and the stored parameters change only in Recompute, which computes their
    // display: a filter leaves that display as it is.
    ComputeDisplays(m_iStoredNormalization, m_iStoredDisplay, m_iStoredFFTType, m_iStoredKConvention,
                    m_pStoredFunction, false);
    for (int r = 0; r < m_iSourceRows; ++r)
        std::copy_n(m_mxInverseReal[r], m_iSourceColumns, m_pFilteredImage->m_mxData[r]);
    m_pFilteredImage->UpdateLimits();
    m_pFilteredImage->SetRedraw(TRUE);
    if (m_hWnd)
        m_previewFilteredData.Refresh(1, 1);
}

void CDialog2dFFTFilter::UndoLastFilter()
{
    if (m_iAppliedFilters == 0)
        return;
    --m_iAppliedFilters;
    m_mxReal = m_mxUndoReal;
    m_mxImaginary = m_mxUndoImaginary;
    m_mxCumulative = m_mxUndoCumulative;
    m_picking.m_iMarks = 0;
    ApplySelection();
    EnableItem(IDC_BUTTON_UNDOLASTFILTER, FALSE);
}

BOOL CDialog2dFFTFilter::IsMaximumSearch()
{
    UpdateData(TRUE);
    return m_bMeasureMaximum;
}

int CDialog2dFFTFilter::GetSpectrumRows()
{
    return m_pRawSpectrum ? m_pRawSpectrum->GetRows() : 0;
}

int CDialog2dFFTFilter::GetSpectrumColumns()
{
    return m_pRawSpectrum ? m_pRawSpectrum->GetColumns() : 0;
}

double CDialog2dFFTFilter::GetLineDuration()
{
    if (!m_pSourceCopy || m_iSourceColumns == 0)
        return 0.0;
    const double fx = m_pSourceCopy->GetXFrequencyInUnit("Hz");
    if (fx == 0.0)
        return 0.0;
    return m_iFFTColumns * (1.0 / (2.0 * fx)) / m_iSourceColumns;
}

double CDialog2dFFTFilter::GetSpectrumSizeX()
{
    if (!m_pSourceCopy || m_iSourceColumns == 0)
        return 0.0;
    return static_cast<float>(m_pSourceCopy->GetXAmplitudeInUnit(UNIT_TEXT_ANGSTROM) * m_iFFTColumns /
                              m_iSourceColumns);
}

double CDialog2dFFTFilter::GetSpectrumSizeY()
{
    if (!m_pSourceCopy || m_iSourceRows == 0)
        return 0.0;
    return m_pSourceCopy->GetYAmplitudeInUnit(UNIT_TEXT_ANGSTROM) * m_iFFTRows / m_iSourceRows;
}

int CDialog2dFFTFilter::GetSearchWindowSize()
{
    return m_pEditWindowSize ? static_cast<int>(m_pEditWindowSize->GetValue()) : 10;
}

void CDialog2dFFTFilter::EndMeasuring()
{
    if (m_iAppliedFilters > 0)
    {
        if (m_hWnd)
            m_picking.Refresh(1, 1);
        return;
    }
    Reset();
}

BOOL CDialog2dFFTFilter::ComputePsd(int iFFTType)
{
    const int R = m_mxRawReal.GetHeight();
    const int M = m_mxRawReal.GetWidth();
    if (!m_pSourceCopy || R == 0 || M == 0 || m_iSourceColumns == 0 || m_iSourceRows == 0)
        return FALSE;
    const int h = M / 2;
    const CMeasure z = m_pSourceCopy->GetZAmplitude().GetNormalized();
    CMeasure lx = m_pSourceCopy->GetXAmplitude() * (static_cast<double>(M) / m_iSourceColumns);
    if (ConvertUnitFactor(z.GetUnit().GetString(), lx.GetUnit().GetString()) > 0.0)
        lx = CMeasure(lx.GetValue(z.GetUnit().GetString()), z.GetUnit());
    const double ly = m_pSourceCopy->GetYAmplitude().GetValue(lx.GetUnit().GetString()) * R / m_iSourceRows;
    const double range = m_pSourceCopy->GetMaximum() - m_pSourceCopy->GetMinimum();
    const double zs = range != 0.0 ? z.GetValue("") / range : 0.0;
    const double Lx = lx.GetValue("");
    // A column runs along Y, so its wave numbers step by the reciprocal of the image's height.
    const double length = iFFTType == 0 || IsRowType(iFFTType) ? Lx : ly;
    const double step = length != 0.0 ? 1.0 / length : 0.0;
    auto power = [&](int r, int c)
    {
        const double re = zs * m_mxRawReal[r][c];
        const double im = zs * m_mxRawImaginary[r][c];
        return re * re + im * im;
    };
    double normalisation = 0.0;
    if (iFFTType == 0)
    {
        const int points = 1 + static_cast<int>(std::trunc(0.5 * std::sqrt(2.0) * M));
        m_pPsdCurve->SetSize(2, points, true);
        const double limit = std::sqrt(2.0) * h;
        for (int rho = 0; rho < points; ++rho)
        {
            double sum = 0.0;
            int count = 0;
            if (rho < limit)
                for (int k = 0; k < 1000; ++k)
                {
                    const double theta = TWO_PI_SINGLE * k / 1000.0;
                    const int i = static_cast<int>(std::lround(rho * std::cos(theta))) + R / 2 - 1;
                    const int j = static_cast<int>(std::lround(rho * std::sin(theta))) + M / 2 - 1;
                    if (i >= 0 && i < R && j >= 0 && j < M)
                    {
                        sum += power(i, j);
                        ++count;
                    }
                }
            m_pPsdCurve->SetX(0, rho, rho * step);
            m_pPsdCurve->SetY(0, rho, count > 0 ? sum / count : 0.0);
            m_pPsdCurve->SetX(1, rho, rho * step);
            m_pPsdCurve->SetY(1, rho, 0.0);
        }
        normalisation = Lx * ly / (static_cast<double>(R) * M * m_iSourceRows * m_iSourceColumns);
    }
    else if (IsRowType(iFFTType))
    {
        const int points = M / 2 + 1;
        m_pPsdCurve->SetSize(2, points, true);
        for (int i = 0; i < points; ++i)
        {
            const int c = std::min(M - 1, (M + 1) / 2 - 1 + i);
            double sum = 0.0;
            for (int r = 0; r < R; ++r)
                sum += power(r, c);
            m_pPsdCurve->SetX(0, i, i * step);
            m_pPsdCurve->SetY(0, i, sum / R);
            m_pPsdCurve->SetX(1, i, i * step);
            m_pPsdCurve->SetY(1, i, 0.0);
        }
        normalisation = Lx / (static_cast<double>(m_iSourceColumns) * M);
    }
    else
    {
        const int points = R / 2 + 1;
        m_pPsdCurve->SetSize(2, points, true);
        for (int i = 0; i < points; ++i)
        {
            const int r = std::min(R - 1, (R + 1) / 2 - 1 + i);
            double sum = 0.0;
            for (int c = 0; c < M; ++c)
                sum += power(r, c);
            m_pPsdCurve->SetX(0, i, i * step);
            m_pPsdCurve->SetY(0, i, sum / M);
            m_pPsdCurve->SetX(1, i, i * step);
            m_pPsdCurve->SetY(1, i, 0.0);
        }
        normalisation = ly / (static_cast<double>(m_iSourceRows) * R);
    }
    for (int i = 0; i < m_pPsdCurve->GetNumberOfPoints(0); ++i)
        m_pPsdCurve->SetY(0, i, m_pPsdCurve->GetY(0, i) * normalisation);
    m_pPsdCurve->UpdateLimits(false);
    const CString xUnit = "1/" + lx.GetUnit();
    m_pPsdCurve->SetXUnit(xUnit);
    m_pPsdCurve->SetXAxisText(CFormattedString("k[" + xUnit + "]", true));
    // The radial spectrum is normalised by an area, a profile's by a length.
    const CString strLength = lx.GetUnit();
    m_pPsdCurve->SetYUnit(
        MultiplyUnits(PowerUnit(z.GetUnit(), 2.0f), strLength, iFFTType == 0 ? strLength : CString()));
    m_pPsdCurve->SetYAxisText(CFormattedString("PSD[#y]", false));
    m_pPsdCurve->SetXUnit(InvertUnit(lx.GetUnit()));
    return TRUE;
}

void CDialog2dFFTFilter::OpenResultWindow(CImageSTM* pImage)
{
    if (!pImage)
        return;
    pImage->UpdateZAmplitude();
    auto* pCopy = new (std::nothrow) CImageSTM(pImage);
    if (!pCopy)
    {
        ShowMessageBox(MESSAGE_NO_DOCUMENT, MB_ICONWARNING);
        return;
    }
    const bool bFFT = pCopy->IsFFTImage();
    if (bFFT && (m_iStoredFFTType == 1 || m_iStoredFFTType == 2))
    {
        const int rows = m_iStoredFFTType == 1 ? m_iSourceRows : pImage->GetRows();
        const int columns = m_iStoredFFTType == 2 ? m_iSourceColumns : pImage->GetColumns();
        pCopy->SetSize(rows, columns);
        for (int r = 0; r < std::min(rows, pImage->GetRows()); ++r)
            std::copy_n(pImage->m_mxData[r], std::min(columns, pImage->GetColumns()), pCopy->m_mxData[r]);
        pCopy->UpdateLimits();
    }
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener || !pOpener->OpenGraphInImageDocument(pCopy, bFFT ? PROCESS_FFT : PROCESS_FFT_FILTERED, ""))
    {
        delete pCopy;
        ShowMessageBox(MESSAGE_NO_DOCUMENT, MB_ICONWARNING);
    }
}

void CDialog2dFFTFilter::OnFilter()
{
    StartMarking();
}

void CDialog2dFFTFilter::OnReset()
{
    Reset();
}

void CDialog2dFFTFilter::OnMeasure()
{
    StartMeasuring();
}

void CDialog2dFFTFilter::OnUndo()
{
    UndoLastFilter();
}

void CDialog2dFFTFilter::OnPsd()
{
    if (!m_pSourceImage)
        return;
    if (!IsLengthUnit(m_pSourceImage->GetZUnit()) &&
        ShowMessageBox(QUESTION_NOT_TOPOGRAPHY, MB_YESNO) != IDYES)
        return;
    const bool bSpectrum = ComputePsd(m_iStoredFFTType) != FALSE;
    // Only the whole image's transform gives a radial spectrum; the others average profiles.
    CDialogPSD::RunForPsd(bSpectrum ? m_pPsdCurve.get() : nullptr, m_iStoredFFTType == 0, m_pSourceImage,
                          this);
}

void CDialog2dFFTFilter::OnCreateWindowRaw()
{
    OpenResultWindow(m_pRawSpectrum.get());
}

void CDialog2dFFTFilter::OnCreateWindowFiltered()
{
    OpenResultWindow(m_pFilteredImage.get());
}

void CDialog2dFFTFilter::OnCreateWindowFilteredSpectrum()
{
    OpenResultWindow(m_pFilteredSpectrum.get());
}

void CDialog2dFFTFilter::OnExit()
{
    OnOK();
}

void CDialog2dFFTFilter::OnMeasureMaximum()
{
    UpdateData(TRUE);
    EnableItem(IDC_EDIT_WINDOW_SIZE, m_bMeasureMaximum);
    EnableItem(IDC_SCROLLBAR_WINDOW_SIZE, m_bMeasureMaximum);
}

void CDialog2dFFTFilter::OnShowCentreCross()
{
    UpdateData(TRUE);
    const bool bShow = m_bShowCentreCross != FALSE;
    m_previewRawSpectrum.m_bCentreLines = bShow;
    m_picking.m_bCentreLines = bShow;
    m_previewRawSpectrum.Invalidate();
    m_picking.Invalidate();
}

void CDialog2dFFTFilter::OnDisplayChange()
{
    Recompute();
}

void CDialog2dFFTFilter::OnFFTTypeChange()
{
    UpdateData(TRUE);
    ChangeFFTType(std::max(0, m_iFFTType));
}

void CDialog2dFFTFilter::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    auto* pSlider = static_cast<CScrollBar*>(GetDlgItem(IDC_SLIDER_ZOOM));
    if (!pSlider || pScrollBar != pSlider || nSBCode == SB_ENDSCROLL)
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
    ZoomSpectra(m_pEditZoom->GetValue());
}

LRESULT CDialog2dFFTFilter::OnVScrollMessage(WPARAM wParam, LPARAM lParam)
{
    const UINT nSBCode = LOWORD(wParam);
    CWnd* pBar = GetDlgItem(IDC_SCROLLBAR_WINDOW_SIZE);
    if (nSBCode == SB_ENDSCROLL || !pBar || reinterpret_cast<HWND>(lParam) != pBar->m_hWnd ||
        !m_pEditWindowSize)
        return 0;
    m_pEditWindowSize->Step(nSBCode != SB_LINEDOWN);
    return 0;
}

LRESULT CDialog2dFFTFilter::OnNumericEditChange(WPARAM /*wParam*/, LPARAM lParam)
{
    if (!m_bInitialised || reinterpret_cast<CNumericEdit*>(lParam) != m_pEditZoom.get())
        return 0;
    const double value = m_pEditZoom->GetValue();
    double zoom = value;
    if (value < 1.0)
    {
        m_iZoomSlider = ZOOM_SLIDER_MIN;
        zoom = 1.0;
    }
    else if (value > 16.0)
    {
        m_iZoomSlider = ZOOM_SLIDER_MAX;
        zoom = 16.0;
        m_pEditZoom->SetValue(16.0, false, true);
    }
    else
        m_iZoomSlider = static_cast<int>(std::trunc(value * 100.0));
    if (auto* pSlider = static_cast<CScrollBar*>(GetDlgItem(IDC_SLIDER_ZOOM)))
        pSlider->SetScrollPos(m_iZoomSlider);
    ZoomSpectra(zoom);
    return 0;
}
