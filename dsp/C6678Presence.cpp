#include "dsp/C6678Presence.h"

int DetectC6678Board(BOOL* pbFound)
{
    if (pbFound)
        *pbFound = FALSE;
    return 0;
}
