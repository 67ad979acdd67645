/*
 * Runs real server processes and reads the permission bits of their files with stat, expecting
 * 0600 throughout. One test looks at newly created files, the other at a database whose mode was
 * loosened to 0644 between two runs.
 */
#include "server/ServerHarness.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace bumpfall::server::test {
namespace {

TEST(FileModeTest, FilesTheServerCreatesAreForItsOwnAccountOnly) {
    const TempDirectory dir;
    const std::string db = dir.Path().string() + "/bumpfall.db";
    const std::string log = dir.Path().string() + "/access.log";
    // Even when started with no umask at all.
    const mode_t before = umask(0);
    ServerProcess server("sqlite:" + db, {"--access-log", log});
    umask(before);
    const Account a = server.SignInAnonymous();
    ASSERT_EQ(server.SendJson("PATCH", "/v1/db/userdata/" + a.uid, {{"coin", 1}}, a.accessToken).status, 200);
    for (const std::string& path : {db, db + "-wal", db + "-shm", log, server.PortFile()}) {
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
        // The mask drops the file type bits that st_mode also carries.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
}

TEST(FileModeTest, ADatabaseOthersCouldReadIsNarrowedToTheOwner) {
    const TempDirectory dir;
    const std::string db = dir.Path().string() + "/bumpfall.db";
    { ServerProcess first("sqlite:" + db); }
    ASSERT_EQ(chmod(db.c_str(), 0644), 0);
    ServerProcess again("sqlite:" + db);
    const Account a = again.SignInAnonymous();
    for (const std::string& path : {db, db + "-wal", db + "-shm"}) {
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
}

}  // namespace
}  // namespace bumpfall::server::test
