#include "shell/ZoltExtendedGUI.h"

#include "foundation/BrushManager.h"
#include "foundation/CxImageCollection.h"
#include "foundation/Rounding.h"
#include "platform/kits/xImage.h"
#include "platform/ui/Brush.h"
#include "platform/ui/DC.h"
#include "platform/ui/Wnd.h"
#include "platform/win/Rect.h"

CZoltExtendedGUI::CZoltExtendedGUI(CWnd* pWnd) : m_pWnd(pWnd) {}

CZoltExtendedGUI::~CZoltExtendedGUI()
{
    delete m_pOwnPicture;
}

BOOL CZoltExtendedGUI::SubclassControl(int nID, CWnd* pParent, int iImageIndex, int iSizeMode)
{
    const BOOL bSubclassed = SubclassOwnerDraw(nID, pParent);
    SetImageIndex(iImageIndex);
    SetSizeMode(iSizeMode);
    ApplySize();
    return bSubclassed;
}

BOOL CZoltExtendedGUI::SubclassOwnerDraw(int nID, CWnd* pParent)
{
    if (!m_pWnd || !m_pWnd->SubclassDlgItem(static_cast<UINT>(nID), pParent))
        return FALSE;
    // The owner-draw kind replaces the static's kind: or-ed onto some kinds it would name another.
    m_pWnd->ModifyStyle(SS_TYPEMASK, SS_OWNERDRAW);
    return TRUE;
}

BOOL CZoltExtendedGUI::SubclassOpaque(int nID, CWnd* pParent, COLORREF crBackground)
{
    const BOOL bSubclassed = SubclassOwnerDraw(nID, pParent);
    m_bTransparent = false;
    m_crBackground = crBackground;
    return bSubclassed;
}

void CZoltExtendedGUI::SetImageIndex(int iImageIndex)
{
    if (iImageIndex == m_iImageIndex)
        return;
    delete m_pOwnPicture;
    m_pOwnPicture = nullptr;
    m_iImageIndex = iImageIndex;
    Refresh();
}

void CZoltExtendedGUI::SetSizeMode(int iSizeMode)
{
    m_iSizeMode = iSizeMode;
    const CxImage* pPicture = GetPicture();
    if (!pPicture || !pPicture->IsValid())
        return;
    const auto iWidth = static_cast<int>(pPicture->GetWidth());
    const auto iHeight = static_cast<int>(pPicture->GetHeight());
    if (iSizeMode == PICTURE_SIZE_OF_PICTURE)
        m_sizeFixed = CSize(iWidth, iHeight);
    else if (iSizeMode == PICTURE_SIZE_ASPECT_OF_PICTURE)
        m_lfAspectRatio = static_cast<double>(iWidth) / iHeight;
}

CxImage* CZoltExtendedGUI::GetPicture() const
{
    if (m_iImageIndex == -1)
        return m_pOwnPicture;
    const CCxImageCollection* pCollection = GetCxImageCollection();
    return pCollection ? pCollection->GetImage(m_iImageIndex) : nullptr;
}

BOOL CZoltExtendedGUI::IsFixedSizeMode() const
{
    return m_iSizeMode == PICTURE_SIZE_FIXED || m_iSizeMode == PICTURE_SIZE_OF_PICTURE;
}

BOOL CZoltExtendedGUI::IsKeepAspectMode() const
{
    return m_iSizeMode == PICTURE_SIZE_FIXED_ASPECT || m_iSizeMode == PICTURE_SIZE_ASPECT_OF_PICTURE;
}

bool CZoltExtendedGUI::AdjustSize(int& iWidth, int& iHeight) const
{
    const int iOldWidth = iWidth;
    const int iOldHeight = iHeight;
    if (IsFixedSizeMode())
    {
        iWidth = m_sizeFixed.cx;
        iHeight = m_sizeFixed.cy;
    }
    // An empty size or a ratio that is no ratio has nothing to keep.
    else if (IsKeepAspectMode() && iWidth > 0 && iHeight > 0 && m_lfAspectRatio > 0)
    {
        const double lfCurrent = static_cast<double>(iWidth) / iHeight;
        if (m_lfAspectRatio > lfCurrent)
            iHeight = RoundToNearestInt(iWidth / m_lfAspectRatio);
        else if (m_lfAspectRatio < lfCurrent)
            iWidth = RoundToNearestInt(m_lfAspectRatio * iHeight);
    }
    return iWidth != iOldWidth || iHeight != iOldHeight;
}

void CZoltExtendedGUI::ApplySize()
{
    if (!m_pWnd || !m_pWnd->GetSafeHwnd())
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (!m_pWnd->GetWindowPlacement(&placement))
        return;
    RECT& rcNormal = placement.rcNormalPosition;
    int iWidth = rcNormal.right - rcNormal.left;
    int iHeight = rcNormal.bottom - rcNormal.top;
    if (!AdjustSize(iWidth, iHeight))
        return;
    rcNormal.right = rcNormal.left + iWidth;
    rcNormal.bottom = rcNormal.top + iHeight;
    m_pWnd->SetWindowPlacement(&placement);
}

void CZoltExtendedGUI::Refresh()
{
    if (GetPicture() &&
        (m_iSizeMode == PICTURE_SIZE_OF_PICTURE || m_iSizeMode == PICTURE_SIZE_ASPECT_OF_PICTURE))
        SetSizeMode(m_iSizeMode);
    if (!m_pWnd || !m_pWnd->GetSafeHwnd())
        return;
    ApplySize();
    m_pWnd->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

HBRUSH CZoltExtendedGUI::OnCtlColor(CDC* pDC)
{
    if (m_bTransparent)
    {
        if (pDC)
            pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    if (pDC)
        pDC->SetBkMode(OPAQUE);
    CBrushManager* pBrushes = GetBrushManager();
    const CBrush* pBrush = pBrushes ? pBrushes->GetBrush(m_crBackground) : nullptr;
    return pBrush ? static_cast<HBRUSH>(pBrush->GetSafeHandle()) : nullptr;
}

void CZoltExtendedGUI::SaveOrRestoreBackground(CDC* pDC)
{
    if (!pDC || !m_pWnd || GetPicture())
        return;
    CRect rcClient;
    m_pWnd->GetClientRect(&rcClient);
    CDC dcMemory;
    if (!dcMemory.CreateCompatibleDC(pDC))
        return;
    if (!m_bmpBackground.GetSafeHandle())
    {
        if (!m_bmpBackground.CreateCompatibleBitmap(pDC, rcClient.Width(), rcClient.Height()))
            return;
        CBitmap* pOldBitmap = dcMemory.SelectObject(&m_bmpBackground);
        if (CDC* pWindowDC = m_pWnd->GetDC())
        {
            dcMemory.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), pWindowDC, 0, 0, SRCCOPY);
            m_pWnd->ReleaseDC(pWindowDC);
        }
        dcMemory.SelectObject(pOldBitmap);
        return;
    }
    CBitmap* pOldBitmap = dcMemory.SelectObject(&m_bmpBackground);
    pDC->BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &dcMemory, 0, 0, SRCCOPY);
    dcMemory.SelectObject(pOldBitmap);
}

void CZoltExtendedGUI::OnWindowPosChanging(int* pcx, int* pcy) const
{
    if (pcx && pcy)
        AdjustSize(*pcx, *pcy);
}

void CZoltExtendedGUI::Draw(CDC* pDC)
{
    if (!pDC || !m_pWnd)
        return;
    CRect rcClient;
    m_pWnd->GetClientRect(&rcClient);
    if (CxImage* pPicture = GetPicture())
        pPicture->Draw(pDC->GetSafeHdc(), rcClient, nullptr, true);
    else if (!m_bTransparent)
        pDC->FillSolidRect(&rcClient, m_crBackground);
}
