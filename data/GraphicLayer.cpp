#include "data/GraphicLayer.h"

#include <new>

#include "data/CommonSTMViewInterface.h"
#include "data/GraphicLayerCenters.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerGrid.h"
#include "data/GraphicLayerImageSTM.h"
#include "data/GraphicLayerLattice.h"
#include "data/GraphicLayerLithoCurvesPosition.h"
#include "data/GraphicLayerMovProfiles.h"
#include "data/GraphicLayerParam.h"
#include "data/GraphicLayerPerimeters.h"
#include "data/GraphicLayerProfiles.h"
#include "data/GraphicLayerScalebar.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "foundation/TextHelpers.h"

namespace
{
template <class Kind> CGraphicLayer* CopyOfKind(const CGraphicLayer* pSource)
{
    const Kind* pKind = dynamic_cast<const Kind*>(pSource);
    return pKind ? new Kind(pKind) : nullptr;
}

// Names the reader leaves alone: kinds that the views make themselves, kinds never stored, and
// kinds dropped after reading because they are not kept with the image.
bool IsSkippedKind(const CString& name)
{
    for (const char* pszName :
         {LAYER_NAME_BASE_IMAGE, LAYER_NAME_CONTOURS, LAYER_NAME_GRID, LAYER_NAME_CURVES_POSITION,
          LAYER_NAME_MOVIE_PROFILES, LAYER_NAME_CENTERS, LAYER_NAME_PERIMETERS})
        if (name == pszName)
            return true;
    return false;
}

} // namespace

CGraphicLayer::CGraphicLayer() = default;

CGraphicLayer::CGraphicLayer(CString name) : m_strName(name) {}

CGraphicLayer::CGraphicLayer(const CGraphicLayer* pSource)
{
    if (!pSource)
        return;
    m_bActive = pSource->m_bActive;
    m_strName = pSource->m_strName;
    m_pImage = pSource->m_pImage;
}

void CGraphicLayer::WriteToHeader(CImageHeader* pHeader, int index)
{
    if (!pHeader)
        return;
    pHeader->SetString(SECTION, GetLayerKey(index),
                       CString(ITEM_NAME) + m_strName + "; " + ITEM_ACTIVE + (m_bActive ? "Yes; " : "No; "));
}

CString CGraphicLayer::GetLayerKey(int index)
{
    CString key;
    key.Format("%s %i", KEY_LAYER, index);
    return key;
}

CString CGraphicLayer::GetItem(const CString& description, const char* pszKey)
{
    return GetSubstringAfter(description, pszKey, ';');
}

CGraphicLayer* CGraphicLayer::CreateCopy(const CGraphicLayer* pSource)
{
    if (!pSource)
        return nullptr;
    try
    {
        for (CGraphicLayer* (*copy)(const CGraphicLayer*) :
             {CopyOfKind<CGraphicLayerLattice>, CopyOfKind<CGraphicLayerImageSTM>,
              CopyOfKind<CGraphicLayerScalebar>, CopyOfKind<CGraphicLayerCenters>,
              CopyOfKind<CGraphicLayerPerimeters>, CopyOfKind<CGraphicLayerParam>,
              CopyOfKind<CGraphicLayerProfiles>, CopyOfKind<CGraphicLayerContours>,
              CopyOfKind<CGraphicLayerGrid>, CopyOfKind<CGraphicLayerMovProfiles>,
              CopyOfKind<CGraphicLayerLithoCurvesPosition>})
            if (CGraphicLayer* pCopy = copy(pSource))
                return pCopy;
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CGraphicLayer::CreateCopy] Out of memory copying the layer \"%s\"",
                   pSource->m_strName.GetString());
    }
    return nullptr;
}

CArray<CGraphicLayer*>* CGraphicLayer::CreateLayersFromHeader(CImageHeader* pHeader,
                                                              CCommonSTMViewInterface* pLayers)
{
    CArray<CGraphicLayer*>* pResult = new (std::nothrow) CArray<CGraphicLayer*>;
    if (!pResult)
    {
        LogMessage("[CGraphicLayer::CreateLayersFromHeader] Out of memory");
        return nullptr;
    }
    if (!pHeader)
        return pResult;
    // The older form holds one lattice layer and nothing else is read; its entry goes only once the
    // layer stands in the list, so that a failure loses nothing.
    const CString old = pHeader->GetString(OLD_SECTION, OLD_KEY_LATTICE, "String", false);
    if (!old.IsEmpty())
    {
        auto* pLattice = new (std::nothrow) CGraphicLayerLattice;
        if (!pLattice)
        {
            LogMessage("[CGraphicLayer::CreateLayersFromHeader] Out of memory for the lattice layer");
            return pResult;
        }
        pLattice->ReadFromHeader(pHeader, old);
        pResult->Add(pLattice);
        pHeader->RemoveKey(OLD_SECTION, OLD_KEY_LATTICE);
        return pResult;
    }
    int count = SaturateToInt(pHeader->GetNumber(SECTION, KEY_NUMBER_OF_LAYERS));
    if (count > MAX_LAYERS)
    {
        LogMessage("[CGraphicLayer::CreateLayersFromHeader] %d layers claimed; the first %d are read", count,
                   MAX_LAYERS);
        count = MAX_LAYERS;
    }
    for (int i = 1; i < count; ++i)
    {
        const CString description = pHeader->GetString(SECTION, GetLayerKey(i), "String", false);
        if (description.IsEmpty())
            continue;
        const CString name = GetItem(description, ITEM_NAME);
        if (name == LAYER_NAME_SCALEBAR)
        {
            CGraphicLayerScalebar* pScalebar = pLayers ? pLayers->GetScaleBarLayer() : nullptr;
            if (pScalebar)
                pScalebar->ReadFromHeader(pHeader, description);
            else
                LogMessage(
                    "[CGraphicLayer::CreateLayersFromHeader] Layer %d: the view has no scale bar to update",
                    i);
        }
        else if (name == LAYER_NAME_PROFILES)
        {
            // At its place in the list, so that what names a layer by its index (the session's
            // profile groups) finds it again.
            auto* pProfiles = new (std::nothrow) CGraphicLayerProfiles(name);
            if (!pProfiles)
                continue;
            pProfiles->SetHeaderIndex(i);
            pProfiles->ReadFromHeader(pHeader, description);
            pResult->Add(pProfiles);
        }
        else if (name == LAYER_NAME_PARAMETER)
        {
            auto* pParam = new (std::nothrow) CGraphicLayerParam;
            if (!pParam)
                continue;
            pParam->ReadFromHeader(pHeader, description);
            pResult->Add(pParam);
        }
        else if (name == LAYER_NAME_LATTICE)
        {
            auto* pLattice = new (std::nothrow) CGraphicLayerLattice;
            if (!pLattice)
                continue;
            pLattice->ReadFromHeader(pHeader, description);
            pResult->Add(pLattice);
        }
        else if (!IsSkippedKind(name))
            LogMessage("[CGraphicLayer::CreateLayersFromHeader] Layer %d: unknown kind \"%s\" refused", i,
                       name.GetString());
    }
    return pResult;
}
