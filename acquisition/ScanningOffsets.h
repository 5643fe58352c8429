#pragma once

#include <atomic>

// Where the scan sits: the X and Y offsets of the scan centre and the Z offset of the scanner, in
// nm. Every change of the XY offsets passes through ChangeXYOffset, which checks the range, has
// the live images re-padded, moves the scan centre and tells the scan bar; the Z offset is applied
// by the control unit. "X Offset" and "Y Offset" of section "Topo" persist; every run starts with
// a Z offset of 0. The drift correction of the DSP thread changes them too, so they are atomic.
class CScanningOffsets
{
public:
    // Reads the XY offsets; offsets that would need more than the head's voltage limit become 0.
    CScanningOffsets();
    // Writes "X Offset", "Y Offset" and "Z Offset".
    virtual ~CScanningOffsets();
    CScanningOffsets(const CScanningOffsets&) = delete;
    CScanningOffsets& operator=(const CScanningOffsets&) = delete;

    double GetXOffset() const { return m_lfXOffset; }
    double GetYOffset() const { return m_lfYOffset; }
    double GetZOffset() const { return m_lfZOffset; }
    // Store one value; with bNotify the scan bar and the drift-correction panel are told.
    void SetXOffset(double lfX, bool bNotify);
    void SetYOffset(double lfY, bool bNotify);
    void SetZOffsetValue(double lfZ, bool bNotify);
    void SetXYOffsetValues(double lfX, double lfY, bool bNotify = false);
    // The checked move of the scan centre; false only when nothing changed. An axis that the range
    // check refuses stays where it was, with a warning (posted to the acquisition frame from a
    // worker thread, which goes on at once).
    bool ChangeXYOffset(double lfX, double lfY, bool bForce, int iMoveMode);
    // Not range-checked; the control unit applies it (to the board with bApplyToBoard).
    void ChangeZOffset(double lfZ, bool bApplyToBoard);
    // With bOnlyWhenOutOfRange nothing while the offsets lie within the scanner's XY voltages.
    void MoveXYOffset(double lfX, double lfY, bool bOnlyWhenOutOfRange);

private:
    static void WarnRefused(const char* pszText);
    // The board's offset ramp when there is a microscope object, then the offsets stored.
    void MoveScanCentre(double lfX, double lfY, bool bForce);

    std::atomic<double> m_lfXOffset{0.0};
    std::atomic<double> m_lfYOffset{0.0};
    std::atomic<double> m_lfZOffset{0.0};
};
