#pragma once

// The drift correction of the acquisition document, as far as atom tracking asks for it yet: the
// move of the scan offsets to where the tracked feature went.
class CDriftCorrectionSettings
{
public:
    CDriftCorrectionSettings() = default;
    virtual ~CDriftCorrectionSettings() = default;
    CDriftCorrectionSettings(const CDriftCorrectionSettings&) = delete;
    CDriftCorrectionSettings& operator=(const CDriftCorrectionSettings&) = delete;

    // Nothing while the discrete correction is on, since it owns the offsets then. Otherwise the
    // DSP thread is held idle meanwhile (and given its action back when it had one), the scan
    // offsets become (lfX, lfY) nm with bUseGiven, and the board gets its mailbox action back.
    // Without bUseGiven the offsets stay as they are.
    void MoveScanOffsets(bool bUseGiven, double lfX, double lfY);

    // The discrete XY correction is on.
    bool m_bDiscrete = false;
};
