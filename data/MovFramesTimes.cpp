#include "data/MovFramesTimes.h"

#include <cmath>
#include <cstdlib>

#include "data/ImageMovie.h"
#include "foundation/DateTime.h"
#include "foundation/ImageHeader.h"
#include "foundation/Logger.h"
#include "foundation/NumberTexts.h"
#include "foundation/UnitTexts.h"
#include "foundation/Units.h"

namespace
{
constexpr const char* UNIT_SECONDS = "s";
constexpr const char* UNIT_MILLISECONDS = "ms";

// The milliseconds of a time in its unit; the value itself when the unit is no time.
double InMilliseconds(const CMeasure& time)
{
    const double factor = ConvertUnitFactor(time.GetUnit(), UNIT_MILLISECONDS);
    return factor == -1.0 ? time.GetValue("") : time.GetValue("") * factor;
}

// Milliseconds as a measure in the unit of the reference time.
CMeasure MillisecondsIn(double lfMilliseconds, const CMeasure& reference)
{
    const double factor = ConvertUnitFactor(UNIT_MILLISECONDS, reference.GetUnit());
    return factor == -1.0 ? CMeasure(lfMilliseconds, UNIT_MILLISECONDS)
                          : CMeasure(lfMilliseconds * factor, reference.GetUnit());
}
} // namespace

CString CMovFramesTimes::KeyOf(int iNumber)
{
    return KEY_PREFIX + CString(" ") + FormatNameWithIndex("", iNumber);
}

int CMovFramesTimes::GetFrameNumber(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetCount())
    {
        LogMessage("[CMovFramesTimes::GetFrameNumber] There is no point %d", iIndex);
        return -1;
    }
    return m_arrFrames[iIndex];
}

int CMovFramesTimes::FindInterval(int iFrame) const
{
    for (int i = 0; i + 1 < GetCount(); ++i)
        if (m_arrFrames[i] <= iFrame && iFrame <= m_arrFrames[i + 1])
            return i;
    return 0;
}

CMeasure CMovFramesTimes::GetTime(int iFrame) const
{
    if (GetCount() == 0)
        return CMeasure(0.0, UNIT_SECONDS);
    const int i = FindInterval(iFrame);
    const CMeasure& t = m_arrTimes[i];
    const int f = m_arrFrames[i];
    if (f == iFrame)
        return t;
    const bool bNext = i + 1 < GetCount();
    if (bNext && m_arrFrames[i + 1] == iFrame)
        return m_arrTimes[i + 1];
    // The values are combined as stored, in the unit of the earlier point.
    if (bNext && m_arrFrames[i + 1] != f)
    {
        const double step = (m_arrTimes[i + 1].GetValue("") - t.GetValue("")) / (m_arrFrames[i + 1] - f);
        return CMeasure(t.GetValue("") + step * (iFrame - f), t.GetUnit());
    }
    // A single point at frame 0 gives no rate: its own time stands.
    if (bNext || f == 0)
        return t;
    return CMeasure(t.GetValue("") + t.GetValue("") / f * (iFrame - f), t.GetUnit());
}

void CMovFramesTimes::SetTime(int iFrame, const CMeasure& time)
{
    const int n = GetCount();
    if (n == 0 || iFrame > m_arrFrames[n - 1])
    {
        m_arrFrames.Add(iFrame);
        m_arrTimes.Add(time);
        return;
    }
    if (iFrame < m_arrFrames[0])
    {
        m_arrFrames.InsertAt(0, iFrame);
        m_arrTimes.InsertAt(0, time);
        return;
    }
    const int i = FindInterval(iFrame);
    if (m_arrFrames[i] == iFrame)
        m_arrTimes[i] = time;
    else if (i + 1 < n && m_arrFrames[i + 1] == iFrame)
        m_arrTimes[i + 1] = time;
    else
    {
        m_arrFrames.InsertAt(i + 1, iFrame);
        m_arrTimes.InsertAt(i + 1, time);
    }
}

bool CMovFramesTimes::SetTimeAt(int iIndex, const CMeasure& time)
{
    if (iIndex < 0 || iIndex >= GetCount())
    {
        LogMessage("[CMovFramesTimes::SetTimeAt] There is no point %d", iIndex);
        return false;
    }
    m_arrTimes[iIndex] = time;
    return true;
}

void CMovFramesTimes::RemoveAt(int iIndex)
{
    m_arrFrames.RemoveAt(iIndex);
    m_arrTimes.RemoveAt(iIndex);
}

void CMovFramesTimes::RemoveFrames(int iFrame, int iMode)
{
    if (GetCount() == 0)
        return;
    auto pin = [this](int f) { SetTime(f, GetTime(f)); };
    switch (iMode)
    {
    case 0:
    {
        if (iFrame == m_arrFrames[0])
            pin(iFrame + 1);
        else if (iFrame == m_arrFrames[GetLastIndex()])
            pin(iFrame - 1);
        else
            for (int neighbour : {iFrame - 1, iFrame + 1})
                if (m_pMovie && m_pMovie->IsFrameEnabled(neighbour))
                    pin(neighbour);
        const int i = FindInterval(iFrame);
        for (int k : {i + 1, i})
            if (k < GetCount() && m_arrFrames[k] == iFrame)
            {
                RemoveAt(k);
                break;
            }
        break;
    }
    case 1:
        pin(iFrame - 1);
        for (int k = GetLastIndex(); k >= 0; --k)
            if (m_arrFrames[k] > iFrame - 1)
                RemoveAt(k);
        break;
    case 2:
    {
        pin(iFrame + 1);
        for (int k = GetLastIndex(); k >= 0; --k)
            if (m_arrFrames[k] < iFrame + 1)
                RemoveAt(k);
        if (GetCount() == 0)
            break;
        const CMeasure first = m_arrTimes[0];
        for (int k = 0; k < GetCount(); ++k)
            m_arrTimes[k] = m_arrTimes[k] - first;
        break;
    }
    default:
        LogMessage("[CMovFramesTimes::RemoveFrames] Unknown mode %d", iMode);
        break;
    }
}

void CMovFramesTimes::ReadFromHeader()
{
    if (m_pMovie)
        ReadFromHeader(m_pMovie->GetHeader());
}

void CMovFramesTimes::ReadFromHeader(CImageHeader* pHeader)
{
    if (!pHeader)
        return;
    const double lfFrames =
        std::trunc(pHeader->GetNumber(CZoltImage::SECTION_GENERAL_INFO, CImageMovie::KEY_NUMBER_OF_FRAMES));
    if (!(lfFrames >= 1.0))
        return;
    m_arrFrames.RemoveAll();
    m_arrTimes.RemoveAll();
    const CStringsArray keys = pHeader->GetAllSectionKeys(SECTION);
    if (keys.GetSize() == 0)
    {
        CMeasure total = pHeader->GetMeasure(CZoltImage::SECTION_GENERAL_INFO, CImageMovie::KEY_TOTAL_TIME);
        if (total.GetUnit() == UNIT_TEXT_ARBITRARY)
            total.SetUnit(UNIT_SECONDS);
        m_arrFrames.Add(0);
        m_arrTimes.Add(CMeasure(0.0, total.GetUnit()));
        m_arrFrames.Add(static_cast<int>(std::min(lfFrames, 2147483647.0)) - 1);
        m_arrTimes.Add(total);
        return;
    }
    for (int k = 0; k < keys.GetSize(); ++k)
    {
        const int iBlank = keys[k].Find(' ');
        m_arrFrames.Add(iBlank < 0 ? 0 : std::atoi(keys[k].Mid(iBlank + 1)));
        m_arrTimes.Add(pHeader->GetMeasure(SECTION, keys[k]));
    }
}

void CMovFramesTimes::WriteToHeader(CImageHeader* pHeader) const
{
    if (!pHeader)
        return;
    ClearFramesSynchronization(pHeader);
    for (int i = 0; i < GetCount(); ++i)
    {
        const int iPosition = m_pMovie ? m_pMovie->GetFramePosition(m_arrFrames[i]) : m_arrFrames[i];
        pHeader->SetMeasure(SECTION, KeyOf(iPosition), m_arrTimes[i]);
    }
}

void CMovFramesTimes::WriteFramesTimes(CImageHeader* pHeader, const CArray<int>& frames,
                                       const CArray<CMeasure>& times)
{
    if (!pHeader)
        return;
    ClearFramesSynchronization(pHeader);
    for (int i = 0; i < frames.GetSize() && i < times.GetSize(); ++i)
        pHeader->SetMeasure(SECTION, KeyOf(frames[i]), times[i]);
}

void CMovFramesTimes::ClearFramesSynchronization(CImageHeader* pHeader)
{
    if (pHeader)
        pHeader->RemoveSection(SECTION);
}

CMeasure CMovFramesTimes::NextFrameTime(const CArray<int>& frames, const CArray<CMeasure>& times)
{
    const int n = std::min(frames.GetSize(), times.GetSize());
    if (n == 0)
        return CMeasure(0.0, UNIT_SECONDS);
    if (n == 1)
        return CMeasure(0.0, times[0].GetUnit());
    const CMeasure& t1 = times[n - 2];
    const CMeasure& t2 = times[n - 1];
    const int iFrames = frames[n - 1] - frames[n - 2];
    const double lfStep = iFrames != 0 ? (InMilliseconds(t2) - InMilliseconds(t1)) / iFrames : 0.0;
    return t2 + CMeasure(lfStep, UNIT_MILLISECONDS);
}

void CMovFramesTimes::AppendFramesTimes(CImageHeader* pHeader, const CGraph* pGraph)
{
    if (!pHeader || !pGraph)
        return;
    CMovFramesTimes own;
    own.ReadFromHeader(pHeader);
    const double lfFrames =
        std::trunc(pHeader->GetNumber(CZoltImage::SECTION_GENERAL_INFO, CImageMovie::KEY_NUMBER_OF_FRAMES));
    if (!(lfFrames >= 1.0) || own.GetCount() == 0)
        return;
    const int n = static_cast<int>(std::min(lfFrames, 2147483647.0));
    CArray<int> frames = own.m_arrFrames;
    CArray<CMeasure> times = own.m_arrTimes;
    const CDateTime start = CImageMovie::GetAcquisitionStartTime(pHeader);
    const CDateTime end =
        start.AddMilliseconds(static_cast<LONGLONG>(InMilliseconds(times[times.GetSize() - 1])));
    if (pGraph->IsMovie())
    {
        const auto* pMovie = static_cast<const CImageMovie*>(pGraph);
        CMovFramesTimes theirs = pMovie->GetFramesTimes();
        theirs.SetMovie(const_cast<CImageMovie*>(pMovie));
        // The movie's frames come behind the header's, as far as the capacity goes.
        if (pMovie->GetNumberOfFrames(true) + n >= CImageMovie::MAX_FRAMES)
        {
            const int iLast = pMovie->GetFrameOfPosition(CImageMovie::MAX_FRAMES - n);
            theirs.SetTime(iLast, theirs.GetTime(iLast));
            for (int k = theirs.GetLastIndex(); k >= 0; --k)
                if (theirs.m_arrFrames[k] > iLast)
                    theirs.RemoveAt(k);
        }
        const CDateTime theirStart = CImageMovie::GetAcquisitionStartTime(pMovie->GetHeader());
        CMeasure offset;
        if (end < theirStart)
            offset =
                MillisecondsIn(static_cast<double>((theirStart - start).GetTotalMilliseconds()), times[0]);
        else
            offset = NextFrameTime(frames, times);
        for (int k = 0; k < theirs.GetCount(); ++k)
        {
            frames.Add(pMovie->GetFramePosition(theirs.m_arrFrames[k]) + n);
            times.Add(offset + theirs.m_arrTimes[k]);
        }
    }
    else if (pGraph->IsImage())
    {
        const CDateTime imageTime = static_cast<const CZoltImage*>(pGraph)->GetAcquisitionTime();
        const int iLast = frames[frames.GetSize() - 1];
        if (!(imageTime < end))
        {
            frames.Add(iLast + 1);
            times.Add(
                MillisecondsIn(static_cast<double>((imageTime - start).GetTotalMilliseconds()), times[0]));
        }
        else
        {
            const CMeasure next = NextFrameTime(frames, times);
            if (n > 1)
            {
                frames[frames.GetSize() - 1] = iLast + 1;
                times[times.GetSize() - 1] = next;
            }
            else
            {
                frames.Add(iLast + 1);
                times.Add(next);
            }
        }
    }
    WriteFramesTimes(pHeader, frames, times);
}
