#pragma once

#include "foundation/Measure.h"
#include "foundation/StringsArray.h"
#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

class CChannel;
class CChannelsManager;

// The settings of a spectroscopy-imaging acquisition: a map in which, at every topography point
// of a scan line, the tip stops and an output channel is ramped while up to three input channels
// are recorded. Four scanning modes ("CITS", "Force Volume", "CITM", "Custom") keep their own
// values in sections of the main settings file named after them; switching the mode saves the old
// set and loads the new one. The acquisition document owns it; the channels are its managers'.
// No lock guards it: the GUI thread edits it.
class CSpectroscopyImagingSettings
{
public:
    // Combinations of image direction and ramp direction the views show.
    static constexpr int KIND_FORWARD_FORWARD_RAMPS = 0;
    static constexpr int WAVE_RAMP = 0;
    static constexpr int WAVE_SINE = 1;
    static constexpr int WAVE_STAIRS = 2;

    static constexpr char MODE_CITS[] = "CITS";
    static constexpr char MODE_FORCE_VOLUME[] = "Force Volume";
    static constexpr char MODE_CITM[] = "CITM";
    static constexpr char MODE_CUSTOM[] = "Custom";
    // The section that names the current mode, and its key.
    static constexpr char SECTION_SPECTROSCOPY_IMAGING[] = "Spectroscopy Imaging";
    static constexpr char KEY_SCANNING_MODE[] = "Scanning Mode";

    // Input slots a load makes, and the most that count as enabled.
    static constexpr int INPUT_SLOTS = 3;
    // One scan line of every ramp of every enabled input, plus its topography, fills at most this
    // many values of the board's buffer.
    static constexpr int DATA_BUFFER_VALUES = 0x80000;
    static constexpr int MAX_POINTS = 4096;
    // GetPointLimit's kinds.
    static constexpr int LIMIT_INPUT_CHANNELS = 0;
    static constexpr int LIMIT_TOPOGRAPHY_POINTS = 1;
    static constexpr int LIMIT_RAMP_POINTS = 2;

    // Channels come from the given managers, or, for a null one, from the acquisition document's
    // at the time they are looked up. Reads the current mode from the main settings file and loads
    // its section; without a stored mode that is "Custom".
    explicit CSpectroscopyImagingSettings(CChannelsManager* pInputs = nullptr,
                                          CChannelsManager* pOutputs = nullptr);
    CSpectroscopyImagingSettings(const CSpectroscopyImagingSettings&) = delete;
    CSpectroscopyImagingSettings& operator=(const CSpectroscopyImagingSettings&) = delete;
    // Saves the current mode's values and the mode's name.
    virtual ~CSpectroscopyImagingSettings();

    // The mode.
    CString GetScanningMode() const { return m_strScanningMode; }
    // Nothing for the current name (compared exactly); otherwise, with bSaveCurrent, the current
    // values go into the old mode's section first. A name outside the four, or not available with
    // the current head, becomes "Custom"; then the new section is loaded.
    void SetScanningMode(const CString& name, bool bSaveCurrent);
    // "Force Volume" only without an STM head, "CITM" only with one; every other name is available.
    static bool IsScanningModeAvailable(const CString& name);
    static CStringArray GetScanningModes();
    // The current mode's section of the main settings file; nothing without one (Load then gives
    // every value its type's default through the setters).
    void Load();
    void Save() const;

    // The ramp, in the output channel's current unit.
    CMeasure GetRampStart() const { return m_measureRampStart; }
    void SetRampStart(const CMeasure& value) { m_measureRampStart = value; }
    CMeasure GetRampEnd() const { return m_measureRampEnd; }
    void SetRampEnd(const CMeasure& value) { m_measureRampEnd = value; }
    // Used when the ramp starts from the feedback point: its length, whose sign is its direction,
    // and its start relative to the feedback point's value.
    CMeasure GetRampAmplitude() const { return m_measureRampAmplitude; }
    void SetRampAmplitude(const CMeasure& value) { m_measureRampAmplitude = value; }
    CMeasure GetRampStartOffset() const { return m_measureRampStartOffset; }
    void SetRampStartOffset(const CMeasure& value) { m_measureRampStartOffset = value; }
    // The ramp measures' values as they were last handed to the board, each in its own unit.
    double m_lfSentRampStart = 0.0;
    double m_lfSentRampEnd = 0.0;
    double m_lfSentRampAmplitude = 0.0;
    double m_lfSentRampStartOffset = 0.0;

    // The counts; each setter raises a value below its minimum to it.
    int GetRampPoints() const { return m_iRampPoints; }
    void SetRampPoints(int iPoints);
    int GetBackwardRampPoints() const { return m_iBackwardRampPoints; }
    void SetBackwardRampPoints(int iPoints);
    int GetSamplesPerRampPoint() const { return m_iSamplesPerRampPoint; }
    void SetSamplesPerRampPoint(int iSamples);
    int GetStabilizationSamplesFeedbackOff() const { return m_iStabilizationSamplesFeedbackOff; }
    void SetStabilizationSamplesFeedbackOff(int iSamples);
    int GetTopographyPoints() const { return m_iTopographyPoints; }
    void SetTopographyPoints(int iPoints);
    int GetSamplesPerTopoPoint() const { return m_iSamplesPerTopoPoint; }
    void SetSamplesPerTopoPoint(int iSamples);
    int GetStabilizationSamplesFeedbackOn() const { return m_iStabilizationSamplesFeedbackOn; }
    void SetStabilizationSamplesFeedbackOn(int iSamples);
    // Percent of the ramp span; a negative value becomes 0.
    int GetStartRampAddOn() const { return m_iStartRampAddOn; }
    void SetStartRampAddOn(int iPercent);
    int GetEndRampAddOn() const { return m_iEndRampAddOn; }
    void SetEndRampAddOn(int iPercent);

    int GetWaveType() const { return m_iWaveType; }
    void SetWaveType(int iWaveType) { m_iWaveType = iWaveType; }
    bool IsForwardAndBackward() const { return m_bForwardAndBackward; }
    // Clearing it also clears the feedback between the forward and the backward ramp.
    void SetForwardAndBackward(bool bForwardAndBackward);
    // The ramp is given by start offset and amplitude instead of start and end.
    bool IsStartFromFeedbackPoint() const { return m_bStartFromFeedbackPoint; }
    void SetStartFromFeedbackPoint(bool bFromFeedbackPoint)
    {
        m_bStartFromFeedbackPoint = bFromFeedbackPoint;
    }
    bool IsShowRampPlot() const { return m_bShowRampPlot; }
    void SetShowRampPlot(bool bShow) { m_bShowRampPlot = bShow; }
    bool IsSmooth() const { return m_bSmooth; }
    void SetSmooth(bool bSmooth) { m_bSmooth = bSmooth; }
    // The output stays on whatever the stored flag: always when the ramp drives primary channel
    // "Channel 4", and in mode "CITM".
    bool IsBiasAlwaysOn() const;
    void SetBiasAlwaysOn(bool bAlwaysOn) { m_bBiasAlwaysOn = bAlwaysOn; }
    bool IsGoBackInSpectroscopyMode() const { return m_bGoBackInSpectroscopyMode; }
    void SetGoBackInSpectroscopyMode(bool bGoBack) { m_bGoBackInSpectroscopyMode = bGoBack; }
    bool IsNormalForceOffsetCorrection() const { return m_bNormalForceOffsetCorrection; }
    void SetNormalForceOffsetCorrection(bool bCorrect) { m_bNormalForceOffsetCorrection = bCorrect; }
    // In DSP sampling periods.
    int GetWaitingTime() const { return m_iWaitingTime; }
    void SetWaitingTime(int iPeriods) { m_iWaitingTime = iPeriods; }
    double GetDraggingFactor() const { return m_lfDraggingFactor; }
    void SetDraggingFactor(double lfFactor) { m_lfDraggingFactor = lfFactor; }

    // The input channel the limit watches, and its value in that channel's unit. A null channel
    // becomes the first acquired primary input channel; the value takes the channel's unit.
    CChannel* GetLimitChannel() const { return m_pLimitChannel; }
    void SetLimitChannel(CChannel* pChannel);
    bool IsLimitActive() const { return m_bLimitActive; }
    void SetLimitActive(bool bActive) { m_bLimitActive = bActive; }
    CMeasure GetLimitValue() const { return m_measureLimitValue; }
    void SetLimitValue(const CMeasure& value) { m_measureLimitValue = value; }

    // The input slots. A slot outside the list reads null and disabled, and a write to it is
    // ignored (logged). A null channel stored becomes the first acquired primary input channel.
    CChannel* GetInputChannel(int i) const;
    void SetInputChannel(CChannel* pChannel, int i);
    bool IsInputChannelEnabled(int i) const;
    // Slot 0 stays enabled.
    void EnableInputChannel(int i, bool bEnable);
    void AddInputChannel(CChannel* pChannel);
    void RemoveInputChannels() { m_arrInputChannels.RemoveAll(); }
    void AddInputChannelEnableFlag(bool bEnabled) { m_arrInputChannelEnabled.Add(bEnabled ? TRUE : FALSE); }
    int GetInputChannelCount() const { return static_cast<int>(m_arrInputChannels.GetSize()); }
    // The enabled flags among slots 0 to 2; 0 with bOnlyWhenActive while imaging is off.
    int GetEnabledInputChannelCount(bool bOnlyWhenActive) const;

    // The channel the ramp drives; a null one becomes the output manager's channel at index 4
    // with an STM head, 3 otherwise. The four ramp measures take its current unit, keeping their
    // values.
    CChannel* GetOutputChannel() const { return m_pOutputChannel; }
    void SetOutputChannel(CChannel* pChannel);
    // The unit the viewers show the ramp axis in: always one the output channel has, else its
    // current unit.
    CString GetOutputChannelUnitForViewer() const { return m_strOutputChannelUnitForViewer; }
    void SetOutputChannelUnitForViewer(const CString& unit);

    // The input channel the acquisition views show, and its index in the toolbar's list.
    CChannel* GetCurrentChannel() const { return m_pCurrentChannel; }
    void SetCurrentChannel(CChannel* pChannel, int iIndex);
    // The index of the set the views show; a negative stored index is first made 0.
    int GetCurrentChannelIndex();
    void SetCurrentChannelIndex(int iIndex) { m_iCurrentChannelIndex = iIndex; }

    // The values for the board, as DAC counts of the output channel (the limit's of the limit
    // channel) within +-32767; the amplitude, which may span the full range, within +-65536.
    // 0 without the channel.
    int GetRampStartDAC() const;
    int GetRampEndDAC() const;
    int GetRampStartOffsetDAC() const;
    int GetRampAmplitudeDAC() const;
    int GetLimitValueDAC() const;

    // The names of the connected input channels acquired now, in the manager's order.
    CStringArray GetAcquiredInputChannelNames() const;
    // The names of the connected output channels a ramp may drive: not on primary channels 1, 2,
    // 5 or 6.
    CStringArray GetRampOutputChannelNames() const;

    // The most input channels, topography points or ramp points per direction (by kind) that let
    // one scan line fit the board's buffer; 0 for another kind.
    int GetPointLimit(int iKind) const;
    // One scan line of the enabled inputs fits the buffer; always while imaging is off.
    bool FitsInDataBuffer() const;

    // "CITS", "Force Volume", "CITM" or "Custom".
    CString m_strScanningMode;
    // WAVE_RAMP, WAVE_SINE or WAVE_STAIRS.
    int m_iWaveType = WAVE_RAMP;
    // Spectroscopy imaging is switched on; never stored.
    bool m_bActive = false;
    bool m_bFeedbackOnBetweenPoints = false;
    bool m_bFeedbackOnDuringRamp = false;
    bool m_bFeedbackOnBetweenRamps = false;
    // The combination of image and ramp direction the views show, 0 to 3.
    int m_iShownDataKind = KIND_FORWARD_FORWARD_RAMPS;
    // The forward-scan acquisition view is the visible one.
    bool m_bForwardScanShown = true;

    // The ramp plot.
    // The views show the forward image direction (combinations 0 and 1).
    bool IsShowForward() const { return m_iShownDataKind < 2; }
    // The pixel whose ramp is plotted: its column ("Ramp Plot Column", kept below the topography's
    // points by the settings page) and its line, the newest one drawn (not saved).
    int m_iRampPlotColumn = 0;
    int m_iRampPlotLine = 0;

private:
    CChannelsManager* GetInputs() const;
    CChannelsManager* GetOutputs() const;
    // The first acquired primary input channel counted from channel 1, or null.
    CChannel* GetFirstAcquiredInputChannel() const;
    // The unit a ramp measure or the limit takes from its channel: the current one, or the
    // measure's own without a channel.
    static void GiveUnit(CMeasure& measure, const CChannel* pChannel);

    CChannelsManager* m_pInputs;
    CChannelsManager* m_pOutputs;
    CMeasure m_measureRampStart;
    CMeasure m_measureRampEnd;
    CMeasure m_measureRampAmplitude;
    CMeasure m_measureRampStartOffset;
    int m_iRampPoints = 2;
    int m_iBackwardRampPoints = 2;
    int m_iSamplesPerRampPoint = 1;
    int m_iStabilizationSamplesFeedbackOff = 0;
    int m_iTopographyPoints = 8;
    int m_iSamplesPerTopoPoint = 1;
    int m_iStabilizationSamplesFeedbackOn = 0;
    int m_iStartRampAddOn = 0;
    int m_iEndRampAddOn = 0;
    bool m_bShowRampPlot = false;
    bool m_bSmooth = false;
    CString m_strOutputChannelUnitForViewer;
    bool m_bForwardAndBackward = false;
    bool m_bStartFromFeedbackPoint = false;
    bool m_bBiasAlwaysOn = false;
    bool m_bGoBackInSpectroscopyMode = false;
    bool m_bNormalForceOffsetCorrection = false;
    CChannel* m_pLimitChannel = nullptr;
    bool m_bLimitActive = false;
    CMeasure m_measureLimitValue;
    int m_iWaitingTime = 0;
    double m_lfDraggingFactor = 0.0;
    int m_iCurrentChannelIndex = 0;
    CChannel* m_pCurrentChannel = nullptr;
    CChannel* m_pOutputChannel = nullptr;
    CArray<CChannel*> m_arrInputChannels;
    CArray<BOOL> m_arrInputChannelEnabled;
};

// The acquisition document's settings; null without an acquisition frame or document.
CSpectroscopyImagingSettings* GetSpectroscopyImagingSettings();
// Spectroscopy imaging runs in mode "CITS".
bool IsCITSMode();
