// SPDX-License-Identifier: GPL-3.0-or-later
// Crashes and concurrent writers: the profile must always parse and no write
// may be lost or torn.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "settings/SettingsStore.h"
#include "support/TempProfile.h"

using namespace tallyclock;

namespace {

// Forks real processes that write one profile through SettingsStore, then reads the profile back
// in the parent. One test kills a writer at varying moments; the other lets two writers run to
// their end side by side. Each large value carries its generation and can be rebuilt from
// generation and key, which is how the parent tells whole values from torn ones.
constexpr int kKeys = 6;

// Large values, so a write takes long enough to be killed in the middle.
std::string valueFor(int generation, int key) {
    // valueFor(7, 2) is "7:", then 40000 times 'c', then ":end". The letter depends on the key, so
    // a value stored under the wrong key is noticed too.
    std::string value = std::to_string(generation) + ":";
    value.append(40000, static_cast<char>('a' + key));
    return value + ":end";
}

// Returns the generation a value was written in, or -1 when it is torn.
int generationOf(const std::string& value, int key) {
    std::size_t colon = value.find(':');
    if (colon == std::string::npos)
        return -1;
    // atoi gives 0 for text that is no number; the comparison with the full rebuilt value still
    // rejects it.
    int generation = std::atoi(value.substr(0, colon).c_str());
    return value == valueFor(generation, key) ? generation : -1;
}

[[noreturn]] void writeForever(const std::string& path, bool batched, int firstGeneration) {
    SettingsStore store(path);
    for (int generation = firstGeneration;; ++generation) {
        if (batched) {
            // The batch lives for one pass of the loop, so each generation gets a batch of its
            // own.
            SettingsStore::WriteBatch batch(store);
            for (int k = 0; k < kKeys; ++k)
                store.writeText("K" + std::to_string(k), valueFor(generation, k));
        } else {
            for (int k = 0; k < kKeys; ++k)
                store.writeText("K" + std::to_string(k), valueFor(generation, k));
        }
    }
}

}  // namespace

TEST(ProcessSafety, KilledWriterLeavesOldOrNewValues) {
    TempProfile profile;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMs(1, 40);
    // -1 stands for a key that no round has left in the profile yet.
    std::vector<int> previous(kKeys, -1);
    for (int round = 0; round < 24; ++round) {
        bool batched = round % 2 == 0;
        // Round 0 starts at 1000000 and round 1 at 2000000, so a later round's generations are
        // higher and the check against the previous round holds.
        int firstGeneration = (round + 1) * 1000000;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            writeForever(profile.path(), batched, firstGeneration);
        // The kill may come before the first write is done, so keys may still be absent in early
        // rounds. Waiting for the child afterwards ensures that it no longer writes while the
        // profile is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        SettingsStore store(profile.path());
        std::vector<int> now(kKeys, -1);
        for (int k = 0; k < kKeys; ++k) {
            std::string value = store.readText("K" + std::to_string(k), "", 100000);
            if (value.empty()) {
                EXPECT_EQ(previous[k], -1) << "K" << k << " lost in round " << round;
                continue;
            }
            now[k] = generationOf(value, k);
            ASSERT_GE(now[k], 0) << "torn value of K" << k << " in round " << round;
            // Old or new: never older than what an earlier round left.
            EXPECT_GE(now[k], previous[k]) << "K" << k << " in round " << round;
        }
        // A batch replaces all keys at once, so what this round wrote agrees.
        if (batched && now[0] >= firstGeneration) {
            // If K0 holds 1000004 in round 0, K1 to K5 must hold it as well. When K0 is older than
            // this round, the values may stem from an unbatched round, where a kill can leave
            // mixed generations.
            for (int k = 1; k < kKeys; ++k)
                EXPECT_EQ(now[k], now[0]) << "round " << round;
        }
        previous = now;
    }
}

TEST(ProcessSafety, TwoWritersLoseNothing) {
    TempProfile profile;
    profile.write("[Default]\nKeep=1\n");
    constexpr int kWrites = 60;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The children write separate keys, A0 to A59 and B0 to B59, so neither may overwrite the
        // other's. Leaving through _exit keeps the child from running the rest of the test or the
        // parent's destructors.
        if (children[c] == 0) {
            SettingsStore store(profile.path());
            for (int i = 0; i < kWrites; ++i)
                store.writeInt(std::string(1, static_cast<char>('A' + c)) + std::to_string(i), i);
            ::_exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    SettingsStore store(profile.path());
    EXPECT_EQ(store.readInt("Keep", "0", 0, 1), 1);
    for (char prefix : {'A', 'B'}) {
        for (int i = 0; i < kWrites; ++i) {
            // The fallback -1 lies outside the written values 0 to 59, so a lost key can't pass
            // for a stored one.
            EXPECT_EQ(store.readInt(std::string(1, prefix) + std::to_string(i), "-1", -1, 1000), i)
                << prefix << i;
        }
    }
}
