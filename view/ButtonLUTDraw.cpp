#include "view/ButtonLUTDraw.h"

#include <cmath>

#include "foundation/DrawingHelpers.h"
#include "foundation/MessageBoxes.h"
#include "platform/ui/Brush.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/MetaFileDC.h"
#include "platform/ui/Pen.h"

namespace
{
constexpr int ENTRIES = CSTMPalette::NUMBER_OF_ENTRIES;
constexpr COLORREF RULER_STRIP = RGB(192, 192, 192);
constexpr COLORREF BLACK = RGB(0, 0, 0);

void Line(CDC* pDC, int x0, int y0, int x1, int y1)
{
    pDC->MoveTo(x0, y0);
    pDC->LineTo(x1, y1);
}
} // namespace

COLORREF CButtonLUTDraw::EntryColor(int index) const
{
    if (!m_pPalette)
        return RGB(index, index, index);
    return m_pPalette->GetColor(index);
}

void CButtonLUTDraw::DrawBar(CDC* pDC, const RECT& rect, bool bVertical) const
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    for (int i = 0; i < ENTRIES; ++i)
    {
        if (bVertical)
        {
            const int top = rect.bottom - (i + 1) * height / ENTRIES;
            const int bottom = rect.bottom - i * height / ENTRIES;
            pDC->FillSolidRect(rect.left, top, width, bottom - top, EntryColor(i));
        }
        else
        {
            const int left = rect.left + i * width / ENTRIES;
            const int right = rect.left + (i + 1) * width / ENTRIES;
            pDC->FillSolidRect(left, rect.top, right - left, height, EntryColor(i));
        }
    }
}

void CButtonLUTDraw::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    if (!pDC)
        return;
    const RECT client = lpDrawItemStruct->rcItem;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const bool bVertical = height > width;
    DrawBar(pDC, client, bVertical);
    if (!m_bRuler)
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 2, BLACK);
    CPen* pOldPen = pDC->SelectObject(&pen);
    if (bVertical)
    {
        const int strip = width / 3;
        pDC->FillSolidRect(client.left, client.top, strip, height, RULER_STRIP);
        Line(pDC, client.left, client.top, client.right, client.top);
        Line(pDC, client.left, client.bottom - 1, client.right, client.bottom - 1);
        Line(pDC, client.left, client.top + height / 2, client.left + strip, client.top + height / 2);
        for (int k : {1, 2, 4, 5})
            Line(pDC, client.left, client.top + k * height / 6, client.left + strip / 2,
                 client.top + k * height / 6);
        Line(pDC, client.left + strip, client.top, client.left + strip, client.bottom);
        Line(pDC, client.right - 1, client.top, client.right - 1, client.bottom);
    }
    else
        for (int k = 0; k <= 6; ++k)
        {
            const int x = client.left + k * (width - 1) / 6;
            Line(pDC, x, client.top, x, client.top + (k == 3 ? height / 3 : height / 6));
        }
    pDC->SelectObject(pOldPen);
}

void CButtonLUTDraw::DrawColorTable(CDC* pDC, const CString& minText, const CString& maxText, int width,
                                    int height, int dx, int dy)
{
    if (!pDC)
        return;
    if (width == -1 && height == -1 && m_hWnd)
    {
        RECT client = {};
        GetClientRect(&client);
        width = client.right;
        height = client.bottom;
    }
    const int barWidth = (width * 2 / 3) & ~3;
    const int left = dx + width - barWidth;
    const RECT bar = {left, dy, left + barWidth, dy + height};
    DrawBar(pDC, bar, true);
    if (!m_bRuler)
        return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, BLACK);
    CPen* pOldPen = pDC->SelectObject(&pen);
    DrawRect(pDC, bar.left - 1, bar.top - 1, bar.right, bar.bottom);
    const int third = width - barWidth;
    for (int k = 0; k <= 6; ++k)
    {
        const int y = dy + k * height / 6;
        const int length = k % 3 == 0 ? third : third / 2;
        Line(pDC, bar.left - length, y, bar.left, y);
    }
    pDC->SelectObject(pOldPen);
    CFont font;
    CreateLogicalFont(font, 6, 14, "Times New Roman", 0, 400, false);
    CFont* pOldFont = pDC->SelectObject(&font);
    pDC->SetTextColor(BLACK);
    pDC->SetBkMode(TRANSPARENT);
    const int b = static_cast<int>(std::trunc((1.15 * height - height) / 2));
    RECT above = {dx - 2 * b, dy - b, dx + width, dy - 1};
    RECT below = {dx - 2 * b, dy + height + 5, dx + width, dy + height + 5 + b - 1};
    pDC->DrawText(maxText, &above, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
    pDC->DrawText(minText, &below, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
    pDC->SelectObject(pOldFont);
}

BOOL CButtonLUTDraw::CopyToClipboard(const CString& minText, const CString& maxText)
{
    CMetaFileDC recording;
    if (!recording.CreateEnhanced(nullptr, nullptr, nullptr, METAFILE_DESCRIPTION))
        return FALSE;
    // The recording's frame starts at its origin: the bar moves down by the label's height, so
    // that the maximum above it stays inside.
    RECT client = {};
    GetClientRect(&client);
    const int labelHeight = static_cast<int>(std::trunc((1.15 * client.bottom - client.bottom) / 2));
    DrawColorTable(&recording, minText, maxText, client.right, client.bottom, 0,
                   m_bRuler ? labelHeight + 1 : 0);
    HENHMETAFILE hRecording = recording.CloseEnhanced();
    if (!OpenClipboard(m_hWnd))
    {
        DeleteEnhMetaFile(hRecording);
        ShowMessage(MESSAGE_NO_CLIPBOARD);
        return FALSE;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_ENHMETAFILE, hRecording))
        DeleteEnhMetaFile(hRecording);
    CloseClipboard();
    return TRUE;
}
