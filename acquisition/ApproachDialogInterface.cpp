#include "acquisition/ApproachDialogInterface.h"

#include <atomic>

namespace
{
std::atomic<CApproachDialogInterface*> g_pApproachDialog{nullptr};
} // namespace

CApproachDialogInterface* GetApproachDialogInterface()
{
    return g_pApproachDialog;
}

void SetApproachDialogInterface(CApproachDialogInterface* pDialog)
{
    g_pApproachDialog = pDialog;
}
