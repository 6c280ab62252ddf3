#pragma once
// The list window on no screen: it keeps what it was told (title, current
// row, rows scrolled to, the search status) and reads its cells from the
// source as a real list would, for tests of the program.
#include <optional>
#include <string>
#include <vector>

#include "ui/virtual_list.h"

namespace ui::headless {

class HeadlessVirtualList : public VirtualListWindow {
 public:
  explicit HeadlessVirtualList(VirtualListSource& list_source) : source(list_source) {}

  void SetTitle(const std::string& text) override { title = text; }
  void Show() override { shown = true; }
  bool visible() const override { return shown; }
  void Reload() override { ++reloads; }
  void SetCurrentRow(std::optional<size_t> row) override { current_row = row; }
  void ScrollTo(size_t row) override { scrolled_to.push_back(row); }
  void SelectRow(size_t row) override {
    selected = {row};
    scrolled_to.push_back(row);
  }
  std::vector<size_t> SelectedRows() const override { return selected; }
  void SetSearchStatus(const std::string& text) override { search_status = text; }

  VirtualListSource& source;
  std::string title;
  bool shown = false;
  int reloads = 0;
  std::optional<size_t> current_row;
  std::vector<size_t> scrolled_to;
  std::vector<size_t> selected;
  std::string search_status;
};

}  // namespace ui::headless
