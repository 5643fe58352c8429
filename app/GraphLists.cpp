#include "app/GraphLists.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "app/ZoltApp.h"
#include "data/Curve.h"
#include "data/GraphDocumentOpener.h"
#include "data/ImageSTM.h"
#include "data/ImageSTMSelectDialog.h"
#include "data/ImageSpectroscopyImaging.h"
#include "data/LithoCurves.h"
#include "data/ZoltImage.h"
#include "foundation/DateTime.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/MessageBoxes.h"
#include "foundation/Units.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/View.h"
#include "shell/ZoltMultiDocTemplate.h"
#include "view/STMDoc.h"

namespace
{
using TemplateMember_t = CZoltMultiDocTemplate* CZoltApp::*;

struct TemplateBit_t
{
    int iBit;
    TemplateMember_t member;
};

// The eleven templates of the graph lists, in the order of their bits.
constexpr TemplateBit_t GRAPH_TEMPLATES[] = {
    {GRAPHS_OF_IMAGES, &CZoltApp::m_pDocTemplateSTM},
    {GRAPHS_OF_CURVES, &CZoltApp::m_pDocTemplateCurve},
    {GRAPHS_OF_PROFILES, &CZoltApp::m_pDocTemplateCurveProfile},
    {GRAPHS_OF_FZ_CURVES, &CZoltApp::m_pDocTemplateCurveFZ},
    {GRAPHS_OF_IV_CURVES, &CZoltApp::m_pDocTemplateCurveIV},
    {GRAPHS_OF_IZ_CURVES, &CZoltApp::m_pDocTemplateCurveIZ},
    {GRAPHS_OF_ZV_CURVES, &CZoltApp::m_pDocTemplateCurveZV},
    {GRAPHS_OF_HISTOGRAMS, &CZoltApp::m_pDocTemplateCurveHistogram},
    {GRAPHS_OF_MOVIES, &CZoltApp::m_pDocTemplateMov},
    {GRAPHS_OF_SPECTROSCOPY_IMAGING, &CZoltApp::m_pDocTemplateSpectroscopyImaging},
    {GRAPHS_OF_ISO_SURFACES, &CZoltApp::m_pDocTemplateIsoSurface},
};
constexpr int CURVE_TEMPLATE_BITS = GRAPHS_OF_CURVES | GRAPHS_OF_PROFILES | GRAPHS_OF_FZ_CURVES |
                                    GRAPHS_OF_IV_CURVES | GRAPHS_OF_IZ_CURVES | GRAPHS_OF_ZV_CURVES |
                                    GRAPHS_OF_HISTOGRAMS;

constexpr TemplateMember_t ALL_GRAPH_TEMPLATES[] = {
    &CZoltApp::m_pDocTemplateSTM,         &CZoltApp::m_pDocTemplateSpectroscopyImaging,
    &CZoltApp::m_pDocTemplateCitm,        &CZoltApp::m_pDocTemplateMov,
    &CZoltApp::m_pDocTemplateIsoSurface,  &CZoltApp::m_pDocTemplateCurve,
    &CZoltApp::m_pDocTemplateCurveFZ,     &CZoltApp::m_pDocTemplateCurveHistogram,
    &CZoltApp::m_pDocTemplateCurveIZ,     &CZoltApp::m_pDocTemplateCurveProfile,
    &CZoltApp::m_pDocTemplateCurveIV,     &CZoltApp::m_pDocTemplateCurveZV,
    &CZoltApp::m_pDocTemplateLithoCurves,
};

constexpr char KEY_AUTO_Z_SCALE[] = "Auto Z-Scale fitting for Z-Relative images";
constexpr char Z_SCALE_AT_MINIMUM[] = "Minimum";
constexpr char Z_SCALE_AT_MAXIMUM[] = "Maximum";
constexpr char Z_UNITS_DIFFER[] = "Z Unit must agree. Please, use \"Recalibrate\" first.";

using GraphList = std::unique_ptr<CArray<CGraph*>>;

GraphList NewList()
{
    GraphList pList(new (std::nothrow) CArray<CGraph*>);
    if (!pList)
        LogMessage("[GraphLists] Out of memory for a list of graphs");
    return pList;
}

// Calls visit with the graph of every document of the template, in its order, until visit says
// to stop.
template <class Visit> void ForEachGraphOf(const CDocTemplate* pTemplate, Visit visit)
{
    if (!pTemplate)
        return;
    for (CDocument* pDocument : pTemplate->GetDocuments())
        if (const auto* pGraphDocument = dynamic_cast<const CSTMDoc*>(pDocument))
            if (CGraph* pGraph = pGraphDocument->GetGraph(); pGraph && !visit(pGraph))
                return;
}

const CDocTemplate* TemplateOf(const CZoltApp* pApp, TemplateMember_t member)
{
    return pApp ? pApp->*member : nullptr;
}

template <class Visit> void ForEachGraphOfBits(int iFlags, Visit visit)
{
    const CZoltApp* pApp = GetZoltApp();
    for (const TemplateBit_t& entry : GRAPH_TEMPLATES)
        if (iFlags & entry.iBit)
            ForEachGraphOf(TemplateOf(pApp, entry.member),
                           [&visit](CGraph* pGraph)
                           {
                               visit(pGraph);
                               return true;
                           });
}

CDateTime AcquisitionTimeOf(const CGraph* pGraph)
{
    const auto* pImage = dynamic_cast<const CZoltImage*>(pGraph);
    return pImage ? pImage->GetAcquisitionTime() : CDateTime();
}

void SortByMode(CArray<CGraph*>* pGraphs, int iSortMode)
{
    if (iSortMode == SORT_GRAPHS_BY_DATE || iSortMode == SORT_GRAPHS_BY_DATE_BUT_FIRST)
        SortGraphsByDate(pGraphs, iSortMode == SORT_GRAPHS_BY_DATE_BUT_FIRST);
}

// The given graph first, then the other graphs of the template that pass, at most
// SIMILAR_GRAPHS_LIMIT in all, sorted by the mode.
template <class Pass>
CArray<CGraph*>* GivenThenTemplateGraphs(const CGraph* pGiven, const CDocTemplate* pTemplate, int iSortMode,
                                         Pass pass)
{
    GraphList pList = NewList();
    if (!pList)
        return nullptr;
    if (pGiven)
        pList->Add(const_cast<CGraph*>(pGiven));
    ForEachGraphOf(pTemplate,
                   [&](CGraph* pGraph)
                   {
                       if (pList->GetSize() >= SIMILAR_GRAPHS_LIMIT)
                           return false;
                       if (pGraph != pGiven && pass(pGraph))
                           pList->Add(pGraph);
                       return true;
                   });
    SortByMode(pList.get(), iSortMode);
    return pList.release();
}

const CGraph* GraphOfView(const CView* pView)
{
    const auto* pDocument = pView ? dynamic_cast<const CSTMDoc*>(pView->GetDocument()) : nullptr;
    return pDocument ? pDocument->GetGraph() : nullptr;
}

const CDocTemplate* ImageTemplate()
{
    return TemplateOf(GetZoltApp(), &CZoltApp::m_pDocTemplateSTM);
}

bool IsRelativeZ(const CGraph* pGraph)
{
    const auto* pImage = dynamic_cast<const CZoltImage*>(pGraph);
    return pImage && pImage->IsRelativeZ();
}

// The factor from the image's Z unit to the common one; -1 when they do not convert.
double FactorToCommonUnit(const CZoltImage* pImage, const CString& commonUnit)
{
    return ConvertUnitFactor(pImage->GetZAmplitude().GetUnit(), commonUnit);
}

// A quotient whose divisor is zero (a flat image) keeps the factor 1.
double ScaleFactor(double lfAmplitude, double lfRange)
{
    return lfRange != 0.0 ? lfAmplitude / lfRange : 1.0;
}
} // namespace

CArray<CGraph*>* GetGraphsOfTemplates(int iFlags)
{
    GraphList pList = NewList();
    if (pList)
        ForEachGraphOfBits(iFlags, [&pList](CGraph* pGraph) { pList->Add(pGraph); });
    return pList.release();
}

CGraph* FindGraphBySerial(int iSerial)
{
    CGraph* pFound = nullptr;
    ForEachGraphOfBits(GRAPHS_OF_ALL_TEMPLATES,
                       [&](CGraph* pGraph)
                       {
                           if (!pFound && pGraph->GetSerial() == iSerial)
                               pFound = pGraph;
                       });
    return pFound;
}

bool HasAtLeastCurves(int n)
{
    int iCount = 0;
    ForEachGraphOfBits(CURVE_TEMPLATE_BITS, [&iCount](const CGraph* pGraph) { iCount += pGraph->IsCurve(); });
    return iCount >= n;
}

CArray<CGraph*>* GetGraphsOfTemplate(const CDocTemplate* pTemplate)
{
    return GivenThenTemplateGraphs(nullptr, pTemplate, 0, [](const CGraph*) { return true; });
}

CArray<CGraph*>* GetAllGraphs()
{
    GraphList pList = NewList();
    if (!pList)
        return nullptr;
    const CZoltApp* pApp = GetZoltApp();
    for (TemplateMember_t member : ALL_GRAPH_TEMPLATES)
        ForEachGraphOf(TemplateOf(pApp, member),
                       [&pList](CGraph* pGraph)
                       {
                           pList->Add(pGraph);
                           return true;
                       });
    return pList.release();
}

CArray<CGraph*>* GetAllImages(int iSortMode)
{
    return GivenThenTemplateGraphs(nullptr, ImageTemplate(), iSortMode, [](const CGraph*) { return true; });
}

CArray<CGraph*>* GetSimilarImages(const CGraph* pImage, int iSortMode, bool bSameSize)
{
    if (const auto* pMap = pImage && pImage->IsSpectroscopyImaging()
                               ? dynamic_cast<const CImageSpectroscopyImaging*>(pImage)
                               : nullptr)
        return GivenThenTemplateGraphs(
            pImage, TemplateOf(GetZoltApp(), &CZoltApp::m_pDocTemplateSpectroscopyImaging), iSortMode,
            [pMap](const CGraph* pGraph)
            {
                const auto* pOther = dynamic_cast<const CImageSpectroscopyImaging*>(pGraph);
                return pOther && pOther->GetNumberOfColumns() == pMap->GetNumberOfColumns() &&
                       pOther->GetNumberOfRows() == pMap->GetNumberOfRows() &&
                       pOther->GetAcquisitionPrimaryChannel() == pMap->GetAcquisitionPrimaryChannel() &&
                       pOther->GetOutputPrimaryChannel() == pMap->GetOutputPrimaryChannel() &&
                       pOther->GetScanningMode() == pMap->GetScanningMode();
            });
    const auto* pGiven = dynamic_cast<const CImageSTM*>(pImage);
    return GivenThenTemplateGraphs(pImage, ImageTemplate(), iSortMode,
                                   [pGiven, bSameSize](const CGraph* pGraph)
                                   {
                                       if (!bSameSize)
                                           return true;
                                       const auto* pOther = dynamic_cast<const CImageSTM*>(pGraph);
                                       return pGiven && pOther && pOther->GetRows() == pGiven->GetRows() &&
                                              pOther->GetColumns() == pGiven->GetColumns();
                                   });
}

CArray<CGraph*>* GetSimilarImagesOfView(const CView* pView, int iSortMode, bool bSameSize)
{
    return GetSimilarImages(GraphOfView(pView), iSortMode, bSameSize);
}

CArray<CGraph*>* GetSimilarImagesOfTemplate(const CGraph* pImage, int iSortMode,
                                            const CDocTemplate* pTemplate)
{
    const bool bRelative = IsRelativeZ(pImage);
    return GivenThenTemplateGraphs(pImage, pTemplate, iSortMode,
                                   [bRelative](const CGraph* pGraph)
                                   { return IsRelativeZ(pGraph) == bRelative; });
}

CArray<CGraph*>* GetSimilarImagesOfViewTemplate(const CView* pView, int iSortMode)
{
    const CDocument* pDocument = pView ? pView->GetDocument() : nullptr;
    return GetSimilarImagesOfTemplate(GraphOfView(pView), iSortMode,
                                      pDocument ? pDocument->GetDocTemplate() : nullptr);
}

CArray<CGraph*>* FilterGraphs(GraphPredicate predicate, const CGraph* pGraph, bool bGivenFirst)
{
    GraphList pList = NewList();
    if (!pList)
        return nullptr;
    if (bGivenFirst && pGraph)
        pList->Add(const_cast<CGraph*>(pGraph));
    ForEachGraphOfBits(GRAPHS_OF_ALL_TEMPLATES,
                       [&](CGraph* pCandidate)
                       {
                           if (!(bGivenFirst && pCandidate == pGraph) && predicate &&
                               predicate(pGraph, pCandidate))
                               pList->Add(pCandidate);
                       });
    return pList.release();
}

CArray<CGraph*>* GetOtherCurves(const CGraph* pGraph)
{
    GraphList pList = NewList();
    std::unique_ptr<CArray<CGraph*>> pAll(GetAllGraphs());
    if (!pList || !pAll)
        return nullptr;
    if (pGraph)
        pList->Add(const_cast<CGraph*>(pGraph));
    for (int i = 0; i < pAll->GetSize(); ++i)
        if (CGraph* pOther = pAll->GetAt(i); pOther != pGraph && pOther->IsCurve())
            pList->Add(pOther);
    return pList.release();
}

CArray<CGraph*>* GetCurvesWithSameUnits(const CGraph* pCurve)
{
    const auto* pGiven = dynamic_cast<const CCurve*>(pCurve);
    GraphList pList = NewList();
    std::unique_ptr<CArray<CGraph*>> pAll(GetAllGraphs());
    if (!pList || !pAll)
        return nullptr;
    if (!pGiven)
        return pList.release();
    pList->Add(const_cast<CGraph*>(pCurve));
    const CString xUnit = pGiven->GetXRange().GetUnit();
    const CString yUnit = pGiven->GetYRange().GetUnit();
    for (int i = 0; i < pAll->GetSize(); ++i)
    {
        const auto* pOther = dynamic_cast<const CCurve*>(pAll->GetAt(i));
        if (pOther && pOther != pGiven && ConvertUnitFactor(pOther->GetXRange().GetUnit(), xUnit) != -1 &&
            ConvertUnitFactor(pOther->GetYRange().GetUnit(), yUnit) != -1)
            pList->Add(pAll->GetAt(i));
    }
    return pList.release();
}

void SortGraphsByDate(CArray<CGraph*>* pGraphs, bool bKeepFirst)
{
    if (!pGraphs)
        return;
    const int iCount = pGraphs->GetSize();
    std::vector<CDateTime> arrTimes;
    arrTimes.reserve(static_cast<std::size_t>(iCount));
    for (int i = 0; i < iCount; ++i)
        arrTimes.push_back(AcquisitionTimeOf(pGraphs->GetAt(i)));
    const int iFirst = bKeepFirst ? 1 : 0;
    for (bool bSwapped = true; bSwapped;)
    {
        bSwapped = false;
        for (int i = iFirst + 1; i < iCount; ++i)
            if (arrTimes[static_cast<std::size_t>(i)] < arrTimes[static_cast<std::size_t>(i - 1)])
            {
                std::swap(arrTimes[static_cast<std::size_t>(i)], arrTimes[static_cast<std::size_t>(i - 1)]);
                CGraph* pGraph = pGraphs->GetAt(i);
                pGraphs->SetAt(i, pGraphs->GetAt(i - 1));
                pGraphs->SetAt(i - 1, pGraph);
                bSwapped = true;
            }
    }
}

BOOL FitZScaleOfImages(const CArray<CGraph*>& images)
{
    std::vector<CZoltImage*> arrImages;
    for (int i = 0; i < images.GetSize(); ++i)
        if (auto* pImage = dynamic_cast<CZoltImage*>(images[i]))
            arrImages.push_back(pImage);
    if (arrImages.empty())
        return FALSE;
    const CString commonUnit = arrImages.front()->GetZAmplitude().GetNormalizedUnit();
    std::vector<double> arrFactors;
    for (const CZoltImage* pImage : arrImages)
    {
        const double lfFactor = FactorToCommonUnit(pImage, commonUnit);
        if (lfFactor == -1)
        {
            ShowMessage(Z_UNITS_DIFFER);
            return FALSE;
        }
        arrFactors.push_back(lfFactor);
    }
    double lfLargestAmplitude = 0.0;
    double lfLowest = 0.0;
    double lfHighest = 0.0;
    bool bAnyAbsolute = false;
    for (std::size_t i = 0; i < arrImages.size(); ++i)
    {
        const CZoltImage* pImage = arrImages[i];
        const double lfFactor = arrFactors[i];
        if (pImage->IsRelativeZ())
        {
            lfLargestAmplitude =
                std::max(lfLargestAmplitude, pImage->GetZAmplitude().GetValue("") * lfFactor);
            continue;
        }
        const double lfMinimum = pImage->GetMinimum() * lfFactor;
        const double lfMaximum = pImage->GetMaximum() * lfFactor;
        lfLowest = bAnyAbsolute ? std::min(lfLowest, lfMinimum) : lfMinimum;
        lfHighest = bAnyAbsolute ? std::max(lfHighest, lfMaximum) : lfMaximum;
        bAnyAbsolute = true;
    }
    CIniFile* pIni = GetIniFile();
    const CString placing =
        pIni ? pIni->GetString(CImageSTM::SECTION_REPRESENTATION_SETTINGS, KEY_AUTO_Z_SCALE, "String", true)
             : CString();
    for (std::size_t i = 0; i < arrImages.size(); ++i)
    {
        CZoltImage* pImage = arrImages[i];
        const double lfAmplitude = pImage->GetZAmplitude().GetValue("") * arrFactors[i];
        const double lfBack = ConvertUnitFactor(commonUnit, pImage->GetZAmplitude().GetUnit());
        if (pImage->IsRelativeZ())
        {
            pImage->SetZScaleFactor(ScaleFactor(lfAmplitude, lfLargestAmplitude));
            const double lfShift = lfBack * (lfAmplitude - lfLargestAmplitude);
            pImage->SetZScaleOffset(placing == Z_SCALE_AT_MINIMUM   ? 0.0
                                    : placing == Z_SCALE_AT_MAXIMUM ? lfShift
                                                                    : lfShift * 0.5);
        }
        else
        {
            pImage->SetZScaleFactor(ScaleFactor(lfAmplitude, lfHighest - lfLowest));
            pImage->SetZScaleOffset(lfBack * lfLowest - pImage->GetMinimum());
        }
        pImage->SetRedraw(TRUE);
        if (CView* pView = FindViewOfGraph(pImage))
            pView->Invalidate(TRUE);
    }
    return TRUE;
}

CArray<CGraph*>* GetSimilarMaps(const CView*, int)
{
    return nullptr;
}

CArray<CGraph*>* GetSimilarIsoSurfaces(const CView*, int)
{
    return nullptr;
}

CArray<CGraph*>* GetSimilarMovies(const CGraph*)
{
    return nullptr;
}

CArray<CGraph*>* GetCurvesInMapArea(const CLithoCurves* pLithoCurves, int)
{
    return pLithoCurves ? pLithoCurves->CollectCurvesOverImage() : nullptr;
}

CArray<CGraph*>* GetCurvesInMapAreaOfView(const CView*, int)
{
    return nullptr;
}

BOOL FitZScaleOfSimilarImages(const CView* pView)
{
    if (!pView)
        return FALSE;
    const std::unique_ptr<CArray<CGraph*>> pSimilar(
        GetSimilarImagesOfViewTemplate(pView, SORT_GRAPHS_BY_DATE_BUT_FIRST));
    if (!pSimilar)
        return FALSE;
    // The view's image is the reference, always chosen.
    CImageSTMSelectDialog dialog(*pSimilar, const_cast<CView*>(pView), TRUE, TRUE);
    if (dialog.CheckEnoughImages("") < 2 || dialog.DoModal() != IDOK)
        return FALSE;
    return FitZScaleOfImages(dialog.GetSelectedImages());
}
