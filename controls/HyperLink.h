#pragma once

#include "platform/ui/Cursor.h"
#include "platform/ui/DC.h"
#include "platform/ui/Font.h"
#include "platform/ui/Static.h"
#include "platform/win/Module.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// A static text turned into a link: drawn in link colours and underlined, showing the hover
// colour and the hand while the mouse is over it, opening its target with the desktop when
// clicked (web and mail links only), and offering "Open", "Copy Link" and, when asked, the two
// citations of the program's article in a context menu. GUI thread only.
class CHyperLink : public CStatic
{
public:
    static constexpr COLORREF LINK_COLOUR = RGB(0, 0, 238);
    static constexpr COLORREF VISITED_COLOUR = RGB(85, 26, 139);

    CHyperLink();

    // The target; a window is fitted to its text again.
    void SetUrl(const CString& strUrl);
    CString GetUrl() const { return m_strUrl; }
    void SetCopyText(const CString& strCopyText) { m_strCopyText = strCopyText; }
    CString GetCopyText() const { return m_strCopyText; }
    void SetUnderline(BOOL bUnderline);
    void SetVisited(BOOL bVisited);
    BOOL IsVisited() const { return m_bVisited; }
    BOOL IsOverControl() const { return m_bOverControl; }
    // The context menu offers "Copy Cite" and "Copy Reduced Cite".
    void ShowCiteItems(bool bShow) { m_bShowCiteItems = bShow; }
    // "<a href="copy text">copy text</a>".
    CString GetHtmlAnchor() const;
    // The colour the text is drawn in now: hover, else visited, else link.
    COLORREF GetTextColour() const;

    // Hands the target to the desktop (ShellExecute): its answer, above 32 when it opened.
    static HINSTANCE OpenUrl(const CString& strUrl, int nShowCmd);
    // The text of an opening failure's code, as the box after "Unable to open hyperlink:\n\n"
    // shows it.
    static CString GetErrorText(int iCode);

protected:
    void PreSubclassWindow() override;

    void OnClicked();
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    void OnMouseMove(UINT nFlags, CPoint point);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnCopyLink();
    void OnCopyCite();
    void OnCopyReducedCite();

    DECLARE_MESSAGE_MAP()

private:
    // The control's font from its present one, with the underline setting.
    void CreateLinkFont();
    void FitWindowToText();
    void LoadLinkCursor();
    void ReportError(int iCode);
    void CopyToClipboard(const CString& strText);

    COLORREF m_crLink = LINK_COLOUR;
    COLORREF m_crVisited = VISITED_COLOUR;
    COLORREF m_crHover;
    BOOL m_bOverControl = FALSE;
    BOOL m_bVisited = FALSE;
    BOOL m_bUnderline = TRUE;
    BOOL m_bAdjustToFit = TRUE;
    CString m_strUrl;
    CFont m_font;
    HCURSOR m_hLinkCursor = nullptr;
    CString m_strCopyText;
    bool m_bShowCiteItems = false;
};
