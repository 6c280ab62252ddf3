#include "tests/layers/layer_check.h"

#include <algorithm>
#include <map>
#include <set>

namespace layers {
namespace {

const Layer* LayerNamed(std::string_view name, const std::vector<Layer>& table) {
  for (const Layer& layer : table) {
    if (layer.name == name) return &layer;
  }
  return nullptr;
}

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

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? "." : std::string(path.substr(0, slash));
}

// The folder graph: for each folder, the folders it includes from, each
// with the first include that does.
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

FolderGraph BuildFolderGraph(const std::vector<SourceFile>& sources) {
  FolderGraph graph;
  for (const SourceFile& source : sources) {
    const std::string from = FolderOf(source.path);
    graph[from];
    for (const Include& include : source.includes) {
      if (!include.target) continue;
      const std::string to = FolderOf(*include.target);
      if (to != from) graph[from].try_emplace(to, Where(source, include));
    }
  }
  return graph;
}

class CircleFinder {
 public:
  explicit CircleFinder(const FolderGraph& graph) : graph_(graph) {}

  std::vector<std::string> Find() {
    for (const auto& [folder, edges] : graph_) {
      if (!done_.contains(folder)) Visit(folder);
    }
    return circles_;
  }

 private:
  void Visit(const std::string& folder) {
    path_.push_back(folder);
    const auto found = graph_.find(folder);
    if (found != graph_.end()) {
      for (const auto& [next, example] : found->second) {
        const auto on_path = std::find(path_.begin(), path_.end(), next);
        if (on_path != path_.end()) {
          Report(on_path);
        } else if (!done_.contains(next)) {
          Visit(next);
        }
      }
    }
    path_.pop_back();
    done_.insert(folder);
  }

  void Report(std::vector<std::string>::const_iterator start) {
    std::string circle = "folders include each other in a circle: ";
    std::string because;
    for (auto it = start; it != path_.end(); ++it) {
      const std::string& next = std::next(it) == path_.end() ? *start : *std::next(it);
      circle += *it + " -> ";
      because += (because.empty() ? "" : "; ") + graph_.at(*it).at(next);
    }
    circles_.push_back(circle + *start + " (" + because + ")");
  }

  const FolderGraph& graph_;
  std::vector<std::string> path_;
  std::set<std::string> done_;
  std::vector<std::string> circles_;
};

}  // namespace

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
      continue;
    }
    for (const Include& include : source.includes) {
      if (!include.target) {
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

std::vector<std::string> FolderCircles(const std::vector<SourceFile>& sources) {
  const FolderGraph graph = BuildFolderGraph(sources);
  return CircleFinder(graph).Find();
}

}  // namespace layers
