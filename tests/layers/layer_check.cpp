/*
 * Checks sources against a layer table and reports what breaks it as lines of text.
 * LayerViolations maps the including file and the included file to layers with LayerOf, then asks
 * MayUse about the pair. TableFaults checks the table on its own, because MayUse takes the listed
 * names as they stand. The circle checks do not use the table: they build a folder graph and word
 * each circle with the includes stored on its edges.
 */
#include "tests/layers/layer_check.h"

#include <algorithm>
#include <set>

#include "tests/layers/folder_graph.h"

namespace layers {
namespace {

const Layer* LayerNamed(std::string_view name, const std::vector<Layer>& table) {
  for (const Layer& layer : table) {
    if (layer.name == name) return &layer;
  }
  return nullptr;
}

// Compares addresses to recognise a layer using itself, so both arguments must be elements of the
// same table. With uses_all_below the level must be strictly lower: two different layers on level
// 6 may not use each other. Otherwise only the listed names count and levels are not looked at.
bool MayUse(const Layer& user, const Layer& used) {
  if (&user == &used) return true;
  if (user.uses_all_below) return used.level < user.level;
  return std::find(user.uses.begin(), user.uses.end(), used.name) != user.uses.end();
}

std::string UsesText(const Layer& layer) {
  if (layer.uses_all_below) return "every lower layer";
  if (layer.uses.empty()) return "no other layer";
  std::string text;
  for (std::string_view use : layer.uses) {
    if (!text.empty()) text += ", ";
    text += use;
  }
  return text;
}

std::string Where(const SourceFile& source, const Include& include) {
  const char open = include.quoted ? '"' : '<';
  const char close = include.quoted ? '"' : '>';
  return source.path + ":" + std::to_string(include.line) + ": #include " + open +
         include.spelled + close;
}

}  // namespace

// Paths are plain text prefixes, so "shell/program." covers shell/program.h but not
// shell/program_start.cpp. For playback/cue_display.h both "playback/" (9 characters) and the full
// name (22) match, and the longer wins whatever the table order. Equal lengths can only mean the
// same path listed twice; then the earlier layer is kept. The result points into `table`, or is
// null when nothing matches.
const Layer* LayerOf(std::string_view path, const std::vector<Layer>& table) {
  const Layer* best = nullptr;
  size_t best_length = 0;
  for (const Layer& layer : table) {
    for (std::string_view start : layer.paths) {
      if (path.starts_with(start) && start.size() > best_length) {
        best = &layer;
        best_length = start.size();
      }
    }
  }
  return best;
}

// Faults come in table order, and for each layer its paths before its uses. A use of the same
// level counts as a fault too, so listed uses that pass always lead to a lower level and cannot
// form a circle.
std::vector<std::string> TableFaults(const std::vector<Layer>& table) {
  std::vector<std::string> faults;
  std::set<std::string_view> paths;
  for (const Layer& layer : table) {
    for (std::string_view path : layer.paths) {
      if (!paths.insert(path).second) {
        faults.push_back("path " + std::string(path) + " is in two layers");
      }
    }
    for (std::string_view use : layer.uses) {
      const Layer* used = LayerNamed(use, table);
      if (used == nullptr) {
        faults.push_back(std::string(layer.name) + " uses " + std::string(use) +
                         ", which is no layer");
      } else if (used->level >= layer.level) {
        faults.push_back(std::string(layer.name) + " uses " + std::string(use) +
                         ", which is not below it");
      }
    }
  }
  return faults;
}

std::vector<std::string> LayerViolations(const std::vector<SourceFile>& sources,
                                         const std::vector<Layer>& table) {
  std::vector<std::string> violations;
  for (const SourceFile& source : sources) {
    const Layer* layer = LayerOf(source.path, table);
    if (layer == nullptr) {
      violations.push_back(source.path + ": belongs to no layer (add its folder to the layer table)");
      // Without a layer there is no rule to hold the includes against, so the file gives this one
      // fault only.
      continue;
    }
    for (const Include& include : source.includes) {
      if (!include.target) {
        // An include in angle brackets with no target is taken as a header from outside the
        // sources. One that does have a target is checked below like a quoted include.
        if (include.quoted) violations.push_back(Where(source, include) + ": no file of the sources");
        continue;
      }
      const Layer* used = LayerOf(*include.target, table);
      if (used == nullptr) {
        violations.push_back(Where(source, include) + ": " + *include.target +
                             " belongs to no layer");
      } else if (!MayUse(*layer, *used)) {
        violations.push_back(Where(source, include) + ": " + std::string(layer->name) +
                             " may not use " + std::string(used->name) + " (" +
                             std::string(layer->name) + " uses " + UsesText(*layer) + ")");
      }
    }
  }
  return violations;
}

namespace {

std::vector<std::string> CirclesOf(const FolderGraph& graph, const std::string& what) {
  std::vector<std::string> faults;
  for (const std::vector<std::string>& circle : FindCircles(graph)) {
    std::string because;
    // The first folder stands again at the end, so neighbouring pairs cover every edge: a, b, a
    // gives a to b and b to a. Each pair is an edge the walk followed, so at() finds it.
    for (size_t i = 0; i + 1 < circle.size(); ++i) {
      because += (because.empty() ? "" : "; ") + graph.at(circle[i]).at(circle[i + 1]);
    }
    faults.push_back(what + " include each other in a circle: " + CirclePath(circle) + " (" +
                     because + ")");
  }
  return faults;
}

}  // namespace

std::vector<std::string> FolderCircles(const std::vector<SourceFile>& sources) {
  return CirclesOf(BuildFolderGraph(sources, FolderOf), "folders");
}

std::vector<std::string> TopFolderCircles(const std::vector<SourceFile>& sources) {
  return CirclesOf(BuildFolderGraph(sources, TopFolderOf), "top folders");
}

}  // namespace layers
