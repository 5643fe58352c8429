#pragma once

// One line of the manipulation server's trace on the standard output, indented by its level (1
// none, 2 four blanks, 3 eight, 4 twelve, any other fourteen), and the same text in the log.
void ConsoleLog(int iLevel, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
