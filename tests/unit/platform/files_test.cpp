#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <vector>

#include "platform/system.h"

namespace {

using namespace rared::platform;
namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("rared-files-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / path_from_utf8(name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  fs::path dir_;
};

TEST_F(Files, ReadsWholeFileFromOffsetAndSize) {
  const std::string bytes = std::string("a\r\nb\n\xFF\x00z", 8);
  const fs::path p = write("log.txt", bytes);
  EXPECT_EQ(read_file(p).value(), bytes);
  EXPECT_EQ(get_file_size(p).value(), bytes.size());
  // From an offset: inside the file, at its end, past its end.
  for (const std::uint64_t offset : {std::uint64_t{3}, std::uint64_t{bytes.size()}, std::uint64_t{100}}) {
    auto f = FileReader::open(p);
    ASSERT_TRUE(f.ok()) << f.error().to_string();
    ASSERT_TRUE(f->seek(offset).ok()) << offset;
    EXPECT_EQ(f->read_to_end().value(), offset < bytes.size() ? bytes.substr(offset) : "") << offset;
  }
}

TEST_F(Files, MissingFileIsOsError2) {
  const fs::path p = dir_ / "missing.log";
  for (const auto& error : {read_file(p).error(), get_file_size(p).error(), FileReader::open(p).error()}) {
    EXPECT_EQ(error.code, 2);  // ENOENT, ERROR_FILE_NOT_FOUND
    const std::string text = error.to_string();
    EXPECT_TRUE(text.ends_with(" (os error 2)")) << text;
    EXPECT_GT(text.size(), std::string(" (os error 2)").size()) << text;  // the system's words come first
  }
}

TEST_F(Files, OpenFileGrowsAndCanBeDeletedWhileOpen) {
  const fs::path p = write("grow.log", "one\n");
  auto f = FileReader::open(p);
  ASSERT_TRUE(f.ok()) << f.error().to_string();
  EXPECT_EQ(f->read_to_end().value(), "one\n");
  {
    std::ofstream out(p, std::ios::binary | std::ios::app);
    out << "two\n";
  }
  EXPECT_EQ(f->size().value(), 8u);
  EXPECT_EQ(f->read_to_end().value(), "two\n");
  ASSERT_TRUE(f->seek(1).ok());
  EXPECT_EQ(f->read_to_end().value(), "ne\ntwo\n");
  // The writer may rotate its log while we hold it open.
  std::error_code ec;
  fs::rename(p, dir_ / "grow.prev.log", ec);
  EXPECT_FALSE(ec) << ec.message();
  fs::remove(dir_ / "grow.prev.log", ec);
  EXPECT_FALSE(ec) << ec.message();
}

TEST_F(Files, FileAndFolderTestsAndListing) {
  write("crash-1.dmp", "x");
  write("caf\xC3\xA9.txt", "y");
  fs::create_directory(dir_ / "backups");
  fs::create_directory(dir_ / "config.json");  // a folder with a file's name
  EXPECT_TRUE(is_file(dir_ / "crash-1.dmp"));
  EXPECT_FALSE(is_dir(dir_ / "crash-1.dmp"));
  EXPECT_TRUE(is_dir(dir_ / "backups"));
  EXPECT_FALSE(is_file(dir_ / "config.json"));
  EXPECT_FALSE(is_file(dir_ / "nothing"));
  EXPECT_FALSE(is_dir(dir_ / "nothing"));

  auto names = list_dir(dir_);
  ASSERT_TRUE(names.ok());
  std::vector<std::string> texts;
  for (const auto& n : *names) texts.push_back(path_to_utf8(n));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"backups", "caf\xC3\xA9.txt", "config.json", "crash-1.dmp"}));
  EXPECT_FALSE(list_dir(dir_ / "nothing").ok());
}

// What tests as a file is what the read opens: links lead to their target, a
// separator after a file's name names nothing, a verbatim path (Windows) names
// the same file, and a path with a NUL inside names no file at all, although
// the text before the NUL does.
TEST_F(Files, TestsAgreeWithTheOpen) {
  const fs::path file = write("config.json", "{}");
  fs::create_directory(dir_ / "backups");
  const std::string f = path_to_utf8(file);
  const std::string d = path_to_utf8(dir_ / "backups");
  const std::string nul(1, '\0');
  struct Case {
    std::string name;
    fs::path path;
    bool file;
    bool folder;
  };
  std::vector<Case> cases = {
      {"file", file, true, false},
      {"folder", dir_ / "backups", false, true},
      {"file and a slash", path_from_utf8(f + "/"), false, false},
      {"folder and a slash", path_from_utf8(d + "/"), false, true},
      {"file and a NUL", path_from_utf8(f + nul), false, false},
      {"file, a NUL and a way out", path_from_utf8(f + nul + "/../nothing.json"), false, false},
      {"folder and a NUL", path_from_utf8(d + nul), false, false},
      {"folder, a NUL and a missing folder", path_from_utf8(d + nul + "/no-such-dir"), false, false},
  };
  if (kIsWindows) {
    const std::string verbatim = "\\\\?\\" + path_to_utf8(fs::absolute(dir_));
    cases.push_back({"file and a backslash", path_from_utf8(f + "\\"), false, false});
    cases.push_back({"verbatim file", path_from_utf8(verbatim + "\\config.json"), true, false});
    cases.push_back({"verbatim folder", path_from_utf8(verbatim + "\\backups"), false, true});
    cases.push_back({"verbatim missing file", path_from_utf8(verbatim + "\\nothing.json"), false, false});
  }
  // Symbolic links need a privilege on Windows that a test may not have.
  std::error_code ec;
  fs::create_symlink(file, dir_ / "link.json", ec);
  if (!ec) fs::create_symlink(dir_ / "gone.json", dir_ / "dangling.json", ec);
  if (!ec) fs::create_directory_symlink(dir_ / "backups", dir_ / "link-dir", ec);
  if (!ec) {
    cases.push_back({"link to a file", dir_ / "link.json", true, false});
    cases.push_back({"dangling link", dir_ / "dangling.json", false, false});
    cases.push_back({"link to a folder", dir_ / "link-dir", false, true});
  } else {
    std::cout << "symbolic links not tested: " << ec.message() << "\n";
  }
  for (const Case& c : cases) {
    EXPECT_EQ(is_file(c.path), c.file) << c.name;
    EXPECT_EQ(is_dir(c.path), c.folder) << c.name;
    EXPECT_EQ(get_file_size(c.path).ok(), c.file || c.folder) << c.name;
    if (!c.folder) {
      EXPECT_EQ(FileReader::open(c.path).ok(), c.file) << c.name;
      EXPECT_EQ(read_file(c.path).ok(), c.file) << c.name;
    }
  }
  EXPECT_FALSE(list_dir(path_from_utf8(d + nul)).ok());
  // The configuration loader's read goes the same way.
  EXPECT_EQ(read_file(path_from_utf8(f)).value(), "{}");
  EXPECT_FALSE(read_file(path_from_utf8(f + nul)).ok());
  EXPECT_FALSE(read_file(path_from_utf8(f + "/")).ok());
}

// Whatever a path leads to is read as a stream to its end, a device as much
// as a file. A folder is refused the way the system refuses it: POSIX opens
// it and fails the read ("Is a directory", 21), Windows does not open it
// ("Access is denied", 5).
TEST_F(Files, DevicesAreReadAndFoldersRefusedAsTheSystemDoes) {
  const fs::path device = kIsWindows ? fs::path("NUL") : fs::path("/dev/null");
  auto empty = FileReader::open(device);
  ASSERT_TRUE(empty.ok()) << empty.error().to_string();
  EXPECT_EQ(empty->read_to_end().value(), "");
  EXPECT_EQ(read_file(device).value(), "");

  fs::create_directory(dir_ / "folder");
  const int refused = kIsWindows ? 5 : 21;
  auto folder = FileReader::open(dir_ / "folder");
  if (kIsWindows) {
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error().code, refused);
  } else {
    ASSERT_TRUE(folder.ok()) << folder.error().to_string();
    char buffer[16];
    auto n = folder->read_some(buffer, sizeof buffer);
    ASSERT_FALSE(n.ok());
    EXPECT_EQ(n.error().code, refused);
  }
  auto whole = read_file(dir_ / "folder");
  ASSERT_FALSE(whole.ok());
  EXPECT_EQ(whole.error().code, refused);
  EXPECT_TRUE(whole.error().to_string().ends_with(" (os error " + std::to_string(refused) + ")"))
      << whole.error().to_string();
}

TEST_F(Files, AbsolutePathResolvesDots) {
  const fs::path cwd = fs::current_path();
  fs::current_path(dir_);
  auto here = absolute_path(".");
  auto up = absolute_path(path_from_utf8("sub/../x"));
  fs::current_path(cwd);
  ASSERT_TRUE(here.ok());
  ASSERT_TRUE(up.ok());
  EXPECT_TRUE(fs::equivalent(*here, dir_));
  EXPECT_EQ(path_to_utf8(here->filename()), path_to_utf8(dir_.filename()));
  EXPECT_EQ(*up, *here / "x");
  EXPECT_FALSE(absolute_path("").ok());
}

}  // namespace
