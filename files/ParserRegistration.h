#pragma once

#include <atomic>
#include <memory>

// The maker of one kind of separate format parser. The parsers stand above the files and
// register their makers at start-up; each read makes a fresh parser, so reads on several threads
// share none. While no maker is registered the format's row refuses its files as an import that
// is not available.
template <class TParser> class CParserRegistration
{
public:
    using Maker_t = std::unique_ptr<TParser> (*)();

    static Maker_t GetMaker() { return s_pMaker.load(); }
    static void SetMaker(Maker_t pMaker) { s_pMaker.store(pMaker); }
    // A new parser, or null while none is registered.
    static std::unique_ptr<TParser> Make()
    {
        const Maker_t pMaker = GetMaker();
        return pMaker ? pMaker() : nullptr;
    }

private:
    inline static std::atomic<Maker_t> s_pMaker{nullptr};
};
