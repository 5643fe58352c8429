#include "data/CommonSTMViewInterface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "data/GraphicLayer.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerImageSTM.h"
#include "data/GraphicLayerParam.h"
#include "data/GraphicLayerProfiles.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "data/ProfileCurveWindow.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "platform/ui/DrawDib.h"
#include "platform/ui/View.h"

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

BOOL CCommonSTMViewInterface::ReplaceScaleBarLayer(CGraphicLayer* pLayer)
{
    if (m_arrLayers.GetSize() < 2)
    {
        LogMessage("[CCommonSTMViewInterface::ReplaceScaleBarLayer] The list holds no scale bar at index 1");
        return FALSE;
    }
    m_arrLayers[1] = pLayer;
    return TRUE;
}

void CCommonSTMViewInterface::RemoveLayerAt(int index)
{
    if (index >= 0 && index < m_arrLayers.GetSize())
        m_arrLayers.RemoveAt(index);
}

bool CCommonSTMViewInterface::RemoveLayer(CGraphicLayer* pLayer)
{
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
        if (m_arrLayers[i] == pLayer)
        {
            m_arrLayers.RemoveAt(i);
            return true;
        }
    return false;
}

void CCommonSTMViewInterface::DeleteAllLayers()
{
    for (CGraphicLayer* pLayer : m_arrLayers)
    {
        // A profile window outlives its layer: it must not keep pointing at it.
        if (auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pLayer))
            if (auto* pWindow = dynamic_cast<CProfileCurveWindow*>(pProfiles->GetProfileWindow());
                pWindow && pWindow->GetProfileLayer() == pProfiles)
                pWindow->SetProfileLayer(nullptr);
        delete pLayer;
    }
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
        {
            if (auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pLayer))
                pProfiles->SetView(this);
            // A parameter layer shows an item of the image's own header.
            if (auto* pParam = dynamic_cast<CGraphicLayerParam*>(pLayer))
                pParam->SetSourceImage(pImage);
            AddLayer(pLayer);
        }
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
    for (int i = 0; i < std::min(2, m_arrLayers.GetSize()); ++i)
        if (m_arrLayers[i])
            m_arrLayers[i]->SetImage(pImage);
    if (CGraphicLayer* pContours = FindLayer(LAYER_NAME_CONTOURS))
        pContours->SetImage(pImage);
}

float CCommonSTMViewInterface::ColourScaleOf(double maximum, double minimum)
{
    const float range = static_cast<float>(maximum - minimum);
    const float scale = 128.0f / range;
    return std::isfinite(range) && range > 0.0f && std::isfinite(scale) ? scale : 1.0f;
}

SIZE CCommonSTMViewInterface::FitImage(int columns, int rows, int width, int height)
{
    if (columns <= 0 || rows <= 0 || height <= 0)
        return SIZE{width, height};
    const float fWidth = static_cast<float>(width);
    const float fHeight = static_cast<float>(height);
    if (static_cast<double>(columns) / rows < static_cast<double>(fWidth / fHeight))
        return SIZE{static_cast<LONG>(static_cast<double>(columns) * height / rows), height};
    return SIZE{width, static_cast<LONG>(static_cast<double>(rows) * width / columns)};
}

void CCommonSTMViewInterface::DrawLayers(CImageSTM* pImage, CDC* pDC, const RECT& rect, int x0, int y0,
                                         bool& bFirstDraw, bool b3D, CWnd* /*pWnd*/, CView* pView,
                                         bool bPreview, bool bPrinting)
{
    if (!pImage || !pDC)
        return;
    if (bFirstDraw)
    {
        pImage->SetRedraw(TRUE);
        pImage->m_fColourScale = ColourScaleOf(pImage->GetMaximum(), pImage->GetMinimum());
        if (!pImage->m_hDrawDib)
            pImage->m_hDrawDib = DrawDibOpen();
        LinkImage(pImage);
        bFirstDraw = false;
    }
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const SIZE drawn = FitImage(pImage->GetColumns(), pImage->GetRows(), width, height);
    pImage->SetContourLayer(FindLayer(LAYER_NAME_CONTOURS));
    DrawEachLayer(pImage, pDC, x0, y0, width, height, drawn.cx, drawn.cy, b3D, bPreview, bPrinting, false);
    if (auto* pOverlays = dynamic_cast<CCommonSTMViewInterface*>(pView))
        pOverlays->DrawToolOverlays(pDC);
}

void CCommonSTMViewInterface::DrawEachLayer(CImageSTM* pImage, CDC* pDC, int x0, int y0, int fullWidth,
                                            int fullHeight, int drawnWidth, int drawnHeight, bool b3D,
                                            bool bPreview, bool bPrinting, bool bLinkImage)
{
    // A layer may change the list while it draws: the count is read again each time.
    for (int i = 0; i < m_arrLayers.GetSize(); ++i)
    {
        CGraphicLayer* pLayer = m_arrLayers[i];
        if (!pLayer)
            continue;
        if (bLinkImage)
            pLayer->SetImage(pImage);
        if (b3D)
        {
            if (i == 0)
                pLayer->DrawScaled(pDC, fullWidth, fullHeight, this, x0, y0);
            else
                pLayer->DrawScaled(pDC, drawnWidth, drawnHeight, nullptr, x0, y0);
            continue;
        }
        if (i == 0)
        {
            if (bPrinting && !bPreview && pLayer->GetImage())
                pLayer->GetImage()->m_bPrintOnce = 1;
            pLayer->Draw(pDC, SIZE{fullWidth, fullHeight}, 0, x0, y0);
        }
        else
            pLayer->Draw(pDC, SIZE{drawnWidth, drawnHeight}, 0, x0, y0);
    }
}
