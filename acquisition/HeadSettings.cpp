#include "acquisition/HeadSettings.h"

#include "acquisition/GlobalAccessors.h"
#include "acquisition/IVVariableGainSettings.h"
#include "devices/Electronics.h"
#include "dsp/ApproachTypeCodes.h"

namespace
{
enum ApproachFlag_t
{
    INERTIAL = 1,
    MOTOR = 2,
    SINGLE_MOTOR = 4,
    COARSE_XY = 8,
    // Coarse XY motion only for "Tuning Fork" heads, or for every type but "STM".
    COARSE_XY_TUNING_FORK = 16,
    COARSE_XY_NOT_STM = 32,
    NO_HIGH_VOLTAGE_BIAS = 64,
    // The Molecular Imaging interface, which can take the bias from outside.
    MOLECULAR_IMAGING = 128
};

struct Approach_t
{
    const char* pszName;
    int iFlags;
};

// The approach types a head can have ("None" has no flag and is not listed).
constexpr Approach_t APPROACHES[] = {{"Beetle", INERTIAL},
                                     {"Omicron", INERTIAL},
                                     {"Inertial", INERTIAL | COARSE_XY_TUNING_FORK},
                                     {"Omicron Large Sample", INERTIAL},
                                     {"NC-AFM Interface", INERTIAL | COARSE_XY | NO_HIGH_VOLTAGE_BIAS},
                                     {"Attocube", INERTIAL},
                                     {"DC Motor", MOTOR | SINGLE_MOTOR | COARSE_XY},
                                     {"Burleigh", SINGLE_MOTOR},
                                     {"Omicron STM 1", INERTIAL},
                                     {"Molecular Imaging Interface", SINGLE_MOTOR | MOLECULAR_IMAGING},
                                     {"NC-AFM HVB", INERTIAL | COARSE_XY},
                                     {"Omicron NC-AFM", INERTIAL | COARSE_XY_NOT_STM},
                                     {"Inertial box", INERTIAL | COARSE_XY},
                                     {"Low temperature ZQK", INERTIAL},
                                     {"Multiple Motor", MOTOR | COARSE_XY},
                                     {"Multiple Piezomotor", MOTOR | COARSE_XY},
                                     {"UNISOKU", INERTIAL | NO_HIGH_VOLTAGE_BIAS},
                                     {"Multiple DC Motor", MOTOR | COARSE_XY},
                                     {"Multiple DC Motor B", MOTOR | COARSE_XY},
                                     {"Pellumar", MOTOR | COARSE_XY},
                                     {"Veeco", SINGLE_MOTOR},
                                     {"Inertial Custom", INERTIAL},
                                     {"Inch Walker", INERTIAL},
                                     {"Omicron STM 1 Kvlm", INERTIAL},
                                     {"Molecular Imaging Interface Steps", SINGLE_MOTOR | MOLECULAR_IMAGING}};
} // namespace

void CHeadSettings::Copy(const CHeadSettings& other)
{
    *this = other;
    m_strName = other.GetName(false);
    m_lfPreamplifierGain = other.GetPreamplifierGain();
    SetInitialZGain(other.m_lfInitialZGain);
}

CString CHeadSettings::GetName(bool bWithType) const
{
    return bWithType ? m_strName + " (" + m_strType + ")" : m_strName;
}

void CHeadSettings::SetInitialZGain(double lfGain)
{
    m_lfInitialZGain = lfGain < 1.0 ? 1.0 : lfGain;
}

bool CHeadSettings::HasApproachFlag(int iFlag) const
{
    for (const Approach_t& approach : APPROACHES)
        if (m_strApproach == approach.pszName)
            return (approach.iFlags & iFlag) != 0;
    return false;
}

bool CHeadSettings::HasInertialApproach() const
{
    return HasApproachFlag(INERTIAL);
}

bool CHeadSettings::HasMotorApproach() const
{
    return HasApproachFlag(MOTOR);
}

bool CHeadSettings::HasSingleMotorApproach() const
{
    return HasApproachFlag(SINGLE_MOTOR);
}

bool CHeadSettings::HasCoarseXYMotion() const
{
    return HasApproachFlag(COARSE_XY) || (HasApproachFlag(COARSE_XY_TUNING_FORK) && IsTuningFork()) ||
           (HasApproachFlag(COARSE_XY_NOT_STM) && !IsSTM());
}

bool CHeadSettings::HasSwitchableHighVoltageBias() const
{
    return !HasApproachFlag(NO_HIGH_VOLTAGE_BIAS);
}

bool CHeadSettings::IsMolecularImagingApproach() const
{
    return HasApproachFlag(MOLECULAR_IMAGING);
}

bool CHeadSettings::HasExternalBias() const
{
    return m_bExternalBias && IsMolecularImagingApproach();
}

int CHeadSettings::GetApproachCode() const
{
    return GetApproachTypeCode(m_strApproach);
}

double CHeadSettings::GetPreamplifierGain() const
{
    const CIVVariableGainSettings* pVariableGain = GetIVVariableGainSettings();
    if (!pVariableGain)
        return m_lfPreamplifierGain;
    if (m_strPreamplifier == PREAMPLIFIER_DLPCA200)
        return pVariableGain->GetGain("mV/nA");
    if (m_strPreamplifier == PREAMPLIFIER_TOLVEX)
    {
        // A gain of 0 or less is no gain to divide by.
        const double lfGain = pVariableGain->GetGain("nA/V");
        return lfGain > 0.0 ? 1000.0 / lfGain : m_lfPreamplifierGain;
    }
    return m_lfPreamplifierGain;
}

bool CHeadSettings::UsesHighVoltageBias() const
{
    const CElectronics* pElectronics = GetElectronics();
    return GetLockIn(0) && pElectronics && pElectronics->IsHighVoltageBiasActive() &&
           HasSwitchableHighVoltageBias();
}

double CHeadSettings::GetBiasGain() const
{
    return UsesHighVoltageBias() ? m_lfHighVoltageBiasGain : m_lfBiasGain;
}

double CHeadSettings::GetBiasOffset() const
{
    return UsesHighVoltageBias() ? m_lfHighVoltageBiasOffset : m_lfBiasOffset;
}
