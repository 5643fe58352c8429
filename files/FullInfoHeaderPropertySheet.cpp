#include "files/FullInfoHeaderPropertySheet.h"

#include "foundation/ImageHeader.h"

namespace
{
// The palette's own sections, which every image carries.
const char* const HIDDEN_SECTIONS[] = {"Red Info", "Green Info", "Blue Info", "Palette Generation Settings"};
} // namespace

CFullInfoHeaderPropertySheet::CFullInfoHeaderPropertySheet(const CImageHeader* pHeader, LPCTSTR pszCaption,
                                                           CWnd* pParentWnd, UINT iSelectPage)
    : CZoltPropertySheet(pszCaption, pParentWnd, iSelectPage)
{
    if (!pHeader)
        return;
    const CStringsArray sections = pHeader->GetSections();
    for (int i = 0; i < sections.GetSize(); ++i)
    {
        if (!IsShownSection(sections[i]))
            continue;
        m_arrPages.push_back(std::make_unique<CPageFullInfoHeader>(sections[i], *pHeader));
        AddPage(m_arrPages.back().get());
    }
}

bool CFullInfoHeaderPropertySheet::IsShownSection(const CString& section)
{
    if (section.Left(3) == "zzz")
        return false;
    for (const char* pszHidden : HIDDEN_SECTIONS)
        if (section == pszHidden)
            return false;
    return true;
}

CPageFullInfoHeader* CFullInfoHeaderPropertySheet::FindPage(const CString& section) const
{
    for (const auto& pPage : m_arrPages)
        if (pPage->GetSectionName() == section)
            return pPage.get();
    return nullptr;
}

void CFullInfoHeaderPropertySheet::ShowSectionKey(const CString& section, const CString& key)
{
    if (CPageFullInfoHeader* pPage = FindPage(section))
        for (int i = 0; i < pPage->GetKeyCount(); ++i)
            if (pPage->GetKey(i) == key)
            {
                pPage->SetKeyAsText(i, true);
                return;
            }
}

void CFullInfoHeaderPropertySheet::MarkSection(const CString& section)
{
    if (CPageFullInfoHeader* pPage = FindPage(section))
        for (int i = 0; i < pPage->GetKeyCount(); ++i)
            pPage->SetKeyAsText(i, true);
}

BOOL CFullInfoHeaderPropertySheet::OnInitDialog()
{
    if (CWnd* pApply = GetDlgItem(ID_APPLY_NOW))
        pApply->ShowWindow(SW_HIDE);
    return CZoltPropertySheet::OnInitDialog();
}
