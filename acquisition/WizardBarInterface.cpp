#include "acquisition/WizardBarInterface.h"

#include <atomic>

namespace
{
std::atomic<CWizardBarInterface*> s_pWizardBar{nullptr};
} // namespace

CWizardBarInterface* GetWizardBarInterface()
{
    return s_pWizardBar.load(std::memory_order_acquire);
}

void SetWizardBarInterface(CWizardBarInterface* pBar)
{
    s_pWizardBar.store(pBar, std::memory_order_release);
}
