/*
 * Finds the orv folder by climbing from the folder of the executable, and loads text files
 * relative to it or to its data folder. Both load methods hand loadText a path builder, which
 * joins the relative path to the folder found. The climb runs anew for each path, and a failed one
 * travels on as an empty string.
 */
#include <orv/OrvResource.h>

#include <orv/Logger.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace orv {

namespace {

// On failure dir is left at the last folder reached, so callers use it only after true.
bool findOrvFolder(QDir &dir)
{
    dir = QDir(QCoreApplication::applicationDirPath());
    while (!dir.absolutePath().endsWith(QLatin1String("orv"))) {
        if (!dir.cdUp()) {
            Logger::logFormatted<ERROR>(
                "OrvResource::getOrvSourceDataPath - 'orv' path not found !");
            return false;
        }
    }
    return true;
}

QString below(const QString &folder, const QString &rel)
{
    // An empty folder text stands for the working folder.
    return QDir(folder).absolutePath() + QLatin1Char('/') + rel;
}

QString loadText(const char *prefix, const QString &rel, QString (*build)(const QString &))
{
    Logger::logFormatted<DEBUG>("$, relPath '$'", prefix, rel);
    const QString absPath = build(rel);
    Logger::logFormatted<DEBUG>("$, absPath '$'", prefix, absPath);
    QFile file(absPath);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::logFormatted<DEBUG>("$,  problems reading strFile '$'", prefix, absPath);
        return QString();
    }
    const QByteArray bytes = file.readAll();
    // The text ends at the first zero byte: the bytes a, b, 0, c give "ab".
    const int zero = bytes.indexOf('\0');
    return QString::fromLatin1(bytes.constData(), zero < 0 ? bytes.size() : zero);
}

} // namespace

QString OrvResource::getOrvSourcePath()
{
    QDir dir;
    return findOrvFolder(dir) ? dir.absolutePath() : QString();
}

QString OrvResource::getOrvSourceDataPath()
{
    QDir dir;
    if (!findOrvFolder(dir))
        return QString();
    // cd leaves dir where it is when there is no data folder; the path returned is then the orv
    // folder itself.
    dir.cd(QStringLiteral("data"));
    return dir.absolutePath();
}

QString OrvResource::buildOrvPath(const QString &rel)
{
    return below(getOrvSourcePath(), rel);
}

QString OrvResource::buildOrvDataPath(const QString &rel)
{
    return below(getOrvSourceDataPath(), rel);
}

QString OrvResource::load(const QString &rel)
{
    return loadText("::OrvResource::load_thumb", rel, &OrvResource::buildOrvPath);
}

QString OrvResource::loadOrvData(const QString &rel)
{
    return loadText("::OrvResource::loadOrvData", rel, &OrvResource::buildOrvDataPath);
}

} // namespace orv
