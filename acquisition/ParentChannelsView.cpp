#include "acquisition/ParentChannelsView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/LayerChannelImage2D.h"
#include "acquisition/LayerChannelImage3D.h"
#include "acquisition/LayerChannelOsci.h"
#include "acquisition/LayeredImage.h"
#include "acquisition/MainDAFrame.h"
#include "acquisition/ViewerSettings.h"
#include "dsp/Dsp.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/DC.h"
#include "platform/ui/GdiTypes.h"

namespace
{
// The scan's lines without a board.
constexpr int DEFAULT_POINT_COUNT = 128;
// The margin's least width, in pixels.
constexpr int MIN_MARGIN = 5;

const CChannelsViewerSettings* GetLayout(int iViewer)
{
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    return pManager ? pManager->GetSettings(iViewer) : nullptr;
}

bool IsWizardRunning()
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame && pFrame->m_bIsWizardDAFrame;
}
} // namespace

BEGIN_MESSAGE_MAP(CParentChannelsView, CZoltView)
ON_WM_SIZE()
END_MESSAGE_MAP()

CParentChannelsView::CParentChannelsView() = default;

CParentChannelsView::~CParentChannelsView() = default;

void CParentChannelsView::Initialize(int iViewerIndex)
{
    m_iViewerIndex = iViewerIndex;
    m_lfLineFraction = 0.5;
    m_iFontSize = GetMinimumFontSize();
    m_background = 255;
    m_iLastLine = 0;
    m_iDirectionSign = 1;
    m_bInitialised = false;
    const int iCapacity = GetWindowCapacity();
    m_arrLayerRects.assign(static_cast<std::size_t>(iCapacity), RECT{});
    m_arrImageRects.assign(static_cast<std::size_t>(iCapacity), RECT{});
    CreateLayeredImages();
}

int CParentChannelsView::GetWindowCapacity() const
{
    const CChannelsViewerSettings* pLayout = GetLayout(m_iViewerIndex);
    return pLayout ? pLayout->GetMaxNumberOfViews() : 0;
}

int CParentChannelsView::GetWindowCount() const
{
    const CChannelsViewerSettings* pLayout = GetLayout(m_iViewerIndex);
    return pLayout ? std::min(pLayout->GetNumberOfViews(), GetImageCount()) : 0;
}

int CParentChannelsView::NextDirectionSign(int iSign, int iLast, int iLine, int n)
{
    if (iSign == 1 && iLast == 0 && iLine == 0)
        return -1;
    if (iSign == -1 && iLast == n - 1 && iLine == n - 1)
        return 1;
    if (iLine == iLast)
        return -iSign;
    if (iLine == iLast + 1)
        return -1;
    if (iLine == iLast - 1)
        return 1;
    return iSign;
}

void CParentChannelsView::SetCurrentLine(int iLine)
{
    const int n = GetPointCount();
    m_lfLineFraction = n > 1 ? static_cast<double>(iLine) / (n - 1) : 0.0;
}

int CParentChannelsView::GetCurrentLine() const
{
    return static_cast<int>(std::lround((GetPointCount() - 1) * m_lfLineFraction));
}

int CParentChannelsView::GetPointCount()
{
    const CDsp* pDsp = GetDsp();
    return pDsp ? pDsp->m_iNumPoints.load() : DEFAULT_POINT_COUNT;
}

void CParentChannelsView::OnLineAcquired(CDC* pDC, int iLine)
{
    SetCurrentLine(iLine);
    m_iDirectionSign = NextDirectionSign(m_iDirectionSign, m_iLastLine, iLine, GetPointCount());
    const CChannelsViewerSettings* pLayout = GetLayout(m_iViewerIndex);
    if (pDC && pLayout && pLayout->IsVisible())
        DrawAllLayers(pDC, iLine);
    m_iLastLine = iLine;
}

void CParentChannelsView::ComputeLayout(int iWidth, int iHeight, int iPixelsPerInchY)
{
    int C = 1;
    int R = 1;
    GetGridSize(&C, &R);
    C = std::max(C, 1);
    R = std::max(R, 1);
    m_iFontSize = std::max(static_cast<int>(0.004 * (GetFontScale() * iWidth / C)), GetMinimumFontSize());
    m_iMargin = std::max(MulDiv(m_iFontSize, iPixelsPerInchY, 72), MIN_MARGIN);
    const CChannelsViewerSettings* pLayout = GetLayout(m_iViewerIndex);
    const bool bHorizontal = !pLayout || pLayout->IsHorizontal();
    const int S = iWidth / C;
    const int iCellHeight = iHeight / R;
    const int iCount = std::min(GetWindowCount(), static_cast<int>(m_arrLayerRects.size()));
    for (int m = 0; m < iCount; ++m)
    {
        int iColumn = 0;
        int iRow = 0;
        GetGridPosition(m, &iColumn, &iRow);
        RECT cell{S * iColumn, iCellHeight * iRow, S * iColumn + S - 1, iCellHeight * iRow + S - 1};
        const bool bLastColumn = bHorizontal ? (m + 1) % C == 0 : m >= R * (C - 1);
        const bool bLastRow = bHorizontal ? m >= C * (R - 1) : (m + 1) % R == 0;
        if (bLastColumn)
            cell.right = iWidth - 1;
        if (bLastRow)
            cell.bottom = iHeight - 1;
        m_arrLayerRects[static_cast<std::size_t>(m)] = cell;
        m_arrImageRects[static_cast<std::size_t>(m)] = {cell.left + m_iMargin, cell.top + m_iMargin,
                                                        cell.left + S - 1 - m_iMargin,
                                                        cell.top + S - 1 - m_iMargin};
    }
    UpdateAllImages(false);
}

RECT CParentChannelsView::GetLayerRect(int iWindow) const
{
    return iWindow >= 0 && iWindow < static_cast<int>(m_arrLayerRects.size())
               ? m_arrLayerRects[static_cast<std::size_t>(iWindow)]
               : RECT{};
}

RECT CParentChannelsView::GetImageRect(int iWindow) const
{
    return iWindow >= 0 && iWindow < static_cast<int>(m_arrImageRects.size())
               ? m_arrImageRects[static_cast<std::size_t>(iWindow)]
               : RECT{};
}

CViewerSettings* CParentChannelsView::GetWindowSettings(int iWindow) const
{
    const CChannelsViewerSettings* pLayout = GetLayout(m_iViewerIndex);
    return pLayout ? pLayout->GetView(iWindow) : nullptr;
}

int CParentChannelsView::GetMinimumFrameWidth() const
{
    int C = 1;
    int R = 1;
    GetGridSize(&C, &R);
    return std::max(C, 1) * MIN_WINDOW_WIDTH;
}

void CParentChannelsView::DrawWindowLayers(int iWindow, CDC* pDC, int iLine)
{
    CLayeredImage* pImage = GetImage(iWindow);
    const RECT cell = GetLayerRect(iWindow);
    if (!pImage || !pDC || cell.right < cell.left || cell.bottom < cell.top)
        return;
    // Straight into the window: outside a paint its DC draws into the window's own image, so a
    // copy of the cell would only cost two blits of it per line.
    const CPoint old = pDC->SetViewportOrg(cell.left, cell.top);
    pImage->Render(pDC, TRUE, iLine);
    pDC->SetViewportOrg(old);
}

void CParentChannelsView::DrawAllLayers(CDC* pDC, int iLine)
{
    for (int i = 0; i < GetWindowCount(); ++i)
        DrawWindowLayers(i, pDC, iLine);
}

POINT CParentChannelsView::GetImageOrigin(int iWindow) const
{
    const RECT cell = GetLayerRect(iWindow);
    return {cell.left, cell.top};
}

void CParentChannelsView::CreateLayeredImages()
{
    AllocateImages(GetWindowCapacity());
    for (int i = 0; i < GetImageCount(); ++i)
        CreateImage(GetMaxLayerCount(i), i);
}

void CParentChannelsView::CreateLayers(int iWindow)
{
    CLayeredImage* pImage = GetImage(iWindow);
    const CViewerSettings* pSettings = GetWindowSettings(iWindow);
    if (!pImage || !pSettings)
        return;
    pImage->RemoveAll();
    if (pSettings->IsOsci())
    {
        AddLayer(LAYER_KIND_OSCI, iWindow, true);
        AddLayer(LAYER_KIND_TRANSPARENT_COLOR, iWindow, false);
        return;
    }
    if (pSettings->Is3DRepresentation())
    {
        AddLayer(LAYER_KIND_IMAGE_3D, iWindow, true);
        AddLayer(LAYER_KIND_TRANSPARENT_COLOR, iWindow, false);
        return;
    }
    AddLayer(LAYER_KIND_ARROW, iWindow, true);
    AddLayer(LAYER_KIND_IMAGE_2D, iWindow, true);
    if (IsWizardRunning())
        return;
    if (IsGeneralScreen())
        for (const int iKind : {LAYER_KIND_3D_MODES, LAYER_KIND_POINTS, LAYER_KIND_LITHO, LAYER_KIND_TIP})
            AddLayer(iKind, iWindow, false);
    AddLayer(LAYER_KIND_TRANSPARENT_COLOR, iWindow, false);
}

int CParentChannelsView::GetMaxLayerCount(int iWindow) const
{
    const CViewerSettings* pSettings = GetWindowSettings(iWindow);
    if (!pSettings)
        return 0;
    if (pSettings->IsOsci() || pSettings->Is3DRepresentation() || IsWizardRunning())
        return 2;
    return IsGeneralScreen() ? 7 : 3;
}

SIZE CParentChannelsView::GetImageSize(int iWindow) const
{
    const RECT cell = GetLayerRect(iWindow);
    return {cell.right - cell.left + 1, cell.bottom - cell.top + 1};
}

void CParentChannelsView::AddLayer(int iKind, int iWindow, bool bActive)
{
    CLayeredImage* pImage = GetImage(iWindow);
    if (!pImage)
        return;
    std::unique_ptr<CLayer> pLayer;
    switch (iKind)
    {
    case LAYER_KIND_IMAGE_2D:
        pLayer = std::make_unique<CLayerChannelImage2D>(this, iWindow);
        break;
    case LAYER_KIND_OSCI:
        pLayer = std::make_unique<CLayerChannelOsci>(this, iWindow);
        break;
    case LAYER_KIND_IMAGE_3D:
        pLayer = std::make_unique<CLayerChannelImage3D>(this, iWindow);
        break;
    default:
        return;
    }
    pLayer->SetActive(bActive);
    pImage->Add(std::move(pLayer));
}

void CParentChannelsView::Enable3DImageLayer(bool bRebuild)
{
    if (auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(FindLayer(LAYER_KIND_IMAGE_3D, 0));
        pLayer && bRebuild)
        pLayer->RequestRebuild();
}

void CParentChannelsView::OnDraw(CDC* pDC)
{
    if (!m_bInitialised || !pDC)
        return;
    UpdateAllImages(false);
    PrepareAll();
    DrawAll(pDC);
}

void CParentChannelsView::OnInitialUpdate()
{
    CZoltView::OnInitialUpdate();
    RebuildAll();
    m_bInitialised = true;
    Relayout();
}

void CParentChannelsView::OnSize(UINT nType, int cx, int cy)
{
    CZoltView::OnSize(nType, cx, cy);
    if (m_bInitialised)
        Relayout();
}

void CParentChannelsView::Relayout()
{
    if (!GetSafeHwnd())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    CClientDC dc(this);
    ComputeLayout(rcClient.Width(), rcClient.Height(), dc.GetDeviceCaps(LOGPIXELSY));
    UpdateAllImages(true);
}

void CParentChannelsView::RelayoutViews()
{
    std::fill(m_arrLayerRects.begin(), m_arrLayerRects.end(), RECT{});
    std::fill(m_arrImageRects.begin(), m_arrImageRects.end(), RECT{});
    if (!m_bInitialised || !GetSafeHwnd())
        return;
    Relayout();
    Invalidate(TRUE);
}
