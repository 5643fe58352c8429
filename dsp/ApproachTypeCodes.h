#pragma once

#include "platform/win/String.h"

// The code of a head's approach type as the board firmware knows it (sent with the head
// configuration at boot); -1 for a name it does not know. Names compare exactly.
int GetApproachTypeCode(const CString& name);
