#pragma once

#include <atomic>

class CChannel;
class CDPRam;

// The values last applied to the three rear outputs ("Channel 12" to "Channel 14"), each in the
// unit its channel had then. The GUI thread writes them; the DSP thread reads them whenever it
// writes the scan parameters, so that the board holds the outputs during a scan. They last as long
// as the acquisition document and are not stored.
class CRearBNCData
{
public:
    static constexpr unsigned OUTPUTS = 3;

    virtual ~CRearBNCData() = default;

    // 0 for k outside 0 to 2; a value for such k is ignored.
    double GetOutputValue(unsigned k) const { return k < OUTPUTS ? m_lfOutputValue[k].load() : 0.0; }
    void SetOutputValue(unsigned k, double lfValue)
    {
        if (k < OUTPUTS)
            m_lfOutputValue[k] = lfValue;
    }
    // The output channel of rear output k, on the board's channel "Channel " and 12 + k; null
    // when there is none.
    static CChannel* FindOutputChannel(unsigned k);
    // The board's number of rear output k.
    static int GetDspOutput(unsigned k) { return 11 + static_cast<int>(k); }
    // Int parameters 213 + 2k (the value's DAC form in the channel's current unit) and 214 + 2k (1
    // when the channel exists and drives nothing else, so the board may hold it).
    void WriteToBoard(CDPRam& dpram) const;

    // The face's rear BNC bar shows the values an image header records (the lithography's too):
    // the reader gives output k's shown value, false while there is no bar. GUI thread.
    using BarReader = bool (*)(unsigned k, double* plfValue);
    static void SetBarReader(BarReader pfnReader) { s_pfnBarReader = pfnReader; }
    static bool ReadBarValue(unsigned k, double* plfValue)
    {
        return s_pfnBarReader && s_pfnBarReader(k, plfValue);
    }

    std::atomic<double> m_lfOutputValue[OUTPUTS] = {0.0, 0.0, 0.0};

private:
    static inline BarReader s_pfnBarReader = nullptr;
};
