// Keys and clicks as a user makes them: through the system's input queue,
// for the tests that drive real windows under Wine.
#pragma once

#include <windows.h>

#include <cstddef>
#include <vector>

// Presses and lets go of `key`, with Ctrl, Shift and Alt held when asked, in
// the window that has the keyboard focus.
inline void SendKeyPress(WORD key, bool ctrl = false, bool shift = false, bool alt = false) {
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
  if (alt) add(VK_MENU, false);
  add(key, false);
  add(key, true);
  if (alt) add(VK_MENU, true);
  if (shift) add(VK_SHIFT, true);
  if (ctrl) add(VK_CONTROL, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Presses and lets go of the left mouse button `count` times at `at` (screen
// dots), each press and release there; the pointer is to be there already.
inline void SendMouseClicks(POINT at, int count) {
  std::vector<INPUT> inputs(static_cast<std::size_t>(1 + 2 * count));
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    inputs[i].type = INPUT_MOUSE;
    inputs[i].mi.dx = at.x * 65536 / GetSystemMetrics(SM_CXSCREEN) + 1;
    inputs[i].mi.dy = at.y * 65536 / GetSystemMetrics(SM_CYSCREEN) + 1;
    DWORD button = i == 0 ? 0 : i % 2 == 1 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    inputs[i].mi.dwFlags = button | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
