// Whole-file reads and atomic writes.
#include "engine/platform/Files.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "tests/support/PlatformTempDir.h"

using engine::Files;

namespace {

// Checks whole-file reads and writes against real files in a temporary folder, looking both at the
// returned result and at what is left on disk. Local definitions of fsync, fdatasync and rename
// log into a shared vector while a flag is set and then forward to the C library, so one test can
// check the order of the disk steps. The other tests leave the flag off and compare outcomes:
// content, mode, links, and the folder listing, where a stray temporary would show. Much of the
// setup and checking uses plain streams, so that Files does not vouch for itself.
void WriteRaw(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike here. The callers compare with non-empty text, which keeps that from hiding a failure.
std::string ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What reached the disk, in order, while `recording`: every fsync and fdatasync of this program
// and every rename pass through here, so a test can check the order a durable write needs.
struct DiskStep {
  std::string call;     // "sync" or "rename"
  std::string path;     // the synced file or folder, or the renamed file
  std::string to;       // the rename's new name
  std::string content;  // what a synced regular file held at that moment
};
// Neither this flag nor the vector has a lock, so syncs and renames must come from one thread at a
// time while it is on.
bool recording = false;
std::vector<DiskStep> diskSteps;

// Linux shows each open descriptor as a link to its file. The name has to be read before a rename,
// since the link follows the file to its new name. A descriptor that is not open makes
// read_symlink throw.
std::string PathOfDescriptor(int fd) {
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd)).string();
}

// Called before the real sync, so the step holds what the file contained when the sync was asked
// for. A folder fails the S_ISREG test and keeps an empty content.
void RecordSync(int fd) {
  if (!recording) return;
  DiskStep step{"sync", PathOfDescriptor(fd), "", ""};
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    step.content.resize(static_cast<size_t>(st.st_size));
    // pread leaves the descriptor's offset alone, so looking does not disturb the writer. It fails
    // on a descriptor opened for writing only, which then records the marker instead of the
    // content.
    if (::pread(fd, step.content.data(), step.content.size(), 0) != st.st_size) step.content = "<unreadable>";
  }
  diskSteps.push_back(std::move(step));
}

// RTLD_NEXT skips this program's own definition and finds the next one in the search order, the C
// library's. Calling fsync by name inside the wrapper would only call the wrapper again.
template <class Fn>
Fn Real(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// A definition in the executable comes before the C library's when symbols are looked up, which is
// how calls made by Files land here. The real address is looked up once, on the first call.
extern "C" int fsync(int fd) {
  RecordSync(fd);
  static const auto real = Real<int (*)(int)>("fsync");
  return real(fd);
}

// Recorded as "sync" just like fsync, so the order test accepts either call.
extern "C" int fdatasync(int fd) {
  RecordSync(fd);
  static const auto real = Real<int (*)(int)>("fdatasync");
  return real(fd);
}

// The step is noted before the rename runs and whether or not it succeeds. Both paths are stored
// as the caller passed them, without resolving them.
extern "C" int rename(const char* from, const char* to) {
  if (recording) diskSteps.push_back({"rename", from, to, ""});
  static const auto real = Real<int (*)(const char*, const char*)>("rename");
  return real(from, to);
}

TEST(PlatformFiles, WriteSyncsTheContentBeforeTheRenameAndTheFolderAfterIt) {
  // The only order in which a power cut leaves the old file or the new one whole: the new
  // content on disk under its temporary name, then the name switched, then the switch on disk.
  PlatformTempDir dir;
  const std::string path = dir / "save.json";
  WriteRaw(path, "old");
  diskSteps.clear();
  recording = true;
  const engine::WriteResult result = Files::WriteAll(path, "the new content");
  // Switched off before the first assertion, because a failed ASSERT leaves the test at once and
  // later tests would go on adding steps.
  recording = false;
  ASSERT_TRUE(result) << result.error;

  // One sync of the temporary, one rename, one sync of the folder. This is an ASSERT because the
  // references below index entries 0 to 2.
  ASSERT_EQ(diskSteps.size(), 3u);
  const DiskStep& content = diskSteps[0];
  const DiskStep& renamed = diskSteps[1];
  const DiskStep& folder = diskSteps[2];
  EXPECT_EQ(content.call, "sync");
  EXPECT_EQ(std::filesystem::path(content.path).parent_path(), dir.Path())
      << "the temporary lies beside the file";
  EXPECT_NE(content.path, path) << "the file itself is never written in place";
  EXPECT_EQ(content.content, "the new content") << "the whole content is there when it is synced";
  EXPECT_EQ(renamed.call, "rename");
  // The file renamed must be the very one that was synced. The synced path comes resolved from the
  // kernel and the rename's comes as passed, so the two match only if the temporary is named by an
  // absolute path without links.
  EXPECT_EQ(renamed.path, content.path);
  EXPECT_EQ(renamed.to, path);
  EXPECT_EQ(folder.call, "sync");
  EXPECT_EQ(folder.path, dir.Path());
  EXPECT_EQ(ReadRaw(path), "the new content");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"save.json"}) << "no temporary left";
}

TEST(PlatformFiles, WriteThenReadRoundTripsAndReplaces) {
  PlatformTempDir dir;
  const std::string path = dir / "save.json";
  // The explicit length keeps the bytes after the NUL; without it the string would end at "a". It
  // is also shorter than the first version, so a leftover tail of the old content would show.
  const std::string binary("a\0b\xff\n", 5);

  ASSERT_TRUE(Files::WriteAll(path, "first version, rather long"));
  ASSERT_TRUE(Files::WriteAll(path, binary));
  EXPECT_EQ(Files::ReadAll(path), binary);
  ASSERT_TRUE(Files::WriteAll(path, ""));
  // An empty file must give an empty string, which differs from the nullopt of a failed read.
  EXPECT_EQ(Files::ReadAll(path), "");
  EXPECT_TRUE(Files::Exists(path));
  EXPECT_EQ(dir.List(), std::vector<std::string>{"save.json"});
}

TEST(PlatformFiles, FailedWriteLeavesOldFilesAndNoTemporaryFile) {
  PlatformTempDir dir;
  WriteRaw(dir / "plain", "I am a file");
  std::filesystem::create_directory(dir / "folder");
  WriteRaw(dir / "folder/inside", "kept");

  struct Case {
    std::string path;
    std::string reason;  // part of the system's message
  };
  // The first two fail on the parent, which is absent or is itself a file. The last ends in a
  // slash and so names no file; its reason is worded by Files, not by the system.
  const Case cases[] = {
      {dir / "missing/save.json", "No such file or directory"},
      {dir / "plain/save.json", "Not a directory"},
      {dir / "folder", "Is a directory"},  // a folder is never replaced by a file
      {dir / "folder/", "not a file path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const engine::WriteResult result = Files::WriteAll(c.path, "new content");
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
  }
  EXPECT_EQ(ReadRaw(dir / "plain"), "I am a file");
  EXPECT_EQ(ReadRaw(dir / "folder/inside"), "kept");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"folder", "plain"}));
  EXPECT_EQ(dir.List("folder"), std::vector<std::string>{"inside"});
}

TEST(PlatformFiles, WriteFailingHalfWayKeepsTheOldContent) {
  // A file size limit makes write() fail part-way, as a full disk would (root ignores permissions,
  // so this is the dependable way to fail after the temporary file exists).
  PlatformTempDir dir;
  const std::string path = dir / "save.json";
  ASSERT_TRUE(Files::WriteAll(path, "old"));

  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // The default action of SIGXFSZ ends the process. With the signal ignored, write() returns EFBIG
  // instead, the "File too large" expected below.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again without privileges. Of the 4096
  // bytes at most 64 fit, which leaves a partly written temporary to clean up.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const engine::WriteResult result = Files::WriteAll(path, std::string(4096, 'x'));
  // The limit and the signal handler hold for the whole process, so both are put back before any
  // check can leave the test.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("File too large"), std::string::npos) << result.error;
  EXPECT_EQ(ReadRaw(path), "old");
  EXPECT_EQ(dir.List(), std::vector<std::string>{"save.json"});
}

TEST(PlatformFiles, NewFilesFollowTheUmaskAndReplacedFilesKeepTheirMode) {
  PlatformTempDir dir;
  // With this mask a new file asked for as 0666 becomes 0644. The mask belongs to the process, so
  // the old one is kept for restoring.
  const mode_t oldMask = umask(022);
  ASSERT_TRUE(Files::WriteAll(dir / "new", "x"));
  WriteRaw(dir / "private", "secret");
  chmod((dir / "private").c_str(), 0600);
  // Replacing by rename brings in a new file, so the 0600 has to be carried over to it; otherwise
  // the mask would decide and others could read the content.
  ASSERT_TRUE(Files::WriteAll(dir / "private", "still secret"));
  umask(oldMask);

  struct stat st {};
  ASSERT_EQ(stat((dir / "new").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ASSERT_EQ(stat((dir / "private").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(PlatformFiles, ReadRefusesMissingFoldersAndOversizedFiles) {
  PlatformTempDir dir;
  WriteRaw(dir / "ten", "0123456789");
  std::string error;

  // The limit is inclusive: ten bytes pass at 10 and are refused at 9.
  EXPECT_EQ(Files::ReadAll(dir / "ten", error, 10), "0123456789");
  EXPECT_EQ(Files::ReadAll(dir / "ten", error, 9), std::nullopt);
  EXPECT_NE(error.find("larger than 9 bytes"), std::string::npos) << error;
  EXPECT_EQ(Files::ReadAll(dir / "absent", error), std::nullopt);
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_EQ(Files::ReadAll(dir.Path(), error), std::nullopt);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  // Exists answers for files, so a folder that is there still gives false.
  EXPECT_FALSE(Files::Exists(dir.Path()));
  EXPECT_FALSE(Files::Exists(dir / "absent"));
}

TEST(PlatformFiles, CreateDirectoriesMakesParentsAndReportsAFileInTheWay) {
  PlatformTempDir dir;
  EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c"));
  EXPECT_TRUE(Files::CreateDirectories(dir / "a/b/c"));  // already there
  WriteRaw(dir / "file", "");
  engine::LogCapture log;
  EXPECT_FALSE(Files::CreateDirectories(dir / "file/sub"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot create folder"));
}

TEST(PlatformFiles, WriteThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
  PlatformTempDir dir;
  std::filesystem::create_directories(dir / "real");
  std::filesystem::create_directories(dir / "links");
  WriteRaw(dir / "real/save.json", "old");
  struct Case {
    const char* name;
    std::string link;      // the path written to
    std::string pointsTo;  // what the link holds
    std::string target;    // the file that must change
  };
  // The order matters: chain.json points to the abs.json made in the first round. Relative targets
  // count from the link's own folder, so "../real" is reached from links, whatever the working
  // folder is.
  const Case cases[] = {
      {"absolute link", dir / "links/abs.json", dir / "real/save.json", dir / "real/save.json"},
      {"relative link", dir / "links/rel.json", "../real/save.json", dir / "real/save.json"},
      {"link to a link", dir / "links/chain.json", "abs.json", dir / "real/save.json"},
      {"link to a missing file", dir / "links/new.json", "../real/new.json", dir / "real/new.json"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_symlink(c.pointsTo, c.link);
    // Three cases share one target, so the number in the content keeps an earlier round's write
    // from passing for this one.
    const std::string content = "version " + std::to_string(++round);
    ASSERT_TRUE(Files::WriteAll(c.link, content));
    // A rename onto the given path would swap the link itself for a file, leaving the target old.
    EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << "the link must stay a link";
    EXPECT_EQ(std::filesystem::read_symlink(c.link).string(), c.pointsTo);
    EXPECT_EQ(ReadRaw(c.target), content);
    EXPECT_EQ(Files::ReadAll(c.link), content);
  }
  EXPECT_EQ(dir.List("real"), (std::vector<std::string>{"new.json", "save.json"})) << "no temporary left";
  EXPECT_EQ(dir.List("links"), (std::vector<std::string>{"abs.json", "chain.json", "new.json", "rel.json"}));

  // A loop of links is refused with the system's reason and changes nothing.
  std::filesystem::create_symlink("loop-b", dir / "links/loop-a");
  std::filesystem::create_symlink("loop-a", dir / "links/loop-b");
  // Each link leads to the other, so following them never reaches a file and the system gives up
  // with ELOOP.
  const engine::WriteResult looped = Files::WriteAll(dir / "links/loop-a", "x");
  EXPECT_FALSE(looped);
  EXPECT_NE(looped.error.find("symbolic links"), std::string::npos) << looped.error;
}

TEST(PlatformFiles, OwnFilesAreNeverWrittenThroughALinkNorOverAnythingButAFile) {
  PlatformTempDir dir;
  WriteRaw(dir / "victim", "keep");
  WriteRaw(dir / "source", "copied bytes");
  std::filesystem::create_symlink(dir / "victim", dir / "link");
  std::filesystem::create_symlink(dir / "missing", dir / "dangling");
  std::filesystem::create_directory(dir / "folder");
  // Opening a FIFO normally blocks until the other end is opened, so a write that opens it
  // carelessly would hang here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  using Write = std::function<engine::WriteResult(const std::string&)>;
  // A common signature lets all three calls face the same four targets, twelve refusals in total.
  const std::pair<const char*, Write> writes[] = {
      {"WriteRegularFile", [](const std::string& p) { return Files::WriteRegularFile(p, "new"); }},
      {"CopyToRegularFile",
       [&dir](const std::string& p) { return Files::CopyToRegularFile(dir / "source", p); }},
      {"CheckWritable", [](const std::string& p) { return Files::CheckWritable(p); }},
  };
  const std::vector<std::string> before = dir.List();
  for (const auto& [name, write] : writes) {
    for (const char* refused : {"link", "dangling", "folder", "fifo"}) {
      SCOPED_TRACE(std::string(name) + " on " + refused);
      const engine::WriteResult result = write(dir / refused);
      EXPECT_FALSE(result);
      EXPECT_NE(result.error.find(dir / refused), std::string::npos) << result.error;
    }
  }
  EXPECT_EQ(dir.List(), before) << "nothing made, nothing left";
  EXPECT_EQ(ReadRaw(dir / "victim"), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(std::filesystem::status(dir / "fifo").type(), std::filesystem::file_type::fifo);

  // Nothing there, or a regular file: written (CheckWritable makes nothing).
  EXPECT_TRUE(Files::CheckWritable(dir / "new"));
  EXPECT_FALSE(std::filesystem::exists(dir / "new"));
  ASSERT_TRUE(Files::WriteRegularFile(dir / "new", "new"));
  EXPECT_EQ(ReadRaw(dir / "new"), "new");
  ASSERT_TRUE(Files::CopyToRegularFile(dir / "source", dir / "new"));
  EXPECT_EQ(ReadRaw(dir / "new"), "copied bytes");
  // The source of a copy is read through a link.
  ASSERT_TRUE(Files::CopyToRegularFile(dir / "link", dir / "new"));
  // The content shrinks from 12 bytes to 4, so this also shows that nothing of the longer copy
  // remains.
  EXPECT_EQ(ReadRaw(dir / "new"), "keep");
  EXPECT_FALSE(Files::CopyToRegularFile(dir / "fifo", dir / "new")) << "a FIFO is no file to copy";
}
