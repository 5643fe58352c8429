#include "controls/HyperLink.h"

#include <new>

#include "controls/ProgramReferences.h"
#include "foundation/MessageBoxes.h"
#include "foundation/SystemHelpers.h"
#include "platform/kits/BCMenu.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/MouseTracking.h"
#include "platform/ui/ShellExecute.h"
#include "platform/ui/SystemColors.h"
#include "resources/Resource.h"

namespace
{
struct ErrorText_t
{
    int iCode;
    const char* text;
};

constexpr ErrorText_t ERROR_TEXTS[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};

constexpr char ERROR_PREFIX[] = "Unable to open hyperlink:\n\n";

void RegisterHyperLinkMenu()
{
    static const BOOL s_bRegistered =
        RegisterMenuResource(IDR_MENU_HYPERLINK, {{"Processes On The Hyperlink",
                                                   0,
                                                   MF_POPUP,
                                                   {{"Open", ID_HYPERLINK_PROCESS_OPEN},
                                                    {"Copy Link", ID_HYPERLINK_PROCESS_LINK},
                                                    {"Copy Cite", ID_PROCESS_COPYCITE},
                                                    {"Copy Reduced Cite", ID_PROCESS_COPYCITE_REDUCED}}}});
    (void)s_bRegistered;
}
} // namespace

BEGIN_MESSAGE_MAP(CHyperLink, CStatic)
ON_CONTROL_REFLECT(STN_CLICKED, &CHyperLink::OnClicked)
ON_COMMAND(ID_HYPERLINK_PROCESS_OPEN, &CHyperLink::OnClicked)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, &CHyperLink::OnMouseLeave)
ON_WM_RBUTTONDOWN()
ON_COMMAND(ID_HYPERLINK_PROCESS_LINK, &CHyperLink::OnCopyLink)
ON_COMMAND(ID_PROCESS_COPYCITE, &CHyperLink::OnCopyCite)
ON_COMMAND(ID_PROCESS_COPYCITE_REDUCED, &CHyperLink::OnCopyReducedCite)
END_MESSAGE_MAP()

CHyperLink::CHyperLink() : m_crHover(GetSysColor(COLOR_HIGHLIGHT)) {}

void CHyperLink::SetUrl(const CString& strUrl)
{
    m_strUrl = strUrl;
    if (m_hWnd)
        FitWindowToText();
}

void CHyperLink::SetUnderline(BOOL bUnderline)
{
    m_bUnderline = bUnderline;
    if (!m_hWnd)
        return;
    CreateLinkFont();
    Invalidate();
}

void CHyperLink::SetVisited(BOOL bVisited)
{
    m_bVisited = bVisited;
    if (m_hWnd)
        Invalidate();
}

CString CHyperLink::GetHtmlAnchor() const
{
    CString strAnchor;
    strAnchor.Format("<a href=\"%s\">%s</a>", m_strCopyText.GetString(), m_strCopyText.GetString());
    return strAnchor;
}

COLORREF CHyperLink::GetTextColour() const
{
    return m_bOverControl ? m_crHover : m_bVisited ? m_crVisited : m_crLink;
}

HINSTANCE CHyperLink::OpenUrl(const CString& strUrl, int nShowCmd)
{
    return ShellExecute(nullptr, "open", strUrl, nullptr, nullptr, nShowCmd);
}

CString CHyperLink::GetErrorText(int iCode)
{
    for (const ErrorText_t& error : ERROR_TEXTS)
        if (error.iCode == iCode)
            return error.text;
    CString strText;
    strText.Format("Unknown Error (%d) occurred.", iCode);
    return strText;
}

void CHyperLink::PreSubclassWindow()
{
    ModifyStyle(0, SS_NOTIFY);
    CString strText;
    GetWindowText(strText);
    if (m_strUrl.IsEmpty())
        m_strUrl = strText;
    if (strText.IsEmpty())
        SetWindowText(m_strUrl);
    CreateLinkFont();
    FitWindowToText();
    LoadLinkCursor();
    CStatic::PreSubclassWindow();
}

void CHyperLink::CreateLinkFont()
{
    LOGFONT font{};
    const CFont* pCurrent = GetFont();
    if (!pCurrent || !pCurrent->GetLogFont(&font))
        ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfUnderline = m_bUnderline ? TRUE : FALSE;
    // The control lets go of its old font before it is replaced.
    SetFont(nullptr, FALSE);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&font);
    SetFont(&m_font, TRUE);
}

void CHyperLink::FitWindowToText()
{
    if (!m_bAdjustToFit || !m_hWnd)
        return;
    CString strText;
    GetWindowText(strText);
    CSize sizeText;
    {
        CClientDC dc(this);
        CFont* pOldFont = dc.SelectObject(&m_font);
        sizeText = dc.GetTextExtent(strText);
        dc.SelectObject(pOldFont);
    }
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* pParent = GetParent())
        pParent->ScreenToClient(&rect);
    const DWORD dwStyle = GetStyle();
    if (dwStyle & SS_CENTERIMAGE)
    {
        const int iShrink = (rect.Height() - sizeText.cy) / 2;
        rect.top += iShrink;
        rect.bottom -= iShrink;
    }
    else
        rect.bottom = rect.top + sizeText.cy;
    if (dwStyle & SS_CENTER)
    {
        const int iShrink = (rect.Width() - sizeText.cx) / 2;
        rect.left += iShrink;
        rect.right -= iShrink;
    }
    else if (dwStyle & SS_RIGHT)
        rect.left = rect.right - sizeText.cx;
    else
        rect.right = rect.left + sizeText.cx;
    SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER);
}

void CHyperLink::LoadLinkCursor()
{
    // The desktop's hand stands for the help program's link cursor.
    if (!m_hLinkCursor)
        m_hLinkCursor = LoadCursor(nullptr, IDC_HAND);
    if (m_hLinkCursor)
        SetWindowCursor(m_hWnd, m_hLinkCursor);
}

void CHyperLink::OnClicked()
{
    const INT_PTR result = ShellExecuteResult(OpenUrl(m_strUrl, SW_SHOW));
    m_bVisited = result > SHELL_EXECUTE_FAILED_LIMIT ? TRUE : FALSE;
    if (m_bVisited)
    {
        SetVisited(TRUE);
        return;
    }
    MessageBeep(MB_ICONWARNING);
    ReportError(static_cast<int>(result));
}

void CHyperLink::ReportError(int iCode)
{
    ShowMessageBox(ERROR_PREFIX + GetErrorText(iCode), MB_ICONEXCLAMATION);
}

HBRUSH CHyperLink::CtlColor(CDC* pDC, UINT)
{
    pDC->SetTextColor(GetTextColour());
    pDC->SetBkMode(TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
}

void CHyperLink::OnMouseMove(UINT nFlags, CPoint point)
{
    CStatic::OnMouseMove(nFlags, point);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!m_bOverControl)
    {
        m_bOverControl = TRUE;
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        // The mouse leaving the control ends the hover, as releasing a capture would.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        TrackMouseEvent(&track);
    }
    else if (!rcClient.PtInRect(point))
        OnMouseLeave(0, 0);
}

LRESULT CHyperLink::OnMouseLeave(WPARAM, LPARAM)
{
    if (!m_bOverControl)
        return 0;
    m_bOverControl = FALSE;
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    return 0;
}

void CHyperLink::OnRButtonDown(UINT nFlags, CPoint point)
{
    CStatic::OnRButtonDown(nFlags, point);
    RegisterHyperLinkMenu();
    BCMenu menu;
    if (!menu.LoadMenu(IDR_MENU_HYPERLINK))
        return;
    CMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup)
        return;
    if (!m_bShowCiteItems)
    {
        pPopup->RemoveMenu(ID_PROCESS_COPYCITE, MF_BYCOMMAND);
        pPopup->RemoveMenu(ID_PROCESS_COPYCITE_REDUCED, MF_BYCOMMAND);
    }
    ClientToScreen(&point);
    pPopup->TrackPopupMenu(TPM_VERTICAL, point.x, point.y, this);
}

void CHyperLink::OnCopyLink()
{
    CopyToClipboard(m_strCopyText);
}

void CHyperLink::OnCopyCite()
{
    CopyToClipboard(GetProgramCitation(false));
}

void CHyperLink::OnCopyReducedCite()
{
    CopyToClipboard(GetProgramCitation(true));
}

void CHyperLink::CopyToClipboard(const CString& strText)
{
    if (CopyTextToClipboard(strText) != 0)
        ShowMessageBox("Error: Can't copy values to clipboard", MB_ICONHAND);
}
