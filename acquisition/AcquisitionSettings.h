#pragma once

#include <atomic>

// The acquisition face's preferences of section "Acquisition Settings" of the main settings file:
// the default mode and its questions, the wizard's hints, the sounds, text sizes, the
// oscilloscope's rate, what the dynamic tuning does with the tip, and five behaviour switches.
// Read whole when made and written whole when deleted (into the file in memory). The frame makes
// the one object and registers it; the members other threads read are atomic.
class CAcquisitionSettings
{
public:
    CAcquisitionSettings();
    virtual ~CAcquisitionSettings();
    CAcquisitionSettings(const CAcquisitionSettings&) = delete;
    CAcquisitionSettings& operator=(const CAcquisitionSettings&) = delete;

    bool m_bAdvancedAcquisitionAsDefault = false;
    bool m_bAskDefaultAcquisition = false;
    bool m_bShowReturnToWizard = false;
    bool m_bShowWizardWelcome = false;
    // The beeps and the laser sounds of the acquisition face sound only while this is on.
    std::atomic<bool> m_bBeepWhenUpdateControlData{false};
    int m_iSelectedChannelFontSize = 0;
    int m_iChannelsViewerFontSize = 0;
    int m_iSpectroscopyImagingFontSize = 0;
    int m_iMaxOsciLinesPerSecond = 15;
    // Per dynamic board: 0 secure position, 1 separate by the separation (nm), 2 nothing.
    int m_iDynamicTuningTipAction[2] = {0, 0};
    double m_lfDynamicTuningSeparation[2] = {0.0, 0.0};
    bool m_bDisableYScanInOsci = true;
    // A secure withdrawal raises the Z gain to its maximum.
    std::atomic<bool> m_bMaxZGainInSecure{false};
    // A Z gain change moves the Z offset so that the tip stays in place.
    std::atomic<bool> m_bChangeZOffsetWithZGain{true};
    std::atomic<bool> m_bUpdateImageWhenChangingXYOffsets{true};
    std::atomic<bool> m_bAutoScaleAfterEveryImage{true};
};

// The answers of the default-acquisition question. Yes with the question's "Do not show again"
// ticked is bYes and bDoNotAskAgain.
struct DefaultAcquisitionAnswer_t
{
    bool bYes = false;
    bool bDoNotAskAgain = false;
};
// Applies the answer to the question asked in the mode bWizardMode: the flags the question
// changes; nothing when the question was not to be asked. Whether it is asked at all.
bool NeedsDefaultAcquisitionQuestion(const CAcquisitionSettings& settings, bool bWizardMode);
void ApplyDefaultAcquisitionAnswer(CAcquisitionSettings& settings, bool bWizardMode,
                                   const DefaultAcquisitionAnswer_t& answer);
