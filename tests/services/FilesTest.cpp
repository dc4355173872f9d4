// Files: the search-folder walk, reading limits, the writable folder, atomic
// writes (including a crash between the write and the rename) and set-aside.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "TestSupport.h"
#include "core/Log.h"
#include "services/Files.h"
#include "services/Plist.h"

using namespace eng;

namespace {

// No slash at the end: the tests add "/" themselves when they build an expected path.
const std::string kSearchRoot = std::string(SERVICES_FIXTURES) + "/search";

// Files is driven through static calls, so what one test sets would still be there for the next.
// Hence the reset on both sides of a test. GoogleTest builds a new fixture object per test, so
// dir_ is a new folder too, and the asset root points at the read-only samples unless a test
// changes it.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::reset();
        Files::setAssetRoot(kSearchRoot);
    }
    void TearDown() override { Files::reset(); }
    svc::TempDir dir_;
};

TEST_F(FilesTest, SearchFolderWalk) {
    // The order of the folders decides: a.png is in both zh-cn and image, and the first one listed
    // wins. A folder works with or without its slash, and the root itself is tried last, which is
    // how c.png is found. The two names with ".." would lead to a real c.png on disk, yet they
    // must count as not found.
    struct Case {
        std::vector<std::string> folders;
        const char* name;
        const char* expected;  // relative to the root, "" when not found
    } cases[] = {
        {{"zh-cn/", "image"}, "a.png", "zh-cn/a.png"},
        {{"image", "datalist", "fonts", "particles", "zh-cn/"}, "a.png", "image/a.png"},
        {{"image", "datalist", "fonts", "particles", "zh-cn/"}, "b.png", "zh-cn/b.png"},
        {{"image", "datalist", "fonts", "particles", "zh-cn/"}, "c.png", "c.png"},
        {{"image", "datalist", "fonts", "particles"}, "b.png", "b.png"},
        {{"image/"}, "sound/button.mp3", "image/sound/button.mp3"},
        {{"zh-cn"}, "sound/button.mp3", "sound/button.mp3"},
        {{}, "a.png", ""},
        {{"image"}, "d.png", ""},
        {{"image"}, "../search/c.png", ""},
        {{"image"}, "image/../c.png", ""},
        {{"image"}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(c.folders.size()) + " folders");
        Files::setSearchFolders(c.folders);
        // An empty expected text stays empty instead of becoming the bare root, so it can stand
        // for "not found" below.
        std::string expected = *c.expected ? kSearchRoot + "/" + c.expected : "";
        log::Capture capture;
        // Both lookups run under one capture, so a missing name may log once for the pair, not
        // once per call.
        EXPECT_EQ(Files::fullPath(c.name), expected);
        EXPECT_EQ(Files::exists(c.name), !expected.empty());
        // Exactly one log line for a failed lookup, none for a found one.
        EXPECT_EQ(capture.lines().size(), expected.empty() ? 1u : 0u);
        if (!expected.empty()) {
            // Each sample file holds its own relative path and a newline, so the content proves
            // which of the copies with the same name was picked.
            EXPECT_EQ(svc::readFile(expected), std::string(c.expected) + "\n");
        }
    }
}

TEST_F(FilesTest, CacheIsClearedWhenTheListOrRootChanges) {
    Files::setSearchFolders({"image", "zh-cn/"});
    EXPECT_EQ(Files::fullPath("b.png"), kSearchRoot + "/zh-cn/b.png");
    // The lookup above found b.png in zh-cn. With that folder gone from the list the answer must
    // fall back to the root; a remembered path would still point into zh-cn.
    Files::setSearchFolders({"image"});
    EXPECT_EQ(Files::fullPath("b.png"), kSearchRoot + "/b.png");
    EXPECT_EQ(Files::searchFolders(), (std::vector<std::string>{"image"}));

    // A new root: found names from the old root are forgotten.
    svc::writeFile(dir_ / "image/only-here.png", "x");
    // Asked for once under the old root, so that a remembered miss would show up after the change.
    EXPECT_FALSE(Files::exists("only-here.png"));
    // The root is given with a slash here and without one in SetUp; the expected path has a single
    // slash either way. The search list outlives the change, since the file is found in image.
    Files::setAssetRoot(dir_.path() + "/");
    EXPECT_EQ(Files::fullPath("only-here.png"), dir_.path() + "/image/only-here.png");
    EXPECT_FALSE(Files::exists("c.png"));
}

TEST_F(FilesTest, AbsolutePathsAreUsedAsTheyAreAndNeverCached) {
    std::string path = dir_ / "abs.txt";
    // The miss comes first on purpose: if it were remembered, the check after the file is written
    // would fail.
    EXPECT_FALSE(Files::exists(path));
    svc::writeFile(path, "now");
    EXPECT_TRUE(Files::exists(path));
    EXPECT_EQ(Files::fullPath(path), path);
    EXPECT_FALSE(Files::exists(dir_.path()));  // a folder is not a file
}

TEST_F(FilesTest, ReadAllLimitsAndEmptyFiles) {
    std::vector<unsigned char> bytes;
    svc::writeFile(dir_ / "empty.bin", "");
    EXPECT_TRUE(Files::readAll(dir_ / "empty.bin", bytes));
    EXPECT_TRUE(bytes.empty());

    svc::writeFile(dir_ / "ten.bin", "0123456789");
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
    EXPECT_TRUE(Files::readAll(dir_ / "ten.bin", bytes, 10));
    EXPECT_EQ(bytes.size(), 10u);
    log::Capture capture;
    EXPECT_FALSE(Files::readAll(dir_ / "ten.bin", bytes, 9));
    // The vector still held the ten bytes of the read before, so a refused read must empty it
    // rather than leave old data to the caller.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(capture.count("ten.bin: 10 bytes, over the limit of 9"), 1u);
    EXPECT_FALSE(Files::readAll("missing.bin", bytes));
    EXPECT_EQ(capture.count("Files: missing.bin: not found"), 1u);

    std::string text;
    // A relative name goes through the search walk; no folders are set here, so it is found
    // directly under the root.
    EXPECT_TRUE(Files::readText("c.png", text));
    EXPECT_EQ(text, "c.png\n");
}

TEST_F(FilesTest, WritableFolderEndsWithSlashAndExists) {
    // Neither save nor deeper exists yet, so both levels have to be created.
    Files::setWritableFolder(dir_ / "save/deeper");
    std::string w = Files::writableFolder();
    EXPECT_EQ(w, dir_.path() + "/save/deeper/");
    EXPECT_TRUE(std::filesystem::is_directory(w));
    EXPECT_TRUE(Files::writeAtomic(w + "modelInfos.plist", std::string("x")));

    // Desktop default: the XDG data folder plus the game's folder.
    Files::setWritableFolder("");
    std::string xdg = dir_ / "xdg";
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned. After that, old only
    // tells whether the variable was set at all, so that it can be unset again rather than left
    // empty.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    Files::setGameName("TestGame");
    EXPECT_EQ(Files::writableFolder(), xdg + "/TestGame/");
    EXPECT_TRUE(std::filesystem::is_directory(xdg + "/TestGame"));
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    Files::setGameName("");
}

TEST_F(FilesTest, UncreatableWritableFolderLogsOnceAndWritesFail) {
    // A regular file cannot have children, so creating blocker/save fails whatever the user's
    // rights are.
    svc::writeFile(dir_ / "blocker", "a file where a folder should be");
    Files::setWritableFolder(dir_ / "blocker/save");
    log::Capture capture;
    std::string w = Files::writableFolder();
    EXPECT_EQ(w, dir_.path() + "/blocker/save/");
    // The second call is there for the count below: the failure is logged once, not at each call.
    // The path is returned even though the folder is missing, and it is the write that reports
    // false.
    Files::writableFolder();
    EXPECT_EQ(capture.count("cannot create the writable folder"), 1u);
    EXPECT_FALSE(Files::writeAtomic(w + "prefs.plist", std::string("x")));
}

TEST_F(FilesTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    std::string path = dir_ / "data.bin";
    EXPECT_TRUE(Files::writeAtomic(path, std::string("first")));
    EXPECT_TRUE(Files::writeAtomic(path, std::string("second, longer")));
    EXPECT_EQ(svc::readFile(path), "second, longer");
    EXPECT_FALSE(svc::fileExists(path + ".tmp"));
    // A stale temporary file from an earlier crash is simply replaced.
    svc::writeFile(path + ".tmp", "stale stale stale stale");
    EXPECT_TRUE(Files::writeAtomic(path, std::string("third")));
    EXPECT_EQ(svc::readFile(path), "third");
    EXPECT_FALSE(svc::fileExists(path + ".tmp"));
    // A folder that does not exist fails cleanly.
    log::Capture capture;
    EXPECT_FALSE(Files::writeAtomic(dir_ / "no/such/folder/x.bin", std::string("x")));
    EXPECT_EQ(capture.lines().size(), 1u);
}

// A real process is killed in the middle of a save. The parent then checks three things: the old
// file is unchanged, it still loads, and the next save works despite the leftover temporary file.
TEST_F(FilesTest, CrashBetweenWriteAndRenameKeepsTheOldFile) {
    std::string path = dir_ / "modelInfos.plist";
    Retained<Dictionary> oldLook = newValue<Dictionary>();
    oldLook->set("cmgScore_1", newValue<String>(std::string("100")).get());
    ASSERT_TRUE(Plist::write(path, oldLook.get()));
    const std::string oldBytes = svc::readFile(path);

    // The child has its own copy of memory, so the hook it installs does not affect the parent,
    // while both see the same files on disk.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child dies after the temporary file is complete, before the rename.
        Files::setWriteHook([](Files::WriteStage stage, const std::string&) {
            // _exit ends the process without running destructors or exit handlers, so the child
            // cleans up nothing, as in a crash. The code 42 tells this exit from the 0 further
            // down, which would mean the hook was not reached.
            if (stage == Files::WriteStage::BeforeRename) ::_exit(42);
            return true;
        });
        Retained<Dictionary> newLook = newValue<Dictionary>();
        newLook->set("cmgScore_1", newValue<String>(std::string("999999")).get());
        Plist::write(path, newLook.get());
        ::_exit(0);  // not reached when the hook fires
    }
    int status = 0;
    // Waiting comes before any look at the files, since the child may still be writing until then.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 42) << "the crash hook did not run";

    EXPECT_EQ(svc::readFile(path), oldBytes);
    Retained<Dictionary> back = Plist::readDict(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->stringFor("cmgScore_1"), "100");
    EXPECT_TRUE(svc::fileExists(path + ".tmp"));  // left by the crash, never read

    Retained<Dictionary> next = newValue<Dictionary>();
    next->set("cmgScore_1", newValue<String>(std::string("200")).get());
    ASSERT_TRUE(Plist::write(path, next.get()));
    EXPECT_EQ(Plist::readDict(path)->stringFor("cmgScore_1"), "200");
    EXPECT_FALSE(svc::fileExists(path + ".tmp"));
}

TEST_F(FilesTest, DiskFullKeepsTheOldFileByteIdentical) {
    std::string path = dir_ / "prefs.plist";
    ASSERT_TRUE(Files::writeAtomic(path, std::string("old bytes")));
    // Returning false at the Writing stage makes that step fail, as a full disk would; other
    // stages go on normally.
    Files::setWriteHook([](Files::WriteStage stage, const std::string&) { return stage != Files::WriteStage::Writing; });
    log::Capture capture;
    EXPECT_FALSE(Files::writeAtomic(path, std::string("new bytes that do not fit")));
    EXPECT_EQ(capture.count("prefs.plist: write failed"), 1u);
    EXPECT_EQ(svc::readFile(path), "old bytes");
    // Unlike after a crash, the process is still running, so a failed write has to clear away its
    // own temporary file.
    EXPECT_FALSE(svc::fileExists(path + ".tmp"));
    Files::setWriteHook(nullptr);
    EXPECT_TRUE(Files::writeAtomic(path, std::string("new")));
}

TEST_F(FilesTest, StoredListenerHearsEveryChangeThatReachedStorageAndNoFailure) {
    // A host whose storage needs a flush (the browser's) flushes on these.
    std::vector<std::string> heard;
    Files::setStoredListener([&heard](const std::string& p) { heard.push_back(p); });
    const std::string a = dir_ / "a.plist", b = dir_ / "b.plist";
    ASSERT_TRUE(Files::writeAtomic(a, std::string("one")));
    ASSERT_TRUE(Files::copy(a, b));
    Files::setWriteHook([](Files::WriteStage stage, const std::string&) { return stage != Files::WriteStage::Writing; });
    {
        log::Capture capture;
        EXPECT_FALSE(Files::writeAtomic(a, std::string("disk full")));
    }
    Files::setWriteHook(nullptr);
    // The listener hears the new name here, not b, as the list below shows.
    const std::string aside = Files::setAside(b);
    ASSERT_FALSE(aside.empty());
    ASSERT_TRUE(Files::remove(a));
    {
        log::Capture capture;
        EXPECT_FALSE(Files::remove(a)) << "already gone";
    }
    // One entry for each success, in order: a from the write, b from the copy, the new name from
    // setting b aside, a from the removal. The failed write and the second removal add nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{a, b, aside, a}));
    // reset() drops the listener.
    Files::reset();
    heard.clear();
    ASSERT_TRUE(Files::writeAtomic(a, std::string("two")));
    EXPECT_TRUE(heard.empty());
}

// Something other than a file where a save goes used to make every save of the
// session fail; it is set aside like a damaged file and the save goes through.
TEST_F(FilesTest, WhatIsNotAFileAtASavePathIsSetAsideAndTheWriteGoesThrough) {
    const struct Case {
        const char* name;
        std::function<void(const std::string& path)> occupy;
        // Receives its place through occupy, which gets the path plus this ending.
        const char* at;  // where the obstacle stands: the path or its temporary name
    } cases[] = {
        {"empty folder", [](const std::string& p) { std::filesystem::create_directory(p); }, ""},
        {"folder with files",
         [](const std::string& p) {
             std::filesystem::create_directory(p);
             svc::writeFile(p + "/inside.txt", "kept");
         },
         ""},
        {"dangling link", [](const std::string& p) { std::filesystem::create_symlink(p + ".nowhere", p); }, ""},
        {"named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, ""},
        {"folder at the temporary name",
         [](const std::string& p) {
             std::filesystem::create_directory(p);
             svc::writeFile(p + "/inside.txt", "kept");
         },
         ".tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps the .bad name free, so the log text below can be the same
        // for all cases.
        svc::TempDir dir;
        const std::string path = dir / "preferences.plist";
        const std::string obstacle = path + c.at;
        c.occupy(obstacle);
        EXPECT_EQ(Files::entryAt(obstacle), Files::Entry::Other);

        log::Capture capture;
        ASSERT_TRUE(Files::writeAtomic(path, std::string("saved")));
        EXPECT_EQ(svc::readFile(path), "saved");
        EXPECT_EQ(Files::entryAt(path), Files::Entry::File);
        EXPECT_EQ(capture.count(obstacle + " is not a regular file; kept as " + obstacle + ".bad"), 1u);
        std::error_code ec;
        // symlink_status looks at the link itself; a check that followed it would miss the
        // dangling link after its move.
        EXPECT_TRUE(std::filesystem::symlink_status(obstacle + ".bad", ec).type() != std::filesystem::file_type::not_found);
        if (svc::fileExists(obstacle + ".bad/inside.txt")) {
            EXPECT_EQ(svc::readFile(obstacle + ".bad/inside.txt"), "kept") << "the folder is kept whole";
        } else {
            // Cases without an inner file end up here. The folder that had one must not, or its
            // content was lost. The std::string makes this a comparison of text, not of pointers.
            EXPECT_NE(c.name, std::string("folder with files"));
        }
        EXPECT_FALSE(svc::fileExists(path + ".tmp"));

        // The next save is an ordinary one and leaves the kept copy alone.
        capture.clear();
        ASSERT_TRUE(Files::writeAtomic(path, std::string("again")));
        EXPECT_EQ(svc::readFile(path), "again");
        EXPECT_TRUE(capture.lines().empty());
    }
    EXPECT_EQ(Files::entryAt(dir_ / "absent"), Files::Entry::None);
}

// Names are taken in the order .bad, .bad-2, .bad-3, and the contents are compared only after the
// last move, so a later copy that replaced an earlier one would be noticed.
TEST_F(FilesTest, SetAsideNumbersCopiesAndNeverOverwrites) {
    std::string path = dir_ / "modelInfos.plist";
    const char* contents[] = {"garbage one", "garbage two", "garbage three"};
    const char* expected[] = {".bad", ".bad-2", ".bad-3"};
    for (int i = 0; i < 3; ++i) {
        svc::writeFile(path, contents[i]);
        EXPECT_EQ(Files::setAside(path), path + expected[i]);
        EXPECT_FALSE(svc::fileExists(path));
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(svc::readFile(path + expected[i]), contents[i]);
    log::Capture capture;
    // The loop moved the last file away, so nothing is left at the path: the answer is an empty
    // name and one log line.
    EXPECT_EQ(Files::setAside(path), "");
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(FilesTest, FolderOperations) {
    std::string sub = dir_ / "a/b/c";
    EXPECT_TRUE(Files::makeFolder(sub, 0755));
    EXPECT_TRUE(Files::makeFolder(sub + "/"));  // already there
    EXPECT_TRUE(Files::writeAtomic(sub + "/x.png", std::string("x")));
    // The source is a relative name found through the asset root, while the target is an absolute
    // path.
    EXPECT_TRUE(Files::copy("c.png", sub + "/copy.png"));
    EXPECT_EQ(svc::readFile(sub + "/copy.png"), "c.png\n");
    // x.png was written first but is expected second: the list is in name order.
    EXPECT_EQ(Files::listFolder(sub), (std::vector<std::string>{"copy.png", "x.png"}));
    EXPECT_TRUE(Files::remove(sub + "/x.png"));
    log::Capture capture;
    EXPECT_FALSE(Files::remove(sub + "/x.png"));
    EXPECT_TRUE(Files::listFolder(dir_ / "none").empty());
    EXPECT_FALSE(Files::copy("none.png", sub + "/n.png"));
    // One line each for the second removal, the missing folder and the missing copy source.
    EXPECT_EQ(capture.lines().size(), 3u);
}

}  // namespace
