#include "data/ImageSTMTrans.h"

#include <cmath>
#include <new>

#include "data/STMPalette.h"
#include "foundation/Units.h"
#include "platform/kits/xImage.h"

namespace
{
// Degrees to radians as the scan frame has always turned them.
constexpr double RADIANS_PER_DEGREE = 0.017453293005625408;

// The share of a position along count pixels; a single pixel lies at the start.
double Share(int index, int count)
{
    return count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
}

bool Converts(const CMeasure& quantity, const CString& unit)
{
    return ConvertUnitFactor(quantity.GetUnit().GetString(), unit.GetString()) != -1.0;
}
} // namespace

CImageSTMTrans::CImageSTMTrans()
{
    LoadDefaultPalette();
    ResetMask();
}

CGraph* CImageSTMTrans::CreateObject()
{
    return new (std::nothrow) CImageSTMTrans;
}

void CImageSTMTrans::SetSize(int rows, int columns)
{
    CImageSTM::SetSize(rows, columns);
    ResetMask();
}

void CImageSTMTrans::ResetMask()
{
    m_mxMask.SetSize(GetColumns(), GetRows());
    m_mxMask.Fill(0);
}

void CImageSTMTrans::FillMask(unsigned char value)
{
    m_mxMask.Fill(value);
}

void CImageSTMTrans::Clear()
{
    ZeroData();
    m_mxMask.Fill(0);
}

void CImageSTMTrans::UpdateLimits()
{
    const int rows = GetRows();
    const int columns = GetColumns();
    if (rows == 0 || columns == 0 || m_mxMask.GetHeight() != rows || m_mxMask.GetWidth() != columns)
        return;
    bool bAny = false;
    double lfMaximum = m_mxData[0][0];
    double lfMinimum = m_mxData[0][0];
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            if (!m_mxMask[r][c])
                continue;
            const double lfValue = m_mxData[r][c];
            if (!bAny)
            {
                lfMaximum = lfMinimum = lfValue;
                bAny = true;
            }
            else if (lfValue > lfMaximum)
                lfMaximum = lfValue;
            else if (lfValue < lfMinimum)
                lfMinimum = lfValue;
        }
    SetMaximum(lfMaximum);
    SetMinimum(lfMinimum);
    SetZAmplitude(CMeasure(lfMaximum - lfMinimum, GetZUnit()));
}

bool CImageSTMTrans::FillFromImage(const CMx<double>* pSource, const CMeasure& xSize, const CMeasure& ySize,
                                   const CMeasure& xCentre, const CMeasure& yCentre, double lfAngle,
                                   double lfXScale, double lfYScale, double lfValueFactor)
{
    Frame_t frame;
    const CString xUnit = GetXAmplitude().GetUnit();
    const CString yUnit = GetYAmplitude().GetUnit();
    if (!pSource || !GetFrame(&frame) || !Converts(xSize, xUnit) || !Converts(ySize, yUnit))
        return false;
    const double lfXSize = xSize.GetValue(xUnit.GetString());
    const double lfYSize = ySize.GetValue(yUnit.GetString());
    const double lfXCentre = xCentre.GetValue(xUnit.GetString());
    const double lfYCentre = yCentre.GetValue(yUnit.GetString());
    const double lfRadians = lfAngle * RADIANS_PER_DEGREE;
    const int rows = GetRows();
    const int columns = GetColumns();
    for (int i = 0; i < rows; ++i)
    {
        const double y = frame.lfYOffset + Share(i, rows) * frame.lfYAmplitude;
        for (int k = 0; k < columns; ++k)
        {
            // Columns run opposite to X, as in the acquired images.
            const double x = frame.lfXOffset + Share(k, columns) * frame.lfXAmplitude;
            double lfValue = 0.0;
            if (SampleRotated(*pSource, x, lfXCentre, lfXSize, y, lfYCentre, lfYSize, lfRadians, lfXScale,
                              lfYScale, &lfValue))
            {
                m_mxData[i][columns - 1 - k] = lfValue * lfValueFactor;
                m_mxMask[i][columns - 1 - k] = 1;
            }
        }
    }
    UpdateZAmplitude();
    return true;
}

bool SampleRotated(const CMx<double>& source, double x, double lfXCentre, double lfXSize, double y,
                   double lfYCentre, double lfYSize, double lfAngle, double lfXScale, double lfYScale,
                   double* pValue)
{
    if (lfXSize == 0.0 || lfYSize == 0.0 || lfXScale == 0.0 || lfYScale == 0.0)
        return false;
    const double dx = (x - lfXCentre) * lfXScale;
    const double dy = (y - lfYCentre) * lfYScale;
    const double u = (dx * std::cos(lfAngle) - dy * std::sin(lfAngle)) / lfXScale;
    const double v = (dx * std::sin(lfAngle) + dy * std::cos(lfAngle)) / lfYScale;
    // The source's column 0 lies at +size / 2, its last column at -size / 2.
    const double lfColumn = (1.0 - (u + lfXSize / 2.0) / lfXSize) * (source.GetWidth() - 1);
    const double lfRow = ((v + lfYSize / 2.0) / lfYSize) * (source.GetHeight() - 1);
    if (!(lfColumn >= 0.0) || !(lfRow >= 0.0) || std::floor(lfColumn) >= source.GetWidth() - 1 ||
        std::floor(lfRow) >= source.GetHeight() - 1)
        return false;
    if (pValue)
        *pValue = source.GetValueAt(lfColumn, lfRow);
    return true;
}

void CImageSTMTrans::DrawToImage(CxImage* pPicture) const
{
    const int rows = GetRows();
    const int columns = GetColumns();
    if (!pPicture || !pPicture->IsValid() || rows <= 0 || columns <= 0)
        return;
    const auto width = static_cast<long>(pPicture->GetWidth());
    const auto height = static_cast<long>(pPicture->GetHeight());
    if (!pPicture->Resample(columns, rows, CxImage::RESAMPLE_BILINEAR) || !pPicture->AlphaCreate())
        return;
    pPicture->Clear(0);
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y)
        {
            const int column = columns - 1 - x;
            if (!m_mxMask[y][column])
            {
                pPicture->AlphaSet(x, y, 0);
                continue;
            }
            pPicture->SetPixelColor(x, y, ColorOf(m_mxData[y][column]));
            pPicture->AlphaSet(x, y, 255);
        }
    pPicture->Resample(width, height, CxImage::RESAMPLE_BILINEAR);
}

COLORREF CImageSTMTrans::ColorOf(double lfValue) const
{
    const double lfMinimum = GetMinimum();
    const double lfRange = GetMaximum() - lfMinimum;
    // A flat image shows its first colour.
    const double lfIndex = lfRange != 0.0 ? 255.0 * (lfValue - lfMinimum) / lfRange : 0.0;
    const int index = lfIndex < 0.0 ? 0 : (lfIndex < 256.0 ? static_cast<int>(lfIndex) : 255);
    const CSTMPalette* pPalette = GetPalette();
    return pPalette ? pPalette->GetColor(index) : RGB(index, index, index);
}

bool CImageSTMTrans::GetFrame(Frame_t* pFrame)
{
    const CMeasure xAmplitude = GetXAmplitude();
    const CMeasure yAmplitude = GetYAmplitude();
    const CMeasure xOffset = GetFastScanOffset();
    const CMeasure yOffset = GetSlowScanOffset();
    const CString xUnit = xAmplitude.GetUnit();
    const CString yUnit = yAmplitude.GetUnit();
    if (!pFrame || !Converts(xOffset, xUnit) || !Converts(yOffset, yUnit))
        return false;
    pFrame->lfXOffset = xOffset.GetValue(xUnit.GetString());
    pFrame->lfYOffset = yOffset.GetValue(yUnit.GetString());
    pFrame->lfXAmplitude = xAmplitude.GetValue("");
    pFrame->lfYAmplitude = yAmplitude.GetValue("");
    return true;
}

bool CImageSTMTrans::GetColorAt(const Frame_t& frame, double x, double y, COLORREF* pColor) const
{
    const int rows = GetRows();
    const int columns = GetColumns();
    if (rows <= 0 || columns <= 0 || m_mxMask.GetHeight() != rows || m_mxMask.GetWidth() != columns ||
        !(frame.lfXAmplitude > 0.0) || !(frame.lfYAmplitude > 0.0))
        return false;
    const double lfX = (x - frame.lfXOffset) / frame.lfXAmplitude;
    const double lfY = (y - frame.lfYOffset) / frame.lfYAmplitude;
    if (!(lfX >= 0.0 && lfX <= 1.0 && lfY >= 0.0 && lfY <= 1.0))
        return false;
    // Columns run opposite to X, as the paste puts them.
    const int column = columns - 1 - static_cast<int>(std::lround(lfX * (columns - 1)));
    const int row = static_cast<int>(std::lround(lfY * (rows - 1)));
    if (!m_mxMask[row][column])
        return false;
    if (pColor)
        *pColor = ColorOf(m_mxData[row][column]);
    return true;
}
