// A stand-in for a disc's Windows game: one window, titled "Durmask in " and the
// folder the game was started in, that a click or Escape closes.
#include <windows.h>

#include <string>

namespace {

LRESULT CALLBACK GameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONUP:
      DestroyWindow(window);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  wchar_t folder[MAX_PATH];
  DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
  std::wstring title = L"Durmask in " + std::wstring(folder, length < MAX_PATH ? length : 0);

  WNDCLASSW type{};
  type.lpfnWndProc = GameProc;
  type.hInstance = instance;
  type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  type.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
  type.lpszClassName = L"DurmaskGame";
  RegisterClassW(&type);
  HWND window = CreateWindowW(L"DurmaskGame", title.c_str(), WS_OVERLAPPEDWINDOW, 100, 100, 320, 240, nullptr,
                              nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
