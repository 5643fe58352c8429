#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "data/Curve.h"
#include "data/CurveSpectroscopyImaging.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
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

// The mean curve of the pixels of the rectangles into line 0, X the ramp values.
void FillAverageLine(CCurve* pCurve, const CImageSpectroscopyImaging& dataSet,
                     const std::vector<CRect>& rects, int Np)
{
    const std::vector<double> ramp = RampValuesOf(dataSet);
    const int P = static_cast<int>(ramp.size());
    if (P < 1)
        return;
    double* pX = pCurve->GetXLine(0);
    double* pY = pCurve->GetYLine(0);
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

void CSpectroscopyImagingView::OnSelectPoint()
{
    StartSelection(TOOL_POINT, false);
}

void CSpectroscopyImagingView::OnSelectMultiplePoints()
{
    StartSelection(TOOL_POINT, true);
}

void CSpectroscopyImagingView::OnSelectArea()
{
    StartSelection(TOOL_AREA, false);
}

void CSpectroscopyImagingView::OnSelectMultipleArea()
{
    StartSelection(TOOL_AREA, true);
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
    pCurve->SetSpectroscopyDirection(pDataSet->GetSpectroscopyDirection());
    pCurve->SetFromForwardFile(pDataSet->GetTitle());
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
            pCurveView->SetOwnerWindows(GetSafeHwnd(), nullptr);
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
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    const int Np = pDataSet ? pDataSet->GetNumberOfPointsPerRamp() : 0;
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
    if (pixels.empty() || !pCurve->SetSize(static_cast<int>(pixels.size()), Np, true))
    {
        LogMessage("[CSpectroscopyImagingView::BuildPointCurve] No curve of %zu lines of %d points",
                   pixels.size(), Np);
        return;
    }
    const std::vector<double> ramp = RampValuesOf(*pDataSet);
    CArray<RECT> rects;
    for (std::size_t i = 0; i < pixels.size(); ++i)
    {
        int c = 0;
        int r = 0;
        ScreenToPixel(pixels[i], &c, &r);
        pDataSet->ClampPixel(&c, &r);
        pixels[i] = POINT{c, r};
        FillLine(pCurve, static_cast<int>(i), *pDataSet, ramp, c, r, Np);
        // The moving point of a running multiple selection is no mark.
        if (i < static_cast<std::size_t>(nItems) || !m_bMultipleSelection)
            rects.Add(RECT{c, r, c, r});
    }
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
        ClearPixelPane();
    }
    if (!ShowCurve(&pNew, pCurve, false, &m_hCurveView))
        return;
    if (bFinal)
    {
        AddCurveMark(m_hCurveView, rects);
        CClientDC dc(this);
        DrawCurveMarks(&dc);
    }
}

void CSpectroscopyImagingView::BuildAreaCurve()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    const int Np = pDataSet ? pDataSet->GetNumberOfPointsPerRamp() : 0;
    if (Np < 1)
        return;
    const CRect rect = PixelRectOf(m_ptAnchor, m_ptCurrent);
    std::unique_ptr<CCurve> pNew;
    CCurve* pCurve = CurveToBuild("Curve from %s with selected area", &pNew);
    if (!pCurve || !pCurve->SetSize(1, Np, true))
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
    FillAverageLine(pCurve, *pDataSet, rects, Np);
    if (!ShowCurve(&pNew, pCurve, false, &m_hCurveView) || !bFinal)
        return;
    CArray<RECT> marks;
    marks.Add(rect);
    if (m_bShowAllCurvesInArea)
    {
        std::unique_ptr<CCurve> pAll(pDataSet->CreateCurve());
        if (pAll && pAll->SetSize(PixelCount(rects), Np, true))
        {
            CString title;
            title.Format("All curves from %s (Area Averaged %s)", GetDocumentTitle().GetString(),
                         AreaNumbers(rect).GetString());
            StampCurve(pAll.get(), title, *pDataSet, "Area Averaged");
            StampAreas(pAll.get(), *pDataSet, rects);
            FillAreaCurves(pAll.get(), *pDataSet, rects, Np);
            CCurve* pShown = pAll.get();
            HWND hAll = nullptr;
            if (ShowCurve(&pAll, pShown, true, &hAll))
            {
                AddCurveMark(hAll, marks);
                if (CCurveView* pAllView = CurveViewOf(hAll))
                    if (CFrameWnd* pFrame = pAllView->GetParentFrame())
                        pFrame->ActivateFrame();
            }
        }
    }
    AddCurveMark(m_hCurveView, marks);
    CClientDC dc(this);
    DrawCurveMarks(&dc);
}

void CSpectroscopyImagingView::BuildMultipleAreaCurve()
{
    CImageSpectroscopyImaging* pDataSet = GetImaging();
    const int Np = pDataSet ? pDataSet->GetNumberOfPointsPerRamp() : 0;
    if (Np < 1)
        return;
    std::unique_ptr<CCurve> pNew;
    CCurve* pCurve = CurveToBuild("Curve from %s (Multiple Area Averaged)", &pNew);
    if (!pCurve || !pCurve->SetSize(1, Np, true))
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
    FillAverageLine(pCurve, *pDataSet, summed, Np);
    if (!ShowCurve(&pNew, pCurve, false, &m_hCurveView) || !bFinal)
        return;
    CArray<RECT> marks;
    for (const CRect& rect : rects)
        marks.Add(rect);
    if (m_bShowAllCurvesInArea)
    {
        std::unique_ptr<CCurve> pAll(pDataSet->CreateCurve());
        if (pAll && pAll->SetSize(PixelCount(rects), Np, true))
        {
            StampCurve(pAll.get(), titleOf("All curves from %s with %i regions (Multiple Area Averaged): "),
                       *pDataSet, "Multiple Area Averaged");
            StampAreas(pAll.get(), *pDataSet, rects);
            FillAreaCurves(pAll.get(), *pDataSet, rects, Np);
            CCurve* pShown = pAll.get();
            HWND hAll = nullptr;
            if (ShowCurve(&pAll, pShown, true, &hAll))
                AddCurveMark(hAll, marks);
        }
    }
    AddCurveMark(m_hCurveView, marks);
    CClientDC dc(this);
    DrawCurveMarks(&dc);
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
    const CImageSpectroscopyImaging* pDataSet = GetImaging();
    std::unique_ptr<CCurve> pAverage(pDataSet ? pDataSet->CreateAverageCurve() : nullptr);
    if (!pAverage)
        return;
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
