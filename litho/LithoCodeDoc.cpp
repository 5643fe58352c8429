#include "litho/LithoCodeDoc.h"

IMPLEMENT_DYNCREATE(CLithoCodeDoc)
