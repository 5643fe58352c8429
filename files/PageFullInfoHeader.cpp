#include "files/PageFullInfoHeader.h"

#include "foundation/ImageHeader.h"
#include "foundation/Measure.h"
#include "foundation/NumberTexts.h"
#include "platform/ui/DataExchange.h"
#include "platform/win/CRuntime.h"
#include "resources/Resource.h"

CPageFullInfoHeader::CPageFullInfoHeader(const CString& section, const CImageHeader& header)
    : CZoltPropertyPage(IDD_PROPPAGE_FULL_INFO_HEADER), m_strSection(section)
{
    SetCaption(section);
    SetTemplateInDialogUnits(250, 180,
                             {{"SysListView32", "", LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP, 5, 5, 240,
                               170, IDC_LIST_FULL_INFO_HEADER}});
    for (int i = 0; i < header.m_arrSections.GetSize(); ++i)
        if (header.m_arrSections[i] == section)
        {
            m_arrKeys.Add(header.m_arrKeys[i]);
            m_arrValues.Add(header.m_arrValues[i]);
        }
    m_arrMarks.assign(static_cast<size_t>(m_arrKeys.GetSize()), 0);
}

void CPageFullInfoHeader::DoDataExchange(CDataExchange* pDX)
{
    CZoltPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_FULL_INFO_HEADER, m_listKeys);
}

BOOL CPageFullInfoHeader::OnInitDialog()
{
    CZoltPropertyPage::OnInitDialog();
    m_listKeys.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    CRect rcList;
    m_listKeys.GetClientRect(&rcList);
    m_listKeys.InsertColumn(0, "Key", LVCFMT_LEFT, rcList.Width() * 2 / 5);
    m_listKeys.InsertColumn(1, "Value", LVCFMT_LEFT, rcList.Width() * 3 / 5);
    for (int row = 0; row < m_arrKeys.GetSize(); ++row)
    {
        m_listKeys.InsertItem(row, m_arrKeys[row]);
        ShowRow(row);
    }
    return TRUE;
}

BOOL CPageFullInfoHeader::SetMark(int iRow, int iMark)
{
    if (iRow < 0 || iRow >= static_cast<int>(m_arrMarks.size()))
        return FALSE;
    m_arrMarks[iRow] = iMark;
    ShowRow(iRow);
    return TRUE;
}

int CPageFullInfoHeader::GetMark(int iRow) const
{
    return iRow >= 0 && iRow < static_cast<int>(m_arrMarks.size()) ? m_arrMarks[iRow] : 0;
}

void CPageFullInfoHeader::ShowRow(int iRow)
{
    if (!m_listKeys.GetSafeHwnd() || iRow >= m_listKeys.GetItemCount())
        return;
    const bool bMarked = m_arrMarks[iRow] == 1;
    CString label;
    CString shown;
    FormatRow(m_arrKeys[iRow], m_arrValues[iRow], bMarked, &label, &shown);
    m_listKeys.SetItemText(iRow, 0, label);
    m_listKeys.SetItemText(iRow, 1, shown);
    m_listKeys.SetItemBackground(iRow, bMarked ? MARK_BACKGROUND : CListCtrl::CLR_DEFAULT);
}

void CPageFullInfoHeader::FormatRow(const CString& strKey, const CString& strValue, bool bAsStored,
                                    CString* pLabel, CString* pShown)
{
    *pLabel = strKey;
    *pShown = strValue;
    if (bAsStored)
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
        *pLabel = strKey + " (" + normalized.GetUnit() + ")";
        pShown->Format("%.6g", normalized.GetValue(normalized.GetUnit()));
        return;
    }
    bool bHasPoint = false;
    if (!text.IsEmpty() && IsNumberText(text, &bHasPoint) && bHasPoint)
        pShown->Format("%.6g", lfValue);
}
