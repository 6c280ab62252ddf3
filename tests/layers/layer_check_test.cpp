// The sources keep the layer order, and the check that says so catches the
// faults it is there for.
#include "tests/layers/layer_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/layers/folder_graph.h"
#include "tests/layers/layer_table.h"
#include "tests/layers/source_tree.h"

namespace layers {
namespace {
namespace fs = std::filesystem;

std::string Lines(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += fault + "\n";
  return text;
}

bool HasPath(const std::vector<SourceFile>& sources, const std::string& path) {
  for (const SourceFile& source : sources) {
    if (source.path == path) return true;
  }
  return false;
}

TEST(LayerTable, EachLayerUsesOnlyLayersBelowIt) {
  const std::vector<std::string> faults = TableFaults(LayerTable());
  EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// The faults are compared in order. "low" is on level 0 and names "high" on level 1; "high" claims
// low/ again and names a layer that does not exist; "beside" names "high" on its own level 1,
// which is not below it either.
TEST(LayerTable, FaultsOfATableAreFound) {
  const std::vector<Layer> table{
      {"low", 0, {"low/"}, {"high"}},
      {"high", 1, {"high/", "low/"}, {"missing"}},
      {"beside", 1, {"beside/"}, {"high"}},
  };
  EXPECT_EQ(TableFaults(table), (std::vector<std::string>{
                                    "low uses high, which is not below it",
                                    "path low/ is in two layers",
                                    "high uses missing, which is no layer",
                                    "beside uses high, which is not below it",
                                }));
}

TEST(ProjectSources, KeepTheLayerOrder) {
  const std::vector<SourceFile> sources = ReadSourceTree(TELVORA_SOURCE_DIR);
  // The scan reaches the sources and resolves their includes.
  ASSERT_TRUE(HasPath(sources, "playback/playback.h"));
  ASSERT_TRUE(HasPath(sources, "shell/program.cpp"));
  ASSERT_TRUE(HasPath(sources, "tests/layers/layer_check_test.cpp"));
  // An empty scan would have no violations and pass, so the test first asks for known files and
  // for a good number of resolved includes. Adding has_value() counts one for each include with a
  // target.
  int resolved = 0;
  for (const SourceFile& source : sources) {
    for (const Include& include : source.includes) resolved += include.target.has_value();
  }
  EXPECT_GT(resolved, 100);

  const std::vector<std::string> violations = LayerViolations(sources, LayerTable());
  EXPECT_TRUE(violations.empty()) << Lines(violations);
}

TEST(ProjectSources, FoldersIncludeEachOtherInNoCircle) {
  const std::vector<std::string> circles = FolderCircles(ReadSourceTree(TELVORA_SOURCE_DIR));
  EXPECT_TRUE(circles.empty()) << Lines(circles);
}

TEST(ProjectSources, TopFoldersIncludeEachOtherInNoCircle) {
  const std::vector<std::string> circles = TopFolderCircles(ReadSourceTree(TELVORA_SOURCE_DIR));
  EXPECT_TRUE(circles.empty()) << Lines(circles);
}

// Each case becomes a graph and its circles are compared as text, in the order found. That order
// follows folder names, not the order of the edges: "three folders" lists playback first, yet its
// circle starts at hotkeys.
TEST(FolderGraph, CirclesAreFoundAsReadablePaths) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edges;  // from, to
    std::vector<std::string> circles;
  };
  const Case cases[] = {
      {"no folders", {}, {}},
      {"a chain", {{"shell", "panel"}, {"panel", "playback"}, {"playback", "ui"}}, {}},
      // Two ways down to one folder: it is reached twice, but no circle.
      {"a diamond", {{"a", "b"}, {"a", "c"}, {"b", "d"}, {"c", "d"}}, {}},
      {"a folder on itself", {{"a", "a"}, {"a", "b"}}, {}},
      {"two folders", {{"a", "b"}, {"b", "a"}}, {"a -> b -> a"}},
      {"three folders",
       {{"playback", "ui"}, {"ui", "hotkeys"}, {"hotkeys", "playback"}, {"ui", "base"}},
       {"hotkeys -> playback -> ui -> hotkeys"}},
      // The walk enters the circle from outside it; the path names the circle only.
      {"entered from outside", {{"a", "x"}, {"x", "y"}, {"y", "z"}, {"z", "x"}},
       {"x -> y -> z -> x"}},
      {"two apart", {{"a", "b"}, {"b", "a"}, {"c", "d"}, {"d", "c"}},
       {"a -> b -> a", "c -> d -> c"}},
      {"two through one folder", {{"a", "b"}, {"b", "a"}, {"b", "c"}, {"c", "b"}},
       {"a -> b -> a", "b -> c -> b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FolderGraph graph;
    for (const auto& [from, to] : c.edges) {
      graph[from][to] = from + " includes " + to;
      // Gives a folder that is only included an entry of its own, as BuildFolderGraph does for the
      // folder of each source.
      graph[to];
    }
    std::vector<std::string> found;
    for (const std::vector<std::string>& circle : FindCircles(graph)) {
      found.push_back(CirclePath(circle));
    }
    // In "two through one folder" the walk goes from a to b, meets a on its path, then goes on to
    // c and meets b. That gives two short circles rather than one long one.
    EXPECT_EQ(found, c.circles);
  }
}

// A throw-away source tree.
class SourceTreeTest : public ::testing::Test {
 protected:
  SourceTreeTest() {
    std::random_device random;
    root_ = fs::temp_directory_path() / ("telvora-layers-" + std::to_string(random()));
    fs::create_directories(root_);
  }
  ~SourceTreeTest() override {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    fs::remove_all(root_, ignored);
  }

  // Replaces the file if it exists. The stream is a temporary, closed at the end of the statement,
  // so the text is on disk before the tree is read.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root_ / path).parent_path());
    std::ofstream(root_ / path) << text;
  }

  // Reads the whole tree again on each call and checks it against the project's real table, so a
  // change to the table's layers or names can change what these tests expect.
  std::vector<std::string> Violations() {
    return LayerViolations(ReadSourceTree(root_), LayerTable());
  }

  fs::path root_;
};

struct IncludeCase {
  const char* file;
  const char* line;
  const char* fault;  // part of the one fault expected; "" for none
};

// The headers written first stay for all cases; each case adds one file, checks the whole tree and
// removes the file. The cases cover spellings of an include (spaces around the sign, angle
// brackets, a relative path, a comment) and then pairs of layers, some allowed and some not.
TEST_F(SourceTreeTest, ReportsAnIncludeOfALayerItsFileMayNotUse) {
  const IncludeCase cases[] = {
      {"playback/commands.cpp", "#include \"panel/form1.h\"",
       "playback/commands.cpp:2: #include \"panel/form1.h\": playback may not use panel "
       "(playback uses playback views, script, base)"},
      {"playback/commands.cpp", "  #  include <panel/form1.h>", "playback may not use panel"},
      {"playback/commands.cpp", "#include \"../panel/form1.h\"", "playback may not use panel"},
      {"playback/commands.cpp", "// #include \"panel/form1.h\"", ""},
      {"playback/commands.cpp", "#include <vector>", ""},
      {"playback/commands.cpp", "#include \"playback/missing.h\"", "no file of the sources"},
      {"overlay/form2.cpp", "#include \"playback/playback.h\"", "overlay may not use playback"},
      {"panel/form1.cpp", "#include \"playback/playback.h\"", ""},
      {"ui/form.cpp", "#include \"ui/headless/headless_backend.h\"",
       "ui may not use headless backend"},
      {"ui/form.cpp", "#include \"base/failure.h\"", ""},
      {"hook_contract/panel_contact.h", "#include \"ui/backend.h\"",
       "hook contract may not use ui"},
      {"shell/form3.cpp", "#include \"shell/program.h\"", "shell forms may not use program"},
      {"shell/program.cpp", "#include \"ui/win32/win32_backend.h\"",
       "program may not use win32 backend"},
      {"shell/main_win32.cpp", "#include \"ui/win32/win32_backend.h\"", ""},
      {"cli/cue_tool.cpp", "#include \"ui/headless/headless_backend.h\"",
       "cli may not use headless backend"},
      {"playback/commands.cpp", "#include \"ui/backend.h\"", "playback may not use ui"},
      {"bench/load_bench.cpp", "#include \"cli/cue_tool.h\"", "bench may not use cli"},
      {"tests/cli/cue_tool_test.cpp", "#include \"cli/cue_tool.h\"", ""},
      {"installer/setup.cpp", "", "installer/setup.cpp: belongs to no layer"},
  };
  // These are the targets the cases include. Each belongs to a layer and includes nothing, so on
  // its own it adds no fault to the count.
  for (const char* header : {"panel/form1.h", "playback/playback.h", "ui/backend.h",
                             "ui/headless/headless_backend.h", "ui/win32/win32_backend.h",
                             "shell/program.h", "cli/cue_tool.h", "base/failure.h"}) {
    Write(header, "#pragma once\n");
  }
  for (const IncludeCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.line);
    Write(c.file, std::string("// first line\n") + c.line + "\n");
    const std::vector<std::string> faults = Violations();
    if (*c.fault == '\0') {
      EXPECT_EQ(Lines(faults), "");
    } else {
      // ASSERT leaves the test at once when the count is wrong, so faults[0] below is only read
      // when it exists.
      ASSERT_EQ(faults.size(), 1u) << Lines(faults);
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
    }
    // A file left behind would bring its fault into the next case, where exactly one or none is
    // expected.
    fs::remove(root_ / c.file);
  }
}

// All four files are in the layer "tests", which may use itself, so the layer check finds nothing
// and only the folder check sees the circle. third.h adds an edge from tests/b to tests/c with no
// way back, which must not show up in the result.
TEST_F(SourceTreeTest, ReportsFoldersThatIncludeEachOther) {
  Write("tests/a/first.h", "#include \"tests/b/second.h\"\n");
  Write("tests/b/second.h", "#pragma once\n#include \"../a/first.h\"\n");
  Write("tests/b/third.h", "#include \"tests/c/fourth.h\"\n");
  Write("tests/c/fourth.h", "#pragma once\n");

  const std::vector<SourceFile> sources = ReadSourceTree(root_);
  EXPECT_EQ(Lines(LayerViolations(sources, LayerTable())), "");
  EXPECT_EQ(Lines(FolderCircles(sources)),
            "folders include each other in a circle: tests/a -> tests/b -> tests/a "
            "(tests/a/first.h:1: #include \"tests/b/second.h\"; "
            "tests/b/second.h:2: #include \"../a/first.h\")\n");
}

TEST_F(SourceTreeTest, ReportsTopFoldersThatIncludeEachOther) {
  // Below ui/ and above it: no two folders include each other, their top folders do.
  Write("ui/qt/keys.cpp", "#include \"hotkeys/bridge.h\"\n");
  // By full folder the includes form a chain: ui/qt, hotkeys, playback, ui. By top folder, ui/qt
  // and ui are both "ui", so the ends of the chain meet. The circle starts at hotkeys, the first
  // name in the sorted graph, and the include from ui/qt therefore comes last in the message.
  Write("hotkeys/bridge.h", "#pragma once\n#include \"playback/model.h\"\n");
  Write("playback/model.h", "#pragma once\n#include \"ui/timer.h\"\n");
  Write("ui/timer.h", "#pragma once\n");

  const std::vector<SourceFile> sources = ReadSourceTree(root_);
  EXPECT_EQ(Lines(FolderCircles(sources)), "");
  EXPECT_EQ(Lines(TopFolderCircles(sources)),
            "top folders include each other in a circle: hotkeys -> playback -> ui -> hotkeys "
            "(hotkeys/bridge.h:2: #include \"playback/model.h\"; "
            "playback/model.h:2: #include \"ui/timer.h\"; "
            "ui/qt/keys.cpp:1: #include \"hotkeys/bridge.h\")\n");
}

// The files in build, out and .git have source endings, apart from CMakeCache.txt, so it is their
// folders that must keep them out. "out" is the case of a build tree with another name, with a
// CMakeCache.txt at its top. The comparison also fixes the order of the files returned.
TEST_F(SourceTreeTest, BuildTreesAndHiddenFoldersHoldNoSources) {
  Write("playback/cue.cpp", "#include \"playback/cue.h\"\n");
  Write("playback/cue.h", "#pragma once\n");
  Write("build/native/generated.cpp", "");
  Write("out/CMakeCache.txt", "");
  Write("out/googletest/gtest.cc", "");
  Write(".git/hooks/sample.c", "");

  std::vector<std::string> paths;
  for (const SourceFile& source : ReadSourceTree(root_)) paths.push_back(source.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"playback/cue.cpp", "playback/cue.h"}));
}

}  // namespace
}  // namespace layers
