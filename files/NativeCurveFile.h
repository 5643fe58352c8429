#pragma once

#include "platform/win/String.h"

class CCommonStreamInterface;
class CCurve;

// The reading side of the native curve file, whose layout CCurve::Write gives; the format table's
// curve readers also read its older versions.

// A new empty curve of the kind the file title names ("IV curve file" and its kin), with the
// units of that kind; null for a title that names no curve kind.
CCurve* CreateCurveForFileTitle(const CString& fileTitle);

// Reads iLineCount text rows into points 0 .. iLineCount - 1 of the curve (CCurve::ParseDataRow);
// each row must give iExpectedResult, and an empty row or the end of the stream fails. The stream
// is left after the last row read. The curve's limits are updated after the last row.
bool ReadCurveTextLines(CCommonStreamInterface* pStream, CCurve* pCurve, int iExpectedResult, int iLineCount,
                        bool bSharedX);
