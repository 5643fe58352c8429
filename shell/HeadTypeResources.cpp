#include "shell/HeadTypeResources.h"

#include "resources/Resource.h"

namespace
{
struct HeadType_t
{
    const char* pszType;
    UINT nMenuId;
    const char* pszToolBar;
};

constexpr HeadType_t HEAD_TYPES[] = {
    {"STM", IDR_DAFRAME_STM, "Stm Toolbar"},
    {"SNOM", IDR_DAFRAME_SNOM, "Snom Toolbar"},
    {"Interferometer", IDR_DAFRAME_INTERFEROMETER, "Interferometer Toolbar"},
    {"MFM", IDR_DAFRAME_MFM, "Mfm Toolbar"},
    {"Tuning Fork", IDR_DAFRAME_TUNING_FORK, "Tuning Fork Toolbar"},
};
constexpr HeadType_t AFM_HEAD = {"AFM", IDR_DAFRAME_AFM, "Afm Toolbar"};

const HeadType_t& FindHeadType(const CString& strType)
{
    for (const HeadType_t& head : HEAD_TYPES)
        if (strType == head.pszType)
            return head;
    return AFM_HEAD;
}
} // namespace

UINT GetAcquisitionResourceId(const CString& strMicroscopeType, int iPart, bool bWizardMode)
{
    switch (iPart)
    {
    case -1:
        if (bWizardMode)
            return strMicroscopeType == "STM" ? IDR_DAFRAME_WIZARD_STM : IDR_DAFRAME_WIZARD;
        return FindHeadType(strMicroscopeType).nMenuId;
    case 1:
        return IDR_DAFRAME_GENERAL;
    case 2:
        return IDR_DAFRAME_PROCESSES;
    default:
        return IDR_DAFRAME_AFM;
    }
}

CString GetAcquisitionToolBarName(const CString& strMicroscopeType, int iResourceId)
{
    return CString(FindHeadType(strMicroscopeType).pszToolBar) +
           (iResourceId == IDR_DAFRAME_GENERAL ? " General" : " Processes");
}
