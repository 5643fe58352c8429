#pragma once

#include <atomic>

#include "foundation/ObjectWithMutex.h"
#include "platform/win/Array.h"

// Settings section of the atom tracking in the main settings file.
inline constexpr const char* ATOM_TRACKING_SECTION = "Atom Tracking";
// Int and float action parameters of DO_ATOM_TRACKING.
inline constexpr int ATOM_TRACKING_PARAMETER_RADIUS = 43;
inline constexpr int ATOM_TRACKING_PARAMETER_STEP = 44;
inline constexpr int ATOM_TRACKING_PARAMETER_CIRCLE_CONSTANT = 45;
inline constexpr int ATOM_TRACKING_PARAMETER_SAMPLES = 185;
inline constexpr int ATOM_TRACKING_PARAMETER_ITERATIONS = 186;
inline constexpr int ATOM_TRACKING_PARAMETER_POINTS = 187;
inline constexpr int ATOM_TRACKING_PARAMETER_ALGORITHM = 188;

// The acquisition document's atom tracking: the board runs the tracking (DO_ATOM_TRACKING); this
// object writes its parameters into the mailbox, records the positions the board reports, fits
// the sample's lateral drift from them and, when tracking ends, moves the scan offsets by the
// distance the tracked feature travelled. Mutex 0 guards the five sample arrays and
// m_iNumSamples, which always agree in length; the board's data thread appends under it while it
// holds the board's queue mutex, so nothing here takes a board mutex while holding mutex 0.
class CAtomTrackingData : public CObjectWithMutex
{
public:
    // Reads the eight settings of ATOM_TRACKING_SECTION from the main settings file, when there
    // is one.
    CAtomTrackingData();
    // Writes them back.
    ~CAtomTrackingData() override;

    // With bRefreshPanel the atom-tracking panel, when it exists, refreshes its ON button (on the
    // GUI thread: a worker's call is queued there).
    void SetLockedByCurves(bool bActive, bool bRefreshPanel);
    // The seven tracking parameters into the mailbox; only words that changed reach the board. A
    // "Frequency" of 0 or less (or not a number) writes none of them and is logged.
    void SendParameters();
    // DO_NOTHING, the parameters, then DO_ATOM_TRACKING.
    void Start();
    // Board's data thread: one report, positions in DAC units and the board's time in ms, stored
    // in nm and in whole seconds (999 ms is 0 s).
    void AddPoint(int iX, int iY, int iTimeMs, int iDriftX, int iDriftY);
    // The drift velocity (nm/s) of the last two thirds of the series, fitted by a line against
    // time, kept and told to the drift-correction panel; nothing for fewer than 2 samples or no
    // elapsed second.
    void EstimateDriftRate();
    // The velocity the last update found; 0 before one.
    double GetDriftVelocityX() const { return m_lfDriftVelocityX; }
    double GetDriftVelocityY() const { return m_lfDriftVelocityY; }
    // The board's offsets and the scan offsets move by the tracked displacement from the start
    // offsets; nothing for fewer than 2 samples. Without bUseTrackedOffsets the drift correction
    // applies the offsets of the topography bar instead.
    void ApplyDrift(bool bUseTrackedOffsets);
    // With bApply the drift is applied first and the new series starts at the scan offsets then in
    // force; the samples are cleared in every case.
    void Reset(bool bApply, bool bUseTrackedOffsets);
    // On: a new series from the current scan offsets. Off: the whole series' drift is applied.
    void SetActive(bool bOn);

    bool m_bTrackingOn = false;
    bool m_bCurveAcquisitionActive = false;
    // The panel stops tracking when the board leaves DO_ATOM_TRACKING while this is set.
    bool m_bWatchAction = true;
    // Circumference (true) or spiral path; circumference searching the maximum (false) or minimum.
    bool m_bAlgorithm = false;
    bool m_bAlgorithmCircleSign = false;
    int m_iPoints = 0;
    int m_iIterations = 0;
    int m_iNumSamples = 0;
    // nm, Hz, nm.
    double m_lfRadius = 0.0;
    double m_lfFrequency = 0.0;
    double m_lfStep = 0.0;
    // The scan offsets (nm) when the current series began.
    double m_lfStartOffsetX = 0.0;
    double m_lfStartOffsetY = 0.0;
    double m_lfCircleCteProp = 0.0;
    // nm, nm, whole seconds, nm, nm; the drift is fitted on the last pair.
    CArray<double> m_arrX;
    CArray<double> m_arrY;
    CArray<double> m_arrTime;
    CArray<double> m_arrDriftX;
    CArray<double> m_arrDriftY;

private:
    std::atomic<double> m_lfDriftVelocityX{0.0};
    std::atomic<double> m_lfDriftVelocityY{0.0};
};
