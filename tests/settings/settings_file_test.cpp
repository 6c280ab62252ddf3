// The settings file on the disk: read tolerantly (a broken file set aside,
// never a crash), written whole (a killed writer leaves the old file, two
// programs writing at once never leave a torn one).
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/failure.h"
#include "settings/file_system.h"
#include "settings/location.h"
#include "tests/settings/settings_folder.h"
#include "tests/settings/writer_process.h"
#include "tests/settings/writer_versions.h"

namespace {

using settings::LoadedSettings;
using settings::LoadSettings;
using settings::SaveSettings;
using settings_testing::Exists;
using settings_testing::ReadBytes;
using settings_testing::SettingsFolder;
using settings_testing::WriteBytes;

class SettingsFile : public ::testing::Test {
 protected:
  SettingsFolder folder;
  const std::string path = folder.File("telvora.ini");
  const std::string aside = settings::SetAsidePath(path);

  // The folder's files other than the settings file and its set-aside copy.
  std::vector<std::string> OtherFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      const std::string name = settings_testing::Utf8(entry.path().filename());
      if (name != "telvora.ini" && name != "telvora.ini.bad") names.push_back(name);
    }
    return names;
  }
};

TEST_F(SettingsFile, MissingFileGivesEmptySettingsQuietly) {
  const LoadedSettings loaded = LoadSettings(path);
  EXPECT_EQ(loaded.document, settings::IniDocument{});
  EXPECT_TRUE(loaded.notices.empty());
  EXPECT_TRUE(loaded.writable);
  EXPECT_FALSE(Exists(path));
  EXPECT_FALSE(Exists(aside));
}

TEST_F(SettingsFile, RoundTripKeepsWhatThisVersionDoesNotKnow) {
  WriteBytes(path, "; mine\n[cues]\nsize = 30\nsparkle = lots\n\n[window of the future]\nx = 1\n");
  LoadedSettings loaded = LoadSettings(path);
  ASSERT_TRUE(loaded.notices.empty());
  loaded.document.Set("cues", "size", "31");
  loaded.document.Set("cues", "font", "DejaVu Sans");
  SaveSettings(path, loaded.document);
  EXPECT_EQ(ReadBytes(path),
            "; mine\n[cues]\nsize = 31\nsparkle = lots\nfont = DejaVu Sans\n\n"
            "[window of the future]\nx = 1\n");
  EXPECT_EQ(LoadSettings(path).document, loaded.document);
  EXPECT_TRUE(OtherFiles().empty()) << "a temporary file was left: " << OtherFiles().front();
}

TEST_F(SettingsFile, FirstSaveMakesTheMissingFolders) {
  const std::string nested = folder.File("config/telvora/telvora.ini");
  settings::IniDocument document;
  document.Set("cues", "size", "24");
  SaveSettings(nested, document);
  EXPECT_EQ(ReadBytes(nested), "[cues]\nsize = 24\n");
#ifndef _WIN32
  // Configuration folders are the user's alone.
  const auto made = std::filesystem::status(folder.path() / "config").permissions();
  EXPECT_EQ(made & std::filesystem::perms::all, std::filesystem::perms::owner_all);
#endif
}

TEST_F(SettingsFile, FailedSaveRaisesAndLeavesNothing) {
  WriteBytes(folder.File("a file"), "not a folder");
  settings::IniDocument document;
  document.Set("cues", "size", "24");
  EXPECT_THROW(SaveSettings(folder.File("a file/telvora.ini"), document), base::Failure);
  EXPECT_EQ(ReadBytes(folder.File("a file")), "not a folder");
}

struct FileCase {
  const char* what;
  std::string bytes;
  bool set_aside;
  std::string notice;  // the one notice, "" for none
  std::optional<std::string> size;  // [cues] size as read
};

const std::string kGood = "[cues]\nsize = 30\n";

std::string SetAsideNotice(const std::string& path, const std::string& problem) {
  return "The settings file " + path + " is not a settings file (" + problem + "). It is kept as " +
         path + ".bad and the default settings are used.";
}

// The notices name the file: the table is built for each test's folder.
std::vector<FileCase> FileCases(const std::string& path) {
  return {
      {"empty", "", false, "", std::nullopt},
      {"good", kGood, false, "", "30"},
      {"binary", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10), true,
       SetAsideNotice(path, "line 1: a control character (binary data?)"), std::nullopt},
      {"byte-order mark and good text", "\xEF\xBB\xBF" + kGood, false, "", "30"},
      {"CR LF line ends", "[cues]\r\nsize = 30\r\n", false, "", "30"},
      {"key before any section", "size = 12\n" + kGood, false,
       "line 1: 'size' is outside any section; it is kept but not used", "30"},
      {"duplicate keys", "[cues]\nsize = 12\nsize = 30\n", false,
       "[cues] size is given twice (line 2 and line 3); the last one counts", "30"},
      {"a very long line", "[cues]\nfont = " + std::string(200000, 'F') + "\nsize = 30\n", false, "",
       "30"},
      {"a very long line of junk", "[cues]\n" + std::string(200000, 'F') + "\n", true,
       SetAsideNotice(path, "line 2: neither a section, a \"key = value\" nor a comment"),
       std::nullopt},
      {"too large", "[cues]\n" + std::string(settings::kMaxSettingsBytes, ';') + "\n", true,
       SetAsideNotice(path, "larger than 1024 KiB"), std::nullopt},
      {"invalid UTF-8", "[cues]\nsize = 30\nfont = Caf\xE9\n", true,
       SetAsideNotice(path, "line 3: text that is not UTF-8"), std::nullopt},
      {"a line that is nothing", "[cues]\nsize: 30\n", true,
       SetAsideNotice(path, "line 2: neither a section, a \"key = value\" nor a comment"),
       std::nullopt},
  };
}

std::vector<FileCase> CaseNames() { return FileCases("telvora.ini"); }

}  // namespace

// Each case's notice names the file in the test's own folder.
class SettingsFilesInFolder : public SettingsFile, public ::testing::WithParamInterface<size_t> {};

TEST_P(SettingsFilesInFolder, ReadOrSetAside) {
  const FileCase c = FileCases(path)[GetParam()];
  SCOPED_TRACE(c.what);
  WriteBytes(aside, "an older broken file");
  WriteBytes(path, c.bytes);
  const LoadedSettings loaded = LoadSettings(path);
  EXPECT_TRUE(loaded.writable);
  EXPECT_EQ(loaded.document.Get("cues", "size"), c.size);
  if (c.notice.empty()) {
    EXPECT_TRUE(loaded.notices.empty()) << loaded.notices.front();
  } else {
    ASSERT_EQ(loaded.notices.size(), 1u);
    EXPECT_EQ(loaded.notices[0], c.notice);
  }
  if (c.set_aside) {
    // Kept whole for the user, the older one replaced; defaults meanwhile.
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(ReadBytes(aside), c.bytes);
    EXPECT_EQ(loaded.document, settings::IniDocument{});
  } else {
    EXPECT_EQ(ReadBytes(path), c.bytes);
    EXPECT_EQ(ReadBytes(aside), "an older broken file");
    EXPECT_EQ(loaded.document.Text(), c.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsFilesInFolder,
                         ::testing::Range(size_t{0}, CaseNames().size()),
                         [](const ::testing::TestParamInfo<size_t>& param_info) {
                           std::string name;
                           for (const char ch : std::string(CaseNames()[param_info.param].what)) {
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           }
                           return name;
                         });

namespace {

TEST_F(SettingsFile, UnreadableFileIsSetAside) {
  // A folder where the file should be: it cannot be read as one.
  std::filesystem::create_directory(settings_testing::PathFromUtf8(path));
  const LoadedSettings loaded = LoadSettings(path);
  ASSERT_EQ(loaded.notices.size(), 1u);
  EXPECT_TRUE(loaded.notices[0].starts_with("The settings file " + path + " cannot be read ("))
      << loaded.notices[0];
  EXPECT_TRUE(loaded.writable);
  EXPECT_FALSE(Exists(path));
  EXPECT_TRUE(std::filesystem::is_directory(settings_testing::PathFromUtf8(aside)));
}

TEST_F(SettingsFile, BrokenFileThatCannotBeSetAsideIsNotOverwritten) {
  WriteBytes(path, std::string("\0\0\0", 3));
  // A folder holding a file where the copy would go: the rename fails.
  std::filesystem::create_directory(settings_testing::PathFromUtf8(aside));
  WriteBytes(aside + "/inside", "x");
  const LoadedSettings loaded = LoadSettings(path);
  EXPECT_FALSE(loaded.writable);
  ASSERT_EQ(loaded.notices.size(), 1u);
  EXPECT_NE(loaded.notices[0].find("cannot be renamed"), std::string::npos) << loaded.notices[0];
  EXPECT_EQ(ReadBytes(path), std::string("\0\0\0", 3));
}

#ifndef _WIN32
// A settings file kept elsewhere and linked in stays linked.
TEST_F(SettingsFile, SaveThroughALinkReplacesTheLinkedFile) {
  const std::string real = folder.File("dotfiles.ini");
  WriteBytes(real, kGood);
  std::filesystem::create_symlink(real, path);
  LoadedSettings loaded = LoadSettings(path);
  loaded.document.Set("cues", "size", "40");
  SaveSettings(path, loaded.document);
  EXPECT_TRUE(std::filesystem::is_symlink(path));
  EXPECT_EQ(ReadBytes(real), "[cues]\nsize = 40\n");
}
#endif

// A writer killed while it writes a file far larger than a settings file
// (so the kill surely falls inside the write) leaves the old file whole.
TEST_F(SettingsFile, KilledWriterLeavesTheOldFileWhole) {
  const std::string old_text = "[cues]\nsize = 30\n";
  bool killed_inside = false;
  for (int attempt = 0; attempt < 5 && !killed_inside; ++attempt) {
    WriteBytes(path, old_text);
    settings_testing::WriterProcess writer({"big", path, "128"});
    ASSERT_TRUE(writer.started());
    // As soon as its temporary file has some bytes.
    bool writing = false;
    while (!writing && writer.Running()) {
      for (const std::string& name : OtherFiles()) {
        std::error_code ignored;
        writing = writing || std::filesystem::file_size(folder.path() / name, ignored) > 0;
      }
    }
    writer.Kill();
    const std::string now = ReadBytes(path);
    if (now == old_text) {
      killed_inside = true;
    } else {
      // Done before the kill: then it is the new file, whole.
      EXPECT_EQ(now.size(), size_t{128} << 20) << "attempt " << attempt;
    }
    for (const std::string& name : OtherFiles()) std::filesystem::remove(folder.path() / name);
  }
  EXPECT_TRUE(killed_inside);
  EXPECT_EQ(LoadSettings(path).document.Get("cues", "size"), "30");
}

// Two programs save their own versions in a loop while this one reads every
// version it can: each one whole, the last one a writer's last.
TEST_F(SettingsFile, TwoWritersAtOnceNeverLeaveATornFile) {
#ifdef _WIN32
  constexpr int kVersions = 100;
#else
  constexpr int kVersions = 300;
#endif
  settings_testing::WriterProcess first({"loop", path, "first", std::to_string(kVersions)});
  settings_testing::WriterProcess second({"loop", path, "second", std::to_string(kVersions)});
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(second.started());
  std::set<std::string> seen;
  int torn = 0;
  while (first.Running() || second.Running()) {
    const settings::FileBytes read = settings::ReadFileBytes(path, settings::kMaxSettingsBytes);
    if (read.outcome == settings::FileBytes::Outcome::kMissing) continue;
    ASSERT_EQ(read.outcome, settings::FileBytes::Outcome::kRead) << read.why;
    const settings::IniDocument::ParseResult parsed = settings::IniDocument::Parse(read.bytes);
    const std::optional<std::string> version =
        parsed.document ? settings_testing::WholeVersion(*parsed.document) : std::nullopt;
    if (version) {
      seen.insert(*version);
    } else {
      ++torn;
    }
  }
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);
  EXPECT_EQ(torn, 0);
  EXPECT_GT(seen.size(), 1u);
  const LoadedSettings last = LoadSettings(path);
  EXPECT_TRUE(last.notices.empty());
  const std::optional<std::string> final_version = settings_testing::WholeVersion(last.document);
  const std::string last_of = "-" + std::to_string(kVersions - 1);
  EXPECT_TRUE(final_version == "first" + last_of || final_version == "second" + last_of)
      << final_version.value_or("(none)");
  // No temporary file of ours is left. (Wine's ReplaceFileW leaves its own
  // "rfd*.tmp" copies of replaced files behind when two replaces meet.)
  for (const std::string& name : OtherFiles()) {
    EXPECT_FALSE(name.starts_with("telvora.ini")) << name;
  }
}

}  // namespace
