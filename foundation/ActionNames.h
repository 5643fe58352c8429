#pragma once

#include "platform/win/String.h"

// The action codes, each written once with its symbolic name as X(name, code): dsp/ makes its
// constants of these lists (ZOLT_ACTION_CONSTANT), the lookups below answer the names for log
// lines and state dumps.

// Codes the host writes into the DSP board's action mailbox, -1 to 150.
#define ZOLT_DSP_ACTIONS(X)                                                                                  \
    X(DSP_ACTION_INTERRUPT, -1)                                                                              \
    X(DO_NOTHING, 0)                                                                                         \
    X(DO_SCANXY, 1)                                                                                          \
    X(DO_MOVE_Z, 2)                                                                                          \
    X(DO_UPDATE_ANGLE, 3)                                                                                    \
    X(DO_GET_CONTROLLER, 4)                                                                                  \
    X(DO_CONTROL_FEEDBACK_Z_CLOSED_LOOP, 5)                                                                  \
    X(DO_ZWITHDRAW, 6)                                                                                       \
    X(DO_ZWITHZERO, 7)                                                                                       \
    X(DO_UPDATE_Z_FROM_DSP, 8)                                                                               \
    X(DO_UPDATE_DYNAMIC_PARAM, 9)                                                                            \
    X(DO_WAIT_FOR_CURRENT, 11)                                                                               \
    X(DO_CONTROL_FEEDBACK, 12)                                                                               \
    X(DO_CONTROL_OPENED_LOOP, 14)                                                                            \
    X(DO_ZWITHDRAW_APPROACH, 15)                                                                             \
    X(DO_APPROACH_BEETLE, 18)                                                                                \
    X(DO_UPDATE_FAST_ACQ_MODE, 19)                                                                           \
    X(DO_REMOVE_FEEDBACK, 20)                                                                                \
    X(DO_PUT_FEEDBACK, 21)                                                                                   \
    X(DO_CHANGE_BIAS, 22)                                                                                    \
    X(DO_WAIT_TIME, 23)                                                                                      \
    X(DO_SET_DYNAMIC, 24)                                                                                    \
    X(DO_SET_SCAN_POLARITY_FACTOR, 25)                                                                       \
    X(DO_ACQUIRE_CURVES, 26)                                                                                 \
    X(DO_CHANGE_OFFSET_JUMPING, 27)                                                                          \
    X(DO_CHANGE_SET_POINT, 28)                                                                               \
    X(DO_MOVE_XY, 29)                                                                                        \
    X(DO_UPDATE_QUELL16_OFFSETS_FLASH_CHANNEL, 30)                                                           \
    X(DO_DSP_WRITE_VALUE_IN_MEMORY, 31)                                                                      \
    X(DO_DSP_READ_VALUE_FROM_MEMORY, 32)                                                                     \
    X(DO_INVALIDATE_2nd_FEEDBACK, 33)                                                                        \
    X(DO_START_NON_LINEAR_CORRECTION, 35)                                                                    \
    X(DO_FINISH_NON_LINEAR_CORRECTION, 36)                                                                   \
    X(DO_APPROACH_INERTIAL, 37)                                                                              \
    X(DO_ZMOVE, 38)                                                                                          \
    X(DO_START_3D_MODES, 39)                                                                                 \
    X(DO_FINISH_3D_MODES, 40)                                                                                \
    X(DO_SET_CHANNELS_INVERSION_MASK, 41)                                                                    \
    X(DO_RESIZE_3D_MODES, 42)                                                                                \
    X(DO_CHANGE_SNOM_GAIN, 45)                                                                               \
    X(DO_CHANGE_INTERFEROMETER_TIP_SAMPLE_VOLTAGE, 46)                                                       \
    X(DO_CHANGE_MOTOR_VOLTAGE, 47)                                                                           \
    X(DO_SET_DIGITAL_SIGNAL, 48)                                                                             \
    X(DO_CHANGE_OFFSET, 49)                                                                                  \
    X(DO_READ_ALL_M6701, 50)                                                                                 \
    X(DO_PHOTODIODE, 51)                                                                                     \
    X(DO_STEP, 52)                                                                                           \
    X(DO_CHANGE_Z_OFFSET, 53)                                                                                \
    X(DO_SET_NUM_PHYSICAL_CHANNELS, 54)                                                                      \
    X(DO_UPDATE_AUX_Z_SCANNER_PIEZO_RATIO, 55)                                                               \
    X(DO_SLEEP, 56)                                                                                          \
    X(DO_MOVE_XY_TO_LINE_LEFT, 57)                                                                           \
    X(DO_MOVE_XY_TO_COLUMN_ROW, 58)                                                                          \
    X(DO_MOVE_XY_TO_LINE_CENTER, 59)                                                                         \
    X(DO_ACTIVATE_PLANE_SCAN, 60)                                                                            \
    X(DO_PUT_ALL_OUTPUTS_TO_0_SLOW, 61)                                                                      \
    X(DO_READ_ALL_M6701_INPUTS, 62)                                                                          \
    X(DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS, 63)                                                              \
    X(DO_SET_DIGITAL_SIGNALS_CONFIGURATION, 64)                                                              \
    X(DO_INVALIDATE_FEEDBACK_XY, 65)                                                                         \
    X(DO_UPDATE_QUELL16_OFFSETS_FLASH, 67)                                                                   \
    X(DO_UPDATE_QUELL16_INPUT_OFFSETS, 68)                                                                   \
    X(DO_LITHO_RUN, 69)                                                                                      \
    X(DO_SET_DAC_VALUE, 70)                                                                                  \
    X(DO_GET_CONTROLLER_WITH_SETPOINT, 71)                                                                   \
    X(DO_ATTOCUBE_DETECT_SIGNAL, 72)                                                                         \
    X(DO_ANALOG_TEST_RAMP, 73)                                                                               \
    X(DO_UPDATE_ZPOLARITY, 74)                                                                               \
    X(DO_UPDATE_QUELL16_GAINS_FLASH, 75)                                                                     \
    X(DO_STEP_AUTO_APPROACH, 76)                                                                             \
    X(DO_CALCULATE_JUMPING_DRAGGING, 77)                                                                     \
    X(DO_MOVE_XY_AND_READ_CHANNELS, 78)                                                                      \
    X(DO_PAUSE_DSP, 79)                                                                                      \
    X(DO_CALCULATE_GSI_DRAGGING, 80)                                                                         \
    X(DO_GET_DIGITAL_SIGNAL, 81)                                                                             \
    X(DO_INVALIDATE_3rd_FEEDBACK, 82)                                                                        \
    X(DO_TEST_USER_DIGITAL_SIGNALS, 83)                                                                      \
    X(DO_INVALIDATE_4th_FEEDBACK, 84)                                                                        \
    X(DO_Z_MOVE_ABSOLUTE, 85)                                                                                \
    X(DO_INVALIDATE_FEEDBACK_Z_SCANNER, 86)                                                                  \
    X(DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION, 87)                                                         \
    X(DO_TEST_BUSMASTER, 88)                                                                                 \
    X(DO_ACTIVATE_EXTERNAL_SCAN, 89)                                                                         \
    X(DO_RESTORE_ALL_OUTPUTS_FROM_0_SLOW, 90)                                                                \
    X(DO_MOVE_STEP_MOTOR, 91)                                                                                \
    X(DO_TRANSMIT_LITHO_PROGRAM, 92)                                                                         \
    X(DO_CHANGE_SCAN_DIRECTION_Y, 93)                                                                        \
    X(DO_FIT_Z_OFFSET, 94)                                                                                   \
    X(DO_DSP_SEND_PARAMS, 95)                                                                                \
    X(DO_CHANGE_TILT_XY, 96)                                                                                 \
    X(DO_ATOM_TRACKING, 97)                                                                                  \
    X(DO_FIT_OFFSET_VARIABLE_GAIN_IV, 98)                                                                    \
    X(DO_MOVE_MULTIPLE_DC_MOTOR, 99)                                                                         \
    X(DO_MANIPULATION_SET_SETTINGS, 100)                                                                     \
    X(DO_CHANGE_DLPCA200_SETTINGS, 101)                                                                      \
    X(DO_GENERIC_ACTION, 102)                                                                                \
    X(DO_UPDATE_QUELL16_GAINS, 103)                                                                          \
    X(DO_RESET_FLAG_LITHO_AMP_ENABLED, 104)                                                                  \
    X(DO_PERISTALTIC_PUMP, 105)                                                                              \
    X(DO_UPDATE_PIEZO_PARAMETERS, 106)                                                                       \
    X(DO_UPDATE_DIGITAL_GAINS_AND_OFFSETS, 107)                                                              \
    X(DO_CHANGE_INTERRUPT, 108)                                                                              \
    X(DO_READ_Z, 109)                                                                                        \
    X(DO_READ_INPUT_CHANNEL_VALUES, 110)                                                                     \
    X(DO_TERMINATE_DSP, 111)                                                                                 \
    X(DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION_Z, 112)                                                      \
    X(DO_UPDATE_DRIFT_LIMITS, 113)                                                                           \
    X(DO_SEND_DATA_BUFFER, 114)                                                                              \
    X(DO_TEST_MAILBOX, 115)                                                                                  \
    X(DO_ANALOG_STEP_AT_HIGH_FREQUENCY, 116)                                                                 \
    X(DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER, 117)                                                              \
    X(DO_FORCE_CLAMP, 118)                                                                                   \
    X(DO_GET_AUX_CONTROLLER, 119)                                                                            \
    X(DO_READ_ACQUISITION_POINTS, 120)                                                                       \
    X(DO_CHANGE_SCANNING_MODE, 121)                                                                          \
    X(DO_CENTER_PELLUMAR, 122)                                                                               \
    X(DO_C6678_LOCKIN_SET_FREQ, 123)                                                                         \
    X(DO_C6678_LOCKIN_SET_PHASE, 124)                                                                        \
    X(DO_C6678_LOCKIN_SET_AMP, 125)                                                                          \
    X(DO_C6678_LOCKIN_SET_INPUT_FILTER, 126)                                                                 \
    X(DO_C6678_LOCKIN_CONFIGURE_INPUT, 127)                                                                  \
    X(DO_C6678_LOCKIN_SET_OUTPUT_ATN_GAIN, 128)                                                              \
    X(DO_C6678_LOCKIN_SET_FILTER_OUT, 129)                                                                   \
    X(DO_C6678_LOCKIN_SET_FREQ_SHIFT_GAIN, 130)                                                              \
    X(DO_C6678_LOCKIN_ENABLE_DAC_OUTPUT, 131)                                                                \
    X(DO_C6678_LOCKIN_ACTIVATION, 132)                                                                       \
    X(DO_ACQUIRE_STREAMER, 133)                                                                              \
    X(DO_C6678_LOAD_FIRMWARE, 134)                                                                           \
    X(DO_UPDATE_C6678_LPF, 135)                                                                              \
    X(DO_C6678_TESTS, 136)                                                                                   \
    X(DO_C6678_EMIF_WRITE16, 137)                                                                            \
    X(DO_C6678_EMIF_READ16, 138)                                                                             \
    X(DO_C6678_SEND_ANALOG_COEFFS_TO_DSP, 139)                                                               \
    X(DO_C6678_RECEIVE_ANALOG_COEFFS_FROM_DSP, 140)                                                          \
    X(DO_C6678_LOCKIN_SET_FREQ_MODE, 141)                                                                    \
    X(DO_C6678_SET_TAD_DELAY, 142)                                                                           \
    X(DO_C6678_SET_ADC_DAC_OP_TYPE, 143)                                                                     \
    X(DO_DSP_SET_SCAN_SHAPE, 144)                                                                            \
    X(DO_C6678_SET_INTERRUPT_PERIOD, 145)                                                                    \
    X(DO_DSP_SET_MOCK_IMAGE_TYPE, 146)                                                                       \
    X(DO_DSP_SET_MOCK_IMAGE_CHANNEL, 147)                                                                    \
    X(DO_DSP_UPDATE_MOCK_IMAGE_DRIFT, 148)                                                                   \
    X(DO_DSP_SET_MOCK_IMAGE_WHITE_NOISE, 149)                                                                \
    X(DO_C6678_LOCKIN_CHANGE_DEMOD, 150)

// Actions of the DSP thread's action loop, 0 to 25.
#define ZOLT_THREAD_ACTIONS(X)                                                                               \
    X(THREAD_DO_NOTHING, 0)                                                                                  \
    X(THREAD_FINISH, 1)                                                                                      \
    X(THREAD_DO_SCANXY, 2)                                                                                   \
    X(THREAD_DO_APPROACH_DCMOTOR, 7)                                                                         \
    X(THREAD_DO_MOVE_FORWARD_DCMOTOR, 8)                                                                     \
    X(THREAD_DO_MOVE_BACKWARD_DCMOTOR, 9)                                                                    \
    X(THREAD_DO_STOP_MOVE_DCMOTOR, 10)                                                                       \
    X(THREAD_DO_STEP_FORWARD_DCMOTOR, 11)                                                                    \
    X(THREAD_DO_STEP_BACKWARD_DCMOTOR, 12)                                                                   \
    X(THREAD_DO_PHOTODIODE_TUNE, 14)                                                                         \
    X(THREAD_DO_SCANXY_AFM_JUMP, 15)                                                                         \
    X(THREAD_DO_UP, 16)                                                                                      \
    X(THREAD_DO_DOWN, 17)                                                                                    \
    X(THREAD_DO_MULTIMOTOR_MOTION, 18)                                                                       \
    X(THREAD_DO_MULTIMOTOR_STEPMOTION, 19)                                                                   \
    X(THREAD_DO_MIDDLE, 20)                                                                                  \
    X(THREAD_DO_FIND_SETPOINT_DCMOTOR, 21)                                                                   \
    X(THREAD_DO_POINT, 22)                                                                                   \
    X(THREAD_DO_GET_Z, 23)                                                                                   \
    X(THREAD_DO_FORCE_CLAMP, 24)                                                                             \
    X(THREAD_DO_FINISH_PROCESSING_LINES, 25)

#define ZOLT_ACTION_CONSTANT(name, code) inline constexpr int name = code;

// The name of a code of the lists; empty for a code without a name. Pure functions, callable from
// any thread.
CString GetDspActionName(int code);
CString GetThreadActionName(unsigned int code);
