#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/ActionNames.h"

TEST(ActionNamesTest, DspActionNames)
{
    const struct
    {
        int code;
        const char* name;
    } cases[] = {
        {-2, ""},
        {-1, "DSP_ACTION_INTERRUPT"},
        {0, "DO_NOTHING"},
        {1, "DO_SCANXY"},
        {9, "DO_UPDATE_DYNAMIC_PARAM"},
        {10, ""},
        {13, ""},
        {16, ""},
        {17, ""},
        {33, "DO_INVALIDATE_2nd_FEEDBACK"},
        {34, ""},
        {39, "DO_START_3D_MODES"},
        {43, ""},
        {44, ""},
        {66, ""},
        {82, "DO_INVALIDATE_3rd_FEEDBACK"},
        {84, "DO_INVALIDATE_4th_FEEDBACK"},
        {97, "DO_ATOM_TRACKING"},
        {118, "DO_FORCE_CLAMP"},
        {150, "DO_C6678_LOCKIN_CHANGE_DEMOD"},
        {151, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDspActionName(c.code), c.name) << c.code;

    int named = 0;
    for (int code = -5; code <= 200; ++code)
        named += GetDspActionName(code).IsEmpty() ? 0 : 1;
    EXPECT_EQ(named, 144);
}

TEST(ActionNamesTest, ThreadActionNames)
{
    const struct
    {
        unsigned code;
        const char* name;
    } cases[] = {
        {0, "THREAD_DO_NOTHING"},
        {1, "THREAD_FINISH"},
        {2, "THREAD_DO_SCANXY"},
        {3, ""},
        {6, ""},
        {7, "THREAD_DO_APPROACH_DCMOTOR"},
        {13, ""},
        {14, "THREAD_DO_PHOTODIODE_TUNE"},
        {24, "THREAD_DO_FORCE_CLAMP"},
        {25, "THREAD_DO_FINISH_PROCESSING_LINES"},
        {26, ""},
        {0xFFFFFFFFu, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetThreadActionName(c.code), c.name) << c.code;

    int named = 0;
    for (unsigned code = 0; code <= 100; ++code)
        named += GetThreadActionName(code).IsEmpty() ? 0 : 1;
    EXPECT_EQ(named, 21);
}

namespace
{
struct ListedAction
{
    long long code;
    const char* name;
};

#define LISTED_ACTION(name, code) {code, #name},
const ListedAction kDspActions[] = {ZOLT_DSP_ACTIONS(LISTED_ACTION)};
const ListedAction kThreadActions[] = {ZOLT_THREAD_ACTIONS(LISTED_ACTION)};
#undef LISTED_ACTION

// Each listed code answers the name it is listed with, and no two codes share a name, so a log
// line or a dump names its action unambiguously.
template <size_t N, typename Lookup> void ExpectOwnDistinctNames(const ListedAction (&list)[N], Lookup lookup)
{
    std::set<std::string> names;
    for (const auto& action : list)
    {
        const CString name = lookup(action.code);
        EXPECT_FALSE(name.IsEmpty()) << action.code;
        EXPECT_EQ(name, action.name) << action.code;
        EXPECT_TRUE(names.insert(name.GetString()).second) << "repeated " << action.name;
    }
}
} // namespace

TEST(ActionNamesTest, EveryListedCodeAnswersItsOwnDistinctName)
{
    ExpectOwnDistinctNames(kDspActions,
                           [](long long code) { return GetDspActionName(static_cast<int>(code)); });
    ExpectOwnDistinctNames(kThreadActions,
                           [](long long code) { return GetThreadActionName(static_cast<unsigned>(code)); });
}
