// A script's bytes held in a string or in a buffer a file was read into:
// what they read as after moves, cuts and a mark stepped over, and the
// file read's reasons when it cannot read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "base/mapped_file.h"
#include "base/text_buffer.h"
#include "base/whole_file.h"

namespace base {
namespace {

TEST(TextBufferTest, ReadsAsItsBytesAfterMovesCutsAndAMarkSteppedOver) {
  // Short strings live inside the string object: a move must follow them.
  for (const std::string& text : {std::string("\xEF\xBB\xBFshort"), std::string(100, 'x') + "\xEF"}) {
    TextBuffer buffer(text);
    buffer.DropFront(3);
    TextBuffer moved(std::move(buffer));
    EXPECT_EQ(moved.view(), text.substr(3));
    EXPECT_TRUE(buffer.empty());
    moved.Truncate(4);
    TextBuffer assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.view(), text.substr(3, 4));
    assigned.Append("!");
    EXPECT_EQ(assigned.view(), text.substr(3, 4) + "!");
    EXPECT_EQ(std::move(assigned).TakeString(), text.substr(3, 4) + "!");
  }
}

class WholeFileTextTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }
  const std::filesystem::path path_ =
      std::filesystem::temp_directory_path() / "telvora_text_buffer_test.txt";
};

TEST_F(WholeFileTextTest, HoldsTheFileAsTheStringReadDoes) {
  for (const std::string& content : {std::string(), std::string("one\r\ntwo"),
                                    std::string(3'000'000, 'y') + "end"}) {
    std::ofstream(path_, std::ios::binary) << content;
    std::string why_not;
    std::optional<TextBuffer> text = ReadWholeFileText(path_.string(), &why_not);
    ASSERT_TRUE(text) << why_not;
    EXPECT_EQ(text->view(), content);
    EXPECT_EQ(ReadWholeFile(path_.string(), nullptr), content);
    text->Append("+");
    EXPECT_EQ(text->view(), content + "+");
  }
}

TEST_F(WholeFileTextTest, GivesTheSameReasonsAsTheStringRead) {
  for (const std::filesystem::path& path :
       {path_, std::filesystem::temp_directory_path()}) {  // missing, a folder
    std::string text_why;
    std::string string_why;
    EXPECT_FALSE(ReadWholeFileText(path.string(), &text_why));
    EXPECT_FALSE(ReadWholeFile(path.string(), &string_why));
    EXPECT_FALSE(text_why.empty());
    EXPECT_EQ(text_why, string_why);
  }
}

// A large file is lent as its own pages: the same bytes, the pages let go
// and looked at again unchanged, a write going to a copy of its page only,
// and a copy of its own made when the text is kept.
TEST_F(WholeFileTextTest, ALargeFileIsMappedAndReadsTheSame) {
  std::string content;
  for (int i = 0; content.size() < 9 * kMapFrom; ++i) content += std::to_string(i) + "\r\n";
  std::ofstream(path_, std::ios::binary) << content;
  std::optional<TextBuffer> text = ReadWholeFileText(path_.string(), nullptr);
  ASSERT_TRUE(text);
#ifndef _WIN32
  EXPECT_TRUE(text->mapped());
#endif
  TextBuffer moved(std::move(*text));
  EXPECT_EQ(moved.view(), content);
  moved.DropFront(1);
  moved.Forget(moved.size() / 2);
  moved.Forget(moved.size());
  EXPECT_EQ(moved.view(), content.substr(1));
  moved.data()[0] = '#';
  EXPECT_EQ(ReadWholeFile(path_.string(), nullptr), content);
  EXPECT_EQ(moved.view(), "#" + content.substr(2));
  moved.MakeOwned();
  EXPECT_FALSE(moved.mapped());
  EXPECT_EQ(moved.view(), "#" + content.substr(2));
}

TEST_F(WholeFileTextTest, ASmallFileIsRead) {
  std::ofstream(path_, std::ios::binary) << std::string(kMapFrom - 1, 'z');
  std::optional<TextBuffer> text = ReadWholeFileText(path_.string(), nullptr);
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->mapped());
  EXPECT_EQ(text->view(), std::string(kMapFrom - 1, 'z'));
}

}  // namespace
}  // namespace base
