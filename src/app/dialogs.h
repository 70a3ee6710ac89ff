// The program's own dialogs, each a small form of the GUI layer's controls,
// shown modally over the window they were asked from and centred on it:
// "Edit string", "Find" and "Find and replace". They lay out their controls and hand what the user
// does to the callbacks they are given; what it means is the main window's business.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/gui.h"

// "Edit string N of M": the record's own text, read-only, over its
// translation, and OK (Enter), Cancel (Esc) and Next untranslated (Ctrl+Enter).
class TEditStringDialog {
 public:
  TEditStringDialog();

  // Shows line `line` (from 0) of `count`: its original and translation,
  // UTF-8, the translation focused and all of it selected.
  void ShowLine(std::size_t line, std::size_t count, const std::string& original,
                const std::string& translation);
  const std::string& Translation() const { return translation_->Text(); }

  // Runs the dialog over `owner` until OnOk or OnNext closes it, or Cancel does.
  void ShowModal(TForm& owner) { form_.ShowModal(owner); }
  void Close() { form_.EndModal(); }
  TForm& Form() { return form_; }

  std::function<void()> OnOk;    // Enter, or the OK button
  std::function<void()> OnNext;  // Ctrl+Enter, or Next untranslated
  // A paste into the translation, UTF-8: false refuses it.
  std::function<bool(const std::string& pasted)> OnPaste;

 private:
  TForm form_;
  TEdit* original_;
  TEdit* translation_;
  TButton* ok_;
  TButton* cancel_;
  TButton* next_;
};

// "Find": a text to look for, Match case, Find next (Enter) and Close (Esc).
class TFindDialog {
 public:
  TFindDialog();

  void ShowModal(TForm& owner) { form_.ShowModal(owner); }
  TForm& Form() { return form_; }
  const std::string& What() const { return what_->Text(); }  // UTF-8
  bool MatchCase() const { return matchCase_->Checked(); }
  // What the last search was: shown again when the dialog opens.
  void Remember(const std::string& what, bool matchCase);

  std::function<void()> OnFindNext;

 private:
  TForm form_;
  TEdit* what_;
  TCheckBox* matchCase_;
  TButton* findNext_;
  TButton* close_;
};

// "Find and replace": find what, replace with, where (translations,
// originals or both), Match case, Whole word, "ё = е"; Find next (Enter),
// Replace, Replace all and Close (Esc), and a line telling what the last
// search or replace did. The fields' labels have Alt keys (Alt+N, P, L); the
// boxes' and buttons' captions are the words they are known by, as they stand.
class TReplaceDialog {
 public:
  TReplaceDialog();

  void ShowModal(TForm& owner) { form_.ShowModal(owner); }
  TForm& Form() { return form_; }
  const std::string& What() const { return what_->Text(); }  // UTF-8
  const std::string& With() const { return with_->Text(); }
  // 0: translations, 1: originals, 2: both (TFindScope's order).
  std::size_t Scope() const { return scope_->ItemIndex(); }
  bool MatchCase() const { return matchCase_->Checked(); }
  bool WholeWord() const { return wholeWord_->Checked(); }
  bool YoIsYe() const { return yoIsYe_->Checked(); }
  // What the last search was: shown again when the dialog opens.
  void Remember(const std::string& what, const std::string& with, std::size_t scope, bool matchCase,
                bool wholeWord, bool yoIsYe);
  // The line under the fields: "Went round the end of the table."
  void Tell(std::string text) { told_->SetText(std::move(text)); }
  const std::string& Told() const { return told_->Text(); }

  std::function<void()> OnFindNext, OnReplace, OnReplaceAll;

 private:
  TForm form_;
  TEdit* what_;
  TEdit* with_;
  TComboBox* scope_;
  TCheckBox* matchCase_;
  TCheckBox* wholeWord_;
  TCheckBox* yoIsYe_;
  TEdit* told_;
};
