#pragma once

#include <vector>

#include "foundation/StringsArray.h"
#include "platform/ui/ListCtrl.h"
#include "platform/win/String.h"
#include "shell/ZoltPropertyPage.h"

class CImageHeader;

// One page of the full header sheet: the keys and values of one header section, a row each, in
// the header's order. A row can be marked (1), which draws it highlighted; marks may be set before
// the page is first shown. The header is read at construction and not kept. GUI thread only.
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

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowMark(int iRow);

    CString m_strSection;
    CStringsArray m_arrKeys;
    CStringsArray m_arrValues;
    std::vector<int> m_arrMarks;
    CListCtrl m_listKeys;
};
