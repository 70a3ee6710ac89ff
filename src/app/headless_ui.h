// An in-memory window system, so that the commands run natively in tests:
// file dialogs answer from a script, message boxes and requests are recorded,
// and the list box's changes are applied to a copy, as a real list box takes them.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "app/gui.h"

class THeadlessUi : public TUiBackend {
 public:
  struct Answer {
    bool confirm = false;
    std::string path;
    std::int32_t filterIndex = 1;
  };
  // What a dialog was shown with.
  struct Shown {
    std::string title, filter, initialDir, defaultExtension, fileName;
    std::int32_t filterIndex = 0;
    bool isOpenDialog = true;
    std::uint32_t options = 0;
    void* owner = nullptr;
  };
  // What a list box's window shows.
  struct ShownList {
    std::vector<std::string> lines;
    std::vector<bool> selected;
  };

  // The user's answers to the coming dialogs, in order; none left means Cancel.
  std::deque<Answer> answers;
  std::vector<Shown> dialogs;
  std::vector<std::string> errors;  // the texts of message boxes with the error icon
  std::vector<std::string> notes;   // and of those with a warning or information icon
  std::vector<std::string> links;
  int closeRequests = 0;
  int shows = 0;            // how often the screen was brought up to date
  std::uint64_t clock = 0;  // milliseconds; each reading advances it by `tick`
  std::uint64_t tick = 0;

  // What the window of `list` shows now.
  const ShownList& Screen(const TListBox& list) { return screens_[&list]; }

  void CreateWindows(TForm& form) override;
  void DestroyWindows(TForm& form) override;
  void Show(TForm& form) override;
  void CreateControl(TLabel& label) override { Created(label); }
  void CreateControl(TButton& button) override { Created(button); }
  void CreateControl(TListBox& list) override { Created(list); }
  void CreateControl(TProgressBar& bar) override { Created(bar); }
  void ShowControl(TLabel&) override {}
  void ShowControl(TButton&) override {}
  void ShowControl(TListBox& list) override;
  void ShowControl(TProgressBar&) override {}
  std::uint64_t Milliseconds() override { return clock += tick; }
  int TextCodePage() override { return 1251; }
  bool ShowFileDialog(const TFileDialog& dialog, void* owner, std::string& path,
                      std::int32_t& filterIndex) override;
  void ShowMessage(TForm&, const std::string& text, TMessageIcon icon) override {
    (icon == TMessageIcon::Error ? errors : notes).push_back(text);
  }
  void PostClose(TForm&) override { ++closeRequests; }
  void OpenLink(TForm&, const std::string& link) override { links.push_back(link); }
  void RunLoop(TForm&) override {}

 private:
  void Created(TControl& control);

  std::size_t nextHandle_ = 1;
  std::map<const TListBox*, ShownList> screens_;
};
