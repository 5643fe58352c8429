#include "controls/PropertyPageResizing.h"

namespace
{
// The size of the page record of the platform the program was designed on.
constexpr DWORD PROPERTY_PAGE_RECORD_SIZE = 52;
} // namespace

BEGIN_MESSAGE_MAP(CPropertyPageResizing, CZoltPropertyPage)
ON_WM_SIZE()
END_MESSAGE_MAP()

CPropertyPageResizing::CPropertyPageResizing(UINT nIDTemplate)
    : CZoltPropertyPage(nIDTemplate, 0, PROPERTY_PAGE_RECORD_SIZE), CLayoutResizing(this)
{
}

BOOL CPropertyPageResizing::OnInitDialog()
{
    CZoltPropertyPage::OnInitDialog();
    CaptureLayout();
    return TRUE;
}

void CPropertyPageResizing::OnSize(UINT nType, int cx, int cy)
{
    Default();
    RepositionControls(nType, cx, cy);
}

void CPropertyPageResizing::RelayoutNow(UINT nType)
{
    if (!GetSafeHwnd())
        return;
    RECT rect;
    GetClientRect(&rect);
    SendMessage(
        WM_SIZE, nType,
        MAKELPARAM(static_cast<WORD>(rect.right - rect.left), static_cast<WORD>(rect.bottom - rect.top)));
}
