#include "dsp/HardwareChoices.h"

namespace
{
std::atomic<const CHardwareChoices*> s_pChoices{nullptr};
} // namespace

const CHardwareChoices* GetHardwareChoices()
{
    return s_pChoices.load(std::memory_order_acquire);
}

void SetHardwareChoices(const CHardwareChoices* pChoices)
{
    s_pChoices.store(pChoices, std::memory_order_release);
}

bool IsWizardAcquisition()
{
    const CHardwareChoices* pChoices = GetHardwareChoices();
    return pChoices && pChoices->m_bIsWizardDAFrame;
}
