// The settings window on Windows: a dialog template built in memory (so the
// dialog manager gives Tab, Enter, Esc and the mnemonics), the system's
// controls, each change handed on at once.
#include "ui/win32/settings_dialog.h"

#include <commctrl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/failure.h"
#include "ui/win32/text_encoding.h"
#include "ui/win32/win32_backend.h"

namespace ui::win32 {

namespace {

namespace ids = settings_ids;
namespace labels = settings_labels;

// The template's words, each control's record on a four-byte boundary.
class DialogTemplate {
 public:
  // Writes the DLGTEMPLATE header in the fixed order the dialog manager reads: styles, control
  // count, position and size, menu, class, title, then the font size and face that DS_SETFONT
  // calls for.
  DialogTemplate(const std::wstring& title, short width, short height) {
    Align();
    Dword(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    Dword(0);
    // The count is not known yet, so its place is kept as an index (4, after two double words); a
    // pointer would dangle when the vector grows.
    count_at_ = words_.size();
    Word(0);
    for (const short v : {short{0}, short{0}, width, height}) Word(static_cast<WORD>(v));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
    Word(8);
    Text(L"MS Shell Dlg");
  }

  // Appends one item record and counts it. The class is either a name or, when system_class is
  // null, an atom.
  void Control(const wchar_t* system_class, WORD class_atom, DWORD style, int id, short x,
               short y, short width, short height, const std::wstring& text) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (const short v : {x, y, width, height}) Word(static_cast<WORD>(v));
    Word(static_cast<WORD>(id));
    if (system_class != nullptr) {
      Text(system_class);
    } else {
      // 0xFFFF tells the dialog manager that an atom follows instead of a class name.
      Word(0xFFFF);
      Word(class_atom);
    }
    Text(text);
    Word(0);  // no creation data
    ++words_[count_at_];
  }

  // Valid only until the next Control call, which may reallocate the words.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  // Two words make four bytes, so an odd count needs one padding word: 27 words (54 bytes) become
  // 28 (56).
  void Align() {
    if (words_.size() % 2 != 0) Word(0);
  }
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) {
    Word(LOWORD(d));
    Word(HIWORD(d));
  }
  void Text(const std::wstring& text) {
    for (const wchar_t c : text) Word(static_cast<WORD>(c));
    Word(0);
  }
  std::vector<WORD> words_;
  size_t count_at_ = 0;
};

constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr WORD kStatic = 0x0082;
constexpr WORD kComboBox = 0x0085;

// Dialog units, which scale with the dialog's font, not pixels. The field starts 5 units after a
// label at 7 (7 + 110 + 5 = 122).
constexpr short kLabelWidth = 110;
constexpr short kFieldLeft = 122;
constexpr short kFieldWidth = 110;
constexpr short kRow = 15;

// Runs one modal dialog. The controls hold what the user types, while shown_ holds the last
// accepted values; Changed reads the former into the latter and reports differences at once.
class SettingsWindow {
 public:
  explicit SettingsWindow(const SettingsDialogRequest& request)
      : request_(request), shown_(request.fields) {}

  std::optional<SettingsFields> Run(HWND owner) {
    // The 19 rows below end at y = 7 + 19 * 15 = 292 and the buttons at 296 + 14 = 310, inside the
    // height of 330. A further row needs more height here.
    DialogTemplate t(Utf8ToWide(kSettingsTitle), 244, static_cast<short>(kRow * 20 + 30));
    short y = 7;
    // The label must come directly before its field: a mnemonic in a static text moves the focus
    // to the next control. For a combo box `height` includes the dropped list, so y still advances
    // by one row only.
    const auto labelled = [&](const SettingsFieldLabel& field, int id, WORD kind, DWORD style,
                              short height = 12) {
      t.Control(nullptr, kStatic, SS_LEFT, -1, 7, static_cast<short>(y + 2), kLabelWidth, 8,
                Utf8ToWide(field.label));
      t.Control(nullptr, kind, style | WS_TABSTOP, id, kFieldLeft, y, kFieldWidth, height, L"");
      y = static_cast<short>(y + kRow);
    };
    // UDS_AUTOBUDDY joins the arrows to the window created just before them, so nothing may come
    // between the two. Their id is the edit's plus 100, which Range relies on. No thousands
    // separators are written, since the text is read back as a plain integer.
    const auto number = [&](const SettingsFieldLabel& field, int id) {
      labelled(field, id, kEdit, WS_BORDER | ES_AUTOHSCROLL);
      // Its arrows, joined to the edit just made.
      t.Control(UPDOWN_CLASSW, 0,
                UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                id + 100, 0, 0, 0, 0, L"");
    };
    const auto check = [&](const SettingsFieldLabel& field, int id) {
      t.Control(nullptr, kButton, BS_AUTOCHECKBOX | WS_TABSTOP, id, 7, y, 200, 10,
                Utf8ToWide(field.label));
      y = static_cast<short>(y + kRow);
    };
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL;
    const DWORD colour = WS_BORDER | ES_AUTOHSCROLL;
    // Only the faces are sorted. The position and alignment lists must keep their insertion order,
    // because their indexes carry the meaning.
    labelled(labels::kFace, ids::kFace, kComboBox, list | CBS_SORT, 150);
    number(labels::kSize, ids::kSize);
    check(labels::kBold, ids::kBold);
    check(labels::kItalic, ids::kItalic);
    labelled(labels::kColour, ids::kColour, kEdit, colour);
    labelled(labels::kOutlineColour, ids::kOutlineColour, kEdit, colour);
    number(labels::kOutlineWidth, ids::kOutlineWidth);
    number(labels::kShadowOffset, ids::kShadowOffset);
    labelled(labels::kShadowColour, ids::kShadowColour, kEdit, colour);
    labelled(labels::kBoxColour, ids::kBoxColour, kEdit, colour);
    number(labels::kBoxOpacity, ids::kBoxOpacity);
    labelled(labels::kPosition, ids::kPosition, kComboBox, list, 60);
    // "Auto" or a number: no arrows.
    labelled(labels::kMargin, ids::kMargin, kEdit, colour);
    number(labels::kWidth, ids::kWidth);
    labelled(labels::kAlignment, ids::kAlignment, kComboBox, list, 60);
    number(labels::kLineSpacing, ids::kLineSpacing);
    check(labels::kIgnoreStyling, ids::kIgnoreStyling);
    check(labels::kSecondBelow, ids::kSecondBelow);
    check(labels::kRememberSync, ids::kRememberSync);
    y = static_cast<short>(y + 4);
    t.Control(nullptr, kButton, BS_PUSHBUTTON | WS_TABSTOP, ids::kReset, 7, y, 80, 14,
              Utf8ToWide(kResetToDefaults));
    t.Control(nullptr, kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 130, y, 50, 14, L"OK");
    t.Control(nullptr, kButton, BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL, 187, y, 50, 14, L"Cancel");

    // Blocks until EndDialog, so the template, this object and the request it refers to stay alive
    // throughout. The last argument arrives as the `l` of WM_INITDIALOG.
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.get(), owner,
                                                   &SettingsWindow::Procedure,
                                                   reinterpret_cast<LPARAM>(this));
    if (result == -1) throw base::Failure("The settings window cannot be made");
    // Cancel gives no fields, but changes already passed to on_change are not undone here.
    if (result != IDOK) return std::nullopt;
    return shown_;
  }

 private:
  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_INITDIALOG) {
      // Stored before Init, because filling the controls sends WM_COMMAND back into this
      // procedure. Messages that come before WM_INITDIALOG find a null pointer and get the default
      // handling.
      SetWindowLongPtrW(dialog, DWLP_USER, l);
      auto* self = reinterpret_cast<SettingsWindow*>(l);
      self->dialog_ = dialog;
      self->Init();
      // TRUE lets the dialog manager put the focus on the first control that takes it.
      return TRUE;
    }
    auto* self = reinterpret_cast<SettingsWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (self == nullptr || message != WM_COMMAND) return FALSE;
    return self->Command(LOWORD(w), HIWORD(w));
  }

  static int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM l) {
    HWND list = reinterpret_cast<HWND>(l);
    // Vertical faces ("@...") are for vertical text only.
    if (font->lfFaceName[0] == L'@') return 1;
    // With DEFAULT_CHARSET the system reports a face once for each character set it supports, so
    // repeats are dropped here. Returning 1 keeps the enumeration going.
    if (SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(font->lfFaceName)) == CB_ERR) {
      SendMessageW(list, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(font->lfFaceName));
    }
    return 1;
  }

  // Lists and ranges are filled first, since Show selects entries by index and looks the face up
  // in the list. Without a DC the list holds just the face that Show adds.
  void Init() {
    HWND faces = GetDlgItem(dialog_, ids::kFace);
    HDC dc = GetDC(dialog_);
    if (dc != nullptr) {
      LOGFONTW all{};
      all.lfCharSet = DEFAULT_CHARSET;
      EnumFontFamiliesExW(dc, &all, &SettingsWindow::AddFace, reinterpret_cast<LPARAM>(faces), 0);
      ReleaseDC(dialog_, dc);
    }
    // Index 1 has to be the top position, and the alignment words have to follow the order of the
    // Alignment values; Show and Fields convert by index.
    for (const char* word : kPositionWords) AddWord(ids::kPosition, word);
    for (const char* word : kAlignmentWords) AddWord(ids::kAlignment, word);
    const SettingsRanges& r = request_.ranges;
    Range(ids::kSize, r.size_min, r.size_max);
    Range(ids::kOutlineWidth, r.outline_min, r.outline_max);
    Range(ids::kShadowOffset, r.shadow_min, r.shadow_max);
    Range(ids::kBoxOpacity, r.opacity_min, r.opacity_max);
    Range(ids::kWidth, r.width_min, r.width_max);
    Range(ids::kLineSpacing, r.spacing_min, r.spacing_max);
    Show(shown_);
  }

  void AddWord(int id, const char* word) {
    const std::wstring wide = Utf8ToWide(word);
    SendDlgItemMessageW(dialog_, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  // Limits the arrows only. Typed text can still be out of range and is checked in Number.
  void Range(int id, int min, int max) {
    SendDlgItemMessageW(dialog_, id + 100, UDM_SETRANGE32, static_cast<WPARAM>(min), max);
  }

  // Writes all fields into the controls. Setting an edit's text sends EN_CHANGE at once, so
  // showing_ mutes Changed meanwhile; otherwise a half-filled dialog would be read back and
  // reported as the user's choice.
  void Show(const SettingsFields& f) {
    showing_ = true;
    const std::wstring face = Utf8ToWide(f.font_face);
    HWND faces = GetDlgItem(dialog_, ids::kFace);
    LRESULT at = SendMessageW(faces, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(face.c_str()));
    if (at == CB_ERR) {
      // A face not installed here stays the choice until another is made.
      at = SendMessageW(faces, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
    }
    SendMessageW(faces, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
    SetNumber(ids::kSize, f.font_size_pt);
    CheckDlgButton(dialog_, ids::kBold, f.bold ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog_, ids::kItalic, f.italic ? BST_CHECKED : BST_UNCHECKED);
    SetText(ids::kColour, ColorFieldText(f.letter_color));
    SetText(ids::kOutlineColour, ColorFieldText(f.outline_color));
    SetNumber(ids::kOutlineWidth, f.outline_width_px);
    SetNumber(ids::kShadowOffset, f.shadow_offset_px);
    SetText(ids::kShadowColour, ColorFieldText(f.shadow_color));
    SetText(ids::kBoxColour, ColorFieldText(f.box_color));
    SetNumber(ids::kBoxOpacity, f.box_opacity_percent);
    SendDlgItemMessageW(dialog_, ids::kPosition, CB_SETCURSEL, f.top ? 1 : 0, 0);
    SetText(ids::kMargin,
            f.margin_percent ? std::to_string(*f.margin_percent) : std::string(kAutoMarginText));
    SetNumber(ids::kWidth, f.width_percent);
    SendDlgItemMessageW(dialog_, ids::kAlignment, CB_SETCURSEL, static_cast<WPARAM>(f.alignment),
                        0);
    SetNumber(ids::kLineSpacing, f.line_spacing_percent);
    CheckDlgButton(dialog_, ids::kIgnoreStyling,
                   f.ignore_script_styling ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog_, ids::kSecondBelow, f.second_below ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog_, ids::kRememberSync, f.remember_sync ? BST_CHECKED : BST_UNCHECKED);
    showing_ = false;
  }

  // TRUE means signed, so a negative value survives the cast and appears with its minus sign;
  // Number reads it back the same way.
  void SetNumber(int id, int value) { SetDlgItemInt(dialog_, id, static_cast<UINT>(value), TRUE); }
  void SetText(int id, const std::string& text) {
    SetDlgItemTextW(dialog_, id, Utf8ToWide(text).c_str());
  }
  // Takes at most 255 characters; a longer text is cut.
  std::string Text(int id) const {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog_, id, text, 256);
    return WideToUtf8(text);
  }
  // A number half typed or out of range keeps the value it had.
  void Number(int id, int min, int max, int& into) const {
    BOOL read = FALSE;
    const int value = static_cast<int>(GetDlgItemInt(dialog_, id, &read, TRUE));
    // With a range of 10 to 40 and a value of 24, typing "36" first gives 3, which leaves 24, and
    // then 36, which is stored.
    if (read != FALSE && value >= min && value <= max) into = value;
  }
  // Text that does not parse as a colour, such as one half typed, leaves `into` as it was.
  void Colour(int id, Color& into) const {
    if (const std::optional<Color> c = ParseColorField(Text(id))) into = *c;
  }
  bool Checked(int id) const { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }

  // Reads the controls on top of a copy of shown_, so a field that cannot be read keeps its last
  // accepted value instead of spoiling the others.
  SettingsFields Fields() const {
    SettingsFields f = shown_;
    HWND faces = GetDlgItem(dialog_, ids::kFace);
    const LRESULT at = SendMessageW(faces, CB_GETCURSEL, 0, 0);
    if (at != CB_ERR) {
      const LRESULT length = SendMessageW(faces, CB_GETLBTEXTLEN, static_cast<WPARAM>(at), 0);
      if (length > 0) {
        // One character more for the terminator that CB_GETLBTEXT writes, cut off again
        // afterwards: "Arial" needs 6 and ends as 5.
        std::wstring face(static_cast<size_t>(length) + 1, L'\0');
        SendMessageW(faces, CB_GETLBTEXT, static_cast<WPARAM>(at),
                     reinterpret_cast<LPARAM>(face.data()));
        face.resize(static_cast<size_t>(length));
        f.font_face = WideToUtf8(face);
      }
    }
    const SettingsRanges& r = request_.ranges;
    Number(ids::kSize, r.size_min, r.size_max, f.font_size_pt);
    f.bold = Checked(ids::kBold);
    f.italic = Checked(ids::kItalic);
    Colour(ids::kColour, f.letter_color);
    Colour(ids::kOutlineColour, f.outline_color);
    Number(ids::kOutlineWidth, r.outline_min, r.outline_max, f.outline_width_px);
    Number(ids::kShadowOffset, r.shadow_min, r.shadow_max, f.shadow_offset_px);
    Colour(ids::kShadowColour, f.shadow_color);
    Colour(ids::kBoxColour, f.box_color);
    Number(ids::kBoxOpacity, r.opacity_min, r.opacity_max, f.box_opacity_percent);
    f.top = SendDlgItemMessageW(dialog_, ids::kPosition, CB_GETCURSEL, 0, 0) == 1;
    const std::string margin = Text(ids::kMargin);
    // Empty text or the automatic word, in upper or lower case, means no fixed margin.
    if (margin.empty() || CompareStringOrdinal(Utf8ToWide(margin).c_str(), -1,
                                               Utf8ToWide(kAutoMarginText).c_str(), -1,
                                               TRUE) == CSTR_EQUAL) {
      f.margin_percent.reset();
    } else {
      // Coming from automatic there is no earlier number to keep, so the minimum stands in. With a
      // range of 2 to 50, typing "1" gives 2 if the margin was automatic, but leaves an earlier 10
      // alone.
      int value = f.margin_percent.value_or(r.margin_min);
      Number(ids::kMargin, r.margin_min, r.margin_max, value);
      f.margin_percent = value;
    }
    Number(ids::kWidth, r.width_min, r.width_max, f.width_percent);
    const LRESULT alignment = SendDlgItemMessageW(dialog_, ids::kAlignment, CB_GETCURSEL, 0, 0);
    // CB_ERR (-1) means nothing is selected and keeps the earlier alignment; the bounds also keep
    // the cast within the three listed values.
    if (alignment >= 0 && alignment <= 2) {
      f.alignment = static_cast<SettingsFields::Alignment>(alignment);
    }
    Number(ids::kLineSpacing, r.spacing_min, r.spacing_max, f.line_spacing_percent);
    f.ignore_script_styling = Checked(ids::kIgnoreStyling);
    f.second_below = Checked(ids::kSecondBelow);
    f.remember_sync = Checked(ids::kRememberSync);
    return f;
  }

  // Gets the control's id and its notification code. The order of the tests matters: OK, Cancel
  // and Reset also send BN_CLICKED and would otherwise end in the general branch.
  INT_PTR Command(int id, int code) {
    if (id == IDOK || id == IDCANCEL) {
      // Takes in the final state before closing, because Run returns shown_. The id given to
      // EndDialog becomes the result Run tests.
      if (id == IDOK) Changed();
      EndDialog(dialog_, id);
      return TRUE;
    }
    if (id == ids::kReset && code == BN_CLICKED) {
      // The look's defaults; remembering the sync settings is no look.
      SettingsFields defaults = request_.defaults;
      defaults.remember_sync = Checked(ids::kRememberSync);
      // Show is muted, so the whole reset is reported once by the call to Changed after it, not
      // field by field.
      Show(defaults);
      Changed();
      return TRUE;
    }
    // EN_CHANGE comes with each edit of the text, and also when the arrows write a new number into
    // their edit.
    if (code == EN_CHANGE || code == CBN_SELCHANGE || code == BN_CLICKED) {
      Changed();
      return TRUE;
    }
    return FALSE;
  }

  // Reports only real differences: a half-typed number yields the same fields as before and stops
  // at the comparison.
  void Changed() {
    if (showing_) return;
    const SettingsFields now = Fields();
    if (now == shown_) return;
    // Stored before the callback runs, so a notification arriving during it is compared with the
    // new values.
    shown_ = now;
    if (request_.on_change) request_.on_change(now);
  }

  // Only a reference: the request must outlive this object.
  const SettingsDialogRequest& request_;
  // The last accepted values, which can differ from the text on screen while a field is half
  // typed.
  SettingsFields shown_;
  HWND dialog_ = nullptr;
  // True while Show writes the controls; Changed then does nothing.
  bool showing_ = false;
};

}  // namespace

// The owner is settled first because the guard for the other forms needs it. The guards last for
// the whole modal call and are undone in reverse order, also when Run throws.
std::optional<SettingsFields> Win32Backend::RunSettingsDialog(
    const SettingsDialogRequest& request) {
  SyncApplicationWindow();
  HWND owner = DialogOwner(request.owner);
  TopmostYield yield(*this, nullptr);
  OtherFormsDisabled others(*this, owner);
  LoopScope loop(*this);
  SettingsWindow window(request);
  return window.Run(owner);
}

}  // namespace ui::win32
