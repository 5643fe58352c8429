#include "console/CurvePointsList.h"

#include <cstdlib>

#include "platform/ui/ComboBox.h"
#include "platform/win/String.h"

namespace
{
constexpr int FIRST_POINTS = 2;
constexpr int LAST_POINTS = 4096;
} // namespace

void FillCurvePointsList(CComboBox& combo, int iPoints)
{
    combo.ResetContent();
    for (int n = FIRST_POINTS; n <= LAST_POINTS; n *= 2)
    {
        CString strText;
        strText.Format("%i", n);
        combo.AddString(strText);
    }
    CString strPoints;
    strPoints.Format("%i", iPoints);
    combo.SelectString(-1, strPoints);
}

int GetChosenCurvePoints(const CComboBox& combo)
{
    const int iSelected = combo.GetCurSel();
    if (iSelected < 0)
        return -1;
    CString strPoints;
    combo.GetLBText(iSelected, strPoints);
    return std::atoi(strPoints);
}
