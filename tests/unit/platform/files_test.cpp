#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>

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
  EXPECT_EQ(read_file_from(p, 3).value(), bytes.substr(3));
  EXPECT_EQ(read_file_from(p, bytes.size()).value(), "");
  EXPECT_EQ(read_file_from(p, 100).value(), "");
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
