#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/LithoProgramFuzzing.h"

namespace
{
// 100,000 inputs in twenty shards, which CTest runs side by side, each well within its time.
constexpr int SHARDS = 20;
constexpr int INPUTS_PER_SHARD = 5000;
// Processor time: on a loaded machine an input may wait longer than it computes.
constexpr double INPUT_BOUND_S = 2.0;
// An input that makes no progress at all (a wait that never ends) is stopped after this.
constexpr auto STALL_BOUND = std::chrono::seconds(60);

// Ends the process, naming the input, when one input takes longer than its bound: a hang is a
// fault as much as a crash is.
class CWatchdog
{
public:
    CWatchdog() : m_thread([this] { Watch(); }) {}
    ~CWatchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bDone = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void Start(const std::string& input)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_input = input;
        ++m_iInput;
        m_started = std::chrono::steady_clock::now();
        m_startedCpu = std::clock();
        m_wake.notify_one();
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bDone)
        {
            const long long input = m_iInput;
            if (m_wake.wait_for(lock, std::chrono::seconds(1),
                                [&] { return m_bDone || m_iInput != input; }) ||
                input == 0)
                continue;
            const double cpu = static_cast<double>(std::clock() - m_startedCpu) / CLOCKS_PER_SEC;
            if (cpu > INPUT_BOUND_S || std::chrono::steady_clock::now() - m_started > STALL_BOUND)
            {
                std::fprintf(stderr, "One input took more than its bound:\n%s\n", m_input.c_str());
                std::abort();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::string m_input;
    long long m_iInput = 0;
    std::chrono::steady_clock::time_point m_started;
    std::clock_t m_startedCpu = 0;
    bool m_bDone = false;
    std::thread m_thread;
};
} // namespace

class LithoCompilerFuzzTest : public ::testing::TestWithParam<int>
{
};

// Random programs of the grammar, each compiled and its regenerated source compiled again, and
// mutations of them, as they would come from a hand that typed them wrong.
TEST_P(LithoCompilerFuzzTest, RandomAndMutatedProgramsKeepTheRules)
{
    std::mt19937 random(20261216 + GetParam());
    CWatchdog watchdog;
    int nGenerated = 0;
    int nRegenerated = 0;
    std::string program;
    for (int i = 0; i < INPUTS_PER_SHARD; ++i)
    {
        const bool bGenerated = i % 4 == 0;
        if (bGenerated)
            program = GenerateLithoProgram(random);
        const std::string input = bGenerated ? program : MutateLithoProgram(program, random);
        watchdog.Start(input);
        std::string failure;
        bool bCompiled = false;
        ASSERT_TRUE(CheckLithoCompilation(input, bGenerated, &failure, &bCompiled)) << failure << "\nin\n"
                                                                                    << input;
        nGenerated += bGenerated ? 1 : 0;
        nRegenerated += bGenerated && bCompiled ? 1 : 0;
    }
    // Most generated programs are valid, so their regeneration is what is checked.
    EXPECT_GT(nRegenerated, nGenerated / 2);
}

INSTANTIATE_TEST_SUITE_P(Shards, LithoCompilerFuzzTest, ::testing::Range(0, SHARDS));
