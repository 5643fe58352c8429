#pragma once

#include "platform/win/Array.h"
#include "platform/win/String.h"
#include "platform/win/Types.h"

// Stands for starting the mail program in tests: it receives the argument vector that would be
// started and answers for the start.
using MailLauncherHook = BOOL (*)(const CArray<CString>& arguments);
void SetMailLauncherHook(MailLauncherHook hook);

// Opens a new message in the user's mail program through the desktop (xdg-email), with the
// recipient, subject, body and attached file given; each text is left out when empty. The user
// sees the message and sends it, or not: nothing is sent from here. Every text reaches the mail
// program as an argument of its own, never through a shell. FALSE when the mail program could not
// be started, or for a recipient that would read as an option.
BOOL OpenMailComposer(const CString& recipient, const CString& subject, const CString& body,
                      const CString& attachment);
