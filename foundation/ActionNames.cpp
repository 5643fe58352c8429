#include "foundation/ActionNames.h"

#include <algorithm>
#include <iterator>

namespace
{
struct _sActionName_t
{
    int iCode;
    const char* pszName;
};

#define ZOLT_ACTION_NAME(name, code) {code, #name},
constexpr _sActionName_t DSP_ACTION_NAMES[] = {ZOLT_DSP_ACTIONS(ZOLT_ACTION_NAME)};
constexpr _sActionName_t THREAD_ACTION_NAMES[] = {ZOLT_THREAD_ACTIONS(ZOLT_ACTION_NAME)};
#undef ZOLT_ACTION_NAME

// A repeated code would answer only its first name.
template <size_t N> constexpr bool CodesAreDistinct(const _sActionName_t (&table)[N])
{
    for (size_t i = 0; i < N; ++i)
        for (size_t j = i + 1; j < N; ++j)
            if (table[i].iCode == table[j].iCode)
                return false;
    return true;
}
static_assert(CodesAreDistinct(DSP_ACTION_NAMES));
static_assert(CodesAreDistinct(THREAD_ACTION_NAMES));

// long long holds every int and unsigned code, so a thread code beyond INT_MAX matches no row.
template <size_t N> CString FindActionName(const _sActionName_t (&table)[N], long long code)
{
    const auto* pRow = std::find_if(std::begin(table), std::end(table),
                                    [code](const _sActionName_t& row) { return row.iCode == code; });
    return pRow == std::end(table) ? CString() : CString(pRow->pszName);
}
} // namespace

CString GetDspActionName(int code)
{
    return FindActionName(DSP_ACTION_NAMES, code);
}

CString GetThreadActionName(unsigned int code)
{
    return FindActionName(THREAD_ACTION_NAMES, code);
}
