#include "devices/MinichillerRegulator.h"

#include <vector>

#include "devices/Minichiller.h"
#include "foundation/LeastSquaresFits.h"

void CMinichillerRegulator::Enable(bool bEnable)
{
    m_bEnabled = bEnable;
    if (!bEnable)
        return;
    m_lfIntegral = 0.0;
    m_lfOutput = m_pChiller->GetStoredSetPoint();
}

double CMinichillerRegulator::GetMeasuredTemperature() const
{
    const CTemperatureController* pSource = m_pChiller->GetSampleSource();
    return pSource ? pSource->GetStoredTemperature() : 0.0;
}

void CMinichillerRegulator::Step()
{
    if (!m_bEnabled || !m_pChiller->GetSampleSource())
        return;
    const double lfError = m_lfDesiredTemperature - GetMeasuredTemperature();
    m_lfIntegral += lfError * STEP_TIME;
    m_arrErrors.push_back(lfError);
    if (m_arrErrors.size() > ERROR_WINDOW)
        m_arrErrors.pop_front();
    const int n = static_cast<int>(m_arrErrors.size());
    std::vector<double> arrX(m_arrErrors.size());
    for (int i = 0; i < n; ++i)
        arrX[static_cast<size_t>(i)] = i;
    const std::vector<double> arrY(m_arrErrors.begin(), m_arrErrors.end());
    double lfSlope = 0.0;
    double lfIntercept = 0.0;
    LinearRegression(arrX.data(), arrY.data(), n, &lfSlope, &lfIntercept);
    m_lfOutput += m_lfI * m_lfIntegral + m_lfP * lfError + m_lfD * lfSlope / STEP_TIME;
    // Without a range read from the unit there is nothing to hold the output in: bounds of 0 and 0
    // would pin the chiller at 0 degrees.
    double lfLower = 0.0;
    double lfUpper = 0.0;
    if (m_pChiller->GetSetPointRange(&lfLower, &lfUpper))
    {
        if (m_lfOutput < lfLower)
            m_lfOutput = lfLower;
        if (m_lfOutput > lfUpper)
            m_lfOutput = lfUpper;
    }
    m_pChiller->SetSetPoint(m_lfOutput);
}
