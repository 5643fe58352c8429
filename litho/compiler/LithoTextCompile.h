#pragma once

#include "platform/win/String.h"

class CGraph;

// A lithography program's text compiled by a compiler made for this call alone: its instruction
// block (owned by the caller), or null when the text does not compile. The lithography-text row
// of the format table calls it through its registration.
CGraph* CompileLithographyText(const CString& text);
