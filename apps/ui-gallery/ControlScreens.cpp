/*
 * Builds ready-to-draw sample screens of form controls, search, a picker, dialogs and the event
 * editor. A screen function makes an empty screen, sets a controller inside a navigation
 * controller as its root, and lets the run loop settle so that the views load and get their
 * frames. Only then does it touch those views: it focuses a field, types, or presents something on
 * top, and settles again before it returns the screen. The playlist form is both a screen of its
 * own and the backdrop for the dialogs and the editor. The main run loop and its clock are shared
 * by these functions, so the screens have to be built one after another.
 */
#include "ControlScreens.h"

#include "platform/base/Clock.h"
#include "platform/ui/Label.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/calendar/EventEditViewController.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/controls/SearchController.h"
#include "platform/ui/controls/SegmentedControl.h"
#include "platform/ui/controls/Slider.h"
#include "platform/ui/controls/Switch.h"
#include "platform/ui/dialogs/AlertController.h"
#include "platform/ui/dialogs/DialogService.h"
#include "platform/ui/text/TextField.h"

namespace tavlo::gallery {

using namespace ui;

namespace {

const Color kGrouped = Color::rgba8(242, 242, 247);
const Color kSecondary = Color::rgba8(138, 138, 142);

// Runs the run loop's work on a clock that only moves when told, so presentations and fades
// end before the picture is taken.
void Settle(ControllerScreen& screen, double seconds = 1)
{
    // No real time passes here: the loop takes steps of a thirtieth of a second, so 0.1 means
    // about three steps and the default of 1 about thirty.
    auto clock = std::make_shared<base::ManualClock>();
    RunLoop::main().setClock(clock);
    for (double t = 0; t < seconds; t += 1.0 / 30) {
        // The order within a step matters. Time moves first, so that work due by now is run, and
        // layout comes last, so that it picks up what that work changed in the views.
        clock->Advance(base::TimeSpan::FromSeconds(1.0 / 30));
        RunLoop::main().runDueWork();
        screen.window->layoutIfNeeded();
    }
    // Takes the manual clock off the loop again. Left in place, it would hold the loop's time
    // still, because nothing advances it once this function has returned.
    RunLoop::main().setClock(nullptr);
}

std::shared_ptr<Label> MakeLabel(const std::string& text, Font font, Color color)
{
    auto label = std::make_shared<Label>(text);
    label->setFont(std::move(font));
    label->setTextColor(color);
    return label;
}

// A grouped form laid out by hand: section titles, then white rounded groups of rows with a
// title on the left and a control on the right (or a full-width field).
class FormController : public ViewController {
public:
    // The control must not be null, as it is added and measured without a check. With an empty
    // title the control takes the full width between the insets, unless it has a width of its own.
    struct Row {
        std::string title;
        std::shared_ptr<View> control;
        double controlWidth = 0; // 0: the rest of the row
    };
    // An empty header or footer gets no label and takes up no height.
    struct Section {
        std::string header;
        std::vector<Row> rows;
        std::string footer;
    };
    explicit FormController(std::vector<Section> sections) : sections_(std::move(sections)) {}

    void loadView() override
    {
        auto root = std::make_shared<LayoutView>();
        // A plain pointer back to the controller, set before the view can be laid out because
        // layoutSubviews follows it unchecked. The controller has to outlive any layout of this
        // view.
        root->owner = this;
        root->setBackgroundColor(kGrouped);
        setView(root);
        for (auto& section : sections_) {
            // One Built is made per section, in the same order, so that place() can pair
            // sections_[s] with built_[s].
            Built built;
            if (!section.header.empty())
                built.header = MakeLabel(section.header, Font::systemFont(13), kSecondary);
            if (!section.footer.empty()) {
                built.footer = MakeLabel(section.footer, Font::systemFont(13), kSecondary);
                // Zero lifts the limit on lines, so a long footer wraps; place() then asks the
                // label for the height it needs.
                built.footer->setNumberOfLines(0);
            }
            built.group = std::make_shared<View>();
            built.group->setBackgroundColor(Color::white());
            built.group->layer().setCornerRadius(10);
            for (auto& row : section.rows) {
                // An untitled row gets a label too, which keeps titles[r] in step with rows[r].
                auto title = MakeLabel(row.title, Font::systemFont(17), Color::label());
                built.group->addSubview(title);
                built.titles.push_back(title);
                built.group->addSubview(row.control);
            }
            // Separators lie between rows, so the count starts at 1: three rows give two lines,
            // and one row or none gives no line.
            for (std::size_t i = 1; i < section.rows.size(); ++i) {
                auto line = std::make_shared<View>();
                line->setBackgroundColor(Color::rgba8(60, 60, 67, 74));
                built.group->addSubview(line);
                built.lines.push_back(line);
            }
            // Header and footer may be null and are skipped. The list holds plain pointers, so
            // shared_from_this() supplies the shared pointer that addSubview takes.
            for (View* v : std::initializer_list<View*>{built.header.get(), built.group.get(),
                                                        built.footer.get()})
                if (v)
                    root->addSubview(v->shared_from_this());
            // Moved from only now, since the move leaves the pointers in `built` null.
            built_.push_back(std::move(built));
        }
    }

private:
    struct Built {
        std::shared_ptr<Label> header, footer;
        std::shared_ptr<View> group;
        std::vector<std::shared_ptr<Label>> titles;
        std::vector<std::shared_ptr<View>> lines;
    };
    class LayoutView : public View {
    public:
        FormController* owner = nullptr;
        void layoutSubviews() override { owner->place(); }
    };
    // Walks down the page with y as the top edge of the next free space. Headers, groups and
    // footers are placed in the root view's coordinates, while titles, controls and lines are
    // placed relative to their group.
    void place()
    {
        const Rect b = view().bounds();
        const double margin = 16, rowHeight = 46, inner = 16;
        // The group fills the width less the margins, up to 640, and is centred. A view 390 wide
        // gives a width of 358 at x = 16; one 1024 wide gives 640 at x = 192.
        const double width = std::min(b.width() - 2 * margin, 640.0);
        const double x = b.midX() - width / 2;
        double y = view().safeAreaInsets().top + 20;
        for (std::size_t s = 0; s < sections_.size(); ++s) {
            auto& section = sections_[s];
            auto& built = built_[s];
            if (built.header) {
                built.header->setFrame({x + inner, y, width - 2 * inner, 18});
                // The label is 18 high and the step is 24, which leaves a gap of 6 above the
                // group.
                y += 24;
            }
            const double groupHeight = rowHeight * double(section.rows.size());
            built.group->setFrame({x, y, width, groupHeight});
            for (std::size_t r = 0; r < section.rows.size(); ++r) {
                auto& row = section.rows[r];
                const double top = rowHeight * double(r);
                const bool titled = !row.title.empty();
                // Rows with a control of fixed width give the title the rest of the row.
                const double titleWidth = !titled ? 0
                                          : row.controlWidth > 0
                                              ? width - 2 * inner - row.controlWidth - 8
                                              : 110;
                built.titles[r]->setFrame({inner, top, titleWidth, rowHeight});
                // With a group 358 wide, 326 remain between the insets. A switch of width 51
                // leaves its title 326 - 51 - 8 = 267. A titled row without a fixed width gives
                // the title 110 and the control 326 - 110 - 8 = 208. An untitled one gives the
                // control all 326.
                double cw = row.controlWidth > 0
                                ? row.controlWidth
                                : width - 2 * inner - titleWidth - (titled ? 8 : 0);
                // A control that reports no height of its own fills the row. Otherwise its height
                // is capped at the row's 46 and it is centred: one 30 high starts 8 below the top
                // of the row.
                const Size natural = row.control->intrinsicContentSize();
                const double ch =
                    natural.height > 0 ? std::min(natural.height, rowHeight) : rowHeight;
                row.control->setFrame({width - inner - cw, top + (rowHeight - ch) / 2, cw, ch});
                // Line r - 1 sits on the top edge of row r. It starts at the inset, level with the
                // titles, and runs to the group's right edge.
                if (r > 0)
                    built.lines[r - 1]->setFrame({inner, top, width - inner, 0.5});
            }
            y += groupHeight;
            if (built.footer) {
                // The footer starts 6 below the group, and the step of its height plus 10 leaves 4
                // beneath it, before the gap of 22 between sections.
                const Size s2 = built.footer->sizeThatFits({width - 2 * inner, 200});
                built.footer->setFrame({x + inner, y + 6, width - 2 * inner, s2.height});
                y += s2.height + 10;
            }
            y += 22;
        }
    }
    std::vector<Section> sections_;
    // Filled by loadView() and read by place() with the index of sections_, so the two must keep
    // the same length and order.
    std::vector<Built> built_;
};

// The text is aligned right so that it ends at the row's right inset, in line with the other
// controls.
std::shared_ptr<TextField> Field(const std::string& text, const std::string& placeholder)
{
    auto field = TextField::create();
    field->setText(text);
    field->setPlaceholder(placeholder);
    field->setTextAlignment(TextAlignment::Right);
    field->setTextColor(Color::rgba8(60, 60, 67));
    return field;
}

std::shared_ptr<Switch> Toggle(bool on)
{
    auto toggle = Switch::create();
    toggle->setOn(on);
    return toggle;
}

// Makes new controls on every call, so several screens can show the form without sharing views.
// The name field comes first, and FormScreen relies on that when it sets the focus.
std::shared_ptr<FormController> PlaylistForm()
{
    auto name = Field("Living room", "Name");
    auto address = Field("https://tv.example.net/list.m3u", "Address");
    address->setKeyboardType(KeyboardType::Url);
    auto password = Field("correct horse", "Required");
    password->setSecureTextEntry(SecureEntry::On);
    auto buffer = Slider::create();
    // The maximum is raised first, so that 3.5 is not above it when the value is set.
    buffer->setMaximumValue(10);
    buffer->setValue(3.5f);
    auto quality = SegmentedControl::create({"Auto", "HD", "SD"});
    quality->setSelectedSegmentIndex(0);
    using Row = FormController::Row;
    auto form = std::make_shared<FormController>(std::vector<FormController::Section>{
        {"SOURCE",
         {Row{"Name", name}, Row{"Address", address}, Row{"Password", password}},
         "The address must start with http:// or https://."},
        {"OPTIONS",
         {Row{"Refresh nightly", Toggle(true), 51}, Row{"Group by country", Toggle(false), 51},
          Row{"Buffer", buffer}, Row{"Quality", quality, 200}},
         "A longer buffer rides out a weak connection."}});
    form->setTitle("New Playlist");
    return form;
}

// Shows four fixed results whatever is typed or chosen in the search bar. The frames are set once
// on loading and do not follow the view's size.
class ResultsController : public ViewController {
public:
    void loadView() override
    {
        auto root = std::make_shared<View>();
        root->setBackgroundColor(Color::white());
        double y = 12;
        // std::pair{...} turns the literals into const char*, so the elements share one type in
        // spite of their different lengths, as a braced list in a range-for needs.
        for (auto [title, detail] : {std::pair{"BBC News", "News · Channel 101"},
                                     std::pair{"Newsroom Live", "News · Channel 214"},
                                     std::pair{"Sky News", "News · Channel 502"},
                                     std::pair{"The Evening News", "Film · 2021"}}) {
            auto t = MakeLabel(title, Font::systemFont(17), Color::label());
            t->setFrame({20, y, 360, 22});
            auto d = MakeLabel(detail, Font::systemFont(13), kSecondary);
            d->setFrame({20, y + 23, 360, 18});
            // A row is 52 high: the title at y, the detail at y + 23 and the line at y + 51. With
            // y starting at 12, the second title is at 64. The line is 1000 long so that it
            // reaches past the right edge of narrower views.
            auto line = std::make_shared<View>(Rect{20, y + 51, 1000, 0.5});
            line->setBackgroundColor(Color::rgba8(60, 60, 67, 74));
            root->addSubview(t);
            root->addSubview(d);
            root->addSubview(line);
            y += 52;
        }
        setView(root);
    }
};

class SearchScreenController : public ViewController {
public:
    void loadView() override
    {
        auto root = std::make_shared<Stack>();
        root->owner = this;
        root->setBackgroundColor(Color::white());
        // Created while the view loads, so `search` is null until then; callers have to let the
        // screen settle before they use it.
        search = std::make_shared<SearchController>(std::make_shared<ResultsController>());
        search->searchBar().setScopeButtonTitles({"All", "Channels", "Films", "Series"});
        search->searchBar().setPlaceholder("Channels, films and series");
        root->addSubview(search->searchBarPtr());
        // The bar and the results are two separate subviews of the stack, so the search controller
        // is also made a child of this controller, which shows its view.
        addChildViewController(search);
        root->addSubview(search->viewPtr());
        setView(root);
    }
    class Stack : public View {
    public:
        SearchScreenController* owner = nullptr;
        void layoutSubviews() override
        {
            const Rect b = bounds();
            const double top = safeAreaInsets().top;
            auto& bar = owner->search->searchBar();
            // The bar's height is asked for at each layout, so the results below follow if it
            // changes. With a top inset of 100, a bar 50 high and a view 800 high, the results
            // start at 150 and are 650 high.
            const double h = bar.intrinsicContentSize().height;
            bar.setFrame({0, top, b.width(), h});
            owner->search->view().setFrame({0, top + h, b.width(), b.height() - top - h});
            // Passes on the same size as the frame just set, so the two expressions must change
            // together.
            owner->search->transitionToSize({b.width(), b.height() - top - h});
        }
    };
    std::shared_ptr<SearchController> search;
};

// Component 0 has the hours 0 to 23. Component 1 has twelve rows in steps of five minutes, from
// row 0 as "0 min" to row 11 as "55 min".
class Intervals : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponents(PickerView&) override { return 2; }
    int numberOfRows(PickerView&, int component) override { return component == 0 ? 24 : 12; }
    std::string titleForRow(PickerView&, int row, int component) override
    {
        return component == 0 ? std::to_string(row) + (row == 1 ? " hour" : " hours")
                              : std::to_string(row * 5) + " min";
    }
};

class PickerController : public ViewController {
public:
    void loadView() override
    {
        auto root = std::make_shared<Layout>();
        root->owner = this;
        root->setBackgroundColor(kGrouped);
        caption = MakeLabel("Reload the playlist every", Font::systemFont(15), kSecondary);
        caption->setTextAlignment(TextAlignment::Center);
        picker = std::make_shared<PickerView>();
        picker->layer().setCornerRadius(12);
        picker->setDataSource(model);
        picker->setDelegate(model);
        // The arguments are row, then component: row 6 of both wheels reads "6 hours" and "30
        // min". The model is attached beforehand because it supplies the rows.
        picker->selectRow(6, 0);
        picker->selectRow(6, 1);
        root->addSubview(caption);
        root->addSubview(picker);
        setView(root);
    }
    class Layout : public View {
    public:
        PickerController* owner = nullptr;
        void layoutSubviews() override
        {
            const Rect b = bounds();
            const double top = safeAreaInsets().top + 32;
            owner->caption->setFrame({16, top, b.width() - 32, 20});
            // The picker's top is 32 below the top of the caption, which is 20 high, so the gap
            // between them is 12.
            owner->picker->setFrame({16, top + 32, b.width() - 32, 216});
        }
    };
    std::shared_ptr<Intervals> model = std::make_shared<Intervals>();
    std::shared_ptr<Label> caption;
    std::shared_ptr<PickerView> picker;
};

std::shared_ptr<NavigationController> InNavigation(std::shared_ptr<ViewController> controller)
{
    auto navigation = std::make_shared<NavigationController>(std::move(controller));
    return navigation;
}

std::shared_ptr<AlertController> PlaylistSheet()
{
    auto sheet = AlertController::create("Living room", "42 channels, refreshed today",
                                         AlertControllerStyle::ActionSheet);
    for (auto [title, style] : {std::pair{"Refresh Now", AlertActionStyle::Default},
                                std::pair{"Edit", AlertActionStyle::Default},
                                std::pair{"Share", AlertActionStyle::Default},
                                std::pair{"Delete Playlist", AlertActionStyle::Destructive},
                                std::pair{"Cancel", AlertActionStyle::Cancel}})
        sheet->addAction(AlertAction::create(title, style));
    return sheet;
}

} // namespace

ControllerScreen FormScreen(Size size)
{
    auto screen = MakeScreen("form", size, UserInterfaceIdiom::Phone);
    auto form = PlaylistForm();
    auto navigation = InNavigation(form);
    form->navigationItem().setLeftBarButtonItem(
        std::make_shared<BarButtonItem>(BarButtonSystemItem::Cancel, nullptr));
    form->navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>(BarButtonSystemItem::Save, nullptr));
    screen.host->setRootViewController(navigation);
    // Loads and lays out the form, so that the focus order has entries by the time front() is
    // called; on an empty list that call is undefined.
    Settle(screen, 0.1);
    // The name field has focus, with the caret after the text.
    if (auto* field = dynamic_cast<TextField*>(screen.window->focusOrder().front()))
        field->becomeFirstResponder();
    Settle(screen, 0.1);
    return screen;
}

ControllerScreen SearchScreen(Size size)
{
    auto screen = MakeScreen("search", size, UserInterfaceIdiom::Phone);
    auto controller = std::make_shared<SearchScreenController>();
    controller->setTitle("Search");
    screen.host->setRootViewController(InNavigation(controller));
    Settle(screen, 0.1);
    // The search is made active before the typing, since the text goes to the window and not
    // directly to the bar. Scope index 1 is "Channels".
    controller->search->setActive(true);
    screen.window->sendText("news");
    controller->search->searchBar().setSelectedScopeButtonIndex(1);
    Settle(screen, 0.2);
    return screen;
}

ControllerScreen PickerScreen(Size size)
{
    auto screen = MakeScreen("picker", size, UserInterfaceIdiom::Phone);
    auto controller = std::make_shared<PickerController>();
    controller->setTitle("Refresh Interval");
    screen.host->setRootViewController(InNavigation(controller));
    Settle(screen, 0.1);
    return screen;
}

ControllerScreen AlertScreen(Size size)
{
    auto screen = MakeScreen("alert", size, UserInterfaceIdiom::Phone);
    auto form = PlaylistForm();
    screen.host->setRootViewController(InNavigation(form));
    // The form must already be in the window before it presents the alert, hence the short settle
    // here and the full second after the presentation.
    Settle(screen, 0.1);
    auto alert = AlertController::create(
        "Delete “Living room”?", "Its 42 channels and their favourites are removed as well.",
        AlertControllerStyle::Alert);
    alert->addAction(AlertAction::create("Cancel", AlertActionStyle::Cancel));
    alert->addAction(AlertAction::create("Delete", AlertActionStyle::Destructive));
    form->presentViewController(alert, true);
    Settle(screen);
    return screen;
}

ControllerScreen ActionSheetScreen(Size size)
{
    // Width alone decides the idiom and the screen's name; a width of exactly 600 still counts as
    // a phone.
    const bool wide = size.width > 600;
    auto screen = MakeScreen(wide ? "action-sheet-popover" : "action-sheet", size,
                             wide ? UserInterfaceIdiom::Pad : UserInterfaceIdiom::Phone);
    auto form = PlaylistForm();
    auto more = std::make_shared<BarButtonItem>("More", BarButtonItemStyle::Plain, nullptr);
    form->navigationItem().setRightBarButtonItem(more);
    screen.host->setRootViewController(InNavigation(form));
    Settle(screen, 0.1);
    auto sheet = PlaylistSheet();
    // The popover controller can be null, so it is checked. Where there is one, it is tied to the
    // More button before the sheet is presented, to give it an anchor.
    if (auto* popover = sheet->popoverPresentationController())
        popover->barButtonItem = more;
    form->presentViewController(sheet, true);
    Settle(screen);
    return screen;
}

namespace {

// The playlist form with the dialog service's overlay that `show` puts up.
ControllerScreen DialogScreen(const std::string& name, Size size,
                              const std::function<void(DialogService&)>& show)
{
    auto screen = MakeScreen(name, size, UserInterfaceIdiom::Phone);
    screen.host->setRootViewController(InNavigation(PlaylistForm()));
    Settle(screen, 0.1);
    // The service outlives the function: the overlay's timers refer to it.
    static std::vector<std::unique_ptr<DialogService>> services;
    // The service refers to the host and the window themselves, not to the local `screen`, so
    // returning that by value does not disturb it. Entries are not removed, so a service lives
    // until the program ends.
    services.push_back(std::make_unique<DialogService>(*screen.host, *screen.window));
    show(*services.back());
    // About eighteen steps. Timers due later than 0.6 seconds after the overlay goes up have not
    // run when the screen is returned.
    Settle(screen, 0.6);
    return screen;
}

} // namespace

ControllerScreen LoadingScreen(Size size)
{
    // As an add or a reload shows it: the user can stop a load that takes long.
    return DialogScreen("loading", size, [](DialogService& dialogs) {
        dialogs.ShowCancellableLoading("Loading the playlist", "Cancel", [] {});
    });
}

ControllerScreen NoticeScreen(Size size)
{
    return DialogScreen("notice", size,
                        [](DialogService& dialogs) { dialogs.Toast("Playlist saved"); });
}

ControllerScreen EventEditorScreen(Size size, const std::filesystem::path& folder)
{
    auto screen = MakeScreen("event-editor", size, UserInterfaceIdiom::Pad);
    screen.host->setRootViewController(InNavigation(PlaylistForm()));
    Settle(screen, 0.1);
    auto store = std::make_shared<device::EventStore>(folder / "gallery-calendar.ics");
    auto event = store->makeEvent();
    event.title = "Cup final";
    // The result is dereferenced without a check, so these texts must stay in a form that
    // parseLocal accepts.
    event.startDate = *EventEditViewController::parseLocal("2026-05-30 20:45");
    event.endDate = *EventEditViewController::parseLocal("2026-05-30 23:00");
    event.notes = "Sports 1 HD. Pre-match show from 20:00.";
    // Negative means before the start: 15 minutes ahead of 20:45 is 20:30.
    event.alarmOffset = base::TimeSpan::FromMinutes(-15);
    auto editor = std::make_shared<EventEditViewController>(store, event);
    // Presented from the root, which is the navigation controller, so the form with its bar is
    // what lies behind the editor.
    screen.host->rootViewController()->presentViewController(editor, true);
    Settle(screen);
    return screen;
}

} // namespace tavlo::gallery
