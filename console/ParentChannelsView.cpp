#include "console/ParentChannelsView.h"
#include "dsp/HardwareChoices.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "acquisition/ChannelInput.h"
#include "acquisition/ChannelsViewerManager.h"
#include "acquisition/ChannelsViewerSettings.h"
#include "acquisition/FastAcqModeSettings.h"
#include "acquisition/GlobalAccessors.h"
#include "acquisition/Micro.h"
#include "acquisition/Topo.h"
#include "acquisition/ViewerSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/DialogViewerSettings.h"
#include "console/LayerChannel3dModes.h"
#include "console/LayerChannelArrow.h"
#include "console/LayerChannelImage2D.h"
#include "console/LayerChannelImage3D.h"
#include "console/LayerChannelLitho.h"
#include "console/LayerChannelOsci.h"
#include "console/LayerChannelPoints.h"
#include "console/LayerChannelTip.h"
#include "console/LayerChannelTransparentColor.h"
#include "console/LayeredImage.h"
#include "console/MainDAFrame.h"
#include "console/TopoDlgBar.h"
#include "controls/ColorButton.h"
#include "controls/DialogRestorable.h"
#include "controls/NumericColorEdit.h"
#include "dsp/Dsp.h"
#include "dsp/DspWindowMessages.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"
#include "foundation/WindowPlacementText.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SystemColors.h"
#include "resources/Resource.h"
#include "shell/SquareMDIChildWnd.h"

namespace
{
// The scan's lines without a board.
constexpr int DEFAULT_POINT_COUNT = 128;
// The margin's least width, in pixels.
constexpr int MIN_MARGIN = 5;
// The controls' size before the first layout places them.
constexpr RECT FIRST_CONTROL_RECT = {0, 0, 10, 8};
constexpr char TITLE_FONT[] = "Times New Roman";
constexpr char VIEWER_GENERAL_SECTION[] = "General Settings";
constexpr int TOOLTIP_DISPLAY_MS = 5000;
// A maximised frame restored by the fit keeps its normal top at least this low.
constexpr int MIN_RESTORED_TOP = 50;
// The range edit's text height, in margins.
constexpr double EDIT_FONT_HEIGHT = 0.85;
// The edit's width, in points of the font size.
constexpr int EDIT_WIDTH_IN_POINTS = 5;
const char* const DIRECTION_LETTERS[] = {"F", "B", "FB"};

const CChannelsViewerSettings* GetLayout(int iViewer)
{
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    return pManager ? pManager->GetSettings(iViewer) : nullptr;
}
} // namespace

BEGIN_MESSAGE_MAP(CParentChannelsView, CZoltView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_MESSAGE(WM_NUMERIC_CHANGED, &CParentChannelsView::OnNumericValueChanged)
ON_MESSAGE(WM_UPDATE_SAVE_STATE, &CParentChannelsView::OnRepaintFrames)
ON_COMMAND(ID_CHANNELS_REPAINT_VIEW, &CParentChannelsView::OnChannelsRepaintView)
ON_COMMAND(ID_CHANNELS_OSCI, &CParentChannelsView::OnChannelsOsci)
ON_COMMAND(ID_CHANNELS_SAVE, &CParentChannelsView::OnChannelsSave)
ON_COMMAND(ID_SAVE_CONFIGURATION, &CParentChannelsView::OnSaveConfiguration)
ON_COMMAND(ID_LOAD_CONFIGURATION, &CParentChannelsView::OnLoadConfiguration)
ON_COMMAND_RANGE(ID_CHANNELS_DIRECTION_FORWARD, ID_CHANNELS_DIRECTION_FORWARD_BACKWARD,
                 &CParentChannelsView::OnChannelsDirection)
ON_COMMAND_RANGE(ID_CHANNELS_DIRECTION_FORWARD_2, ID_CHANNELS_DIRECTION_FORWARD_BACKWARD_2,
                 &CParentChannelsView::OnChannelsDirection)
END_MESSAGE_MAP()

CParentChannelsView::CParentChannelsView() : CToolTipInterface(this) {}

CParentChannelsView::~CParentChannelsView()
{
    if (CMainDAFrame* pFrame = GetMainDAFrame(); pFrame && m_iViewerIndex >= 0 &&
                                                 m_iViewerIndex < CHANNEL_VIEWERS &&
                                                 pFrame->m_tpChannelViewers[m_iViewerIndex] == this)
        pFrame->m_tpChannelViewers[m_iViewerIndex] = nullptr;
    DestroyControls();
}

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
    DestroyControls();
    m_arrRangeEdits.clear();
    m_arrScrollBars.clear();
    m_arrAutoScaleButtons.clear();
    const COLORREF white = GetBackgroundColor();
    for (int i = 0; i < iCapacity; ++i)
    {
        m_arrRangeEdits.push_back(
            std::make_unique<CNumericColorEdit>(this, white, white, white, white, RGB(0, 0, 0)));
        m_arrScrollBars.push_back(std::make_unique<CScrollBar>());
        m_arrAutoScaleButtons.push_back(std::make_unique<CColorButton>());
    }
    if (CMainDAFrame* pFrame = GetMainDAFrame();
        pFrame && iViewerIndex >= 0 && iViewerIndex < CHANNEL_VIEWERS)
        pFrame->m_tpChannelViewers[iViewerIndex] = this;
    CreateLayeredImages();
}

BOOL CParentChannelsView::CreateControls(const UINT* pEditIds, const UINT* pScrollBarIds,
                                         const UINT* pButtonIds)
{
    if (!GetSafeHwnd() || !pEditIds || !pScrollBarIds || !pButtonIds)
        return FALSE;
    BOOL bMade = TRUE;
    for (std::size_t i = 0; i < m_arrRangeEdits.size(); ++i)
    {
        CNumericColorEdit& edit = *m_arrRangeEdits[i];
        if (edit.GetSafeHwnd() || edit.Create(WS_CHILD, FIRST_CONTROL_RECT, this, pEditIds[i]))
        {
            const CViewerSettings* pSettings = GetWindowSettings(static_cast<int>(i));
            const CViewerChannelSettings* pSlot = pSettings ? pSettings->GetChannelSettings(0) : nullptr;
            SetupRangeEdit(&edit, pSlot ? pSlot->GetUnit() : CString("V"), pSlot ? pSlot->m_lfRange : 1.0);
        }
        else
            bMade = FALSE;
        CScrollBar& bar = *m_arrScrollBars[i];
        if (!bar.GetSafeHwnd() &&
            !bar.Create(WS_CHILD | SBS_HORZ, FIRST_CONTROL_RECT, this, pScrollBarIds[i]))
            bMade = FALSE;
        CColorButton& button = *m_arrAutoScaleButtons[i];
        if (!button.GetSafeHwnd() &&
            !button.Create("", WS_CHILD | BS_OWNERDRAW, FIRST_CONTROL_RECT, this, pButtonIds[i]))
            bMade = FALSE;
        else
            button.SetFrameColor(GetSysColor(COLOR_BTNFACE), false);
    }
    if (!bMade)
        LogMessage("[CParentChannelsView::CreateControls] Viewer %d: a control of its windows was not made",
                   m_iViewerIndex);
    return bMade;
}

void CParentChannelsView::SetupRangeEdit(CNumericColorEdit* pEdit, const CString& strUnit, double lfValue)
{
    if (!pEdit || !pEdit->GetSafeHwnd())
        return;
    pEdit->SubclassEdit(pEdit->GetDlgCtrlID(), this, false, 7, 4, true, lfValue, strUnit);
    pEdit->SetSteps(1, 0.1, 0.01, 0.001);
}

int CParentChannelsView::DestroyControls()
{
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_arrRangeEdits)
        if (pEdit->GetSafeHwnd())
            pEdit->DestroyWindow();
    for (const std::unique_ptr<CScrollBar>& pBar : m_arrScrollBars)
        if (pBar->GetSafeHwnd())
            pBar->DestroyWindow();
    for (const std::unique_ptr<CColorButton>& pButton : m_arrAutoScaleButtons)
        if (pButton->GetSafeHwnd())
            pButton->DestroyWindow();
    return static_cast<int>(m_arrRangeEdits.size());
}

CNumericColorEdit* CParentChannelsView::GetRangeEdit(int iWindow) const
{
    return iWindow >= 0 && iWindow < static_cast<int>(m_arrRangeEdits.size())
               ? m_arrRangeEdits[static_cast<std::size_t>(iWindow)].get()
               : nullptr;
}

CScrollBar* CParentChannelsView::GetScrollBar(int iWindow) const
{
    return iWindow >= 0 && iWindow < static_cast<int>(m_arrScrollBars.size())
               ? m_arrScrollBars[static_cast<std::size_t>(iWindow)].get()
               : nullptr;
}

CColorButton* CParentChannelsView::GetAutoScaleButton(int iWindow) const
{
    return iWindow >= 0 && iWindow < static_cast<int>(m_arrAutoScaleButtons.size())
               ? m_arrAutoScaleButtons[static_cast<std::size_t>(iWindow)].get()
               : nullptr;
}

void CParentChannelsView::ShowWindowControls(int iWindow, int nCmdShow)
{
    CWnd* const controls[] = {GetRangeEdit(iWindow), GetScrollBar(iWindow), GetAutoScaleButton(iWindow)};
    for (CWnd* pControl : controls)
        if (pControl && pControl->GetSafeHwnd())
            pControl->ShowWindow(nCmdShow);
}

ChannelCellRects_t CParentChannelsView::GetCellRects(int iWindow) const
{
    ChannelCellRects_t rects{};
    if (iWindow < 0 || iWindow >= static_cast<int>(m_arrLayerRects.size()))
        return rects;
    int iColumn = 0;
    int iRow = 0;
    GetGridPosition(iWindow, &iColumn, &iRow);
    const int m = m_iMargin;
    const int iTop = GetLayerRect(iWindow).top;
    const int iBottom = iTop + m;
    const int x1 = m_iCellWidth * (iColumn + 1);
    rects.button = {x1 - m - 1, iTop, x1 - 1, iBottom};
    rects.scrollBar = {x1 - 2 * m - 3, iTop, x1 - m - 3, iBottom};
    rects.edit = {x1 - 2 * m - 3 - EDIT_WIDTH_IN_POINTS * m_iFontSize, iTop, x1 - 2 * m - 3, iBottom};
    rects.title = {m_iCellWidth * iColumn, iTop, rects.edit.left, iBottom};
    return rects;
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
    m_iFontSize = std::max(static_cast<int>(0.004 * (GetTextFontSize() * iWidth / C)), GetMinimumFontSize());
    m_iMargin = std::max(MulDiv(m_iFontSize, iPixelsPerInchY, 72), MIN_MARGIN);
    const CChannelsViewerSettings* pLayout = GetLayout(m_iViewerIndex);
    const bool bHorizontal = !pLayout || pLayout->IsHorizontal();
    CreateEditFont();
    const int S = iWidth / C;
    m_iCellWidth = S;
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

bool CParentChannelsView::IsFirstViewIn3D() const
{
    const CViewerSettings* pSettings = GetWindowSettings(0);
    return pSettings && pSettings->Is3DRepresentation();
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
    if (IsWizardAcquisition())
        return;
    if (IsGeneralScreen())
        for (const int iKind : {LAYER_KIND_3D_MODES, LAYER_KIND_POINTS, LAYER_KIND_LITHO, LAYER_KIND_TIP})
            AddLayer(iKind, iWindow, false);
    AddLayer(LAYER_KIND_TRANSPARENT_COLOR, iWindow, false);
    UpdateLayerVisibility();
}

int CParentChannelsView::GetMaxLayerCount(int iWindow) const
{
    const CViewerSettings* pSettings = GetWindowSettings(iWindow);
    if (!pSettings)
        return 0;
    if (pSettings->IsOsci() || pSettings->Is3DRepresentation() || IsWizardAcquisition())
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
    case LAYER_KIND_ARROW:
        pLayer = std::make_unique<CLayerChannelArrow>(this, iWindow);
        break;
    case LAYER_KIND_IMAGE_2D:
        pLayer = std::make_unique<CLayerChannelImage2D>(this, iWindow);
        break;
    case LAYER_KIND_IMAGE_3D:
        pLayer = std::make_unique<CLayerChannelImage3D>(this, iWindow);
        break;
    case LAYER_KIND_OSCI:
        pLayer = std::make_unique<CLayerChannelOsci>(this, iWindow);
        break;
    case LAYER_KIND_TIP:
        pLayer = std::make_unique<CLayerChannelTip>(this, iWindow);
        break;
    case LAYER_KIND_3D_MODES:
        pLayer = std::make_unique<CLayerChannel3dModes>(this, iWindow);
        break;
    case LAYER_KIND_LITHO:
        pLayer = std::make_unique<CLayerChannelLitho>(this, iWindow);
        break;
    case LAYER_KIND_POINTS:
        pLayer = std::make_unique<CLayerChannelPoints>(this, iWindow);
        break;
    case LAYER_KIND_TRANSPARENT_COLOR:
        pLayer = std::make_unique<CLayerChannelTransparentColor>(this, iWindow);
        break;
    default:
        return;
    }
    pLayer->SetActive(bActive);
    if (pImage->Add(std::move(pLayer)) && iKind == LAYER_KIND_TRANSPARENT_COLOR)
        SyncTransparentColorLayer(iWindow, false);
}

BOOL CParentChannelsView::SyncTransparentColorLayer(int iWindow, bool bRedraw)
{
    CLayer* pLayer = FindLayer(LAYER_KIND_TRANSPARENT_COLOR, iWindow);
    const CViewerSettings* pSettings = GetWindowSettings(iWindow);
    if (!pLayer || !pSettings)
        return FALSE;
    const bool bActive = !pSettings->IsShownInFastMode();
    if (pLayer->IsActive() == bActive)
        return FALSE;
    pLayer->SetActive(bActive);
    if (bRedraw && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return TRUE;
}

void CParentChannelsView::SyncAllTransparentColorLayers(bool bRedraw)
{
    bool bChanged = false;
    for (int i = 0; i < GetImageCount(); ++i)
        bChanged = SyncTransparentColorLayer(i, false) || bChanged;
    if (bChanged && bRedraw && GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CParentChannelsView::Enable3DImageLayer(bool bRebuild)
{
    if (auto* pLayer = dynamic_cast<CLayerChannelImage3D*>(FindLayer(LAYER_KIND_IMAGE_3D, 0));
        pLayer && bRebuild)
        pLayer->RequestRebuild();
}

COLORREF CParentChannelsView::GetTitleColor(bool bSave, bool bSaving)
{
    if (!bSave)
        return RGB(0, 0, 0);
    return bSaving ? RGB(255, 153, 0) : RGB(240, 0, 0);
}

COLORREF CParentChannelsView::GetArrowColor(bool bSignPlus, bool bFlag)
{
    if (bSignPlus)
        return bFlag ? 0x2828FC : 0xFF4600;
    return bFlag ? 0x008000 : 0xFFBE96;
}

COLORREF CParentChannelsView::GetCurrentArrowColor() const
{
    const CTopo* pTopo = GetTopo();
    return GetArrowColor(m_iDirectionSign == 1, pTopo && pTopo->m_byArrowColors != 0);
}

void CParentChannelsView::PaintFrames(CDC* pDC)
{
    if (!pDC)
        return;
    if (IsWizardAcquisition())
    {
        ShowWindowControls(0, SW_HIDE);
        return;
    }
    const CMicro* pMicro = GetMicro();
    const bool bSaving = pMicro && pMicro->m_bSaveImageToDisk.load();
    CFont font;
    const bool bFont = font.CreatePointFont(m_iFontSize * 10, TITLE_FONT, pDC) != FALSE;
    const int iCount = std::min(GetWindowCount(), GetWindowCapacity());
    for (int i = 0; i < iCount; ++i)
    {
        const ChannelCellRects_t rects = GetCellRects(i);
        pDC->FillSolidRect(&rects.title, GetBackgroundColor());
        const std::pair<CWnd*, RECT> controls[] = {{GetAutoScaleButton(i), rects.button},
                                                   {GetScrollBar(i), rects.scrollBar},
                                                   {GetRangeEdit(i), rects.edit}};
        for (const auto& [pControl, rect] : controls)
        {
            if (!pControl || !pControl->GetSafeHwnd())
                continue;
            // This runs inside the view's own painting: a control is moved and shown only when it
            // must be, and never painted at once from here, which would paint the view again.
            RECT current{};
            pControl->GetWindowRect(&current);
            ScreenToClient(&current);
            if (current.left != rect.left || current.top != rect.top || current.right != rect.right ||
                current.bottom != rect.bottom)
                pControl->MoveWindow(&rect, TRUE);
            if (!pControl->IsWindowVisible())
                pControl->ShowWindow(SW_SHOW);
        }
        const CViewerSettings* pSettings = GetWindowSettings(i);
        if (!pSettings)
            continue;
        const int iSaved = pDC->SaveDC();
        pDC->IntersectClipRect(&rects.title);
        if (bFont)
            pDC->SelectObject(&font);
        pDC->SetBkMode(OPAQUE);
        pDC->SetBkColor(GetBackgroundColor());
        pDC->SetTextColor(GetTitleColor(pSettings->IsSave(), bSaving));
        RECT title = rects.title;
        pDC->DrawText(pSettings->GetTitle(), &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        pDC->RestoreDC(iSaved);
    }
    for (int i = iCount; i < GetWindowCapacity(); ++i)
        ShowWindowControls(i, SW_HIDE);
}

void CParentChannelsView::RepaintFramesNow()
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    PaintFrames(&dc);
}

LRESULT CParentChannelsView::OnRepaintFrames(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    RepaintFramesNow();
    return 0;
}

void CParentChannelsView::CreateEditFont()
{
    auto pFont = std::make_unique<CFont>();
    if (!pFont->CreateFont(-static_cast<int>(EDIT_FONT_HEIGHT * m_iMargin), 0, 0, 0, FW_DONTCARE, FALSE,
                           FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           DEFAULT_QUALITY, DEFAULT_PITCH, TITLE_FONT))
        return;
    // The edits take the new font before the old one goes.
    for (const std::unique_ptr<CNumericColorEdit>& pEdit : m_arrRangeEdits)
        if (pEdit->GetSafeHwnd())
            pEdit->SetFont(pFont.get(), FALSE);
    m_pEditFont = std::move(pFont);
}

int CParentChannelsView::FindWindowOfControl(const CWnd* pControl, bool bScrollBar) const
{
    if (!pControl)
        return -1;
    const int iCount = std::min(GetWindowCount(), GetWindowCapacity());
    for (int i = 0; i < iCount; ++i)
    {
        const CWnd* pOwn = bScrollBar ? static_cast<const CWnd*>(GetScrollBar(i)) : GetRangeEdit(i);
        if (pOwn == pControl)
            return i;
    }
    return -1;
}

void CParentChannelsView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    const int iWindow = FindWindowOfControl(pScrollBar, true);
    if (iWindow < 0)
        return;
    if (nSBCode == SB_LINELEFT || nSBCode == SB_LINERIGHT)
    {
        CNumericColorEdit* pEdit = GetRangeEdit(iWindow);
        pEdit->Step(nSBCode == SB_LINERIGHT);
        if (nSBCode == SB_LINELEFT && pEdit->GetValue() < MIN_STEPPED_RANGE)
            pEdit->SetValue(MIN_STEPPED_RANGE);
        CViewerSettings* pSettings = GetWindowSettings(iWindow);
        if (CViewerChannelSettings* pSlot = pSettings ? pSettings->GetChannelSettings(0) : nullptr)
            pSlot->m_lfRange = pEdit->GetValue();
    }
    CZoltView::OnHScroll(nSBCode, nPos, pScrollBar);
}

LRESULT CParentChannelsView::OnNumericValueChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    const auto* pEdit = reinterpret_cast<const CNumericEdit*>(lParam);
    const int iWindow = FindWindowOfControl(pEdit, false);
    CViewerSettings* pSettings = GetWindowSettings(iWindow);
    CViewerChannelSettings* pSlot = iWindow >= 0 && pSettings ? pSettings->GetChannelSettings(0) : nullptr;
    if (!pSlot)
        return 0;
    pSlot->m_lfRange = pEdit->GetValue();
    if (CDialogViewerSettings* pBar = GetDialogViewerSettings();
        pBar && pBar->IsShowing(m_iViewerIndex, iWindow))
        pBar->ShowRange(0);
    return 0;
}

void CParentChannelsView::ShowViewRange(int iWindow)
{
    const CViewerSettings* pSettings = GetWindowSettings(iWindow);
    const CViewerChannelSettings* pSlot = pSettings ? pSettings->GetChannelSettings(0) : nullptr;
    CNumericColorEdit* pEdit = GetRangeEdit(iWindow);
    if (pSlot && pEdit && pEdit->GetSafeHwnd())
        pEdit->SetValue(pSlot->m_lfRange);
}

void CParentChannelsView::OnChannelsRepaintView()
{
    if (IsFirstViewIn3D())
        Enable3DImageLayer(true);
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CParentChannelsView::OnChannelsOsci()
{
    CViewerSettings* pSettings = GetWindowSettings(m_iContextWindow);
    if (!pSettings)
        return;
    pSettings->SetOsci(!pSettings->IsOsci());
    CTopoDlgBar::FollowOscilloscopeMode(pSettings->IsOsci());
    RedrawLiveView(m_iContextWindow);
    RepaintFramesNow();
}

void CParentChannelsView::OnChannelsSave()
{
    if (CViewerSettings* pSettings = GetWindowSettings(m_iContextWindow))
    {
        pSettings->SetSave(!pSettings->IsSave());
        RepaintFramesNow();
    }
}

void CParentChannelsView::OnChannelsDirection(UINT nID)
{
    CViewerSettings* pSettings = GetWindowSettings(m_iContextWindow);
    if (!pSettings)
        return;
    const bool bSecond = nID >= ID_CHANNELS_DIRECTION_FORWARD_2;
    const UINT nFirst = bSecond ? ID_CHANNELS_DIRECTION_FORWARD_2 : ID_CHANNELS_DIRECTION_FORWARD;
    pSettings->GetChannelSettings(bSecond ? 1 : 0)->SetDirection(static_cast<int>(nID - nFirst));
    RedrawLiveView(m_iContextWindow);
    RepaintFramesNow();
}

void CParentChannelsView::AutoScale(int iWindow, int iTrace, const short* psSamples)
{
    const CViewerSettings* pSettings = GetWindowSettings(iWindow);
    CViewerChannelSettings* pSlot =
        pSettings ? const_cast<CViewerSettings*>(pSettings)->GetChannelSettings(iTrace) : nullptr;
    const CChannelInput* pChannel = pSlot ? pSlot->GetChannel() : nullptr;
    if (!pSlot || !pSlot->IsShown() || !pChannel || !pChannel->IsEnabled())
        return;
    if (const CFastAcqModeSettings* pFast = GetFastAcqModeSettings();
        pFast && pFast->IsActive() && !pFast->IsAllowedChannel(pChannel->GetMainDataIndex()))
        return;
    const double lfRange = RoundToSignificantDigits(
        pSlot->GetAutoRange(GetCurrentLine(), pSettings->IsOsci(), DIVISION_COUNT, psSamples), 2);
    if (!(lfRange >= MIN_AUTO_RANGE))
        return;
    if (CNumericColorEdit* pEdit = iTrace == 0 ? GetRangeEdit(iWindow) : nullptr;
        pEdit && pEdit->GetSafeHwnd())
        pEdit->SetValue(lfRange);
    pSlot->m_lfRange = lfRange;
}

void CParentChannelsView::AutoScaleWindow(int iWindow, const short* psSamples, bool bRefreshBar)
{
    for (int iTrace = 0; iTrace < CViewerSettings::CHANNEL_SLOTS; ++iTrace)
        AutoScale(iWindow, iTrace, psSamples);
    if (CDialogViewerSettings* pBar = bRefreshBar ? GetDialogViewerSettings() : nullptr;
        pBar && pBar->IsShowing(m_iViewerIndex, iWindow))
        pBar->Refresh();
}

void CParentChannelsView::UpdateChannelsAndRedraw(int iWindow, const short* psSamples)
{
    if (GetSafeHwnd())
        SetFocus();
    AutoScaleWindow(iWindow, psSamples, true);
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CParentChannelsView::OnAutoScaleButton(UINT nID)
{
    const int iCount = std::min(GetWindowCount(), GetWindowCapacity());
    for (int i = 0; i < iCount; ++i)
        if (const CColorButton* pButton = GetAutoScaleButton(i);
            pButton && pButton->GetSafeHwnd() && static_cast<UINT>(pButton->GetDlgCtrlID()) == nID)
        {
            UpdateChannelsAndRedraw(i, nullptr);
            return;
        }
}

void CParentChannelsView::UpdateAllWindowImages()
{
    for (int i = 0; i < GetWindowCount(); ++i)
        UpdateWindowImage(i);
}

CString CParentChannelsView::GetToolTipText(int iWindow) const
{
    const CViewerSettings* pSettings = GetWindowSettings(iWindow);
    if (IsWizardAcquisition() || !pSettings)
        return CString();
    const CViewerChannelSettings* pSlots[] = {pSettings->GetChannelSettings(0),
                                              pSettings->GetChannelSettings(1)};
    const bool bBoth = pSlots[0]->IsShown() && pSlots[1]->IsShown();
    const char* const prefixes[] = {"1st channel: ", "2nd channel: "};
    CString strText;
    for (int t = 0; t < CViewerSettings::CHANNEL_SLOTS; ++t)
    {
        const CViewerChannelSettings* pSlot = pSlots[t];
        if (!pSlot->IsShown())
            continue;
        const int iDirection = std::clamp(pSlot->GetDirection(), 0, 2);
        CString strLine;
        strLine.Format("%s%s(%s)%s-%s\n", bBoth ? prefixes[t] : "", pSlot->GetChannelName().GetString(),
                       pSlot->GetUnit().GetString(), DIRECTION_LETTERS[iDirection],
                       pSlot->m_strFilter.GetString());
        strText += strLine;
    }
    return strText;
}

CString CParentChannelsView::GetToolTipHeader(UINT nID)
{
    if (nID >= TITLE_TOOL_ID && nID < TITLE_TOOL_ID + static_cast<UINT>(GetWindowCapacity()))
        return GetToolTipText(static_cast<int>(nID - TITLE_TOOL_ID));
    return CToolTipInterface::GetToolTipHeader(nID);
}

BOOL CParentChannelsView::IsItemEnabled(HWND hParent, UINT nUnused, UINT nID)
{
    if (CToolTipInterface::IsItemEnabled(hParent, nUnused, nID))
        return TRUE;
    return GetSafeHwnd() && !GetDlgItem(static_cast<int>(nID)) ? TRUE : FALSE;
}

BOOL CParentChannelsView::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    return CZoltView::PreTranslateMessage(pMsg);
}

void CParentChannelsView::RegisterToolTips()
{
    RemoveAllToolTips();
    for (int i = 0; i < std::min(GetWindowCount(), GetWindowCapacity()); ++i)
    {
        AddToolTipForRect(GetCellRects(i).title, TITLE_TOOL_ID + static_cast<UINT>(i), CString());
        if (const CColorButton* pButton = GetAutoScaleButton(i); pButton && pButton->GetSafeHwnd())
            AddToolTipWithDuration(static_cast<UINT>(pButton->GetDlgCtrlID()), "Auto Scale",
                                   TOOLTIP_DISPLAY_MS);
    }
}

void CParentChannelsView::FitFrameToLayout()
{
    const CChannelsViewerSettings* pLayout = GetLayout(m_iViewerIndex);
    CFrameWnd* pFrame = GetSafeHwnd() ? GetParentFrame() : nullptr;
    if (!pLayout || !pFrame || !pFrame->GetSafeHwnd())
        return;
    const int C = std::max(pLayout->GetColumns(), 1);
    const int R = std::max(pLayout->GetRows(), 1);
    if (auto* pSquare = dynamic_cast<CSquareMDIChildWnd*>(pFrame))
    {
        pSquare->SetRatio(static_cast<double>(R) / C);
        // At that ratio a frame R x 140 high is C x 140 wide.
        pSquare->SetMinimumHeight(R * MIN_WINDOW_WIDTH);
    }
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    if (pFrame->IsZoomed())
    {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        pFrame->GetWindowPlacement(&placement);
        RECT& normal = placement.rcNormalPosition;
        if (normal.top < MIN_RESTORED_TOP)
        {
            normal.bottom += MIN_RESTORED_TOP - normal.top;
            normal.top = MIN_RESTORED_TOP;
        }
        placement.showCmd = SW_SHOWNORMAL;
        pFrame->SetWindowPlacement(&placement);
    }
    int iSize = MIN_WINDOW_WIDTH;
    const CChannelsViewerManager* pManager = GetChannelsViewerManager();
    CIniFile* pFile = pManager ? pManager->GetCurrentLayoutFile() : nullptr;
    const CString strKey = pLayout->GetWidthKey();
    if (pFile && !strKey.IsEmpty() && pFile->HasKey(VIEWER_GENERAL_SECTION, strKey))
        iSize =
            std::max(static_cast<int>(pFile->GetNumber(VIEWER_GENERAL_SECTION, strKey)), MIN_WINDOW_WIDTH);
    CRect rcFrame;
    pFrame->GetWindowRect(&rcFrame);
    CRect rcClient;
    GetClientRect(&rcClient);
    pFrame->SetWindowPos(nullptr, 0, 0, C * iSize + rcFrame.Width() - rcClient.Width(),
                         R * iSize + rcFrame.Height() - rcClient.Height(),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!pLayout->IsVisible())
    {
        pFrame->ShowWindow(SW_HIDE);
        ShowWindow(SW_HIDE);
    }
    pFrame->RecalcLayout();
}

void CParentChannelsView::RestoreFramePlacement()
{
    const CString strKey = GetWindowPlacementKey();
    CIniFile* pFile = GetIniFile();
    CFrameWnd* pFrame = GetSafeHwnd() ? GetParentFrame() : nullptr;
    if (strKey.IsEmpty() || !pFile || !pFrame)
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (ParseWindowPlacement(pFile->GetString(WINDOW_PLACEMENTS_SECTION, strKey, "String", false),
                             &placement) &&
        placement.rcNormalPosition.left >= 0 && placement.rcNormalPosition.top >= 0)
        pFrame->SetWindowPlacement(&placement);
}

void CParentChannelsView::SaveFramePlacement() const
{
    const CString strKey = GetWindowPlacementKey();
    CIniFile* pFile = GetIniFile();
    const CFrameWnd* pFrame = GetSafeHwnd() ? GetParentFrame() : nullptr;
    if (strKey.IsEmpty() || !pFile || !pFrame || !pFrame->GetSafeHwnd())
        return;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (pFrame->GetWindowPlacement(&placement))
        pFile->SetString(WINDOW_PLACEMENTS_SECTION, strKey, FormatWindowPlacement(placement));
}

void CParentChannelsView::OnDestroy()
{
    if (m_iViewerIndex == 0 && GetDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER) == GetSafeHwnd())
        SetDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, nullptr);
    SaveFramePlacement();
    CZoltView::OnDestroy();
}

void CParentChannelsView::OnDraw(CDC* pDC)
{
    if (!m_bInitialised || !pDC)
        return;
    UpdateAllImages(false);
    PrepareAll();
    DrawAll(pDC);
    PaintFrames(pDC);
}

void CParentChannelsView::OnInitialUpdate()
{
    CZoltView::OnInitialUpdate();
    if (GetSafeHwnd())
    {
        SetScrollSizes(MM_TEXT, CSize(100, 100));
        // The view takes the frame's former size.
        if (CFrameWnd* pFrame = GetParentFrame(); pFrame && pFrame->GetSafeHwnd())
        {
            CRect rcFrame;
            pFrame->GetWindowRect(&rcFrame);
            CRect rcClient;
            GetClientRect(&rcClient);
            pFrame->SetWindowPos(nullptr, 0, 0, 2 * rcFrame.Width() - rcClient.Width(),
                                 2 * rcFrame.Height() - rcClient.Height(),
                                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        RestoreFramePlacement();
    }
    RebuildAll();
    m_bInitialised = true;
    Relayout(false);
}

int CParentChannelsView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZoltView::OnCreate(lpCreateStruct) == -1)
        return -1;
    CreateToolTip();
    // The general screen is the main channel viewer, which the runs tell of each point measured.
    if (m_iViewerIndex == 0)
        SetDspWindow(DSP_WINDOW_MAIN_CHANNEL_VIEWER, GetSafeHwnd());
    return 0;
}

void CParentChannelsView::OnSize(UINT nType, int cx, int cy)
{
    CZoltView::OnSize(nType, cx, cy);
    if (m_bInitialised)
        Relayout(true);
}

void CParentChannelsView::Relayout(bool bRebuildImages)
{
    if (!m_bInitialised || !GetSafeHwnd())
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    {
        // Released before the paint below: a window's picture takes one drawer at a time.
        CClientDC dc(this);
        ComputeLayout(rcClient.Width(), rcClient.Height(), dc.GetDeviceCaps(LOGPIXELSY));
        PaintFrames(&dc);
    }
    RegisterToolTips();
    if (bRebuildImages)
        UpdateAllImages(true);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CParentChannelsView::RelayoutViews()
{
    std::fill(m_arrLayerRects.begin(), m_arrLayerRects.end(), RECT{});
    std::fill(m_arrImageRects.begin(), m_arrImageRects.end(), RECT{});
    Relayout(true);
}

void CParentChannelsView::RelayoutLiveViews(UINT message, WPARAM wParam)
{
    RelayoutViews();
    PostMessage(message, wParam, 0);
}

void CParentChannelsView::ShowLiveWindow(bool bShow)
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == GetMainDAFrame() || (pFrame && !pFrame->GetSafeHwnd()))
        pFrame = nullptr;
    if (!bShow)
    {
        ShowWindow(SW_HIDE);
        if (pFrame)
            pFrame->ShowWindow(SW_HIDE);
        return;
    }
    if (pFrame)
        pFrame->ShowWindow(SW_SHOW);
    ShowWindow(SW_SHOW);
    RepaintLayers();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

int CParentChannelsView::GetLiveClientWidth() const
{
    CRect client;
    GetClientRect(&client);
    return client.Width();
}

void CParentChannelsView::RedrawLiveView(int iView)
{
    RebuildWindow(iView);
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
