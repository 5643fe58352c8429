#include "acquisition/CurveAccessors.h"

#include <atomic>

namespace
{
template <typename T> class CKindRegistry
{
public:
    T* Get(int iKind) const
    {
        return iKind >= 0 && iKind < CURVE_KIND_COUNT ? m_arrObjects[iKind].load(std::memory_order_acquire)
                                                      : nullptr;
    }
    void Set(int iKind, T* pObject)
    {
        if (iKind >= 0 && iKind < CURVE_KIND_COUNT)
            m_arrObjects[iKind].store(pObject, std::memory_order_release);
    }

private:
    std::atomic<T*> m_arrObjects[CURVE_KIND_COUNT] = {};
};

CKindRegistry<CIniFile> s_iniFiles;
CKindRegistry<CFZDAData> s_daData;
CKindRegistry<CFZSavingOptions> s_savingOptions;
CKindRegistry<CCurveSavingFiller> s_savingFillers;
CKindRegistry<CCurveCountShower> s_countShowers;
std::atomic<HWND> s_arrSheets[CURVE_KIND_COUNT] = {};
std::atomic<bool> s_arrSheetExtraPages[CURVE_KIND_COUNT] = {};

bool IsKind(int iKind)
{
    return iKind >= 0 && iKind < CURVE_KIND_COUNT;
}
} // namespace

CIniFile* GetCurveIniFile(int iKind)
{
    return s_iniFiles.Get(iKind);
}

void SetCurveIniFile(int iKind, CIniFile* pIniFile)
{
    s_iniFiles.Set(iKind, pIniFile);
}

CFZDAData* GetCurveDAData(int iKind)
{
    return s_daData.Get(iKind);
}

void SetCurveDAData(int iKind, CFZDAData* pData)
{
    s_daData.Set(iKind, pData);
}

CFZSavingOptions* GetCurveSavingOptions(int iKind)
{
    return s_savingOptions.Get(iKind);
}

void SetCurveSavingOptions(int iKind, CFZSavingOptions* pOptions)
{
    s_savingOptions.Set(iKind, pOptions);
}

HWND GetCurveSheetWindow(int iKind)
{
    return IsKind(iKind) ? s_arrSheets[iKind].load(std::memory_order_acquire) : nullptr;
}

bool CurveSheetHasExtraPage(int iKind)
{
    return IsKind(iKind) && GetCurveSheetWindow(iKind) && s_arrSheetExtraPages[iKind].load();
}

void SetCurveSheet(int iKind, HWND hSheet, bool bHasExtraPage)
{
    if (!IsKind(iKind))
        return;
    s_arrSheetExtraPages[iKind].store(hSheet && bHasExtraPage);
    s_arrSheets[iKind].store(hSheet, std::memory_order_release);
}

CCurveSavingFiller* GetCurveSavingFiller(int iKind)
{
    return s_savingFillers.Get(iKind);
}

void SetCurveSavingFiller(int iKind, CCurveSavingFiller* pFiller)
{
    s_savingFillers.Set(iKind, pFiller);
}

CCurveCountShower* GetCurveCountShower(int iKind)
{
    return s_countShowers.Get(iKind);
}

void SetCurveCountShower(int iKind, CCurveCountShower* pShower)
{
    s_countShowers.Set(iKind, pShower);
}
