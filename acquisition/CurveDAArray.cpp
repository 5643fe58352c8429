#include "acquisition/CurveDAArray.h"

#include <algorithm>
#include <new>

#include "acquisition/CurveAccessors.h"
#include "acquisition/CurveAcqSettings.h"
#include "foundation/Logger.h"

namespace
{
constexpr const char* KIND_NAMES[CURVE_KIND_COUNT] = {
    CURVE_KIND_NAME_FZ, CURVE_KIND_NAME_IZ, CURVE_KIND_NAME_IV, CURVE_KIND_NAME_ZV, CURVE_KIND_NAME_GC};
constexpr const char* VIRTUAL_NAMES[] = {"Decoupled Lateral Force", "Phase Shift", "Phase Shift (2)",
                                         "X Calibrated", "Y Calibrated"};

void Store(std::vector<float>& values, long long iIndex, float fValue)
{
    if (iIndex >= 0)
        values[static_cast<size_t>(iIndex)] = fValue;
}

float Load(const std::vector<float>& values, long long iIndex)
{
    return iIndex >= 0 ? values[static_cast<size_t>(iIndex)] : 0.0f;
}

// Sizes the array to the count; false, emptied, when there is no memory for it.
bool Resize(std::vector<float>& values, long long llCount, const char* pszCaller)
{
    try
    {
        std::vector<float>(static_cast<size_t>(std::max(0LL, llCount)), 0.0f).swap(values);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        values.clear();
        LogMessage(CString("[") + pszCaller + "] No memory for the acquired curves");
        return false;
    }
}
} // namespace

CCurveDAArray::CCurveDAArray(CCurveAcqSettings* pSettings, const CString& strKind)
    : m_strKind(strKind), m_pSettings(pSettings)
{
}

bool CCurveDAArray::Allocate(int iCurves, int iPoints)
{
    iCurves = std::max(0, iCurves);
    iPoints = std::max(0, iPoints);
    if (iCurves != m_iCurves || m_arrHistogram.size() != static_cast<size_t>(iCurves))
    {
        m_arrHistogram.assign(static_cast<size_t>(iCurves), 1);
        m_arrHistogramDirections[0] = m_arrHistogramDirections[1] = 1;
    }
    if (iCurves == m_iCurves && iPoints == m_iPoints && !m_arrForward.empty())
        return true;
    m_iCurves = iCurves;
    m_iPoints = iPoints;
    const long long llCount = (static_cast<long long>(iCurves) + 1) * CURVE_DA_CHANNELS * iPoints;
    if (Resize(m_arrForward, llCount, "CCurveDAArray::Allocate") &&
        Resize(m_arrBackward, llCount, "CCurveDAArray::Allocate"))
        return true;
    m_arrForward.clear();
    m_arrBackward.clear();
    m_iCurves = m_iPoints = 0;
    m_arrHistogram.clear();
    return false;
}

bool CCurveDAArray::AllocateIV(int iRows, int iIVPerPoint, int iIVPoints, bool bBackward)
{
    iRows = std::max(0, iRows);
    iIVPerPoint = std::max(0, iIVPerPoint);
    iIVPoints = std::max(0, iIVPoints);
    if (iRows == m_iIVRows && iIVPerPoint == m_iIVPerPoint && iIVPoints == m_iIVPoints &&
        bBackward == m_bIVBackward && !m_arrIVForward.empty())
        return true;
    m_iIVRows = iRows;
    m_iIVPerPoint = iIVPerPoint;
    m_iIVPoints = iIVPoints;
    m_bIVBackward = bBackward;
    const long long llCount = static_cast<long long>(iRows) * (iIVPerPoint + 1) * iIVPoints;
    m_arrIVBackward.clear();
    if (Resize(m_arrIVForward, llCount, "CCurveDAArray::AllocateIV") &&
        (!bBackward || Resize(m_arrIVBackward, llCount, "CCurveDAArray::AllocateIV")))
        return true;
    m_arrIVForward.clear();
    m_iIVRows = m_iIVPerPoint = m_iIVPoints = 0;
    m_bIVBackward = false;
    return false;
}

long long CCurveDAArray::CurveIndex(int iRow, int iChannel, int iPoint) const
{
    if (iRow < 0 || iRow > m_iCurves || iChannel < 0 || iChannel >= CURVE_DA_CHANNELS || iPoint < 0 ||
        iPoint >= m_iPoints || m_arrForward.empty())
        return -1;
    return (static_cast<long long>(iRow) * CURVE_DA_CHANNELS + iChannel) * m_iPoints + iPoint;
}

const float* CCurveDAArray::RowData(bool bForward, int iRow, int iSlot) const
{
    const long long llFirst = CurveIndex(iRow, iSlot, 0);
    if (llFirst < 0)
        return nullptr;
    return (bForward ? m_arrForward : m_arrBackward).data() + llFirst;
}

long long CCurveDAArray::IVIndex(int iRow, int iIV, int iPoint) const
{
    if (iRow < 0 || iRow >= m_iIVRows || iIV < 0 || iIV > m_iIVPerPoint || iPoint < 0 ||
        iPoint >= m_iIVPoints || m_arrIVForward.empty())
        return -1;
    return (static_cast<long long>(iRow) * (m_iIVPerPoint + 1) + iIV) * m_iIVPoints + iPoint;
}

void CCurveDAArray::SetForwardValue(int iRow, int iChannel, int iPoint, float fValue)
{
    Store(m_arrForward, CurveIndex(iRow, iChannel, iPoint), fValue);
}

void CCurveDAArray::SetBackwardValue(int iRow, int iChannel, int iPoint, float fValue)
{
    Store(m_arrBackward, CurveIndex(iRow, iChannel, iPoint), fValue);
}

void CCurveDAArray::SetIVForwardValue(int iRow, int iIV, int iPoint, float fValue)
{
    Store(m_arrIVForward, IVIndex(iRow, iIV, iPoint), fValue);
}

void CCurveDAArray::SetIVBackwardValue(int iRow, int iIV, int iPoint, float fValue)
{
    if (m_bIVBackward)
        Store(m_arrIVBackward, IVIndex(iRow, iIV, iPoint), fValue);
}

float CCurveDAArray::GetValue(int iRow, int iChannel, int iPoint) const
{
    return Load(m_arrForward, CurveIndex(iRow, iChannel, iPoint));
}

float CCurveDAArray::GetBackwardValue(int iRow, int iChannel, int iPoint) const
{
    return Load(m_arrBackward, CurveIndex(iRow, iChannel, iPoint));
}

float CCurveDAArray::GetIVValue(int iRow, int iIV, int iPoint) const
{
    return Load(m_arrIVForward, IVIndex(iRow, iIV, iPoint));
}

float CCurveDAArray::GetIVBackwardValue(int iRow, int iIV, int iPoint) const
{
    return m_bIVBackward ? Load(m_arrIVBackward, IVIndex(iRow, iIV, iPoint)) : 0.0f;
}

void CCurveDAArray::StoreCurve(int iRow, const CCurveAcqSettings* pSettings, StoreValue_t pfnStore)
{
    if (!pSettings || !pfnStore)
        return;
    // The arrays' own stores take a channel's points in one pass; any other store value by value.
    std::vector<float>* pRows = pfnStore == &CCurveDAArray::SetForwardValue    ? &m_arrForward
                                : pfnStore == &CCurveDAArray::SetBackwardValue ? &m_arrBackward
                                                                               : nullptr;
    for (int k = 0; k < CURVE_DA_CHANNELS; k++)
    {
        const std::vector<int>* pBuffer =
            k < CURVE_ACQUIRED_BUFFERS && k < static_cast<int>(pSettings->m_ppChannelData.size())
                ? &pSettings->m_ppChannelData[static_cast<size_t>(k)]
                : nullptr;
        const int iSamples = pBuffer ? std::min(m_iPoints, static_cast<int>(pBuffer->size())) : 0;
        if (pRows)
        {
            const long long llFirst = CurveIndex(iRow, k, 0);
            if (llFirst < 0)
                continue;
            float* pTarget = pRows->data() + llFirst;
            for (int p = 0; p < iSamples; p++)
                pTarget[p] = static_cast<float>((*pBuffer)[static_cast<size_t>(p)]);
            std::fill(pTarget + iSamples, pTarget + m_iPoints, 0.0f);
            continue;
        }
        for (int p = 0; p < m_iPoints; p++)
            (this->*pfnStore)(iRow, k, p,
                              p < iSamples ? static_cast<float>((*pBuffer)[static_cast<size_t>(p)]) : 0.0f);
    }
}

bool CCurveDAArray::IsUsedForHistogram(int i) const
{
    return i >= 0 && i < static_cast<int>(m_arrHistogram.size()) &&
           m_arrHistogram[static_cast<size_t>(i)] != 0;
}

void CCurveDAArray::SetUsedForHistogram(int i, bool bUsed)
{
    if (i >= 0 && i < static_cast<int>(m_arrHistogram.size()))
        m_arrHistogram[static_cast<size_t>(i)] = bUsed ? 1 : 0;
}

bool CCurveDAArray::IsHistogramDirection(int d) const
{
    return (d == 0 || d == 1) && m_arrHistogramDirections[d] != 0;
}

void CCurveDAArray::SetHistogramDirection(int d, bool bUsed)
{
    if (d == 0 || d == 1)
        m_arrHistogramDirections[d] = bUsed ? 1 : 0;
}

int CCurveDAArray::KindNumber() const
{
    for (int i = 0; i < CURVE_KIND_COUNT; i++)
        if (m_strKind == KIND_NAMES[i])
            return i;
    return -1;
}

bool CCurveDAArray::IsFZ() const
{
    return KindNumber() == CURVE_KIND_FZ;
}

bool CCurveDAArray::IsIZ() const
{
    return KindNumber() == CURVE_KIND_IZ;
}

bool CCurveDAArray::IsIV() const
{
    return KindNumber() == CURVE_KIND_IV;
}

bool CCurveDAArray::IsZV() const
{
    return KindNumber() == CURVE_KIND_ZV;
}

bool CCurveDAArray::IsGC() const
{
    return KindNumber() == CURVE_KIND_GC;
}

CFZDAData* CCurveDAArray::GetCurveDAData() const
{
    return ::GetCurveDAData(KindNumber());
}

CString CCurveDAArray::GetVirtualChannelName(int iType)
{
    if (iType < CURVE_DA_FIRST_VIRTUAL_SLOT || iType >= CURVE_DA_FIRST_VIRTUAL_SLOT + 5)
        return CString();
    return VIRTUAL_NAMES[iType - CURVE_DA_FIRST_VIRTUAL_SLOT];
}
