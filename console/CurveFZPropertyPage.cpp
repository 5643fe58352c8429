#include "console/CurveFZPropertyPage.h"

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "console/ConsoleAccessors.h"
#include "console/MainDAFrame.h"

int CurveKindOfTitle(const CString& strKind)
{
    static const char* const TITLES[CURVE_KIND_COUNT] = {
        CURVE_KIND_NAME_FZ, CURVE_KIND_NAME_IZ, CURVE_KIND_NAME_IV, CURVE_KIND_NAME_ZV, CURVE_KIND_NAME_GC};
    for (int i = 0; i < CURVE_KIND_COUNT; ++i)
        if (strKind == TITLES[i])
            return i;
    return -1;
}

CCurveFZPropertyPage::CCurveFZPropertyPage(const CString& strKind, UINT nIDTemplate)
    : CPropertyPageResizing(nIDTemplate), m_strKind(strKind)
{
}

bool CCurveFZPropertyPage::IsFZ() const
{
    return GetKindNumber() == CURVE_KIND_FZ;
}

bool CCurveFZPropertyPage::IsIZ() const
{
    return GetKindNumber() == CURVE_KIND_IZ;
}

bool CCurveFZPropertyPage::IsIV() const
{
    return GetKindNumber() == CURVE_KIND_IV;
}

bool CCurveFZPropertyPage::IsZV() const
{
    return GetKindNumber() == CURVE_KIND_ZV;
}

bool CCurveFZPropertyPage::IsGC() const
{
    return GetKindNumber() == CURVE_KIND_GC;
}

CPSFrameFZ* CCurveFZPropertyPage::GetPSFrame() const
{
    const CMainDAFrame* pFrame = GetMainDAFrame();
    return pFrame ? pFrame->GetCurveFrame(GetKindNumber()) : nullptr;
}

CFZSavingOptions* CCurveFZPropertyPage::GetSavingOptions() const
{
    return GetCurveSavingOptions(GetKindNumber());
}

CFZDAData* CCurveFZPropertyPage::GetDAData() const
{
    return GetCurveDAData(GetKindNumber());
}

CIniFile* CCurveFZPropertyPage::GetFZIniFile()
{
    return GetCurveIniFile(CURVE_KIND_FZ);
}

CIniFile* CCurveFZPropertyPage::GetIZIniFile()
{
    return GetCurveIniFile(CURVE_KIND_IZ);
}

CIniFile* CCurveFZPropertyPage::GetIVIniFile()
{
    return GetCurveIniFile(CURVE_KIND_IV);
}

CIniFile* CCurveFZPropertyPage::GetZVIniFile()
{
    return GetCurveIniFile(CURVE_KIND_ZV);
}

CIniFile* CCurveFZPropertyPage::GetGCIniFile()
{
    return GetCurveIniFile(CURVE_KIND_GC);
}

CIniFile* CCurveFZPropertyPage::GetKindIniFile() const
{
    return GetCurveIniFile(GetKindNumber());
}
