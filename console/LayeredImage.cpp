#include "console/LayeredImage.h"

#include "console/Layer.h"

CLayeredImage::~CLayeredImage() = default;

BOOL CLayeredImage::Add(std::unique_ptr<CLayer> pLayer)
{
    if (!pLayer || GetCount() >= m_iCapacity || FindByKind(pLayer->GetKind()))
        return FALSE;
    m_arrLayers.push_back(std::move(pLayer));
    return TRUE;
}

void CLayeredImage::RemoveAll()
{
    m_arrLayers.clear();
}

CLayer* CLayeredImage::GetLayer(int i) const
{
    return i >= 0 && i < GetCount() ? m_arrLayers[static_cast<std::size_t>(i)].get() : nullptr;
}

CLayer* CLayeredImage::FindByKind(int iKind) const
{
    for (const std::unique_ptr<CLayer>& pLayer : m_arrLayers)
        if (pLayer->GetKind() == iKind)
            return pLayer.get();
    return nullptr;
}

void CLayeredImage::Create(int iWidth, int iHeight)
{
    m_size = {iWidth, iHeight};
    for (const std::unique_ptr<CLayer>& pLayer : m_arrLayers)
        pLayer->Place();
}

void CLayeredImage::PrepareAll()
{
    for (const std::unique_ptr<CLayer>& pLayer : m_arrLayers)
        pLayer->Prepare();
}

void CLayeredImage::Render(CDC* pDC, BOOL bSingleLine, int iLine)
{
    for (const std::unique_ptr<CLayer>& pLayer : m_arrLayers)
        pLayer->DrawClipped(pDC, bSingleLine, iLine);
}
