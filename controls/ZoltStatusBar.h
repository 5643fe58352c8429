#pragma once

#include <memory>
#include <vector>

#include "platform/ui/StatusBar.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CCustomRichEditCtrl;
class CFont;
class CWnd;
struct CHARFORMAT2;

// The ids of the panes, consecutive: pane i uses the i-th as its indicator and as the id of the
// rich edit that covers it.
inline constexpr UINT ID_STATUSBAR_PANEL1 = 3625;
inline constexpr int STATUSBAR_PANE_IDS = 15;
// At most this many panes carry a rich edit.
inline constexpr int STATUSBAR_MAX_EDIT_PANES = 5;
// What lies between the end and the start of a scrolling text: 8 spaces, "«", 8 spaces.
inline constexpr char STATUSBAR_MARQUEE_GAP[] = "        \xAB        ";

// The width estimate of status texts: measured in a plain display context of the window on two
// sample strings only, never on the text itself; TRUE when the pane width is strictly larger.
bool StatusTextFits(CWnd* pWnd, const CString& strText, int iPaneWidth);
// The events the pane edits report, and their black text in the face of pFont (else
// "MS Sans Serif") at the panes' height; shared by the frames' bar and its copy in dialogs.
inline constexpr DWORD STATUSBAR_PANE_EVENT_MASK = 0x8047F;
void GetStatusPaneCharFormat(CFont* pFont, CHARFORMAT2* pFormat);

// The status bar of the main frames: each pane is covered by a read-only rich edit, so that it
// shows formatted text, centred text (a text that starts with a tab) and a white background for
// a text or the button face for none. A text estimated too wide for its pane scrolls through it
// as a marquee, one character per OnTimerTick. A disabled pane keeps what it shows while texts
// are stored for it. GUI thread only.
class CZoltStatusBar : public CStatusBar
{
public:
    CZoltStatusBar();
    ~CZoltStatusBar() override;

    // The first call makes the pane editors (0 when there are more than 5 panes or one cannot
    // be made); later calls lay them out again and fit every stored text anew.
    int SetPanes(int nPanes, const int* pEdges, bool bEnableAll);
    // Without bForce a text contained in the pane's stored text is not set again. Returns 1.
    int SetPaneTextFitted(const CString& strText, int nPane, bool bForce);
    CString GetPaneText(int nPane) const;
    void ShowPaneText(int nPane);
    void OnTimerTick();
    void SetPaneEnabled(bool bEnabled, int nPane);
    bool IsPaneEnabled(int nPane) const;
    HWND GetBarWindow() const { return m_hWnd; }
    void GetPaneRect(int nPane, RECT* pRect);
    bool TextFitsPane(const CString& strText, int nPane);

    int GetPaneCount() const { return m_nPanes; }
    bool IsPaneScrolling(int nPane) const;
    int GetScrollPos(int nPane) const;
    // Null for a pane without an editor.
    CCustomRichEditCtrl* GetPaneEdit(int nPane) const;
    CString GetMarqueeGap() const { return m_strMarqueeGap; }

private:
    int CreatePaneEditors(const int* pEdges);
    void LayoutPaneEditors();
    bool IsPane(int nPane) const { return nPane >= 0 && nPane < m_nPanes; }

    int m_nPanes = 0;
    std::vector<CString> m_arrTexts;
    std::vector<bool> m_arrScrolling;
    std::vector<bool> m_arrPaneEnabled;
    std::vector<int> m_arrScrollPos;
    std::vector<std::unique_ptr<CCustomRichEditCtrl>> m_arrPaneEdits;
    CString m_strMarqueeGap;
};
