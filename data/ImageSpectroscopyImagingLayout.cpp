#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>

#include "data/ImageSpectroscopyImaging.h"
#include "data/STMPalette.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Rounding.h"
#include "platform/ui/DC.h"
#include "platform/ui/Dib.h"
#include "platform/ui/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Wnd.h"

namespace
{
constexpr const char* LABEL_FONT = "Times New Roman";
// The band under a cell that holds its label.
constexpr int LABEL_BAND = 12;
// The mosaic's grid positions that cell 0 covers, twice as wide and high as the others.
constexpr int TOPOGRAPHY_POSITIONS[] = {19, 20, 27, 28};

int RoundUpToFour(int iValue)
{
    return (std::max(iValue, 0) + 3) / 4 * 4;
}

// The label font selected into the DC, with an opaque background, for as long as it lives.
class CLabelFont
{
public:
    CLabelFont(CDC* pDC, int iHeight) : m_pDC(pDC)
    {
        m_font.CreateFont(iHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, LABEL_FONT);
        m_pOldFont = m_pDC->SelectObject(&m_font);
        m_pDC->SetBkMode(OPAQUE);
    }
    ~CLabelFont() { m_pDC->SelectObject(m_pOldFont); }
    CLabelFont(const CLabelFont&) = delete;
    CLabelFont& operator=(const CLabelFont&) = delete;

private:
    CDC* m_pDC;
    CFont m_font;
    CFont* m_pOldFont = nullptr;
};
} // namespace

void CImageSpectroscopyImaging::GetBitmapSize(int* pWidth, int* pHeight) const
{
    if (pWidth)
        *pWidth = RoundUpToFour(GetNumberOfColumns());
    if (pHeight)
        *pHeight = RoundUpToFour(GetNumberOfRows());
}

void CImageSpectroscopyImaging::FreeBitmaps()
{
    m_arrBitmaps.clear();
    m_arrBitmapHeaders.clear();
}

void CImageSpectroscopyImaging::AllocateBitmaps()
{
    FreeBitmaps();
    const auto n = static_cast<std::size_t>(std::max(GetNumberOfImages(), 1));
    int iWidth = 0;
    int iHeight = 0;
    GetBitmapSize(&iWidth, &iHeight);
    const std::size_t bytes = static_cast<std::size_t>(iWidth) * static_cast<std::size_t>(iHeight) * 3;
    const BITMAPINFOHEADER header = MakeBitmapInfoHeader(iWidth, iHeight, 24, static_cast<DWORD>(bytes));
    try
    {
        m_arrBitmapHeaders.assign(n, header);
        m_arrBitmaps.resize(n);
        for (std::vector<BYTE>& bitmap : m_arrBitmaps)
            bitmap.assign(bytes, 0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CImageSpectroscopyImaging::AllocateBitmaps] No memory for %zu bitmaps of %d x %d", n,
                   iWidth, iHeight);
        ShowMessageBox("No enough memory for bitmap bits!", MB_ICONERROR);
    }
}

const BYTE* CImageSpectroscopyImaging::GetBitmapBits(int iImage) const
{
    if (iImage < 0 || iImage >= static_cast<int>(m_arrBitmaps.size()) ||
        m_arrBitmaps[static_cast<std::size_t>(iImage)].empty())
        return nullptr;
    return m_arrBitmaps[static_cast<std::size_t>(iImage)].data();
}

const BITMAPINFOHEADER* CImageSpectroscopyImaging::GetBitmapHeader(int iImage) const
{
    if (iImage < 0 || iImage >= static_cast<int>(m_arrBitmapHeaders.size()))
        return nullptr;
    return &m_arrBitmapHeaders[static_cast<std::size_t>(iImage)];
}

std::array<BYTE, 3 * 256> CImageSpectroscopyImaging::GetBitmapColourBytes() const
{
    std::array<BYTE, 3 * 256> bytes{};
    const CSTMPalette* pPalette = GetPalette();
    for (int i = 0; i < 256; ++i)
    {
        const PALETTEENTRY entry =
            pPalette ? pPalette->GetEntry(i)
                     : PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
        bytes[static_cast<std::size_t>(3 * i)] = entry.peBlue;
        bytes[static_cast<std::size_t>(3 * i) + 1] = entry.peGreen;
        bytes[static_cast<std::size_t>(3 * i) + 2] = entry.peRed;
    }
    return bytes;
}

void CImageSpectroscopyImaging::PutBitmapLines(int iBitmap, int iFirstLine, int iEndLine,
                                               const std::vector<BYTE>& line)
{
    if (iBitmap < 0 || iBitmap >= static_cast<int>(m_arrBitmaps.size()) || line.empty())
        return;
    std::vector<BYTE>& bitmap = m_arrBitmaps[static_cast<std::size_t>(iBitmap)];
    const std::size_t nLineBytes = line.size();
    const int iLines = static_cast<int>(bitmap.size() / nLineBytes);
    for (int iLine = std::max(iFirstLine, 0); iLine < std::min(iEndLine, iLines); ++iLine)
        std::memcpy(bitmap.data() + static_cast<std::size_t>(iLine) * nLineBytes, line.data(), nLineBytes);
}

void CImageSpectroscopyImaging::StretchBitmap(CDC* pDC, int iImage, const RECT& target, int iFirstLine,
                                              int iEndLine, bool bPrinter)
{
    const BYTE* pBits = GetBitmapBits(iImage);
    const BITMAPINFOHEADER* pHeader = GetBitmapHeader(iImage);
    if (!pDC || !pBits || !pHeader || iEndLine <= iFirstLine)
        return;
    const int iSourceWidth = static_cast<int>(pHeader->biWidth);
    const int iWidth = target.right - target.left;
    const int iHeight = target.bottom - target.top;
    const int iLines = iEndLine - iFirstLine;
    // Without a drawing handle the halftone stretch stands in for DrawDib.
    if (bPrinter || !DrawDibDraw(m_hDrawDib, pDC->GetSafeHdc(), target.left, target.top, iWidth, iHeight,
                                 pHeader, pBits, 0, iFirstLine, iSourceWidth, iLines, DDF_HALFTONE))
    {
        const int iMode = pDC->SetStretchBltMode(bPrinter ? COLORONCOLOR : HALFTONE);
        StretchDIBits(pDC->GetSafeHdc(), target.left, target.top, iWidth, iHeight, 0, iFirstLine,
                      iSourceWidth, iLines, pBits, reinterpret_cast<const BITMAPINFO*>(pHeader),
                      DIB_PAL_COLORS, SRCCOPY);
        pDC->SetStretchBltMode(iMode);
    }
}

void CImageSpectroscopyImaging::DrawImage(CDC* pDC, int iImage, int iCell, bool bPrinter, int iLabelPoint)
{
    const BITMAPINFOHEADER* pHeader = GetBitmapHeader(iImage);
    if (!pDC || !GetBitmapBits(iImage) || !pHeader)
        return;
    const int iLeft = GetCellLeft(iCell);
    const int iTop = GetCellTop(iCell);
    const int iWidth = GetCellWidth(iCell);
    const int iHeight = GetCellHeight(iCell);
    StretchBitmap(pDC, iImage, RECT{iLeft, iTop, iLeft + iWidth, iTop + iHeight}, 0,
                  std::abs(static_cast<int>(pHeader->biHeight)), bPrinter);
    CString label = "Topography";
    if (iImage != 0)
        label.Format("%.3f", GetRampValue(iLabelPoint - 1).GetValue(""));
    RECT band = {iLeft, iTop + iHeight, iLeft + iWidth, iTop + iHeight + LABEL_BAND};
    pDC->DrawText(label, &band, DT_CENTER | DT_SINGLELINE | DT_NOCLIP);
}

void CImageSpectroscopyImaging::DrawShownImage(CDC* pDC, int iSlot, int iLabelPoint)
{
    if (!pDC || iSlot < 0 || iSlot >= SHOWN_SLOTS)
        return;
    const CLabelFont font(pDC, m_iLabelFontHeight);
    const int iShown = m_arrShownImages[iSlot];
    DrawImage(pDC, iShown, iSlot + 1, false, iLabelPoint == -1 ? iShown : iLabelPoint);
}

void CImageSpectroscopyImaging::DrawTopography(CDC* pDC)
{
    DrawImage(pDC, 0, 0, false, 0);
}

void CImageSpectroscopyImaging::ForEachDrawnImage(
    const std::function<void(int iImage, int iCell, int iLabelPoint)>& draw) const
{
    draw(0, 0, 0);
    if (m_bExpanded)
    {
        for (int iSlot = 0; iSlot < SHOWN_SLOTS; ++iSlot)
            draw(m_arrShownImages[iSlot], iSlot + 1, m_arrShownImages[iSlot]);
        return;
    }
    const double lfStep = GetThumbnailStep();
    const int n = std::min(GetNumberOfPointsPerRamp(), MOSAIC_CELLS - 1);
    for (int i = 0; i < n; ++i)
    {
        const int k = RoundToNearestInt(i * lfStep);
        draw(k + 1, i + 1, k + 1);
    }
}

void CImageSpectroscopyImaging::DrawImages(CDC* pDC, bool bPrinter)
{
    if (!pDC)
        return;
    const CLabelFont font(pDC, m_iLabelFontHeight);
    ForEachDrawnImage([&](int iImage, int iCell, int iLabelPoint)
                      { DrawImage(pDC, iImage, iCell, bPrinter, iLabelPoint); });
}

void CImageSpectroscopyImaging::DrawBitmapLines(CDC* pDC, int iFirstLine, int iEndLine)
{
    int iWidth = 0;
    int iHeight = 0;
    GetBitmapSize(&iWidth, &iHeight);
    iFirstLine = std::max(iFirstLine, 0);
    iEndLine = std::min(iEndLine, iHeight);
    if (!pDC || iEndLine <= iFirstLine)
        return;
    ForEachDrawnImage(
        [&](int iImage, int iCell, int)
        {
            // Line L from the bottom is row H - 1 - L of the cell's stretch from the top; the
            // target rows that show lines [first, end) begin where a whole stretch's would.
            const int iTop = GetCellTop(iCell);
            const int iCellHeight = GetCellHeight(iCell);
            const auto edge = [&](int iLine)
            {
                const long long lNumerator = static_cast<long long>(iHeight - iLine) * iCellHeight;
                return iTop + static_cast<int>((lNumerator + iHeight - 1) / iHeight);
            };
            const RECT target = {GetCellLeft(iCell), edge(iEndLine), GetCellLeft(iCell) + GetCellWidth(iCell),
                                 edge(iFirstLine)};
            StretchBitmap(pDC, iImage, target, iFirstLine, iEndLine, false);
        });
}

int CImageSpectroscopyImaging::GetCellLeft(int iCell) const
{
    return iCell >= 0 && iCell < MOSAIC_CELLS ? m_arrCellLeft[iCell] : 0;
}

int CImageSpectroscopyImaging::GetCellTop(int iCell) const
{
    return iCell >= 0 && iCell < MOSAIC_CELLS ? m_arrCellTop[iCell] : 0;
}

int CImageSpectroscopyImaging::GetCellWidth(int iCell) const
{
    return iCell == 0 && !m_bExpanded ? 2 * m_iCellWidth : m_iCellWidth;
}

int CImageSpectroscopyImaging::GetCellHeight(int iCell) const
{
    return iCell == 0 && !m_bExpanded ? 2 * m_iCellHeight : m_iCellHeight;
}

RECT CImageSpectroscopyImaging::GetCellRect(int iCell) const
{
    const int iLeft = GetCellLeft(iCell);
    const int iTop = GetCellTop(iCell);
    return RECT{iLeft, iTop, iLeft + GetCellWidth(iCell), iTop + GetCellHeight(iCell)};
}

HWND CImageSpectroscopyImaging::GetCellWindow(int iSlot) const
{
    return iSlot >= 0 && iSlot < SHOWN_SLOTS ? m_arrCellWindows[iSlot] : nullptr;
}

void CImageSpectroscopyImaging::SetCellWindow(HWND hWnd, int iSlot)
{
    if (iSlot >= 0 && iSlot < SHOWN_SLOTS)
        m_arrCellWindows[iSlot] = hWnd;
}

int CImageSpectroscopyImaging::GetShownImage(int iSlot) const
{
    return iSlot >= 0 && iSlot < SHOWN_SLOTS ? m_arrShownImages[iSlot] : 0;
}

void CImageSpectroscopyImaging::SetShownImage(int iImage, int iSlot)
{
    if (iSlot >= 0 && iSlot < SHOWN_SLOTS)
        m_arrShownImages[iSlot] = iImage;
}

void CImageSpectroscopyImaging::ResetShownImages()
{
    const int n = GetNumberOfPointsPerRamp();
    m_arrShownImages[0] = 1;
    m_arrShownImages[1] = (n + 1) / 2;
    m_arrShownImages[2] = n;
}

void CImageSpectroscopyImaging::ComputeLayout(int iLeft, int iTop, int iRight, int iBottom)
{
    const int W = std::max(iRight - iLeft + 1, 1);
    const int H = std::max(iBottom - iTop + 1, 1);
    const int cw = m_bExpanded ? W / 2 : W / 8;
    const int ch = m_bExpanded ? H / 2 : H / 6;
    const int s = std::min(cw, ch);
    const int iCell = std::max(s > 80 ? s - 20 : s - s / 4, 1);
    m_iCellWidth = iCell;
    m_iCellHeight = iCell;
    m_iLabelFontHeight = std::min(m_bExpanded ? s / 6 : s / 4, 20);
    const int m = (cw - iCell + 1) / 2;
    if (m_bExpanded)
    {
        m_arrCellLeft[0] = iLeft + m;
        m_arrCellTop[0] = iTop + H - ch;
        m_arrCellLeft[1] = iLeft + cw + m;
        m_arrCellTop[1] = iTop + H - ch;
        m_arrCellLeft[2] = iLeft + m;
        m_arrCellTop[2] = iTop + H - 2 * ch;
        m_arrCellLeft[3] = iLeft + cw + m;
        m_arrCellTop[3] = iTop + H - 2 * ch;
    }
    else
    {
        int iNext = 1;
        for (int p = 0; p < 48 && iNext < MOSAIC_CELLS; ++p)
        {
            if (std::find(std::begin(TOPOGRAPHY_POSITIONS), std::end(TOPOGRAPHY_POSITIONS), p) !=
                std::end(TOPOGRAPHY_POSITIONS))
                continue;
            m_arrCellLeft[iNext] = iLeft + cw * (p % 8) + m;
            m_arrCellTop[iNext] = iTop + H - ch * (p / 8 + 1);
            ++iNext;
        }
        m_arrCellLeft[0] = (m_arrCellLeft[4] + m_arrCellLeft[5] + iCell) / 2 - iCell;
        m_arrCellTop[0] = iTop + H - 4 * ch + (ch - iCell + 1) / 2;
    }
    const int R = GetNumberOfRows();
    const int C = GetNumberOfColumns();
    if (R > 0 && C > 0)
    {
        if (R < C)
            m_iCellHeight = std::max(m_iCellWidth * R / C, 1);
        else if (R > C)
            m_iCellWidth = std::max(m_iCellHeight * C / R, 1);
    }
    if (!m_bExpanded)
        return;
    for (int iSlot = 0; iSlot < SHOWN_SLOTS; ++iSlot)
        if (CWnd* pCellWindow = CWnd::FromHandle(m_arrCellWindows[iSlot]))
            pCellWindow->MoveWindow(GetCellLeft(iSlot + 1), GetCellTop(iSlot + 1) + m_iCellHeight,
                                    std::max(m_iCellWidth / 8, 20), 20, FALSE);
}
