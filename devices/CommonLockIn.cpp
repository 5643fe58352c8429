#include "devices/CommonLockIn.h"

#include <cmath>
#include <new>

#include "devices/PLL.h"
#include "foundation/Logger.h"
#include "foundation/Rounding.h"

namespace
{
constexpr double HZ_PER_MHZ = 1e6;
constexpr float FULL_TURN_DEGREES = 360.0f;
} // namespace

CCommonLockIn::CCommonLockIn(int iIndex) : m_iIndex(iIndex) {}

CCommonLockIn::~CCommonLockIn()
{
    DeletePLL();
}

void CCommonLockIn::Initialize()
{
    if (m_pPLL)
        return;
    m_pPLL = new (std::nothrow) CPLL(this);
    if (!m_pPLL)
        LogMessage("[CCommonLockIn::Initialize] Out of memory for the PLL of lock-in %d", m_iIndex);
}

void CCommonLockIn::DeletePLL()
{
    delete m_pPLL;
    m_pPLL = nullptr;
}

void CCommonLockIn::SetAmplitude(float fVolts, BOOL /*bNotify*/, BOOL /*bFlag*/)
{
    m_fAmplitude = fVolts;
}

bool CCommonLockIn::SetFrequencyHz(double lfHz, int /*iApply*/, int /*iB*/, int /*iC*/, BOOL /*bNotify*/)
{
    m_iFreq = SaturateToInt(m_lfWord * lfHz / (m_lfCrystalFrequency * HZ_PER_MHZ));
    return true;
}

double CCommonLockIn::GetFrequency() const
{
    return m_lfCrystalFrequency * HZ_PER_MHZ * m_iFreq / m_lfWord;
}

float CCommonLockIn::SetPhase(float fDegrees, BOOL /*bFlag1*/, BOOL /*bFlag2*/)
{
    if (std::isfinite(fDegrees))
    {
        float fPhase = std::fmod(fDegrees, FULL_TURN_DEGREES);
        if (fPhase < 0.0f)
            fPhase += FULL_TURN_DEGREES;
        // -1e-9 comes back as 360 from the addition.
        m_fPhase = fPhase < FULL_TURN_DEGREES ? fPhase : 0.0f;
    }
    return m_fPhase;
}

int CCommonLockIn::SetFilterOut(int iValue, BOOL /*bFlag*/)
{
    m_iFilterOut = iValue;
    return m_iFilterOut;
}

void CCommonLockIn::SetGainIn(int iIndex, BOOL /*bFlag*/)
{
    m_iGainIn = iIndex;
}

void CCommonLockIn::ApplyGainOutX(int iIndex, BOOL /*bFlag*/)
{
    m_iGainOutX = iIndex;
}

void CCommonLockIn::ApplyGainOutY(int iIndex, BOOL /*bFlag*/, BOOL /*bNotify*/)
{
    m_iGainOutY = iIndex;
}

void CCommonLockIn::SetAmplitudeForDSP(int iCode)
{
    m_iInputMode = iCode;
}

void CCommonLockIn::SetGeneralConmutationIn(bool bOn, BOOL /*bPauseFeedback*/)
{
    m_bGeneralConmutationIn = bOn;
}
