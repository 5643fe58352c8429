#pragma once

// The statistics of one frame of the fast acquisition mode, filled by the DSP thread from the
// frame's data block: per allowed channel (slot 0 and 1) its smallest, largest and mean raw value,
// and the words of the block's header that the savers and the values bar read.
class CFastAcqModeImageInfo
{
public:
    CFastAcqModeImageInfo() = default;
    virtual ~CFastAcqModeImageInfo() = default;

    // Two values per array, one per slot; iHeaderWord13 is the line order of the block.
    void Update(const int* piMinimum, const int* piMaximum, const int* piMean, int iHeaderWord4,
                int iHeaderWord5, int iHeaderWord13);
    // 0 for a slot other than 0 and 1.
    int GetMinimum(int iSlot) const;
    int GetMean(int iSlot) const;
    // The frame's slow-scan direction as its line order gives it; 1 counts as up, any other value
    // as down.
    int GetYDirection() const { return m_iLineOrder; }

    int m_aiMinimum[2] = {0, 0};
    int m_aiMaximum[2] = {0, 0};
    int m_aiMean[2] = {0, 0};
    int m_iHeaderWord4 = 0;
    int m_iHeaderWord5 = 0;
    // -1 when the lines are stored from the first line upward, otherwise from the last downward.
    int m_iLineOrder = 1;
};
