#include "browser/GraphGroupFrame.h"

IMPLEMENT_DYNCREATE(CGraphGroupFrame)
