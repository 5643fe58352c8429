#pragma once

#include "platform/win/Types.h"

// The board corrects each of its first inputs before any other use of the value.
inline constexpr int DIGITAL_CORRECTION_CHANNELS = 16;

// The board's digital correction of its inputs, value = (value - offset) x gain: the offsets in
// DSP volts, then the plain gain factors. The two arrays follow each other, so that the record
// reads as 32 numbers, the 16 offsets first.
struct DigitalGainsAndOffsetsData_t
{
    double offsets[DIGITAL_CORRECTION_CHANNELS] = {};
    double gains[DIGITAL_CORRECTION_CHANNELS] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
                                                 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
};

// From and to the main settings file's "Digital Gains and Offsets"; without the file the record
// is left as it is. An offset is read as a whole number of volts.
void ReadDigitalGainsAndOffsets(DigitalGainsAndOffsetsData_t& data);
void WriteDigitalGainsAndOffsets(const DigitalGainsAndOffsetsData_t& data);
// Into the board's parameter words: each offset in DAC units (held inside the converter's range),
// each gain as a float word. FALSE without the mailbox or when a word was not taken.
BOOL SendDigitalGainsAndOffsets(const DigitalGainsAndOffsetsData_t& data);
// The board paused, the record sent and taken by the board, the DSP thread stopped meanwhile and
// given its action back. FALSE without the mailbox or a real board, and (logged) when the board
// did not take it.
BOOL ApplyDigitalGainsAndOffsets(const DigitalGainsAndOffsetsData_t& data);
