#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/CurveSpectroscopyImaging.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/ImageSpectroscopyImaging.h"
#include "foundation/ImageHeader.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/NumberTexts.h"
#include "foundation/ProgressInterface.h"
#include "foundation/ZoltMessages.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/View.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowMessages.h"
#include "process/SimilarImagesSource.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"
#include "spectroscopy/SpectroscopyImagingView.h"
#include "view/CurveView.h"
#include "view/STMDoc.h"

namespace
{
constexpr const char* SECTION_SPECTROSCOPY_INFO = "Spectroscopy Info";
constexpr const char* SECTION_REPRESENTATION = "Representation Settings";
constexpr const char* KEY_SHOW_ALL_CURVES = "Show all curves in spectroscopy area's process";
constexpr const char* NO_DOCUMENT_TEXT = "Cannot create a new document";
constexpr const char* NO_ALL_POINTS_CURVE_TEXT =
    "Cannot create a new curve in CSpectroscopyImagingView::OnProcessExtractAllPoints";
constexpr int PANE_PIXEL = 1;
constexpr UINT REDRAW_NOW = RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE;

// The ramp values of the data set, each in the unit of ramp value 0.
std::vector<double> RampValuesOf(const CImageSpectroscopyImaging& dataSet)
{
    const int n = std::max(dataSet.GetNumberOfPointsPerRamp(), 0);
    const CString unit = dataSet.GetRampValue(0).GetUnit();
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k)
        values[static_cast<std::size_t>(k)] = dataSet.GetRampValueInUnit(k, unit);
    return values;
}

// Line iLine of the curve from the pixel's curve: Np points, those beyond the data set's own
// count repeating its last point; X is the ramp value plus the pixel's Z offset.
void FillLine(CCurve* pCurve, int iLine, const CImageSpectroscopyImaging& dataSet,
              const std::vector<double>& ramp, int c, int r, int Np)
{
    const int P = static_cast<int>(ramp.size());
    if (P < 1)
        return;
    const double z = dataSet.GetCurveZOffset(c, r, iLine);
    double* pX = pCurve->GetXLine(iLine);
    double* pY = pCurve->GetYLine(iLine);
    for (int k = 0; k < Np; ++k)
    {
        const int kk = std::min(k, P - 1);
        pX[k] = ramp[static_cast<std::size_t>(kk)] + z;
        pY[k] = dataSet.GetDataValue(c, r, kk, true);
    }
}

// The mean curve of the pixels of the rectangles into the line, X the ramp values.
void FillAverageLine(CCurve* pCurve, int iLine, const CImageSpectroscopyImaging& dataSet,
                     const std::vector<CRect>& rects, int Np)
{
    const std::vector<double> ramp = RampValuesOf(dataSet);
    const int P = static_cast<int>(ramp.size());
    if (P < 1)
        return;
    double* pX = pCurve->GetXLine(iLine);
    double* pY = pCurve->GetYLine(iLine);
    std::fill(pY, pY + Np, 0.0);
    long long nPixels = 0;
    for (const CRect& rect : rects)
        for (int c = rect.left; c <= rect.right; ++c)
            for (int r = rect.top; r <= rect.bottom; ++r)
            {
                ++nPixels;
                for (int k = 0; k < P && k < Np; ++k)
                    pY[k] += dataSet.GetDataValue(c, r, k, true);
            }
    for (int k = 0; k < Np; ++k)
    {
        const int kk = std::min(k, P - 1);
        pX[k] = ramp[static_cast<std::size_t>(kk)];
        pY[k] = k < P ? (nPixels > 0 ? pY[k] / static_cast<double>(nPixels) : 0.0) : pY[P - 1];
    }
}

// One line per pixel of the rectangles, column by column and row by row within each.
void FillAreaCurves(CCurve* pCurve, const CImageSpectroscopyImaging& dataSet, const std::vector<CRect>& rects,
                    int Np)
{
    const std::vector<double> ramp = RampValuesOf(dataSet);
    int iLine = 0;
    for (const CRect& rect : rects)
        for (int c = rect.left; c <= rect.right; ++c)
            for (int r = rect.top; r <= rect.bottom; ++r)
            {
                const int P = static_cast<int>(ramp.size());
                double* pX = pCurve->GetXLine(iLine);
                double* pY = pCurve->GetYLine(iLine);
                for (int k = 0; k < Np && P > 0; ++k)
                {
                    const int kk = std::min(k, P - 1);
                    pX[k] = ramp[static_cast<std::size_t>(kk)];
                    pY[k] = dataSet.GetDataValue(c, r, kk, true);
                }
                ++iLine;
            }
}

int PixelCount(const std::vector<CRect>& rects)
{
    int n = 0;
    for (const CRect& rect : rects)
        n += (rect.right - rect.left + 1) * (rect.bottom - rect.top + 1);
    return n;
}

CString PointText(CImageSTM* pTopography, int c, int r)
{
    const CMeasure x = pTopography->GetXPosition(c, false);
    const CMeasure y = pTopography->GetYPosition(r, false);
    CString text;
    text.Format("(%.2lf, %.2lf) [%s]", x.GetValue(""), y.GetValue(""), x.GetUnit().GetString());
    return text;
}

CString AreaText(CImageSTM* pTopography, const CRect& rect)
{
    const CMeasure left = pTopography->GetXPosition(rect.left, false);
    CString text;
    text.Format("(%.2lf, %.2lf, %.2lf, %.2lf) [%s]", left.GetValue(""),
                pTopography->GetYPosition(rect.bottom, false).GetValue(""),
                pTopography->GetXPosition(rect.right, false).GetValue(""),
                pTopography->GetYPosition(rect.top, false).GetValue(""), left.GetUnit().GetString());
    return text;
}

// The title, comments and process of a final curve.
void StampCurve(CCurve* pCurve, const CString& title, const CImageSpectroscopyImaging& dataSet,
                const char* pszProcess)
{
    pCurve->SetTitle(title);
    CImageHeader* pHeader = pCurve->GetHeader();
    pHeader->SetString(CZoltImage::SECTION_MISCELLANEOUS, "Comments", title);
    CString section;
    section.Format("%s Curve Info", dataSet.GetScanningMode().GetString());
    pHeader->SetString(section, "Process", pszProcess);
}

void StampAreas(CCurve* pCurve, const CImageSpectroscopyImaging& dataSet, const std::vector<CRect>& rects)
{
    CImageSTM* pTopography = dataSet.GetTopography();
    if (!pTopography)
        return;
    for (std::size_t i = 0; i < rects.size(); ++i)
        pCurve->GetHeader()->SetString(SECTION_SPECTROSCOPY_INFO,
                                       FormatNameWithIndex("Area", static_cast<int>(i)),
                                       AreaText(pTopography, rects[i]));
}

CString AreaNumbers(const CRect& rect)
{
    CString text;
    text.Format("X0=%d  Y0=%d  X1=%d  Y1=%d", rect.left, rect.bottom, rect.right, rect.top);
    return text;
}

void ClearPixelPane()
{
    const CCommonApp* pApp = GetCommonApp();
    if (CZoltMainFrame* pFrame = pApp ? pApp->GetRepresentationFrame() : nullptr)
        pFrame->SetStatusText("", PANE_PIXEL, FALSE);
}

bool ReadShowAllCurves()
{
    CIniFile* pIni = GetIniFile();
    return pIni && pIni->GetBool(SECTION_REPRESENTATION, KEY_SHOW_ALL_CURVES);
}

CCurveView* CurveViewOf(HWND hWnd)
{
    return hWnd ? CWnd::FromHandleAs<CCurveView>(hWnd) : nullptr;
}

CCurve* CurveShownBy(CCurveView* pCurveView)
{
    auto* pDoc = pCurveView ? dynamic_cast<CSTMDoc*>(pCurveView->GetDocument()) : nullptr;
    return pDoc ? dynamic_cast<CCurve*>(pDoc->GetGraph()) : nullptr;
}

int PointsPerRamp(const CImageSpectroscopyImaging* pDataSet)
{
    return pDataSet ? pDataSet->GetNumberOfPointsPerRamp() : 0;
}

// The points per line of a build: the larger of the two maps' ramps.
int PointsPerLine(const CImageSpectroscopyImaging* pFirst, const CImageSpectroscopyImaging* pSecond)
{
    return std::max(PointsPerRamp(pFirst), PointsPerRamp(pSecond));
}

// The final curve's lines count their own map's points; a single map's lines the whole width.
void SetFinalLineCounts(CCurve* pCurve, const CImageSpectroscopyImaging* pFirst,
                        const CImageSpectroscopyImaging* pSecond)
{
    if (!pSecond)
        return;
    pCurve->SetNumberOfPoints(0, PointsPerRamp(pFirst));
    pCurve->SetNumberOfPoints(1, PointsPerRamp(pSecond));
}

void ActivateFrameOf(HWND hView)
{
    if (CCurveView* pView = CurveViewOf(hView))
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->ActivateFrame();
}
} // namespace

HWND CSpectroscopyImagingView::GetCurveWindow() const
{
    return CurveViewOf(m_hCurveView) ? m_hCurveView : nullptr;
}

const CCurveSpectroscopyImaging* CSpectroscopyImagingView::GetCurveMark(int iMark) const
{
    return iMark >= 0 && iMark < m_arrCurveMarks.GetSize() ? m_arrCurveMarks[iMark] : nullptr;
}

CRect CSpectroscopyImagingView::PixelRectOf(POINT a, POINT b) const
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    int c0 = 0;
    int r0 = 0;
    int c1 = 0;
    int r1 = 0;
    ScreenToPixel(a, &c0, &r0);
    ScreenToPixel(b, &c1, &r1);
    pDataSet->ClampPixel(&c0, &r0);
    pDataSet->ClampPixel(&c1, &r1);
    return CRect(std::min(c0, c1), std::min(r0, r1), std::max(c0, c1), std::max(r0, r1));
}

void CSpectroscopyImagingView::StartSelection(int iTool, bool bMultiple)
{
    m_iCurveState = CURVE_STATE_NEW;
    m_hCurveView = nullptr;
    m_arrSelection.RemoveAll();
    m_bMultipleSelection = bMultiple;
    if (iTool == TOOL_AREA)
        m_bShowAllCurvesInArea = ReadShowAllCurves();
    CentreTool(iTool);
}

// A plain selection ends a forward-and-backward one left unfinished.
void CSpectroscopyImagingView::OnSelectPoint()
{
    SetForwardAndBackward(false);
    StartSelection(TOOL_POINT, false);
}

void CSpectroscopyImagingView::OnSelectMultiplePoints()
{
    SetForwardAndBackward(false);
    StartSelection(TOOL_POINT, true);
}

void CSpectroscopyImagingView::OnSelectArea()
{
    SetForwardAndBackward(false);
    StartSelection(TOOL_AREA, false);
}

void CSpectroscopyImagingView::OnSelectMultipleArea()
{
    SetForwardAndBackward(false);
    StartSelection(TOOL_AREA, true);
}

void CSpectroscopyImagingView::OnSelectPointFB()
{
    if (SelectSecondImaging())
        StartSelection(TOOL_POINT, false);
}

void CSpectroscopyImagingView::OnSelectAreaFB()
{
    if (SelectSecondImaging())
        StartSelection(TOOL_AREA, false);
}

void CSpectroscopyImagingView::OnSelectMultipleAreaFB()
{
    if (SelectSecondImaging())
        StartSelection(TOOL_AREA, true);
}

void CSpectroscopyImagingView::OnExtractAverageRampFB()
{
    if (SelectSecondImaging())
        OnExtractAverageRamp();
}

bool CSpectroscopyImagingView::SelectSecondImaging()
{
    SetForwardAndBackward(false);
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    if (!pDataSet)
        return false;
    std::unique_ptr<CArray<CGraph*>> pCandidates(
        GetSimilarOpenImages(pDataSet, SIMILAR_IMAGES_BY_DATE, true));
    CArray<CGraph*> candidates;
    if (pCandidates)
        candidates.Copy(*pCandidates);
    pCandidates.reset();
    CImageSTMSelectDialog dialog(candidates, this, FALSE, FALSE);
    if (dialog.CheckEnoughImages("") <= 1 || dialog.DoModal() != IDOK)
        return false;
    auto* pSecond = dynamic_cast<CImageSpectroscopyImaging*>(dialog.GetFirstSelectedImage());
    if (!pSecond)
        return false;
    SetForwardAndBackward(true);
    SetSecondImaging(pSecond);
    return SecondView() != nullptr;
}

CSpectroscopyImagingView* CSpectroscopyImagingView::SecondView()
{
    if (!m_bForwardAndBackward)
        return nullptr;
    if (!m_pSecondView || !m_pSecondImaging || FindViewOfGraph(m_pSecondImaging) != m_pSecondView)
    {
        SetForwardAndBackward(false);
        return nullptr;
    }
    return m_pSecondView;
}

bool CSpectroscopyImagingView::CurveSources(const CImageSpectroscopyImaging** ppFirst,
                                            const CImageSpectroscopyImaging** ppSecond) const
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    *ppFirst = pDataSet;
    *ppSecond = nullptr;
    if (!m_bForwardAndBackward || !m_pSecondImaging || !pDataSet)
        return true;
    const bool bForwardFirst = pDataSet->GetSpectroscopyDirection() != "Backward";
    *ppFirst = bForwardFirst ? pDataSet : m_pSecondImaging;
    *ppSecond = bForwardFirst ? m_pSecondImaging : pDataSet;
    return bForwardFirst;
}

void CSpectroscopyImagingView::RecordFinalMarks(const CArray<RECT>& marks)
{
    AddCurveMark(m_hCurveView, marks);
    {
        CClientDC dc(this);
        DrawCurveMarks(&dc);
    }
    if (CSpectroscopyImagingView* pSecond = SecondView())
    {
        pSecond->AddCurveMark(m_hCurveView, marks);
        pSecond->RedrawWindow(nullptr, nullptr, REDRAW_NOW);
    }
    SetForwardAndBackward(false);
}

HWND CSpectroscopyImagingView::ShowAllCurves(const CImageSpectroscopyImaging& source,
                                             const std::vector<CRect>& rects, int Np, const CString& title,
                                             const char* pszProcess)
{
    std::unique_ptr<CCurve> pAll(GetImaging()->CreateCurve());
    if (!pAll || !pAll->SetSize(PixelCount(rects), Np, true))
        return nullptr;
    StampCurve(pAll.get(), title, source, pszProcess);
    StampAreas(pAll.get(), source, rects);
    FillAreaCurves(pAll.get(), source, rects, Np);
    CCurve* pShown = pAll.get();
    HWND hAll = nullptr;
    return ShowCurve(&pAll, pShown, true, &hAll) ? hAll : nullptr;
}

CCurve* CSpectroscopyImagingView::CurveToBuild(const char* pszNewTitle, std::unique_ptr<CCurve>* pNew)
{
    if (m_iCurveState != CURVE_STATE_NEW)
        if (CCurve* pShown = CurveShownBy(CurveViewOf(m_hCurveView)))
            return pShown;
    // The first build of the selection, or its curve window was closed meanwhile.
    m_hCurveView = nullptr;
    pNew->reset(GetImaging()->CreateCurve());
    if (!*pNew)
        return nullptr;
    CString title;
    title.Format(pszNewTitle, GetDocumentTitle().GetString());
    (*pNew)->SetTitle(title);
    return pNew->get();
}

bool CSpectroscopyImagingView::ShowCurve(std::unique_ptr<CCurve>* pNew, CCurve* pCurve, bool bForceNew,
                                         HWND* phCurveView)
{
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    const CImageSpectroscopyImaging* pFirst = nullptr;
    const CImageSpectroscopyImaging* pSecond = nullptr;
    CurveSources(&pFirst, &pSecond);
    pCurve->SetSpectroscopyDirection(pDataSet->GetSpectroscopyDirection());
    pCurve->SetFromForwardFile(pFirst->GetTitle());
    if (pSecond)
        pCurve->SetFromBackwardFile(pSecond->GetTitle());
    pCurve->UpdateLimits(false);
    if (*pNew || bForceNew)
    {
        CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
        CWnd* pShown = pOpener ? pOpener->OpenGraphInNewDocument(pCurve, true) : nullptr;
        *phCurveView = nullptr;
        if (!pShown)
        {
            ShowMessageBox(NO_DOCUMENT_TEXT, MB_ICONEXCLAMATION);
            return false;
        }
        pNew->release();
        if (auto* pCurveView = dynamic_cast<CCurveView*>(pShown))
        {
            pCurveView->SetOwnerWindows(GetSafeHwnd(),
                                        pSecond && m_pSecondView ? m_pSecondView->GetSafeHwnd() : nullptr);
            *phCurveView = pCurveView->GetSafeHwnd();
        }
        // The mouse goes on in this view.
        if (CFrameWnd* pFrame = GetParentFrame())
            pFrame->ActivateFrame();
        return true;
    }
    CCurveView* pCurveView = CurveViewOf(*phCurveView);
    if (CDocument* pDoc = pCurveView ? pCurveView->GetDocument() : nullptr)
    {
        pDoc->SetModifiedFlag(TRUE);
        if (auto* pGraphDoc = dynamic_cast<CSTMDoc*>(pDoc))
            pGraphDoc->UpdateTitleFromGraph();
        pCurveView->RedrawWindow(nullptr, nullptr, REDRAW_NOW);
    }
    return true;
}

void CSpectroscopyImagingView::AddCurveMark(HWND hCurveView, const CArray<RECT>& rects)
{
    if (!hCurveView)
        return;
    auto* pMark = new (std::nothrow) CCurveSpectroscopyImaging;
    if (!pMark)
        return;
    pMark->SetOwnerWindow(GetSafeHwnd());
    pMark->SetCurveWindow(hCurveView);
    pMark->SetSelected(true);
    pMark->AppendRects(rects);
    m_arrCurveMarks.Add(pMark);
}

void CSpectroscopyImagingView::ActivateCurveFrame() const
{
    if (CCurveView* pCurveView = CurveViewOf(m_hCurveView))
        if (CFrameWnd* pFrame = pCurveView->GetParentFrame())
            pFrame->ActivateFrame();
}

void CSpectroscopyImagingView::BuildPointCurve()
{
    // A second map closed meanwhile ends the forward-and-backward mode.
    SecondView();
    const CImageSpectroscopyImaging* pFirst = nullptr;
    const CImageSpectroscopyImaging* pSecond = nullptr;
    CurveSources(&pFirst, &pSecond);
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    const int Np = PointsPerLine(pFirst, pSecond);
    if (Np < 1)
        return;
    std::unique_ptr<CCurve> pNew;
    CCurve* pCurve = CurveToBuild("Curve from %s with selected point", &pNew);
    if (!pCurve)
        return;
    const bool bFinal = m_iCurveState == CURVE_STATE_FINAL;
    const int nItems = m_bMultipleSelection ? m_arrSelection.GetSize() : 0;
    // The pixel of each item, and while a multiple selection runs the one under the mouse last.
    std::vector<POINT> pixels;
    for (int i = 0; i < nItems; ++i)
        pixels.push_back(POINT{m_arrSelection[i].left, m_arrSelection[i].top});
    if (!m_bMultipleSelection || !bFinal)
        pixels.push_back(m_ptCurrent);
    // The second map's curve of the pixel is the second line.
    const int nLines = pSecond ? 2 : static_cast<int>(pixels.size());
    if (pixels.empty() || !pCurve->SetSize(nLines, Np, true))
    {
        LogMessage("[CSpectroscopyImagingView::BuildPointCurve] No curve of %d lines of %d points", nLines,
                   Np);
        return;
    }
    const std::vector<double> ramp = RampValuesOf(*pFirst);
    CArray<RECT> rects;
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        int c = 0;
        int r = 0;
        ScreenToPixel(pixels[i], &c, &r);
        pDataSet->ClampPixel(&c, &r);
        pixels[i] = POINT{c, r};
        FillLine(pCurve, static_cast<int>(i), *pFirst, ramp, c, r, Np);
        // The moving point of a running multiple selection is no mark.
        if (i < static_cast<std::size_t>(nItems) || !m_bMultipleSelection)
            rects.Add(RECT{c, r, c, r});
    }
    if (pSecond)
        FillLine(pCurve, 1, *pSecond, RampValuesOf(*pSecond), pixels[0].x, pixels[0].y, Np);
    if (bFinal)
    {
        CString title;
        CImageSTM* pTopography = pDataSet->GetTopography();
        if (m_bMultipleSelection)
        {
            title.Format("Curve from %s: ", GetDocumentTitle().GetString());
            for (int i = 0; i < nItems; ++i)
            {
                CString item;
                item.Format("(X0=%d Y0=%d) ", static_cast<int>(pixels[static_cast<std::size_t>(i)].x),
                            static_cast<int>(pixels[static_cast<std::size_t>(i)].y));
                title += item;
            }
        }
        else
            title.Format("Curve from %s: (XPOS=%d YPOS=%d)", GetDocumentTitle().GetString(),
                         static_cast<int>(pixels[0].x), static_cast<int>(pixels[0].y));
        StampCurve(pCurve, title, *pDataSet, "Point");
        for (int i = 0; i < rects.GetSize() && pTopography; ++i)
            pCurve->GetHeader()->SetString(SECTION_SPECTROSCOPY_INFO, FormatNameWithIndex("Point", i),
                                           PointText(pTopography, rects[i].left, rects[i].top));
        if (!m_bMultipleSelection)
        {
            CString section;
            section.Format("%s Curve Info", pDataSet->GetScanningMode().GetString());
            pCurve->GetHeader()->SetIntPoint(section, "Point Coord", rects[0].left, rects[0].top);
        }
        SetFinalLineCounts(pCurve, pFirst, pSecond);
        ClearPixelPane();
    }
    if (!ShowCurve(&pNew, pCurve, false, &m_hCurveView))
        return;
    if (bFinal)
        RecordFinalMarks(rects);
}

void CSpectroscopyImagingView::BuildAreaCurve()
{
    // A second map closed meanwhile ends the forward-and-backward mode.
    SecondView();
    const CImageSpectroscopyImaging* pFirst = nullptr;
    const CImageSpectroscopyImaging* pSecond = nullptr;
    CurveSources(&pFirst, &pSecond);
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    const int Np = PointsPerLine(pFirst, pSecond);
    if (Np < 1)
        return;
    const CRect rect = PixelRectOf(m_ptAnchor, m_ptCurrent);
    std::unique_ptr<CCurve> pNew;
    CCurve* pCurve = CurveToBuild("Curve from %s with selected area", &pNew);
    if (!pCurve || !pCurve->SetSize(pSecond ? 2 : 1, Np, true))
        return;
    const bool bFinal = m_iCurveState == CURVE_STATE_FINAL;
    const std::vector<CRect> rects = {rect};
    if (bFinal)
    {
        CString title;
        title.Format("Curve from %s (Area Averaged %s)", GetDocumentTitle().GetString(),
                     AreaNumbers(rect).GetString());
        StampCurve(pCurve, title, *pDataSet, "Area Averaged");
        StampAreas(pCurve, *pDataSet, rects);
        ClearPixelPane();
    }
    FillAverageLine(pCurve, 0, *pFirst, rects, Np);
    if (pSecond)
        FillAverageLine(pCurve, 1, *pSecond, rects, Np);
    if (bFinal)
        SetFinalLineCounts(pCurve, pFirst, pSecond);
    if (!ShowCurve(&pNew, pCurve, false, &m_hCurveView) || !bFinal)
        return;
    CArray<RECT> marks;
    marks.Add(rect);
    if (m_bShowAllCurvesInArea)
    {
        auto titleOf = [&](const char* pszFormat)
        {
            CString title;
            title.Format(pszFormat, GetDocumentTitle().GetString(), AreaNumbers(rect).GetString());
            return title;
        };
        const HWND hSelected =
            pSecond
                ? ShowAllCurves(*pSecond, rects, Np,
                                titleOf("All curves from %s selected (Area Averaged %s)"), "Area Averaged")
                : nullptr;
        const HWND hAll = ShowAllCurves(*pFirst, rects, Np, titleOf("All curves from %s (Area Averaged %s)"),
                                        "Area Averaged");
        ActivateFrameOf(hSelected);
        ActivateFrameOf(hAll);
        AddCurveMark(hAll, marks);
        if (CSpectroscopyImagingView* pSecondView = SecondView())
            pSecondView->AddCurveMark(hSelected, marks);
    }
    RecordFinalMarks(marks);
}

void CSpectroscopyImagingView::BuildMultipleAreaCurve()
{
    // A second map closed meanwhile ends the forward-and-backward mode.
    SecondView();
    const CImageSpectroscopyImaging* pFirst = nullptr;
    const CImageSpectroscopyImaging* pSecond = nullptr;
    CurveSources(&pFirst, &pSecond);
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    const int Np = PointsPerLine(pFirst, pSecond);
    if (Np < 1)
        return;
    std::unique_ptr<CCurve> pNew;
    CCurve* pCurve = CurveToBuild("Curve from %s (Multiple Area Averaged)", &pNew);
    if (!pCurve || !pCurve->SetSize(pSecond ? 2 : 1, Np, true))
        return;
    const bool bFinal = m_iCurveState == CURVE_STATE_FINAL;
    std::vector<CRect> rects;
    for (int i = 0; i < m_arrSelection.GetSize(); ++i)
        rects.push_back(PixelRectOf(POINT{m_arrSelection[i].left, m_arrSelection[i].top},
                                    POINT{m_arrSelection[i].right, m_arrSelection[i].bottom}));
    // The area being dragged counts in the mean but is no item yet.
    std::vector<CRect> summed = rects;
    if (m_iTool == TOOL_AREA_DRAGGING && !bFinal)
        summed.push_back(PixelRectOf(m_ptAnchor, m_ptCurrent));
    auto titleOf = [&](const char* pszFormat)
    {
        CString title;
        title.Format(pszFormat, GetDocumentTitle().GetString(), static_cast<int>(rects.size()));
        for (const CRect& rect : rects)
        {
            CString item;
            item.Format("X0=%d Y0=%d X1=%d Y1=%d; ", rect.left, rect.top, rect.right, rect.bottom);
            title += item;
        }
        return title;
    };
    if (bFinal)
    {
        StampCurve(pCurve, titleOf("Curve from %s with %i regions (Multiple Area Averaged): "), *pDataSet,
                   "Multiple Area Averaged");
        StampAreas(pCurve, *pDataSet, rects);
    }
    FillAverageLine(pCurve, 0, *pFirst, summed, Np);
    if (pSecond)
        FillAverageLine(pCurve, 1, *pSecond, summed, Np);
    if (bFinal)
        SetFinalLineCounts(pCurve, pFirst, pSecond);
    if (!ShowCurve(&pNew, pCurve, false, &m_hCurveView) || !bFinal)
        return;
    CArray<RECT> marks;
    for (const CRect& rect : rects)
        marks.Add(rect);
    if (m_bShowAllCurvesInArea)
    {
        const char* pszProcess = "Multiple Area Averaged";
        const HWND hSelected =
            pSecond ? ShowAllCurves(
                          *pSecond, rects, Np,
                          titleOf("All curves from %s selected with %i regions (Multiple Area Averaged): "),
                          pszProcess)
                    : nullptr;
        const HWND hAll = ShowAllCurves(
            *pFirst, rects, Np, titleOf("All curves from %s with %i regions (Multiple Area Averaged): "),
            pszProcess);
        ActivateFrameOf(hSelected);
        ActivateFrameOf(hAll);
        AddCurveMark(hAll, marks);
        if (CSpectroscopyImagingView* pSecondView = SecondView())
            pSecondView->AddCurveMark(hSelected, marks);
    }
    RecordFinalMarks(marks);
}

CCurve* CSpectroscopyImagingView::BuildAllPointsCurve(const CImageSpectroscopyImaging* pDataSet)
{
    if (!pDataSet)
        return nullptr;
    const int P = pDataSet->GetNumberOfPointsPerRamp();
    const int C = pDataSet->GetNumberOfColumns();
    const int R = pDataSet->GetNumberOfRows();
    std::unique_ptr<CCurve> pCurve(pDataSet->CreateCurve());
    if (!pCurve || P < 1 || C < 1 || R < 1 || !pCurve->SetSize(C * R, P, true))
    {
        LogMessage("[CSpectroscopyImagingView::BuildAllPointsCurve] No curve of %d x %d lines of %d points",
                   R, C, P);
        return nullptr;
    }
    CWaitCursor wait;
    auto pProgress = MakeProgress("Calculating...", C * R);
    const std::vector<double> ramp = RampValuesOf(*pDataSet);
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
        {
            FillLine(pCurve.get(), r * C + c, *pDataSet, ramp, c, r, P);
            if (pProgress)
                pProgress->StepIt();
        }
    pCurve->UpdateLimits(false);
    return pCurve.release();
}

void CSpectroscopyImagingView::OnSelectAllPoints()
{
    std::unique_ptr<CCurve> pCurve(BuildAllPointsCurve(GetImaging()));
    if (!pCurve)
    {
        ShowMessageBox(NO_ALL_POINTS_CURVE_TEXT, MB_ICONEXCLAMATION);
        return;
    }
    CString title;
    title.Format("Curve from %s with all points", GetDocumentTitle().GetString());
    pCurve->SetTitle(title);
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    CWnd* pShown = pOpener ? pOpener->OpenGraphInNewDocument(pCurve.get(), true) : nullptr;
    if (!pShown)
    {
        ShowMessageBox(NO_DOCUMENT_TEXT, MB_ICONEXCLAMATION);
        return;
    }
    pCurve.release();
    if (auto* pView = dynamic_cast<CView*>(pShown))
        if (CFrameWnd* pFrame = pView->GetParentFrame())
            pFrame->ActivateFrame();
}

void CSpectroscopyImagingView::OnExtractAverageRamp()
{
    // The forward-and-backward variant needs the second map's window.
    const bool bBoth = m_bForwardAndBackward;
    const bool bSecondOpen = SecondView() != nullptr;
    const CImageSpectroscopyImaging* pFirst = nullptr;
    const CImageSpectroscopyImaging* pSecond = nullptr;
    CurveSources(&pFirst, &pSecond);
    SetForwardAndBackward(false);
    if (!pFirst || (bBoth && !bSecondOpen))
        return;
    std::unique_ptr<CCurve> pAverage(pFirst->CreateAverageCurve());
    if (!pAverage)
        return;
    if (pSecond)
    {
        std::unique_ptr<CCurve> pOther(pSecond->CreateAverageCurve());
        if (!pOther)
            return;
        CArray<CCurve*> curves;
        curves.Add(pAverage.get());
        curves.Add(pOther.get());
        pAverage.reset(CCurve::MergeCurves(curves));
        if (!pAverage)
            return;
    }
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    CString title;
    title.Format("Average curve from %s", GetDocumentTitle().GetString());
    pAverage->SetTitle(title);
    pAverage->SetSpectroscopyDirection(pDataSet->GetSpectroscopyDirection());
    pAverage->UpdateLimits(false);
    CGraphDocumentOpener* pOpener = GetGraphDocumentOpener();
    if (!pOpener || !pOpener->OpenGraphInNewDocument(pAverage.get(), true))
    {
        ShowMessageBox(NO_DOCUMENT_TEXT, MB_ICONEXCLAMATION);
        return;
    }
    pAverage.release();
    if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->ActivateFrame();
}

void CSpectroscopyImagingView::EndSelectionWithRightButton()
{
    m_bConfined = false;
    if (m_bMultipleSelection && !m_arrSelection.IsEmpty() && m_iTool != TOOL_ZOOM)
    {
        m_iCurveState = CURVE_STATE_FINAL;
        if (m_iTool == TOOL_POINT)
            BuildPointCurve();
        else
            BuildMultipleAreaCurve();
        m_iTool = TOOL_NONE;
        Invalidate(FALSE);
        ActivateCurveFrame();
        return;
    }
    m_iTool = TOOL_NONE;
    // A curve window this selection opened goes with it, without asking to be saved.
    if (m_iCurveState == CURVE_STATE_MOVING)
        if (CCurveView* pCurveView = CurveViewOf(m_hCurveView))
        {
            if (CDocument* pDoc = pCurveView->GetDocument())
                pDoc->SetModifiedFlag(FALSE);
            pCurveView->SendMessage(WM_CURVE_UNLINK_PROFILE, 0, 0);
        }
    m_hCurveView = nullptr;
    RedrawWindow(nullptr, nullptr, REDRAW_NOW);
}

LRESULT CSpectroscopyImagingView::OnCurveViewActivated(WPARAM wParam, LPARAM lParam)
{
    const HWND hCurveView = reinterpret_cast<HWND>(wParam);
    for (CCurveSpectroscopyImaging* pMark : m_arrCurveMarks)
        if (pMark->GetCurveWindow() == hCurveView)
            pMark->SetSelected(lParam != 0);
    CClientDC dc(this);
    DrawCurveMarks(&dc);
    return 0;
}

LRESULT CSpectroscopyImagingView::OnCurveViewClosed(WPARAM wParam, LPARAM)
{
    const HWND hCurveView = reinterpret_cast<HWND>(wParam);
    for (int i = m_arrCurveMarks.GetSize() - 1; i >= 0; --i)
        if (m_arrCurveMarks[i]->GetCurveWindow() == hCurveView)
        {
            delete m_arrCurveMarks[i];
            m_arrCurveMarks.RemoveAt(i);
        }
    if (m_hCurveView == hCurveView)
        m_hCurveView = nullptr;
    Invalidate(TRUE);
    return 0;
}
