// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

// Two plain windows of Windows' own, with nothing of Qt's: a click on the first brings the second
// to the front and asks Windows to make it the active window, as Pobbin asks for its letter when
// a press brings it back from behind the main window. Run under wine by the end-to-end tests
// (tests/e2e/test_under_wine.py), to tell what wine does from what Qt does.

#include <windows.h>

namespace {

HWND second = nullptr;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONUP:
        if (window != second) {
            SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            SetForegroundWindow(second);
            SetActiveWindow(second);
            SetFocus(second);
        }
        return 0;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND makeWindow(HINSTANCE instance, const wchar_t *title, int left, int top)
{
    HWND window = CreateWindowExW(0, L"TwoWindows", title, WS_OVERLAPPEDWINDOW, left, top, 300, 200,
                                  nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"TwoWindows";
    RegisterClassW(&windowClass);

    makeWindow(instance, L"First", 100, 100);
    second = makeWindow(instance, L"Second", 200, 150);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
