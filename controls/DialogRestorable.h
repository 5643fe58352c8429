#pragma once

#include "platform/ui/Wnd.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"
#include "shell/ZoltDialog.h"

// The section of the main settings file that holds the placements of restorable dialogs.
inline constexpr const char* WINDOW_PLACEMENTS_SECTION = "Window placements";

// A dialog that reopens where the user left it: its placement is stored under the key it chooses
// (SetPlacementKey, before the window is made) when it is destroyed, and at its next creation it
// takes the stored position with its template size in the normal state. Without a stored (or a
// usable) placement it is centred on its parent once; without a key it reads and writes nothing
// and is not centred at all. GUI thread only.
class CDialogRestorable : public CZoltDialog
{
public:
    CDialogRestorable(UINT nIDTemplate, CWnd* pParentWnd);

    void SetPlacementKey(const CString& strKey);
    // The restored dialog stays hidden (the approach dialogs show themselves later).
    void SetStartHidden() { m_bStartHidden = TRUE; }
    // For a creation whose WM_CREATE did not restore the placement (a derived dialog that maps
    // WM_CREATE itself): applies the stored placement as stored, size and state included.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
    const char* GetRuntimeClassName() const override { return "CDialogRestorable"; }

    BOOL m_bStartHidden = FALSE;

protected:
    BOOL IsCentredAtStart() const override { return FALSE; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // FALSE when the settings hold no entry under the key; *pbUsable tells whether it held a
    // placement that can be applied.
    BOOL ReadStoredPlacement(WINDOWPLACEMENT* pPlacement, bool* pbUsable) const;

    CString m_strPlacementKey;
    BOOL m_bRestoreEnabled = FALSE;
    BOOL m_bPlacementApplied = FALSE;
};
