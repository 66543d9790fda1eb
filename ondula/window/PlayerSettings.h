#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "core/board/Passes.h"
#include "window/GeneratorFields.h"

// What the player window keeps between runs, in the user's configuration folder
// ($XDG_CONFIG_HOME/qx4016/ondula.ini): never the board range, which the user confirms in every
// run. Reading leaves out whatever is missing or unusable; the generator's fields only as a whole.
struct PlayerSettings {
    QByteArray geometry; // as the window saved it
    QString folder;      // an existing folder
    QString fileName;
    std::optional<double> rate; // rows per second, one of the board's rates
    std::optional<Passes> passes;
    std::optional<int> repeatCount; // the Repeat choice's count, kept while another is chosen
    std::optional<GeneratorFields> generator;

    static PlayerSettings read();
    void write() const;
};
