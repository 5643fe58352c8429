#include "platform/win/SharedObjectName.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace
{
constexpr std::size_t READABLE_NAME_CHARS = 64;

bool IsSafeNameChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-';
}
} // namespace

std::string SharedObjectName(const char* kind, const char* name)
{
    // FNV-1a, from a start value of its own: every build must make the names the first one made.
    std::uint64_t hash = 1469598103934665603ull;
    std::string readable;
    for (const char* p = name; *p; ++p)
    {
        hash = (hash ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
        if (readable.size() < READABLE_NAME_CHARS)
            readable += IsSafeNameChar(*p) ? *p : '_';
    }
    char text[160];
    std::snprintf(text, sizeof(text), "/zolt-%s-%u-%s-%016llx", kind, static_cast<unsigned>(geteuid()),
                  readable.c_str(), static_cast<unsigned long long>(hash));
    return text;
}
