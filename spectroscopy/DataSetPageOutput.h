#pragma once

#include <functional>

#include "platform/win/Rect.h"
#include "platform/win/String.h"

class CDC;
class CGraph;
class CPrintInfo;
class CWnd;

// The printed page and the clipboard picture of the windows of spectroscopy-imaging and CITM data
// sets, which draw their cells themselves.

// The page: the title centred in a band three lines of a 12-point "Times New Roman" high, then the
// square of the printable area less the margins (hundredths of a millimetre) at its top left, into
// which draw lays out and draws the picture at the side it is given (in a white bitmap).
void PrintDataSetPage(CDC* pDC, const CPrintInfo* pInfo, const CString& strTitle, const RECT& margins,
                      const std::function<void(CDC*, int)>& draw);
// The window's picture, drawn at its client size on white, as a DIB on the clipboard, beside the
// graph in the program's own format when one is given; "Error when opening clipboard!" when the clipboard
// cannot be opened, which is then left as it was. Nothing for a window of no size.
void CopyDataSetPicture(CWnd* pWnd, CGraph* pGraph, const std::function<void(CDC*)>& draw);
