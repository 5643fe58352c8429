#include "data/3DParam.h"
#include "data/CommonSTMViewInterface.h"
#include "data/GraphDocumentOpener.h"
#include "data/GraphicLayerScalebar.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "foundation/ImageHeader.h"
#include "foundation/PathHelpers.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"
#include "shell/CommonApp.h"

namespace
{
constexpr const char* VIEW_TYPE_2D = "2d";
constexpr const char* VIEW_TYPE_3D = "3d";
constexpr const char* VIEW_TYPE_3D_UPPER = "3D";
constexpr const char* CENTER_MAP_YES = "Yes";
constexpr const char* CENTER_MAP_NO = "No";
// The only values of a centre map.
constexpr double CENTER_MAP_LOW = 1.0;
constexpr double CENTER_MAP_HIGH = 10000.0;

// "(500.0nm x 200.0nm)": each amplitude with the SI prefix that suits it.
CString FormatSize(const CZoltImage* pImage)
{
    const CMeasure x = pImage->GetXAmplitude().GetNormalized();
    const CMeasure y = pImage->GetYAmplitude().GetNormalized();
    CString size;
    size.Format("(%.1lf%s x %.1lf%s)", x.GetValue(""), x.GetUnit().GetString(), y.GetValue(""),
                y.GetUnit().GetString());
    return size;
}

// The scale bar of the view that shows the image; null without such a view or without a scale bar
// at its place in the view's layers.
CGraphicLayerScalebar* FindScaleBarOfView(const CImageSTM* pImage)
{
    const auto* pLayers = dynamic_cast<const CCommonSTMViewInterface*>(FindViewOfGraph(pImage));
    return pLayers ? pLayers->GetScaleBarLayer() : nullptr;
}

bool IsSavingSession()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp && pApp->IsSavingSession();
}

bool IsLoadingSession()
{
    const CCommonApp* pApp = GetCommonApp();
    return pApp && pApp->IsLoadingSession();
}
} // namespace

void CImageSTM::BuildTitle(int index, CString suffix)
{
    const CString title = GetTitle();
    const CString size = FormatSize(this);
    CString newTitle;
    if (index < 0)
    {
        newTitle.Format("%s %s", title.GetString(), size.GetString());
        if (!suffix.IsEmpty())
            newTitle.AppendFormat(" - %s", suffix.GetString());
    }
    else
    {
        CString name;
        CString extension;
        SplitAtFirstDot(title, &name, &extension);
        if (suffix.IsEmpty())
            newTitle.Format("%s Image %d.%s %s", name.GetString(), index + 1, extension.GetString(),
                            size.GetString());
        else
            newTitle.Format("%s Image %s.%s %s", name.GetString(), suffix.GetString(), extension.GetString(),
                            size.GetString());
    }
    SetTitle(newTitle);
}

void CImageSTM::Init3dModesImage(const CZoltImage* pSource, bool bYAverage, CString name)
{
    CString title;
    title.Format(bYAverage ? "Y Average 3dModes from %s %s" : "3dModes from %s %s", name.GetString(),
                 FormatSize(this).GetString());
    SetTitle(title);
    if (pSource)
    {
        SetSourceName(pSource->GetSourceName());
        SetAcquisitionChannel(pSource->GetAcquisitionChannel());
        SetAcquisitionPrimaryChannel(pSource->GetAcquisitionPrimaryChannel());
    }
    UpdateLimits();
}

void CImageSTM::WriteViewSettings()
{
    if (m_pPalette)
        m_pPalette->WriteToHeader(m_pHeader);
    Get3DParam().WriteToHeader(m_pHeader);
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_VIEW_TYPE,
                         GetViewType() != 0 ? VIEW_TYPE_3D : VIEW_TYPE_2D);
    CView* pView = FindViewOfGraph(this);
    if (!pView)
        return;
    // A session reopens each window under the title it had.
    if (IsSavingSession() && pView->GetDocument())
        m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_DOCUMENT_TITLE, pView->GetDocument()->GetTitle());
    if (const auto* pLayers = dynamic_cast<const CCommonSTMViewInterface*>(pView))
    {
        if (const CGraphicLayerScalebar* pScaleBar = pLayers->GetScaleBarLayer())
            pScaleBar->SaveSettings(m_pHeader);
        // The overlays of the image's first view travel with it and come back when it opens.
        pLayers->WriteLayersToHeader(m_pHeader);
    }
}

void CImageSTM::RemoveViewSettings()
{
    if (m_pPalette)
        m_pPalette->RemoveFromHeader(m_pHeader);
    Get3DParam().RemoveFromHeader(m_pHeader);
    m_pHeader->RemoveKey(SECTION_MISCELLANEOUS, KEY_VIEW_TYPE);
    if (const CGraphicLayerScalebar* pScaleBar = FindScaleBarOfView(this))
        pScaleBar->RemoveSettings(m_pHeader);
}

void CImageSTM::ReadViewSettings(CCommonSTMViewInterface* pView)
{
    LoadPaletteFromHeader(false, nullptr);
    if (m_pHeader->HasSection(C3DParam::SECTION))
    {
        C3DParam parameters(C3DParam::KIND_IMAGE);
        parameters.ReadFromHeader(m_pHeader);
        Set3DParam(parameters);
    }
    const int iViewType = IsView3D() ? 1 : 0;
    SetViewType(iViewType);
    if (pView)
        pView->SetViewType(iViewType, false);
    if (IsLoadingSession())
    {
        const CString title = m_pHeader->GetString(SECTION_MISCELLANEOUS, KEY_DOCUMENT_TITLE);
        if (!title.IsEmpty())
            SetTitle(title);
    }
    if (CGraphicLayerScalebar* pScaleBar = pView ? pView->GetScaleBarLayer() : nullptr)
        pScaleBar->LoadSettings(m_pHeader);
}

bool CImageSTM::IsView3D() const
{
    const CString viewType = m_pHeader->GetString(SECTION_MISCELLANEOUS, KEY_VIEW_TYPE);
    return viewType == VIEW_TYPE_3D || viewType == VIEW_TYPE_3D_UPPER;
}

bool CImageSTM::IsCenterMap()
{
    CString cached = m_pHeader->GetString(SECTION_MISCELLANEOUS, KEY_CENTER_MAP);
    if (!cached.IsEmpty())
    {
        cached.MakeUpper();
        if (cached == "YES")
            return true;
        if (cached == "NO")
            return false;
    }
    for (int r = 0; r < GetRows(); ++r)
    {
        const double* pRow = m_mxData[r];
        for (int c = 0; c < GetColumns(); ++c)
            if (pRow[c] != CENTER_MAP_LOW && pRow[c] != CENTER_MAP_HIGH)
            {
                m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_CENTER_MAP, CENTER_MAP_NO);
                return false;
            }
    }
    m_pHeader->SetString(SECTION_MISCELLANEOUS, KEY_CENTER_MAP, CENTER_MAP_YES);
    return true;
}
