#pragma once

class CComboBox;

// The points a curve may have, "2" to "4096" (the powers of two), into the list, and the entry of
// the number chosen as the list's own prefix search does: the first whose text begins with the
// number's digits (3 chooses "32"); no entry is chosen for a number whose digits begin none.
void FillCurvePointsList(CComboBox& combo, int iPoints);
// The number of the chosen entry; -1 when none is chosen.
int GetChosenCurvePoints(const CComboBox& combo);
