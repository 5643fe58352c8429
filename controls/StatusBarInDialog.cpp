#include "controls/StatusBarInDialog.h"

#include <new>

#include "controls/ZoltStatusBar.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/StringHelpers.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichEditCtrl.h"
#include "platform/ui/SystemColors.h"
#include "shell/CommonApp.h"
#include "shell/ZoltMainFrame.h"

CStatusBarInDialog::CStatusBarInDialog() = default;

CStatusBarInDialog::~CStatusBarInDialog() = default;

BOOL CStatusBarInDialog::Create(CWnd* pParent, DWORD, DWORD dwStyle, int x, int y, int iWidth, int iHeight,
                                int nPanes)
{
    if (!pParent || nPanes <= 0)
        return FALSE;
    m_nPanes = nPanes;
    const int iPaneWidth = iWidth / nPanes;
    const CCommonApp* pApp = GetCommonApp();
    CZoltMainFrame* pFrame = pApp ? pApp->GetCurrentMainFrame() : nullptr;
    CHARFORMAT2 format;
    GetStatusPaneCharFormat(pFrame ? pFrame->GetStatusBarFont() : nullptr, &format);
    try
    {
        for (int i = 0; i < nPanes; ++i)
        {
            auto pPane = std::make_unique<CRichEditCtrl>();
            const CRect rect(x + i * iPaneWidth, y, x + (i + 1) * iPaneWidth, y + iHeight - 1);
            if (!pPane->Create(dwStyle & ~WS_VISIBLE, rect, pParent, 0))
                return FALSE;
            pPane->SetEventMask(pPane->GetEventMask() | STATUSBAR_PANE_EVENT_MASK);
            pPane->SetAllCharFormat(format);
            pPane->ShowWindow(SW_HIDE);
            pPane->SetBackgroundColor(FALSE, GetSysColor(COLOR_BTNFACE));
            m_arrPanes.push_back(std::move(pPane));
            m_arrTexts.emplace_back(" ");
            m_arrScrolling.push_back(false);
            m_arrScrollPos.push_back(0);
        }
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CStatusBarInDialog::Create] Out of memory for %d panes", nPanes);
        return FALSE;
    }
    return TRUE;
}

void CStatusBarInDialog::Move(int y, int iWidth, int iHeight, BOOL bRepaint)
{
    if (m_nPanes <= 0)
        return;
    const int iPaneWidth = iWidth / m_nPanes;
    const CCommonApp* pApp = GetCommonApp();
    CZoltMainFrame* pFrame = pApp ? pApp->GetCurrentMainFrame() : nullptr;
    for (int i = 0; i < static_cast<int>(m_arrPanes.size()); ++i)
    {
        CRichEditCtrl& pane = *m_arrPanes[static_cast<std::size_t>(i)];
        pane.MoveWindow(i * iPaneWidth, y, iPaneWidth, iHeight - 1, bRepaint);
        pane.ShowWindow(SW_SHOWNOACTIVATE);
        // The pane's width changed: its text is fitted anew, even the one it shows already.
        m_arrTexts[static_cast<std::size_t>(i)].Empty();
        SetText(pFrame ? pFrame->GetStatusText(i) : CString(), i);
    }
}

void CStatusBarInDialog::ShowPanes(bool bShow)
{
    for (const auto& pPane : m_arrPanes)
        pPane->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

HWND CStatusBarInDialog::GetPaneWindow(int nPane) const
{
    return nPane >= 0 && nPane < static_cast<int>(m_arrPanes.size())
               ? m_arrPanes[static_cast<std::size_t>(nPane)]->GetSafeHwnd()
               : nullptr;
}

void CStatusBarInDialog::GetPaneRect(int nPane, RECT* pRect) const
{
    if (!pRect)
        return;
    *pRect = {0, 0, 0, 0};
    if (nPane >= 0 && nPane < static_cast<int>(m_arrPanes.size()))
        m_arrPanes[static_cast<std::size_t>(nPane)]->GetWindowRect(pRect);
}

void CStatusBarInDialog::SetText(const CString& strText, int nPane)
{
    if (!IsPane(nPane) || nPane >= static_cast<int>(m_arrPanes.size()))
        return;
    CString& strStored = m_arrTexts[static_cast<std::size_t>(nPane)];
    const CString strTrimmed = TrimString(strText);
    // A text already shown (or scrolling) is not restarted.
    if (!strTrimmed.IsEmpty() && strStored.Find(strTrimmed) >= 0)
        return;
    CString strNew = strText;
    strNew.TrimLeft(' ');
    CRichEditCtrl& pane = *m_arrPanes[static_cast<std::size_t>(nPane)];
    if (!strNew.IsEmpty() && strNew[0] == '\t')
    {
        strNew = strNew.Mid(1);
        PARAFORMAT paragraph;
        paragraph.dwMask = PFM_ALIGNMENT;
        paragraph.wAlignment = PFA_CENTER;
        pane.SetParaFormat(paragraph);
    }
    const bool bScrolling = !TextFits(strNew, nPane);
    m_arrScrolling[static_cast<std::size_t>(nPane)] = bScrolling;
    if (bScrolling)
        strNew += STATUSBAR_MARQUEE_GAP;
    pane.SetBackgroundColor(FALSE, strNew.IsEmpty() ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255));
    m_arrScrollPos[static_cast<std::size_t>(nPane)] = 0;
    strStored = strNew;
    ShowPaneText(nPane);
}

void CStatusBarInDialog::ShowPaneText(int nPane)
{
    if (!IsPane(nPane) || nPane >= static_cast<int>(m_arrPanes.size()))
        return;
    const CString& strStored = m_arrTexts[static_cast<std::size_t>(nPane)];
    CString strShown = strStored;
    if (m_arrScrolling[static_cast<std::size_t>(nPane)])
    {
        const int iPos = m_arrScrollPos[static_cast<std::size_t>(nPane)];
        strShown = strStored.Mid(iPos) + strStored.Left(iPos);
    }
    CFormattedString(strShown, false).ToRichEdit(m_arrPanes[static_cast<std::size_t>(nPane)].get());
}

bool CStatusBarInDialog::TextFits(const CString& strText, int nPane)
{
    if (nPane < 0 || nPane >= static_cast<int>(m_arrPanes.size()))
        return true;
    CRichEditCtrl* pPane = m_arrPanes[static_cast<std::size_t>(nPane)].get();
    RECT rect = {0, 0, 0, 0};
    pPane->GetWindowRect(&rect);
    return StatusTextFits(pPane, strText, rect.right - rect.left);
}

void CStatusBarInDialog::OnTimerTick()
{
    for (int i = 0; i < m_nPanes; ++i)
    {
        if (!m_arrScrolling[static_cast<std::size_t>(i)])
            continue;
        int& iPos = m_arrScrollPos[static_cast<std::size_t>(i)];
        if (++iPos >= m_arrTexts[static_cast<std::size_t>(i)].GetLength())
            iPos = 0;
        ShowPaneText(i);
    }
}

CString CStatusBarInDialog::GetPaneText(int nPane) const
{
    return IsPane(nPane) ? m_arrTexts[static_cast<std::size_t>(nPane)] : CString();
}

bool CStatusBarInDialog::IsPaneScrolling(int nPane) const
{
    return IsPane(nPane) && m_arrScrolling[static_cast<std::size_t>(nPane)];
}
