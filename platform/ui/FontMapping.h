#pragma once

// For the drawing layer's own sources: how the faces the program names become installed fonts.

#include <QFont>
#include <QString>

#include "platform/ui/FontFaces.h"
#include "platform/ui/GdiTypes.h"
#include "platform/win/String.h"

// The text as the face shows it: letters of the Symbol font become Greek and its signs the
// mathematical ones; other faces read Windows-1252.
QString FontText(const LOGFONT& font, const char* pszText, int nCount);
// The Qt font of a LOGFONT whose heights are already in device pixels (the angle is not part
// of it). A positive height is the cell height, a negative one the character height.
QFont MakeQFont(const LOGFONT& font);
