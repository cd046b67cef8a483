#include "control/tests/host/sited_control.h"

#include "control/events.h"
#include "control/ryx32_ids.h"

// The control's self-registration, as this program links it.
extern "C" ole::HRESULT DllRegisterServer();

namespace {

// The numbers the control's events use: its own from 1 up and the stock ones.
constexpr DISPID kFirstEvent = 1, kLastEvent = 32;
constexpr DISPID kFirstStockEvent = -610, kLastStockEvent = -600;

}  // namespace

SitedControl::SitedControl(const Options& options) : options_(options), sink_(std::make_shared<EventSink>()) {
    Make();
}

void SitedControl::Make() {
    const Options& options = options_;
    // A form of its own lies where the control's window should and holds nothing but the site.
    win::RECT bounds{options.left, options.top, options.left + options.width, options.top + options.height};
    if (options.parent == nullptr) {
        ownForm_ = std::make_unique<QWidget>();
        ownForm_->setGeometry(bounds.left, bounds.top, options.width, options.height);
        bounds = {0, 0, options.width, options.height};
    }
    form_ = options.parent != nullptr ? options.parent : ownForm_.get();
    site_ = new ole::ControlSite(form_);
    site_->setObjectName("Ryx1");
    site_->setGeometry(bounds.left, bounds.top, options.width, options.height);
    site_->SetUserMode(options.userMode);
    site_->SetUIDead(options.uiDead);
    Listen();
    if (options.show) form_->show();
    if (DllRegisterServer() == ole::S_OK) site_->CreateControl(kRyx32ProgId);
}

void SitedControl::Remake() {
    delete site_.data();
    ownForm_.reset();
    Make();
}

SitedControl::~SitedControl() {
    delete site_.data();  // closes the control first
}

CRyx32Ctrl* SitedControl::get() const {
    return site_ != nullptr && site_->Control() != nullptr ? static_cast<CRyx32Ctrl*>(site_->Control())
                                                           : nullptr;
}

void SitedControl::swap(SitedControl& other) noexcept {
    std::swap(options_, other.options_);
    std::swap(ownForm_, other.ownForm_);
    std::swap(form_, other.form_);
    std::swap(site_, other.site_);
    std::swap(sink_, other.sink_);
}

void SitedControl::SetBounds(int left, int top, int width, int height) {
    if (ownForm_ != nullptr) {
        ownForm_->setGeometry(left, top, width, height);
        left = top = 0;
    }
    if (site_ != nullptr) site_->setGeometry(left, top, width, height);
}

void SitedControl::reset() {
    if (site_ != nullptr) site_->DestroyControl();
}

void SitedControl::SetEventSink(EventSink sink) {
    *sink_ = std::move(sink);
    if (site_ != nullptr) Listen();
}

// A host handles every event while it has a sink and none without, as a program handles only the
// events it has handlers for; the control skips what nobody hears.
void SitedControl::Listen() {
    const auto handler = [sink = sink_](DISPID id) -> ole::ControlSite::EventHandler {
        if (!*sink) return {};
        return [sink, id](ole::EventArgs& args) {
            if (*sink) (*sink)(id, args);
        };
    };
    for (DISPID id = kFirstEvent; id <= kLastEvent; ++id) site_->SetEventHandler(id, handler(id));
    for (DISPID id = kFirstStockEvent; id <= kLastStockEvent; ++id) site_->SetEventHandler(id, handler(id));
}
