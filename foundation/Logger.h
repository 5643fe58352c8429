#pragma once

// Writes one line to the in-memory log; printf-style, formatted in the C locale.
void LogMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
