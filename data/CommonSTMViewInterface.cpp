#include "data/CommonSTMViewInterface.h"

#include <memory>
#include <new>

#include "data/GraphicLayer.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerImageSTM.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"

CCommonSTMViewInterface::~CCommonSTMViewInterface()
{
    DeleteAllLayers();
}

CGraphicLayer* CCommonSTMViewInterface::GetLayer(int index) const
{
    if (index < 0 || index >= m_arrLayers.GetSize())
        return nullptr;
    return m_arrLayers[index];
}

BOOL CCommonSTMViewInterface::AddLayer(CGraphicLayer* pLayer)
{
    if (!pLayer)
        return FALSE;
    try
    {
        m_arrLayers.Add(pLayer);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCommonSTMViewInterface::AddLayer] Out of memory adding the layer \"%s\"",
                   pLayer->m_strName.GetString());
        delete pLayer;
        return FALSE;
    }
    return TRUE;
}

CGraphicLayer* CCommonSTMViewInterface::FindLayer(const CString& name) const
{
    for (CGraphicLayer* pLayer : m_arrLayers)
        if (pLayer && pLayer->m_strName == name)
            return pLayer;
    return nullptr;
}

CGraphicLayerScalebar* CCommonSTMViewInterface::GetScaleBarLayer() const
{
    return dynamic_cast<CGraphicLayerScalebar*>(GetLayer(1));
}

void CCommonSTMViewInterface::DeleteAllLayers()
{
    for (CGraphicLayer* pLayer : m_arrLayers)
        delete pLayer;
    m_arrLayers.RemoveAll();
}

BOOL CCommonSTMViewInterface::CreateDefaultLayers()
{
    CGraphicLayerImageSTM* pBase = new (std::nothrow) CGraphicLayerImageSTM(LAYER_NAME_BASE_IMAGE);
    CGraphicLayerScalebar* pScalebar = new (std::nothrow) CGraphicLayerScalebar(LAYER_NAME_SCALEBAR);
    CGraphicLayerContours* pContours = new (std::nothrow) CGraphicLayerContours(LAYER_NAME_CONTOURS);
    if (!pBase || !pScalebar || !pContours)
    {
        LogMessage("[CCommonSTMViewInterface::CreateDefaultLayers] Out of memory for the default layers");
        delete pBase;
        delete pScalebar;
        delete pContours;
        return FALSE;
    }
    pBase->SetView(this);
    // Read without the settings file's warning: every new image window asks, and a key taken
    // from the defaults is no news to the user.
    CIniFile* pIniFile = GetIniFile();
    CString shown =
        pIniFile ? pIniFile->GetString(SECTION_REPRESENTATION, KEY_SHOW_SCALEBAR, "Bool", false) : "";
    pScalebar->SetActive(shown.MakeLower() == "yes");
    pContours->SetView(this);
    const BOOL bBase = AddLayer(pBase);
    const BOOL bScalebar = AddLayer(pScalebar);
    const BOOL bContours = AddLayer(pContours);
    return bBase && bScalebar && bContours;
}

void CCommonSTMViewInterface::WriteLayersToHeader(CImageHeader* pHeader) const
{
    if (!pHeader)
        return;
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
        if (m_arrLayers[i])
            m_arrLayers[i]->WriteToHeader(pHeader, i);
    pHeader->SetInt(CGraphicLayer::SECTION, CGraphicLayer::KEY_NUMBER_OF_LAYERS, m_arrLayers.GetSize());
}

void CCommonSTMViewInterface::ReadLayersFromHeader(CImageSTM* pImage)
{
    CImageHeader* pHeader = pImage ? pImage->GetHeader() : nullptr;
    if (!pHeader)
        return;
    std::unique_ptr<CArray<CGraphicLayer*>> pRead(CGraphicLayer::CreateLayersFromHeader(pHeader, this));
    if (pRead)
        for (CGraphicLayer* pLayer : *pRead)
            AddLayer(pLayer);
    for (int j = 0; j < m_arrLayers.GetSize(); ++j)
    {
        CGraphicLayerContours* pContours = dynamic_cast<CGraphicLayerContours*>(m_arrLayers[j]);
        if (!pContours || pContours->m_strName != LAYER_NAME_CONTOURS)
            continue;
        const CString description =
            pHeader->GetString(CGraphicLayer::SECTION, CGraphicLayer::GetLayerKey(j), "String", false);
        if (CGraphicLayer::GetItem(description, CGraphicLayer::ITEM_NAME) == LAYER_NAME_CONTOURS)
            pContours->ReadFromHeader(pHeader, description);
        break;
    }
}

void CCommonSTMViewInterface::LinkImage(CImageSTM* pImage)
{
    for (CGraphicLayer* pLayer : m_arrLayers)
    {
        if (dynamic_cast<CGraphicLayerImageSTM*>(pLayer) || dynamic_cast<CGraphicLayerScalebar*>(pLayer))
            pLayer->SetImage(pImage);
    }
    CGraphicLayer* pContours = FindLayer(LAYER_NAME_CONTOURS);
    if (pContours)
        pContours->SetImage(pImage);
    if (pImage)
        pImage->SetContourLayer(pContours);
}

void CCommonSTMViewInterface::DrawLayers(CDC* pDC, CImageSTM* pImage, SIZE wholeSize, SIZE imageSize,
                                         POINT origin)
{
    LinkImage(pImage);
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
    {
        CGraphicLayer* pLayer = m_arrLayers[i];
        if (!pLayer)
            continue;
        if (i == 0)
            pLayer->Draw(pDC, wholeSize, 0, 0, 0);
        else
            pLayer->Draw(pDC, imageSize, 0, origin.x, origin.y);
    }
}

void CCommonSTMViewInterface::DrawLayersScaled(CDC* pDC, CImageSTM* pImage, int width, int height, int x,
                                               int y)
{
    LinkImage(pImage);
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
        if (CGraphicLayer* pLayer = m_arrLayers[i])
            pLayer->DrawScaled(pDC, width, height, i == 0 ? this : nullptr, x, y);
}
