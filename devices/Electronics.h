#pragma once

#include <memory>

#include "devices/CommonLockIn.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

inline constexpr int ELECTRONICS_MAX_LOCK_INS = 2;

// The control unit, as far as the head settings ask for it yet: its lock-in boards and the switch
// that routes the bias through its high-voltage output.
class CElectronics
{
public:
    CElectronics() = default;
    CElectronics(const CElectronics&) = delete;
    CElectronics& operator=(const CElectronics&) = delete;
    virtual ~CElectronics() = default;

    // Takes the board into slot iIndex (0 or 1); FALSE, and the board deleted, for another slot.
    BOOL AddLockIn(int iIndex, std::unique_ptr<CCommonLockIn> pLockIn);
    // Null for a slot without a board.
    CCommonLockIn* GetLockIn(int iIndex) const;
    int GetLockInCount() const;

    void SetBiasSwitch(BOOL bHighVoltage) { m_bHighVoltageBias = bHighVoltage; }
    // The state last given to SetBiasSwitch.
    virtual BOOL IsHighVoltageBiasActive() const { return m_bHighVoltageBias; }
    // The hardware gain of input 0 to 7; a unit without gains of its own answers 1.
    virtual double GetInputGain(int /*iInput*/) const { return 1.0; }
    // The simulated unit: the serial layer then asks each question only once.
    virtual BOOL IsSimulatedUnit() const { return FALSE; }

    // The firmware the text-command unit must run, by the head's approach: as a number compared
    // with the unit's version, and as the unit reports it (with its carriage return).
    double GetRequiredFirmwareVersion() const;
    CString GetRequiredFirmwareText() const;

private:
    std::unique_ptr<CCommonLockIn> m_pLockIns[ELECTRONICS_MAX_LOCK_INS];
    BOOL m_bHighVoltageBias = FALSE;
};
