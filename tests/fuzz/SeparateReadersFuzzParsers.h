#pragma once

// Registers the builders and parsers the fuzzed reading goes through: a CITS and CITM data set
// that holds its values as the spectroscopy imaging would, and the program's own readers of the
// other formats.
void RegisterFuzzSeparateReaders();
