#pragma once

#include "platform/win/String.h"
#include "platform/win/Types.h"

// The offer to mail a state dump to the maintainers, as the acquisition frame puts it to the user.

// The maintainers' address of the dump mail; a placeholder until the real one is known.
inline constexpr char DUMP_MAIL_ADDRESS[] = "support@zolt.example";
inline constexpr char DUMP_MAIL_SUBJECT[] = "Zolt Dump File";
inline constexpr char DUMP_MAIL_BODY[] = "Dump information is in the attached file.";

// The question put to the user about the dump (bThisRun: the crash happened in this run).
CString BuildDumpMailQuestion(const CString& strDumpPath, BOOL bThisRun);
// Opens the mail in the user's mail program for the user to send; FALSE when no mail program
// could be started.
BOOL SendMailWithAttachment(const CString& strRecipient, const CString& strSubject, const CString& strBody,
                            const CString& strAttachmentPath);
// The user's answer to an offer: with bSend the dump is mailed (and stays on disk), otherwise it
// is deleted; the marker is deleted in both cases.
void AnswerDumpOffer(const CString& strDumpPath, const CString& strMarkerPath, BOOL bSend);
