// Keys pressed as a user presses them: through the system's input queue,
// for the tests that drive real windows under Wine.
#pragma once

#include <windows.h>

#include <vector>

// Presses and lets go of `key`, with Ctrl and Shift held when asked, in the
// window that has the keyboard focus.
inline void SendKeyPress(WORD key, bool ctrl = false, bool shift = false) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD vk, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  if (ctrl) add(VK_CONTROL, false);
  if (shift) add(VK_SHIFT, false);
  add(key, false);
  add(key, true);
  if (shift) add(VK_SHIFT, true);
  if (ctrl) add(VK_CONTROL, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
