#include "data/ImageCitm.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>

#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/LeastSquaresFits.h"
#include "foundation/Logger.h"
#include "foundation/ProgressInterface.h"
#include "foundation/Units.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"
#include "platform/ui/Font.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr const char* ANGSTROM = "\xC5";
constexpr const char* LABEL_FONT = "Times New Roman";
constexpr int LABEL_BAND = 12;
constexpr double COUNTS_TO_VOLTS = 6.0 / 65536.0;
// The current's floor under the logarithm, in single precision as the instrument's program kept it.
constexpr double CURRENT_FLOOR = static_cast<double>(0.00001f);
constexpr int TOP_INDEX = 248;

// Column and row (from the bottom) of small panel k = 1 .. 44: rows 3 and 4 hold only columns 0
// and 7, around the large panels.
POINT SmallPanelCell(int k)
{
    if (k <= 16)
        return POINT{(k - 1) % 8, (k - 1) / 8 + 1};
    if (k <= 20)
        return POINT{(k - 17) % 2 == 0 ? 0 : 7, (k - 17) / 2 + 3};
    return POINT{(k - 21) % 8, (k - 21) / 8 + 5};
}

// Comparisons only: every pixel of the 47 panels goes through it.
int ClampedIndex(double x, int iLow, int iHigh)
{
    // Not a number and both infinities take the lowest index.
    if (!(x >= iLow) || x > DBL_MAX)
        return iLow;
    if (x >= iHigh)
        return iHigh;
    // Truncated towards zero.
    return static_cast<int>(x);
}
} // namespace

CImageCitm::CImageCitm()
{
    SetPalette(GetPalette());
}

CImageCitm::CImageCitm(const CImageCitm* pSource) : CZoltImage(pSource)
{
    SetPalette(GetPalette());
    if (!pSource)
        return;
    if (pSource->m_pTopography)
        m_pTopography.reset(new (std::nothrow) CImageSTM(pSource->m_pTopography.get()));
    SetTitle(pSource->GetTitle());
    if (!AllocateData())
        return;
    for (int k = 0; k < CURRENT_IMAGES; ++k)
        for (int r = 0; r < GetNumberOfRows(); ++r)
            std::copy(pSource->m_arrCurrents[static_cast<std::size_t>(k)][r],
                      pSource->m_arrCurrents[static_cast<std::size_t>(k)][r] + GetNumberOfColumns(),
                      m_arrCurrents[static_cast<std::size_t>(k)][r]);
}

CImageCitm::~CImageCitm() = default;

CGraph* CImageCitm::CreateObject()
{
    return new (std::nothrow) CImageCitm;
}

BOOL CImageCitm::SetPalette(const CSTMPalette* pPalette)
{
    const BOOL bSet = pPalette == GetPalette() ? TRUE : CZoltImage::SetPalette(pPalette);
    m_arrColours.resize(256);
    for (int i = 0; i < 256; ++i)
        m_arrColours[static_cast<std::size_t>(i)] =
            GetPalette() ? GetPalette()->GetEntry(i)
                         : PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    return bSet;
}

int CImageCitm::GetNumberOfRows() const
{
    return m_pTopography ? m_pTopography->GetRows() : 0;
}

int CImageCitm::GetNumberOfColumns() const
{
    return m_pTopography ? m_pTopography->GetColumns() : 0;
}

void CImageCitm::SetSize(int iRows, int iColumns)
{
    SetNumberOfRows(iRows);
    SetNumberOfColumns(iColumns);
    if (iRows <= 0 || iColumns <= 0)
    {
        m_pTopography.reset();
        return;
    }
    if (!m_pTopography)
        m_pTopography.reset(new (std::nothrow) CImageSTM);
    if (m_pTopography)
        m_pTopography->SetSize(iRows, iColumns);
}

int CImageCitm::Stride() const
{
    // Device-independent bitmaps pad their scan lines to four bytes.
    return (3 * GetNumberOfColumns() + 3) / 4 * 4;
}

BOOL CImageCitm::AllocateData()
{
    const int iRows = GetNumberOfRows();
    const int iColumns = GetNumberOfColumns();
    const std::size_t bytes = static_cast<std::size_t>(Stride()) * static_cast<std::size_t>(iRows);
    const BITMAPINFOHEADER header = MakeBitmapInfoHeader(iColumns, iRows, 24, static_cast<DWORD>(bytes));
    try
    {
        m_arrBitmapHeaders.assign(BITMAPS, header);
        m_arrBitmaps.assign(BITMAPS, std::vector<BYTE>(bytes, 0));
        m_arrCurrents.resize(CURRENT_IMAGES);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CImageCitm::AllocateData] No memory for the bitmaps of %d x %d", iRows, iColumns);
        return FALSE;
    }
    if (iRows < 1 || iColumns < 1)
        return TRUE;
    for (CMx<double>& image : m_arrCurrents)
        if (!image.SetSize(iColumns, iRows))
        {
            LogMessage("[CImageCitm::AllocateData] No memory for the current images of %d x %d", iRows,
                       iColumns);
            return FALSE;
        }
    // Sized from the data: a fixed room of 128 rows would overflow with more.
    if (!m_mxBarrier.SetSize(iColumns, iRows) || !m_mxCosine.SetSize(iColumns, iRows))
    {
        LogMessage("[CImageCitm::AllocateData] No memory for the derived images of %d x %d", iRows, iColumns);
        return FALSE;
    }
    return TRUE;
}

void CImageCitm::SetZValue(int iIndex, const CMeasure& value)
{
    CString key;
    key.Format("Image %03d", iIndex);
    m_pHeader->SetMeasure(SECTION_Z_VALUES, key, value);
}

CMeasure CImageCitm::GetZValue(int iIndex) const
{
    CString key;
    key.Format("Image %03d", iIndex);
    return m_pHeader->GetMeasure(SECTION_Z_VALUES, key);
}

double CImageCitm::GetZValueInUnit(int iIndex, const CString& unit) const
{
    const CMeasure value = GetZValue(iIndex);
    const double lfFactor = ConvertUnitFactor(value.GetUnit(), unit);
    return value.GetValue("") * (lfFactor == -1.0 ? 1.0 : lfFactor);
}

void CImageCitm::SetTopoZAmplitude(const CMeasure& amplitude)
{
    m_pHeader->SetMeasure(SECTION_GENERAL_INFO, "Topo Z Amplitude", amplitude);
}

void CImageCitm::SetTopographyImage(const CImageSTM& image)
{
    m_pTopography.reset(new (std::nothrow) CImageSTM(&image));
}

void CImageCitm::SetCosineLimits(double lfMaximum, double lfMinimum)
{
    m_lfCosineMaximum = lfMaximum;
    m_lfCosineMinimum = lfMinimum;
}

void CImageCitm::ConvertRawToCurrent()
{
    const double lfGain = GetPreampGainInUnit("mV/nA") * GetSignalGain();
    if (lfGain == 0.0 || !std::isfinite(lfGain))
    {
        LogMessage(
            "[CImageCitm::ConvertRawToCurrent] No gain for %s (preamplifier x signal = %g): its values "
            "stay raw counts",
            GetTitle().GetString(), lfGain);
        return;
    }
    const double lfFactor = 1000.0 / lfGain * COUNTS_TO_VOLTS;
    for (CMx<double>& image : m_arrCurrents)
        for (int r = 0; r < image.GetHeight(); ++r)
            for (int c = 0; c < image.GetWidth(); ++c)
                image[r][c] *= lfFactor;
}

void CImageCitm::CalculateCosineImage()
{
    CWaitCursor wait;
    const int iRows = std::min(GetNumberOfRows(), m_mxCosine.GetHeight());
    const int iColumns = std::min(GetNumberOfColumns(), m_mxCosine.GetWidth());
    std::unique_ptr<CImageSTM> pCosine(m_pTopography ? m_pTopography->Cosine(false) : nullptr);
    if (!pCosine || pCosine->GetRows() < iRows || pCosine->GetColumns() < iColumns)
    {
        LogMessage("[CImageCitm::CalculateCosineImage] No cosine image of %s: Cos(S,Z) stays 0",
                   GetTitle().GetString());
        for (int r = 0; r < iRows; ++r)
            std::fill(m_mxCosine[r], m_mxCosine[r] + iColumns, 0.0);
        SetCosineLimits(0.0, 0.0);
        return;
    }
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
            m_mxCosine[r][c] = pCosine->m_mxData[r][c];
    SetCosineLimits(pCosine->GetMaximum(), pCosine->GetMinimum());
}

void CImageCitm::CalculateBarrierHeight()
{
    CWaitCursor wait;
    const int iRows = std::min(GetNumberOfRows(), m_mxBarrier.GetHeight());
    const int iColumns = std::min(GetNumberOfColumns(), m_mxBarrier.GetWidth());
    auto pProgress = MakeProgress("Calculating Barrier Height", iRows);
    m_lfBarrierMaximum = -DBL_MAX;
    m_lfBarrierMinimum = DBL_MAX;
    double x[CURRENT_IMAGES];
    double y[CURRENT_IMAGES];
    for (int k = 0; k < CURRENT_IMAGES; ++k)
        x[k] = static_cast<float>(GetZValueInUnit(k, ANGSTROM));
    const bool bCurrents = static_cast<int>(m_arrCurrents.size()) == CURRENT_IMAGES;
    for (int r = 0; r < iRows && bCurrents; ++r)
    {
        for (int c = 0; c < iColumns; ++c)
        {
            for (int k = 0; k < CURRENT_IMAGES; ++k)
                y[k] = std::log(std::abs(m_arrCurrents[static_cast<std::size_t>(k)][r][c]) + CURRENT_FLOOR);
            double lfSlope = 0.0;
            double lfIntercept = 0.0;
            LinearRegression(x, y, CURRENT_IMAGES, &lfSlope, &lfIntercept);
            if (m_bNormalized)
            {
                // A flat topography (Cos 0) has no normalised barrier: 0.
                const double lfCosine = m_mxCosine[r][c];
                lfSlope = lfCosine != 0.0 ? lfSlope / lfCosine : 0.0;
            }
            const double lfValue = lfSlope * lfSlope;
            m_mxBarrier[r][c] = lfValue;
            m_lfBarrierMaximum = std::max(m_lfBarrierMaximum, lfValue);
            m_lfBarrierMinimum = std::min(m_lfBarrierMinimum, lfValue);
        }
        if (pProgress)
            pProgress->StepIt();
    }
}

void CImageCitm::NormalizeInto(int iBitmap, const CMx<double>& values, double lfMinimum, double lfMaximum)
{
    std::vector<BYTE>& bitmap = m_arrBitmaps[static_cast<std::size_t>(iBitmap)];
    const int iRows = std::min(GetNumberOfRows(), values.GetHeight());
    const int iColumns = std::min(GetNumberOfColumns(), values.GetWidth());
    // A flat image (maximum = minimum) takes colour 1 throughout.
    const double f = lfMaximum > lfMinimum ? TOP_INDEX / (lfMaximum - lfMinimum) : 0.0;
    for (int r = 0; r < iRows; ++r)
    {
        BYTE* pLine = bitmap.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(Stride());
        const double* pValues = values[r];
        for (int x = 0; x < iColumns; ++x)
        {
            const double v = pValues[iColumns - 1 - x];
            const double lfScaled =
                iBitmap == BITMAP_TOPOGRAPHY ? static_cast<float>(v - lfMinimum) * f : (v - lfMinimum) * f;
            const PALETTEENTRY& colour =
                m_arrColours[static_cast<std::size_t>(ClampedIndex(lfScaled + 1, 0, 255))];
            pLine[3 * x] = colour.peBlue;
            pLine[3 * x + 1] = colour.peGreen;
            pLine[3 * x + 2] = colour.peRed;
        }
    }
}

void CImageCitm::NormalizeCurrent(int iImage)
{
    const CMx<double>& image = m_arrCurrents[static_cast<std::size_t>(iImage)];
    std::vector<BYTE>& bitmap = m_arrBitmaps[static_cast<std::size_t>(iImage + 1)];
    const int iRows = std::min(GetNumberOfRows(), image.GetHeight());
    const int iColumns = std::min(GetNumberOfColumns(), image.GetWidth());
    double& lfMaximum = m_arrCurrentMaxima[iImage];
    double& lfMinimum = m_arrCurrentMinima[iImage];
    lfMaximum = -DBL_MAX;
    lfMinimum = DBL_MAX;
    for (int r = 0; r < iRows; ++r)
    {
        const double* pValues = image[r];
        for (int c = 0; c < iColumns; ++c)
        {
            const double v = std::abs(pValues[c]);
            if (v > lfMaximum)
                lfMaximum = v;
            if (v < lfMinimum)
                lfMinimum = v;
        }
    }
    double lfCentre = 1.0;
    double lfOrigin = lfMinimum;
    double f = 0.0;
    if (m_iScaleMode == SCALE_GAUSSIAN)
    {
        const double lfPixels = static_cast<double>(iRows) * iColumns;
        float fSum = 0.0F;
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
                fSum += static_cast<float>(std::abs(image[r][c]));
        // The mean is kept whole, as the instrument's program kept it.
        const double lfMean = lfPixels > 0 ? std::trunc(fSum / lfPixels) : 0.0;
        float fVariance = 0.0F;
        for (int r = 0; r < iRows; ++r)
            for (int c = 0; c < iColumns; ++c)
            {
                const float d = static_cast<float>(std::abs(image[r][c])) - static_cast<float>(lfMean);
                fVariance += d * d;
            }
        const double lfSigma = lfPixels > 0 ? std::sqrt(fVariance / lfPixels) : 0.0;
        // Sigma 0: every pixel at the middle of the table.
        f = lfSigma > 0.0 ? 127.0 / lfSigma : 0.0;
        lfOrigin = lfMean;
        lfCentre = 127.0;
    }
    else
    {
        const double lfSpan = static_cast<float>(lfMaximum) - static_cast<float>(lfMinimum);
        f = lfSpan > 0.0 ? TOP_INDEX / lfSpan : 0.0;
    }
    for (int r = 0; r < iRows; ++r)
    {
        BYTE* pLine = bitmap.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(Stride());
        const double* pValues = image[r];
        for (int x = 0; x < iColumns; ++x)
        {
            const double v = std::abs(pValues[iColumns - 1 - x]);
            const double lfScaled = static_cast<float>(v - lfOrigin) * f + lfCentre;
            const PALETTEENTRY& colour =
                m_arrColours[static_cast<std::size_t>(ClampedIndex(lfScaled, 1, TOP_INDEX))];
            pLine[3 * x] = colour.peBlue;
            pLine[3 * x + 1] = colour.peGreen;
            pLine[3 * x + 2] = colour.peRed;
        }
    }
}

void CImageCitm::NormalizeImages()
{
    if (m_arrBitmaps.size() != BITMAPS || !m_pTopography ||
        static_cast<int>(m_arrCurrents.size()) != CURRENT_IMAGES)
        return;
    CWaitCursor wait;
    NormalizeInto(BITMAP_TOPOGRAPHY, m_pTopography->m_mxData, m_pTopography->GetMinimum(),
                  m_pTopography->GetMaximum());
    NormalizeInto(BITMAP_BARRIER, m_mxBarrier, m_lfBarrierMinimum, m_lfBarrierMaximum);
    NormalizeInto(BITMAP_COSINE, m_mxCosine, m_lfCosineMinimum, m_lfCosineMaximum);
    auto pProgress = MakeProgress("Normalizing CITM Images", CURRENT_IMAGES);
    for (int k = 0; k < CURRENT_IMAGES; ++k)
    {
        NormalizeCurrent(k);
        if (pProgress)
            pProgress->StepIt();
    }
}

void CImageCitm::ComputeLayout(const RECT& rect)
{
    const int W = rect.right != 0 ? rect.right : 1;
    const int H = rect.bottom != 0 ? rect.bottom : 1;
    m_iCellWidth = W / 8;
    m_iCellHeight = H / 7;
    const int m = std::min(m_iCellWidth, m_iCellHeight);
    m_iPanelSize = std::max(m > 80 ? m - 20 : m - m / 4, 1);
    m_iLabelFontHeight = std::min(m / 4, 20);
    for (int k = 1; k <= CURRENT_IMAGES; ++k)
    {
        const POINT cell = SmallPanelCell(k);
        m_arrSmall[k - 1] =
            POINT{cell.x * m_iCellWidth, std::max(0, H - static_cast<int>(cell.y) * m_iCellHeight)};
    }
    const int d = m_iPanelSize;
    for (int i = 0; i < 3; ++i)
    {
        const int k = 2 + 2 * i;
        m_arrLarge[i] = POINT{(m_arrSmall[k - 1].x + m_arrSmall[k].x + d) / 2 - d, H - 4 * m_iCellHeight};
    }
}

void CImageCitm::ComputeLayoutForWindow(HWND hWnd)
{
    RECT rect{0, 0, 0, 0};
    if (CWnd* pWnd = CWnd::FromHandle(hWnd))
        pWnd->GetClientRect(&rect);
    ComputeLayout(rect);
}

POINT CImageCitm::GetSmallPanel(int k) const
{
    return k >= 1 && k <= CURRENT_IMAGES ? m_arrSmall[k - 1] : POINT{0, 0};
}

const BYTE* CImageCitm::GetBitmapBits(int iBitmap) const
{
    if (iBitmap < 0 || iBitmap >= static_cast<int>(m_arrBitmaps.size()) ||
        m_arrBitmaps[static_cast<std::size_t>(iBitmap)].empty())
        return nullptr;
    return m_arrBitmaps[static_cast<std::size_t>(iBitmap)].data();
}

const BITMAPINFOHEADER* CImageCitm::GetBitmapHeader(int iBitmap) const
{
    if (iBitmap < 0 || iBitmap >= static_cast<int>(m_arrBitmapHeaders.size()))
        return nullptr;
    return &m_arrBitmapHeaders[static_cast<std::size_t>(iBitmap)];
}

int CImageCitm::GetColourIndexAt(int iBitmap, int iRow, int iColumn) const
{
    const BYTE* pBits = GetBitmapBits(iBitmap);
    if (!pBits || iRow < 0 || iRow >= GetNumberOfRows() || iColumn < 0 || iColumn >= GetNumberOfColumns())
        return -1;
    const BYTE* pPixel = pBits + static_cast<std::size_t>(iRow) * static_cast<std::size_t>(Stride()) +
                         3 * static_cast<std::size_t>(GetNumberOfColumns() - 1 - iColumn);
    for (int i = 0; i < 256; ++i)
    {
        const PALETTEENTRY& colour = m_arrColours[static_cast<std::size_t>(i)];
        if (colour.peBlue == pPixel[0] && colour.peGreen == pPixel[1] && colour.peRed == pPixel[2])
            return i;
    }
    return -1;
}

void CImageCitm::DrawImages(CDC* pDC, bool bDirect)
{
    if (!pDC || m_arrBitmaps.size() != BITMAPS)
        return;
    const int iRows = GetNumberOfRows();
    const int iColumns = GetNumberOfColumns();
    CFont font;
    font.CreateFont(m_iLabelFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, LABEL_FONT);
    CFont* pOldFont = pDC->SelectObject(&font);
    auto draw = [&](int iBitmap, POINT at, int iSide)
    {
        const BYTE* pBits = GetBitmapBits(iBitmap);
        const BITMAPINFOHEADER* pHeader = GetBitmapHeader(iBitmap);
        if (!pBits || !pHeader)
            return;
        if (bDirect || !DrawDibDraw(m_hDrawDib, pDC->GetSafeHdc(), at.x, at.y, iSide, iSide, pHeader, pBits,
                                    0, 0, iColumns, iRows, DDF_HALFTONE))
            StretchDIBits(pDC->GetSafeHdc(), at.x, at.y, iSide, iSide, 0, 0, iColumns, iRows, pBits,
                          reinterpret_cast<const BITMAPINFO*>(pHeader), DIB_RGB_COLORS, SRCCOPY);
    };
    auto label = [&](const CString& text, POINT at, int iWidth, int iTop)
    {
        RECT band = {at.x, iTop, at.x + iWidth, iTop + LABEL_BAND};
        pDC->DrawText(text, &band, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
    };
    const int d = m_iPanelSize;
    const POINT topography = m_arrLarge[0];
    draw(BITMAP_TOPOGRAPHY, topography, 2 * d);
    label("Topography", topography, 2 * d, topography.y + 2 * d);
    const POINT barrier = m_arrLarge[1];
    draw(BITMAP_BARRIER, barrier, 2 * d);
    RECT band = {barrier.x, barrier.y + 2 * d, barrier.x + 2 * d, GetSmallPanel(9).y - 1};
    CBrush white(RGB(255, 255, 255));
    pDC->FillRect(&band, &white);
    pDC->DrawText(m_bNormalized ? "Normalized\nBarrier Height" : "Barrier Height", &band,
                  DT_CENTER | DT_NOCLIP);
    const POINT cosine = m_arrLarge[2];
    draw(BITMAP_COSINE, cosine, 2 * d);
    label("Cos(S,Z)", cosine, 2 * d, cosine.y + 2 * d);
    pDC->MoveTo(cosine.x, cosine.y);
    pDC->LineTo(cosine.x + 2 * d, cosine.y);
    pDC->LineTo(cosine.x + 2 * d, cosine.y + 2 * d);
    pDC->LineTo(cosine.x, cosine.y + 2 * d);
    pDC->LineTo(cosine.x, cosine.y);
    for (int k = 1; k <= CURRENT_IMAGES; ++k)
    {
        const POINT at = GetSmallPanel(k);
        draw(k, at, d);
        CString text;
        text.Format("%.2f", GetZValueInUnit(k - 1, ANGSTROM));
        label(text, at, d, at.y + d);
    }
    pDC->SelectObject(pOldFont);
}

void CImageCitm::PrepareForDisplay(HWND hWnd, HDRAWDIB hDrawDib)
{
    m_hDrawDib = hDrawDib;
    m_iSelectionState = SELECTION_IDLE;
    m_bNormalized = false;
    m_iScaleMode = SCALE_MAX_MIN;
    CalculateCosineImage();
    CalculateBarrierHeight();
    if (m_pTopography)
        if (CImageSTM* pFlat = m_pTopography->PlaneFlatten(nullptr, nullptr, nullptr))
            m_pTopography.reset(pFlat);
    NormalizeImages();
    ComputeLayoutForWindow(hWnd);
}
