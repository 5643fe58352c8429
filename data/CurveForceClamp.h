#pragma once

#include "data/Curve.h"
#include "foundation/ObjectWithMutex.h"

// One signal of a force-clamp run: raw 16-bit samples at a fixed rate, shown as a decimated
// one-line view while the run goes on. It has no kind of its own: it is saved and read back as a
// generic curve.
class CCurveForceClamp : public CCurve
{
public:
    static constexpr const char* CLAMP_MUTEX_NAME = "Force Clamp Curve";
    // The buffer the networked multi-core board allows, and every other board (or none).
    static constexpr int MAX_SAMPLES_NETWORKED_BOARD = 3 << 20;
    static constexpr int MAX_SAMPLES_OTHER_BOARDS = 1 << 19;
    // The view shows one point per this many samples of the run, and never fewer points than this.
    static constexpr int SAMPLES_PER_VIEW_POINT = 4096;
    static constexpr int SMALLEST_VIEW = 16;

    // Axis texts name + "[#x]" and name + "[#y]"; rate -1, scale 1, no buffer.
    CCurveForceClamp(CString yName, CString yUnit, CString xName, CString xUnit, int iDrawingKind);
    // A copy of another force-clamp curve: its points, rate and scale, and a lock of its own. The
    // raw samples stay with the curve whose run recorded them.
    explicit CCurveForceClamp(const CCurveForceClamp* pSource);
    ~CCurveForceClamp() override;

    const char* GetRuntimeClassName() const override { return "CCurveForceClamp"; }
    static CGraph* CreateObject();
    bool IsGenericCurve() const override { return false; }

    void SetSampleRate(double lfRate) { m_lfSampleRate = lfRate; }
    double GetSampleRate() const { return m_lfSampleRate; }
    void SetScale(double lfScale) { m_lfScale = lfScale; }
    double GetScale() const { return m_lfScale; }

    // The largest run the acquisition's board can record.
    static int GetMaxSamples();
    // Prepares a run of the requested samples (at most GetMaxSamples): a view of one point per
    // SAMPLES_PER_VIEW_POINT samples, at least SMALLEST_VIEW, all (0, 0), and an empty buffer of
    // that many samples, which it returns; the samples of an earlier run are gone. Null when the
    // buffer could not be had.
    short* Init(int iRequested);
    // Appends the first word of each of the iPairs pairs (pPairs[2 k], pPairs[2 k + 1]), or the
    // second with bSecond, unless the block does not fit, and refreshes the view: display point i
    // shows sample (stored - 1) i / (points - 1). Nothing is shown while nothing is stored.
    void AddSamples(const short* pPairs, int iPairs, bool bSecond);
    // 0 when the lock could not be had.
    int GetStoredSampleCount();
    int GetCapacity() const { return m_iCapacity; }
    // Every stored sample as a point of a new plain curve with this curve's header, resampled to
    // iPoints by the "Redimension" process unless that is the stored count; the caller's. Null when
    // there is no memory, no lock or no resampling.
    CCurve* CreateFullCurve(int iPoints);

protected:
    // Taken before the curve's own lock; guards the buffer and the decimated view.
    CObjectWithMutex m_clampLock;
    double m_lfSampleRate = -1.0;
    short* m_pSamples = nullptr;
    int m_iCapacity = 0;
    int m_iStoredSamples = 0;
    double m_lfScale = 1.0;

private:
    static constexpr int CLAMP_MUTEX = 0;
    // The time of a sample in ms.
    double SampleTime(long long index) const { return static_cast<double>(index) / m_lfSampleRate * 1000.0; }
    // The view from the stored samples; the second lock is held.
    void RefreshView();
};
