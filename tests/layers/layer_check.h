#pragma once
// The rules the sources keep: each file includes only its own layer and the
// layers that layer may use, and no folders include each other in a circle.
// Every function returns one line per fault found, empty when there is none.
#include <string>
#include <string_view>
#include <vector>

#include "tests/layers/layer_table.h"
#include "tests/layers/source_tree.h"

namespace layers {

// The layer a file belongs to: the one with the longest matching path.
const Layer* LayerOf(std::string_view path, const std::vector<Layer>& table);

// Faults of the table itself: a use that names no layer or does not point
// to a lower level, a path claimed twice.
std::vector<std::string> TableFaults(const std::vector<Layer>& table);

// Files of no layer, quoted includes that name no file of the sources, and
// includes of a layer the including file's layer may not use, each as
// "file:line: #include "name": rule".
std::vector<std::string> LayerViolations(const std::vector<SourceFile>& sources,
                                         const std::vector<Layer>& table);

// Circles in the graph of folders, where a folder points to another when
// one of its files includes one of the other's; each with the includes
// that close it.
std::vector<std::string> FolderCircles(const std::vector<SourceFile>& sources);

// The same for top folders ("ui" for every file under ui/): a file's top
// folder may include from one below it, never back.
std::vector<std::string> TopFolderCircles(const std::vector<SourceFile>& sources);

}  // namespace layers
