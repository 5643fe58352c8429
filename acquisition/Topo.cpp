#include "acquisition/Topo.h"

#include "acquisition/GlobalAccessors.h"
#include "devices/Electronics.h"

double CTopo::GetZGain(bool /*bAuxiliary*/) const
{
    const CElectronics* pElectronics = GetElectronics();
    return pElectronics ? pElectronics->GetZGainValue() : m_lfZGain;
}
