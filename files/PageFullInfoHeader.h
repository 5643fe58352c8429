#pragma once

#include <vector>

#include "foundation/StringsArray.h"
#include "platform/ui/ListCtrl.h"
#include "platform/win/String.h"
#include "shell/ZoltPropertyPage.h"

class CImageHeader;

// One page of the full header sheet: the keys and values of one header section, a row each, in
// the header's order. A value of a number and a unit shows in the unit's fitting SI prefix, named
// beside the key; a plain number with a decimal point shows in its shortest form. A row can be
// marked (1): it is drawn highlighted and shows its value as stored, as the names, formulas and
// times of the header want; marks may be set before the page is first shown. The header is read
// at construction and not kept. GUI thread only.
class CPageFullInfoHeader : public CZoltPropertyPage
{
public:
    // The background of marked rows, 0x00BBGGRR.
    static constexpr COLORREF MARK_BACKGROUND = 0x0080FFFF;

    CPageFullInfoHeader(const CString& section, const CImageHeader& header);

    const char* GetRuntimeClassName() const override { return "CPageFullInfoHeader"; }

    const CString& GetSection() const { return m_strSection; }
    const CStringsArray& GetKeys() const { return m_arrKeys; }
    // FALSE for a row the page does not have.
    BOOL SetMark(int iRow, int iMark);
    int GetMark(int iRow) const;
    // The key column's and the value column's texts of a row.
    static void FormatRow(const CString& strKey, const CString& strValue, bool bAsStored, CString* pLabel,
                          CString* pShown);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    // The row's texts and highlight.
    void ShowRow(int iRow);

    CString m_strSection;
    CStringsArray m_arrKeys;
    CStringsArray m_arrValues;
    std::vector<int> m_arrMarks;
    CListCtrl m_listKeys;
};
