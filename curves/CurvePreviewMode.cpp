#include "curves/CurvePreviewMode.h"

#include <atomic>

namespace
{
std::atomic<int> s_iCurvePreviewMode{CURVE_PREVIEW_DEFAULT};
std::atomic<int> s_iPreviousCurvePreviewMode{CURVE_PREVIEW_DEFAULT};
} // namespace

int GetCurvePreviewMode()
{
    return s_iCurvePreviewMode.load();
}

void SetCurvePreviewMode(int iMode)
{
    s_iCurvePreviewMode.store(iMode);
}

int GetPreviousCurvePreviewMode()
{
    return s_iPreviousCurvePreviewMode.load();
}

void SetPreviousCurvePreviewMode(int iMode)
{
    s_iPreviousCurvePreviewMode.store(iMode);
}
