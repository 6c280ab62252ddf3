/*
 * Turns the includes of a list of sources into a graph of folders, then walks it depth first to
 * list circles. BuildFolderGraph takes the folder function as a parameter, so one walk serves both
 * full folders and top folders. An edge carries the text of one include, from which a caller can
 * explain a circle. The sorted maps make the order of the circles found repeatable.
 */
#include "tests/layers/folder_graph.h"

#include <algorithm>
#include <set>

namespace layers {
namespace {

std::string Where(const SourceFile& source, const Include& include) {
  const char open = include.quoted ? '"' : '<';
  const char close = include.quoted ? '"' : '>';
  return source.path + ":" + std::to_string(include.line) + ": #include " + open +
         include.spelled + close;
}

// A depth-first walk: an edge back to a folder on the current path closes a circle.
class CircleFinder {
 public:
  explicit CircleFinder(const FolderGraph& graph) : graph_(graph) {}

  std::vector<std::vector<std::string>> Find() {
    for (const auto& [folder, edges] : graph_) {
      if (!done_.contains(folder)) Visit(folder);
    }
    return circles_;
  }

 private:
  // `folder` refers to a key or edge name held by the graph, not to an element of path_, so it
  // stays valid while deeper calls grow path_.
  void Visit(const std::string& folder) {
    path_.push_back(folder);
    const auto found = graph_.find(folder);
    if (found != graph_.end()) {
      for (const auto& [next, example] : found->second) {
        if (next == folder) continue;
        const auto on_path = std::find(path_.begin(), path_.end(), next);
        if (on_path != path_.end()) {
          // With a, x, y, z on the path and an edge from z to x, this copies x, y, z and drops the
          // lead-in a; adding x again closes the circle.
          std::vector<std::string> circle(on_path, path_.end());
          circle.push_back(next);
          circles_.push_back(std::move(circle));
        } else if (!done_.contains(next)) {
          Visit(next);
        }
      }
    }
    path_.pop_back();
    // Done means every edge was followed, so a folder reached by a second way is not walked again.
    done_.insert(folder);
  }

  const FolderGraph& graph_;
  std::vector<std::string> path_;
  std::set<std::string> done_;
  std::vector<std::vector<std::string>> circles_;
};

}  // namespace

FolderGraph BuildFolderGraph(const std::vector<SourceFile>& sources,
                             const std::function<std::string(std::string_view)>& folder_of) {
  FolderGraph graph;
  for (const SourceFile& source : sources) {
    const std::string from = folder_of(source.path);
    // A folder that includes from no other still gets an entry, with no edges.
    graph[from];
    for (const Include& include : source.includes) {
      if (!include.target) continue;
      const std::string to = folder_of(*include.target);
      // try_emplace keeps the first include seen for a pair of folders; later ones change nothing.
      if (to != from) graph[from].try_emplace(to, Where(source, include));
    }
  }
  return graph;
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? "." : std::string(path.substr(0, slash));
}

std::string TopFolderOf(std::string_view path) {
  const size_t slash = path.find('/');
  return slash == std::string_view::npos ? "." : std::string(path.substr(0, slash));
}

std::vector<std::vector<std::string>> FindCircles(const FolderGraph& graph) {
  return CircleFinder(graph).Find();
}

std::string CirclePath(const std::vector<std::string>& circle) {
  std::string text;
  for (const std::string& folder : circle) text += (text.empty() ? "" : " -> ") + folder;
  return text;
}

}  // namespace layers
