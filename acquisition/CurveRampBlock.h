#pragma once

#include <cstdint>

// The parameter block of a curve run that the host writes into the DSP's table words 479 to 536.
inline constexpr int CURVE_RAMP_BLOCK_WORDS = 58;
// Word 0 of the block: 0 runs, 1 tells the DSP to end the run.
inline constexpr int CURVE_RAMP_WORD_CONTROL = 0;
// Words 4 and 5: start and end of the ramp in DAC units.
inline constexpr int CURVE_RAMP_WORD_START = 4;
inline constexpr int CURVE_RAMP_WORD_END = 5;
// Word 6: the number of curves the DSP takes.
inline constexpr int CURVE_RAMP_WORD_CURVES = 6;

struct CurveRampBlock_t
{
    std::int32_t m_iWords[CURVE_RAMP_BLOCK_WORDS] = {};
};
