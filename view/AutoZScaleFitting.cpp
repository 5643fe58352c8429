#include "view/AutoZScaleFitting.h"

#include <atomic>

namespace
{
std::atomic<AutoZScaleFunction> g_pAutoZScale{nullptr};
} // namespace

void SetAutoZScaleFitting(AutoZScaleFunction pFunction)
{
    g_pAutoZScale = pFunction;
}

BOOL AutoZScaleFitting(const CView* pView)
{
    const AutoZScaleFunction pFunction = g_pAutoZScale;
    return pFunction && pView ? pFunction(pView) : FALSE;
}
