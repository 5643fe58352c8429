#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "data/CurveDataLock.h"
#include "data/CurveFZ.h"
#include "data/CurveLineOperations.h"
#include "data/ImageSTM.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/ProgressInterface.h"
#include "foundation/UnitAlgebra.h"
#include "foundation/UnitTexts.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WaitCursor.h"

namespace
{
constexpr const char* PROGRESS_IMAGES = "Calculating Images";
constexpr const char* KEY_DISPLAY = "Display";
constexpr const char* KEY_SCALE = "Scale";
constexpr const char* KEY_EXPAND = "Expand";
constexpr const char* KEY_SHOWN_IMAGES[] = {"First Image", "Second Image", "Third Image"};
constexpr const char* DISPLAY_NAMES[] = {"Max-Min", "Gaussian"};
constexpr const char* SCALE_NAMES[] = {"None", "dY/dX", "(dY/dX)/(Y/X)"};
constexpr const char* CHANNEL_OF_BIAS = "Channel 4";

// The colour index of a value: 0 where the scaling has no finite result.
int ColourIndex(double lfColour)
{
    return std::isfinite(lfColour) ? static_cast<int>(std::clamp(lfColour, 0.0, 255.0)) : 0;
}

// A curve too short for a derivative stays as it is.
constexpr int MIN_DERIVATIVE_POINTS = 3;

void Derivative(const double* pX, double* pY, int n, void*)
{
    if (n >= MIN_DERIVATIVE_POINTS)
        DerivativeByLocalSlope(pX, pY, n, -1);
}

void NormalizedDerivativeOfCurve(const double* pX, double* pY, int n, void*)
{
    SubtractValueAtZeroCrossing(pX, pY, n);
    if (n >= MIN_DERIVATIVE_POINTS)
        NormalizedDerivative(pX, pY, n, -1);
}

void SubtractOffset(const double* pX, double* pY, int n, void* pContext)
{
    if (*static_cast<const bool*>(pContext))
        SubtractValueAtMinX(pX, pY, n);
    else
        SubtractValueAtZeroCrossing(pX, pY, n);
}

void Negate(const double*, double* pY, int n, void*)
{
    for (int i = 0; i < n; ++i)
        pY[i] = -pY[i];
}

// The mean and the standard deviation of the values.
void MeanAndSigma(const std::vector<double>& values, double* pMean, double* pSigma)
{
    double lfSum = 0.0;
    for (const double v : values)
        lfSum += v;
    const double lfMean = values.empty() ? 0.0 : lfSum / static_cast<double>(values.size());
    double lfSquares = 0.0;
    for (const double v : values)
        lfSquares += (v - lfMean) * (v - lfMean);
    *pMean = lfMean;
    *pSigma = values.empty() ? 0.0 : std::sqrt(lfSquares / static_cast<double>(values.size()));
}
} // namespace

std::vector<double> CImageSpectroscopyImaging::RampValues(int n) const
{
    std::vector<double> x(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] = GetRampValue(i).GetValue("");
    return x;
}

void CImageSpectroscopyImaging::ForEachCurve(const char* pszProgress,
                                             void (*pTransform)(const double* pX, double* pY, int n,
                                                                void* pContext),
                                             void* pContext, bool bIntoData)
{
    const int n = ImageCount();
    const int iRows = GetNumberOfRows();
    const int iColumns = GetNumberOfColumns();
    const std::vector<double> x = RampValues(n);
    std::vector<double> y(static_cast<std::size_t>(n));
    auto pProgress = MakeProgress(pszProgress, iRows);
    for (int r = 0; r < iRows; ++r)
    {
        for (int c = 0; c < iColumns; ++c)
        {
            for (int i = 0; i < n; ++i)
                y[static_cast<std::size_t>(i)] = m_arrDataImages[static_cast<std::size_t>(i)][r][c];
            pTransform(x.data(), y.data(), n, pContext);
            for (int i = 0; i < n; ++i)
            {
                m_arrDisplayImages[static_cast<std::size_t>(i)][r][c] = y[static_cast<std::size_t>(i)];
                if (bIntoData)
                    m_arrDataImages[static_cast<std::size_t>(i)][r][c] = y[static_cast<std::size_t>(i)];
            }
        }
        StepProgress(pProgress.get());
    }
}

void CImageSpectroscopyImaging::CalculateDisplayImages()
{
    CWaitCursor wait;
    switch (m_iScaleMode)
    {
    case SCALE_DERIVATIVE:
        CalculateDerivativeImages();
        break;
    case SCALE_NORMALIZED_DERIVATIVE:
        CalculateNormalizedDerivativeImages();
        break;
    default:
        for (int i = 0; i < ImageCount(); ++i)
            m_arrDisplayImages[static_cast<std::size_t>(i)] = m_arrDataImages[static_cast<std::size_t>(i)];
        break;
    }
}

void CImageSpectroscopyImaging::CalculateDerivativeImages()
{
    ForEachCurve(PROGRESS_IMAGES, &Derivative, nullptr, false);
}

void CImageSpectroscopyImaging::CalculateNormalizedDerivativeImages()
{
    ForEachCurve(PROGRESS_IMAGES, &NormalizedDerivativeOfCurve, nullptr, false);
}

void CImageSpectroscopyImaging::SubtractCurveOffset()
{
    bool bForceVolume = GetScanningMode() == SCANNING_MODE_FORCE_VOLUME;
    ForEachCurve(PROGRESS_IMAGES, &SubtractOffset, &bForceVolume, true);
}

void CImageSpectroscopyImaging::ReverseCurves()
{
    ForEachCurve(PROGRESS_IMAGES, &Negate, nullptr, true);
}

void CImageSpectroscopyImaging::NormalizeInto(int iBitmap, const CMx<double>& values, bool bTopography,
                                              double lfMinimum, double lfMaximum)
{
    if (iBitmap < 0 || iBitmap >= static_cast<int>(m_arrBitmaps.size()) ||
        m_arrBitmaps[static_cast<std::size_t>(iBitmap)].empty())
        return;
    int W = 0;
    int H = 0;
    GetBitmapSize(&W, &H);
    const int iRows = values.GetHeight();
    const int iColumns = values.GetWidth();
    if (W < 1 || H < 1 || iRows < 1 || iColumns < 1)
        return;
    // Nearest neighbours at the bitmap's size, then the colour range of the display mode.
    std::vector<double> resampled(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
    for (int r = 0; r < H; ++r)
    {
        const double* pRow = values[static_cast<int>(static_cast<long long>(r) * iRows / H)];
        for (int c = 0; c < W; ++c)
        {
            const double v = pRow[static_cast<int>(static_cast<long long>(c) * iColumns / W)];
            resampled[static_cast<std::size_t>(r) * W + c] = !bTopography && m_bCitsOrCitm ? std::fabs(v) : v;
        }
    }
    // colour = base + (v - offset) x span / spread, multiplied before dividing so that the maximum
    // gives 255 exactly.
    double lfOffset = lfMinimum;
    double lfSpan = 255.0;
    double lfSpread = lfMaximum - lfMinimum;
    double lfBase = 0.0;
    if (!bTopography)
    {
        if (m_iDisplayMode == DISPLAY_GAUSSIAN)
        {
            double lfMean = 0.0;
            double lfSigma = 0.0;
            MeanAndSigma(resampled, &lfMean, &lfSigma);
            lfOffset = lfMean;
            lfSpan = 128.0;
            lfSpread = lfSigma;
            lfBase = 128.0;
        }
        else
        {
            lfMinimum = DBL_MAX;
            lfMaximum = -DBL_MAX;
            for (const double v : resampled)
            {
                lfMinimum = std::min(lfMinimum, v);
                lfMaximum = std::max(lfMaximum, v);
            }
            lfOffset = lfMinimum;
            lfSpread = lfMaximum - lfMinimum;
        }
    }
    // A flat image (or a sigma of 0) draws the palette's first colour, as flat images do.
    const bool bFlat = !(lfSpread != 0.0) || !std::isfinite(lfSpread);
    PALETTEENTRY table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = GetPalette()
                       ? GetPalette()->GetEntry(i)
                       : PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    BYTE* pPixel = m_arrBitmaps[static_cast<std::size_t>(iBitmap)].data();
    for (int r = 0; r < H; ++r)
        // A bitmap row runs from the last column to the first.
        for (int c = W - 1; c >= 0; --c, pPixel += 3)
        {
            const double v = resampled[static_cast<std::size_t>(r) * W + c];
            const PALETTEENTRY& entry =
                table[bFlat ? 0 : ColourIndex(lfBase + (v - lfOffset) * lfSpan / lfSpread)];
            pPixel[0] = entry.peBlue;
            pPixel[1] = entry.peGreen;
            pPixel[2] = entry.peRed;
        }
}

void CImageSpectroscopyImaging::NormalizeImages()
{
    CWaitCursor wait;
    if (m_pTopography)
        NormalizeInto(0, m_pTopography->m_mxData, true, m_pTopography->GetMinimum(),
                      m_pTopography->GetMaximum());
    const int n = ImageCount();
    auto pProgress = MakeProgress("Normalizing Images", n);
    for (int i = 0; i < n; ++i)
    {
        NormalizeInto(i + 1, m_arrDisplayImages[static_cast<std::size_t>(i)], false, 0.0, 0.0);
        StepProgress(pProgress.get());
    }
}

CImageSTM* CImageSpectroscopyImaging::CreateDataImage(int iIndex) const
{
    if (iIndex == -1)
    {
        if (!m_pTopography)
            return nullptr;
        auto* pCopy = new (std::nothrow) CImageSTM(m_pTopography.get());
        if (pCopy && GetPalette())
            pCopy->SetPalette(GetPalette());
        return pCopy;
    }
    CImageSTM* pImage = NewImageOfMapSize();
    if (!pImage)
        return nullptr;
    const int iRows = GetNumberOfRows();
    const int iColumns = GetNumberOfColumns();
    if (iIndex >= 0 && iIndex < ImageCount())
        for (int r = 0; r < iRows; ++r)
            std::copy(m_arrDataImages[static_cast<std::size_t>(iIndex)][r],
                      m_arrDataImages[static_cast<std::size_t>(iIndex)][r] + iColumns, pImage->m_mxData[r]);
    pImage->UpdateLimits();
    return pImage;
}

CImageSTM* CImageSpectroscopyImaging::NewImageOfMapSize() const
{
    auto* pImage = new (std::nothrow) CImageSTM;
    if (!pImage)
    {
        ShowMessageBox("Failed: create a CImageSTM object!", MB_ICONERROR);
        return nullptr;
    }
    pImage->SetSize(GetNumberOfRows(), GetNumberOfColumns());
    return pImage;
}

void CImageSpectroscopyImaging::StampTakenImage(CImageSTM* pImage, const CString& channel,
                                                const CString& primaryChannel) const
{
    pImage->GetHeader()->Copy(*GetHeader());
    pImage->SetAcquisitionChannel(channel);
    pImage->SetAcquisitionPrimaryChannel(primaryChannel);
    pImage->SetHeadType(GetHeadType());
    pImage->SetZGain(GetZGain());
    // The values shown: derivatives carry the unit per ramp unit, normalized ones none.
    const CMeasure amplitude = GetSpectroscopyAmplitude();
    CString unit = amplitude.GetUnit();
    if (m_iScaleMode == SCALE_DERIVATIVE)
        unit = DivideUnits(unit, GetRampValue(0).GetUnit());
    else if (m_iScaleMode == SCALE_NORMALIZED_DERIVATIVE)
        unit = UNIT_TEXT_ARBITRARY;
    pImage->SetZAmplitude(CMeasure(amplitude.GetValue(""), unit));
    pImage->SetXFrequency(GetXFrequency());
    pImage->SetComments(GetComments());
    pImage->SetXCalibration(GetXCalibration());
    pImage->SetZCalibration(GetZCalibration());
    pImage->SetSignalGain(GetSignalGain());
    pImage->SetPreampGain(GetPreampGain());
    pImage->SetSetPoint(GetSetPoint());
}

CImageSTM* CImageSpectroscopyImaging::CreateDisplayImage(int iIndex)
{
    if (iIndex == -1)
    {
        CImageSTM* pCopy = CreateDataImage(-1);
        if (pCopy)
        {
            pCopy->SetXAmplitude(GetXAmplitude());
            pCopy->SetYAmplitude(GetYAmplitude());
        }
        return pCopy;
    }
    if (iIndex < 0 || iIndex >= ImageCount())
        return nullptr;
    CImageSTM* pImage = NewImageOfMapSize();
    if (!pImage)
        return nullptr;
    const int iRows = GetNumberOfRows();
    const int iColumns = GetNumberOfColumns();
    StampTakenImage(pImage, GetAcquisitionChannel(), GetAcquisitionPrimaryChannel());
    pImage->SetXAmplitude(GetXAmplitude());
    pImage->SetYAmplitude(GetYAmplitude());
    pImage->GetHeader()->SetMeasure(SECTION_CONTROL, KEY_TOPOGRAPHY_BIAS,
                                    GetOutputPrimaryChannel() == CHANNEL_OF_BIAS ? GetRampValue(iIndex)
                                                                                 : GetTopographyBias());
    const CMx<double>& display = m_arrDisplayImages[static_cast<std::size_t>(iIndex)];
    double lfMaximum = -DBL_MAX;
    double lfMinimum = DBL_MAX;
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(iRows) * static_cast<std::size_t>(iColumns));
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
        {
            const double v = m_bCitsOrCitm ? std::fabs(display[r][c]) : display[r][c];
            values.push_back(v);
            lfMaximum = std::max(lfMaximum, v);
            lfMinimum = std::min(lfMinimum, v);
        }
    double lfMean = 0.0;
    double lfSigma = 0.0;
    if (m_iDisplayMode == DISPLAY_GAUSSIAN)
        MeanAndSigma(values, &lfMean, &lfSigma);
    for (int r = 0; r < iRows; ++r)
        for (int c = 0; c < iColumns; ++c)
        {
            const double v = values[static_cast<std::size_t>(r) * iColumns + c];
            pImage->m_mxData[r][c] =
                m_iDisplayMode == DISPLAY_GAUSSIAN
                    ? (lfSigma > 0.0 ? std::clamp(128.0 + (v - lfMean) * 128.0 / lfSigma, 0.0, 255.0) : 0.0)
                    : v;
        }
    if (m_iDisplayMode == DISPLAY_GAUSSIAN)
        pImage->SetZAmplitude(CMeasure(255.0, UNIT_TEXT_ARBITRARY));
    else
    {
        m_arrImageMaxima[static_cast<std::size_t>(iIndex)] = lfMaximum;
        m_arrImageMinima[static_cast<std::size_t>(iIndex)] = lfMinimum;
    }
    pImage->UpdateZAmplitude();
    if (GetPalette())
        pImage->SetPalette(GetPalette());
    return pImage;
}

bool CImageSpectroscopyImaging::CopyZoom(const CImageSpectroscopyImaging* pSource, int c0, int c1, int r0,
                                         int r1)
{
    if (!pSource)
        return false;
    GetHeader()->Copy(*pSource->GetHeader());
    if (c0 < 0 || c0 > c1 || c1 >= pSource->GetNumberOfColumns() || r0 < 0 || r0 > r1 ||
        r1 >= pSource->GetNumberOfRows() || !pSource->m_pTopography)
        return false;
    SetTitle(pSource->GetTitle() + " :zoom");
    SetSourceName(pSource->GetSourceName());
    const int iRows = r1 - r0 + 1;
    const int iColumns = c1 - c0 + 1;
    const int n = pSource->ImageCount();
    Reshape(iRows, iColumns, n);
    if (GetNumberOfRows() != iRows || GetNumberOfColumns() != iColumns || ImageCount() != n)
        return false;
    auto pTopography = std::make_unique<CImageSTM>(pSource->m_pTopography.get());
    pTopography->SetSize(iRows, iColumns);
    for (int k = 0; k < iRows; ++k)
        for (int i = 0; i < iColumns; ++i)
            pTopography->m_mxData[k][i] = pSource->m_pTopography->m_mxData[r0 + k][c0 + i];
    for (int l = 0; l < n; ++l)
        for (int k = 0; k < iRows; ++k)
            for (int i = 0; i < iColumns; ++i)
            {
                const double v = pSource->GetDataValue(c0 + i, r0 + k, l, true);
                SetDataValue(i, k, l, v, true);
                SetDataValue(i, k, l, v, false);
            }
    pTopography->UpdateZAmplitude();
    m_pTopography = std::move(pTopography);
    if (GetPalette())
        m_pTopography->SetPalette(GetPalette());
    m_pSecondImage = std::make_unique<CImageSTM>(m_pTopography.get());
    AllocateBitmaps();
    NormalizeImages();
    const CMeasure x = GetXAmplitude();
    const CMeasure y = GetYAmplitude();
    SetXAmplitude(CMeasure(x.GetValue("") * iColumns / pSource->GetNumberOfColumns(), x.GetUnit()));
    SetYAmplitude(CMeasure(y.GetValue("") * iRows / pSource->GetNumberOfRows(), y.GetUnit()));
    return true;
}

void CImageSpectroscopyImaging::CalculateStiffnessAndAdhesion(CImageSTM* pStiffness, CImageSTM* pAdhesion,
                                                              CCurveFZ* pCurve, int iFitMode,
                                                              double lfLowerFraction, double lfUpperFraction,
                                                              bool bAdhesion) const
{
    const int n = ImageCount();
    const int iRows = GetNumberOfRows();
    const int iColumns = GetNumberOfColumns();
    if (!pStiffness || !pCurve || n < 1 || pCurve->GetNumberOfLines() < 1 || pCurve->GetNumberOfPoints(0) < n)
    {
        LogMessage(
            "[CImageSpectroscopyImaging::CalculateStiffnessAndAdhesion] No image or no curve of %d points",
            n);
        return;
    }
    for (CImageSTM* pImage : {pStiffness, bAdhesion ? pAdhesion : nullptr})
        if (pImage && (pImage->GetRows() != iRows || pImage->GetColumns() != iColumns))
            pImage->SetSize(iRows, iColumns);
    std::vector<double> scratch(2 * static_cast<std::size_t>(pCurve->GetNumberOfPoints(0)));
    // One hold of the curve for the whole map: a hold per point cost more than the fits.
    CCurveDataLock lock(pCurve, "CImageSpectroscopyImaging::CalculateStiffnessAndAdhesion");
    if (!lock.IsLocked())
        return;
    // The curve holds the ramp in reverse order; its X is the same for every pixel.
    double* pX = pCurve->GetXLine(0);
    double* pY = pCurve->GetYLine(0);
    const std::vector<double> x = RampValues(n);
    for (int i = 0; i < n; ++i)
        pX[n - 1 - i] = x[static_cast<std::size_t>(i)];
    // Each image is one row-major block. A pixel's curve lies across all of them, so the curves of
    // a whole row are gathered first, reading each image's row in order, and then fitted one by one.
    std::vector<const double*> bases(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const CMx<double>& image = m_arrDataImages[static_cast<std::size_t>(i)];
        if (image.GetHeight() < iRows || image.GetWidth() != iColumns)
        {
            LogMessage("[CImageSpectroscopyImaging::CalculateStiffnessAndAdhesion] Image %d is not %d x %d",
                       i, iColumns, iRows);
            return;
        }
        bases[static_cast<std::size_t>(i)] = iRows > 0 ? image[0] : nullptr;
    }
    std::vector<double> rowCurves;
    try
    {
        rowCurves.resize(static_cast<std::size_t>(iColumns) * n);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage(
            "[CImageSpectroscopyImaging::CalculateStiffnessAndAdhesion] No memory for %d curves of %d points",
            iColumns, n);
        return;
    }
    auto pProgress = MakeProgress("Calculating Stiffness and Adhesion...", iRows);
    for (int r = 0; r < iRows; ++r)
    {
        for (int i = 0; i < n; ++i)
        {
            const double* pRow = bases[static_cast<std::size_t>(i)] + static_cast<std::size_t>(r) * iColumns;
            double* pPoint = rowCurves.data() + (n - 1 - i);
            for (int c = 0; c < iColumns; ++c)
                pPoint[static_cast<std::size_t>(c) * n] = pRow[c];
        }
        for (int c = 0; c < iColumns; ++c)
        {
            std::copy_n(rowCurves.data() + static_cast<std::size_t>(c) * n, n, pY);
            double lfLower = lfLowerFraction;
            double lfUpper = lfUpperFraction;
            pStiffness->m_mxData[r][c] = pCurve->FitSlope(iFitMode != 0, &lfLower, &lfUpper, scratch.data());
            if (bAdhesion && pAdhesion)
                pAdhesion->m_mxData[r][c] = pCurve->GetAdhesion();
        }
        StepProgress(pProgress.get());
    }
    if (bAdhesion && pAdhesion)
        pAdhesion->UpdateLimits();
    pStiffness->UpdateLimits();
}

void CImageSpectroscopyImaging::WriteDisplaySettings()
{
    CImageHeader* pHeader = GetHeader();
    if (const CSTMPalette* pPalette = GetPalette())
        pPalette->WriteToHeader(pHeader);
    pHeader->SetString(
        SECTION_MISCELLANEOUS, KEY_DISPLAY,
        DISPLAY_NAMES[m_iDisplayMode == DISPLAY_GAUSSIAN ? DISPLAY_GAUSSIAN : DISPLAY_MAX_MIN]);
    pHeader->SetString(
        SECTION_MISCELLANEOUS, KEY_SCALE,
        SCALE_NAMES[m_iScaleMode >= SCALE_NONE && m_iScaleMode <= SCALE_NORMALIZED_DERIVATIVE ? m_iScaleMode
                                                                                              : SCALE_NONE]);
    pHeader->SetBool(SECTION_MISCELLANEOUS, KEY_EXPAND, m_bExpanded);
    if (m_bExpanded)
        for (int iSlot = 0; iSlot < SHOWN_SLOTS; ++iSlot)
            pHeader->SetInt(SECTION_MISCELLANEOUS, KEY_SHOWN_IMAGES[iSlot], m_arrShownImages[iSlot]);
}

bool CImageSpectroscopyImaging::HasDisplaySettings() const
{
    return GetHeader()->HasKey(SECTION_MISCELLANEOUS, KEY_EXPAND);
}

void CImageSpectroscopyImaging::RemoveDisplaySettings()
{
    CImageHeader* pHeader = GetHeader();
    if (const CSTMPalette* pPalette = GetPalette())
        pPalette->RemoveFromHeader(pHeader);
    for (const char* pszKey : {KEY_DISPLAY, KEY_SCALE, KEY_EXPAND})
        pHeader->RemoveKey(SECTION_MISCELLANEOUS, pszKey);
    // Shown images of an earlier expanded save go too, so none is left behind.
    for (const char* pszKey : KEY_SHOWN_IMAGES)
        pHeader->RemoveKey(SECTION_MISCELLANEOUS, pszKey);
}

void CImageSpectroscopyImaging::ReadDisplaySettings(CSpectroscopyImagingLayoutView* pView)
{
    CImageHeader* pHeader = GetHeader();
    LoadPaletteFromHeader(false, nullptr);
    m_iDisplayMode = pHeader->GetString(SECTION_MISCELLANEOUS, KEY_DISPLAY) == DISPLAY_NAMES[DISPLAY_GAUSSIAN]
                         ? DISPLAY_GAUSSIAN
                         : DISPLAY_MAX_MIN;
    const CString scale = pHeader->GetString(SECTION_MISCELLANEOUS, KEY_SCALE);
    m_iScaleMode = SCALE_NONE;
    for (int i = SCALE_DERIVATIVE; i <= SCALE_NORMALIZED_DERIVATIVE; ++i)
        if (scale == SCALE_NAMES[i])
            m_iScaleMode = i;
    m_bExpanded = pHeader->GetBool(SECTION_MISCELLANEOUS, KEY_EXPAND);
    if (!m_bExpanded)
        return;
    for (int iSlot = 0; iSlot < SHOWN_SLOTS; ++iSlot)
        m_arrShownImages[iSlot] =
            static_cast<int>(std::trunc(pHeader->GetNumber(SECTION_MISCELLANEOUS, KEY_SHOWN_IMAGES[iSlot])));
    if (pView)
        pView->Relayout();
}
