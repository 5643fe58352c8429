#include "browser/BrowserFilters.h"

#include <memory>
#include <utility>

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
