#pragma once

#include "platform/win/Types.h"

// What the host and the programs on the DSP boards agree on. The firmware is not part of the
// system; these numbers bind whatever firmware runs on a board: the DPRAM word map, the action
// codes, the data-block header and its kinds, the event records, the debug messages and the
// capability word of the boot handshake.

// DPRAM: 32-bit words read as int or float by both sides. The host keeps a shadow of the largest
// board's memory; smaller boards ignore the words beyond their size.
inline constexpr int DSP_DPRAM_WORDS = 1024;
// The host writes an action code into word 0; the board copies the code it has taken into word 1.
inline constexpr int DPRAM_WORD_ACTION = 0;
inline constexpr int DPRAM_WORD_ACTION_ACK = 1;
// Transfer and result word (corrections on/off, the Z of DO_READ_Z, block-push handshakes).
inline constexpr int DPRAM_WORD_TRANSFER = 2;
inline constexpr int DPRAM_WORD_GENERAL = 3;
// Host-only copies of header words 5 (float) and 4 (int) of the last queued data block.
inline constexpr int DPRAM_WORD_BLOCK_FLOAT = 4;
inline constexpr int DPRAM_WORD_BLOCK_INT = 5;
inline constexpr int DPRAM_WORD_SCAN = 6;
inline constexpr int DPRAM_WORD_SCAN_PARAMETERS_ON = 7;
inline constexpr int DPRAM_WORD_CONTROLLER_SELECTOR = 8;
inline constexpr int DPRAM_WORD_FIRST_CONTROLLER = 11;
inline constexpr int DPRAM_CONTROLLER_WORDS = 3;
// Int parameter i of the actions is word 100 + i, float parameter i word 403 + i; tables follow.
inline constexpr int DPRAM_FIRST_INT_PARAMETER = 100;
inline constexpr int DPRAM_INT_PARAMETERS = 303;
inline constexpr int DPRAM_FIRST_FLOAT_PARAMETER = 403;
inline constexpr int DPRAM_FLOAT_PARAMETERS = 76;
inline constexpr int DPRAM_FIRST_TABLE_WORD = 479;
inline constexpr int DPRAM_TABLE_WORDS = DSP_DPRAM_WORDS - DPRAM_FIRST_TABLE_WORD;
// Int parameter 1 while the host's block queue is full: the board holds further blocks back.
inline constexpr int DSP_PARAMETER_HOST_BUSY = 57;

// Data blocks: a 31-word header, then the payload.
inline constexpr int DSP_BLOCK_HEADER_WORDS = 31;
inline constexpr int DSP_HEADER_KIND = 2;
// Payload words of one part of a multi-part block, or of one line direction of a scan block.
inline constexpr int DSP_HEADER_LENGTH = 3;
inline constexpr int DSP_HEADER_INT_FOR_DPRAM = 4;
inline constexpr int DSP_HEADER_FLOAT_FOR_DPRAM = 5;
// Kind 7: the number of (X, Y) float pairs in the payload.
inline constexpr int DSP_HEADER_JUMPING_PAIRS = 15;
inline constexpr int DSP_HEADER_COMPLETE = 26;
inline constexpr int DSP_HEADER_PARTS = 27;
inline constexpr int DSP_HEADER_PART_INDEX = 28;

inline constexpr int DSP_BLOCK_SCAN_LINE = 0;
inline constexpr int DSP_BLOCK_GENERAL_DATA = 1;
inline constexpr int DSP_BLOCK_ALL_CHANNELS = 2;
inline constexpr int DSP_BLOCK_CURVE_WORDS = 3;
inline constexpr int DSP_BLOCK_LITHOGRAPHY = 4;
inline constexpr int DSP_BLOCK_EVENT = 5;
inline constexpr int DSP_BLOCK_FRAME_DATA = 6;
inline constexpr int DSP_BLOCK_JUMPING_DEBUG = 7;
inline constexpr int DSP_BLOCK_FAST_ACQUISITION = 8;
inline constexpr int DSP_BLOCK_TEST_RESULTS = 9;
inline constexpr int DSP_BLOCK_ANALOG_COEFFICIENTS = 10;

// Event records (blocks of kind 5): the type in block word 31, its arguments in words 32 to 36.
inline constexpr int DSP_EVENT_TYPE_WORD = 31;
inline constexpr int DSP_EVENT_FIRST_ARGUMENT = 32;
inline constexpr int DSP_EVENT_ARGUMENTS = 5;
inline constexpr int DSP_EVENT_RECORD_WORDS = DSP_EVENT_FIRST_ARGUMENT + DSP_EVENT_ARGUMENTS;
inline constexpr int DSP_EVENT_0 = 0;
inline constexpr int DSP_EVENT_LITHOGRAPHY_GO = 1;
inline constexpr int DSP_EVENT_ATOM_TRACKING = 2;
inline constexpr int DSP_EVENT_Z_POSITION = 3;
inline constexpr int DSP_EVENT_SET_POINT = 4;
inline constexpr int DSP_EVENT_APPROACH = 5;

// Debug messages: only this type carries text, DSP_DEBUG_TEXT_BYTES bytes after the first word.
inline constexpr int DSP_DEBUG_MESSAGE_TEXT = 0x3000000;
inline constexpr int DSP_DEBUG_TEXT_BYTES = 200;

// Capability word that answers the head configuration at boot.
inline constexpr DWORD DSP_CAPABILITY_DEBUG = 0x0001;
inline constexpr DWORD DSP_CAPABILITY_MOCK_IMAGE = 0x0008;
inline constexpr DWORD DSP_CAPABILITY_GAIN_CORRECTION = 0x1000;

// Action codes; their names are those of GetDspActionName.
inline constexpr int DSP_ACTION_INTERRUPT = -1;
inline constexpr int DO_NOTHING = 0;
inline constexpr int DO_SCANXY = 1;
inline constexpr int DO_MOVE_Z = 2;
inline constexpr int DO_UPDATE_ANGLE = 3;
inline constexpr int DO_GET_CONTROLLER = 4;
inline constexpr int DO_CONTROL_FEEDBACK_Z_CLOSED_LOOP = 5;
inline constexpr int DO_ZWITHDRAW = 6;
inline constexpr int DO_ZWITHZERO = 7;
inline constexpr int DO_UPDATE_Z_FROM_DSP = 8;
inline constexpr int DO_UPDATE_DYNAMIC_PARAM = 9;
inline constexpr int DO_WAIT_FOR_CURRENT = 11;
inline constexpr int DO_CONTROL_FEEDBACK = 12;
inline constexpr int DO_CONTROL_OPENED_LOOP = 14;
inline constexpr int DO_ZWITHDRAW_APPROACH = 15;
inline constexpr int DO_APPROACH_BEETLE = 18;
inline constexpr int DO_UPDATE_FAST_ACQ_MODE = 19;
inline constexpr int DO_REMOVE_FEEDBACK = 20;
inline constexpr int DO_PUT_FEEDBACK = 21;
inline constexpr int DO_CHANGE_BIAS = 22;
inline constexpr int DO_WAIT_TIME = 23;
inline constexpr int DO_SET_DYNAMIC = 24;
inline constexpr int DO_SET_SCAN_POLARITY_FACTOR = 25;
inline constexpr int DO_ACQUIRE_CURVES = 26;
inline constexpr int DO_CHANGE_OFFSET_JUMPING = 27;
inline constexpr int DO_CHANGE_SET_POINT = 28;
inline constexpr int DO_MOVE_XY = 29;
inline constexpr int DO_UPDATE_QUELL16_OFFSETS_FLASH_CHANNEL = 30;
inline constexpr int DO_DSP_WRITE_VALUE_IN_MEMORY = 31;
inline constexpr int DO_DSP_READ_VALUE_FROM_MEMORY = 32;
inline constexpr int DO_INVALIDATE_2nd_FEEDBACK = 33;
inline constexpr int DO_START_NON_LINEAR_CORRECTION = 35;
inline constexpr int DO_FINISH_NON_LINEAR_CORRECTION = 36;
inline constexpr int DO_APPROACH_INERTIAL = 37;
inline constexpr int DO_ZMOVE = 38;
inline constexpr int DO_START_3D_MODES = 39;
inline constexpr int DO_FINISH_3D_MODES = 40;
inline constexpr int DO_SET_CHANNELS_INVERSION_MASK = 41;
inline constexpr int DO_RESIZE_3D_MODES = 42;
inline constexpr int DO_CHANGE_SNOM_GAIN = 45;
inline constexpr int DO_CHANGE_INTERFEROMETER_TIP_SAMPLE_VOLTAGE = 46;
inline constexpr int DO_CHANGE_MOTOR_VOLTAGE = 47;
inline constexpr int DO_SET_DIGITAL_SIGNAL = 48;
inline constexpr int DO_CHANGE_OFFSET = 49;
inline constexpr int DO_READ_ALL_M6701 = 50;
inline constexpr int DO_PHOTODIODE = 51;
inline constexpr int DO_STEP = 52;
inline constexpr int DO_CHANGE_Z_OFFSET = 53;
inline constexpr int DO_SET_NUM_PHYSICAL_CHANNELS = 54;
inline constexpr int DO_UPDATE_AUX_Z_SCANNER_PIEZO_RATIO = 55;
inline constexpr int DO_SLEEP = 56;
inline constexpr int DO_MOVE_XY_TO_LINE_LEFT = 57;
inline constexpr int DO_MOVE_XY_TO_COLUMN_ROW = 58;
inline constexpr int DO_MOVE_XY_TO_LINE_CENTER = 59;
inline constexpr int DO_ACTIVATE_PLANE_SCAN = 60;
inline constexpr int DO_PUT_ALL_OUTPUTS_TO_0_SLOW = 61;
inline constexpr int DO_READ_ALL_M6701_INPUTS = 62;
inline constexpr int DO_READ_ALL_M6701_INPUTS_AND_OUTPUTS = 63;
inline constexpr int DO_SET_DIGITAL_SIGNALS_CONFIGURATION = 64;
inline constexpr int DO_INVALIDATE_FEEDBACK_XY = 65;
inline constexpr int DO_UPDATE_QUELL16_OFFSETS_FLASH = 67;
inline constexpr int DO_UPDATE_QUELL16_INPUT_OFFSETS = 68;
inline constexpr int DO_LITHO_RUN = 69;
inline constexpr int DO_SET_DAC_VALUE = 70;
inline constexpr int DO_GET_CONTROLLER_WITH_SETPOINT = 71;
inline constexpr int DO_ATTOCUBE_DETECT_SIGNAL = 72;
inline constexpr int DO_ANALOG_TEST_RAMP = 73;
inline constexpr int DO_UPDATE_ZPOLARITY = 74;
inline constexpr int DO_UPDATE_QUELL16_GAINS_FLASH = 75;
inline constexpr int DO_STEP_AUTO_APPROACH = 76;
inline constexpr int DO_CALCULATE_JUMPING_DRAGGING = 77;
inline constexpr int DO_MOVE_XY_AND_READ_CHANNELS = 78;
inline constexpr int DO_PAUSE_DSP = 79;
inline constexpr int DO_CALCULATE_GSI_DRAGGING = 80;
inline constexpr int DO_GET_DIGITAL_SIGNAL = 81;
inline constexpr int DO_INVALIDATE_3rd_FEEDBACK = 82;
inline constexpr int DO_TEST_USER_DIGITAL_SIGNALS = 83;
inline constexpr int DO_INVALIDATE_4th_FEEDBACK = 84;
inline constexpr int DO_Z_MOVE_ABSOLUTE = 85;
inline constexpr int DO_INVALIDATE_FEEDBACK_Z_SCANNER = 86;
inline constexpr int DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION = 87;
inline constexpr int DO_TEST_BUSMASTER = 88;
inline constexpr int DO_ACTIVATE_EXTERNAL_SCAN = 89;
inline constexpr int DO_RESTORE_ALL_OUTPUTS_FROM_0_SLOW = 90;
inline constexpr int DO_MOVE_STEP_MOTOR = 91;
inline constexpr int DO_TRANSMIT_LITHO_PROGRAM = 92;
inline constexpr int DO_CHANGE_SCAN_DIRECTION_Y = 93;
inline constexpr int DO_FIT_Z_OFFSET = 94;
inline constexpr int DO_DSP_SEND_PARAMS = 95;
inline constexpr int DO_CHANGE_TILT_XY = 96;
inline constexpr int DO_ATOM_TRACKING = 97;
inline constexpr int DO_FIT_OFFSET_VARIABLE_GAIN_IV = 98;
inline constexpr int DO_MOVE_MULTIPLE_DC_MOTOR = 99;
inline constexpr int DO_MANIPULATION_SET_SETTINGS = 100;
inline constexpr int DO_CHANGE_DLPCA200_SETTINGS = 101;
inline constexpr int DO_GENERIC_ACTION = 102;
inline constexpr int DO_UPDATE_QUELL16_GAINS = 103;
inline constexpr int DO_RESET_FLAG_LITHO_AMP_ENABLED = 104;
inline constexpr int DO_PERISTALTIC_PUMP = 105;
inline constexpr int DO_UPDATE_PIEZO_PARAMETERS = 106;
inline constexpr int DO_UPDATE_DIGITAL_GAINS_AND_OFFSETS = 107;
inline constexpr int DO_CHANGE_INTERRUPT = 108;
inline constexpr int DO_READ_Z = 109;
inline constexpr int DO_READ_INPUT_CHANNEL_VALUES = 110;
inline constexpr int DO_TERMINATE_DSP = 111;
inline constexpr int DO_INVALIDATE_CONTINUOUS_DRIFT_CORRECTION_Z = 112;
inline constexpr int DO_UPDATE_DRIFT_LIMITS = 113;
inline constexpr int DO_SEND_DATA_BUFFER = 114;
inline constexpr int DO_TEST_MAILBOX = 115;
inline constexpr int DO_ANALOG_STEP_AT_HIGH_FREQUENCY = 116;
inline constexpr int DO_SEND_DATA_BLOCK_TO_DSP_TX_BUFFER = 117;
inline constexpr int DO_FORCE_CLAMP = 118;
inline constexpr int DO_GET_AUX_CONTROLLER = 119;
inline constexpr int DO_READ_ACQUISITION_POINTS = 120;
inline constexpr int DO_CHANGE_SCANNING_MODE = 121;
inline constexpr int DO_CENTER_PELLUMAR = 122;
inline constexpr int DO_C6678_LOCKIN_SET_FREQ = 123;
inline constexpr int DO_C6678_LOCKIN_SET_PHASE = 124;
inline constexpr int DO_C6678_LOCKIN_SET_AMP = 125;
inline constexpr int DO_C6678_LOCKIN_SET_INPUT_FILTER = 126;
inline constexpr int DO_C6678_LOCKIN_CONFIGURE_INPUT = 127;
inline constexpr int DO_C6678_LOCKIN_SET_OUTPUT_ATN_GAIN = 128;
inline constexpr int DO_C6678_LOCKIN_SET_FILTER_OUT = 129;
inline constexpr int DO_C6678_LOCKIN_SET_FREQ_SHIFT_GAIN = 130;
inline constexpr int DO_C6678_LOCKIN_ENABLE_DAC_OUTPUT = 131;
inline constexpr int DO_C6678_LOCKIN_ACTIVATION = 132;
inline constexpr int DO_ACQUIRE_STREAMER = 133;
inline constexpr int DO_C6678_LOAD_FIRMWARE = 134;
inline constexpr int DO_UPDATE_C6678_LPF = 135;
inline constexpr int DO_C6678_TESTS = 136;
inline constexpr int DO_C6678_EMIF_WRITE16 = 137;
inline constexpr int DO_C6678_EMIF_READ16 = 138;
inline constexpr int DO_C6678_SEND_ANALOG_COEFFS_TO_DSP = 139;
inline constexpr int DO_C6678_RECEIVE_ANALOG_COEFFS_FROM_DSP = 140;
inline constexpr int DO_C6678_LOCKIN_SET_FREQ_MODE = 141;
inline constexpr int DO_C6678_SET_TAD_DELAY = 142;
inline constexpr int DO_C6678_SET_ADC_DAC_OP_TYPE = 143;
inline constexpr int DO_DSP_SET_SCAN_SHAPE = 144;
inline constexpr int DO_C6678_SET_INTERRUPT_PERIOD = 145;
inline constexpr int DO_DSP_SET_MOCK_IMAGE_TYPE = 146;
inline constexpr int DO_DSP_SET_MOCK_IMAGE_CHANNEL = 147;
inline constexpr int DO_DSP_UPDATE_MOCK_IMAGE_DRIFT = 148;
inline constexpr int DO_DSP_SET_MOCK_IMAGE_WHITE_NOISE = 149;
inline constexpr int DO_C6678_LOCKIN_CHANGE_DEMOD = 150;
