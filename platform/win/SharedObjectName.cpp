#include "platform/win/SharedObjectName.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <mutex>

namespace
{
constexpr std::size_t READABLE_NAME_CHARS = 64;
constexpr std::size_t SCOPE_CHARS = 16;

bool IsSafeNameChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-';
}

std::string Readable(const char* text, std::size_t count)
{
    std::string readable;
    for (const char* p = text; *p && readable.size() < count; ++p)
        readable += IsSafeNameChar(*p) ? *p : '_';
    return readable;
}

std::mutex& ScopeMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& Scope()
{
    static std::string scope;
    return scope;
}
} // namespace

std::string SharedObjectName(const char* kind, const char* name)
{
    // FNV-1a, from a start value of its own: every build must make the names the first one made.
    std::uint64_t hash = 1469598103934665603ull;
    for (const char* p = name; *p; ++p)
        hash = (hash ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
    std::string scope;
    {
        const std::lock_guard<std::mutex> lock(ScopeMutex());
        scope = Scope();
    }
    if (!scope.empty())
        scope += '-';
    char text[192];
    std::snprintf(text, sizeof(text), "/zolt-%s-%u-%s%s-%016llx", kind, static_cast<unsigned>(geteuid()),
                  scope.c_str(), Readable(name, READABLE_NAME_CHARS).c_str(),
                  static_cast<unsigned long long>(hash));
    return text;
}

void SetSharedObjectScope(const char* scope)
{
    const std::lock_guard<std::mutex> lock(ScopeMutex());
    Scope() = Readable(scope ? scope : "", SCOPE_CHARS);
}
