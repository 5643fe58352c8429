#pragma once

#include <memory>

#include "controls/DialogResizing.h"
#include "files/HeuristicLayout.h"
#include "platform/win/String.h"

class CNumericEdit;
class CParametersFile;

// One tab of the heuristic open's "Advanced" panel: whether one layout value is typed in the
// dialog ("Use default") or read from the file at an offset, in a number type and byte order.
// GUI thread.
class CDialogHeuristicAdvancedParameterPage : public CDialogResizing
{
public:
    CDialogHeuristicAdvancedParameterPage(const CString& strName, CWnd* pParent);
    ~CDialogHeuristicAdvancedParameterPage() override;

    const char* GetRuntimeClassName() const override { return "CDialogHeuristicAdvancedParameterPage"; }

    const CString& GetName() const { return m_strName; }
    // The offset, the code of the chosen type (-1 when none) and the byte order, as shown.
    HeuristicFieldSpec_t GetSpec() const;
    // An offset below 0 checks "Use default"; a type outside 0 to 4 keeps the chosen one.
    void SetSpec(int iOffset, int iDataType, bool bBigEndian);
    // "Use default" is unchecked: the value comes from the file.
    bool IsFileValue() const;
    // The page's three keys in the section: offset, data type and byte order, or "Unknown"s and
    // No while the default is used.
    void SaveFieldSpec(CParametersFile* pSettings, const CString& section) const;

protected:
    BOOL OnInitDialog() override;
    void OnUseDefault();
    void OnTypeChanged();

    DECLARE_MESSAGE_MAP()

private:
    void ApplyUseDefaultRule();
    void ApplyBigEndianRule();

    CString m_strName;
    std::unique_ptr<CNumericEdit> m_pOffset;
    bool m_bUseDefault = true;
    bool m_bBigEndian = false;
    // What SetSpec gave before the page's window exists.
    int m_iOffset = 0;
    int m_iDataType = 1;
};
