#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "platform/win/String.h"
#include "platform/win/Types.h"

class CFunctionGeneratorCompiler;
class CGraph;

// The formula generator's modes.
inline constexpr int FUNCTION_GENERATOR_FX = 0;
inline constexpr int FUNCTION_GENERATOR_FXY = 1;
inline constexpr int FUNCTION_GENERATOR_FRA = 2;
// The largest grid: a run asking for more points along an axis is refused before it allocates.
inline constexpr int FUNCTION_GENERATOR_MAX_POINTS = 8192;

// What one generation run computes, copied from the formula dialog when the run starts.
struct FunctionGeneratorRun_t
{
    CString strExpression;
    int iMode = FUNCTION_GENERATOR_FXY;
    double lfMinX = 0.0;
    double lfMaxX = 1.0;
    double lfMinY = 0.0;
    double lfMaxY = 1.0;
    int iXPoints = 256;
    int iYPoints = 256;
    CString strXUnit = "a.u.";
    CString strYUnit = "a.u.";
    CString strZUnit = "a.u.";
    CString strYAxisText = "Y [#y]";
    // The serial number of the dialog's source graph; -1 for none.
    int iDefaultObject = -1;
};

// What the run gave: the generated curve or image (null when none), the text of the results box
// (bResultsError: shown as an error), an evaluation error's text for a message box, the
// characters of the expression the compiler's error token covers, and whether a stop ended it.
struct FunctionGeneratorResult_t
{
    std::unique_ptr<CGraph> pGraph;
    CString strResults;
    bool bResultsError = false;
    CString strBox;
    int iErrorFirst = -1;
    int iErrorLast = -1;
    bool bStopped = false;
};

// The run: validated, compiled with the dialog's variables and evaluated over the grid, a curve
// in f(x) and an image otherwise; the stop flag (may be null) is polled at every point and in
// every sum or prod round, and fnStep (may be empty) is called after each point of a curve and
// each column of an image. Any thread.
FunctionGeneratorResult_t GenerateFunction(const FunctionGeneratorRun_t& run,
                                           CFunctionGeneratorCompiler& compiler,
                                           const std::atomic<BOOL>* pStop,
                                           const std::function<void()>& fnStep);
// The text of an evaluation error code, with the detail the evaluation wrote.
CString GetEvaluationErrorText(int iCode, const char* pszDetail);
