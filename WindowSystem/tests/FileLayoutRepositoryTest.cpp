// FileLayoutRepositoryTest.cpp: the layout file on real files in a temporary folder.
#include "WindowSystem/FileLayoutRepository.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>

#include "WindowSystem/AppIdentity.h"
#include "WindowSystem/LayoutDocument.h"
#include "WindowSystem/tests/StorageFixtures.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;
using testing::fileBytes;
using testing::sampleLibrary;
using testing::writeFile;

// Sets an environment variable for the life of the object, then restores it.
class ScopedVariable {
public:
    // A null `value` removes the variable instead of setting it. The time zone is re-read after
    // the change, and again after the restore, because the C library may keep the zone it derived
    // from an earlier TZ.
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string at once, since the pointer getenv gave may not survive the
            // setenv or unsetenv that follows.
            m_old = old;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
        ::tzset();
    }
    // A copy would restore the variable twice, the second time possibly over a newer value.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
    ~ScopedVariable() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
        ::tzset();
    }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* m_name;
    // Empty when the variable was not set before, in which case the destructor unsets it instead
    // of leaving an empty value behind.
    std::optional<std::string> m_old;
};

class FileLayoutRepositoryTest : public ::testing::Test {
protected:
    // Declared first because `file` is built from its path and `repository` from `file`. Each test
    // gets a fresh fixture, so no layout file is carried from one test to the next.
    testing::TemporaryFolder folder;
    fs::path file = folder.path() / "config" / "org.example" / "layouts.json";
    FileLayoutRepository repository{file};

    // The names in the layout file's folder.
    std::vector<std::string> folderNames() const {
        // The folder must exist, or the iterator throws. The names are sorted because directory
        // iteration has no fixed order.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FileLayoutRepositoryTest, FirstStartCreatesTheFolderAndTheFile) {
    const auto nothing = repository.load();
    // Two layers: the outer value says that loading did not fail, the empty inner one that there
    // is no file yet. Loading must not create the folder either; that is left to the first save.
    ASSERT_TRUE(nothing.has_value());
    EXPECT_FALSE(nothing->has_value());
    EXPECT_FALSE(fs::exists(file.parent_path()));

    const LayoutLibrary library = sampleLibrary(5);
    ASSERT_TRUE(repository.save(library).has_value());
    // The exact list also shows that no temporary file is left in the folder after the save.
    EXPECT_EQ(folderNames(), std::vector<std::string>{"layouts.json"});
    EXPECT_EQ(fileBytes(file), *LayoutDocument::write(library));

    const auto loaded = repository.load();
    ASSERT_TRUE(loaded.has_value() && loaded->has_value());
    EXPECT_EQ(**loaded, library);
}

TEST_F(FileLayoutRepositoryTest, SaveReplacesTheFileAndLeavesNothingBeside) {
    ASSERT_TRUE(repository.save(sampleLibrary(3, 0)).has_value());
    const LayoutLibrary second = sampleLibrary(7, 1);
    ASSERT_TRUE(repository.save(second).has_value());
    // The first star unwraps the load result, the second the optional library inside it.
    EXPECT_EQ(**repository.load(), second);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"layouts.json"});
}

TEST_F(FileLayoutRepositoryTest, AnOlderVersionIsReadAsIsAndWrittenAsVersionFour) {
    const std::string version2 =
        R"({"version": 2, "layouts": [], "spacing": {"points": 4, "screenEdges": false}})";
    writeFile(file, version2);
    const auto loaded = repository.load();
    ASSERT_TRUE(loaded.has_value() && loaded->has_value());
    EXPECT_EQ((*loaded)->spacing, (Spacing{4, false}));
    // Loading alone must not upgrade the file; the new version number reaches the disk only with
    // the save below.
    EXPECT_EQ(fileBytes(file), version2);

    ASSERT_TRUE(repository.save(**loaded).has_value());
    EXPECT_NE(fileBytes(file).find("\"version\": 4"), std::string::npos);
}

// A file the store cannot use fails load and save with the same error and keeps every byte.
TEST_F(FileLayoutRepositoryTest, AnUnusableFileIsNeverOverwritten) {
    // One repository goes through all the cases, so a failure on one file must not change how the
    // next one is judged.
    for (const auto& c : testing::badLayoutFiles()) {
        SCOPED_TRACE(c.what);
        writeFile(file, c.bytes);
        const auto loaded = repository.load();
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error(), RepositoryFailure{c.error});
        // The library passed in is fine; the save is refused because of what is already on disk.
        const auto saved = repository.save(sampleLibrary(2));
        ASSERT_FALSE(saved.has_value());
        EXPECT_EQ(saved.error(), RepositoryFailure{c.error});
        EXPECT_EQ(fileBytes(file), c.bytes);
        EXPECT_EQ(folderNames(), std::vector<std::string>{"layouts.json"});
    }
}

// Read failures other than a missing file pass up as the system's error, and save writes
// nothing over them.
TEST_F(FileLayoutRepositoryTest, ReadErrorsPassUpAsTheSystemError) {
    // A folder where the file should be: opening works, reading fails.
    fs::create_directories(file);
    // The file inside shows afterwards that the folder was neither emptied nor replaced by a save.
    writeFile(file / "keep", "inside");
    auto loaded = repository.load();
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error(), RepositoryFailure{SystemError::fromErrno(EISDIR)});
    auto saved = repository.save(sampleLibrary(1));
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), RepositoryFailure{SystemError::fromErrno(EISDIR)});
    EXPECT_EQ(fileBytes(file / "keep"), "inside");

    // A file where the layout file's folder should be.
    const fs::path blocked = folder.path() / "plain" / "layouts.json";
    // ENOTDIR must not be taken for a missing file: that would load as "nothing saved yet" and
    // hide the real obstacle from the caller.
    writeFile(folder.path() / "plain", "not a folder");
    FileLayoutRepository blockedRepository{blocked};
    loaded = blockedRepository.load();
    ASSERT_FALSE(loaded.has_value());
    EXPECT_EQ(loaded.error(), RepositoryFailure{SystemError::fromErrno(ENOTDIR)});
    saved = blockedRepository.save(sampleLibrary(1));
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), RepositoryFailure{SystemError::fromErrno(ENOTDIR)});
    EXPECT_EQ(fileBytes(folder.path() / "plain"), "not a folder");
}

// A link to the file (a dotfile manager's) stays a link: the save replaces the file it points
// to, in that file's folder, also when that file does not exist yet.
TEST_F(FileLayoutRepositoryTest, ASaveThroughALinkReplacesTheLinkedFile) {
    const fs::path dotfiles = folder.path() / "dotfiles" / "orvane";
    fs::create_directories(dotfiles);
    fs::create_directories(file.parent_path());
    struct Case {
        const char* what;
        fs::path linked;
        bool exists;
    };
    // The order matters little, as each pass removes the link and makes its own. In the second
    // pass "new.json" has never been written, so the save has to create it through the link.
    const Case cases[] = {
        {"a link to a file", dotfiles / "layouts.json", true},
        {"a dangling link", dotfiles / "new.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the link itself, not the file it points to, and does nothing on the first pass,
        // when there is no link yet.
        fs::remove(file);
        if (c.exists) {
            // A separate repository writes the target directly, so that the link made next has an
            // existing file behind it.
            ASSERT_TRUE(FileLayoutRepository{c.linked}.save(sampleLibrary(1)).has_value());
        }
        // A relative link, resolved from the link's own folder.
        fs::create_symlink(fs::relative(c.linked, file.parent_path()), file);

        // Each case a start of its own: a repository refuses to save over a file that went away.
        FileLayoutRepository linked{file};
        const LayoutLibrary library = sampleLibrary(3);
        ASSERT_TRUE(linked.save(library).has_value());
        // Renaming a new file over the link path itself would turn the link into a regular file
        // and leave the linked file stale.
        EXPECT_TRUE(fs::is_symlink(file));
        EXPECT_EQ(fileBytes(c.linked), *LayoutDocument::write(library));
        const auto loaded = linked.load();
        ASSERT_TRUE(loaded.has_value() && loaded->has_value());
        EXPECT_EQ(**loaded, library);
        // The link's own folder holds nothing but the link, so no temporary file stayed there.
        EXPECT_EQ(folderNames(), std::vector<std::string>{"layouts.json"});
    }
    // A link that leads to itself is a failure, not a hang.
    fs::remove(file);
    // The target is resolved from the link's own folder, so this link names itself and following
    // it ends in ELOOP.
    fs::create_symlink("layouts.json", file);
    const auto saved = repository.save(sampleLibrary(1));
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), RepositoryFailure{SystemError::fromErrno(ELOOP)});
}

TEST_F(FileLayoutRepositoryTest, TheFileIsPrivateAndKeepsItsPermissions) {
    // The status follows links, and the mask drops everything but the permission bits.
    const auto mode = [&] { return fs::status(file).permissions() & fs::perms::mask; };
    // Under a umask that lets everyone read; the new file is still its owner's alone.
    const mode_t umask = ::umask(022);
    // With umask 022 a file created with mode 0666 would end up as 0644. The expected 0600
    // therefore has to come from the repository, not from the umask.
    ASSERT_TRUE(repository.save(sampleLibrary(1)).has_value());
    EXPECT_EQ(mode(), fs::perms::owner_read | fs::perms::owner_write);

    // Widened to 0640 by hand. Since a save replaces the file, the replacement has to take over
    // this mode instead of going back to 0600.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(repository.save(sampleLibrary(2)).has_value());
    EXPECT_EQ(mode(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ::umask(umask);
}

// Only a regular file is read. A FIFO (which would block start-up), a device (which may never
// end) or a file past the size limit is unreadable, and the save leaves it where it is.
TEST_F(FileLayoutRepositoryTest, OnlyARegularFileOfSaneSizeIsRead) {
    const auto unreadable = RepositoryFailure{LayoutRepositoryError::unreadable()};
    fs::create_directories(file.parent_path());
    // An ASSERT in here leaves only the lambda, so the checks after each call still run. Load and
    // save must give the same error, and the trace says which kind of file was being tried.
    const auto refused = [&](const char* what) {
        SCOPED_TRACE(what);
        const auto loaded = repository.load();
        ASSERT_FALSE(loaded.has_value());
        EXPECT_EQ(loaded.error(), unreadable);
        const auto saved = repository.save(sampleLibrary(1));
        ASSERT_FALSE(saved.has_value());
        EXPECT_EQ(saved.error(), unreadable);
    };

    // A plain open for reading would wait here until a writer appears, so a regression shows up as
    // a hang rather than a failed check.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    refused("a FIFO no one writes to");
    EXPECT_EQ(fs::status(file).type(), fs::file_type::fifo);
    fs::remove(file);

    // Reading this device never reaches an end, so reading until end of file would not finish. It
    // is reached through a link, which shows that the kind of the target counts, not that of the
    // link.
    fs::create_symlink("/dev/zero", file);
    refused("a link to an endless device");
    EXPECT_TRUE(fs::is_symlink(file));
    fs::remove(file);

    {
        // The inner block closes the stream, so its bytes are on file before the size is changed
        // below.
        std::ofstream big(file, std::ios::binary);
        big << *LayoutDocument::write(sampleLibrary(1));
    }
    // Grows the file to one byte past the limit, the smallest size that must be refused; the added
    // part reads as zeros.
    fs::resize_file(file, FileLayoutRepository::sizeLimit + 1);
    refused("a file past the size limit");
    EXPECT_EQ(fs::file_size(file), FileLayoutRepository::sizeLimit + 1);
}

TEST_F(FileLayoutRepositoryTest, ASaveThatCannotBeWrittenKeepsTheOldFile) {
    const LayoutLibrary library = sampleLibrary(2);
    ASSERT_TRUE(repository.save(library).has_value());
    const std::string before = fileBytes(file);

    LayoutLibrary bad = library;
    // JSON has no notation for NaN, so this library cannot be turned into a document. The save has
    // to fail with EINVAL before the good file is touched.
    bad.layouts[0].action = WindowAction::place(
        {Length::fraction(NAN), Length::fraction(0), Length::fraction(1), Length::fraction(1)});
    const auto saved = repository.save(bad);
    ASSERT_FALSE(saved.has_value());
    ASSERT_TRUE(std::holds_alternative<SystemError>(saved.error()));
    EXPECT_EQ(std::get<SystemError>(saved.error()).code, EINVAL);
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"layouts.json"});
}

TEST_F(FileLayoutRepositoryTest, SetAsideNamesTheFileAfterTheLocalTime) {
    // The rule is spelled out in full, so the test needs no time zone database. CET is one hour
    // ahead of UTC, and summer time starts on the last Sunday of March, after the date used here.
    const ScopedVariable zone("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // 08:26:53 UTC on 14 March 2025 is 09:26:53 in Paris.
    const auto when = std::chrono::sys_days{std::chrono::year{2025} / 3 / 14} +
                      std::chrono::hours{8} + std::chrono::minutes{26} + std::chrono::seconds{53};
    EXPECT_EQ(FileLayoutRepository::setAsideFile("/a/b/layouts.json", when),
              fs::path("/a/b/layouts.2025-03-14T09-26-53.json"));
    // Fractions of a second are cut off, not rounded: 53.999 still gives 53.
    EXPECT_EQ(FileLayoutRepository::setAsideFile("/a/b/layouts.json",
                                                 when + std::chrono::milliseconds{999}),
              fs::path("/a/b/layouts.2025-03-14T09-26-53.json"));
    // Five hours later is 13:26:53 UTC, so 14:26:53 local time; the hour is written on a 24-hour
    // clock.
    EXPECT_EQ(FileLayoutRepository::setAsideFile("/a/b/layouts.json", when + std::chrono::hours{5}),
              fs::path("/a/b/layouts.2025-03-14T14-26-53.json"));
}

TEST_F(FileLayoutRepositoryTest, SetAsideMovesTheFileOutOfTheWay) {
    // An unfinished document: the move must work on content that cannot be parsed and keep its
    // bytes.
    writeFile(file, "{");
    const auto moved = repository.setAside();
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->parent_path(), file.parent_path());
    EXPECT_EQ(fileBytes(*moved), "{");
    EXPECT_FALSE(fs::exists(file));
    // With the file gone, loading succeeds with no library, just as on a first start.
    EXPECT_FALSE(repository.load()->has_value());

    // Nothing left to move.
    const auto again = repository.setAside();
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error(), RepositoryFailure{SystemError::fromErrno(ENOENT)});

    // After the move the same repository can save again and starts a new file.
    ASSERT_TRUE(repository.save(sampleLibrary(1)).has_value());
    EXPECT_TRUE(repository.load()->has_value());
}

TEST_F(FileLayoutRepositoryTest, SetAsideNeverOverwritesAnEarlierFile) {
    writeFile(file, "new");
    // Both names the clock may give during this test are taken already.
    const auto now = std::chrono::system_clock::now();
    // The name has a resolution of one second, so setAside() may still fall in the second of `now`
    // or already in the next. Blocking both makes the clash certain unless the test stalls for
    // longer.
    for (const auto when : {now, now + std::chrono::seconds{1}}) {
        writeFile(FileLayoutRepository::setAsideFile(file, when), "earlier");
    }
    const auto moved = repository.setAside();
    ASSERT_FALSE(moved.has_value());
    // A plain rename would silently replace the earlier file; the clash must be reported and both
    // files left as they were.
    EXPECT_EQ(moved.error(), RepositoryFailure{SystemError::fromErrno(EEXIST)});
    EXPECT_EQ(fileBytes(file), "new");
    EXPECT_EQ(fileBytes(FileLayoutRepository::setAsideFile(file, now)), "earlier");
}

// Only paths are computed here, so neither folder has to exist and nothing is written.
TEST(FileLayoutRepositoryLocationTest, FollowsTheXdgConfigHome) {
    const ScopedVariable home("HOME", "/home/someone");
    const fs::path leaf = fs::path(AppIdentity::identifier) / "layouts.json";
    {
        const ScopedVariable config("XDG_CONFIG_HOME", "/tmp/cfg");
        EXPECT_EQ(FileLayoutRepository::defaultFile(), "/tmp/cfg" / leaf);
        EXPECT_EQ(FileLayoutRepository().file(), "/tmp/cfg" / leaf);
    }
    // Unset, empty and relative values all fall back to ".config" under HOME. The cast gives the
    // list one element type, which a bare nullptr would prevent.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/cfg"}) {
        const ScopedVariable config("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(FileLayoutRepository::defaultFile(), "/home/someone/.config" / leaf);
    }
}

}  // namespace
}  // namespace orvane
