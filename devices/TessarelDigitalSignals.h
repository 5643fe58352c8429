#pragma once

#include <vector>

#include "platform/win/String.h"

// The section of the main settings file that keeps the digital signals.
inline constexpr char SECTION_TESSAREL_DIGITAL_SIGNALS[] = "Tessarel digital signals settings";
inline constexpr char KEY_DIGITAL_SIGNALS_CONFIGURATION[] = "Configuration";
// The configurations the user chooses from, and the name of the user's own assignment.
inline constexpr char DIGITAL_SIGNALS_NONE[] = "None";
inline constexpr char DIGITAL_SIGNALS_CUSTOMIZE[] = "<Customize...>";
// The signal that holds a line at 0 V, code 0 of the customised assignment.
inline constexpr char DIGITAL_SIGNAL_NONE[] = "-- None --";
inline constexpr int DIGITAL_SIGNAL_LINES = 8;

// Which signal each of the control unit's eight digital lines carries while the DSP board scans,
// acquires curves or runs lithography: a named configuration (some heads and amplifiers impose
// their own), the user's assignment for "<Customize...>" and the cycle counts of the two measure
// triggers. The acquisition document owns it; it reads its settings when made and writes them
// when it goes, and sends the configuration through the DSP action mailbox. GUI thread only.
class CTessarelDigitalSignals
{
public:
    // A signal a line can carry, at the position that is its code in the customised assignment.
    struct Signal_t
    {
        const char* pszName;
        const char* pszDescription;
    };
    // A line of a fixed configuration: its signal and, where it differs from the signal's
    // description, its own explanation.
    struct Line_t
    {
        const char* pszSignal;
        const char* pszTip;
    };

    CTessarelDigitalSignals();
    virtual ~CTessarelDigitalSignals();
    CTessarelDigitalSignals(const CTessarelDigitalSignals&) = delete;
    CTessarelDigitalSignals& operator=(const CTessarelDigitalSignals&) = delete;

    // The line's customised code and name; a line outside 0 to 7 reads 0 or "" and stores
    // nothing (logged).
    int GetCustomizeBitCode(int iLine) const;
    void SetCustomizeBitCode(int iLine, int iCode);
    CString GetCustomizeBitName(int iLine) const;
    void SetCustomizeBitName(const CString& strName, int iLine);

    static bool IsMeasureASignal(const CString& strName);
    static bool IsMeasureBSignal(const CString& strName);
    // With bAlways the stored count; otherwise 0 for a line below 0, the stored count when the
    // line's customised signal is a trigger of its kind, else -1.
    int GetCyclesBeforeTriggerA(bool bAlways, int iLine) const;
    int GetCyclesBeforeTriggerB(bool bAlways, int iLine) const;

    // The configuration in force: the one the active head imposes, else the chosen one.
    CString GetConfiguration() const;
    int GetConfigurationIndex() const;
    // The name (or the head's imposed one) is stored and sent when it differs from the stored one.
    void SetConfiguration(const CString& strName);
    // Sends the configuration in force to the board: the customised codes first when it is
    // "<Customize...>", then its code with the board paused and the DSP thread held idle.
    void ApplyConfiguration();

    // The configuration the active head's approach or preamplifier imposes; empty when none.
    static CString GetImposedConfiguration();
    // The configuration an acquisition start takes: the user file's stored one, else "None".
    static CString ReadStartConfiguration();
    // The code of a configuration name (4 for any name the board does not know).
    static int GetConfigurationCode(const CString& strName);
    // The eight lines of a fixed configuration; "None" and unknown names hold every line at 0 V.
    static const Line_t* GetConfigurationLines(const CString& strName);
    // The signals of the customised assignment, in code order.
    static const std::vector<Signal_t>& GetSignals();

    int m_iCyclesBeforeTriggerA = 0;
    int m_iCyclesBeforeTriggerB = 0;

private:
    static bool IsLine(int iLine, const char* pszMethod);

    CString m_strConfiguration;
    int m_aiCustomizeBitCode[DIGITAL_SIGNAL_LINES] = {};
    std::vector<CString> m_arrCustomizeBitName;
};
