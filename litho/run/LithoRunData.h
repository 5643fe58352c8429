#pragma once

#include <memory>
#include <vector>

#include "platform/win/String.h"

class CCurve;
class CLithoCurves;

// What a real run collects for saving when it ends: per input data index the points GetValue
// saved (x nm, y nm, value), and the curves its lines and ramps recorded. Process-wide; any thread
// may add, the run thread saves.

void LithoAddValuePoint(int iIndex, double lfX, double lfY, double lfValue);
// 0 for an index outside 0 … 23.
int LithoGetValuePointCount(int iIndex);
// One ".litho" image per index with points and an input channel, named after the saving options'
// next file (the running number moves on per image); its list is then emptied. A list without an
// input channel keeps its points; points that form no grid are dropped with a log line. Nothing
// without saving options. The images saved.
int LithoSaveImages();
void LithoClearValuePoints();

// Takes the curve into the run's lithography curves collection, made on first use; while a
// manipulation is in progress a missing collection is not made and the curve is destroyed.
void LithoAddRunCurve(std::unique_ptr<CCurve> pCurve);
int LithoGetRunCurveCount();
// The collection over the image the first channel viewer shows, saved to the saving options'
// current file path + ".litho.curves"; the running number moves on and the collection goes.
// False without a collection (nothing moves on) or when it was not written.
bool LithoSaveCurves();
// The saving options' current file path + ".litho.curves"; empty without saving options.
CString LithoCurvesFilePath();
void LithoClearRunCurves();
// The channels of a line recorded without a list: the shown ones (data indices), each once and
// without the manipulated one (-1: none), which comes last.
std::vector<int> LithoLineCurveChannels(const std::vector<int>& arrShown, int iManipulated);
