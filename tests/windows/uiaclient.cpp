// SPDX-FileCopyrightText: 2026 The Pobbin developers <developers@pobbin.org>
// SPDX-License-Identifier: MIT

// The windows on the screen as a Windows screen reader reads them, through UI Automation: each
// element of each window, depth first, as a line of JSON with its depth, control type, name,
// automation id, whether it is a dialog and whether it has the keyboard focus. Run under wine by
// the end-to-end tests (tests/e2e/test_ui_automation.py).

#include <initguid.h>

#include <windows.h>

#include <ole2.h>
#include <uiautomation.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t *text)
{
    if (!text)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string converted(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, converted.data(), size, nullptr, nullptr);
    return converted;
}

std::string quoted(const std::string &text)
{
    std::string json = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + '"';
}

// A property's value. Wine 10 implements neither the getters of single properties, such as
// get_CurrentAutomationId, nor GetCurrentPropertyValue, but only the call they go through.
struct Property
{
    VARIANT value;
    Property(IUIAutomationElement *element, PROPERTYID id)
    {
        VariantInit(&value);
        element->GetCurrentPropertyValueEx(id, FALSE, &value);
    }
    ~Property() { VariantClear(&value); }
    std::string text() const { return value.vt == VT_BSTR ? utf8(value.bstrVal) : std::string(); }
    bool yes() const { return value.vt == VT_BOOL && value.boolVal == VARIANT_TRUE; }
    long number() const { return value.vt == VT_I4 ? value.lVal : 0; }
};

void list(IUIAutomationTreeWalker *walker, IUIAutomationElement *element, int depth)
{
    std::printf("{\"depth\": %d, \"type\": %ld, \"name\": %s, \"id\": %s, \"dialog\": %s, "
                "\"focused\": %s}\n",
                depth, Property(element, UIA_ControlTypePropertyId).number(),
                quoted(Property(element, UIA_NamePropertyId).text()).c_str(),
                quoted(Property(element, UIA_AutomationIdPropertyId).text()).c_str(),
                Property(element, UIA_IsDialogPropertyId).yes() ? "true" : "false",
                Property(element, UIA_HasKeyboardFocusPropertyId).yes() ? "true" : "false");

    IUIAutomationElement *child = nullptr;
    walker->GetFirstChildElement(element, &child);
    while (child) {
        list(walker, child, depth + 1);
        IUIAutomationElement *next = nullptr;
        walker->GetNextSiblingElement(child, &next);
        child->Release();
        child = next;
    }
}

} // namespace

int main()
{
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    IUIAutomation *automation = nullptr;
    if (FAILED(CoCreateInstance(CLSID_CUIAutomation, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IUIAutomation, reinterpret_cast<void **>(&automation)))) {
        std::fprintf(stderr, "no UI Automation client here\n");
        return 1;
    }
    IUIAutomationCondition *everything = nullptr;
    IUIAutomationTreeWalker *walker = nullptr;
    HRESULT result = automation->CreateTrueCondition(&everything);
    if (SUCCEEDED(result))
        result = automation->CreateTreeWalker(everything, &walker);
    if (FAILED(result)) {
        std::fprintf(stderr, "UI Automation gives no tree to walk (%lx)\n", result);
        return 1;
    }

    // Each top-level window, found as Windows lists them: wine's desktop element lists none.
    std::vector<HWND> windows;
    EnumWindows(
        [](HWND window, LPARAM found) {
            reinterpret_cast<std::vector<HWND> *>(found)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    for (HWND handle : windows) {
        IUIAutomationElement *window = nullptr;
        if (!IsWindowVisible(handle) || FAILED(automation->ElementFromHandle(handle, &window))
            || !window)
            continue;
        list(walker, window, 0);
        window->Release();
    }
    std::fflush(stdout);
    walker->Release();
    everything->Release();
    automation->Release();
    CoUninitialize();
    return 0;
}
