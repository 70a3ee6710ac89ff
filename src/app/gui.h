// A small GUI layer: the form, label, push button, list box, progress bar and
// open/save file dialog that the program is built from.
//
// The controls keep their state in memory; the window system under them (a
// TUiBackend: Win32 in the program, an in-memory one in tests) creates their
// windows and carries their state to the screen when the form's update
// operation runs, at most once per frame, and always once more when a command
// ends. So a long command costs little however often it updates.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// An object that a form owns and destroys with itself.
class TObject {
 public:
  virtual ~TObject() = default;
};

class TControl;

// A click event: a handler and the data it is called with. The handler
// receives the clicked control, the sender.
struct TOnClick {
  void* data = nullptr;
  void (*code)(void* data, TControl& sender) = nullptr;

  explicit operator bool() const { return code != nullptr; }
  void operator()(TControl& sender) const { code(data, sender); }
};

// Binds a method of T taking the sender as a click event with `object` as data.
template <auto Method, class T>
TOnClick MakeOnClick(T* object) {
  return {object, [](void* data, TControl& sender) { (static_cast<T*>(data)->*Method)(&sender); }};
}

struct TBounds {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TBounds&) const = default;
};

class TForm;
class TUiBackend;

// The icon of a message box.
enum class TMessageIcon { Error, Warning, Information };

class TControl {
 public:
  TControl(TForm& form, std::string caption) : form_(form), caption_(std::move(caption)) {}
  virtual ~TControl() = default;

  // Each kind of control asks the window system for its own window, and hands
  // it its state, through the calls for that kind.
  virtual void CreateOn(TUiBackend& ui) = 0;
  virtual void ShowOn(TUiBackend& ui) = 0;

  TForm& Form() const { return form_; }
  const std::string& Caption() const { return caption_; }
  const TBounds& Bounds() const { return bounds_; }
  void Place(int left, int top, int width, int height) { bounds_ = {left, top, width, height}; }

  TOnClick OnClick;
  void* Handle = nullptr;  // the window system's own

 private:
  TForm& form_;
  std::string caption_;
  TBounds bounds_;
};

// A self-painting text, centred in its box.
class TLabel : public TControl {
 public:
  TLabel(TForm& form, std::string caption) : TControl(form, std::move(caption)) {}
  void CreateOn(TUiBackend& ui) override;
  void ShowOn(TUiBackend& ui) override;
  bool Bold = false;
};

class TButton : public TControl {
 public:
  TButton(TForm& form, std::string caption) : TControl(form, std::move(caption)) {}
  void CreateOn(TUiBackend& ui) override;
  void ShowOn(TUiBackend& ui) override;
};

// A list of text lines in the order they were added, several selectable.
class TListBox : public TControl {
 public:
  explicit TListBox(TForm& form) : TControl(form, "") {}
  void CreateOn(TUiBackend& ui) override;
  void ShowOn(TUiBackend& ui) override;

  std::size_t Count() const { return lines_.size(); }
  const std::string& Line(std::size_t i) const { return lines_[i]; }
  const std::vector<std::string>& Lines() const { return lines_; }
  bool IsSelected(std::size_t i) const { return selected_[i]; }

  void Clear();
  // Appends a line; the first line of an empty list is also selected.
  void Add(std::string_view text);
  // Line i gets `text` and loses its selection; i == Count() appends.
  // A list line keeps a text only up to its first 0 byte.
  void SetLine(std::size_t i, std::string_view text);

  // What changed since the window system last showed the list.
  struct Changes {
    bool cleared = false;
    std::size_t shown = 0;              // lines shown before, after `cleared`
    std::vector<std::size_t> replaced;  // among those
    std::vector<std::size_t> selected;
  };
  Changes TakeChanges();

 private:
  std::vector<std::string> lines_;
  std::vector<bool> selected_;
  Changes pending_;
};

// A bar showing a position within a range 0 .. maximum; the position always
// stays within the range, as the system's control keeps it.
class TProgressBar : public TControl {
 public:
  explicit TProgressBar(TForm& form) : TControl(form, "") {}
  void CreateOn(TUiBackend& ui) override;
  void ShowOn(TUiBackend& ui) override;

  void SetRange(std::uint32_t maximum);  // range 0 .. maximum
  std::uint32_t Position() const { return position_; }
  void SetPosition(std::uint32_t position);
  std::uint32_t Maximum() const { return maximum_; }

 private:
  std::uint32_t maximum_ = 100;
  std::uint32_t position_ = 0;
};

// The open/save dialog flags the program sets, with their Win32 values.
enum : std::uint32_t {
  kOfnHideReadOnly = 0x00000004,
  kOfnOverwritePrompt = 0x00000002,
  kOfnPathMustExist = 0x00000800,
  kOfnFileMustExist = 0x00001000,
};

// The settings of one system open or save dialog and, after it was shown, its result.
class TFileDialog : public TObject {
 public:
  std::string Title;
  std::string Filter;            // description|pattern|description|pattern...
  std::int32_t FilterIndex = 0;  // 1-based; 0 shows the first filter
  bool IsOpenDialog = true;
  std::string InitialDir;
  std::string DefaultExtension;
  std::string FileName;  // in: the proposal; out: the chosen path, or empty
  std::uint32_t Options = 0;
  void* OwnerWindow = nullptr;  // none: the application window

  // Shows the dialog modally. True when the user confirmed a file: FileName is
  // then its full path and FilterIndex the filter selected. Otherwise FileName
  // is empty and FilterIndex as it was.
  bool Execute();
};

inline constexpr std::uint32_t kDefaultDialogOptions =
    kOfnFileMustExist | kOfnHideReadOnly | kOfnOverwritePrompt | kOfnPathMustExist;

// A new dialog; an empty option set means kDefaultDialogOptions.
std::unique_ptr<TFileDialog> NewFileDialog(std::string title, std::string initialDir,
                                           std::uint32_t options);

// A top-level window with its controls and the objects it owns.
class TForm {
 public:
  explicit TForm(std::string caption) : caption_(std::move(caption)) {}
  ~TForm();  // destroys the window, the controls and the owned objects

  const std::string& Caption() const { return caption_; }

  template <class T, class... Args>
  T& Add(Args&&... args) {
    controls_.push_back(std::make_unique<T>(*this, std::forward<Args>(args)...));
    return static_cast<T&>(*controls_.back());
  }
  const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }

  template <class T>
  T* Own(std::unique_ptr<T> object) {
    T* raw = object.get();
    owned_.push_back(std::move(object));
    return raw;
  }

  // Shows pending changes of the window and its controls now, at most once per
  // frame; `final` shows them whatever the time.
  void Update(bool final = false);

  // A modal message box with the error icon and OK, titled with the caption.
  void ShowError(const std::string& text) { ShowMessage(text, TMessageIcon::Error); }
  // The same with the icon given.
  void ShowMessage(const std::string& text, TMessageIcon icon);

  // Asks the window to close, as its close box does; it takes effect once the
  // running command has returned.
  void PostClose();

  // Runs a click handler: what it changed is shown when it returns. An error
  // that escapes the handler is shown in a message box; the program goes on.
  void Click(TControl& control);

  int ClientWidth = 0, ClientHeight = 0;
  int Left = 0, Top = 0;
  int FontHeight = 0;
  bool CanMaximize = true;
  bool CanResize = true;
  void* Handle = nullptr;  // the window system's own

 private:
  std::string caption_;
  std::uint64_t lastShown_ = 0;
  bool shownOnce_ = false;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<std::unique_ptr<TObject>> owned_;  // declared last: destroyed before the controls
};

// The window system under the controls.
class TUiBackend {
 public:
  virtual ~TUiBackend() = default;
  // Creates the window of `form` and, through their CreateOn, of each of its
  // controls, hidden.
  virtual void CreateWindows(TForm& form) = 0;
  virtual void DestroyWindows(TForm& form) = 0;
  // Carries each control's state to the screen (through its ShowOn) and
  // paints what is pending.
  virtual void Show(TForm& form) = 0;

  // One pair for each kind of control: create its window; show its state.
  virtual void CreateControl(TLabel& label) = 0;
  virtual void CreateControl(TButton& button) = 0;
  virtual void CreateControl(TListBox& list) = 0;
  virtual void CreateControl(TProgressBar& bar) = 0;
  virtual void ShowControl(TLabel& label) = 0;
  virtual void ShowControl(TButton& button) = 0;
  virtual void ShowControl(TListBox& list) = 0;
  virtual void ShowControl(TProgressBar& bar) = 0;

  // Milliseconds since some fixed moment, for the once-per-frame limit.
  virtual std::uint64_t Milliseconds() = 0;
  // The code page in which the windows show the program's texts (Windows: the
  // ANSI code page).
  virtual int TextCodePage() = 0;
  // Shows the dialog, owned by the window `owner`; true when the user
  // confirmed a file, whose full path is then in `path`.
  virtual bool ShowFileDialog(const TFileDialog& dialog, void* owner, std::string& path,
                              std::int32_t& filterIndex) = 0;
  // A modal message box owned by `owner`, with its caption as the title; the
  // program's own texts are in the ANSI code page, paths in it UTF-8 (ASCII
  // is both).
  virtual void ShowMessage(TForm& owner, const std::string& text, TMessageIcon icon) = 0;
  virtual void PostClose(TForm& form) = 0;
  virtual void OpenLink(TForm& owner, const std::string& link) = 0;
  // Serves the form until it is asked to close.
  virtual void RunLoop(TForm& form) = 0;
};

void SetUiBackend(TUiBackend* backend);
TUiBackend& Ui();

// The update operation shows changes at most this often (16: once per frame);
// 0 shows every change at once.
void SetFrameMilliseconds(std::uint64_t milliseconds);

// The application window: the form whose closing ends the run loop, and the
// owner of dialogs and message boxes.
extern std::unique_ptr<TForm> Applet;

// The run loop: serves Applet until it is asked to close, then destroys it.
void Run();
