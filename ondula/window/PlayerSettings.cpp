/*
 * Keeps the window's choices in an INI file of the user's and checks them again on the way in,
 * since the file may hold anything. Simple values are judged one by one, and an unusable one is
 * left unset. The generator's fields stand or fall together: one bad row, setting or count
 * discards them all. Reading and writing share the key constants and the table of setting keys, so
 * a key changed there changes for both.
 */
#include "window/PlayerSettings.h"

#include <QFileInfo>
#include <QSettings>

#include "core/board/BoardDescription.h"

namespace {

QSettings storedSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("qx4016"),
                     QStringLiteral("ondula"));
}

const QString geometryKey = QStringLiteral("window/geometry");
const QString folderKey = QStringLiteral("browser/folder");
const QString fileNameKey = QStringLiteral("browser/fileName");
const QString rateKey = QStringLiteral("play/rate");     // rows per second
const QString passesKey = QStringLiteral("play/passes"); // a count, or "until Stop"
const QString untilStop = QStringLiteral("until Stop");
const QString repeatCountKey = QStringLiteral("play/repeatCount");
const QString durationKey = QStringLiteral("generator/duration");
const QString channelsKey = QStringLiteral("generator/channels");
const QString formulasKey = QStringLiteral("generator/formulas"); // as earlier versions kept the rows
const QString rowsKey = QStringLiteral("generator/rows");
const QString shapeKey = QStringLiteral("shape");
const QString formulaKey = QStringLiteral("formula");
const QString rangeKey = QStringLiteral("range");

// A row's settings with their keys and bounds.
struct SettingKey {
    // Holds a pointer to the member that the key stands for, so that one loop can read, check or
    // write each setting of a row.
    QString key;
    double ShapeSettings::*value;
    SettingBounds bounds;
};
const SettingKey settingKeys[] = {{QStringLiteral("amplitude"), &ShapeSettings::amplitude, amplitudeBounds},
                                  {QStringLiteral("offset"), &ShapeSettings::offset, offsetBounds},
                                  {QStringLiteral("frequency"), &ShapeSettings::frequency, frequencyBounds},
                                  {QStringLiteral("phase"), &ShapeSettings::phaseDegrees, phaseBounds},
                                  {QStringLiteral("duty"), &ShapeSettings::duty, dutyBounds}};

// Compares with shapeName(), which write() also uses, so the names need no second list here. A
// shape missing from the loop could be written but not read back, and would cost the user all the
// generator's fields.
std::optional<WaveShape> shapeNamed(const QString& name) {
    for (const WaveShape shape : {WaveShape::Dc, WaveShape::Sine, WaveShape::Square, WaveShape::Triangle,
                                  WaveShape::Ramp, WaveShape::Formula})
        if (name == QString::fromStdString(shapeName(shape)))
            return shape;
    return std::nullopt;
}

// The row at the settings' current array index, or none when anything of it is unusable.
std::optional<GeneratorChannel> readChannel(const QSettings& settings) {
    GeneratorChannel channel;
    const std::optional<WaveShape> shape = shapeNamed(settings.value(shapeKey).toString());
    const std::optional<BoardRange> range = rangeNamed(settings.value(rangeKey).toString());
    if (!shape || !range)
        return std::nullopt;
    channel.shape = *shape;
    channel.range = range;
    channel.formula = settings.value(formulaKey).toString();
    for (const SettingKey& setting : settingKeys) {
        bool number = false;
        const double value = settings.value(setting.key).toDouble(&number);
        // A missing key or text that is no number clears `number`. A NaN fails too, as both
        // comparisons in holds() are false for it.
        if (!number || !setting.bounds.holds(value))
            return std::nullopt;
        channel.settings.*setting.value = value;
    }
    return channel;
}

// Returns none when the stored rows are unusable, but an empty list when nothing is stored, which
// is a valid state.
std::optional<QList<GeneratorChannel>> readChannels(QSettings& settings) {
    QList<GeneratorChannel> channels;
    const int rows = settings.beginReadArray(rowsKey);
    for (int i = 0; i < rows && i < maxWaveChannels; ++i) {
        settings.setArrayIndex(i);
        if (const std::optional<GeneratorChannel> channel = readChannel(settings))
            channels.append(*channel);
    }
    // Ends the array before formulasKey is read, because keys are taken relative to the open
    // array.
    settings.endArray();
    if (rows > 0) {
        // Catches both a skipped row and too many rows. With 3 stored and the second unusable, 2
        // are collected and 2 differs from 3, so none are taken; otherwise the third row would
        // move up to the second channel.
        if (channels.size() != rows)
            return std::nullopt;
        return channels;
    }
    // Only formulas, as earlier versions kept them.
    const QStringList formulas = settings.value(formulasKey).toStringList();
    if (formulas.size() > maxWaveChannels)
        return std::nullopt;
    // These rows have no stored range, so they name none and follow the board's.
    for (const QString& formula : formulas)
        channels.append({WaveShape::Formula, {}, formula, std::nullopt});
    return channels;
}

std::optional<GeneratorFields> readGeneratorFields(QSettings& settings) {
    bool number = false;
    const double duration = settings.value(durationKey).toDouble(&number);
    // Written as a negated range test so that a NaN is refused as well.
    if (!number || !(duration > 0 && duration <= maxWaveSeconds))
        return std::nullopt;
    const int channels = settings.value(channelsKey).toInt(&number);
    if (!number || channels < 1 || channels > maxWaveChannels)
        return std::nullopt;
    std::optional<QList<GeneratorChannel>> rows = readChannels(settings);
    if (!rows)
        return std::nullopt;
    // The count and the number of rows may differ, and are not compared.
    return GeneratorFields{duration, channels, std::move(*rows)};
}

} // namespace

PlayerSettings PlayerSettings::read() {
    QSettings settings = storedSettings();
    PlayerSettings stored;
    stored.geometry = settings.value(geometryKey).toByteArray();
    // A folder removed or renamed since the last run is left out, so that the caller keeps its
    // own.
    if (const QString folder = settings.value(folderKey).toString();
        !folder.isEmpty() && QFileInfo(folder).isDir())
        stored.folder = folder;
    stored.fileName = settings.value(fileNameKey).toString();
    bool number = false;
    // The value is tried as a rate first and as an index into board::rates only when it is not
    // one. A stored 2, unless itself a rate, selects the third entry.
    if (const double rate = settings.value(rateKey).toDouble(&number); number && board::isRate(rate))
        stored.rate = rate;
    else if (const int item = settings.value(rateKey).toInt(&number);
             number && item >= 0 && item < int(board::rates.size()))
        stored.rate = board::rates[std::size_t(item)]; // as earlier versions kept it: the choice's index
    const QString passes = settings.value(passesKey).toString();
    // Passes without a count means until Stop, while stored.passes left unset means that nothing
    // usable was stored.
    if (passes == untilStop)
        stored.passes = Passes{std::nullopt};
    else if (const int count = passes.toInt(&number); number && count >= 1 && count <= Passes::maxCount)
        stored.passes = Passes{count};
    // Starts at 2, since a single pass is not a repeat.
    if (const int count = settings.value(repeatCountKey).toInt(&number);
        number && count >= 2 && count <= Passes::maxCount)
        stored.repeatCount = count;
    stored.generator = readGeneratorFields(settings);
    return stored;
}

void PlayerSettings::write() const {
    QSettings settings = storedSettings();
    settings.setValue(geometryKey, geometry);
    settings.setValue(folderKey, folder);
    settings.setValue(fileNameKey, fileName);
    // An optional value that is unset leaves the file's existing entry alone instead of erasing
    // it.
    if (rate)
        settings.setValue(rateKey, *rate);
    if (passes)
        settings.setValue(passesKey, passes->count ? QString::number(*passes->count) : untilStop);
    if (repeatCount)
        settings.setValue(repeatCountKey, *repeatCount);
    if (generator) {
        settings.setValue(durationKey, generator->durationSeconds);
        settings.setValue(channelsKey, generator->channelCount);
        // Reading falls back to this list when there are no rows, so left in place it would bring
        // old formulas back after an empty list of rows is saved.
        settings.remove(formulasKey);
        // The size is stored explicitly, so reading stops there even if entries of a longer,
        // earlier array remain in the file.
        settings.beginWriteArray(rowsKey, int(generator->channels.size()));
        for (int i = 0; i < int(generator->channels.size()); ++i) {
            const GeneratorChannel& channel = generator->channels[i];
            settings.setArrayIndex(i);
            settings.setValue(shapeKey, QString::fromStdString(shapeName(channel.shape)));
            for (const SettingKey& setting : settingKeys)
                settings.setValue(setting.key, channel.settings.*setting.value);
            settings.setValue(formulaKey, channel.formula);
            // A row that names no range still gets one written, because readChannel() refuses a
            // row without a known range name and all the rows would be lost with it.
            settings.setValue(rangeKey, rangeName(channel.range.value_or(BoardRange::Bipolar10V)));
        }
        settings.endArray();
    }
}
