#pragma once

#include "platform/win/String.h"

class CImageList;

// The desktop's small pictures of files and folders, as the platform's file-icon provider gives
// them (the icon theme's picture of the file's type, else the style's file or folder picture). They
// gather in one list of 16 x 16 pictures that lasts as long as the process, one picture per kind
// of file, added when a kind is first asked for. GUI thread only.
CImageList* GetSystemSmallIconList();
// The index in that list of the picture of the file or folder at the path, told apart by the name
// (and by the folder's being there); -1 when the platform has no picture.
int GetSystemIconIndex(const CString& strPath);
