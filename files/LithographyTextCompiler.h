#pragma once

#include "platform/win/String.h"

class CGraph;

// What the lithography-text row needs of the lithography compiler, which stands above the files:
// a program's text compiled into its instruction block (owned by the caller), or null with
// errors. Each call compiles with a compiler of its own, so reads share no state. The lithography
// face registers the function; while none is registered, such texts cannot be read.
using LithographyTextCompiler_t = CGraph* (*)(const CString& text);

LithographyTextCompiler_t GetLithographyTextCompiler();
void SetLithographyTextCompiler(LithographyTextCompiler_t pCompiler);
