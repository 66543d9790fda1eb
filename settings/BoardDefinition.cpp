/*
 * Holds the board page of the settings window as tables and turns them into widgets. loadBoard
 * builds the photograph with its circles, then the panels with their controls; after that it links
 * circles to panels, fills the form's pointers and binds the click handlers. The tables refer to
 * one another by object name, so a renamed component has to be renamed in each table and lookup
 * that mentions it. A lookup that finds nothing throws std::logic_error and ends the loading.
 */
#include "settings/BoardDefinition.h"

#include <algorithm>
#include <stdexcept>

#include <QLabel>

#include "platform/Layout.h"
#include "platform/Picture.h"
#include "platform/RadioButton.h"
#include "platform/RadioGroup.h"
#include "settings/MainForm.h"
#include "setupctrls/BoardImage.h"
#include "setupctrls/BoardScrollArea.h"
#include "setupctrls/RadioPanel.h"
#include "setupctrls/ThreeJumper.h"

namespace board {

namespace {
// The order is the reverse of the jumper choices below: item 0 is 5V, while a jumper's left
// position is 3.3V. The starting states still agree, since groups start at item 0 and jumpers on
// the right, both meaning 5V. These lists must stay above `controls`, which copies them during
// static initialisation, in order of definition.
const QStringList levelItems{QStringLiteral("5V (CMOS)"), QStringLiteral("3.3V (LVTTL)")};
// The choices of a jumper's left and right position, as its labels name them.
const QStringList levelJumperChoices{QStringLiteral("3.3V"), QStringLiteral("5V")};
// Jumpers start on the right position, here 0-10V, which matches U10Radio being the range button
// created checked.
const QStringList rangeJumperChoices{QStringLiteral("±5V"), QStringLiteral("0-10V")};
// The two captions over a jumper close in on its middle: Label1 ends at x 57 and Label2 starts at
// 72, while TTLJumper1 below them spans 40 to 83.
constexpr Qt::Alignment rightAligned = Qt::AlignRight | Qt::AlignTop;
constexpr Qt::Alignment leftAligned = Qt::AlignLeft | Qt::AlignTop;
} // namespace

// A const object at namespace scope is normally private to its source file; this one and the
// tables below are visible elsewhere because the included header declares them extern.
const QString photoName = QStringLiteral("QX-4016 board");
const QString photoDescription = QStringLiteral(
    "Photograph of the board from above: a 37-pin connector along the top and one along the bottom "
    "edge, the USB socket, the power jack, the LED and the alternate USB connector on the left, the "
    "digital level jumpers near the top middle and the analog range jumpers on the right. Circles over "
    "them explain each part.");

// clang-format off

// Children of BoardImage1, in this order; the order fixes the menu entries' order.
const QList<CircleDef> circles{
    // name                  bounds                 type         title                                   panel
    {"USBHighlight",         {0, 252, 110, 72},     htOptions,   QStringLiteral("&USB Connector"),      "USBPanel"},
    {"DCINHighlight",        {9, 450, 93, 62},      htOptions,   QStringLiteral("&DC Power"),           "DCINPanel"},
    {"LedHighlight",         {6, 156, 97, 29},      htOptions,   QStringLiteral("&LED Light"),          "LEDPanel"},
    {"SubUSBHighlight",      {36, 188, 55, 29},     htOptions,   QStringLiteral("&Sub USB Connector"),  "SubUSBPanel"},
    {"MainConnHighlight0",   {104, 0, 425, 127},    htOptions,   QStringLiteral("&37-pin Connectors"),  "MainConnPanel"},
    {"MainConnHighlight1",   {104, 514, 424, 127},  htOptions,   QStringLiteral("&37-pin Connectors"),  "MainConnPanel"},
    {"TTLHighlight0",        {365, 155, 71, 41},    htSettings,  QStringLiteral("&5V/3.3V Digital"),    "TTLPanel"},
    {"TTLHighlight1",        {233, 156, 71, 41},    htSettings,  QStringLiteral("&5V/3.3V Digital"),    "TTLPanel"},
    {"AnalogRangeHighlight", {529, 288, 69, 59},    htSettings,  QStringLiteral("Analog Range"),        "AnalogRangePanel"},
};

// Hidden on the main window until a circle's popup takes them in; the position places the popup.
const QList<PanelDef> panels{
    {"USBPanel", {-88, 408, 145, 9}, 1, {
        QStringLiteral("The USB connector on this board is a USB type B socket.")}},
    {"LEDPanel", {-88, 136, 145, 9}, 2, {
        QStringLiteral("LED indicates power and activity.")}},
    {"DCINPanel", {-88, 544, 249, 81}, 3, {
        QStringLiteral("DC Input power connector."),
        QString(),
        QStringLiteral("Plug in power before plugging in the USB cable.")}},
    {"SubUSBPanel", {-88, 272, 145, 9}, 4, {
        QStringLiteral("Alternate USB connector for embedded applications.")}},
    {"MainConnPanel", {752, 224, 162, 9}, 5, {
        QStringLiteral("I/O signal connectors, 37-pin D-sub."),
        QString(),
        QStringLiteral("The male connector has the digital I/O pins."),
        QString(),
        QStringLiteral("The female connector has the analog output pins.")}},
    {"TTLPanel", {360, 328, 257, 161}, 6, {
        QStringLiteral("These jumpers set the high level of the digital bits.")}},
    {"AnalogRangePanel", {656, 504, 257, 73}, 7, {
        QStringLiteral("These jumpers set the analog range."),
        QString(),
        QStringLiteral("If your board has a factory-option range, ±10V or 0-5V, it won't have these jumpers.")}},
};

// Each panel's children in creation order. The left label of a pair names the choice of the
// jumper's left position, the right label that of its right position.
const QList<ControlDef> controls{
    // panel             kind               name            bounds              caption                                 settings
    {"DCINPanel",        Kind::Image,       "Image1",       {66, 16, 117, 48},  QStringLiteral("DC jack polarity: centre pin +12V, outer ring GND")},

    {"TTLPanel",         Kind::Label,       "Label1",       {16, 8, 41, 17},    QStringLiteral("3.3V"),                 rightAligned},
    {"TTLPanel",         Kind::Label,       "Label2",       {72, 8, 41, 17},    QStringLiteral("5V"),                   leftAligned},
    {"TTLPanel",         Kind::Label,       "Label5",       {144, 8, 41, 17},   QStringLiteral("3.3V"),                 rightAligned},
    {"TTLPanel",         Kind::Label,       "Label6",       {200, 8, 41, 17},   QStringLiteral("5V"),                   leftAligned},
    {"TTLPanel",         Kind::Jumper,      "TTLJumper1",   {40, 24, 43, 18},   QStringLiteral("Digital Bits 8-15"),    {}, levelJumperChoices},
    {"TTLPanel",         Kind::Jumper,      "TTLJumper0",   {168, 24, 43, 18},  QStringLiteral("Digital Bits 0-7"),     {}, levelJumperChoices},
    {"TTLPanel",         Kind::RadioGroup,  "TTLRadios0",   {8, 64, 241, 41},   QStringLiteral(" Digital Bits 0-7 "),   {}, levelItems},
    {"TTLPanel",         Kind::RadioGroup,  "TTLRadios1",   {8, 112, 241, 41},  QStringLiteral(" Digital Bits 8-15 "),  {}, levelItems},

    {"AnalogRangePanel", Kind::Label,       "Label3",       {160, 8, 41, 17},   QStringLiteral("+/-5V"),                rightAligned},
    {"AnalogRangePanel", Kind::Label,       "Label4",       {216, 8, 41, 17},   QStringLiteral("0-10V"),                leftAligned},
    {"AnalogRangePanel", Kind::Jumper,      "RangeJumper1", {184, 42, 43, 18},  QStringLiteral("Analog Range, lower jumper"), {}, rangeJumperChoices},
    {"AnalogRangePanel", Kind::Jumper,      "RangeJumper0", {184, 24, 43, 18},  QStringLiteral("Analog Range, upper jumper"), {}, rangeJumperChoices},
    {"AnalogRangePanel", Kind::RadioButton, "B5Radio",      {32, 16, 113, 17},  QStringLiteral("±5V")},
    {"AnalogRangePanel", Kind::RadioButton, "U10Radio",     {32, 40, 113, 17},  QStringLiteral("0-10V"),                {}, {}, true},
};

// The two range jumpers share one handler, and so do the two range buttons; the binding passes the
// sender on to them. A component listed here must be of a class that clickEventOf knows, or
// loading throws.
const QList<EventDef> events{
    {"TTLJumper1",   &TMainForm::TTLJumper1Click},
    {"TTLJumper0",   &TMainForm::TTLJumper0Click},
    {"TTLRadios0",   &TMainForm::TTLRadios0Click},
    {"TTLRadios1",   &TMainForm::TTLRadios1Click},
    {"RangeJumper1", &TMainForm::RangeJumperClick},
    {"RangeJumper0", &TMainForm::RangeJumperClick},
    {"B5Radio",      &TMainForm::RangeRadioClick},
    {"U10Radio",     &TMainForm::RangeRadioClick},
};

// clang-format on

namespace {

// Searches all descendants of `owner` by object name and accepts only a T, so a name found on a
// widget of another class counts as missing. Names should be unique within the form, as only one
// match is returned. The result is never null.
template <class T> T* component(const QObject& owner, const char* name) {
    auto* found = owner.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        throw std::logic_error(std::string("board definition names a missing component: ") + name);
    return found;
}

// T is deduced from the form's pointer, so the lookup also checks that the component has the class
// the form expects. On failure it throws before `member` is changed.
template <class T> void resolve(const QObject& owner, T*& member, const char* name) {
    member = component<T>(owner, name);
}

// The parent owns and deletes the widget, so callers keep plain pointers. The object name set here
// is what component() later searches for, and the bounds are relative to the parent.
template <class T> T* create(QWidget* parent, const char* name, const QRect& bounds) {
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(bounds);
    return widget;
}

// Makes the widget for one table row; fields that do not apply to the row's kind are ignored. A
// new Kind needs a case here, as the switch has no default and would create nothing for it.
void createControl(QWidget* panel, const ControlDef& def) {
    switch (def.kind) {
    case Kind::Label: {
        auto* label = create<QLabel>(panel, def.name, def.bounds);
        label->setText(def.caption);
        label->setAlignment(def.alignment);
        break;
    }
    case Kind::Image: {
        // A picture control that takes its picture's size.
        auto* image = create<QLabel>(panel, def.name, def.bounds);
        platform::Picture picture;
        picture.loadFromFile(QString::fromLatin1(jackResource));
        image->setPixmap(QPixmap::fromImage(picture.image()));
        // Only the position from the table survives: Image1 stays at 66, 16, but its 117 by 48
        // gives way to the picture's own size.
        image->resize(picture.width(), picture.height());
        image->setAccessibleName(def.caption);
        break;
    }
    case Kind::Jumper: {
        auto* jumper = create<TThreeJumper>(panel, def.name, def.bounds);
        jumper->setJumperState(jsRight);
        jumper->setAllowOpen(false);
        // value() yields an empty string where a row lists fewer than two items, instead of
        // reading past the end of the list.
        jumper->setSpokenNames(def.caption, def.items.value(0), def.items.value(1));
        break;
    }
    case Kind::RadioGroup: {
        auto* group = create<platform::RadioGroup>(panel, def.name, def.bounds);
        group->setTitle(def.caption);
        group->setColumns(2);
        group->setItems(def.items);
        // The index refers to the items, so they have to be set first.
        group->setItemIndex(0);
        break;
    }
    case Kind::RadioButton: {
        // create() passes a constructor nothing but the parent; this one is given its caption as
        // well, so the name and bounds are set by hand.
        auto* button = new platform::RadioButton(def.caption, panel);
        button->setObjectName(QString::fromLatin1(def.name));
        button->setGeometry(def.bounds);
        button->setChecked(def.checked);
        break;
    }
    }
}

// Each of the three clickable classes has an OnClick member of its own, so the control's class is
// tested to find the right one. The returned pointer leads into the control itself and is valid
// only while that control lives. Labels and pictures end in the exception.
TNotifyEvent* clickEventOf(QObject* control) {
    if (auto* jumper = qobject_cast<TThreeJumper*>(control))
        return &jumper->OnClick;
    if (auto* group = qobject_cast<platform::RadioGroup*>(control))
        return &group->OnClick;
    if (auto* button = qobject_cast<platform::RadioButton*>(control))
        return &button->OnClick;
    throw std::logic_error("board definition binds a click to a control without one");
}

} // namespace

// The form's central widget and MainMenu1 must be in place before this call. Without a central
// widget the panels would have no parent, and the lookups below, which start at the form, would
// not find them.
void loadBoard(TMainForm& form) {
    QWidget* client = form.centralWidget();

    // Below the header, the board scrolls where the window is smaller than it.
    auto* boardArea = new BoardScrollArea(client);
    boardArea->setObjectName(QStringLiteral("BoardArea"));
    platform::setAlign(boardArea, platform::Align::Client);
    // The circles become children of this widget, so their bounds count from its corner:
    // TTLHighlight0 at 365, 155 lies at 515, 253 on the canvas.
    auto* boardImage = create<TBoardImage>(boardArea->canvas(), "BoardImage1", {150, 98, 600, 642});
    // The circle bounds are pixels within this 600 by 642 widget, so its size has to stay fixed
    // whatever the dimensions of the picture loaded below.
    boardImage->setAutoSize(false);
    boardImage->setStretch(true);
    boardImage->Picture()->loadFromFile(QString::fromLatin1(photoResource));
    boardImage->setAccessibleName(photoName);
    boardImage->setAccessibleDescription(photoDescription);
    for (const CircleDef& def : circles) {
        auto* circle = create<TBoardHighlight>(boardImage, def.name, def.bounds);
        circle->setHighlightType(def.type);
        circle->setTitle(def.title);
    }
    // Called after the loop, once the photograph has all its circles.
    boardImage->orderCircleFocus();
    // Holding the focus, the photograph is what a screen reader names first; Tab goes on to the circles.
    boardImage->setFocus();

    // Focus follows creation order: each panel by its tab order, directly followed by its controls.
    QList<PanelDef> byTabOrder = panels;
    // The table already lists tab orders 1 to 7 in rising order; sorting a copy ties the focus
    // order to that field even if rows are moved. Equal values would keep their table order.
    std::stable_sort(byTabOrder.begin(), byTabOrder.end(),
                     [](const PanelDef& a, const PanelDef& b) { return a.tabOrder < b.tabOrder; });
    for (const PanelDef& def : byTabOrder) {
        // A panel is made once even if several circles name it: TTLHighlight0 and TTLHighlight1
        // both open TTLPanel.
        auto* panel = create<TRadioPanel>(client, def.name, def.bounds);
        panel->setLines(def.lines);
        // The whole table is scanned for each panel, and matching rows keep their relative order,
        // so TTLJumper1 comes before TTLJumper0. The names are compared as text because equal
        // literals need not share an address. A row whose panel name matches no panel creates no
        // control.
        for (const ControlDef& control : controls)
            if (qstrcmp(control.panel, def.name) == 0)
                createControl(panel, control);
    }

    // References are resolved once every component exists.
    for (const CircleDef& def : circles)
        component<TBoardHighlight>(form, def.name)->setRadioPanel(component<TRadioPanel>(form, def.panel));
    boardImage->setFirst(component<TBoardHighlight>(form, "TTLHighlight0"));
    boardImage->setMenu(form.MainMenu1);
    // The form's pointers are filled before the loop below binds the handlers, so no click bound
    // there can reach the form while one of them is unset.
    form.BoardImage1 = boardImage;
    resolve(form, form.TTLJumper1, "TTLJumper1");
    resolve(form, form.TTLJumper0, "TTLJumper0");
    resolve(form, form.TTLRadios0, "TTLRadios0");
    resolve(form, form.TTLRadios1, "TTLRadios1");
    resolve(form, form.RangeJumper1, "RangeJumper1");
    resolve(form, form.RangeJumper0, "RangeJumper0");
    resolve(form, form.B5Radio, "B5Radio");
    resolve(form, form.U10Radio, "U10Radio");

    for (const EventDef& def : events) {
        // The member function pointer is copied into the lambda, but the form is held by reference
        // and must therefore outlive the binding. A click on RangeJumper0, for example, ends in
        // form.RangeJumperClick(sender). The assignment replaces whatever the control's OnClick
        // held before.
        const Handler handler = def.onClick;
        *clickEventOf(component<QObject>(form, def.component)) = [&form, handler](QObject* sender) {
            (form.*handler)(sender);
        };
    }
}

} // namespace board
