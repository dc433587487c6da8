/*
 * Keeps the program's settings as typed properties of the root node, each read with a default. The
 * instance methods work on one node; the static ones reach it through running(), which asks
 * KernelGUI for the root node on each call, so that node has to exist by then. A small factory at
 * the end makes nodes from a type name.
 */
#include <orv/OrvaneEngine.h>

#include <orv/FailureChecks.h>
#include <orv/KernelGUI.h>
#include <orv/Logger.h>

namespace orv {

namespace {

const QString keyFontScale = QStringLiteral("fontScale");
const QString keyVersion = QStringLiteral("version");
const QString keyLang = QStringLiteral("lang");
const QString keyReadConfigInfo = QStringLiteral("flagReadConfigInfo");
const QString keyInitialState = QStringLiteral("initialState");

} // namespace

OrvaneEngine::~OrvaneEngine() = default;

int OrvaneEngine::font_scale() const
{
    return getInt(keyFontScale, 100);
}

void OrvaneEngine::set_font_scale(int percent)
{
    // A percentage outside 100 to 300 resets the scale to 100 instead of being clamped: 350 stores
    // 100, not 300.
    setInt(keyFontScale, percent < 100 || percent > 300 ? 100 : percent);
}

double OrvaneEngine::getVersionNumber() const
{
    return getDouble(keyVersion, 0.0);
}

void OrvaneEngine::setVersionNumber(double version)
{
    setDouble(keyVersion, version);
}

QString OrvaneEngine::get_lang() const
{
    return getString(keyLang, QStringLiteral("en"));
}

void OrvaneEngine::set_lang(const QString &lang)
{
    setString(keyLang, lang);
}

bool OrvaneEngine::isReadConfigInfo() const
{
    return isBool(keyReadConfigInfo, true);
}

void OrvaneEngine::setReadConfigInfo(bool on)
{
    setBool(keyReadConfigInfo, on);
}

bool OrvaneEngine::is_initial_state() const
{
    return isBool(keyInitialState, false);
}

OrvaneEngine &OrvaneEngine::running()
{
    OrvaneEngine *engine = KernelGUI::kernelGui().getNodeRoot();
    if (!engine)
        nullPointerHandling(__FILE__, __LINE__, QStringLiteral("nEngine == NULL"));
    return *engine;
}

int OrvaneEngine::getFontScale()
{
    return running().font_scale();
}

void OrvaneEngine::setFontScale(int percent)
{
    running().set_font_scale(percent);
}

double OrvaneEngine::getFontScaleFactor()
{
    return getFontScale() / 100.0;
}

void OrvaneEngine::setFontScaleFactor(double factor)
{
    // A factor out of range leaves the stored scale alone, unlike set_font_scale(), which would
    // put it back to 100.
    if (factor < 1.0 || factor > 3.0) {
        Logger::logFormatted<ERROR>(
            "OrvaneEngine::setFontScaleFactor, factor:$, must be between 1.0 and 3.0", factor);
        return;
    }
    // Truncated, but 1.15 is 114.999... in binary and means 115.
    setFontScale(int(factor * 100 + 1e-9));
}

void OrvaneEngine::set_config_to_initial_state()
{
    running().setBool(keyInitialState, true);
}

QFileInfo OrvaneEngine::get_absolute_file_path()
{
    return QFileInfo(running().getFile());
}

QDir OrvaneEngine::get_absolute_dir()
{
    return get_absolute_file_path().absoluteDir();
}

CreatorNodesOrvTest::~CreatorNodesOrvTest() = default;

XNode *CreatorNodesOrvTest::create(const QString &type) const
{
    // Names other than strType fall back to a plain XNode, so an unknown type still yields a node
    // that carries its name.
    XNode *n = type == OrvaneEngine::strType ? new OrvaneEngine : new XNode;
    n->setType(type);
    return n;
}

} // namespace orv
