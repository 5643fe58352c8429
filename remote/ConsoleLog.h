#pragma once

// One line of the manipulation server's console: indented by level (1 none, 2 four blanks, 3
// eight, 4 twelve, any other fourteen) on the standard output, and the same text in the log.
void ConsoleLog(int iLevel, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
