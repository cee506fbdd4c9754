/*
 * Checks WriteFileAtomically and FileProvvisorio inside a TempFolder. Contents are read back with
 * ReadFile and permissions are compared through Perms. Every test ends by listing the folder with
 * Names, so a temporary file left behind shows up as an extra entry. WriteFileAtomically returns a
 * std::error_code that is empty on success, so ASSERT_FALSE means the write succeeded and
 * EXPECT_TRUE means it failed. Failures are forced with FileSizeLimit, a missing folder and a
 * folder in the target's place, and races with two writer threads.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/file_size_limit.h"
#include "tests/platform/temp_folder.h"

namespace rovan::test {
namespace {

// Sorted so that comparisons with the expected list do not depend on the order the directory
// iterator yields entries.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps only the permission bits, so they compare equal to plain octal modes.
std::filesystem::perms Perms(const std::string& file) {
  return std::filesystem::status(file).permissions() & std::filesystem::perms::mask;
}

TEST(AtomicFileTest, CreatesAndReplacesKeepingPermissions) {
  TempFolder folder;
  const std::string file = folder.File("f.txt");
  ASSERT_FALSE(WriteFileAtomically(file, std::string("a\0b", 3)));
  EXPECT_EQ(ReadFile(file), std::string("a\0b", 3));
  // The umask can only be read by setting it, so it is set to zero and at once restored; with a
  // mask of 022 a new file is expected as 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(Perms(file), static_cast<std::filesystem::perms>(0666 & ~mask));

  // A mode a new file would not get, so the next check shows that the replacement keeps the old
  // file's permissions.
  std::filesystem::permissions(file, static_cast<std::filesystem::perms>(0640));
  ASSERT_FALSE(WriteFileAtomically(file, ""));
  EXPECT_EQ(ReadFile(file), "");
  EXPECT_EQ(Perms(file), static_cast<std::filesystem::perms>(0640));
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"f.txt"});

  // Without the flushes the file is still replaced whole, through a temporary one that does not stay.
  ASSERT_FALSE(WriteFileAtomically(file, "replaceable", Durata::Sostituibile));
  EXPECT_EQ(ReadFile(file), "replaceable");
  EXPECT_EQ(Perms(file), static_cast<std::filesystem::perms>(0640));
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"f.txt"});
}

TEST(AtomicFileTest, AFailureLeavesTheOldFileAndNoTemporaryOne) {
  TempFolder folder;
  const std::string file = folder.File("f.txt");
  WriteFile(file, "old");
  std::filesystem::create_directory(folder.File("dir"));
  const std::string big(1 << 20, 'x');
  {
    // The 1 MiB content exceeds the 4096-byte limit, so the write fails with EFBIG, reported as
    // file_too_large.
    FileSizeLimit limit(4096);  // the disk fills up in the middle of the content
    const std::error_code e = WriteFileAtomically(file, big);
    EXPECT_EQ(e, std::errc::file_too_large) << e.message();
  }
  EXPECT_EQ(ReadFile(file), "old");
  {
    FileSizeLimit limit(4096);
    EXPECT_EQ(WriteFileAtomically(file, big, Durata::Sostituibile), std::errc::file_too_large);
  }
  EXPECT_EQ(ReadFile(file), "old") << "a replaceable file is replaced whole or not at all";
  EXPECT_TRUE(WriteFileAtomically(folder.File("missing/f.txt"), "new"));  // a folder that does not exist
  EXPECT_TRUE(WriteFileAtomically(folder.File("dir"), "new"));            // a folder in the file's place
  // The failed write must not have removed or replaced the folder.
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("dir")));
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"dir", "f.txt"}));
}

TEST(AtomicFileTest, WritersAtOnceEachReplaceTheWholeFile) {
  TempFolder folder;
  const std::string file = folder.File("f.txt");
  // Different sizes, so a file mixing both writers' data matches neither expected content.
  const std::string contents[] = {std::string(256 << 10, 'a'), std::string(300 << 10, 'b')};
  std::vector<std::error_code> errors[2];
  std::vector<std::thread> writers;
  for (int w = 0; w < 2; ++w)
    writers.emplace_back([&, w] {
      // Each thread fills only its own vector, so collecting the results needs no locking.
      for (int i = 0; i < 20; ++i) errors[w].push_back(WriteFileAtomically(file, contents[w]));
    });
  for (std::thread& t : writers) t.join();
  for (const auto& e : errors)
    for (const std::error_code& one : e) EXPECT_FALSE(one) << one.message();
  const std::string last = ReadFile(file);
  EXPECT_TRUE(last == contents[0] || last == contents[1]) << last.size();
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"f.txt"});
}

// A new file comes into place only when published, with the permissions of a new file, and never over a
// file that took its name meanwhile; unpublished, nothing of it stays.
TEST(AtomicFileTest, AProvisionalFileComesIntoPlaceOnlyWhole) {
  TempFolder folder;
  const std::string file = folder.File("listino.sqlite");
  {
    FileProvvisorio nuovo(file);
    // The one entry is the provisional file, under a name other than the target's.
    EXPECT_EQ(Names(folder.path()).size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
    WriteFile(nuovo.Provvisorio(), "tutto");
    ASSERT_FALSE(nuovo.Pubblica());
  }
  EXPECT_EQ(ReadFile(file), "tutto");
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(Perms(file), static_cast<std::filesystem::perms>(0666 & ~mask));
  EXPECT_EQ(Names(folder.path()), std::vector<std::string>{"listino.sqlite"});

  const std::string altro = folder.File("altro.sqlite");
  {
    FileProvvisorio tardi(altro);
    WriteFile(tardi.Provvisorio(), "nostro");
    WriteFile(altro, "di un altro");  // appeared while ours was written
    // Publishing refuses to overwrite the file that appeared and returns file_exists instead of an
    // empty code.
    EXPECT_EQ(tardi.Pubblica(), std::errc::file_exists);
    // Destroyed at the end of the scope without ever publishing; the listing below shows it left
    // nothing, as did tardi after its refused publication.
    FileProvvisorio abbandonato(folder.File("mai.sqlite"));
  }
  EXPECT_EQ(ReadFile(altro), "di un altro");
  EXPECT_EQ(Names(folder.path()), (std::vector<std::string>{"altro.sqlite", "listino.sqlite"}));
  // Unlike WriteFileAtomically, the constructor reports a missing folder by throwing.
  EXPECT_THROW(FileProvvisorio(folder.File("nessuna/cartella.sqlite")), std::runtime_error);
}

}  // namespace
}  // namespace rovan::test
