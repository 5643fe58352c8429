#include "controls/StaticBitmap.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/win/Rect.h"

void CStaticBitmap::SetBitmapID(UINT nID)
{
    if (nID == m_nBitmapID)
        return;
    m_nBitmapID = nID;
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CStaticBitmap::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* pDC = lpDrawItemStruct ? CDC::FromHandle(lpDrawItemStruct->hDC) : nullptr;
    CBitmap bitmap;
    if (!pDC || !m_nBitmapID || !bitmap.LoadBitmap(m_nBitmapID))
        return;
    const CSize size = bitmap.GetBitmapDimension();
    CRect client;
    GetClientRect(&client);
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC))
        return;
    CBitmap* pOld = memory.SelectObject(&bitmap);
    pDC->BitBlt(client.left + (client.Width() - size.cx) / 2, client.top + (client.Height() - size.cy) / 2,
                size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(pOld);
}
