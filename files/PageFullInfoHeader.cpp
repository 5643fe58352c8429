#include "files/PageFullInfoHeader.h"

#include "foundation/ImageHeader.h"
#include "platform/ui/DataExchange.h"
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
        m_listKeys.SetItemText(row, 1, m_arrValues[row]);
        ShowMark(row);
    }
    return TRUE;
}

BOOL CPageFullInfoHeader::SetMark(int iRow, int iMark)
{
    if (iRow < 0 || iRow >= static_cast<int>(m_arrMarks.size()))
        return FALSE;
    m_arrMarks[iRow] = iMark;
    ShowMark(iRow);
    return TRUE;
}

int CPageFullInfoHeader::GetMark(int iRow) const
{
    return iRow >= 0 && iRow < static_cast<int>(m_arrMarks.size()) ? m_arrMarks[iRow] : 0;
}

void CPageFullInfoHeader::ShowMark(int iRow)
{
    if (m_listKeys.GetSafeHwnd())
        m_listKeys.SetItemBackground(iRow, m_arrMarks[iRow] == 1 ? MARK_BACKGROUND : CListCtrl::CLR_DEFAULT);
}
