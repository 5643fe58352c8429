#include "browser/BrowserFilters.h"

#include <memory>
#include <utility>

#include "data/ImageMovie.h"
#include "data/ImageSTM.h"
#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "process/GraphProcessDerivate.h"
#include "process/GraphProcessEqualize.h"
#include "process/GraphProcessFlattenSimple.h"
#include "process/GraphProcessPlane.h"
#include "process/GraphProcessReverseImage.h"

namespace
{
constexpr char SECTION[] = "Browser Filters";
} // namespace

std::array<CBrowserFilters::FilterKey_t, 5> CBrowserFilters::GetKeys()
{
    return {{{"Derivative", &m_bDerivative},
             {"Plane", &m_bPlane},
             {"Reverse", &m_bReverse},
             {"Flatten", &m_bFlatten},
             {"Equalize", &m_bEqualize}}};
}

CBrowserFilters::CBrowserFilters()
{
    if (CIniFile* pIni = GetIniFile())
        for (const FilterKey_t& key : GetKeys())
            *key.pFlag = pIni->HasKey(SECTION, key.pszKey) && pIni->GetBool(SECTION, key.pszKey);
}

CBrowserFilters::~CBrowserFilters()
{
    if (CIniFile* pIni = GetIniFile())
        for (const FilterKey_t& key : GetKeys())
            pIni->SetBool(SECTION, key.pszKey, *key.pFlag);
}

int CBrowserFilters::ApplyTo(CImageSTM* pImage) const
{
    return ApplyImageFilters(pImage, m_bPlane, m_bDerivative, m_bReverse, m_bFlatten, m_bEqualize);
}

int CBrowserFilters::ApplyTo(CImageMovie* pMovie) const
{
    return ApplyMovieFilters(pMovie, m_bPlane, m_bDerivative, m_bReverse, m_bFlatten, m_bEqualize);
}

int ApplyImageFilters(CImageSTM* pImage, bool bPlane, bool bDerivative, bool bReverse, bool bFlatten,
                      bool bEqualize)
{
    if (!pImage || !(bPlane || bDerivative || bReverse || bFlatten || bEqualize))
        return 0;
    CGraphProcessPlane plane;
    CGraphProcessDerivate derivative(CGraphProcessDerivate::QUICK);
    CGraphProcessReverseImage reverse;
    CGraphProcessFlattenSimple flatten(FLATTEN_SUBTRACT_LINE, FLATTEN_DIRECTION_ROWS);
    CGraphProcessEqualize equalize;
    const struct
    {
        bool bOn;
        CGraphProcess* pProcess;
        const char* pszName;
    } steps[] = {{bPlane, &plane, "Plane"},
                 {bDerivative, &derivative, "Derivative"},
                 {bReverse, &reverse, "Reverse"},
                 {bFlatten, &flatten, "Flatten"},
                 {bEqualize, &equalize, "Equalize"}};
    std::unique_ptr<CGraph> pCurrent;
    for (const auto& step : steps)
    {
        if (!step.bOn)
            continue;
        CGraph* pOutput = nullptr;
        const int iResult = step.pProcess->Run(pCurrent ? pCurrent.get() : pImage, &pOutput, false);
        std::unique_ptr<CGraph> pNext(pOutput);
        if (iResult != 0 || !dynamic_cast<CImageSTM*>(pNext.get()))
        {
            LogMessage("[ApplyImageFilters] The filter \"%s\" failed with code %d; the image stays as it was",
                       step.pszName, iResult);
            return iResult != 0 ? iResult : -1;
        }
        pNext->AddProcess(step.pszName);
        pCurrent = std::move(pNext);
    }
    pImage->CopyFrom(static_cast<const CImageSTM*>(pCurrent.get()));
    return 0;
}

int ApplyMovieFilters(CImageMovie* pMovie, bool bPlane, bool bDerivative, bool bReverse, bool bFlatten,
                      bool bEqualize)
{
    if (!pMovie || !(bPlane || bDerivative || bReverse || bFlatten || bEqualize))
        return 0;
    // Each filter works on every frame as it loads; the plane's offsets and the equalize limits are
    // taken from the frames as the filters before them leave them.
    const struct
    {
        bool bOn;
        const char* pszName;
        BOOL (*pAdd)(CImageMovie&);
    } steps[] = {
        {bPlane, "Plane", [](CImageMovie& movie) { return movie.AddPlaneFilter(nullptr, 0.0f, 0.0f); }},
        {bDerivative, "Derivative",
         [](CImageMovie& movie)
         {
             movie.AddDerivativeFilter();
             return TRUE;
         }},
        {bReverse, "Reverse",
         [](CImageMovie& movie)
         {
             movie.AddReverseFilter();
             return TRUE;
         }},
        {bFlatten, "Flatten",
         [](CImageMovie& movie)
         {
             movie.AddFlattenFilter(FLATTEN_SUBTRACT_LINE, FLATTEN_DIRECTION_ROWS);
             return TRUE;
         }},
        {bEqualize, "Equalize",
         [](CImageMovie& movie)
         {
             movie.AddEqualizeFilter(FALSE, 0.0f, 0.0f);
             return TRUE;
         }}};
    int iResult = 0;
    for (const auto& step : steps)
    {
        if (!step.bOn)
            continue;
        if (!step.pAdd(*pMovie))
        {
            LogMessage("[ApplyMovieFilters] The filter \"%s\" was not added to %s", step.pszName,
                       pMovie->GetTitle().GetString());
            iResult = -1;
            continue;
        }
        pMovie->AddProcess(step.pszName);
    }
    pMovie->LoadFrame(-1);
    return iResult;
}
