#include "console/AcquisitionBarMakers.h"

namespace
{
const AcquisitionBarMakers_t* s_pBarMakers = nullptr;
} // namespace

void SetAcquisitionBarMakers(const AcquisitionBarMakers_t* pMakers)
{
    s_pBarMakers = pMakers;
}

const AcquisitionBarMakers_t* GetAcquisitionBarMakers()
{
    return s_pBarMakers;
}
