// The settings window on Qt: a form of widgets, each change handed on at
// once, run modally through the backend like the other dialogs.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_convert.h"

namespace ui::qt {

namespace {

namespace labels = settings_labels;

// Holds the widgets and keeps them in step with a SettingsFields value. Show() writes fields into
// the widgets, Fields() reads them back, and Changed() compares the reading with the last known
// value and reports a difference to the request's callback.
class SettingsWindow : public QDialog {
 public:
  // The request is kept by reference and must outlive the window, since its defaults and callback
  // are used while the window is open.
  SettingsWindow(const SettingsDialogRequest& request, QWidget* owner)
      : QDialog(owner), request_(request) {
    setWindowTitle(QString::fromUtf8(kSettingsTitle));
    setObjectName(QStringLiteral("settings"));
    auto* form = new QFormLayout;
    const SettingsRanges& r = request.ranges;
    face_ = new QFontComboBox;
    // Typing picks a face from the list; Enter stays the dialog's.
    face_->setEditable(false);
    Add(form, labels::kFace, face_);
    size_ = Spin(form, labels::kSize, r.size_min, r.size_max);
    bold_ = Check(form, labels::kBold);
    italic_ = Check(form, labels::kItalic);
    colour_ = ColourEdit(form, labels::kColour);
    outline_colour_ = ColourEdit(form, labels::kOutlineColour);
    outline_width_ = Spin(form, labels::kOutlineWidth, r.outline_min, r.outline_max);
    shadow_offset_ = Spin(form, labels::kShadowOffset, r.shadow_min, r.shadow_max);
    shadow_colour_ = ColourEdit(form, labels::kShadowColour);
    box_colour_ = ColourEdit(form, labels::kBoxColour);
    box_opacity_ = Spin(form, labels::kBoxOpacity, r.opacity_min, r.opacity_max);
    position_ = List(form, labels::kPosition, kPositionWords);
    // One below the lowest margin stands for "where it always went".
    margin_ = Spin(form, labels::kMargin, r.margin_min - 1, r.margin_max);
    // Qt shows this text in place of the number at the minimum. With a lowest margin of 0 the
    // range starts at -1, and -1 reads as the automatic margin.
    margin_->setSpecialValueText(QString::fromUtf8(kAutoMarginText));
    width_ = Spin(form, labels::kWidth, r.width_min, r.width_max);
    alignment_ = List(form, labels::kAlignment, kAlignmentWords);
    line_spacing_ = Spin(form, labels::kLineSpacing, r.spacing_min, r.spacing_max);
    ignore_styling_ = Check(form, labels::kIgnoreStyling);
    second_below_ = Check(form, labels::kSecondBelow);
    remember_sync_ = Check(form, labels::kRememberSync);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* reset =
        buttons->addButton(QString::fromUtf8(kResetToDefaults), QDialogButtonBox::ResetRole);
    reset->setObjectName(QStringLiteral("reset"));
    // Enter is OK wherever the focus is, the reset button included.
    reset->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, [this] {
      // The look's defaults; remembering the sync settings is no look.
      SettingsFields defaults = request_.defaults;
      defaults.remember_sync = remember_sync_->isChecked();
      // Show() mutes the signals of the single widgets, so the call after it reports the whole
      // reset as one change.
      Show(defaults);
      Changed();
    });
    auto* layout = new QVBoxLayout(this);
    // The widgets were made without a parent; joining the layout installed on this window makes
    // them its children, and they are deleted with it.
    layout->addLayout(form);
    layout->addWidget(buttons);

    // The order matters: the widgets are filled and the starting value is noted before any signal
    // is connected, so opening the window reports no change.
    Show(request.fields);
    shown_ = request.fields;
    Connect();
  }

  // What the widgets say; a colour half typed keeps the value it had.
  SettingsFields Fields() const {
    // Starting from the last known value gives each colour that does not parse something to fall
    // back on.
    SettingsFields f = shown_;
    f.font_face = face_wanted_;
    // The face shown for one not installed here stands in for it only.
    const QString face = face_->currentFont().family();
    // If the wanted face is X but the box could only show Y, the family still equals the one shown
    // and X is kept. Picking a third face Z gives Z, and going back to Y gives X again.
    if (face != face_shown_) f.font_face = FromQString(face);
    f.font_size_pt = size_->value();
    f.bold = bold_->isChecked();
    f.italic = italic_->isChecked();
    Colour(colour_, f.letter_color);
    Colour(outline_colour_, f.outline_color);
    f.outline_width_px = outline_width_->value();
    f.shadow_offset_px = shadow_offset_->value();
    Colour(shadow_colour_, f.shadow_color);
    Colour(box_colour_, f.box_color);
    f.box_opacity_percent = box_opacity_->value();
    f.top = position_->currentIndex() == 1;
    // True only at the minimum, the extra step below the lowest margin. With a lowest margin of 0,
    // -1 clears the field while 0 is stored as a real margin.
    if (margin_->value() < margin_->minimum() + 1) {
      f.margin_percent.reset();
    } else {
      f.margin_percent = margin_->value();
    }
    f.width_percent = width_->value();
    // The list position is the enum value, so the alignment words must stand in the order of the
    // enum; Show() relies on the same match.
    f.alignment = static_cast<SettingsFields::Alignment>(alignment_->currentIndex());
    f.line_spacing_percent = line_spacing_->value();
    f.ignore_script_styling = ignore_styling_->isChecked();
    f.second_below = second_below_->isChecked();
    f.remember_sync = remember_sync_->isChecked();
    return f;
  }

 private:
  // The field's key becomes the object name, by which the widget can be found, and the buddy lets
  // a shortcut in the label move the focus to the widget.
  void Add(QFormLayout* form, const SettingsFieldLabel& field, QWidget* widget) {
    widget->setObjectName(QString::fromUtf8(field.key));
    auto* label = new QLabel(QString::fromUtf8(field.label));
    label->setBuddy(widget);
    form->addRow(label, widget);
  }
  QSpinBox* Spin(QFormLayout* form, const SettingsFieldLabel& field, int min, int max) {
    auto* spin = new QSpinBox;
    spin->setRange(min, max);
    Add(form, field, spin);
    return spin;
  }
  // The box carries its own text, so it takes a whole row instead of going through Add() with a
  // separate label.
  QCheckBox* Check(QFormLayout* form, const SettingsFieldLabel& field) {
    auto* check = new QCheckBox(QString::fromUtf8(field.label));
    check->setObjectName(QString::fromUtf8(field.key));
    form->addRow(check);
    return check;
  }
  QLineEdit* ColourEdit(QFormLayout* form, const SettingsFieldLabel& field) {
    auto* edit = new QLineEdit;
    // The pattern lets unfinished input such as "#12" through, or nobody could type a colour digit
    // by digit. Whether the text is a colour is decided later by ParseColorField. The edit owns
    // the validator.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("#[0-9A-Fa-f]{0,6}")), edit));
    edit->setPlaceholderText(QStringLiteral("#rrggbb"));
    Add(form, field, edit);
    return edit;
  }
  template <size_t N>
  QComboBox* List(QFormLayout* form, const SettingsFieldLabel& field, const char* const (&words)[N]) {
    auto* list = new QComboBox;
    for (const char* word : words) list->addItem(QString::fromUtf8(word));
    Add(form, field, list);
    return list;
  }
  // Leaves `into` untouched when the text does not parse.
  static void Colour(const QLineEdit* edit, Color& into) {
    if (const std::optional<Color> c = ParseColorField(FromQString(edit->text()))) into = *c;
  }

  void Show(const SettingsFields& f) {
    // The setters below emit change signals once connected. Without this flag each would run
    // Changed() on a half-filled window and report a mix of old and new values.
    showing_ = true;
    face_->setCurrentFont(QFont(ToQString(f.font_face)));
    face_shown_ = face_->currentFont().family();
    face_wanted_ = f.font_face;
    size_->setValue(f.font_size_pt);
    bold_->setChecked(f.bold);
    italic_->setChecked(f.italic);
    colour_->setText(ToQString(ColorFieldText(f.letter_color)));
    outline_colour_->setText(ToQString(ColorFieldText(f.outline_color)));
    outline_width_->setValue(f.outline_width_px);
    shadow_offset_->setValue(f.shadow_offset_px);
    shadow_colour_->setText(ToQString(ColorFieldText(f.shadow_color)));
    box_colour_->setText(ToQString(ColorFieldText(f.box_color)));
    box_opacity_->setValue(f.box_opacity_percent);
    position_->setCurrentIndex(f.top ? 1 : 0);
    // No margin is shown as the minimum, the reverse of the test in Fields().
    margin_->setValue(f.margin_percent.value_or(margin_->minimum()));
    width_->setValue(f.width_percent);
    alignment_->setCurrentIndex(static_cast<int>(f.alignment));
    line_spacing_->setValue(f.line_spacing_percent);
    ignore_styling_->setChecked(f.ignore_script_styling);
    second_below_->setChecked(f.second_below);
    remember_sync_->setChecked(f.remember_sync);
    showing_ = false;
  }

  void Connect() {
    const auto changed = [this] { Changed(); };
    connect(face_, &QFontComboBox::currentFontChanged, this, changed);
    for (QSpinBox* spin : {size_, outline_width_, shadow_offset_, box_opacity_, margin_, width_,
                           line_spacing_}) {
      connect(spin, &QSpinBox::valueChanged, this, changed);
    }
    for (QCheckBox* check : {bold_, italic_, ignore_styling_, second_below_, remember_sync_}) {
      connect(check, &QCheckBox::toggled, this, changed);
    }
    // These signals come with each keystroke, so a colour is handed on as soon as its text parses.
    for (QLineEdit* edit : {colour_, outline_colour_, shadow_colour_, box_colour_}) {
      connect(edit, &QLineEdit::textChanged, this, changed);
    }
    for (QComboBox* list : {position_, alignment_}) {
      connect(list, &QComboBox::currentIndexChanged, this, changed);
    }
  }

  void Changed() {
    if (showing_) return;
    const SettingsFields now = Fields();
    // Not every signal means a new value: going from "#1" to "#12" leaves the fields equal if
    // neither parses, and nothing is reported.
    if (now == shown_) return;
    // Stored before the callback runs, so that a change made from within it is compared with the
    // value being reported.
    shown_ = now;
    if (request_.on_change) request_.on_change(now);
  }

  const SettingsDialogRequest& request_;
  SettingsFields shown_;
  bool showing_ = false;
  // The family the box showed after the last Show(), and below it the face that was asked for.
  // They differ when that face is not installed.
  QString face_shown_;
  std::string face_wanted_;
  QFontComboBox* face_;
  QSpinBox *size_, *outline_width_, *shadow_offset_, *box_opacity_, *margin_, *width_,
      *line_spacing_;
  QCheckBox *bold_, *italic_, *ignore_styling_, *second_below_, *remember_sync_;
  QLineEdit *colour_, *outline_colour_, *shadow_colour_, *box_colour_;
  QComboBox *position_, *alignment_;
};

}  // namespace

// Cancelling, or a QuitLoop that closes the dialog, gives nullopt. Changes already handed to the
// callback are not taken back here, so restoring the earlier look is up to the caller.
std::optional<SettingsFields> QtBackend::RunSettingsDialog(const SettingsDialogRequest& request) {
  SettingsWindow window(request, DialogOwner(request.owner));
  if (RunDialog(window) != QDialog::Accepted) return std::nullopt;
  // The window is closed but still alive here, so its widgets can be read.
  return window.Fields();
}

}  // namespace ui::qt
