#include "data/CurveForceClamp.h"

#include <algorithm>
#include <memory>
#include <new>

#include "acquisition/GlobalAccessors.h"
#include "data/CurveRedimensionProcess.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"

CCurveForceClamp::CCurveForceClamp(CString yName, CString yUnit, CString xName, CString xUnit,
                                   int iDrawingKind)
    : CCurve(xUnit, yUnit, iDrawingKind), m_clampLock(CLAMP_MUTEX_NAME, 1)
{
    SetXAxisText(CFormattedString(xName + "[#x]", true));
    SetYAxisText(CFormattedString(yName + "[#y]", true));
}

CCurveForceClamp::CCurveForceClamp(const CCurveForceClamp* pSource)
    : CCurve(pSource), m_clampLock(CLAMP_MUTEX_NAME, 1), m_lfSampleRate(pSource->m_lfSampleRate),
      m_lfScale(pSource->m_lfScale)
{
}

CCurveForceClamp::~CCurveForceClamp()
{
    delete[] m_pSamples;
}

CGraph* CCurveForceClamp::CreateObject()
{
    return new CCurveForceClamp("Z", "nm", "Time", "ms", 0);
}

int CCurveForceClamp::GetMaxSamples()
{
    return IsDspC6678() ? MAX_SAMPLES_NETWORKED_BOARD : MAX_SAMPLES_OTHER_BOARDS;
}

short* CCurveForceClamp::Init(int iRequested)
{
    const int samples = std::clamp(iRequested, 0, GetMaxSamples());
    const int points = std::max(samples / SAMPLES_PER_VIEW_POINT, SMALLEST_VIEW);
    SetSize(1, points, true);
    for (int i = 0; i < GetNumberOfPoints(-1) && GetNumberOfLines() > 0; ++i)
        SetPoint(0, i, 0.0, 0.0);
    // The run has not started, but a late block of the last one must not meet a freed buffer.
    if (!m_clampLock.LockMutex(CLAMP_MUTEX, "CCurveForceClamp::Init"))
        return nullptr;
    delete[] m_pSamples;
    m_pSamples = new (std::nothrow) short[static_cast<std::size_t>(samples)];
    m_iCapacity = m_pSamples ? samples : 0;
    m_iStoredSamples = 0;
    if (!m_pSamples)
        LogMessage("[CCurveForceClamp::Init] No memory for %d samples", samples);
    short* pBuffer = m_pSamples;
    m_clampLock.ReleaseMutex(CLAMP_MUTEX);
    return pBuffer;
}

void CCurveForceClamp::AddSamples(const short* pPairs, int iPairs, bool bSecond)
{
    if (!m_clampLock.LockMutex(CLAMP_MUTEX, "CCurveForceClamp::AddSamples"))
        return;
    // A block that does not fit is dropped whole; the view is refreshed all the same.
    if (m_pSamples && pPairs && iPairs >= 0 &&
        static_cast<long long>(m_iStoredSamples) + iPairs <= static_cast<long long>(m_iCapacity))
    {
        const int word = bSecond ? 1 : 0;
        for (int k = 0; k < iPairs; ++k)
            m_pSamples[m_iStoredSamples + k] = pPairs[2 * static_cast<std::size_t>(k) + word];
        m_iStoredSamples += iPairs;
    }
    RefreshView();
    UpdateLimits(false);
    m_clampLock.ReleaseMutex(CLAMP_MUTEX);
}

void CCurveForceClamp::RefreshView()
{
    const long long stored = m_iStoredSamples;
    if (stored == 0 || GetNumberOfLines() < 1)
        return;
    const long long points = GetNumberOfPoints(0);
    for (long long i = 0; i < points; ++i)
    {
        // The product overflows 32 bits on the networked board's runs.
        const long long index = points > 1 ? (stored - 1) * i / (points - 1) : 0;
        SetPoint(0, static_cast<int>(i), SampleTime(index), m_pSamples[index] * m_lfScale);
    }
}

int CCurveForceClamp::GetStoredSampleCount()
{
    if (!m_clampLock.LockMutex(CLAMP_MUTEX, "CCurveForceClamp::GetStoredSampleCount"))
        return 0;
    const int stored = m_iStoredSamples;
    m_clampLock.ReleaseMutex(CLAMP_MUTEX);
    return stored;
}

CCurve* CCurveForceClamp::CreateFullCurve(int iPoints)
{
    std::unique_ptr<CCurve> pFull;
    try
    {
        pFull = std::make_unique<CCurve>("", "", 0);
    }
    catch (const std::bad_alloc&)
    {
        LogMessage("[CCurveForceClamp::CreateFullCurve] No memory for the full curve");
        return nullptr;
    }
    if (!m_clampLock.LockMutex(CLAMP_MUTEX, "CCurveForceClamp::CreateFullCurve"))
        return nullptr;
    UpdateLimits(false);
    const int stored = m_iStoredSamples;
    pFull->GetHeader()->Copy(*GetHeader());
    pFull->GetHeader()->SetInt(SECTION_GENERAL, KEY_NUMBER_OF_POINTS, stored);
    const bool bSized = pFull->SetSize(1, stored, true) != FALSE;
    if (bSized && stored > 0)
    {
        double* pX = pFull->GetXLine(0);
        double* pY = pFull->GetYLine(0);
        for (int i = 0; i < stored; ++i)
        {
            pX[i] = SampleTime(i);
            pY[i] = m_pSamples[i] * m_lfScale;
        }
    }
    m_clampLock.ReleaseMutex(CLAMP_MUTEX);
    if (!bSized)
        return nullptr;
    pFull->UpdateLimits(false);
    if (iPoints == stored)
        return pFull.release();
    return RunCurveRedimensionProcess(pFull.get(), iPoints);
}
