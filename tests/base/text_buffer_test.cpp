// A script's bytes held in a string or in a buffer a file was read into:
// what they read as after moves, cuts and a mark stepped over, and the
// file read's reasons when it cannot read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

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

}  // namespace
}  // namespace base
