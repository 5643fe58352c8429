#pragma once

// Registers the builders and parsers the fuzzed reading goes through: a CITS and CITM data set
// that holds its values as the spectroscopy imaging would, and parsers of RHK, SIS and the two XML
// formats that build a graph per item, so that the rows' own walks run to their end.
void RegisterFuzzSeparateReaders();
