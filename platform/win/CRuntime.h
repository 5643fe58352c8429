#pragma once

#include <cstdarg>
#include <cstddef>

// The C library's number conversions, always in the C locale ("." as decimal point), whatever
// locale the process runs in: files and peers expect that form.
int VsnprintfC(char* buffer, std::size_t size, const char* format, va_list args);
int SnprintfC(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
double StrtodC(const char* text, char** end);
double AtofC(const char* text);
int SscanfC(const char* text, const char* format, ...) __attribute__((format(scanf, 2, 3)));
