#pragma once

#include "controls/DialogBarResizing.h"
#include "platform/win/Types.h"

inline constexpr UINT IDD_DIALOG_VIEWER_SETTINGS = 415;

// The acquisition frame's bar that edits one view of one live window at a time. The layouts ask
// it to refresh only when it shows the window they changed. GUI thread only.
class CDialogViewerSettings : public CDialogBarResizing
{
public:
    CDialogViewerSettings() = default;

    const char* GetRuntimeClassName() const override { return "CDialogViewerSettings"; }

    // Whether the bar shows that window and, unless iView is -1, that view of it.
    bool IsShowing(int iWindow, int iView) const;
    // Every control reloaded from the layout, view and channels shown; nothing before the bar's
    // controls were made.
    void Refresh();

private:
    bool m_bInitialised = false;
    int m_iWindow = 0;
    int m_iView = 0;
};

// The acquisition frame's viewer settings bar; null while the frame has none.
CDialogViewerSettings* GetDialogViewerSettings();
