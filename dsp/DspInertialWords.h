#pragma once

// What the host and the board's program agree on while the board moves an inertial slider
// (DO_APPROACH_INERTIAL, DO_APPROACH_BEETLE): word 2 says how the motion ended, any other value
// meaning that it runs; the int parameters below describe the motion.
inline constexpr int DSP_INERTIAL_IN_RANGE = 11;
inline constexpr int DSP_INERTIAL_STEPS_DONE = 12;
inline constexpr int DSP_INERTIAL_REAR_CLAMP = 9;
inline constexpr int DSP_INERTIAL_PARAMETER_SIGN = 251;
inline constexpr int DSP_INERTIAL_PARAMETER_AXIS = 253;
inline constexpr int DSP_INERTIAL_PARAMETER_MODE = 254;
inline constexpr int DSP_INERTIAL_PARAMETER_AUTO_APPROACH = 255;
inline constexpr int DSP_INERTIAL_PARAMETER_APPROACH_SIGN = 283;
inline constexpr int DSP_INERTIAL_AXIS_Z = 3;
inline constexpr int DSP_INERTIAL_MODE_CONTINUOUS = 1;
