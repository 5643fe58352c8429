#pragma once

// What a real run collects for saving when it ends: per input data index the points GetValue
// saved (x nm, y nm, value). Process-wide; any thread may add, the run thread saves.

void LithoAddValuePoint(int iIndex, double lfX, double lfY, double lfValue);
// 0 for an index outside 0 … 23.
int LithoGetValuePointCount(int iIndex);
// One ".litho" image per index with points and an input channel, named after the saving options'
// next file (the running number moves on per image); its list is then emptied. A list without an
// input channel keeps its points; points that form no grid are dropped with a log line. Nothing
// without saving options. The images saved.
int LithoSaveImages();
void LithoClearValuePoints();
