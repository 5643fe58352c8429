#include "controls/ZoltStatusBar.h"

#include <cstring>
#include <new>

#include "controls/CustomRichEditCtrl.h"
#include "foundation/CharFormats.h"
#include "foundation/FormattedString.h"
#include "foundation/Logger.h"
#include "foundation/StringHelpers.h"
#include "platform/ui/ClientDC.h"
#include "platform/ui/Font.h"
#include "platform/ui/SystemColors.h"

namespace
{
constexpr int MIN_BAR_HEIGHT = 25;
constexpr LONG PANE_FONT_HEIGHT = 18;
constexpr DWORD PANE_CHAR_FORMAT_MASK = 0xA800001F;
// The width test measures these two samples only, never the text itself.
const char WIDTH_ALPHABET[] = "aaAbBcCdDeeEfFghHiiIjklmMnooOpqrRsStuuUvwxXyYzZ";
const char WIDTH_NARROW[] = "{}[]()()    ./ ::,;'\xB9\xB2\xB3";
constexpr double NARROW_EXTRA_WIDTH = 0.8;
const UINT PANE_IDS[STATUSBAR_PANE_IDS] = {3625, 3626, 3627, 3628, 3629, 3630, 3631, 3632,
                                           3633, 3634, 3635, 3636, 3637, 3638, 3639};
} // namespace

CZoltStatusBar::CZoltStatusBar() = default;

CZoltStatusBar::~CZoltStatusBar()
{
    // The editors go before the bar.
    m_arrPaneEdits.clear();
}

int CZoltStatusBar::SetPanes(int nPanes, const int* pEdges, bool bEnableAll)
{
    if (nPanes <= 0 || !pEdges)
        return 0;
    try
    {
        if (m_nPanes < nPanes)
            m_arrTexts.resize(static_cast<std::size_t>(nPanes), " ");
        m_nPanes = nPanes;
        m_arrScrolling.assign(static_cast<std::size_t>(nPanes), false);
        m_arrScrollPos.assign(static_cast<std::size_t>(nPanes), 0);
        if (bEnableAll || m_arrPaneEnabled.size() < static_cast<std::size_t>(nPanes))
            m_arrPaneEnabled.resize(static_cast<std::size_t>(nPanes), true);
        if (bEnableAll)
            m_arrPaneEnabled.assign(static_cast<std::size_t>(nPanes), true);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CZoltStatusBar::SetPanes] Out of memory for %d panes", nPanes);
        return 0;
    }
    SendMessage(SB_SETMINHEIGHT, MIN_BAR_HEIGHT);
    if (m_arrPaneEdits.empty())
        return CreatePaneEditors(pEdges);
    const int r = static_cast<int>(
        SendMessage(SB_SETPARTS, static_cast<WPARAM>(nPanes), reinterpret_cast<LPARAM>(pEdges)));
    LayoutPaneEditors();
    return r;
}

int CZoltStatusBar::CreatePaneEditors(const int* pEdges)
{
    if (m_nPanes > STATUSBAR_MAX_EDIT_PANES)
        return 0;
    if (!SetIndicators(PANE_IDS, m_nPanes))
        return 0;
    if (!SendMessage(SB_SETPARTS, static_cast<WPARAM>(m_nPanes), reinterpret_cast<LPARAM>(pEdges)))
        return 0;
    CHARFORMAT2 format;
    GetStatusPaneCharFormat(CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT))), &format);
    try
    {
        for (int i = 0; i < m_nPanes; ++i)
            m_arrPaneEdits.push_back(std::make_unique<CCustomRichEditCtrl>());
    }
    catch (const std::bad_alloc&)
    {
        m_arrPaneEdits.clear();
        return 0;
    }
    for (int i = 0; i < m_nPanes; ++i)
    {
        CRect rect;
        GetItemRect(CommandToIndex(PANE_IDS[i]), &rect);
        rect.left = i == 0 ? 0 : pEdges[i - 1];
        rect.right = pEdges[i];
        CCustomRichEditCtrl& edit = *m_arrPaneEdits[static_cast<std::size_t>(i)];
        if (!edit.Create(WS_CHILD | WS_VISIBLE | ES_READONLY, rect, this, PANE_IDS[i]))
        {
            m_arrPaneEdits.clear();
            return 0;
        }
        edit.SetEventMask(edit.GetEventMask() | STATUSBAR_PANE_EVENT_MASK);
        edit.SetAllCharFormat(format);
        edit.SetBackgroundColor(FALSE, GetSysColor(COLOR_BTNFACE));
        // The panes never take input.
        edit.ModifyStyle(0, WS_DISABLED);
        edit.EnableWindow(FALSE);
    }
    return 1;
}

void CZoltStatusBar::LayoutPaneEditors()
{
    int borders[3] = {0, 0, 0};
    SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    const int h = borders[0];
    const int v = borders[1];
    const int s = borders[2];
    for (int i = 0; i < m_nPanes && i < static_cast<int>(m_arrPaneEdits.size()); ++i)
    {
        CRect r;
        GetItemRect(i, &r);
        const int iLeft = r.left + h + s - 1;
        const int iTop = r.top + v - 1;
        CCustomRichEditCtrl& edit = *m_arrPaneEdits[static_cast<std::size_t>(i)];
        edit.SetWindowPos(nullptr, iLeft, iTop, (r.right - h - s) - iLeft, (r.bottom - v) - iTop,
                          SWP_NOACTIVATE);
        if (i == 0)
            m_strMarqueeGap = STATUSBAR_MARQUEE_GAP;
        SetPaneTextFitted(m_arrTexts[static_cast<std::size_t>(i)], i, true);
    }
}

int CZoltStatusBar::SetPaneTextFitted(const CString& strText, int nPane, bool bForce)
{
    if (!IsPane(nPane))
        return 1;
    CString& strStored = m_arrTexts[static_cast<std::size_t>(nPane)];
    const CString strTrimmed = TrimString(strText);
    if (!strTrimmed.IsEmpty() && strStored.Find(strTrimmed) >= 0 && !bForce)
        return 1;
    CString strNew = strText;
    strNew.TrimLeft(' ');
    CCustomRichEditCtrl* pEdit = GetPaneEdit(nPane);
    if (!strNew.IsEmpty() && strNew[0] == '\t')
    {
        strNew = strNew.Mid(1);
        if (pEdit)
        {
            PARAFORMAT paragraph;
            pEdit->GetParaFormat(paragraph);
            paragraph.dwMask = PFM_ALIGNMENT;
            paragraph.wAlignment = PFA_CENTER;
            pEdit->SetParaFormat(paragraph);
        }
    }
    m_arrScrolling[static_cast<std::size_t>(nPane)] = !TextFitsPane(strNew, nPane);
    strStored = strNew;
    m_arrScrollPos[static_cast<std::size_t>(nPane)] = 0;
    if (pEdit)
        pEdit->SetBackgroundColor(FALSE, strNew.IsEmpty() ? GetSysColor(COLOR_BTNFACE) : RGB(255, 255, 255));
    ShowPaneText(nPane);
    return 1;
}

CString CZoltStatusBar::GetPaneText(int nPane) const
{
    return IsPane(nPane) ? m_arrTexts[static_cast<std::size_t>(nPane)] : CString();
}

void CZoltStatusBar::ShowPaneText(int nPane)
{
    if (!IsPane(nPane) || !m_arrPaneEnabled[static_cast<std::size_t>(nPane)])
        return;
    CCustomRichEditCtrl* pEdit = GetPaneEdit(nPane);
    if (!pEdit)
        return;
    const CString& strStored = m_arrTexts[static_cast<std::size_t>(nPane)];
    CString strShown = strStored;
    if (m_arrScrolling[static_cast<std::size_t>(nPane)])
    {
        const CString strFull = strStored + m_strMarqueeGap;
        const int iPos = m_arrScrollPos[static_cast<std::size_t>(nPane)];
        strShown = strFull.Mid(iPos) + strFull.Left(iPos);
    }
    CFormattedString(strShown, false).ToRichEdit(pEdit);
}

void CZoltStatusBar::OnTimerTick()
{
    for (int i = 0; i < m_nPanes; ++i)
    {
        if (!m_arrScrolling[static_cast<std::size_t>(i)])
            continue;
        int& iPos = m_arrScrollPos[static_cast<std::size_t>(i)];
        if (++iPos >= m_arrTexts[static_cast<std::size_t>(i)].GetLength() + m_strMarqueeGap.GetLength())
            iPos = 0;
        ShowPaneText(i);
    }
}

void CZoltStatusBar::SetPaneEnabled(bool bEnabled, int nPane)
{
    if (IsPane(nPane))
        m_arrPaneEnabled[static_cast<std::size_t>(nPane)] = bEnabled;
}

bool CZoltStatusBar::IsPaneEnabled(int nPane) const
{
    return IsPane(nPane) && m_arrPaneEnabled[static_cast<std::size_t>(nPane)];
}

void CZoltStatusBar::GetPaneRect(int nPane, RECT* pRect)
{
    SendMessage(SB_GETRECT, static_cast<WPARAM>(nPane), reinterpret_cast<LPARAM>(pRect));
}

void GetStatusPaneCharFormat(CFont* pFont, CHARFORMAT2* pFormat)
{
    pFormat->dwMask = PANE_CHAR_FORMAT_MASK;
    LOGFONT font = {};
    if (pFont)
        pFont->GetLogFont(&font);
    else
        std::strncpy(font.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    font.lfHeight = PANE_FONT_HEIGHT;
    LogFontToCharFormat(*pFormat, font);
    pFormat->crTextColor = 0;
}

bool StatusTextFits(CWnd* pWnd, const CString& strText, int iPaneWidth)
{
    CString strPlain = CFormattedString(strText, false).GetPlainText();
    int a = 0;
    int b = 0;
    {
        CClientDC dc(pWnd);
        a = dc.GetTextExtent(WIDTH_ALPHABET).cx / static_cast<int>(std::strlen(WIDTH_ALPHABET));
        b = dc.GetTextExtent(WIDTH_NARROW).cx / static_cast<int>(std::strlen(WIDTH_NARROW));
    }
    int n = 0;
    for (const char* p = WIDTH_NARROW; *p; ++p)
        n += strPlain.Remove(*p);
    const double lfEstimate = a * strPlain.GetLength() + (b + NARROW_EXTRA_WIDTH) * n;
    return iPaneWidth > lfEstimate;
}

bool CZoltStatusBar::TextFitsPane(const CString& strText, int nPane)
{
    RECT rect = {0, 0, 0, 0};
    GetPaneRect(nPane, &rect);
    return StatusTextFits(this, strText, rect.right - rect.left);
}

bool CZoltStatusBar::IsPaneScrolling(int nPane) const
{
    return IsPane(nPane) && m_arrScrolling[static_cast<std::size_t>(nPane)];
}

int CZoltStatusBar::GetScrollPos(int nPane) const
{
    return IsPane(nPane) ? m_arrScrollPos[static_cast<std::size_t>(nPane)] : 0;
}

CCustomRichEditCtrl* CZoltStatusBar::GetPaneEdit(int nPane) const
{
    return nPane >= 0 && nPane < static_cast<int>(m_arrPaneEdits.size())
               ? m_arrPaneEdits[static_cast<std::size_t>(nPane)].get()
               : nullptr;
}
