#pragma once
// The help window: the help page in the platform's WebBrowser control, hosted by
// the window itself, following the window's size; where the control cannot
// be had, a plain note with a button that opens the page in the default
// browser. Shown modally by the main window's Help command.
#include <windows.h>

#include <functional>

#include "localize/StringTable.h"
#include "platform/Files.h"
#include "platform/ProcessControl.h"
#include "support/HelpPage.h"
#include "ui/BrowserHost.h"
#include "ui/WindowBase.h"
#include "ui/layout/HelpWindowLayout.h"

namespace fw::ui {

class HelpWindow : public WindowBase {
public:
    // When to host the browser control.
    enum class Viewer {
        WhenEngineAvailable,  // the program's choice: only where pages can be shown
        Always,               // host it even without an HTML engine (tests of the hosting)
        Never,                // the plain fallback
    };
    struct Services {
        StringTable& strings;
        IMessageBoxes& boxes;
        IFiles& files;
        IProcessControl& process;
        Viewer viewer = Viewer::WhenEngineAvailable;
        std::function<int32_t()> languageId = {};  // the language whose fonts the window takes
        std::function<Text()> languageCode = {};   // the loaded library's code: the page's language
    };

    HelpWindow(HINSTANCE instance, Services services);
    ~HelpWindow() override;

    // The load: creates the window hidden, owned by `owner`, applies the
    // initialiser and sends the browser to the help address.
    bool Create(HWND owner);
    // Loads the window, shows it and returns once it is closed; the owner is
    // disabled meanwhile.
    void ShowModal(HWND owner);

    bool HasBrowser() const { return browser_.Exists(); }
    const Text& Address() const { return address_; }
    // The page shown, in the program's folder: the current language's.
    const Text& PageFile() const { return page_; }
    // Where the resize rule last put the browser, in twips.
    TwipsRect BrowserPlace() const { return browserPlace_; }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void OnDpiChanged() override { OnSize(); }
    void OnSize();
    void Place();
    void OpenInBrowser();
    Text PageOfLanguage(const Text& folder);

    Services services_;
    BrowserHost browser_;
    Text address_;
    Text page_ = kHelpFileName;
    TwipsRect browserPlace_ = helpwin::kDesignBrowser;
    HWND owner_ = nullptr;
};

}  // namespace fw::ui
