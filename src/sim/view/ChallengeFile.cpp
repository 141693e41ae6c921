#include "sim/view/ChallengeFile.h"

#include "files/Files.h"
#include "platform/text/CodePage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initChallengeResources() {
    Q_INIT_RESOURCE(challenges);
    Q_INIT_RESOURCE(sim); // the floors the bundled challenges name
}

namespace simview {

namespace {

files::TResult<std::string> readResource(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return files::Error(files::FileError("open", platform::fromQString(fileName),
                                             platform::fromQString(file.errorString())));
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

files::TResult<sim::TChallenge> LoadChallengeFile(const QString& fileName) {
    initChallengeResources();
    if (!fileName.startsWith(QLatin1Char(':')))
        return sim::LoadChallenge(platform::fromQString(fileName));
    files::TResult<std::string> text = readResource(fileName);
    if (!text)
        return files::Error(text.errorMessage());
    const QDir folder = QFileInfo(fileName).dir();
    const sim::TFloorFiles floorFiles = [&folder](const std::string& name) {
        const QString path = QDir::cleanPath(folder.filePath(platform::toQString(name)));
        files::TResult<std::string> floorText = readResource(path);
        if (!floorText)
            return files::TResult<sim::TFloor>(files::Error(floorText.errorMessage()));
        return sim::ReadFloor(*floorText);
    };
    files::TResult<sim::TChallenge> challenge = sim::ReadChallenge(*text, floorFiles);
    if (!challenge)
        return files::Error(files::Say("sim", ZV_TRANSLATABLE("sim", "Challenge \"%1\", %2"),
                                       platform::fromQString(fileName), challenge.errorMessage()));
    if (challenge->name.empty())
        challenge->name = platform::fromQString(QFileInfo(fileName).completeBaseName());
    return challenge;
}

const std::vector<TBundledChallenge>& BundledChallenges() {
    static const std::vector<TBundledChallenge> bundled{
        {"drive-to-box", QT_TRANSLATE_NOOP("Challenges", "1. Drive to the box")},
        {"square-dance", QT_TRANSLATE_NOOP("Challenges", "2. Square dance")},
        {"line-once-round", QT_TRANSLATE_NOOP("Challenges", "3. Once round the line")},
        {"stop-before-wall", QT_TRANSLATE_NOOP("Challenges", "4. Stop before the wall")},
        {"maze", QT_TRANSLATE_NOOP("Challenges", "5. Through the maze")},
    };
    return bundled;
}

QString BundledChallengeFile(const TBundledChallenge& challenge) {
    return QStringLiteral(":/examples/challenges/") + QLatin1String(challenge.name) +
           QStringLiteral(".challenge");
}

QString BundledChallengeChart(const TBundledChallenge& challenge) {
    return QStringLiteral(":/examples/challenges/") + QLatin1String(challenge.name) +
           QStringLiteral(".lcs");
}

} // namespace simview
