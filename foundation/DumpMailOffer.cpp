#include "foundation/DumpMailOffer.h"

#include "foundation/Logger.h"
#include "platform/win/Files.h"
#include "platform/win/MailClient.h"

CString BuildDumpMailQuestion(const CString& strDumpPath, BOOL bThisRun)
{
    CString text;
    if (bThisRun)
    {
        text = "A general error has been detected and Zolt cannot continue\nworking properly.\n";
        text += "If you are acquiring an image, please try to withdraw the tip from\n";
        text += "the sample in order to avoid tip damage. Then, restart the application.\n\n\n\n";
        text += "The following file has been created:\n\n";
    }
    else
    {
        text = "A general error happened the last time Zolt was executed.\n";
        text += "The following file was created:\n\n";
    }
    text += strDumpPath;
    text += "\n\n";
    text += "It contains information which may help fixing the problem.\n";
    text += "(It does not contain any personal information).\n";
    text += "Would you like to send us an email with this file to help us improving Zolt?\n";
    return text;
}

BOOL SendMailWithAttachment(const CString& strRecipient, const CString& strSubject, const CString& strBody,
                            const CString& strAttachmentPath)
{
    if (OpenMailComposer(strRecipient, strSubject, strBody, strAttachmentPath))
        return TRUE;
    LogMessage("[SendMailWithAttachment] No mail program could be started for %s",
               strAttachmentPath.GetString());
    return FALSE;
}

void AnswerDumpOffer(const CString& strDumpPath, const CString& strMarkerPath, BOOL bSend)
{
    if (bSend)
        SendMailWithAttachment(DUMP_MAIL_ADDRESS, DUMP_MAIL_SUBJECT, DUMP_MAIL_BODY, strDumpPath);
    else
        DeleteFileA(strDumpPath);
    DeleteFileA(strMarkerPath);
}
