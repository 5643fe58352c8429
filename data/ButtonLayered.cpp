#include "data/ButtonLayered.h"

#include <new>

#include "data/GraphicLayer.h"
#include "data/ImageSTM.h"
#include "foundation/Logger.h"
#include "platform/ui/DC.h"

CButtonLayered::~CButtonLayered()
{
    FreeOwnedLayers();
}

void CButtonLayered::FreeOwnedLayers()
{
    if (!m_bOwnsLayers || !m_pLayers)
        return;
    for (int i = 0; i < m_pLayers->GetSize(); ++i)
        delete m_pLayers->GetAt(i);
    m_pLayers->RemoveAll();
    delete m_pLayers;
    m_pLayers = nullptr;
    m_bOwnsLayers = false;
}

void CButtonLayered::SetLayers(CArray<CGraphicLayer*>* pLayers)
{
    FreeOwnedLayers();
    m_pLayers = pLayers;
    m_bOwnsLayers = false;
}

void CButtonLayered::SetLayersCopy(const CArray<CGraphicLayer*>& layers)
{
    FreeOwnedLayers();
    auto* pCopies = new (std::nothrow) CArray<CGraphicLayer*>;
    if (!pCopies)
    {
        LogMessage("[CButtonLayered::SetLayersCopy] No memory for the layers");
        return;
    }
    for (int i = 0; i < layers.GetSize(); ++i)
        pCopies->Add(CGraphicLayer::CreateCopy(layers.GetAt(i)));
    m_pLayers = pCopies;
    m_bOwnsLayers = true;
}

SIZE CButtonLayered::FittedSize(int columns, int rows, int width, int height)
{
    if (columns <= 0 || rows <= 0 || width <= 0 || height <= 0)
        return {0, 0};
    if (static_cast<double>(columns) / rows < static_cast<double>(width) / height)
        return {static_cast<LONG>(static_cast<double>(columns) * height / rows), height};
    return {width, static_cast<LONG>(static_cast<double>(rows) * width / columns)};
}

void CButtonLayered::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (!m_pLayers || !LockForPaint("CButtonLayered::DrawItem"))
        return;
    CGraph* pGraph = GetGraph();
    if (pGraph && !pGraph->IsImageSTM())
        CButtonPreviewWithTools::DrawItem(lpDrawItemStruct);
    CImageSTM* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<CImageSTM*>(pGraph) : nullptr;
    CDC* pDC = pImage ? GetDC() : nullptr;
    if (!pDC)
    {
        UnlockPreviews();
        return;
    }
    if (m_bNeedsInit)
    {
        // The colour scale is the image's own preparation, whatever its 3D parameters say; a flat
        // image keeps the scale it has.
        const float range = static_cast<float>(pImage->GetMaximum() - pImage->GetMinimum());
        if (range != 0.0f)
            pImage->m_fColourScale = 128.0f / range;
        pImage->SetRedraw(TRUE);
        pImage->m_hDrawDib = m_hDrawDib;
        m_bNeedsInit = FALSE;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    const SIZE fitted =
        FittedSize(pImage->GetColumns(), pImage->GetRows(), rcClient.Width(), rcClient.Height());
    for (int i = 0; i < m_pLayers->GetSize(); ++i)
    {
        CGraphicLayer* pLayer = m_pLayers->GetAt(i);
        if (!pLayer || !pLayer->IsActive())
            continue;
        if (i == 0 || IsMode3D())
            CButtonPreviewWithTools::DrawItem(lpDrawItemStruct);
        else
            pLayer->Draw(pDC, fitted, 0, 0, 0);
    }
    ReleaseDC(pDC);
    UnlockPreviews();
}
