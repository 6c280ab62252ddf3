/*
 * Shows a source's rows in a Qt table and turns what the user does there into calls of the
 * window's callbacks. Cells are read through the model when Qt asks for them and none are kept
 * here, so the source must outlive the window. After the source's rows change, Reload has to run,
 * since the table goes on with the row count it last read. The current row is a highlight held by
 * the model, apart from the table's own selection and current index, which the keyboard, the mouse
 * and SelectRow move.
 */
#include "ui/qt/virtual_list_window.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>

#include "ui/qt/qt_convert.h"

namespace ui::qt {

namespace {

// The source's cells as Qt's model; the current row drawn highlighted.
class SourceModel final : public QAbstractTableModel {
 public:
  explicit SourceModel(VirtualListSource& source) : source_(source) {}

  // Qt asks for the children of a cell through a valid parent; a flat table has none, so that
  // gives 0.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(source_.RowCount());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : source_.ColumnCount();
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const auto row = static_cast<size_t>(index.row());
    if (role == Qt::DisplayRole) return ToQString(source_.Cell(row, index.column()));
    // An empty current_ equals no row, so nothing is highlighted until SetCurrent names one.
    if (role == Qt::BackgroundRole && current_ == row) return QColor(255, 236, 150);
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return ToQString(source_.ColumnTitle(section));
  }
  // The empty reset makes the table drop its selection and current index and ask for the counts
  // again. current_ stays, so the highlight keeps its row number even if that row now holds
  // something else.
  void Reload() {
    beginResetModel();
    endResetModel();
  }
  void SetCurrent(std::optional<size_t> row) {
    if (row == current_) return;
    const std::optional<size_t> old = current_;
    current_ = row;
    // Both the row losing the highlight and the one gaining it are redrawn: a move from 3 to 7
    // reports just those two. Either may be empty, or past the end if the source has shrunk, and
    // is then skipped.
    for (const std::optional<size_t>& changed : {old, row}) {
      if (!changed || *changed >= source_.RowCount()) continue;
      const int r = static_cast<int>(*changed);
      emit dataChanged(index(r, 0), index(r, columnCount({}) - 1), {Qt::BackgroundRole});
    }
  }

 private:
  VirtualListSource& source_;
  std::optional<size_t> current_;
};

// The top-level window: what closes it is told.
class ListWidget final : public QWidget {
 public:
  std::function<void()> on_closed;

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Qt hides the window only after this handler returns, so visible() is still true while
    // on_closed runs.
    QWidget::closeEvent(event);
    if (on_closed) on_closed();
  }
};

// Enter on the table's current row activates it.
class EnterFilter final : public QObject {
 public:
  std::function<void()> on_enter;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Key_Return is the main key, Key_Enter the keypad's.
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && on_enter) {
        on_enter();
        // True ends the event here, so the table does not handle the key as well.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

class QtVirtualListWindow final : public VirtualListWindow {
 public:
  explicit QtVirtualListWindow(VirtualListSource& source) : model_(source) {
    window_.resize(720, 520);
    auto* layout = new QVBoxLayout(&window_);  // owned by the window, as Qt's layouts are
    auto* bar = new QHBoxLayout();
    layout->addLayout(bar);
    search_ = new QLineEdit(&window_);
    search_->setPlaceholderText(QStringLiteral("Search (Ctrl+F)"));
    search_->setClearButtonEnabled(true);
    auto* previous = new QPushButton(QStringLiteral("Previous"), &window_);
    auto* next = new QPushButton(QStringLiteral("Next"), &window_);
    status_ = new QLabel(&window_);
    auto* follow = new QPushButton(QStringLiteral("Follow"), &window_);
    bar->addWidget(search_, 1);
    bar->addWidget(previous);
    bar->addWidget(next);
    bar->addWidget(status_);
    bar->addStretch();
    bar->addWidget(follow);

    table_ = new QTableView(&window_);
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    // Every row the same height: Qt never measures a million rows.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(table_, 1);

    // Each callback is looked up when its signal comes, not when it is connected, so the owner may
    // set or replace it after construction, or leave it empty.
    QObject::connect(table_, &QTableView::doubleClicked, [this](const QModelIndex& index) {
      if (index.isValid() && OnRowActivated) OnRowActivated(static_cast<size_t>(index.row()));
    });
    enter_.on_enter = [this] {
      const QModelIndex index = table_->currentIndex();
      if (index.isValid() && OnRowActivated) OnRowActivated(static_cast<size_t>(index.row()));
    };
    // The filter sees the table's keys before the table does. Enter in the search field does not
    // pass through it and finds the next match instead.
    table_->installEventFilter(&enter_);
    // Only the user's own moves of the bar (its arrows, the wheel, a drag)
    // are actions; a scroll asked for by the program is not.
    QObject::connect(table_->verticalScrollBar(), &QAbstractSlider::actionTriggered, [this](int) {
      if (OnScrolledByHand) OnScrolledByHand();
    });
    QObject::connect(follow, &QPushButton::clicked, [this] {
      if (OnFollowPressed) OnFollowPressed();
    });
    // Also sent when the clear button empties the field, then with an empty text.
    QObject::connect(search_, &QLineEdit::textChanged, [this](const QString& text) {
      if (OnSearchChanged) OnSearchChanged(FromQString(text));
    });
    QObject::connect(search_, &QLineEdit::returnPressed, [this] {
      if (OnFindNext) OnFindNext();
    });
    QObject::connect(next, &QPushButton::clicked, [this] {
      if (OnFindNext) OnFindNext();
    });
    QObject::connect(previous, &QPushButton::clicked, [this] {
      if (OnFindPrevious) OnFindPrevious();
    });
    auto* find = new QShortcut(QKeySequence::Find, &window_);
    QObject::connect(find, &QShortcut::activated, [this] {
      search_->setFocus();
      // With the old text selected, typing replaces it.
      search_->selectAll();
    });
    auto* find_next = new QShortcut(QKeySequence::FindNext, &window_);
    QObject::connect(find_next, &QShortcut::activated, [this] {
      if (OnFindNext) OnFindNext();
    });
    auto* find_previous = new QShortcut(QKeySequence::FindPrevious, &window_);
    QObject::connect(find_previous, &QShortcut::activated, [this] {
      if (OnFindPrevious) OnFindPrevious();
    });
    auto* copy = new QShortcut(QKeySequence::Copy, table_);
    // Active only while the table itself has the focus, so that Ctrl+C in the search field still
    // copies the text marked there.
    copy->setContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QShortcut::activated, [this] {
      if (CopyText) QApplication::clipboard()->setText(ToQString(CopyText()));
    });
    window_.on_closed = [this] {
      if (OnClosed) OnClosed();
    };
  }

  void SetTitle(const std::string& title) override { window_.setWindowTitle(ToQString(title)); }
  // Raising and activating matter when the window is already open, as show() alone would leave it
  // behind others.
  void Show() override {
    window_.show();
    window_.raise();
    window_.activateWindow();
  }
  bool visible() const override { return window_.isVisible(); }
  void Reload() override {
    model_.Reload();
    // The time's column as wide as a time, the texts sharing the rest: no
    // column is sized to its contents, which would read every row.
    QHeaderView* header = table_->horizontalHeader();
    // Modes are set per column and need the columns to exist, so this follows the reset, which
    // lets the header count them anew.
    for (int column = 0; column < model_.columnCount({}); ++column) {
      header->setSectionResizeMode(column, column == 0 ? QHeaderView::Interactive
                                                       : QHeaderView::Stretch);
    }
    // The user may drag this column to another width, but the next Reload sets it back.
    header->resizeSection(0, table_->fontMetrics().horizontalAdvance(QStringLiteral("0:00:00.000")) + 16);
  }
  // Moves the highlight alone; the selection and the scroll position stay as they are. nullopt
  // clears it.
  void SetCurrentRow(std::optional<size_t> row) override { model_.SetCurrent(row); }
  void ScrollTo(size_t row) override {
    // A row past the end is ignored: with 10 rows, 9 is the last one taken. The check also keeps
    // the cast to int below in range.
    if (row >= static_cast<size_t>(model_.rowCount({}))) return;
    table_->scrollTo(model_.index(static_cast<int>(row), 0), QAbstractItemView::PositionAtCenter);
  }
  void SelectRow(size_t row) override {
    if (row >= static_cast<size_t>(model_.rowCount({}))) return;
    const QModelIndex index = model_.index(static_cast<int>(row), 0);
    // Replaces the whole selection with this row and makes it the table's current index, where the
    // arrow keys go on from and which Enter activates.
    table_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ScrollTo(row);
  }
  // Each fully selected row comes once, but in the order Qt holds the selection, which need not be
  // ascending; a caller that needs sorted rows must sort them.
  std::vector<size_t> SelectedRows() const override {
    std::vector<size_t> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
      rows.push_back(static_cast<size_t>(index.row()));
    }
    return rows;
  }
  void SetSearchStatus(const std::string& text) override { status_->setText(ToQString(text)); }

  QWidget& widget() { return window_; }

 private:
  // Members are destroyed in reverse order: window_ takes its child widgets with it first, while
  // the model and the filter that the table uses still exist. Keep both declared before it.
  SourceModel model_;
  EnterFilter enter_;
  ListWidget window_;
  // These three are children of window_, which deletes them.
  QLineEdit* search_ = nullptr;
  QLabel* status_ = nullptr;
  QTableView* table_ = nullptr;
};

}  // namespace

std::unique_ptr<VirtualListWindow> CreateQtVirtualListWindow(VirtualListSource& source) {
  return std::make_unique<QtVirtualListWindow>(source);
}

}  // namespace ui::qt
