#pragma once

#include <array>
#include <vector>

#include "foundation/StringsArray.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/Static.h"
#include "platform/win/String.h"
#include "shell/ZoltPropertyPage.h"

class CImageHeader;

// One page of the full header sheet: the keys and values of one header section in the header's
// order, twelve rows at a time under a scroll bar when the section has more. A value of a number
// and a unit shows in the unit's fitting SI prefix, named in the key's label; a plain number with a
// decimal point shows in its shortest form. A key set as text shows its value as stored, as the
// names, formulas and times of the header want; keys may be set before the page is first shown.
// Nothing on the page writes back to the header, which is read at construction and not kept.
// GUI thread only.
class CPageFullInfoHeader : public CZoltPropertyPage
{
public:
    static constexpr int ROWS = 12;

    CPageFullInfoHeader(const CString& section, const CImageHeader& header);

    const char* GetRuntimeClassName() const override { return "CPageFullInfoHeader"; }

    const CString& GetSectionName() const { return m_strSectionName; }
    int GetKeyCount() const { return m_arrKeys.GetSize(); }
    // Empty for an index the section does not have.
    CString GetKey(int iKey) const;
    // FALSE (and nothing changes) for a key the section does not have.
    BOOL SetKeyAsText(int iKey, bool bAsText);
    bool IsKeyAsText(int iKey) const;
    // Fills the rows from the key at iFirst on and hides those left over; returns the key count.
    // A negative index changes nothing.
    int ShowRows(int iFirst);
    // The label and the value a key's row shows.
    static void FormatRow(const CString& strKey, const CString& strValue, bool bAsText, CString* pLabel,
                          CString* pShown);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()

private:
    CString m_strSectionName;
    CStringsArray m_arrKeys;
    CStringsArray m_arrValues;
    std::vector<bool> m_arrAsText;
    std::array<CStatic, ROWS> m_labels;
    std::array<CEdit, ROWS> m_values;
    CScrollBar m_scrollRows;
    // The key the first row shows.
    int m_iFirstShown = 0;
};
