#pragma once
// A window that lists many rows without holding them: the list asks its
// source for each cell it shows (a Win32 owner-data list view, a Qt table
// view over a model), with a search box, next and previous, the number of
// matches and a Follow button. Keys typed into it are its own, never hot
// keys. The backend makes it (Backend::CreateVirtualListWindow).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class VirtualListSource {
 public:
  virtual ~VirtualListSource() = default;
  virtual size_t RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual std::string ColumnTitle(int column) const = 0;
  virtual std::string Cell(size_t row, int column) const = 0;
};

class VirtualListWindow {
 public:
  virtual ~VirtualListWindow() = default;

  virtual void SetTitle(const std::string& title) = 0;
  // Shown and brought forward.
  virtual void Show() = 0;
  virtual bool visible() const = 0;
  // The source's rows or columns changed.
  virtual void Reload() = 0;
  // The row drawn as the current one, if any.
  virtual void SetCurrentRow(std::optional<size_t> row) = 0;
  // Scrolls so that `row` is in view; not a scroll by hand.
  virtual void ScrollTo(size_t row) = 0;
  // Selects `row` alone (a search's match) and scrolls to it.
  virtual void SelectRow(size_t row) = 0;
  virtual std::vector<size_t> SelectedRows() const = 0;
  // Beside the search box: "2 of 14", "No matches".
  virtual void SetSearchStatus(const std::string& text) = 0;

  // Double click or Enter on a row.
  std::function<void(size_t row)> OnRowActivated;
  // The user scrolled, paged or dragged the bar.
  std::function<void()> OnScrolledByHand;
  std::function<void()> OnFollowPressed;
  // The search box's text changed (Ctrl+F puts the keyboard there).
  std::function<void(const std::string& query)> OnSearchChanged;
  std::function<void()> OnFindNext;
  std::function<void()> OnFindPrevious;
  // Ctrl+C: the text put on the clipboard.
  std::function<std::string()> CopyText;
  std::function<void()> OnClosed;
};

}  // namespace ui
