#pragma once

#include <memory>

#include "litho/LithoCodeManager.h"
#include "litho/instructions/LithoFontCache.h"
#include "platform/win/Types.h"
#include "shell/ZoltMainFrame.h"

// The main frame of the lithography face. Made at start-up and hidden until the user switches to
// the face.
class CMainLithoFrame : public CZoltMainFrame
{
public:
    CMainLithoFrame();
    ~CMainLithoFrame() override;

    const char* GetRuntimeClassName() const override { return "CMainLithoFrame"; }
    UINT GetDefaultResourceID() const override;

    // Whether the program may close as far as the lithography face is concerned.
    BOOL QueryClose();

    // What the face has compiled; registered for GetLithoCodeManager while the frame lives.
    std::unique_ptr<CLithoCodeManager> m_pLithoCodeManager;
    // The stroke fonts of texts; registered for GetLithoFontCache while the frame lives.
    std::unique_ptr<CLithoFontCache> m_pFontCache;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};

// The window of the lithography frame's code view while it is shown, which follows a run; null
// otherwise. Any thread may ask.
HWND GetLithoCodeViewWindow();
void SetLithoCodeViewWindow(HWND hWnd);

// The code view's text, from which blocks copy the layout of their source; the code view keeps
// it. The characters from iStart to iEnd inclusive, clamped to the text; empty when none lie there.
CString GetLithoCodeViewText(int iStart, int iEnd);
int GetLithoCodeViewTextLength();
void SetLithoCodeViewText(const CString& text);
