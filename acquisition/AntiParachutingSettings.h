#pragma once

#include <atomic>

// The anti-parachuting shaping of the Z feedback's error: on or off, linear (a gain below and a
// gain above a window of error voltages) or cubic (two cubic gains). The Z feedback owns it and
// sends it with its controller; it keeps its values in section "Feedback" of the main settings
// file, read when made and written when it goes. Nothing is limited here: the board takes what it
// is given.
class CAntiParachutingSettings
{
public:
    static constexpr const char* SECTION = "Feedback";
    static constexpr const char* KEY_ENABLED = "Antiparachuting Enabled";
    static constexpr const char* KEY_TYPE = "Antiparachuting Type";
    static constexpr const char* TYPE_CUBIC = "Cubic";
    static constexpr const char* TYPE_LINEAR = "Linear";

    CAntiParachutingSettings();
    virtual ~CAntiParachutingSettings();
    CAntiParachutingSettings(const CAntiParachutingSettings&) = delete;
    CAntiParachutingSettings& operator=(const CAntiParachutingSettings&) = delete;

    // The controller's DSP words 294 to 301: on, type (1 cubic), the thresholds in DAC units
    // (truncated, held to the converter), then the four gains as single-precision bit patterns.
    void WriteToBoard() const;

    // The DSP thread reads these when it downloads the controller.
    std::atomic<bool> m_bEnabled{false};
    std::atomic<bool> m_bCubic{false};
    // Volts.
    std::atomic<double> m_lfThresholdMin{0.0};
    std::atomic<double> m_lfThresholdMax{0.0};
    std::atomic<double> m_lfGainBelowMin{0.0};
    std::atomic<double> m_lfGainAboveMax{0.0};
    std::atomic<double> m_lfCubicGain1{0.0};
    std::atomic<double> m_lfCubicGain2{0.0};

private:
    struct NumberKey_t
    {
        const char* pszKey;
        std::atomic<double> CAntiParachutingSettings::*plfMember;
    };
    // The numbers in the order of the file and of the board's words.
    static const NumberKey_t NUMBER_KEYS[6];
};
