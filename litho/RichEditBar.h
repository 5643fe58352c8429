#pragma once

#include <vector>

#include "litho/RichEditFormat.h"
#include "platform/ui/ControlBar.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CFont;

// A docking bar that holds one read-only rich-edit control filling it, into which the program
// writes formatted text. GUI thread only.
class CRichEditBar : public CControlBar
{
public:
    CRichEditBar() = default;
    ~CRichEditBar() override;

    // Null gives the control the system font.
    void SetOutputFont(CFont* pFont);
    // The whole text replaced.
    void SetText(const CString& strText);
    // Every range takes its colour, bold and italics, the three always set; the selection stays
    // hidden. A null list does nothing.
    void ApplyFormats(const std::vector<CRichEditFormat>* pFormats);
    void ScrollToStart();
    // SW_SHOW shows the bar in its frame; any other command hides it.
    void ShowBar(int nCmdShow);
    CRichEditCtrl& GetEditCtrl() { return m_wndEdit; }

    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

    CRichEditCtrl m_wndEdit;
    CFont m_font;
    CSize m_sizeBar{600, 120};
};
