#include "foundation/Logger.h"

void LogMessage(const char*, ...) {}
