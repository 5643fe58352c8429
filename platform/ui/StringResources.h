#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The framework's own texts, which the table holds from the start: the name of a document that
// has none, and the question before a modified document's window closes ("%1" the document's
// name).
inline constexpr UINT AFX_IDS_UNTITLED = 0xF003;
inline constexpr UINT AFX_IDP_ASK_TO_SAVE = 0xF103;

// The program's string table, in place of string resources: texts by id, Windows-1252. A
// command's text is its status-bar prompt, then after a line break its short name.
// Registers (or replaces) the text of the id; FALSE for id 0.
BOOL RegisterStringResource(UINT nID, const CString& strText);
// Copies at most nMaxBuf - 1 characters of the id's text and a terminating zero into the buffer;
// the number of characters copied, 0 when the id has no text (the buffer then holds "").
int AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf);
