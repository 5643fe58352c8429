#include "console/LayeredInterface.h"

#include "console/Layer.h"
#include "console/LayeredImage.h"
#include "platform/ui/DC.h"

CLayeredInterface::CLayeredInterface() = default;

CLayeredInterface::~CLayeredInterface() = default;

void CLayeredInterface::AllocateImages(int iCount)
{
    m_arrImages.clear();
    m_arrImages.resize(static_cast<std::size_t>(iCount > 0 ? iCount : 0));
}

void CLayeredInterface::CreateImage(int iCapacity, int iWindow)
{
    if (iWindow >= 0 && iWindow < GetImageCount())
        m_arrImages[static_cast<std::size_t>(iWindow)] = std::make_unique<CLayeredImage>(iCapacity);
}

CLayeredImage* CLayeredInterface::GetImage(int iWindow) const
{
    return iWindow >= 0 && iWindow < GetImageCount() ? m_arrImages[static_cast<std::size_t>(iWindow)].get()
                                                     : nullptr;
}

CLayer* CLayeredInterface::FindLayer(int iKind, int iWindow) const
{
    const CLayeredImage* pImage = GetImage(iWindow);
    return pImage ? pImage->FindByKind(iKind) : nullptr;
}

void CLayeredInterface::SetLayerActive(int iKind, bool bActive, int iWindow)
{
    if (CLayer* pLayer = FindLayer(iKind, iWindow))
        pLayer->SetActive(bActive);
}

void CLayeredInterface::PrepareAll()
{
    for (const std::unique_ptr<CLayeredImage>& pImage : m_arrImages)
        if (pImage)
            pImage->PrepareAll();
}

void CLayeredInterface::UpdateImage(int iWindow, bool bForce)
{
    CLayeredImage* pImage = GetImage(iWindow);
    if (!pImage)
        return;
    const SIZE size = GetImageSize(iWindow);
    const SIZE old = pImage->GetSize();
    if (!bForce && old.cx == size.cx && old.cy == size.cy)
        return;
    pImage->Create(size.cx, size.cy);
}

void CLayeredInterface::UpdateAllImages(bool bForce)
{
    for (int i = 0; i < GetImageCount(); ++i)
        UpdateImage(i, bForce);
}

void CLayeredInterface::RebuildAll()
{
    CreateLayeredImages();
    for (int i = 0; i < GetImageCount(); ++i)
        CreateLayers(i);
    UpdateAllImages(false);
}

void CLayeredInterface::RebuildWindow(int iWindow)
{
    CreateImage(GetMaxLayerCount(iWindow), iWindow);
    CreateLayers(iWindow);
    UpdateImage(iWindow, false);
}

void CLayeredInterface::DrawAll(CDC* pDC)
{
    if (!pDC)
        return;
    for (int i = 0; i < GetImageCount(); ++i)
    {
        CLayeredImage* pImage = GetImage(i);
        if (!pImage)
            continue;
        const POINT origin = GetImageOrigin(i);
        const SIZE size = pImage->GetSize();
        const BYTE level = GetBackgroundLevel();
        pDC->FillSolidRect(origin.x, origin.y, size.cx, size.cy, RGB(level, level, level));
        const CPoint old = pDC->SetViewportOrg(origin.x, origin.y);
        pImage->Render(pDC, FALSE, -1);
        pDC->SetViewportOrg(old);
    }
}
