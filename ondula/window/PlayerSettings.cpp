#include "window/PlayerSettings.h"

#include <QFileInfo>
#include <QSettings>

#include "core/BoardDescription.h"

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
const QString formulasKey = QStringLiteral("generator/formulas");

std::optional<GeneratorFields> readGeneratorFields(const QSettings& settings) {
    bool number = false;
    const double duration = settings.value(durationKey).toDouble(&number);
    if (!number || !(duration > 0 && duration <= maxWaveSeconds))
        return std::nullopt;
    const int channels = settings.value(channelsKey).toInt(&number);
    if (!number || channels < 1 || channels > maxWaveChannels)
        return std::nullopt;
    const QStringList formulas = settings.value(formulasKey).toStringList();
    if (formulas.size() > maxWaveChannels)
        return std::nullopt;
    return GeneratorFields{duration, channels, formulas};
}

} // namespace

PlayerSettings PlayerSettings::read() {
    const QSettings settings = storedSettings();
    PlayerSettings stored;
    stored.geometry = settings.value(geometryKey).toByteArray();
    if (const QString folder = settings.value(folderKey).toString();
        !folder.isEmpty() && QFileInfo(folder).isDir())
        stored.folder = folder;
    stored.fileName = settings.value(fileNameKey).toString();
    bool number = false;
    if (const double rate = settings.value(rateKey).toDouble(&number); number && board::isRate(rate))
        stored.rate = rate;
    else if (const int item = settings.value(rateKey).toInt(&number);
             number && item >= 0 && item < int(board::rates.size()))
        stored.rate = board::rates[std::size_t(item)]; // as earlier versions kept it: the choice's index
    const QString passes = settings.value(passesKey).toString();
    if (passes == untilStop)
        stored.passes = Passes{std::nullopt};
    else if (const int count = passes.toInt(&number); number && count >= 1 && count <= Passes::maxCount)
        stored.passes = Passes{count};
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
    if (rate)
        settings.setValue(rateKey, *rate);
    if (passes)
        settings.setValue(passesKey, passes->count ? QString::number(*passes->count) : untilStop);
    if (repeatCount)
        settings.setValue(repeatCountKey, *repeatCount);
    if (generator) {
        settings.setValue(durationKey, generator->durationSeconds);
        settings.setValue(channelsKey, generator->channelCount);
        settings.setValue(formulasKey, generator->formulas);
    }
}
