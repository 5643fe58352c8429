#include "platform/win/MailClient.h"

#include <atomic>
#include <cerrno>
#include <new>

#include "platform/win/Processes.h"

namespace
{
std::atomic<MailLauncherHook> g_mailLauncherHook{nullptr};
}

void SetMailLauncherHook(MailLauncherHook hook)
{
    g_mailLauncherHook = hook;
}

BOOL OpenMailComposer(const CString& recipient, const CString& subject, const CString& body,
                      const CString& attachment)
{
    if (!recipient.IsEmpty() && recipient[0] == '-')
    {
        errno = EINVAL;
        return FALSE;
    }
    CArray<CString> arguments;
    try
    {
        arguments.Add("xdg-email");
        arguments.Add("--utf8");
        if (!subject.IsEmpty())
        {
            arguments.Add("--subject");
            arguments.Add(subject);
        }
        if (!body.IsEmpty())
        {
            arguments.Add("--body");
            arguments.Add(body);
        }
        if (!attachment.IsEmpty())
        {
            arguments.Add("--attach");
            arguments.Add(attachment);
        }
        if (!recipient.IsEmpty())
            arguments.Add(recipient);
    }
    catch (const std::bad_alloc&)
    {
        errno = ENOMEM;
        return FALSE;
    }
    if (const MailLauncherHook hook = g_mailLauncherHook.load())
        return hook(arguments);
    return StartDetachedProcess(arguments);
}
