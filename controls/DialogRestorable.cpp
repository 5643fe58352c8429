#include "controls/DialogRestorable.h"

#include "foundation/IniFile.h"
#include "foundation/Logger.h"
#include "foundation/WindowPlacementText.h"

namespace
{
// Beyond this a stored corner or size is no place on any desktop, and the sums of the placement
// would not fit its numbers: such a text is as good as one that does not parse.
constexpr LONG PLACEMENT_LIMIT = 0x7FFF;

bool IsWithinLimit(LONG nValue)
{
    return nValue >= -PLACEMENT_LIMIT && nValue <= PLACEMENT_LIMIT;
}

bool IsUsable(const WINDOWPLACEMENT& placement)
{
    const RECT& rect = placement.rcNormalPosition;
    return IsWithinLimit(rect.left) && IsWithinLimit(rect.top) && IsWithinLimit(rect.right) &&
           IsWithinLimit(rect.bottom) && rect.right >= rect.left && rect.bottom >= rect.top;
}
} // namespace

BEGIN_MESSAGE_MAP(CDialogRestorable, CZoltDialog)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogRestorable::CDialogRestorable(UINT nIDTemplate, CWnd* pParentWnd)
    : CZoltDialog(nIDTemplate, pParentWnd)
{
}

void CDialogRestorable::SetPlacementKey(const CString& strKey)
{
    m_strPlacementKey = strKey;
    m_bRestoreEnabled = TRUE;
}

BOOL CDialogRestorable::ReadStoredPlacement(WINDOWPLACEMENT* pPlacement, bool* pbUsable) const
{
    *pbUsable = false;
    CIniFile* pIniFile = GetIniFile();
    if (!pIniFile || !pIniFile->HasKey(WINDOW_PLACEMENTS_SECTION, m_strPlacementKey))
        return FALSE;
    const CString strText =
        pIniFile->GetString(WINDOW_PLACEMENTS_SECTION, m_strPlacementKey, "String", false);
    *pbUsable = ParseWindowPlacement(strText, pPlacement) && IsUsable(*pPlacement);
    if (!*pbUsable)
        LogMessage(
            "[CDialogRestorable] The placement \"%s\" stored as \"%s\" is not usable and is left aside",
            strText.GetString(), m_strPlacementKey.GetString());
    return TRUE;
}

int CDialogRestorable::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CZoltDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_bRestoreEnabled)
        return 0;
    WINDOWPLACEMENT stored{};
    bool bUsable = false;
    WINDOWPLACEMENT current{};
    current.length = sizeof(current);
    if (ReadStoredPlacement(&stored, &bUsable) && bUsable && GetWindowPlacement(&current))
    {
        // The stored corner, the template's size, the normal state.
        const RECT& rectCurrent = current.rcNormalPosition;
        RECT& rect = stored.rcNormalPosition;
        rect.right = rect.left + (rectCurrent.right - rectCurrent.left);
        rect.bottom = rect.top + (rectCurrent.bottom - rectCurrent.top);
        stored.flags = 0;
        stored.showCmd = m_bStartHidden ? SW_HIDE : SW_SHOWNORMAL;
        SetWindowPlacement(&stored);
    }
    else
        CenterWindow();
    m_bPlacementApplied = TRUE;
    return 0;
}

BOOL CDialogRestorable::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    if (!CZoltDialog::Create(nIDTemplate, pParentWnd))
        return FALSE;
    if (m_bPlacementApplied || !m_bRestoreEnabled)
        return TRUE;
    WINDOWPLACEMENT stored{};
    bool bUsable = false;
    if (!ReadStoredPlacement(&stored, &bUsable))
        CenterWindow();
    else if (bUsable)
        SetWindowPlacement(&stored);
    m_bPlacementApplied = TRUE;
    return TRUE;
}

void CDialogRestorable::OnDestroy()
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    CIniFile* pIniFile = GetIniFile();
    if (m_bRestoreEnabled && pIniFile && GetWindowPlacement(&placement))
        pIniFile->SetString(WINDOW_PLACEMENTS_SECTION, m_strPlacementKey, FormatWindowPlacement(placement));
    CZoltDialog::OnDestroy();
}
