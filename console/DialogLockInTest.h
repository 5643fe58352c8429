#pragma once

#include "shell/ZoltDialog.h"

// "Lock-In Test": for each oscillation unit computed in the DSP, which lock-in board and which of
// its demodulators it uses, and whether it demodulates at the excitation frequency ("w") or at twice
// it ("2w"). The acquisition frame opens it modally. GUI thread only.
class CDialogLockInTest : public CZoltDialog
{
public:
    static constexpr int BOARDS = 2;
    static constexpr int DEMODULATORS_PER_BOARD = 3;

    explicit CDialogLockInTest(CWnd* pParent = nullptr);
    const char* GetRuntimeClassName() const override { return "CDialogLockInTest"; }

    // The choices of each unit that exists and is computed in the DSP: board and demodulator from
    // its DSP index, the input from its second-harmonic flag; the other unit's combos stay empty.
    BOOL OnInitDialog() override;

protected:
    // A reminder by the two units' choices; without two DSP-computed units nothing more and the
    // dialog stays open. Otherwise each unit takes its demodulator, the topography bar sends the
    // scan parameters again and the dialog closes.
    void OnOK() override;

private:
    // The reminder for these choices (boards and demodulators counted from 0).
    static const char* ReminderText(int iBoard1, int iDemodulator1, int iBoard2, int iDemodulator2);
    int Selection(UINT nID) const;
};
