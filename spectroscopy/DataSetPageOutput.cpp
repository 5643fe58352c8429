#include "spectroscopy/DataSetPageOutput.h"

#include "data/Graph.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SimpleDIB.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Wnd.h"
#include "view/ImageViewOutput.h"

namespace
{
constexpr const char* PRINT_FONT_FACE = "Times New Roman";
constexpr int PRINT_FONT_TENTHS_OF_POINT = 120;
constexpr const char* MESSAGE_NO_CLIPBOARD = "Error when opening clipboard!";
constexpr COLORREF WHITE = RGB(255, 255, 255);
} // namespace

void PrintDataSetPage(CDC* pDC, const CPrintInfo* pInfo, const CString& strTitle, const RECT& margins,
                      const std::function<void(CDC*, int)>& draw)
{
    if (!pDC || !pInfo)
        return;
    CFont font;
    const bool bFont = font.CreatePointFont(PRINT_FONT_TENTHS_OF_POINT, PRINT_FONT_FACE, pDC) != FALSE;
    CFont* pOldFont = bFont ? pDC->SelectObject(&font) : nullptr;
    const RECT printable = pInfo->m_rectDraw;
    TEXTMETRIC metrics = {};
    pDC->GetTextMetrics(&metrics);
    CRect band(0, 0, printable.right - printable.left, 3 * (metrics.tmHeight + metrics.tmExternalLeading));
    pDC->DrawText(strTitle, &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const PrintDevice_t device = {pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES),
                                  pDC->GetDeviceCaps(HORZSIZE), pDC->GetDeviceCaps(VERTSIZE), printable};
    const RECT square = ComputePrintSquare(device, margins);
    const int iSide = square.right - square.left;
    CSimpleDIB bitmap;
    if (iSide > 0 && bitmap.Create(iSide, iSide, 24))
    {
        bitmap.GetDC()->FillSolidRect(0, 0, iSide, iSide, WHITE);
        draw(bitmap.GetDC(), iSide);
        pDC->StretchBlt(square.left, square.top, iSide, iSide, bitmap.GetDC(), 0, 0, iSide, iSide, SRCCOPY);
    }
    if (pOldFont)
        pDC->SelectObject(pOldFont);
}

void CopyDataSetPicture(CWnd* pWnd, CGraph* pGraph, const std::function<void(CDC*)>& draw)
{
    CRect rcClient;
    if (!pWnd)
        return;
    pWnd->GetClientRect(&rcClient);
    CSimpleDIB bitmap;
    if (rcClient.Width() <= 0 || rcClient.Height() <= 0 ||
        !bitmap.Create(rcClient.Width(), rcClient.Height(), 24))
        return;
    bitmap.GetDC()->FillSolidRect(0, 0, rcClient.Width(), rcClient.Height(), WHITE);
    draw(bitmap.GetDC());
    HGLOBAL hDib = BuildPackedDib(bitmap);
    bitmap.Release();
    if (!OpenClipboard(pWnd->GetSafeHwnd()))
    {
        if (hDib)
            GlobalFree(hDib);
        ShowMessage(MESSAGE_NO_CLIPBOARD);
        return;
    }
    EmptyClipboard();
    // The picture as a bitmap beside the data set in the program's own format.
    if (hDib && !SetClipboardData(CF_DIB, hDib))
        GlobalFree(hDib);
    if (pGraph)
        CGraph::CopyToClipboard(pGraph, false);
    CloseClipboard();
}
