#include "shell/AboutDialog.h"

#include <cstring>
#include <new>

#include "controls/ProgramReferences.h"
#include "foundation/DrawingHelpers.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PathHelpers.h"
#include "foundation/ProgramVersion.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/PaintDC.h"
#include "resources/Resource.h"
#include "shell/CommonApp.h"

namespace
{
constexpr char BACKGROUND_FILE[] = "SPM1.BMP";
constexpr char FONT_FACE[] = "Verdana";
constexpr char MAILTO[] = "mailto: ";
constexpr char CITE_TOOLTIP[] = "Go to the article's web page.";
constexpr char CITE_REQUEST[] = "If Zolt helped your work, please cite:";
constexpr COLORREF LINK_BLUE = 0x00FF0000;
constexpr COLORREF TEXT_BLACK = 0x00000000;
// The zoom of the first paint: 30 pictures growing by 10 pixels to 10 short of the box.
constexpr int ZOOM_STEPS = 30;
constexpr int ZOOM_STEP_PIXELS = 10;

// The contact address without its "mailto: " target prefix.
CString ContactText(const CString& strContact)
{
    const int iPrefix = static_cast<int>(std::strlen(MAILTO));
    return strContact.Left(iPrefix) == MAILTO ? strContact.Mid(iPrefix) : strContact;
}

void DrawTextWithFont(CDC* pDC, const CString& strText, int iWidth, int iHeight, int iWeight, bool bUnderline,
                      COLORREF crText, RECT* pRect, UINT nFormat)
{
    CFont font;
    if (!CreateLogicalFont(font, iWidth, iHeight, FONT_FACE, 0, iWeight, bUnderline))
        return;
    CFont* pOldFont = pDC->SelectObject(&font);
    const COLORREF crOld = pDC->SetTextColor(crText);
    pDC->DrawText(strText, pRect, nFormat);
    pDC->SetTextColor(crOld);
    pDC->SelectObject(pOldFont);
}
} // namespace

BEGIN_MESSAGE_MAP(CAboutDialog, CZoltDialog)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CAboutDialog::CAboutDialog(CWnd* pParentWnd) : CZoltDialog(IDD_ABOUTBOX, pParentWnd)
{
    CClientDC dcScreen(nullptr);
    m_iScreenWidth = dcScreen.GetDeviceCaps(HORZRES);
    m_iScreenHeight = dcScreen.GetDeviceCaps(VERTRES);
    m_sizeBox = GetBoxSize(m_iScreenWidth, m_iScreenHeight);
    // A popup with no caption; the links are clickable areas over the painted texts.
    SetTemplateStyle(WS_POPUP | WS_BORDER);
    SetTemplateSize(m_sizeBox.cx, m_sizeBox.cy);
    for (const int nID : {IDC_STATIC_LINK_WWW, IDC_STATIC_LINK_EMAIL, IDC_STATIC_LINK_WWW_CITE})
        AddItem("Static", " ", SS_NOTIFY, {0, 0, 1, 1}, static_cast<UINT>(nID));
}

CAboutDialog::~CAboutDialog()
{
    FreeBackground();
}

CSize CAboutDialog::GetBoxSize(int iScreenWidth, int iScreenHeight)
{
    static_cast<void>(iScreenHeight);
    const int iWidth = static_cast<int>(iScreenWidth * 0.6);
    return CSize(iWidth, iWidth * 768 / 1024);
}

void CAboutDialog::LoadBackground()
{
    m_pHeader.reset(new (std::nothrow) BITMAPINFOHEADER{});
    m_pPixels.reset(new (std::nothrow) BYTE[BACKGROUND_BYTES]);
    if (!m_pHeader || !m_pPixels)
    {
        FreeBackground();
        return;
    }
    std::memset(m_pPixels.get(), 1, BACKGROUND_BYTES);
    const CCommonApp* pApp = GetCommonApp();
    const CString strPath = AppendPathName(pApp ? pApp->GetIniPath() : CString(), BACKGROUND_FILE);
    if (ReadBmpFile(strPath, m_pHeader.get(), m_pPixels.get(), BACKGROUND_BYTES) == 0)
    {
        m_hDrawDib = DrawDibOpen();
        return;
    }
    ShowMessageBoxCaption("Cannot load " + strPath, MB_ICONEXCLAMATION, "Warning");
    FreeBackground();
}

void CAboutDialog::FreeBackground()
{
    if (m_hDrawDib)
        DrawDibClose(m_hDrawDib);
    m_hDrawDib = nullptr;
    m_pHeader.reset();
    m_pPixels.reset();
}

void CAboutDialog::SetUpLink(CHyperLink& link, int nID, const CString& strUrl, const CString& strToolTip)
{
    if (!link.SubclassDlgItem(static_cast<UINT>(nID), this))
        return;
    link.SetUrl(strUrl);
    link.SetUnderline(FALSE);
    AddToolTip(static_cast<UINT>(nID), strToolTip);
}

BOOL CAboutDialog::OnInitDialog()
{
    CZoltDialog::OnInitDialog();
    LoadBackground();
    int iParentWidth = m_iScreenWidth;
    int iParentHeight = m_iScreenHeight;
    if (m_pParentWnd && m_pParentWnd->GetSafeHwnd())
    {
        CRect rcParent;
        m_pParentWnd->GetClientRect(&rcParent);
        iParentWidth = rcParent.Width();
        iParentHeight = rcParent.Height();
    }
    MoveWindow((iParentWidth - m_sizeBox.cx) / 2, (iParentHeight - m_sizeBox.cy) / 2, m_sizeBox.cx,
               m_sizeBox.cy);
    const CString strWeb = GetProgramWebAddress();
    const CString strContact = MAILTO + ContactText(GetProgramContactAddress());
    SetUpLink(m_linkWeb, IDC_STATIC_LINK_WWW, strWeb, strWeb);
    SetUpLink(m_linkEmail, IDC_STATIC_LINK_EMAIL, strContact, strContact);
    SetUpLink(m_linkCite, IDC_STATIC_LINK_WWW_CITE, GetProgramArticleAddress(), CITE_TOOLTIP);
    PlaceLinks();
    return TRUE;
}

void CAboutDialog::PlaceLinks()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cw = rcClient.Width();
    const int ch = rcClient.Height();
    const int xLinks = static_cast<int>(cw * 6.9 / 10);
    const int iLinkCharWidth = m_iScreenWidth / 153;
    const int iLinkHeight = m_iScreenHeight / 60;
    if (m_linkWeb.GetSafeHwnd())
        m_linkWeb.MoveWindow(xLinks, static_cast<int>(ch * 0.3 / 20),
                             GetProgramWebAddress().GetLength() * iLinkCharWidth, iLinkHeight, FALSE);
    if (m_linkEmail.GetSafeHwnd())
        m_linkEmail.MoveWindow(xLinks, static_cast<int>(ch * 0.9 / 20),
                               ContactText(GetProgramContactAddress()).GetLength() * iLinkCharWidth,
                               iLinkHeight, FALSE);
    if (m_linkCite.GetSafeHwnd())
        m_linkCite.MoveWindow(static_cast<int>(cw * 0.12 / 10), static_cast<int>(cw * 7.2 / 10),
                              GetProgramCitation(false).GetLength() * (m_sizeBox.cx / 214), m_sizeBox.cy / 80,
                              FALSE);
}

void CAboutDialog::DrawBackground(CDC* pDC, int iWidth, int iHeight) const
{
    if (!m_hDrawDib || !m_pHeader)
        return;
    DrawDibDraw(m_hDrawDib, pDC->GetSafeHdc(), 0, 0, iWidth, iHeight, m_pHeader.get(), m_pPixels.get(), 0, 0,
                m_pHeader->biWidth, m_pHeader->biHeight, DDF_HALFTONE);
}

void CAboutDialog::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    const int cw = rcClient.Width();
    const int ch = rcClient.Height();
    const int bw = m_sizeBox.cx;
    const int bh = m_sizeBox.cy;
    const int W = m_iScreenWidth;
    const int H = m_iScreenHeight;

    if (m_bFirstPaint)
    {
        for (int i = ZOOM_STEPS; i >= 1; --i)
            DrawBackground(&dc, bw - i * ZOOM_STEP_PIXELS, bh - i * ZOOM_STEP_PIXELS);
        m_bFirstPaint = false;
    }

    const CString strWeb = GetProgramWebAddress();
    const CString strContact = ContactText(GetProgramContactAddress());
    const int xLinks = static_cast<int>(cw * 6.9 / 10);
    const int yWeb = static_cast<int>(ch * 0.3 / 20);
    const int yEmail = static_cast<int>(ch * 0.9 / 20);
    const int iLinkCharWidth = W / 153;
    const int iLinkHeight = H / 60;
    PlaceLinks();

    DrawBackground(&dc, bw, bh);
    dc.SetBkMode(TRANSPARENT);
    const COLORREF crCurrent = dc.GetTextColor();
    RECT rcVersion = {4 * cw / 7, ch / 5, cw - 20, ch / 5 + ch / 20};
    DrawTextWithFont(&dc, GetProgramVersion(), W / 168, H / 66, 600, false, crCurrent, &rcVersion,
                     DT_RIGHT | DT_SINGLELINE);
    RECT rcDate = {4 * cw / 7, ch / 5 + ch / 30 - 1, cw - 20, ch / 5 + ch / 10};
    DrawTextWithFont(&dc, "Release date: " + GetProgramVersionDate(), W / 168, H / 66, 600, false, crCurrent,
                     &rcDate, DT_RIGHT | DT_SINGLELINE);
    RECT rcWeb = {xLinks, yWeb, cw, yWeb + iLinkHeight};
    DrawTextWithFont(&dc, strWeb, iLinkCharWidth, iLinkHeight, 400, true, LINK_BLUE, &rcWeb, DT_SINGLELINE);
    RECT rcEmail = {xLinks, yEmail, cw, yEmail + iLinkHeight};
    DrawTextWithFont(&dc, strContact, iLinkCharWidth, iLinkHeight, 400, true, LINK_BLUE, &rcEmail,
                     DT_SINGLELINE);
    const CString strCitation = GetProgramCitation(false);
    const int xCitation = static_cast<int>(cw * 0.12 / 10);
    const int yCitation = static_cast<int>(cw * 7.2 / 10);
    RECT rcCitation = {xCitation, yCitation, cw, ch};
    DrawTextWithFont(&dc, strCitation, 0, 9, 400, true, LINK_BLUE, &rcCitation, DT_SINGLELINE);
    const int yRequest = static_cast<int>(cw * 7 / 10);
    RECT rcRequest = {xCitation, yRequest, cw, ch};
    DrawTextWithFont(&dc, CITE_REQUEST, 0, 10, 400, false, TEXT_BLACK, &rcRequest, DT_SINGLELINE);
}

void CAboutDialog::OnLButtonDown(UINT nFlags, CPoint point)
{
    CZoltDialog::OnLButtonDown(nFlags, point);
    EndDialog(IDOK);
}

void CAboutDialog::OnLButtonUp(UINT nFlags, CPoint point)
{
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    CZoltDialog::OnLButtonUp(nFlags, point);
}
