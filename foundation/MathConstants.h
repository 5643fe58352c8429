#pragma once

// Pi as a single-precision float holds it, widened: the value the program's formulas have always
// computed with, so that their results stay those of earlier versions.
inline constexpr double PI_SINGLE = 3.1415927410125732;
