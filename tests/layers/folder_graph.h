#pragma once
// The graph of folders by their includes, and the circles in it.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/layers/source_tree.h"

namespace layers {

// For each folder, the other folders its files include from, each with the
// first include that does ("file:line: #include "name"").
using FolderGraph = std::map<std::string, std::map<std::string, std::string>>;

// The graph with each file counted in the folder `folder_of` names; an
// include within one folder is no edge.
FolderGraph BuildFolderGraph(const std::vector<SourceFile>& sources,
                             const std::function<std::string(std::string_view)>& folder_of);

// The folder a file is in ("ui/qt" for "ui/qt/raw_key_hook.cpp"; "." at the root).
std::string FolderOf(std::string_view path);
// The top folder a file is under ("ui" for "ui/qt/raw_key_hook.cpp"; "." at the root).
std::string TopFolderOf(std::string_view path);

// Circles of two or more folders, each as the folders in order, the first
// one again at the end. Every graph with a circle yields at least one; each
// is found once, from the first folder (by name) that reaches it.
std::vector<std::vector<std::string>> FindCircles(const FolderGraph& graph);

// "playback -> ui -> hotkeys -> playback".
std::string CirclePath(const std::vector<std::string>& circle);

}  // namespace layers
