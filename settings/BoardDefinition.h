#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include "setupctrls/BoardHighlight.h"

class TMainForm;

// The board content of the settings window as data: the photograph panel, the circles over the
// board's features, the option panels the circles open, the controls in those panels and the
// handlers bound to them. `loadBoard` turns the tables into components, the way a form
// definition is loaded.
namespace board {

struct CircleDef {
    const char* name;
    QRect bounds;
    THighlightType type;
    QString title;
    const char* panel;
};

struct PanelDef {
    const char* name;
    QRect bounds;
    int tabOrder;
    QStringList lines;
};

enum class Kind { Label, Image, Jumper, RadioGroup, RadioButton };

// One control inside an option panel, listed in creation order, which is also the tab order.
// Which settings apply depends on the kind: labels take caption and alignment, radio groups
// caption and items, radio buttons caption and checked; a picture's caption is what a screen
// reader says of it. Jumpers all start on the right pair with no open position; for assistive
// technology their caption says what they set and their two items name the choices of the left
// and the right position.
struct ControlDef {
    const char* panel;
    Kind kind;
    const char* name;
    QRect bounds;
    QString caption = {};
    Qt::Alignment alignment = {};
    QStringList items = {};
    bool checked = false;
};

using Handler = void (TMainForm::*)(QObject* Sender);

struct EventDef {
    const char* component;
    Handler onClick;
};

extern const QList<CircleDef> circles;
extern const QList<PanelDef> panels;
extern const QList<ControlDef> controls;
extern const QList<EventDef> events;

// What a screen reader says of the photograph.
extern const QString photoName;
extern const QString photoDescription;

inline constexpr const char* photoResource = ":/settings/board.jpg";
inline constexpr const char* jackResource = ":/settings/dcjack.bmp";

// Creates every component on the form's client area, sets its properties, resolves the
// references between them and binds the handlers last, so that loading runs none of them.
void loadBoard(TMainForm& form);

} // namespace board
