#pragma once

#include "platform/win/String.h"

class CCurve;

// The native curve file: the curve's header with the owner line and the curve's file title as
// title lines, then one text line per point index holding "%.15g %.15g " for each curve line and
// CR LF. Older versions are read by the format table's curve readers.

// A new empty curve of the kind the file title names ("IV curve file" and its kin), with the
// units of that kind; null for a title that names no curve kind.
CCurve* CreateCurveForFileTitle(const CString& fileTitle);

class CCommonStreamInterface;

// Reads iLineCount text rows into points 0 .. iLineCount - 1 of the curve (CCurve::ParseDataRow);
// each row must give iExpectedResult, and an empty row or the end of the stream fails. The stream
// is left after the last row read. The curve's limits are updated after the last row.
bool ReadCurveTextLines(CCommonStreamInterface* pStream, CCurve* pCurve, int iExpectedResult, int iLineCount,
                        bool bSharedX);
