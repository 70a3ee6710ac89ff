// A main window on the in-memory window system, with nothing open, for driving
// the commands as a user would.
#pragma once

#include <gtest/gtest.h>

#include "app/headless_ui.h"
#include "app/main_form.h"
#include "support/temp_dir.h"

class GuiTest : public testing::Test {
 protected:
  GuiTest() {
    SetUiBackend(&ui);
    main = &NewMainForm();
  }
  ~GuiTest() override {
    Applet.reset();
    SetUiBackend(nullptr);
  }

  void Click(TButton* button) { ui.Click(*button); }
  // The user picks `path` in the next dialog, with the given filter selected.
  void Pick(const std::string& path, std::int32_t filter = 1) {
    ui.answers.push_back({true, path, filter});
  }
  void Cancel() { ui.answers.push_back({false, "", 0}); }

  void Open(const std::string& path, std::int32_t filter = 1) {
    Pick(path, filter);
    Click(main->OpenFileButton);
  }

  // The lines the list box's window shows.
  const std::vector<std::string>& Shown() { return ui.Screen(*main->StringListBox).lines; }

  THeadlessUi ui;
  TempDir dir;
  TMainForm* main = nullptr;
};
