#pragma once

#include "platform/win/Types.h"

// What the networked board's firmware and its boot loader agree on with the host, beyond the
// common contract of DspFirmware.h: the words of its control service and of its boot dialogue.
// The board simulators of the tests speak the same words.

// The board's connections, in the order of their socket index.
inline constexpr int C6678_SOCKETS = 8;
inline constexpr int C6678_SOCKET_MAILBOX = 0;
inline constexpr int C6678_SOCKET_DPRAM_WRITE = 1;
inline constexpr int C6678_SOCKET_DPRAM_PUSH = 2;
inline constexpr int C6678_SOCKET_DATA = 3;
inline constexpr int C6678_SOCKET_DEBUG = 4;
inline constexpr int C6678_SOCKET_KEPT_OPEN = 5;
inline constexpr int C6678_SOCKET_UART_OUT = 6;
inline constexpr int C6678_SOCKET_UART_IN = 7;
// The board's TCP ports of sockets 0 to 7, and of its control service.
inline constexpr int C6678_BOARD_PORTS[C6678_SOCKETS] = {9606, 9607, 9608, 9609, 9610, 9605, 9611, 9612};
inline constexpr int C6678_CONTROL_PORT = 9613;
inline constexpr int C6678_TFTP_PORT = 69;

// Control service: every request starts with the guard word; the reset request carries the reset
// word, the boot-state request the command and the firmware digest, answered by the reply tag and
// the boot state.
inline constexpr DWORD C6678_GUARD_WORD = 0x5A4C5447;
inline constexpr DWORD C6678_RESET_WORD = 0x52535421;
inline constexpr int C6678_BOOT_STATE_COMMAND = 5;
inline constexpr DWORD C6678_REPLY_TAG = 0x424F4F54;
inline constexpr int C6678_DIGEST_CHARACTERS = 32;
inline constexpr int C6678_RESET_REQUEST_BYTES = 8;
inline constexpr int C6678_BOOT_STATE_REQUEST_BYTES = 8 + C6678_DIGEST_CHARACTERS;
inline constexpr int C6678_BOOT_STATE_REPLY_BYTES = 8;
// Boot states: 0 nothing heard, 1 the boot loader asks for its program, 2 the program runs,
// 3 to 5 the board must be reset first.
inline constexpr int C6678_BOOT_NONE = 0;
inline constexpr int C6678_BOOT_LOADER = 1;
inline constexpr int C6678_BOOT_RUNNING = 2;
inline constexpr int C6678_BOOT_LAST = 5;

// The first mailbox word of a freshly connected board.
inline constexpr int C6678_GREETING_WORD = 0x48564E58;
// The host's answer to a board message that asks for one, and to each DPRAM push.
inline constexpr int C6678_MAILBOX_ANSWER = 2;
inline constexpr int C6678_DPRAM_PUSH_ANSWER = 0x21;

// The program file the boot loader asks for, and the firmware update of the board's memory.
inline constexpr const char* C6678_PROGRAM_FILE = "app.out";
inline constexpr const char* C6678_FIRMWARE_UPDATE_FILE = "TAD.mcs";

// Capability bits of the networked board, beyond the common ones.
inline constexpr DWORD C6678_CAPABILITY_FREE_DEMODULATOR_INDEX = 0x0010;
inline constexpr DWORD C6678_CAPABILITY_FEEDBACK_LOOPS = 0x0020;
inline constexpr DWORD C6678_CAPABILITY_TILT = 0x0040;
inline constexpr DWORD C6678_CAPABILITY_EXTERNAL_SCAN = 0x0100;
inline constexpr DWORD C6678_CAPABILITY_AUXILIARY_OFFSETS = 0x0400;
inline constexpr DWORD C6678_CAPABILITY_GAIN_CORRECTION = 0x1000;
inline constexpr DWORD C6678_CAPABILITY_LOW_PASS_FILTERS = 0x2000;

// Block parts and board-pushed counts beyond these are the board's fault, never a size to trust.
inline constexpr long long C6678_MAX_BLOCK_WORDS = 16LL * 1024 * 1024;
inline constexpr int C6678_MAX_DEBUG_WORDS = 64 * 1024;
inline constexpr int C6678_MAX_UART_BUFFER = 64 * 1024;
