#include "browser/BrowserDrawingView.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <utility>

#include "browser/BrowserFilterView.h"
#include "browser/BrowserFilters.h"
#include "browser/BrowserFrame.h"
#include "browser/BrowserSettings.h"
#include "browser/DialogGraphPreview.h"
#include "browser/DialogSessionPreview.h"
#include "browser/ThumbnailLoader.h"
#include "curves/CurveDrawingSettings.h"
#include "curves/CurveDrawingSettingsPropertySheet.h"
#include "data/Curve.h"
#include "data/Graph.h"
#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "data/STMPalette.h"
#include "files/FileItem.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/Units.h"
#include "litho/LithoPreviewDialog.h"
#include "litho/instructions/LithoInstBlock.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/CmdUI.h"
#include "platform/ui/ControlMessages.h"
#include "platform/ui/DC.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/MetaFileDC.h"
#include "platform/ui/Pen.h"
#include "platform/ui/Printing.h"
#include "platform/win/Time.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltDoc.h"
#include "view/DialogLut.h"
#include "view/ImageViewOutput.h"

IMPLEMENT_DYNCREATE(CBrowserDrawingView)

BEGIN_MESSAGE_MAP(CBrowserDrawingView, CScrollView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONUP()
ON_COMMAND(ID_FILE_PRINT, &CBrowserDrawingView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CBrowserDrawingView::OnFilePrintPreview)
ON_COMMAND(ID_FILE_PAGE_SETUP, &CBrowserDrawingView::OnPageSetup)
ON_COMMAND(ID_SCREEN_LUT_SETTING, &CBrowserDrawingView::OnScreenLutSetting)
ON_COMMAND(ID_FILES_SCREEN_LUT, &CBrowserDrawingView::OnLoadThumbnailPalette)
ON_COMMAND(ID_SCREEN_DRAWINGSETTINGS, &CBrowserDrawingView::OnScreenDrawingSettings)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, &CBrowserDrawingView::OnUpdateFilePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_PREVIEW, &CBrowserDrawingView::OnUpdateFilePrint)
ON_MESSAGE(WM_VSCROLL, &CBrowserDrawingView::OnVScroll)
ON_MESSAGE(WM_HSCROLL, &CBrowserDrawingView::OnHScroll)
ON_MESSAGE(CBrowserDrawingView::WM_BROWSER_THUMBNAILS_READY, &CBrowserDrawingView::OnThumbnailsReady)
END_MESSAGE_MAP()

namespace
{
struct ThumbnailGeometry_t
{
    int iWidth = 128;
    int iHeight = 128;
    int iSpacing = 5;
};

ThumbnailGeometry_t GetGeometry()
{
    ThumbnailGeometry_t geometry;
    if (const CBrowserSettings* pSettings = GetBrowserSettings())
    {
        geometry.iWidth = pSettings->GetImageWidth();
        geometry.iHeight = pSettings->GetImageHeight();
        geometry.iSpacing = pSettings->GetSpacing();
    }
    return geometry;
}
// The line height of the text font at the height on the DC.
int MeasureLineHeight(CDC* pDC, int iFontHeight)
{
    CFont font;
    if (!pDC || iFontHeight < 1 ||
        !CreateLogicalFont(font, 0, iFontHeight, CBrowserDrawingView::TEXT_FONT, 0, FW_NORMAL, false))
        return std::max(iFontHeight, 1);
    CFont* pOld = pDC->SelectObject(&font);
    TEXTMETRIC metrics{};
    pDC->GetTextMetrics(&metrics);
    pDC->SelectObject(pOld);
    return std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
}
} // namespace

CBrowserDrawingView::CBrowserDrawingView()
    : CToolTipInterface(this),
      m_pCurveSettings(std::make_shared<const CCurveDrawingSettings>(CDrawingSettings::KIND_CURVE_IN_BROWSER))
{
    // A palette chosen in an earlier browser of this run stays the thumbnails' palette.
    if (const CBrowserSettings* pSettings = GetBrowserSettings())
        m_pPalette = pSettings->GetThumbnailPalette();
}

CBrowserDrawingView::~CBrowserDrawingView()
{
    RemoveAllToolTips();
    if (m_pLoader)
        m_pLoader->Release();
}

CZoltDoc* CBrowserDrawingView::GetBrowserDocument() const
{
    return dynamic_cast<CZoltDoc*>(GetDocument());
}

int CBrowserDrawingView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_pLoader = CThumbnailLoader::Create(m_hWnd, WM_BROWSER_THUMBNAILS_READY);
    CreateToolTip();
    return 0;
}

void CBrowserDrawingView::OnDestroy()
{
    // The read in progress is not waited for: the loader ends after it and frees itself.
    if (m_pLoader)
        m_pLoader->Release();
    m_pLoader = nullptr;
    CScrollView::OnDestroy();
}

int CBrowserDrawingView::GetLineHeight()
{
    if (m_iLineHeight > 0)
        return m_iLineHeight;
    CFont font;
    if (!GetSafeHwnd() || !CreateLogicalFont(font, 0, TEXT_FONT_HEIGHT, TEXT_FONT, 0, FW_NORMAL, false))
        return TEXT_FONT_HEIGHT;
    CClientDC dc(this);
    CFont* pOld = dc.SelectObject(&font);
    TEXTMETRIC metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(pOld);
    m_iLineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    return m_iLineHeight;
}

CSize CBrowserDrawingView::GetRowPitch()
{
    const ThumbnailGeometry_t geometry = GetGeometry();
    return CSize(geometry.iWidth + geometry.iSpacing,
                 geometry.iSpacing + geometry.iHeight + 3 * GetLineHeight());
}

void CBrowserDrawingView::ShowFiles(const std::vector<CString>& arrNames, const CString& strFolder)
{
    CancelPass();
    CZoltDoc* pDoc = GetBrowserDocument();
    if (!pDoc)
        return;
    const ThumbnailGeometry_t geometry = GetGeometry();
    const CSize pitch = GetRowPitch();
    CRect rcClient;
    GetClientRect(&rcClient);
    const int iColumns = std::max(1, static_cast<int>(rcClient.Width() / pitch.cx));
    pDoc->m_arrFileItems.clear();
    pDoc->m_arrFileItems.reserve(arrNames.size());
    for (std::size_t k = 0; k < arrNames.size(); ++k)
    {
        auto pItem = std::make_shared<CFileItem>(arrNames[k]);
        const int iColumn = static_cast<int>(k) % iColumns;
        const int iRow = static_cast<int>(k) / iColumns;
        const int iLeft = iColumn * pitch.cx + geometry.iSpacing;
        const int iTop = geometry.iSpacing + iRow * pitch.cy;
        pItem->m_rect = CRect(iLeft, iTop, iLeft + geometry.iWidth, iTop + geometry.iHeight);
        pDoc->m_arrFileItems.push_back(std::move(pItem));
    }
    m_strFolder = strFolder;
    m_iLayoutColumns = iColumns;
    ResetLayout();
    SetPaused(false);
}

CString CBrowserDrawingView::GetItemFile(const CFileItem& item) const
{
    const CString& strPath = item.GetPath();
    return !strPath.IsEmpty() && strPath[0] == '/' ? strPath : AppendPathName(m_strFolder, strPath);
}

void CBrowserDrawingView::UpdateScrollSizes()
{
    const CZoltDoc* pDoc = GetBrowserDocument();
    const std::size_t nItems = pDoc ? pDoc->m_arrFileItems.size() : 0;
    int iColumns = 0;
    for (std::size_t k = 0; k < nItems; ++k)
        if (pDoc->m_arrFileItems[k]->m_rect.top == pDoc->m_arrFileItems[0]->m_rect.top)
            ++iColumns;
    const int iRows = iColumns > 0 ? static_cast<int>((nItems + iColumns - 1) / iColumns) : 0;
    const ThumbnailGeometry_t geometry = GetGeometry();
    m_sizeLine = GetRowPitch();
    SetScrollSizes(MM_TEXT, CSize(geometry.iSpacing * (iColumns + 1) + iColumns * geometry.iWidth,
                                  m_sizeLine.cy * iRows));
}

void CBrowserDrawingView::ResetLayout()
{
    UpdateScrollSizes();
    m_ptScroll = CPoint(0, 0);
    Invalidate();
}

void CBrowserDrawingView::CancelPass()
{
    if (m_pLoader)
        m_pLoader->CancelPass();
}

int CBrowserDrawingView::GetPass() const
{
    return m_pLoader ? m_pLoader->GetPass() : 0;
}

bool CBrowserDrawingView::IsItemVisible(const CFileItem& item) const
{
    CRect rcVisible;
    GetClientRect(&rcVisible);
    rcVisible.OffsetRect(m_ptScroll.x, m_ptScroll.y);
    const int iBottom = item.m_rect.bottom + 3 * m_iLineHeight;
    const POINT corners[] = {{item.m_rect.left, item.m_rect.top},
                             {item.m_rect.right, item.m_rect.top},
                             {item.m_rect.right, iBottom},
                             {item.m_rect.left, iBottom}};
    return std::any_of(std::begin(corners), std::end(corners),
                       [&rcVisible](const POINT& point)
                       { return IsPointInRect(point.x, point.y, rcVisible); });
}

void CBrowserDrawingView::RequestPass()
{
    CZoltDoc* pDoc = GetBrowserDocument();
    if (!m_pLoader || !pDoc)
        return;
    GetLineHeight();
    RemoveAllToolTips();
    std::vector<ThumbnailJob_t> arrJobs;
    for (std::size_t k = 0; k < pDoc->m_arrFileItems.size(); ++k)
    {
        CFileItem& item = *pDoc->m_arrFileItems[k];
        if (!IsItemVisible(item))
        {
            // Memory stays bounded by one screen of previews.
            if (!m_bPaused)
                item.FreeGraph();
            continue;
        }
        if (item.GetGraph() || item.GetBitmap())
            AddItemToolTip(static_cast<int>(k), item);
        else if (!m_bPaused)
            arrJobs.push_back({static_cast<int>(k), GetItemFile(item),
                               CSize(item.m_rect.Width(), item.m_rect.Height()), m_pPalette,
                               m_pCurveSettings});
    }
    if (m_bPaused)
        m_pLoader->CancelPass();
    else
        m_pLoader->RequestPass(std::move(arrJobs));
}

void CBrowserDrawingView::SetPaused(bool bPaused)
{
    m_bPaused = bPaused;
    const auto* pFrame = dynamic_cast<const CBrowserFrame*>(GetParentFrame());
    if (CBrowserFilterView* pFilter = pFrame ? pFrame->GetFilterView() : nullptr)
        if (pFilter->m_buttonStop.GetSafeHwnd())
            pFilter->m_buttonStop.SetWindowText(bPaused ? "Continue" : "Stop");
    if (!bPaused)
        Invalidate();
    RequestPass();
}

void CBrowserDrawingView::OnUpdate(CView*, LPARAM, void*)
{
    UpdateScrollSizes();
    Invalidate();
    RequestPass();
}

void CBrowserDrawingView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    RequestPass();
}

void CBrowserDrawingView::ScrollTo(CPoint point)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const CSize total = GetTotalSize();
    const CPoint ptOld = m_ptScroll;
    m_ptScroll.x =
        std::clamp(static_cast<int>(point.x), 0, std::max(0, static_cast<int>(total.cx - rcClient.Width())));
    m_ptScroll.y =
        std::clamp(static_cast<int>(point.y), 0, std::max(0, static_cast<int>(total.cy - rcClient.Height())));
    AfterScroll(ptOld);
}

void CBrowserDrawingView::AfterScroll(CPoint ptOld)
{
    if (m_ptScroll == ptOld)
        return;
    Invalidate();
    RequestPass();
}

int CBrowserDrawingView::ScrolledPosition(int iPosition, UINT nCode, int iThumb, int iLine, int iPage,
                                          int iRange) const
{
    switch (nCode)
    {
    case SB_LINEDOWN:
        return iPosition + iLine;
    case SB_LINEUP:
        return iPosition - iLine;
    case SB_PAGERIGHT:
        return iPosition + iPage;
    case SB_PAGELEFT:
        return iPosition - iPage;
    case SB_THUMBPOSITION:
        return iThumb;
    case SB_LEFT:
        return 0;
    case SB_RIGHT:
        return iRange;
    default:
        // Live thumb tracking is ignored: the view scrolls when the thumb is released.
        return iPosition;
    }
}

LRESULT CBrowserDrawingView::OnVScroll(WPARAM wParam, LPARAM)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int iPage = std::max(
        static_cast<int>(m_sizeLine.cy),
        static_cast<int>(rcClient.Height() / std::max(1, static_cast<int>(m_sizeLine.cy)) * m_sizeLine.cy));
    ScrollTo(CPoint(m_ptScroll.x, ScrolledPosition(m_ptScroll.y, LOWORD(wParam), HIWORD(wParam),
                                                   m_sizeLine.cy, iPage, GetTotalSize().cy)));
    return 0;
}

LRESULT CBrowserDrawingView::OnHScroll(WPARAM wParam, LPARAM)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    ScrollTo(
        CPoint(ScrolledPosition(m_ptScroll.x, LOWORD(wParam), HIWORD(wParam), m_sizeLine.cx,
                                std::max(static_cast<int>(m_sizeLine.cx), static_cast<int>(rcClient.Width())),
                                GetTotalSize().cx),
               m_ptScroll.y));
    return 0;
}

BOOL CBrowserDrawingView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    // A notch moves one line down (or up) and one line to the left.
    const int iDown = zDelta <= 0 ? m_sizeLine.cy : -m_sizeLine.cy;
    ScrollTo(CPoint(m_ptScroll.x - m_sizeLine.cx, m_ptScroll.y + iDown));
    return TRUE;
}

void CBrowserDrawingView::AddItemToolTip(int iIndex, const CFileItem& item)
{
    CRect rect = item.m_rect;
    rect.OffsetRect(-m_ptScroll.x, -m_ptScroll.y);
    AddToolTipForRect(rect, static_cast<UINT>(iIndex + 1), GetFileNameWithExtension(item.GetPath()));
}

BOOL CBrowserDrawingView::PreTranslateMessage(MSG* pMsg)
{
    RelayEvent(pMsg);
    return CScrollView::PreTranslateMessage(pMsg);
}

int CBrowserDrawingView::GetItemAt(CPoint point) const
{
    const CZoltDoc* pDoc = GetBrowserDocument();
    if (!pDoc)
        return -1;
    for (std::size_t k = 0; k < pDoc->m_arrFileItems.size(); ++k)
        if (IsPointInRect(point.x + m_ptScroll.x, point.y + m_ptScroll.y, pDoc->m_arrFileItems[k]->m_rect))
            return static_cast<int>(k);
    return -1;
}

void CBrowserDrawingView::OnLButtonUp(UINT nFlags, CPoint point)
{
    const CZoltDoc* pDoc = GetBrowserDocument();
    const int iItem = GetItemAt(point);
    CCommonApp* pApp = GetCommonApp();
    if (pDoc && pApp && iItem >= 0)
    {
        const CFileItem& item = *pDoc->m_arrFileItems[static_cast<std::size_t>(iItem)];
        const int iType = CGraph::GetFileTypeFromName(item.GetPath());
        const CString strPath = GetItemFile(item);
        if (item.GetGraph() || iType == GRAPH_FILE_TYPE_GROUP || iType == GRAPH_FILE_TYPE_SESSION)
        {
            CancelPass();
            if (iType == GRAPH_FILE_TYPE_SESSION)
            {
                CDialogSessionPreview dialog(GetFileNameWithExtension(strPath), this);
                dialog.SetFolder(GetFolderOfPath(strPath));
                dialog.DoModal();
            }
            else if (item.GetGraph())
                PreviewGraph(item, strPath);
            else
                pApp->OpenFileFromBrowser(strPath, GRAPH_FILE_TYPE_NONE);
            Invalidate();
            RequestPass();
        }
    }
    CScrollView::OnLButtonUp(nFlags, point);
}

void CBrowserDrawingView::PreviewGraph(const CFileItem& item, const CString& strPath)
{
    // A pattern is compiled anew from its file, whose text the preview shows and loads.
    if (dynamic_cast<const CLithoInstBlock*>(item.GetGraph()))
    {
        PreviewLithographyPattern(strPath, this);
        return;
    }
    // The dialog shows a copy: the thumbnail keeps its own graph.
    std::unique_ptr<CGraph> pCopy(CGraph::CreateCopy(item.GetGraph()));
    // A movie's frames are previewed through the program's filters, as its thumbnail is.
    const CBrowserFilters* pFilters = GetBrowserFilters();
    if (auto* pMovie = dynamic_cast<CImageMovie*>(pCopy.get()); pMovie && pFilters)
        pFilters->ApplyTo(pMovie);
    std::unique_ptr<CDialogGraphPreview> pDialog(
        CreateGraphPreviewDialog(pCopy.get(), item.GetNumberOfGraphs(), strPath, this));
    if (pDialog)
        pDialog->DoModal();
    else if (CCommonApp* pApp = GetCommonApp())
        pApp->OpenFileFromBrowser(strPath, GRAPH_FILE_TYPE_NONE);
}

LRESULT CBrowserDrawingView::OnThumbnailsReady(WPARAM, LPARAM)
{
    if (!m_pLoader)
        return 0;
    std::vector<ThumbnailResult_t> arrResults = m_pLoader->TakeResults();
    CZoltDoc* pDoc = GetBrowserDocument();
    for (ThumbnailResult_t& result : arrResults)
    {
        const bool bCurrent = pDoc && result.iPass == m_pLoader->GetPass() && result.iIndex >= 0 &&
                              result.iIndex < static_cast<int>(pDoc->m_arrFileItems.size());
        if (!bCurrent || (!result.pGraph && !result.pPicture))
        {
            CThumbnailLoader::FreeResult(result);
            continue;
        }
        CFileItem& item = *pDoc->m_arrFileItems[static_cast<std::size_t>(result.iIndex)];
        TakeThumbnail(&item, result);
        AddItemToolTip(result.iIndex, item);
        CRect rcShown(item.m_rect.left - 2, item.m_rect.top - 2, item.m_rect.right + 2,
                      item.m_rect.bottom + 3 * GetLineHeight() + 2);
        rcShown.OffsetRect(-m_ptScroll.x, -m_ptScroll.y);
        InvalidateRect(&rcShown, FALSE);
    }
    return 0;
}

void CBrowserDrawingView::TakeThumbnail(CFileItem* pItem, ThumbnailResult_t& result)
{
    SetItemGraph(pItem, std::exchange(result.pGraph, nullptr), result.iGraphCount);
    pItem->SetBitmap(std::unique_ptr<CBitmap>(std::exchange(result.pPicture, nullptr)));
    if (pItem->GetGraph() && !pItem->GetGraph()->IsImageSTM() && !result.strSizeText.IsEmpty())
        pItem->m_strInfo1 = result.strSizeText;
}

void CBrowserDrawingView::SetItemGraph(CFileItem* pItem, CGraph* pGraph, int iGraphCount)
{
    if (!pItem || !pGraph)
        return;
    pItem->SetGraph(pGraph, iGraphCount);
    pItem->m_strInfo1.Empty();
    pItem->m_strInfo2.Empty();
    if (!pGraph->IsImageSTM())
        return;
    const auto* pImage = static_cast<const CImageSTM*>(pGraph);
    pItem->m_strInfo1 = pImage->GetSizeText();
    if (GetTextLineCount(pGraph) == 3)
        pItem->m_strInfo2.Format("%.2g %s", std::round(pImage->GetTopographyBiasInUnit("mV")) / 1000.0, "V");
}

int CBrowserDrawingView::GetTextLineCount(const CGraph* pGraph)
{
    if (!pGraph)
        return 1;
    if (pGraph->IsImageSTM())
    {
        const auto* pImage = static_cast<const CImageSTM*>(pGraph);
        return pImage->IsSTMHead() || IsCurrentUnit(pImage->GetZAmplitude().GetUnit()) != FALSE ? 3 : 2;
    }
    if (pGraph->IsCitm() || pGraph->IsMovie())
        return 2;
    return 1;
}

void CBrowserDrawingView::DrawItemText(CDC* pDC, CRect rect, const CFileItem& item, int iFontHeight) const
{
    CFont font;
    if (!pDC || !CreateLogicalFont(font, 0, std::max(1, iFontHeight), TEXT_FONT, 0, FW_NORMAL, false))
        return;
    const int iLineHeight = MeasureLineHeight(pDC, std::max(1, iFontHeight));
    CFont* pOld = pDC->SelectObject(&font);
    rect.bottom = rect.top + 3 * iLineHeight;
    const int nLines = GetTextLineCount(item.GetGraph());
    if (nLines != 3)
        rect.top += (3 - nLines) * iLineHeight / 2;
    const CString lines[] = {GetFileNameWithExtension(item.GetPath()), item.m_strInfo1, item.m_strInfo2};
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);
    for (const CString& strLine : lines)
    {
        CRect rcLine(rect.left, rect.top, rect.right, rect.top + iLineHeight);
        pDC->DrawText(strLine, &rcLine, DT_CENTER | DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
        rect.top += iLineHeight;
    }
    pDC->SetBkMode(iOldMode);
    pDC->SelectObject(pOld);
}

void CBrowserDrawingView::DrawItemPreview(CDC* pDC, const CFileItem& item, const CRect& rect,
                                          bool bPage) const
{
    if (!pDC)
        return;
    if (!bPage || !PlayRecordedPicture(pDC, item, rect))
    {
        CBitmap* pPicture = item.GetBitmap();
        CDC memory;
        if (!pPicture || !memory.CreateCompatibleDC(pDC))
            return;
        CBitmap* pOld = memory.SelectObject(pPicture);
        pDC->StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &memory, 0, 0, item.m_rect.Width(),
                        item.m_rect.Height(), SRCCOPY);
        memory.SelectObject(pOld);
    }
    if (item.GetNumberOfGraphs() > 1 && item.GetGraph())
    {
        // On a page the frame and the count grow with the picture, as the names do.
        const int iScale =
            bPage ? std::max(1, static_cast<int>(rect.Height() /
                                                 std::max(1, static_cast<int>(item.m_rect.Height()))))
                  : 1;
        const CRect rcFrame(rect.left - iScale, rect.top - iScale, rect.right + iScale, rect.bottom + iScale);
        DrawRectangleFrame(pDC, rcFrame, MULTIPLE_GRAPHS_COLOR, R2_COPYPEN, PS_SOLID, 3 * iScale);
        CFont font;
        CFont* pOldFont = nullptr;
        if (bPage && CreateLogicalFont(font, 0, TEXT_FONT_HEIGHT * iScale, TEXT_FONT, 0, FW_NORMAL, false))
            pOldFont = pDC->SelectObject(&font);
        CString strCount;
        strCount.Format("%d", item.GetNumberOfGraphs());
        const int iOldMode = pDC->SetBkMode(TRANSPARENT);
        if (item.GetGraph()->IsCurve())
        {
            const COLORREF crOld = pDC->SetTextColor(MULTIPLE_GRAPHS_COLOR);
            pDC->TextOut(rect.left + rect.Width() / 9, rect.top + rect.Height() / 7, strCount);
            pDC->SetTextColor(crOld);
        }
        else
        {
            CRect rcCount(rect.left + 1, rect.top + 1, rect.left + rect.Width() / 7,
                          rect.top + rect.Height() / 7);
            pDC->DrawText(strCount, &rcCount, DT_CENTER | DT_TOP | DT_SINGLELINE);
        }
        pDC->SetBkMode(iOldMode);
        if (pOldFont)
            pDC->SelectObject(pOldFont);
    }
}

bool CBrowserDrawingView::PlayRecordedPicture(CDC* pDC, const CFileItem& item, const CRect& rect)
{
    // A 2D image and a curve are drawn anew as a recording that the page scales. The image is
    // drawn with as many pixels as it has points (at least the thumbnail's, at most the page's):
    // the thumbnail's picture would leave most of them out. The curve is drawn at the thumbnail's
    // size, so that its lines and texts keep their proportions. Other kinds stretch the picture
    // rendered for the screen.
    CGraph* pGraph = item.GetGraph();
    const auto* pImage = pGraph && pGraph->IsImageSTM() ? static_cast<const CImageSTM*>(pGraph) : nullptr;
    if (!pGraph || (pImage ? pImage->GetViewType() != 0 : !pGraph->IsCurve()))
        return false;
    CSize size(std::max(1, static_cast<int>(item.m_rect.Width())),
               std::max(1, static_cast<int>(item.m_rect.Height())));
    if (pImage)
    {
        const double lfPoints = std::max(static_cast<double>(pImage->GetColumns()) / size.cx,
                                         static_cast<double>(pImage->GetRows()) / size.cy);
        const double lfFactor =
            std::clamp(lfPoints, 1.0, std::max(1.0, static_cast<double>(rect.Width()) / size.cx));
        size = CSize(static_cast<int>(size.cx * lfFactor), static_cast<int>(size.cy * lfFactor));
    }
    // A copy draws the image, so that the picture it makes at the page's size goes with the copy
    // and the thumbnail's image keeps no more than its small one.
    const std::unique_ptr<CGraph> pCopy(pImage ? CGraph::CreateCopy(pGraph) : nullptr);
    CMetaFileDC recording;
    if ((pImage && !pCopy) || !recording.CreateEnhanced(pDC, nullptr, nullptr, METAFILE_DESCRIPTION))
        return false;
    recording.FillSolidRect(0, 0, size.cx, size.cy, RGB(255, 255, 255));
    CThumbnailLoader::DrawGraph(&recording, pCopy ? pCopy.get() : pGraph, size);
    const HENHMETAFILE hRecording = recording.CloseEnhanced();
    const bool bPlayed = hRecording && PlayEnhMetaFile(pDC->GetSafeHdc(), hRecording, &rect);
    DeleteEnhMetaFile(hRecording);
    return bPlayed;
}

void CBrowserDrawingView::OnDraw(CDC* pDC)
{
    const CZoltDoc* pDoc = GetBrowserDocument();
    if (!pDC || !pDoc)
        return;
    // Measured once: which items show depends on the text block's height.
    GetLineHeight();
    for (const auto& pItem : pDoc->m_arrFileItems)
    {
        if (!IsItemVisible(*pItem))
            continue;
        CRect rect = pItem->m_rect;
        rect.OffsetRect(-m_ptScroll.x, -m_ptScroll.y);
        DrawItemPreview(pDC, *pItem, rect);
        DrawItemText(pDC, CRect(rect.left, rect.bottom, rect.right, rect.bottom), *pItem, TEXT_FONT_HEIGHT);
    }
}

int CBrowserDrawingView::ComputeItemsPerPage(CDC* pDC, const CRect& rcPage)
{
    const CZoltDoc* pDoc = GetBrowserDocument();
    const int nItems = pDoc ? static_cast<int>(pDoc->m_arrFileItems.size()) : 0;
    m_iItemsPerPage = 1;
    if (nItems == 0)
        return m_iItemsPerPage;
    int iColumns = 0;
    for (const auto& pItem : pDoc->m_arrFileItems)
        iColumns += pItem->m_rect.top == pDoc->m_arrFileItems[0]->m_rect.top ? 1 : 0;
    const int iRight = pDoc->m_arrFileItems[static_cast<std::size_t>(iColumns - 1)]->m_rect.right;
    const float fScale = iRight > 0 ? static_cast<float>(rcPage.Width()) / static_cast<float>(iRight) : 1.0f;
    const int iTextBlock = 3 * MeasureLineHeight(pDC, static_cast<int>(fScale * TEXT_FONT_HEIGHT));
    const int iHeader = MeasureLineHeight(pDC, rcPage.Width() * 18 / 700);
    const ThumbnailGeometry_t geometry = GetGeometry();
    const int iRowPitch = static_cast<int>((geometry.iHeight + geometry.iSpacing) * fScale) + iTextBlock;
    int nPerPage = 0;
    for (int iFilled = iRowPitch; iFilled < rcPage.Height() - 2 * iHeader && nPerPage < nItems;
         iFilled += iRowPitch)
        nPerPage += iColumns;
    m_iItemsPerPage = std::min(std::max(nPerPage, iColumns), nItems);
    return m_iItemsPerPage;
}

void CBrowserDrawingView::PrintPageHeader(CDC* pDC, CRect* pRect, int iPage, int iPages) const
{
    CFont font;
    const int iHeight = pRect->Width() * 18 / 700;
    if (!CreateLogicalFont(font, 0, iHeight, TEXT_FONT, 0, FW_NORMAL, false))
        return;
    CFont* pOld = pDC->SelectObject(&font);
    const int iLine = MeasureLineHeight(pDC, iHeight);
    char szDate[64] = {};
    std::tm local{};
    if (CTime(static_cast<LONGLONG>(std::time(nullptr))).GetLocalTm(&local))
        std::strftime(szDate, sizeof szDate, "%B %d, %Y", &local);
    CString strTitle;
    strTitle.Format("%s - %s", m_strFolder.GetString(), szDate);
    CString strPage;
    strPage.Format("Page %d of %d", iPage, iPages);
    CRect rcLine(pRect->left, pRect->top, pRect->right, pRect->top + iLine);
    pDC->DrawText(strTitle, &rcLine, DT_CENTER | DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
    rcLine.OffsetRect(0, iLine);
    pDC->DrawText(strPage, &rcLine, DT_CENTER | DT_SINGLELINE | DT_TOP | DT_NOPREFIX);
    pDC->SelectObject(pOld);
    pRect->top += 3 * iLine;
}

void CBrowserDrawingView::PrintThumbnailPage(CDC* pDC, const CRect& rcPage, int iFirstItem)
{
    CZoltDoc* pDoc = GetBrowserDocument();
    const int nItems = pDoc ? static_cast<int>(pDoc->m_arrFileItems.size()) : 0;
    if (!pDC || nItems == 0 || m_iItemsPerPage < 1)
        return;
    const int iPage = iFirstItem / m_iItemsPerPage + 1;
    const int iPages = (nItems - 1) / m_iItemsPerPage + 1;
    if (iPage > iPages)
    {
        CString strMessage;
        strMessage.Format("This document contains only %d printable pages", iPages);
        ShowMessageBoxCaption(strMessage, MB_OK | MB_ICONERROR, "Error");
        return;
    }
    CRect rcBody = rcPage;
    PrintPageHeader(pDC, &rcBody, iPage, iPages);
    const CRect& rcFirst = pDoc->m_arrFileItems[0]->m_rect;
    float fScale = static_cast<float>(rcBody.Width()) /
                   static_cast<float>(std::max(1, m_iLayoutColumns * static_cast<int>(rcFirst.right)));
    int iFontHeight = static_cast<int>(fScale * TEXT_FONT_HEIGHT);
    int iLine = MeasureLineHeight(pDC, iFontHeight);
    const float fNeeded = rcFirst.bottom * fScale + 3 * iLine;
    if (rcBody.Height() < fNeeded && fNeeded > 0)
    {
        fScale *= rcBody.Height() / fNeeded;
        iFontHeight = static_cast<int>(fScale * TEXT_FONT_HEIGHT);
        iLine = MeasureLineHeight(pDC, iFontHeight);
    }
    const int iShift = pDoc->m_arrFileItems[static_cast<std::size_t>(iFirstItem)]->m_rect.top - rcFirst.top;
    for (int k = iFirstItem; k < nItems; ++k)
    {
        CFileItem& item = *pDoc->m_arrFileItems[static_cast<std::size_t>(k)];
        if (k >= iFirstItem + m_iItemsPerPage)
        {
            item.FreeGraph();
            continue;
        }
        const CRect rcScaled(rcBody.left + static_cast<int>(item.m_rect.left * fScale),
                             rcBody.top + static_cast<int>((item.m_rect.top - iShift) * fScale),
                             rcBody.left + static_cast<int>(item.m_rect.right * fScale),
                             rcBody.top + static_cast<int>((item.m_rect.bottom - iShift) * fScale));
        if (!item.GetGraph() && !item.GetBitmap())
        {
            ThumbnailResult_t result = CThumbnailLoader::ReadThumbnail(
                GetItemFile(item), CSize(item.m_rect.Width(), item.m_rect.Height()), m_pPalette.get(),
                m_pCurveSettings.get());
            if (result.pGraph || result.pPicture)
                TakeThumbnail(&item, result);
            CThumbnailLoader::FreeResult(result);
        }
        DrawItemPreview(pDC, item, rcScaled, true);
        DrawItemText(pDC, CRect(rcScaled.left, rcScaled.bottom, rcScaled.right, rcScaled.bottom), item,
                     iFontHeight);
    }
}

CRect CBrowserDrawingView::GetPageRect(CDC* pDC, const CRect& rcDraw) const
{
    const int iHorzRes = pDC->GetDeviceCaps(HORZRES);
    const int iVertRes = pDC->GetDeviceCaps(VERTRES);
    const int iHorzSize = std::max(1, pDC->GetDeviceCaps(HORZSIZE));
    const int iVertSize = std::max(1, pDC->GetDeviceCaps(VERTSIZE));
    return CRect(rcDraw.left + iHorzRes * m_rcMargins.left / (iHorzSize * 100),
                 rcDraw.top + iVertRes * m_rcMargins.top / (iVertSize * 100),
                 rcDraw.right - iHorzRes * m_rcMargins.right / (iHorzSize * 100),
                 rcDraw.bottom - iVertRes * m_rcMargins.bottom / (iVertSize * 100));
}

BOOL CBrowserDrawingView::OnPreparePrinting(CPrintInfo* pInfo)
{
    return DoPreparePrinting(pInfo);
}

void CBrowserDrawingView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CancelPass();
    CScrollView::OnBeginPrinting(pDC, pInfo);
    const CZoltDoc* pDoc = GetBrowserDocument();
    const int nItems = pDoc ? static_cast<int>(pDoc->m_arrFileItems.size()) : 0;
    ComputeItemsPerPage(pDC, GetPageRect(pDC, pInfo->m_rectDraw));
    pInfo->SetMaxPage(static_cast<UINT>(std::max(1, (nItems + m_iItemsPerPage - 1) / m_iItemsPerPage)));
}

void CBrowserDrawingView::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    CancelPass();
    const CRect rcPage = GetPageRect(pDC, pInfo->m_rectDraw);
    ComputeItemsPerPage(pDC, rcPage);
    PrintThumbnailPage(pDC, rcPage, static_cast<int>(pInfo->m_nCurPage - 1) * m_iItemsPerPage);
}

void CBrowserDrawingView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo)
{
    CScrollView::OnEndPrinting(pDC, pInfo);
    Invalidate();
    RequestPass();
}

void CBrowserDrawingView::OnFilePrint()
{
    CancelPass();
    RunPrintJob(this, false);
}

void CBrowserDrawingView::OnFilePrintPreview()
{
    CancelPass();
    RunPrintJob(this, true);
}

void CBrowserDrawingView::OnPageSetup()
{
    EditPageMargins(m_hWnd, m_rcMargins);
}

void CBrowserDrawingView::SetThumbnailPalette(const CSTMPalette* pPalette)
{
    CancelPass();
    m_pPalette = pPalette ? std::make_shared<const CSTMPalette>(*pPalette) : nullptr;
    if (CBrowserSettings* pSettings = GetBrowserSettings())
        pSettings->SetThumbnailPalette(m_pPalette);
    if (CZoltDoc* pDoc = GetBrowserDocument())
        for (const auto& pItem : pDoc->m_arrFileItems)
            pItem->FreeGraph();
    Invalidate();
    RequestPass();
}

void CBrowserDrawingView::OnScreenLutSetting()
{
    CDialogLut dialog(this, nullptr, CDialogLut::KIND_BROWSER);
    // Without a palette of its own the editor starts from the grey ramp and says so.
    if (m_pPalette)
        dialog.InitPalettes(m_pPalette.get());
    if (dialog.DoModal() == IDOK)
        SetThumbnailPalette(dialog.GetPalette());
    else
        Invalidate();
}

void CBrowserDrawingView::OnLoadThumbnailPalette()
{
    CFileDialog dialog(TRUE, "pal", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "Palette Files (*.lut)|*.lut|All Files (*.*)|*.*||", this);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty())
        return;
    CSTMPalette palette;
    if (!palette.Load(dialog.GetPathName()))
    {
        ShowMessage(MESSAGE_BAD_PALETTE);
        return;
    }
    SetThumbnailPalette(&palette);
}

void CBrowserDrawingView::ReadCurveSettings(CParametersFile* pFile)
{
    if (!pFile)
        return;
    auto pSettings = std::make_shared<CCurveDrawingSettings>(CDrawingSettings::KIND_CURVE_IN_BROWSER);
    pSettings->ReadSettings(pFile, "");
    CancelPass();
    m_pCurveSettings = std::move(pSettings);
}

void CBrowserDrawingView::SaveCurveSettings(CParametersFile* pFile) const
{
    if (pFile)
        m_pCurveSettings->SaveSettings(pFile, "");
}

void CBrowserDrawingView::OnScreenDrawingSettings()
{
    // The sheet edits a copy: the loader's jobs keep the settings they were given.
    auto pEdited = std::make_shared<CCurveDrawingSettings>(*m_pCurveSettings);
    int iLines = 0;
    double lfSpanX = 0.0;
    double lfSpanY = 0.0;
    if (CZoltDoc* pDoc = GetBrowserDocument())
        for (const auto& pItem : pDoc->m_arrFileItems)
            if (const CGraph* pGraph = pItem->GetGraph(); pGraph && pGraph->IsCurve())
            {
                const auto* pCurve = static_cast<const CCurve*>(pGraph);
                iLines = std::max(iLines, pCurve->GetNumberOfLines());
                lfSpanX = std::max(lfSpanX, pCurve->GetMaxX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR) -
                                                pCurve->GetMinX(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR));
                lfSpanY = std::max(lfSpanY, pCurve->GetMaxY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR) -
                                                pCurve->GetMinY(CCurve::SCALE_LINEAR, CCurve::SCALE_LINEAR));
            }
    if (iLines > pEdited->GetNumberOfLines())
        pEdited->SetLineCount(iLines);
    CCurveDrawingSettingsPropertySheet sheet("Drawing Settings", this, 0, pEdited.get(), lfSpanX, lfSpanY,
                                             false, false, true, true, true);
    sheet.DoModal();
    // Cancel has put back what the sheet began with.
    CancelPass();
    m_pCurveSettings = std::move(pEdited);
    if (CZoltDoc* pDoc = GetBrowserDocument())
        for (const auto& pItem : pDoc->m_arrFileItems)
            if (const CGraph* pGraph = pItem->GetGraph(); pGraph && pGraph->IsCurve())
                pItem->FreeGraph();
    Invalidate();
    RequestPass();
}

void CBrowserDrawingView::OnUpdateFilePrint(CCmdUI* pCmdUI)
{
    // Nothing to print without thumbnails.
    const CZoltDoc* pDoc = GetBrowserDocument();
    pCmdUI->Enable(pDoc && !pDoc->m_arrFileItems.empty() ? TRUE : FALSE);
}
