#include <memory>
#include <new>
#include <vector>

#include "data/GraphicLayer.h"
#include "data/GraphicLayerContours.h"
#include "data/GraphicLayerProfiles.h"
#include "data/ImageSTM.h"
#include "data/ProfileCurveWindow.h"
#include "foundation/Logger.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/MessageBox.h"
#include "view/CurveView.h"
#include "view/STMView.h"

namespace
{
// The window's link and the layer's link to the window point at each other again.
void LinkProfileWindow(CGraphicLayerProfiles* pLayer)
{
    if (auto* pWindow = dynamic_cast<CProfileCurveWindow*>(pLayer->GetProfileWindow()))
        pWindow->SetProfileLayer(pLayer);
}
} // namespace

CGraphicLayerProfiles* CSTMView::FindProfileOfWindow(HWND hWnd) const
{
    if (!hWnd)
        return nullptr;
    for (CGraphicLayer* pLayer : m_arrLayers)
        if (auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pLayer))
            if (pProfiles->GetProfileWindow() && pProfiles->GetProfileWindow()->GetSafeHwnd() == hWnd)
                return pProfiles;
    return nullptr;
}

int CSTMView::EditLayers(const LayersDialog_t& runDialog)
{
    if (!runDialog)
        return IDCANCEL;
    std::vector<std::unique_ptr<CGraphicLayer>> kept;
    for (CGraphicLayer* pLayer : m_arrLayers)
    {
        std::unique_ptr<CGraphicLayer> pCopy(CGraphicLayer::CreateCopy(pLayer));
        if (!pCopy)
        {
            // Without a copy a cancel could not bring the layer back.
            LogMessage("[CSTMView::EditLayers] The layer \"%s\" cannot be copied; the layers are not edited",
                       pLayer ? pLayer->GetName().GetString() : "");
            return IDCANCEL;
        }
        if (auto* pContours = dynamic_cast<CGraphicLayerContours*>(pLayer))
            pContours->SetImage(GetImage());
        kept.push_back(std::move(pCopy));
    }
    const int result = runDialog(m_arrLayers, this);
    if (result != IDOK)
    {
        DeleteAllLayers();
        m_pCurrentProfile = nullptr;
        for (const std::unique_ptr<CGraphicLayer>& pKept : kept)
        {
            CGraphicLayer* pRestored = CGraphicLayer::CreateCopy(pKept.get());
            if (!AddLayer(pRestored))
                continue;
            if (auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pRestored))
                LinkProfileWindow(pProfiles);
        }
    }
    return result;
}

void CSTMView::CloseProfileWindows()
{
    for (CGraphicLayer* pLayer : m_arrLayers)
    {
        auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pLayer);
        CWnd* pWindow = pProfiles ? pProfiles->GetProfileWindow() : nullptr;
        if (!pWindow)
            continue;
        if (auto* pCurveView = dynamic_cast<CCurveView*>(pWindow))
        {
            pCurveView->UnlinkAll();
            if (pCurveView->GetSafeHwnd())
                pCurveView->SendMessage(WM_CURVE_UNLINK_PROFILE, 0, 0);
            pCurveView->SetProfileLayer(nullptr);
        }
        pProfiles->SetProfileWindow(nullptr);
    }
}

void CSTMView::UnselectProfiles()
{
    for (CGraphicLayer* pLayer : m_arrLayers)
        if (auto* pProfiles = dynamic_cast<CGraphicLayerProfiles*>(pLayer))
            pProfiles->SetSelected(false);
}

void CSTMView::RedrawProfilesIn3D()
{
    CImageSTM* pImage = GetImage();
    if (pImage && GetViewType() != 0 && pImage->Get3DParam().m_bDrawProfiles)
        pImage->SetRedraw(TRUE);
}

LRESULT CSTMView::OnProfileChanged(WPARAM wParam, LPARAM lParam)
{
    const auto* pSource = reinterpret_cast<const CGraphicLayerProfiles*>(lParam);
    CGraphicLayerProfiles* pLayer = FindProfileOfWindow(reinterpret_cast<HWND>(wParam));
    if (pLayer && pSource && pSource != pLayer)
    {
        const BOOL bActive = pLayer->IsActive();
        pLayer->CopyFrom(*pSource);
        pLayer->SetActive(bActive);
    }
    RedrawProfilesIn3D();
    Invalidate();
    return 0;
}

LRESULT CSTMView::OnProfileCurveClosed(WPARAM wParam, LPARAM)
{
    if (CGraphicLayerProfiles* pLayer = FindProfileOfWindow(reinterpret_cast<HWND>(wParam)))
    {
        if (pLayer == m_pCurrentProfile)
            m_pCurrentProfile = nullptr;
        if (auto* pWindow = dynamic_cast<CProfileCurveWindow*>(pLayer->GetProfileWindow());
            pWindow && pWindow->GetProfileLayer() == pLayer)
            pWindow->SetProfileLayer(nullptr);
        RemoveLayer(pLayer);
        delete pLayer;
    }
    RedrawProfilesIn3D();
    Invalidate();
    return 0;
}
