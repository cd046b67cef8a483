// A rich-text control hosted as the programs host one: a control site on a form, the control made
// through the site by its ProgID and in-place activated in a child window of the site. The class is
// served by this program's own copy of the control, registered as the programs register the library,
// so that a test reaches the control's records as well as what a host sees. Used like a pointer to
// the control.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>

#include "control/ryx32_ctrl.h"
#include "platform/ole/control_site.h"

class SitedControl {
  public:
    struct Options {
        // The site on its form; a form of the host's own lies there on the screen instead.
        int left = 0, top = 0, width = 300, height = 200;
        bool userMode = true;  // false: design mode, as a form designer
        bool uiDead = false;
        bool show = true;           // the form shown, and with it the control's window
        QWidget* parent = nullptr;  // the form; none: a form of the host's own
    };
    // Every event the control fires, with its arguments as the site hands them on.
    using EventSink = std::function<void(DISPID dispid, ole::EventArgs& args)>;

    SitedControl() : SitedControl(Options{}) {}
    explicit SitedControl(const Options& options);
    ~SitedControl();
    SitedControl(const SitedControl&) = delete;
    SitedControl& operator=(const SitedControl&) = delete;

    // None when the site could not make the control, or after reset.
    CRyx32Ctrl* get() const;
    CRyx32Ctrl* operator->() const { return get(); }
    CRyx32Ctrl& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const SitedControl& control, std::nullptr_t) { return control.get() == nullptr; }
    // Closes and releases the control as the site does when its form goes.
    void reset();
    // A new control on a new site, as the first was made; the event sink stays.
    void Remake();
    // Each takes the other's control, site, form and sink.
    void swap(SitedControl& other) noexcept;

    // Places and sizes the site as a form does (a form of the host's own moves instead).
    void SetBounds(int left, int top, int width, int height);

    win::HWND Window() const { return site_ ? site_->ControlWindow() : nullptr; }
    ole::ControlSite& Site() const { return *site_; }
    QWidget& Form() const { return *form_; }

    // Events go to the sink until another is set; an empty one or none drops them.
    void SetEventSink(EventSink sink);
    template <class Sink>
    void SetEventSink(Sink* sink) {
        SetEventSink(EventSink([sink](DISPID dispid, ole::EventArgs& args) { sink->OnEvent(dispid, args); }));
    }
    void SetEventSink(std::nullptr_t) { SetEventSink(EventSink()); }

  private:
    void Make();
    void Listen();

    Options options_;
    std::unique_ptr<QWidget> ownForm_;
    QWidget* form_ = nullptr;
    QPointer<ole::ControlSite> site_;  // on the form
    std::shared_ptr<EventSink> sink_;
};
