#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"

class CChannel;

// The settings of a spectroscopy-imaging acquisition, as far as the document's data sets and
// their saving read them: the mode, the ramp's wave and add-ons, the feedback between and during
// ramps, the ramped output channel and the recorded input channels, and which data set the views
// show. The acquisition document owns it; the channels are the document's.
class CSpectroscopyImagingSettings
{
public:
    // Combinations of image direction and ramp direction the views show.
    static constexpr int KIND_FORWARD_FORWARD_RAMPS = 0;
    static constexpr int WAVE_RAMP = 0;
    static constexpr int WAVE_SINE = 1;
    static constexpr int WAVE_STAIRS = 2;

    CSpectroscopyImagingSettings() = default;
    CSpectroscopyImagingSettings(const CSpectroscopyImagingSettings&) = delete;
    CSpectroscopyImagingSettings& operator=(const CSpectroscopyImagingSettings&) = delete;
    virtual ~CSpectroscopyImagingSettings() = default;

    CString GetScanningMode() const { return m_strScanningMode; }
    int GetWaveType() const { return m_iWaveType; }
    bool IsForwardAndBackward() const { return m_bForwardAndBackward; }
    // Clearing it also clears the feedback between the forward and the backward ramp.
    void SetForwardAndBackward(bool bForwardAndBackward);
    // Percent of the ramp span; a negative value becomes 0.
    int GetStartRampAddOn() const { return m_iStartRampAddOn; }
    void SetStartRampAddOn(int iPercent);
    int GetEndRampAddOn() const { return m_iEndRampAddOn; }
    void SetEndRampAddOn(int iPercent);

    // The channel of an input slot; null for a slot outside the list.
    CChannel* GetInputChannel(int i) const;
    void AddInputChannel(CChannel* pChannel) { m_arrInputChannels.Add(pChannel); }
    CChannel* GetOutputChannel() const { return m_pOutputChannel; }
    void SetOutputChannel(CChannel* pChannel) { m_pOutputChannel = pChannel; }

    // The index of the set the views show; a negative stored index is first made 0.
    int GetCurrentChannelIndex();
    void SetCurrentChannelIndex(int iIndex) { m_iCurrentChannelIndex = iIndex; }

    // "CITS", "Force Volume", "CITM" or "Custom".
    CString m_strScanningMode;
    // WAVE_RAMP, WAVE_SINE or WAVE_STAIRS.
    int m_iWaveType = WAVE_RAMP;
    bool m_bActive = false;
    bool m_bFeedbackOnBetweenPoints = false;
    bool m_bFeedbackOnDuringRamp = false;
    bool m_bFeedbackOnBetweenRamps = false;
    // The combination of image and ramp direction the views show, 0 to 3.
    int m_iShownDataKind = KIND_FORWARD_FORWARD_RAMPS;

    // The ramp plot.
    // The views show the forward image direction (combinations 0 and 1).
    bool IsShowForward() const { return m_iShownDataKind < 2; }
    // The pixel whose ramp is plotted: its column ("Ramp Plot Column", kept below the topography's
    // points by the settings page) and its line, the newest one drawn (not saved).
    int m_iRampPlotColumn = 0;
    int m_iRampPlotLine = 0;

private:
    bool m_bForwardAndBackward = false;
    int m_iStartRampAddOn = 0;
    int m_iEndRampAddOn = 0;
    int m_iCurrentChannelIndex = 0;
    CChannel* m_pOutputChannel = nullptr;
    CArray<CChannel*> m_arrInputChannels;
};
