#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CNumericColorEdit;
class CWnd;
class CZoltComboBox;

// The rows the closed-loop scanner's XY and Z bars are laid out of, in dialog units, and what
// their controls share.

// A numeric edit with its label, and the power's scroll bar (0 for none): name, decimals.
struct ClosedLoopEditRow_t
{
    const char* pszName;
    UINT nLabelID;
    const char* pszLabel;
    UINT nEditID;
    UINT nScrollID;
    int x;
    int y;
    int iDecimals;
};
// A channel list with its label; of the outputs or of the acquired inputs.
struct ClosedLoopComboRow_t
{
    UINT nID;
    const char* pszLabel;
    int x;
    int y;
    int cxLabel;
    bool bOutputs;
};

std::unique_ptr<CNumericColorEdit> MakeClosedLoopEdit(CWnd* pParent);
BOOL CreateClosedLoopEditRow(const ClosedLoopEditRow_t& row, CNumericColorEdit* pEdit, CWnd* pParent,
                             std::vector<std::unique_ptr<CWnd>>& arrControls);
// The edit set up with the value as applied, steps 0.1, 0.01 and 0.001: the power without sign.
void SubclassClosedLoopEdit(const ClosedLoopEditRow_t& row, CNumericColorEdit& edit, CWnd* pParent,
                            double lfValue);
BOOL CreateClosedLoopCombo(const ClosedLoopComboRow_t& row, CZoltComboBox& combo, CWnd* pParent,
                           std::vector<std::unique_ptr<CWnd>>& arrControls);
BOOL CreateClosedLoopKindText(const char* pszText, CWnd* pParent,
                              std::vector<std::unique_ptr<CWnd>>& arrControls);
// The on/off button's icon and the kind text (the prefix followed by " On" or " Off"); the icon id.
UINT ShowClosedLoopState(CWnd* pBar, bool bOn, UINT nIconOn, UINT nIconOff, const char* pszPrefix,
                         CString* pstrKind);
