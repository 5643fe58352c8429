#include "process/DialogWaveletAnalysis.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "controls/NumericColorEdit.h"
#include "controls/NumericEdit.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageKernels.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/Units.h"
#include "platform/ui/DataExchange.h"
#include "resources/Resource.h"

namespace
{
// 2 pi as the kernel holds it.
constexpr double TWO_PI_SINGLE = 6.2831855;
constexpr COLORREF FIELD_WHITE = RGB(255, 255, 255);
constexpr COLORREF FIELD_GREY = RGB(200, 200, 200);
constexpr COLORREF FIELD_YELLOW = RGB(255, 255, 0);
constexpr COLORREF FIELD_LIGHT_YELLOW = RGB(255, 255, 200);
constexpr int LINEAR = 2;
const CPoint UNSET(-1, -1);

double InNm(const CMeasure& measure)
{
    const double factor = ConvertUnitFactor(measure.GetUnit().GetString(), "nm");
    return factor == -1.0 ? measure.GetValue("") : measure.GetValue("") * factor;
}

// Replaces the preview's graph by the new one (or none) and deletes the old one.
void ReplaceGraph(CButtonPreview& preview, CGraph* pGraph)
{
    CGraph* pOld = preview.GetGraph();
    preview.SetGraph(pGraph);
    delete pOld;
    if (preview.GetSafeHwnd())
    {
        preview.InitPreview();
        preview.Invalidate();
    }
}

const UINT SLOT_PREVIEWS[] = {IDC_WAVELET_PREVIEW_0, IDC_WAVELET_PREVIEW_1, IDC_WAVELET_PREVIEW_2};
const UINT SLOT_VALUES[] = {IDC_WAVELET_VALUE_0, IDC_WAVELET_VALUE_1, IDC_WAVELET_VALUE_2};
const UINT SLOT_LOADS[] = {IDC_BUTTON_WAVELET_LOAD_0, IDC_BUTTON_WAVELET_LOAD_1, IDC_BUTTON_WAVELET_LOAD_2};
const UINT SLOT_SAVES[] = {IDC_BUTTON_WAVELET_SAVE_0, IDC_BUTTON_WAVELET_SAVE_1, IDC_BUTTON_WAVELET_SAVE_2};
} // namespace

BEGIN_MESSAGE_MAP(CDialogWaveletAnalysis, CDialogResizing)
ON_COMMAND(IDC_BUTTON_WAVELET_CREATE, &CDialogWaveletAnalysis::OnCreateWindow)
ON_COMMAND(IDC_CHECK_WAVELET_VIEW_IMAGE, &CDialogWaveletAnalysis::OnViewImage)
ON_COMMAND(IDC_BUTTON_WAVELET_SAVE_0, &CDialogWaveletAnalysis::OnStore0)
ON_COMMAND(IDC_BUTTON_WAVELET_SAVE_1, &CDialogWaveletAnalysis::OnStore1)
ON_COMMAND(IDC_BUTTON_WAVELET_SAVE_2, &CDialogWaveletAnalysis::OnStore2)
ON_COMMAND(IDC_BUTTON_WAVELET_LOAD_0, &CDialogWaveletAnalysis::OnRecall0)
ON_COMMAND(IDC_BUTTON_WAVELET_LOAD_1, &CDialogWaveletAnalysis::OnRecall1)
ON_COMMAND(IDC_BUTTON_WAVELET_LOAD_2, &CDialogWaveletAnalysis::OnRecall2)
ON_MESSAGE(WM_PREVIEW_LBUTTONUP, &CDialogWaveletAnalysis::OnFirstPoint)
ON_MESSAGE(WM_PREVIEW_RBUTTONUP, &CDialogWaveletAnalysis::OnSecondPoint)
ON_MESSAGE(WM_NUMERIC_SCROLLED, &CDialogWaveletAnalysis::OnScaleScrolled)
END_MESSAGE_MAP()

int& CDialogWaveletAnalysis::WindowCounter()
{
    static int s_iCounter = 1;
    return s_iCounter;
}

CDialogWaveletAnalysis::CDialogWaveletAnalysis(CImageSTM* pImage, CCurve* pProfile, double lfScaleNm,
                                               CPoint point1, CPoint point2, CWnd* pParent)
    : CDialogResizing(IDD_DIALOG_WAVELET, pParent), m_pImage(pImage), m_pProfile(pProfile),
      m_bImageMode(pProfile == nullptr), m_lfInitialScale(lfScaleNm), m_point1(point1), m_point2(point2)
{
    for (auto& pair : m_arrSlotPoints)
        pair = {UNSET, UNSET};
    // The spectrum of the image, taken once; the image counts as N x N, N its columns.
    const int n = pImage ? pImage->GetColumns() : 0;
    if (n > 0)
    {
        CMx<double> square(n, n);
        square.Fill(0.0);
        for (int r = 0; r < std::min(n, pImage->GetRows()); ++r)
            for (int c = 0; c < n; ++c)
                square[r][c] = pImage->m_mxData[r][c];
        m_bHasSpectrum = CenteredFFT2D(square, m_mxReal, m_mxImaginary) == 0;
    }
    if (!m_bHasSpectrum)
        LogMessage("[CDialogWaveletAnalysis] No spectrum of the image: nothing can be filtered");
    m_source.SetGraph(m_bImageMode ? static_cast<CGraph*>(pImage) : pProfile);

    std::vector<UnitItem_t> arrItems = {
        {"Button", "Original Image", BS_GROUPBOX, 5, 5, 170, 180, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 10, 16, 160, 160, IDC_WAVELET_ORIGINAL_IMAGE},
        {"Button", "Filtered Image", BS_GROUPBOX, 180, 5, 170, 180, IDC_STATIC},
        {"Button", "", BS_OWNERDRAW, 185, 16, 160, 160, IDC_WAVELET_CONVOLVED_IMAGE},
        {"Static", "Wavelet scale (nm):", 0, 5, 192, 70, 10, IDC_STATIC},
        {"Edit", "", ES_RIGHT | WS_TABSTOP, 78, 190, 60, 12, IDC_EDIT_WAVELET_SCALE},
        {"ScrollBar", "", SBS_VERT, 139, 190, 10, 12, IDC_SCROLL_WAVELET_SCALE},
        {"Button", "Image", BS_AUTOCHECKBOX | WS_TABSTOP, 160, 191, 50, 10, IDC_CHECK_WAVELET_VIEW_IMAGE},
        {"Button", "Create window", WS_TABSTOP, 230, 189, 58, 14, IDC_BUTTON_WAVELET_CREATE},
        {"Button", "Cancel", WS_TABSTOP, 292, 189, 58, 14, IDCANCEL},
        {"Button", "Generated images:", BS_GROUPBOX, 5, 208, 345, 110, IDC_WAVELET_PANEL},
    };
    for (int i = 0; i < SLOTS; ++i)
    {
        const int x = 12 + 114 * i;
        arrItems.push_back({"Button", "", BS_OWNERDRAW, x, 220, 70, 70, SLOT_PREVIEWS[i]});
        arrItems.push_back({"Static", "", 0, x, 294, 70, 10, SLOT_VALUES[i]});
        arrItems.push_back(
            {"Button", "Recall", WS_TABSTOP | WS_DISABLED, x + 74, 222, 30, 14, SLOT_LOADS[i]});
        arrItems.push_back({"Button", "Store", WS_TABSTOP, x + 74, 240, 30, 14, SLOT_SAVES[i]});
    }
    SetTemplateInDialogUnits(355, 323, arrItems);
}

CDialogWaveletAnalysis::~CDialogWaveletAnalysis()
{
    m_source.SetGraph(nullptr);
    m_filtered.DeleteGraph();
    for (CButtonPreview& slot : m_slots)
        slot.DeleteGraph();
}

void CDialogWaveletAnalysis::DoDataExchange(CDataExchange* pDX)
{
    CDialogResizing::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WAVELET_ORIGINAL_IMAGE, m_source);
    DDX_Control(pDX, IDC_WAVELET_CONVOLVED_IMAGE, m_filtered);
    for (int i = 0; i < SLOTS; ++i)
        DDX_Control(pDX, SLOT_PREVIEWS[i], m_slots[i]);
}

BOOL CDialogWaveletAnalysis::OnInitDialog()
{
    CDialogResizing::OnInitDialog();
    SetWindowText(TITLE);
    if (m_pProfile)
    {
        SetDlgItemText(IDC_CHECK_WAVELET_VIEW_IMAGE, "Curve");
        CheckDlgButton(IDC_CHECK_WAVELET_VIEW_IMAGE, 1);
    }
    else if (CWnd* pBox = GetDlgItem(IDC_CHECK_WAVELET_VIEW_IMAGE))
        pBox->EnableWindow(FALSE);
    m_source.InitPreview();
    m_pScaleEdit = std::make_unique<CNumericColorEdit>(this, FIELD_WHITE, FIELD_GREY, FIELD_YELLOW,
                                                       FIELD_LIGHT_YELLOW, RGB(0, 0, 0));
    m_pScaleEdit->SubclassEdit(IDC_EDIT_WAVELET_SCALE, this, false, 8, 3, true, m_lfInitialScale,
                               "Wavelet scale", -1, IDC_SCROLL_WAVELET_SCALE);
    m_pScaleEdit->SetSteps(1, 0.1, 0.01, 0.001);
    m_pScaleEdit->SetMinimum(0.0, true);
    UpdateScaleLimits();
    Filter(m_lfInitialScale);
    return TRUE;
}

double CDialogWaveletAnalysis::XAmplitudeNm() const
{
    return m_pImage ? InNm(m_pImage->GetXAmplitude()) : 0.0;
}

double CDialogWaveletAnalysis::ProfileRangeNm() const
{
    return m_pProfile ? InNm(m_pProfile->GetXRange()) : 0.0;
}

double CDialogWaveletAnalysis::GetMaximumScale() const
{
    return std::fabs(m_bImageMode ? XAmplitudeNm() : ProfileRangeNm());
}

void CDialogWaveletAnalysis::UpdateScaleLimits()
{
    if (m_pScaleEdit)
        m_pScaleEdit->SetMaximum(GetMaximumScale(), true);
}

double CDialogWaveletAnalysis::GetScale() const
{
    return m_pScaleEdit ? m_pScaleEdit->GetValue() : m_lfScale;
}

CImageSTM* CDialogWaveletAnalysis::GetFilteredImage() const
{
    return static_cast<CImageSTM*>(m_filtered.GetGraph());
}

CImageSTM* CDialogWaveletAnalysis::GetSlotImage(int iSlot) const
{
    return iSlot >= 0 && iSlot < SLOTS ? static_cast<CImageSTM*>(m_slots[iSlot].GetGraph()) : nullptr;
}

CImageSTM* CDialogWaveletAnalysis::FilteredImage(const CImageSTM& image, const CMx<double>& real,
                                                 const CMx<double>& imaginary, double lfScaleNm)
{
    const double xAmplitude = InNm(image.GetXAmplitude());
    const int n = real.GetWidth();
    if (!(lfScaleNm > 0.0) || !std::isfinite(lfScaleNm) || xAmplitude == 0.0 || n < 1)
    {
        LogMessage("[CDialogWaveletAnalysis] Scale %g nm over an X amplitude of %g nm: nothing filtered",
                   lfScaleNm, xAmplitude);
        return nullptr;
    }
    const double a = image.GetRows() * lfScaleNm / xAmplitude;
    CMx<double> kernel;
    CMx<double> kernelReal;
    CMx<double> kernelImaginary;
    if (MexicanHatKernel(kernel, a, n) != 0 || CenteredFFT2D(kernel, kernelReal, kernelImaginary) != 0)
    {
        LogMessage("[CDialogWaveletAnalysis] No kernel at the scale of %g pixels", a);
        return nullptr;
    }
    for (int r = 0; r < n; ++r)
    {
        const double* pRe = real[r];
        const double* pIm = imaginary[r];
        double* pKr = kernelReal[r];
        double* pKi = kernelImaginary[r];
        for (int c = 0; c < n; ++c)
        {
            const double kr = pKr[c];
            const double ki = pKi[c];
            pKr[c] = pRe[c] * kr - pIm[c] * ki;
            pKi[c] = pRe[c] * ki + pIm[c] * kr;
        }
    }
    CMx<double> convolved;
    auto* pFiltered = new (std::nothrow) CImageSTM(&image);
    if (!pFiltered || CenteredInverseFFT2D(kernelReal, kernelImaginary, convolved) != 0)
    {
        delete pFiltered;
        LogMessage("[CDialogWaveletAnalysis] No memory for the filtered image");
        return nullptr;
    }
    const double factor = 2.0 / std::sqrt(TWO_PI_SINGLE) / a;
    for (int r = 0; r < std::min(n, pFiltered->GetRows()); ++r)
        for (int c = 0; c < std::min(n, pFiltered->GetColumns()); ++c)
            pFiltered->m_mxData[r][c] = factor * convolved[r][c];
    pFiltered->UpdateLimits();
    pFiltered->UpdateZAmplitude();
    return pFiltered;
}

BOOL CDialogWaveletAnalysis::Filter(double lfScaleNm)
{
    CImageSTM* pFiltered =
        m_bHasSpectrum ? FilteredImage(*m_pImage, m_mxReal, m_mxImaginary, lfScaleNm) : nullptr;
    if (!pFiltered)
        return FALSE;
    m_lfScale = lfScaleNm;
    ReplaceGraph(m_filtered, pFiltered);
    return TRUE;
}

void CDialogWaveletAnalysis::ClearPoints()
{
    m_point1 = UNSET;
    m_point2 = UNSET;
}

void CDialogWaveletAnalysis::OnOK()
{
    // Enter confirms the typed scale: it is held to the field's limits and filtered at.
    const bool bHadPoints = m_point1 != UNSET || m_point2 != UNSET;
    ClearPoints();
    if (!m_pScaleEdit)
        return;
    const double value = std::clamp(m_pScaleEdit->GetValue(), 0.0, GetMaximumScale());
    m_pScaleEdit->SetValue(value, false, true);
    m_pScaleEdit->RefreshColor(false, true);
    Filter(value);
    if (bHadPoints && m_source.GetSafeHwnd())
        m_source.Invalidate();
}

LRESULT CDialogWaveletAnalysis::OnScaleScrolled(WPARAM, LPARAM lParam)
{
    if (reinterpret_cast<CNumericEdit*>(lParam) == m_pScaleEdit.get())
        OnScaleStepped();
    return 0;
}

void CDialogWaveletAnalysis::OnScaleStepped()
{
    ClearPoints();
    Filter(GetScale());
    if (m_source.GetSafeHwnd())
        m_source.Invalidate();
}

LRESULT CDialogWaveletAnalysis::OnFirstPoint(WPARAM, LPARAM)
{
    MarkPoint(0, m_source.m_ptLeftMarker.x, m_source.m_ptLeftMarker.y);
    return 0;
}

LRESULT CDialogWaveletAnalysis::OnSecondPoint(WPARAM, LPARAM)
{
    MarkPoint(1, m_source.m_ptRightMarker.x, m_source.m_ptRightMarker.y);
    return 0;
}

void CDialogWaveletAnalysis::MarkPoint(int iWhich, double lfX, double lfY)
{
    if (!m_pImage || !std::isfinite(lfX) || !std::isfinite(lfY))
        return;
    CPoint point;
    if (m_bImageMode)
    {
        const int columns = m_pImage->GetColumns();
        const int rows = m_pImage->GetRows();
        point.x = std::clamp(static_cast<int>(columns * lfX), 0, std::max(columns - 1, 0));
        point.y = std::clamp(static_cast<int>(rows * (1.0 - lfY)), 0, std::max(rows - 1, 0));
    }
    else
    {
        const int points = m_pProfile ? m_pProfile->GetNumberOfPoints(0) : 0;
        point.x = std::clamp(static_cast<int>(points * lfX), 0, std::max(points - 1, 0));
        point.y = 0;
    }
    (iWhich == 0 ? m_point1 : m_point2) = point;
    if (m_point1 != UNSET && m_point2 != UNSET)
        ScaleFromPoints();
    if (m_source.GetSafeHwnd())
        m_source.Invalidate();
}

void CDialogWaveletAnalysis::ScaleFromPoints()
{
    double scale = 0.0;
    if (m_bImageMode)
    {
        const double dx = InNm(m_pImage->GetXPosition(std::abs(m_point2.x - m_point1.x), true));
        const double dy = InNm(m_pImage->GetYPosition(std::abs(m_point2.y - m_point1.y), true));
        scale = std::hypot(dx, dy);
    }
    else if (m_pProfile && m_pProfile->GetNumberOfPoints(0) > 0)
        scale = std::abs(m_point2.x - m_point1.x) * ProfileRangeNm() / m_pProfile->GetNumberOfPoints(0);
    if (m_pScaleEdit)
        m_pScaleEdit->SetValue(scale, false, true);
    Filter(scale);
}

void CDialogWaveletAnalysis::OnViewImage()
{
    if (!m_pProfile)
        return;
    const bool bCurve = IsDlgButtonChecked(IDC_CHECK_WAVELET_VIEW_IMAGE) != 0;
    SetDlgItemText(IDC_CHECK_WAVELET_VIEW_IMAGE, bCurve ? "Curve" : "Image");
    m_bImageMode = !bCurve;
    ClearPoints();
    ShowSource();
    UpdateScaleLimits();
}

void CDialogWaveletAnalysis::ShowSource()
{
    m_source.SetGraph(m_bImageMode ? static_cast<CGraph*>(m_pImage) : m_pProfile);
    if (m_source.GetSafeHwnd())
    {
        m_source.InitPreview();
        m_source.Invalidate();
    }
}

void CDialogWaveletAnalysis::OnStore(int iSlot)
{
    const CImageSTM* pFiltered = GetFilteredImage();
    if (iSlot < 0 || iSlot >= SLOTS || !pFiltered)
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(pFiltered);
    if (!pCopy)
        return;
    ReplaceGraph(m_slots[iSlot], pCopy);
    m_arrSlotPoints[iSlot] = {m_point1, m_point2};
    m_arrSlotFilled[iSlot] = true;
    if (m_hWnd)
    {
        SetDlgItemText(SLOT_VALUES[iSlot], FormatNumber(GetScale(), 3));
        if (CWnd* pRecall = GetDlgItem(SLOT_LOADS[iSlot]))
            pRecall->EnableWindow(TRUE);
    }
}

void CDialogWaveletAnalysis::OnRecall(int iSlot)
{
    if (iSlot < 0 || iSlot >= SLOTS || !m_arrSlotFilled[iSlot] || !GetSlotImage(iSlot))
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(GetSlotImage(iSlot));
    if (!pCopy)
        return;
    ReplaceGraph(m_filtered, pCopy);
    if (m_hWnd && m_pScaleEdit)
    {
        CString label;
        GetDlgItemText(SLOT_VALUES[iSlot], label);
        m_pScaleEdit->SetValue(StringToDouble(label), false, true);
        m_lfScale = m_pScaleEdit->GetValue();
    }
    m_point1 = m_arrSlotPoints[iSlot][0];
    m_point2 = m_arrSlotPoints[iSlot][1];
    if (m_source.GetSafeHwnd())
        m_source.Invalidate();
}

void CDialogWaveletAnalysis::OnCreateWindow()
{
    const CImageSTM* pFiltered = GetFilteredImage();
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pFiltered || !pOpener)
        return;
    auto* pCopy = new (std::nothrow) CImageSTM(pFiltered);
    if (!pCopy)
        return;
    CString title = WINDOW_TITLE;
    const int number = WindowCounter();
    if (number > 1)
        title.AppendFormat(" %d", number);
    CString comments;
    comments.Format("Convoluted image. Wavelet scale: %.3lf nm", m_lfScale);
    pCopy->SetComments(comments);
    pCopy->SetTitle(title);
    if (!pOpener->OpenGraphInImageDocument(pCopy, "", ""))
    {
        delete pCopy;
        LogMessage("[CDialogWaveletAnalysis] No window for the filtered image");
        return;
    }
    ++WindowCounter();
}
