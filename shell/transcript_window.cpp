/*
 * Joins the playback model to a virtual list window. Read builds the rows from the scripts held,
 * and the list then asks this object for titles and cells. What the user does in the list comes
 * back through the callbacks set in Wire, while playback reports new scripts and positions through
 * the transport view functions. Both paths share the follow state, which decides when the list
 * scrolls, and a found row that is an index into the present rows, so it is dropped whenever they
 * are rebuilt. The list is null until the first Open.
 */
#include "shell/transcript_window.h"

#include <algorithm>

#include "base/failure.h"
#include "playback/playback.h"
#include "ui/backend.h"

namespace telvora {

namespace {

// Cuts after the last backslash, slash or colon, so "C:a.srt" gives "a.srt"; a path with none of
// them comes back whole.
std::string FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

std::unique_ptr<TranscriptWindow> TranscriptWindow::Create(ui::Backend& backend,
                                                           Playback& playback) {
  if (!backend.HasVirtualListWindow()) return nullptr;
  // Plain new, because make_unique cannot reach the private constructor.
  return std::unique_ptr<TranscriptWindow>(new TranscriptWindow(playback, backend));
}

TranscriptWindow::TranscriptWindow(Playback& playback, ui::Backend& backend)
    : playback_(playback), backend_(backend) {
  playback_.AddTransportView(*this);
}

// Uses playback_ one last time, so the Playback must outlive this window.
TranscriptWindow::~TranscriptWindow() { playback_.RemoveTransportView(*this); }

// The callbacks capture this, which holds because the window owns the list they are set on.
void TranscriptWindow::Wire() {
  list_->OnRowActivated = [this](size_t row) { Activate(row); };
  list_->OnScrolledByHand = [this] { follow_.MovedByHand(); };
  list_->OnFollowPressed = [this] {
    if (const std::optional<size_t> row = follow_.PressFollow()) list_->ScrollTo(*row);
  };
  list_->OnSearchChanged = [this](const std::string& query) { Search(query); };
  list_->OnFindNext = [this] { FindNext(); };
  list_->OnFindPrevious = [this] { FindPrevious(); };
  list_->CopyText = [this] { return transcript_.SelectionText(list_->SelectedRows()); };
}

void TranscriptWindow::Open() {
  // The list is made once and kept for later openings. If making it fails, list_ stays null and
  // the next Open tries again.
  if (!list_) {
    list_ = backend_.CreateVirtualListWindow(*this);
    if (!list_) throw base::Failure("The transcript window cannot be made");
    Wire();
  }
  // Read uses list_ unchecked, so it must come after the creation above; it comes before Show so
  // that the rows are there when the window appears.
  Read();
  list_->Show();
}

void TranscriptWindow::ScriptsChanged() {
  if (visible()) return Read();
  // Not shown: nothing may keep rows of a script that is gone; Open reads
  // the scripts again.
  transcript_ = {};
  // An index into the old rows means nothing now. query_ is kept, so that Read can run the search
  // again.
  search_at_.reset();
  if (list_) list_->Reload();
}

void TranscriptWindow::Read() {
  const LoadedScript* second = playback_.second().open() ? &playback_.second().script() : nullptr;
  // An empty path counts as no first script: the second is then left out as well, and the next
  // line empties what was built.
  transcript_.Build(playback_.script(), playback_.script_path().empty() ? nullptr : second,
                    playback_.AbsoluteTiming());
  if (playback_.script_path().empty()) transcript_ = {};
  file_name_ = FileNameOf(playback_.script_path());
  list_->SetTitle("Transcript \xE2\x80\x94 " + file_name_);
  // The search below goes straight to the transcript, not through this class's Search, so a reload
  // neither selects a match nor stops the following.
  search_at_.reset();
  // The search typed goes on over the new rows.
  if (!query_.empty()) transcript_.Search(query_);
  list_->Reload();
  ShowSearchStatus();
  // The line on display now, else the one that shows next.
  ShowCurrent(transcript_.RowOfFirstLine(playback_.shown_line().value_or(playback_.next_cue())));
}

std::string TranscriptWindow::ColumnTitle(int column) const {
  if (column == 0) return "Time";
  if (column == 1) return file_name_;
  return FileNameOf(playback_.second().path());
}

// Column 0 is the time, so a row's text belongs in column r.column + 1: a row of the second script
// has r.column 1, fills column 2 and leaves column 1 empty.
std::string TranscriptWindow::Cell(size_t row, int column) const {
  if (row >= transcript_.RowCount()) return {};
  const transcript::Row& r = transcript_.RowAt(row);
  if (column == 0) return transcript::Transcript::TimeText(r.start_ms);
  return r.column + 1 == column ? transcript_.Text(row) : std::string();
}

void TranscriptWindow::Activate(size_t row) {
  if (row >= transcript_.RowCount()) return;
  const transcript::Row& r = transcript_.RowAt(row);
  // A line of the second script is a target of its own only while following; otherwise the row is
  // traced to a first script line below.
  if (r.column == 1 && playback_.following()) return playback_.GoToSecondLine(r.line);
  // On our own clock the first script's line nearest the row is the one to
  // go to: the first script's run is what the clock follows.
  const std::optional<size_t> first = transcript_.FirstScriptRowNear(row);
  if (first) playback_.GoToLine(transcript_.RowAt(*first).line);
}

void TranscriptWindow::Search(const std::string& query) {
  query_ = query;
  transcript_.Search(query);
  // The first match from the current line on, else the first of all.
  const std::vector<size_t>& matches = transcript_.matches();
  // The search needs matches in ascending order. With matches 3, 8, 20 and current row 10 it finds
  // 20; with current row 25 it reaches the end and the first match, 3, is taken.
  const auto from = std::lower_bound(matches.begin(), matches.end(),
                                     follow_.current_row().value_or(0));
  search_at_.reset();
  if (!matches.empty()) search_at_ = from == matches.end() ? matches.front() : *from;
  if (search_at_) {
    // A jump to a match counts as a scroll by hand, the same call the list's own scrolling makes.
    follow_.MovedByHand();
    if (list_) list_->SelectRow(*search_at_);
  }
  ShowSearchStatus();
}

void TranscriptWindow::FindNext() {
  // Steps on from the last match found, or from the current row when there is none.
  search_at_ = transcript_.NextMatch(search_at_ ? search_at_ : follow_.current_row());
  if (search_at_) {
    follow_.MovedByHand();
    if (list_) list_->SelectRow(*search_at_);
  }
  ShowSearchStatus();
}

void TranscriptWindow::FindPrevious() {
  search_at_ = transcript_.PreviousMatch(search_at_ ? search_at_ : follow_.current_row());
  if (search_at_) {
    follow_.MovedByHand();
    if (list_) list_->SelectRow(*search_at_);
  }
  ShowSearchStatus();
}

void TranscriptWindow::ShowSearchStatus() {
  if (!list_) return;
  const std::vector<size_t>& matches = transcript_.matches();
  if (matches.empty()) {
    list_->SetSearchStatus(query_.empty() ? "" : "No matches");
    return;
  }
  // Shown counting from one: for matches 3, 8, 20 and search_at_ 8 the text is "2 of 3". Without a
  // found row it stays at the first.
  size_t index = 0;
  if (search_at_) {
    index = static_cast<size_t>(std::lower_bound(matches.begin(), matches.end(), *search_at_) -
                                matches.begin());
  }
  list_->SetSearchStatus(std::to_string(index + 1) + " of " + std::to_string(matches.size()));
}

void TranscriptWindow::ShowScript(const std::string&, int) {
  // Another first script (or the same read again): its rows are new.
  ScriptsChanged();
}

void TranscriptWindow::ShowPosition(int next_cue) { ShowCurrent(transcript_.RowOfFirstLine(next_cue)); }

void TranscriptWindow::ShowCurrent(std::optional<size_t> row) {
  if (list_) list_->SetCurrentRow(row);
  // The follow state is told even while there is no list, since Search and the find steps start
  // from its current row.
  const std::optional<size_t> into_view = follow_.CurrentRowIs(row);
  if (into_view && list_) list_->ScrollTo(*into_view);
}

}  // namespace telvora
