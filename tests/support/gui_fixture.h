// A main window on the in-memory window system, with fresh globals, for
// driving the commands as a user would.
#pragma once

#include <gtest/gtest.h>

#include "app/headless_ui.h"
#include "app/main_form.h"
#include "stringtable/model.h"
#include "support/temp_dir.h"

class GuiTest : public testing::Test {
 protected:
  GuiTest() {
    OpenedFileName.clear();
    StringCount = 0;
    FileRecords.clear();
    TrailerWords.clear();
    SetUiBackend(&ui);
    NewMainForm(MainForm, nullptr);
    main = MainForm;
  }
  ~GuiTest() override {
    Applet.reset();
    MainForm = nullptr;
    SetUiBackend(nullptr);
  }

  void Click(TButton* button) { main->Form->Click(*button); }
  // The user picks `path` in the next dialog, with the given filter selected.
  void Pick(const std::string& path, std::int32_t filter = 1) {
    ui.answers.push_back({true, path, filter});
  }
  void Cancel() { ui.answers.push_back({false, "", 0}); }

  void Open(const std::string& path, std::int32_t filter = 1) {
    Pick(path, filter);
    Click(main->OpenFileButton);
  }

  THeadlessUi ui;
  TempDir dir;
  TMainForm* main = nullptr;
};
