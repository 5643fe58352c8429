#pragma once

#include <memory>
#include <vector>

#include "files/PageFullInfoHeader.h"
#include "platform/win/String.h"
#include "shell/ZoltPropertySheet.h"

class CImageHeader;

// The framework's id of a property sheet's Apply button.
inline constexpr UINT ID_APPLY_NOW = 0x3021;

// "Full Info": the whole header of a data object, a page per section in the header's order, but
// none for the sections whose names begin with "zzz" nor for the palette's four sections. Callers
// mark the keys that matter for their kind of data before showing it modally. The pages copy what
// they show of the header, which stays the caller's. GUI thread only.
class CFullInfoHeaderPropertySheet : public CZoltPropertySheet
{
public:
    CFullInfoHeaderPropertySheet(const CImageHeader* pHeader, LPCTSTR pszCaption, CWnd* pParentWnd = nullptr,
                                 UINT iSelectPage = 0);

    const char* GetRuntimeClassName() const override { return "CFullInfoHeaderPropertySheet"; }

    // Whether a section gets a page.
    static bool IsShownSection(const CString& section);
    // Sets the key of the section as text, its value shown as stored; nothing when either is
    // missing.
    void ShowSectionKey(const CString& section, const CString& key);
    // Sets every key of the section as text; nothing without its page.
    void MarkSection(const CString& section);
    // The page of the section (exact name, first match), or null.
    CPageFullInfoHeader* FindPage(const CString& section) const;

    BOOL OnInitDialog() override;

private:
    std::vector<std::unique_ptr<CPageFullInfoHeader>> m_arrPages;
};
