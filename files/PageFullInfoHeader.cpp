#include "files/PageFullInfoHeader.h"

#include <algorithm>

#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/DataExchange.h"
#include "platform/win/CRuntime.h"
#include "resources/Resource.h"

namespace
{
// Rows of a label and a read-only value, 16 dialog units apart, and the scroll bar at the right.
std::vector<CDialog::UnitItem_t> RowTemplates()
{
    std::vector<CDialog::UnitItem_t> items;
    for (int row = 0; row < CPageFullInfoHeader::ROWS; ++row)
    {
        const int y = 8 + 16 * row;
        const UINT nRow = static_cast<UINT>(row);
        items.push_back({"Static", "", SS_RIGHT, 8, y + 2, 100, 10, IDC_STATIC_LABEL0 + nRow});
        items.push_back({"Edit", "", ES_READONLY | WS_BORDER, 124, y, 90, 14, IDC_EDIT_FIELD_VALUE0 + nRow});
    }
    items.push_back({"ScrollBar", "", SBS_VERT, 222, 0, 10, 221, IDC_SCROLLBAR_FULL_INFO_HEADER});
    return items;
}
} // namespace

BEGIN_MESSAGE_MAP(CPageFullInfoHeader, CZoltPropertyPage)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CPageFullInfoHeader::CPageFullInfoHeader(const CString& section, const CImageHeader& header)
    : CZoltPropertyPage(IDD_PROPPAGE_FULL_INFO_HEADER), m_strSectionName(section)
{
    SetCaption(section);
    SetTemplateInDialogUnits(235, 221, RowTemplates());
    for (int i = 0; i < header.m_arrSections.GetSize(); ++i)
        if (header.m_arrSections[i] == section)
        {
            m_arrKeys.Add(header.m_arrKeys[i]);
            m_arrValues.Add(header.m_arrValues[i]);
        }
    m_arrAsText.assign(static_cast<size_t>(std::max(m_arrKeys.GetSize(), ROWS)), false);
}

CString CPageFullInfoHeader::GetKey(int iKey) const
{
    return iKey >= 0 && iKey < m_arrKeys.GetSize() ? m_arrKeys[iKey] : CString();
}

BOOL CPageFullInfoHeader::SetKeyAsText(int iKey, bool bAsText)
{
    if (iKey < 0 || iKey >= m_arrKeys.GetSize())
        return FALSE;
    m_arrAsText[static_cast<size_t>(iKey)] = bAsText;
    if (GetSafeHwnd())
        ShowRows(m_iFirstShown);
    return TRUE;
}

bool CPageFullInfoHeader::IsKeyAsText(int iKey) const
{
    return iKey >= 0 && iKey < m_arrKeys.GetSize() && m_arrAsText[static_cast<size_t>(iKey)];
}

void CPageFullInfoHeader::DoDataExchange(CDataExchange* pDX)
{
    CZoltPropertyPage::DoDataExchange(pDX);
    for (int row = 0; row < ROWS; ++row)
    {
        DDX_Control(pDX, IDC_STATIC_LABEL0 + row, m_labels[static_cast<size_t>(row)]);
        DDX_Control(pDX, IDC_EDIT_FIELD_VALUE0 + row, m_values[static_cast<size_t>(row)]);
    }
    DDX_Control(pDX, IDC_SCROLLBAR_FULL_INFO_HEADER, m_scrollRows);
}

BOOL CPageFullInfoHeader::OnInitDialog()
{
    CZoltPropertyPage::OnInitDialog();
    ShowRows(0);
    if (GetKeyCount() > ROWS)
    {
        m_scrollRows.SetScrollRange(0, GetKeyCount() - 1);
        m_scrollRows.SetScrollPage(ROWS);
        m_scrollRows.SetScrollPos(0);
    }
    else
        m_scrollRows.ShowWindow(SW_HIDE);
    return TRUE;
}

int CPageFullInfoHeader::ShowRows(int iFirst)
{
    if (iFirst < 0)
        return GetKeyCount();
    m_iFirstShown = iFirst;
    for (int row = 0; row < ROWS; ++row)
    {
        CStatic& label = m_labels[static_cast<size_t>(row)];
        CEdit& value = m_values[static_cast<size_t>(row)];
        if (!label.GetSafeHwnd() || !value.GetSafeHwnd())
            continue;
        const int iKey = iFirst + row;
        if (iKey >= GetKeyCount())
        {
            label.ShowWindow(SW_HIDE);
            value.ShowWindow(SW_HIDE);
            continue;
        }
        CString strLabel;
        CString strShown;
        FormatRow(m_arrKeys[iKey], m_arrValues[iKey], IsKeyAsText(iKey), &strLabel, &strShown);
        label.SetWindowText(strLabel);
        value.SetWindowText(strShown);
        label.ShowWindow(SW_SHOW);
        value.ShowWindow(SW_SHOW);
    }
    return GetKeyCount();
}

void CPageFullInfoHeader::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar == &m_scrollRows)
    {
        int iPosition = m_scrollRows.GetScrollPos();
        switch (nSBCode)
        {
        case SB_LINEUP:
            --iPosition;
            break;
        case SB_LINEDOWN:
            ++iPosition;
            break;
        case SB_PAGEUP:
            iPosition -= ROWS;
            break;
        case SB_PAGEDOWN:
            iPosition += ROWS;
            break;
        case SB_THUMBTRACK:
            iPosition = static_cast<int>(nPos);
            break;
        default:
            break;
        }
        // The bar holds the position to its range: the last page starts a page before the end.
        m_scrollRows.SetScrollPos(iPosition);
        ShowRows(m_scrollRows.GetScrollPos());
    }
    CZoltPropertyPage::OnVScroll(nSBCode, nPos, pScrollBar);
}

void CPageFullInfoHeader::FormatRow(const CString& strKey, const CString& strValue, bool bAsText,
                                    CString* pLabel, CString* pShown)
{
    *pLabel = strKey + ":";
    *pShown = strValue;
    if (bAsText)
        return;
    CString text = strValue;
    text.Trim();
    const char* pszStart = text;
    char* pszEnd = nullptr;
    const double lfValue = StrtodC(pszStart, &pszEnd);
    CString unit = pszEnd && pszEnd != pszStart ? CString(pszEnd) : CString();
    unit.Trim();
    // A unit begins with a letter or a sign of its own: "1.2.3", dates and times are no measures.
    const bool bUnit = !unit.IsEmpty() && CString("0123456789.-+/,:").Find(unit[0]) < 0;
    if (pszEnd != pszStart && bUnit && unit != "a.u.")
    {
        const CMeasure normalized = CMeasure(lfValue, unit).GetNormalized();
        *pLabel = strKey + " (" + normalized.GetUnit() + "):";
        pShown->Format("%.6g", normalized.GetValue(normalized.GetUnit()));
        return;
    }
    bool bHasPoint = false;
    if (!text.IsEmpty() && IsNumberText(text, &bHasPoint) && bHasPoint)
        pShown->Format("%.6g", lfValue);
}
