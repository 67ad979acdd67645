/*
 * Checks PreferenceStore against real files: typed entries, unusual keys, deletion, and what
 * remains after a killed process, a refused write, a corrupt file or a location that cannot be
 * written. Tests write through one store and verify through a second one opened on the same path,
 * or compare the bytes of the file itself. Cases that need a process to die or to run under a
 * limit use a child process, so the test process is not affected. Captured log messages show
 * whether a fallback was reported.
 */
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "support/ChildProcess.h"
#include "support/LogCapture.h"
#include "support/ReadOnlyAccess.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

class PreferenceStoreTest : public ::testing::Test {
protected:
    std::filesystem::path File() const { return directory.Path() / "prefs.db"; }

    test::TempDirectory directory;
};

// The store files set aside in `directory`, without their WAL companions.
std::vector<std::filesystem::path> SetAsideFiles(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Binary mode keeps the bytes as they are, which the exact comparisons need. A file that cannot be
// opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(PreferenceStoreTest, EntriesSurviveReopenWithTheirKind) {
    {
        PreferenceStore store(File());
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("coins", -42);
        store.SetFloat("volume", 0.25f);
        // NaN is unequal to itself, so it is checked with isnan below. The fallback 0.0f there
        // makes a lost entry fail the check too.
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        store.SetString("name", "Tom");
        store.SetInt("changes", 1);
        // A key holds one entry of one kind: the text replaces the number, and reading the key as
        // an int then answers nothing.
        store.SetString("changes", "now a text");
    }
    // The first store was closed at the end of its block, so these values come from the file.
    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("coins"), -42);
    EXPECT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_TRUE(std::isnan(store.GetFloat("nan").value_or(0.0f)));
    EXPECT_EQ(store.GetString("name"), "Tom");
    EXPECT_EQ(store.GetString("changes"), "now a text");
    EXPECT_EQ(store.GetInt("changes"), std::nullopt);
}

TEST_F(PreferenceStoreTest, ReadingAnotherKindAnswersNothing) {
    PreferenceStore store(File());
    store.SetString("text", "5");
    store.SetInt("int", 5);
    store.SetFloat("float", 5.0f);
    // There is no conversion, not even for the text "5" or between int and float, so a caller can
    // tell a wrong kind from a value.
    EXPECT_EQ(store.GetInt("text"), std::nullopt);
    EXPECT_EQ(store.GetFloat("int"), std::nullopt);
    EXPECT_EQ(store.GetString("float"), std::nullopt);
    EXPECT_EQ(store.GetInt("missing"), std::nullopt);
    EXPECT_TRUE(store.HasKey("text"));
    EXPECT_FALSE(store.HasKey("missing"));
}

TEST_F(PreferenceStoreTest, HostileKeysAndTextsRoundTrip) {
    // The text with an embedded nul passes its length, 3 + 1 + 6 = 10, because the plain literal
    // would end after "nul". The last text is 1,048,576 bytes long and serves as a key as well as
    // a value.
    const std::string hostile[] = {
        "",
        "'",
        "\"quoted\" and 'single'",
        "x'); DROP TABLE prefs; --",
        "?1 ?2 :name @p $v",
        "ключ 🐱 猫",
        std::string("nul\0inside", 10),
        "\x01\x02\x7f\t\r\n",
        std::string(1 << 20, 'k'),
    };
    {
        PreferenceStore store(File());
        for (const std::string& text : hostile) {
            // The suffix makes each value differ from its key, so mixing up the two would be
            // noticed.
            store.SetString(text, text + "|value");
        }
    }
    PreferenceStore store(File());
    for (const std::string& text : hostile) {
        EXPECT_EQ(store.GetString(text), text + "|value") << "key of " << text.size() << " bytes";
    }
    // The key has to be taken as data: only this one entry may go, and the entry checked last must
    // still be there.
    store.DeleteKey("x'); DROP TABLE prefs; --");
    EXPECT_FALSE(store.HasKey("x'); DROP TABLE prefs; --"));
    EXPECT_TRUE(store.HasKey("'"));
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    PreferenceStore store(File());
    store.SetInt("a", 1);
    store.SetString("b", "2");
    store.DeleteKey("a");
    // Deleting an unknown key is not an error and leaves the other entries alone.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("b"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("b"));
    // The store stays usable after DeleteAll.
    store.SetInt("c", 3);
    EXPECT_EQ(store.GetInt("c"), 3);
}

TEST_F(PreferenceStoreTest, WriteSurvivesKillRightAfterItReturns) {
    const test::ChildEnd end = test::RunInChild([&] {
        PreferenceStore store(File());
        store.SetInt("coins", 1234);
        store.SetString("name", "survivor");
        // SIGKILL cannot be caught, so no destructor runs and the store is never closed. The
        // writes must have left the process by the time the setters returned. The system itself
        // keeps running, so a power loss is not covered.
        raise(SIGKILL);
        return 0;
    });
    ASSERT_TRUE(end.killed);
    ASSERT_EQ(end.signal, SIGKILL);

    PreferenceStore store(File());
    EXPECT_EQ(store.GetInt("coins"), 1234);
    EXPECT_EQ(store.GetString("name"), "survivor");
}

TEST_F(PreferenceStoreTest, RefusedWriteRaisesAndKeepsTheOldValue) {
    {
        PreferenceStore store(File());
        store.SetString("profile", "old");
    }
    // A child whose file-size limit stops the log from growing: the disk is full as far as it knows.
    const test::ChildEnd end = test::RunInChild([&] {
        PreferenceStore store(File());
        // By default, exceeding the file-size limit kills the process with this signal. Ignored,
        // the write fails with an error instead, which the store can turn into an exception.
        signal(SIGXFSZ, SIG_IGN);
        // The limit is 65,536 bytes and the text below has 1,048,576, so the write cannot fit. It
        // is set after the store has been opened and applies to the child only.
        const rlimit limit{1 << 16, 1 << 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        try {
            store.SetString("profile", std::string(1 << 20, 'n'));
        } catch (const PlayerPrefsException&) {
            // The old value is read through the store that has just failed, so it must also remain
            // usable after the exception.
            return store.GetString("profile") == "old" ? 0 : 2;
        }
        return 1;
    });
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.exitCode, 0) << "1: no exception, 2: old value lost";
    EXPECT_EQ(PreferenceStore(File()).GetString("profile"), "old");
}

TEST_F(PreferenceStoreTest, CorruptFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string damagedDatabase;
    {
        PreferenceStore store(File());
        // The values alone take 200 * 100 = 20,000 bytes, so the file is well past the 8,192 bytes
        // that the damage needs.
        for (int i = 0; i < 200; ++i) {
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    damagedDatabase = ReadAll(File());
    ASSERT_GT(damagedDatabase.size(), 8192u);
    // Bytes 4096 to 8191 are overwritten and the start of the file stays intact, so looking at the
    // beginning alone would not reveal the damage.
    damagedDatabase.replace(4096, 4096, std::string(4096, '\x5a'));

    const Case cases[] = {
        {"garbage bytes", "this is not a database at all, just bytes \x01\x02\xff\xfe"},
        {"damaged page", damagedDatabase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDirectory fresh;
        const std::filesystem::path file = fresh.Path() / "prefs.db";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the store opens it.
        std::ofstream(file, std::ios::binary) << c.bytes;

        Engine engine;
        test::LogCapture log;
        PreferenceStore store(file);
        EXPECT_TRUE(store.IsPersistent());
        // This key was in the damaged database; the new store must start empty and not carry over
        // what could still be read.
        EXPECT_FALSE(store.HasKey("key1"));
        store.SetInt("fresh", 7);
        EXPECT_EQ(store.GetInt("fresh"), 7);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("kept as"), std::string::npos) << log.errors[0];

        const std::vector<std::filesystem::path> aside = SetAsideFiles(fresh.Path());
        ASSERT_EQ(aside.size(), 1u);
        // The file set aside must be byte for byte what was found, with no repair attempted on it.
        EXPECT_EQ(ReadAll(aside[0]), c.bytes);
    }
}

TEST_F(PreferenceStoreTest, UnusableLocationFallsBackToMemory) {
    // A regular file takes the place of the parent directory, so the database cannot be created
    // under it whatever rights the user has.
    std::ofstream(directory.Path() / "not-a-directory") << "x";
    Engine engine;
    test::LogCapture log;
    PreferenceStore store(directory.Path() / "not-a-directory" / "prefs.db");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(log.errors.size(), 1u);
    // Setters do not raise here: without a file the store still works for as long as the object
    // lives.
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins"), 5);
}

TEST_F(PreferenceStoreTest, ReadOnlyStoreIsReadIntoMemoryAndLeftAsItWas) {
    struct Case {
        const char* name;
        bool killed;  // the last run was killed, leaving its log beside the file
    };
    for (const Case& c : {Case{"closed", false}, Case{"killed", true}}) {
        SCOPED_TRACE(c.name);
        test::TempDirectory copy;
        const std::filesystem::path file = copy.Path() / "prefs.db";
        // The store is written by a child so that both endings are real: a normal return closes
        // the store, while the kill leaves its log beside the file.
        const test::ChildEnd end = test::RunInChild([&] {
            PreferenceStore store(file);
            store.SetInt("Trophy", 12);
            store.SetString("name", "Copied");
            store.SetFloat("volume", 0.5f);
            if (c.killed) {
                raise(SIGKILL);
            }
            return 0;
        });
        ASSERT_EQ(end.killed, c.killed);
        // Confirms the starting point: the log exists in the killed case only, and the entries
        // must be found in both.
        ASSERT_EQ(std::filesystem::exists(copy.Path() / "prefs.db-wal"), c.killed);
        const std::string before = ReadAll(file);

        Engine engine;
        test::LogCapture log;
        std::vector<std::string> warnings;
        Log::AddListener([&](LogKind kind, const std::string& text) {
            if (kind == LogKind::Warning) {
                warnings.push_back(text);
            }
        });
        {
            // Declared before the store and so destroyed after it, which keeps the location
            // read-only while the store closes.
            test::ReadOnlyAccess readOnly(copy.Path());
            PreferenceStore store(file);
            EXPECT_FALSE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("Trophy"), 12);
            EXPECT_EQ(store.GetString("name"), "Copied");
            EXPECT_EQ(store.GetFloat("volume"), 0.5f);
            // The write succeeds but changes the copy in memory only; the last check of the loop
            // still finds 12 in the file.
            store.SetInt("Trophy", 32);
            EXPECT_EQ(store.GetInt("Trophy"), 32);
        }
        // The message after the check is evaluated only on failure, so an empty list is not
        // indexed.
        EXPECT_TRUE(log.errors.empty()) << log.errors[0];
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("3 entries were read"), std::string::npos) << warnings[0];
        // The comparison comes before the file is opened with write access again, since that could
        // change its bytes.
        EXPECT_EQ(ReadAll(file), before);
        EXPECT_EQ(PreferenceStore(file).GetInt("Trophy"), 12);
    }
}

}  // namespace
}  // namespace bumpfall
