#include "process/ButtonSpotCleaner.h"

#include <cmath>
#include <new>

#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "process/DialogSpotCleaner.h"

BEGIN_MESSAGE_MAP(CButtonSpotCleaner, CButtonPreviewWithTools)
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CButtonSpotCleaner::~CButtonSpotCleaner()
{
    if (GetGraph() == m_pWork.get())
        SetGraph(nullptr);
}

void CButtonSpotCleaner::Setup(CDialogSpotCleaner* pDialog, const CImageSTM* pImage, int iSide)
{
    m_pDialog = pDialog;
    m_iSide = iSide;
    m_bMouseInside = false;
    if (GetGraph() == m_pWork.get())
        SetGraph(nullptr);
    m_pWork.reset(pImage ? new (std::nothrow) CImageSTM(pImage) : nullptr);
    if (m_pWork && pImage->GetPalette())
        m_pWork->SetPalette(pImage->GetPalette());
}

void CButtonSpotCleaner::SetPatch(const CImageSTM* pPatch, int columns, int rows)
{
    m_pPatch = pPatch;
    if (!pPatch || columns < 1 || rows < 1)
    {
        m_pPatch = nullptr;
        m_sizePatch = {};
        return;
    }
    const int width = GetPreviewWidth() > 0 ? GetPreviewWidth() : columns;
    const int height = GetPreviewHeight() > 0 ? GetPreviewHeight() : rows;
    m_sizePatch =
        SIZE{static_cast<LONG>(std::lround(static_cast<double>(pPatch->GetColumns()) * width / columns)),
             static_cast<LONG>(std::lround(static_cast<double>(pPatch->GetRows()) * height / rows))};
    m_sizeShown = SIZE{static_cast<LONG>(columns), static_cast<LONG>(rows)};
}

CImageSTM* CButtonSpotCleaner::PasteAtCursor()
{
    if (!m_pDialog || !m_pWork)
        return m_pWork.get();
    // The image behind the patch comes back first.
    const CImageSTM* pShown = m_pDialog->GetShownImage(m_iSide);
    if (!pShown)
        return m_pWork.get();
    if (GetGraph() == m_pWork.get())
        SetGraph(nullptr);
    m_pWork.reset(new (std::nothrow) CImageSTM(pShown));
    if (m_pWork)
        // The cursor is a position in the shown image's picture: the copy maps it as the image does.
        m_pWork->m_sizeDrawn = pShown->m_sizeDrawn;
    if (m_pWork && m_pPatch)
    {
        const SIZE box =
            m_iSide == CDialogSpotCleaner::SIDE_ZOOM ? m_pDialog->GetZoomBox() : m_pDialog->GetSourceBox();
        const CPoint centre = ToPicture(pShown, m_ptCursor);
        const SpotRegion_t region =
            CDialogSpotCleaner::GetRegion(m_pWork.get(), centre.x, centre.y, box.cx, box.cy);
        CDialogSpotCleaner::PasteRegion(m_pWork.get(), m_pPatch, region);
    }
    return m_pWork.get();
}

CPoint CButtonSpotCleaner::ToPicture(const CImageSTM* pImage, CPoint client)
{
    if (!pImage || pImage->m_sizeDrawn.cx < 1)
        return client;
    return CPoint(pImage->m_sizeDrawn.cx - 1 - client.x, client.y);
}

void CButtonSpotCleaner::MoveMouse(CPoint point)
{
    m_bMouseInside = true;
    m_ptCursor = point;
    if (!m_pDialog || !m_pPatch || !m_pDialog->IsPastePreview())
        return;
    if (CImageSTM* pShown = PasteAtCursor())
    {
        pShown->FreeBitmapBits();
        SetGraph(pShown);
        if (m_hWnd)
            Refresh(FALSE, TRUE);
    }
}

bool CButtonSpotCleaner::OnControlKey(UINT nChar)
{
    if (!m_pDialog || GetKeyState(VK_CONTROL) >= 0 || (nChar != 'C' && nChar != 'V'))
        return false;
    // The image behind a patch shown comes back before the option changes.
    m_pPatch = nullptr;
    m_pDialog->SelectOption(nChar == 'C' ? CDialogSpotCleaner::OPTION_COPY
                                         : CDialogSpotCleaner::OPTION_PASTE);
    return true;
}

void CButtonSpotCleaner::OnMouseMove(UINT nFlags, CPoint point)
{
    SetFocus();
    MoveMouse(point);
    CButtonPreviewWithTools::OnMouseMove(nFlags, point);
}

void CButtonSpotCleaner::OnKeyDown(UINT nChar, UINT, UINT)
{
    OnControlKey(nChar);
}
