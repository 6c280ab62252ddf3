#pragma once
// The transcript window ("Transcript — NAME"): every cue of the held
// scripts with its start time, the cue on display highlighted and kept in
// view while it follows, a search, the lines copied, and a double click or
// Enter on a line going there. The content and its rules are
// transcript/'s; this joins them to the model and to the backend's list.
#include <memory>
#include <optional>
#include <string>

#include "playback/transport_view.h"
#include "transcript/transcript.h"
#include "transcript/transcript_follow.h"
#include "ui/virtual_list.h"

namespace ui {
class Backend;
}  // namespace ui

namespace telvora {

class Playback;

class TranscriptWindow final : private ui::VirtualListSource, private TransportView {
 public:
  // Null where the platform has no list window. The list window itself is
  // made when first opened: its toolkit parts (icons, image formats) cost
  // the start-up nothing.
  static std::unique_ptr<TranscriptWindow> Create(ui::Backend& backend, Playback& playback);
  ~TranscriptWindow() override;
  TranscriptWindow(const TranscriptWindow&) = delete;
  TranscriptWindow& operator=(const TranscriptWindow&) = delete;

  // Reads the scripts held now and shows the window.
  void Open();
  // A script was opened, replaced or closed: read again while shown (the
  // columns follow the scripts held), else let go of the old rows.
  void ScriptsChanged();
  bool visible() const { return list_ && list_->visible(); }
  const transcript::Transcript& content() const { return transcript_; }
  const transcript::FollowState& follow() const { return follow_; }
  // Once opened.
  ui::VirtualListWindow& list() const { return *list_; }

  // What the window's events do (public for the tests' headless list).
  void Activate(size_t row);
  void Search(const std::string& query);
  void FindNext();
  void FindPrevious();

 private:
  TranscriptWindow(Playback& playback, ui::Backend& backend);
  void Wire();
  void Read();
  void ShowSearchStatus();
  void ShowCurrent(std::optional<size_t> row);

  size_t RowCount() const override { return transcript_.RowCount(); }
  int ColumnCount() const override { return transcript_.has_second() ? 3 : 2; }
  std::string ColumnTitle(int column) const override;
  std::string Cell(size_t row, int column) const override;

  void ShowScript(const std::string& file_name, int line_count) override;
  void ShowSeekRange(int, bool) override {}
  void ShowPosition(int next_cue) override;
  void ShowFrameRate(const std::string&) override {}
  void ShowHold(const std::string&) override {}
  void ShowDelay(const std::string&) override {}
  void ShowSpeed(int) override {}
  void ShowPlayPressed(bool) override {}
  void ShowPausePressed(bool) override {}

  Playback& playback_;
  ui::Backend& backend_;
  std::unique_ptr<ui::VirtualListWindow> list_;
  transcript::Transcript transcript_;
  transcript::FollowState follow_;
  std::optional<size_t> search_at_;
  std::string file_name_;
  std::string query_;
};

}  // namespace telvora
