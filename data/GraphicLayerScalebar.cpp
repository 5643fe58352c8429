#include "data/GraphicLayerScalebar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "foundation/ParametersFile.h"
#include "foundation/Rounding.h"
#include "foundation/Units.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/Pen.h"

namespace
{
constexpr const char* KEY_POSITION = "Position";
constexpr const char* KEY_COLOR = "Color";
constexpr const char* KEY_DEFAULT_COLOR = "Default Color";
constexpr const char* KEY_SIZE_X = "Size X";
constexpr const char* KEY_SIZE_Y = "Size Y";
constexpr const char* FONT_FACE = "Times New Roman";
// Pixel sizes that differ by more than this are not square.
constexpr double SQUARE_PIXEL_TOLERANCE = 0.00001;
// Pictures brighter than this on average get black figures.
constexpr int BRIGHT_PICTURE = 128;

double Clamp01(double value)
{
    return value <= 0.0 ? 0.0 : (value >= 1.0 ? 1.0 : value);
}

BOOL CreateLabelFont(CFont* pFont, int height, int escapement)
{
    return pFont->CreateFont(-height, 0, escapement, escapement, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                             FONT_FACE);
}

// The height of a font in which the text is as long as the length: measured in a font of the
// length's height and scaled.
int FitFontHeight(CDC* pDC, const CString& text, int length, int escapement)
{
    CFont probe;
    if (!CreateLabelFont(&probe, length, escapement))
        return length;
    CFont* pOld = pDC->SelectObject(&probe);
    const int width = pDC->GetTextExtent(text).cx;
    pDC->SelectObject(pOld);
    if (width <= 0)
        return length;
    return RoundToNearestInt(static_cast<double>(length) * length / width);
}

// Black over a bright part of the image's drawn picture, white over a dark one, black without a
// picture; false when the region holds no pixel of the picture. Rows and columns are device
// pixels of the drawn image, rows counted from its top.
bool ChooseColor(const CImageSTM* pImage, int firstRow, int lastRow, int firstColumn, int lastColumn,
                 COLORREF* pColor)
{
    const BITMAPINFOHEADER* pInfo = pImage->m_pBitmapInfo;
    if (!pImage->m_pBitmapBits || !pInfo || (pInfo->biBitCount != 24 && pInfo->biBitCount != 32))
    {
        *pColor = RGB(0, 0, 0);
        return true;
    }
    const int width = pInfo->biWidth;
    const int height = std::abs(pInfo->biHeight);
    const int bytesPerPixel = pInfo->biBitCount / 8;
    const long long stride = ((static_cast<long long>(width) * pInfo->biBitCount + 31) / 32) * 4;
    long long sum = 0;
    long long count = 0;
    for (int row = std::max(firstRow, 0); row <= std::min(lastRow, height - 1); ++row)
    {
        const BYTE* pRow = pImage->m_pBitmapBits + (height - 1 - row) * stride;
        for (int column = std::max(firstColumn, 0); column <= std::min(lastColumn, width - 1); ++column)
        {
            const BYTE* pPixel = pRow + static_cast<long long>(column) * bytesPerPixel;
            sum += pPixel[0] + pPixel[1] + pPixel[2];
            count += 3;
        }
    }
    if (count == 0)
        return false;
    *pColor = sum / count >= BRIGHT_PICTURE ? RGB(0, 0, 0) : RGB(255, 255, 255);
    return true;
}

void FillBand(CDC* pDC, CBrush* pBrush, int left, int top, int right, int bottom)
{
    const RECT rect{left, top, right, bottom};
    pDC->FillRect(&rect, pBrush);
}
} // namespace

CGraphicLayerScalebar::CGraphicLayerScalebar(CString name)
    : CGraphicLayer(name), m_ptPosition(0.2, 0.9), m_crColor(RGB(255, 255, 255)), m_bDefaultColor(true),
      m_lfSizeX(DEFAULT_SIZE), m_lfSizeY(DEFAULT_SIZE), m_bTwoAxes(false)
{
}

CGraphicLayerScalebar::CGraphicLayerScalebar(const CGraphicLayerScalebar* pSource)
    : CGraphicLayer(pSource), m_ptPosition(0.2, 0.9), m_crColor(RGB(255, 255, 255)), m_bDefaultColor(true),
      m_lfSizeX(DEFAULT_SIZE), m_lfSizeY(DEFAULT_SIZE), m_bTwoAxes(false)
{
    if (!pSource)
        return;
    m_ptPosition = pSource->m_ptPosition;
    m_crColor = pSource->m_crColor;
    m_bDefaultColor = pSource->m_bDefaultColor;
    m_lfSizeX = pSource->m_lfSizeX;
    m_lfSizeY = pSource->m_lfSizeY;
}

void CGraphicLayerScalebar::ReadFromHeader(CImageHeader*, CString description)
{
    if (GetItem(description, ITEM_ACTIVE) == "No")
        m_bActive = FALSE;
}

void CGraphicLayerScalebar::SetPositionFromPixel(int start, int total, int length, bool bHorizontal)
{
    if (total <= 0)
        return;
    const double fraction = (start + length * 0.5) / total;
    if (bHorizontal)
        m_ptPosition.x = fraction;
    else
        m_ptPosition.y = fraction;
}

void CGraphicLayerScalebar::SaveSettings(CParametersFile* pFile) const
{
    if (!pFile)
        return;
    pFile->SetRealPoint(SECTION_SETTINGS, KEY_POSITION, m_ptPosition.x, m_ptPosition.y);
    pFile->SetColor(SECTION_SETTINGS, KEY_COLOR, m_crColor);
    pFile->SetBool(SECTION_SETTINGS, KEY_DEFAULT_COLOR, m_bDefaultColor);
    pFile->SetNumber(SECTION_SETTINGS, KEY_SIZE_X, m_lfSizeX);
    pFile->SetNumber(SECTION_SETTINGS, KEY_SIZE_Y, m_lfSizeY);
}

void CGraphicLayerScalebar::LoadSettings(CParametersFile* pFile)
{
    if (!pFile)
        return;
    if (pFile->HasKey(SECTION_SETTINGS, KEY_POSITION))
    {
        const CRealPoint position = pFile->GetRealPoint(SECTION_SETTINGS, KEY_POSITION);
        m_ptPosition = CRealPoint(Clamp01(position.x), Clamp01(position.y));
    }
    if (pFile->HasKey(SECTION_SETTINGS, KEY_COLOR))
        m_crColor = pFile->GetColor(SECTION_SETTINGS, KEY_COLOR);
    if (pFile->HasKey(SECTION_SETTINGS, KEY_DEFAULT_COLOR))
        m_bDefaultColor = pFile->GetBool(SECTION_SETTINGS, KEY_DEFAULT_COLOR);
    m_lfSizeX = ReadSize(pFile, KEY_SIZE_X);
    m_lfSizeY = ReadSize(pFile, KEY_SIZE_Y);
}

double CGraphicLayerScalebar::ReadSize(CParametersFile* pFile, const char* pszKey)
{
    if (!pFile->HasKey(SECTION_SETTINGS, pszKey))
        return DEFAULT_SIZE;
    // A fraction of the picture: more than all of it is all of it; none or a damaged value is
    // the default.
    const double size = pFile->GetNumber(SECTION_SETTINGS, pszKey);
    if (!std::isfinite(size) || size <= 0.0)
    {
        LogMessage("[CGraphicLayerScalebar::LoadSettings] %s \"%s\" refused", pszKey,
                   pFile->GetString(SECTION_SETTINGS, pszKey).GetString());
        return DEFAULT_SIZE;
    }
    return std::min(size, 1.0);
}

void CGraphicLayerScalebar::RemoveSettings(CParametersFile* pFile) const
{
    if (pFile)
        pFile->RemoveSection(SECTION_SETTINGS);
}

CString CGraphicLayerScalebar::FormatLength(const CMeasure& measure, double fraction)
{
    const CMeasure length =
        CMeasure(std::fabs(measure.GetValue("") * fraction), measure.GetUnit()).GetNormalized();
    const double value = RoundToSignificantDigits(length.GetValue(""), 2);
    const char* pszFormat = value >= 10.0 ? "%.0lf%s" : (value >= 1.0 ? "%.1lf%s" : "%.2lf%s");
    CString text;
    text.Format(pszFormat, value, length.GetUnit().GetString());
    return text;
}

CString CGraphicLayerScalebar::GetXText() const
{
    return m_pImage ? FormatLength(m_pImage->GetXAmplitude(), m_lfSizeX) : CString();
}

CString CGraphicLayerScalebar::GetYText() const
{
    return m_pImage ? FormatLength(m_pImage->GetYAmplitude(), m_lfSizeY) : CString();
}

bool CGraphicLayerScalebar::NeedsTwoAxes() const
{
    if (!m_pImage)
        return false;
    if (m_pImage->Has3dModesSettings())
        return true;
    const CMeasure x = m_pImage->GetXAmplitude().GetNormalized();
    const CMeasure y = m_pImage->GetYAmplitude().GetNormalized();
    const double factor = ConvertUnitFactor(x.GetUnit().GetString(), y.GetUnit().GetString());
    if (factor == -1.0)
        return true;
    const double pixelX = RoundToSignificantDigits(x.GetValue("") / std::max(m_pImage->GetColumns(), 1), 3);
    const double pixelY = RoundToSignificantDigits(y.GetValue("") / std::max(m_pImage->GetRows(), 1), 3);
    return std::fabs(factor * pixelX - pixelY) > SQUARE_PIXEL_TOLERANCE;
}

int CGraphicLayerScalebar::PlaceInside(double fraction, int total, int length, bool bHorizontal)
{
    int start = static_cast<int>(fraction * total - length * 0.5);
    if (start < 0)
    {
        start = 0;
        SetPositionFromPixel(start, total, length, bHorizontal);
    }
    if (start + length >= total)
    {
        start = total - length - 1;
        SetPositionFromPixel(start, total, length, bHorizontal);
    }
    return start;
}

CGraphicLayerScalebar::Geometry_t CGraphicLayerScalebar::ComputeBarGeometry(SIZE size)
{
    Geometry_t geometry{};
    geometry.iLengthX = static_cast<int>(m_lfSizeX * size.cx);
    geometry.iLeft = PlaceInside(m_ptPosition.x, size.cx, geometry.iLengthX, true);
    geometry.iLineY = static_cast<int>(size.cy * m_ptPosition.y);
    geometry.iTop = geometry.iLineY;
    return geometry;
}

CGraphicLayerScalebar::Geometry_t CGraphicLayerScalebar::ComputeAxesGeometry(SIZE size)
{
    Geometry_t geometry{};
    geometry.iLengthX = static_cast<int>(m_lfSizeX * size.cx);
    geometry.iLengthY = static_cast<int>(m_lfSizeY * size.cy);
    geometry.iLeft = PlaceInside(m_ptPosition.x, size.cx, geometry.iLengthX, true);
    geometry.iTop = PlaceInside(m_ptPosition.y, size.cy, geometry.iLengthY, false);
    geometry.iLineY = static_cast<int>(m_ptPosition.y * size.cy);
    return geometry;
}

void CGraphicLayerScalebar::Draw(CDC* pDC, SIZE size, int, int x, int y)
{
    if (!m_bActive || !m_pImage || !pDC)
        return;
    if (NeedsTwoAxes())
    {
        DrawTwoAxes(pDC, size, x, y);
        m_bTwoAxes = true;
        return;
    }
    m_bTwoAxes = false;
    const CString text = GetXText();
    const Geometry_t bar = ComputeBarGeometry(size);
    const int length = bar.iLengthX;
    const int left = bar.iLeft;
    const int lineY = bar.iLineY;
    // A bar too short for a pixel has no label height either.
    if (length <= 0)
        return;
    const int labelHeight = FitFontHeight(pDC, text, length, 0);
    COLORREF color = m_crColor;
    if (m_bDefaultColor &&
        !ChooseColor(m_pImage, lineY - labelHeight, lineY + length / 4, left, left + length - 1, &color))
        return;
    CBrush brush(color);
    const int xl = left + x;
    const int yl = lineY + y;
    FillBand(pDC, &brush, xl, yl - 2, xl + length, yl + 2);
    FillBand(pDC, &brush, xl, yl - 2, xl + 2, yl + length / 6);
    FillBand(pDC, &brush, xl + length - 2, yl - 2, xl + length, yl + length / 6);
    for (const int tick : {xl + length / 4, xl + length / 2, xl + 3 * length / 4})
        FillBand(pDC, &brush, tick - 1, yl - 2, tick + 1, yl + length / 8);
    CFont font;
    if (!CreateLabelFont(&font, labelHeight, 0))
        return;
    CFont* pOldFont = pDC->SelectObject(&font);
    const COLORREF oldColor = pDC->SetTextColor(color);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const UINT oldAlign = pDC->SetTextAlign(TA_BOTTOM | TA_CENTER);
    pDC->TextOut(x + static_cast<int>(m_ptPosition.x * size.cx), yl, text);
    pDC->SetTextAlign(oldAlign);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(pOldFont);
}

void CGraphicLayerScalebar::DrawTwoAxes(CDC* pDC, SIZE size, int x, int y)
{
    if (!m_pImage || !pDC)
        return;
    const CString textX = GetXText();
    const CString textY = GetYText();
    const Geometry_t axes = ComputeAxesGeometry(size);
    if (axes.iLengthX <= 0 || axes.iLengthY <= 0)
        return;
    const int heightX = FitFontHeight(pDC, textX, axes.iLengthX, 0);
    const int heightY = FitFontHeight(pDC, textY, axes.iLengthY, 900);
    COLORREF color = m_crColor;
    if (m_bDefaultColor && !ChooseColor(m_pImage, axes.iTop, axes.iTop + axes.iLengthY - 1, axes.iLeft,
                                        axes.iLeft + axes.iLengthX - 1, &color))
        return;
    const int xc = axes.iLeft + x;
    const int yc = axes.iLineY + y;
    CPen pen(PS_SOLID, 3, color);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(xc + axes.iLengthX, yc);
    pDC->LineTo(xc, yc);
    pDC->LineTo(xc, yc - axes.iLengthY);
    pDC->SelectObject(pOldPen);
    CFont fontX;
    CFont fontY;
    if (!CreateLabelFont(&fontX, heightX, 0) || !CreateLabelFont(&fontY, heightY, 900))
        return;
    const COLORREF oldColor = pDC->SetTextColor(color);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CFont* pOldFont = pDC->SelectObject(&fontX);
    const UINT oldAlign = pDC->SetTextAlign(TA_TOP | TA_LEFT);
    pDC->TextOut(xc, yc, textX);
    pDC->SelectObject(&fontY);
    pDC->SetTextAlign(TA_BOTTOM | TA_LEFT);
    pDC->TextOut(xc, yc, textY);
    pDC->SetTextAlign(oldAlign);
    pDC->SelectObject(pOldFont);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
}
